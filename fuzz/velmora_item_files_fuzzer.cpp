// Single patch and performance files of any content, through the loaders with the main window: only
// a whole Wavestation dump of the file's kind goes to the synthesizer and is decoded, and what goes
// out is one System Exclusive message with data bytes only.

#define FUZZ_WITHOUT_LEAK_CHECK
#include "VelmoraSession.h"
#include "velmora/files/ItemFiles.h"
#include "velmora/procedures/ItemTransfers.h"
#include "velmora/data/PatchDumpDecoder.h"
#include "velmora/data/PerformanceDumpDecoder.h"

using namespace velmora;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startVelmora();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(fuzz::bytesOf(data, size));
    VelmoraState& s = fuzz::freshVelmoraState();
    const bool patch = input.flag();
    s.SynthModel = input.choice(3);
    const int shape = input.choice(3);
    QByteArray file = input.rest();
    const qsizetype length = patch ? PatchFile::Length : PerformanceFile::Length;
    const quint8 function = patch ? 0x40 : 0x49;
    // Now and then the file's length, or a whole dump's frame with data bytes of any value.
    if (shape != 0) {
        file = file.leftJustified(length, '\0', true);
        if (shape == 2) {
            file[0] = char(0xF0), file[1] = char(0x42), file[2] = char(0x30), file[3] = char(0x28);
            file[4] = char(function);
            file[length - 1] = char(0xF7);
        }
    }
    const bool loadable = file.size() == length && isLoadableDump(file, function);
    if (isLoadableDump(file, function)) {
        fuzz::check(quint8(file.front()) == 0xF0 && quint8(file.back()) == 0xF7 &&
                        fuzz::sevenBit(file.mid(1, file.size() - 2)),
                    "a loadable dump that is no whole message");
    }

    fuzz::fileChoices() = {
        fuzz::scratchFile(patch ? QStringLiteral("item.wph") : QStringLiteral("item.wpr"), file)};
    if (patch)
        LoadPatchFile();
    else
        LoadPerformanceFile();
    const QByteArray& kept = patch ? s.PatchDumpData : s.PerformanceDumpData;
    fuzz::check(loadable ? kept.size() == length : kept.isEmpty(), "a file that is no whole dump was taken");
    fuzz::fileChoices().clear();
    fuzz::settleEvents();
    return 0;
}
