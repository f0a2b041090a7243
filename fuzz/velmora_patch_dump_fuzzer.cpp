// A single patch dump from the synthesizer, or a patch file of any content: a dump shorter than its
// fixed length is refused by every decoder, any other is decoded without reading outside it, and
// the wave it names is a directory entry or none.

#include "FuzzSupport.h"
#include "velmora/data/PatchDumpDecoder.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(fuzz::bytesOf(data, size));
    const auto model = static_cast<WsModel>(input.choice(4)); // 3: a value the settings never hold
    const int waveNameCount = input.choice(3) * 600;          // none, some, more than any directory
    const QByteArray dump = input.rest();
    const bool usable = dump.size() >= PatchDump::Length;

    const auto tables = decodePatchDump(dump, model);
    const auto name = decodePatchName(dump);
    const auto location = patchLocation(dump, model);
    fuzz::check(tables.has_value() == usable && name.has_value() == usable && location.has_value() == usable,
                "a cut patch dump must be refused by every decoder");
    if (!usable) return 0;

    fuzz::check(name->size() == PatchNameLength, "name length");
    fuzz::check(location->bankCode >= 0 && location->bankCode <= 15, "bank code");
    fuzz::check(location->number >= 0 && location->number <= 255, "number");
    for (const OscillatorParams& osc : tables->Osc)
        fuzz::check(osc.OscWaveIndex >= -1 && osc.OscWaveIndex <= 1000, "wave index");

    QStringList waveNames;
    for (int i = 0; i < waveNameCount; ++i)
        waveNames.append(QString::number(i));
    const OscillatorPanelTexts texts = oscillatorPanelTexts(*tables, waveNames);
    for (int k = 0; k < 4; ++k) {
        const int index = tables->Osc[k].OscWaveIndex;
        const bool named = index >= 0 && index < waveNames.size();
        fuzz::check(texts.waveosc[k] == (named ? waveNames[index] : QString()), "wave name text");
    }
    return 0;
}
