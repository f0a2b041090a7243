// A single performance dump from the synthesizer, or a performance file of any content: refused
// whole when cut short; otherwise decoded inside the message, with parts that point at a patch the
// bank lists hold or at none, and parameter changes whose bytes can travel inside a System
// Exclusive message.

#include "FuzzSupport.h"
#include "velmora/data/PerformanceDumpDecoder.h"
#include "velmora/data/PerformanceGridText.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(fuzz::bytesOf(data, size));
    const auto model = static_cast<WsModel>(input.choice(4));
    const QByteArray dump = input.rest();
    const bool usable = dump.size() >= PerformanceDump::Length;

    const auto decoded = decodePerformanceDump(dump);
    const auto name = decodePerformanceName(dump);
    const auto location = performanceLocation(dump, model);
    const auto changes = selectReceivedPerformanceChanges(dump);
    fuzz::check(decoded.has_value() == usable && name.has_value() == usable &&
                    location.has_value() == usable && changes.has_value() == usable,
                "a cut performance dump must be refused by every decoder");
    if (!usable) return 0;

    fuzz::check(name->size() == PerformanceNameLength, "name length");
    for (const ParameterChangeParts& change : *changes)
        fuzz::check(fuzz::sevenBit(change.functionBytes) && fuzz::sevenBit(change.dataBytes),
                    "a parameter change byte above 7F would end the message on the wire");

    PartTables parts = decoded->Parts;
    constexpr int patchesInTwelveBanks = 12 * 35;
    for (int k = 0; k < 8; ++k) {
        fuzz::check(parts.PartPatchIndex[k] >= -1 && parts.PartPatchIndex[k] < patchesInTwelveBanks,
                    "part patch index");
        fuzz::check(!effectMixText(parts.PartFxMix[k]).isEmpty(), "effect mix text");
    }
    makePartTransposeDetuneSigned(parts);
    for (int k = 0; k < 8; ++k)
        fuzz::check(parts.PartTranspose[k] >= -128 && parts.PartTranspose[k] <= 127 &&
                        parts.PartDetune[k] >= -128 && parts.PartDetune[k] <= 127,
                    "signed transpose and detune");

    EffectSettings settings;
    applyEffectBlock(decoded->Effects, settings);
    fuzz::check(settings.Effect1Type >= 0 && settings.Effect1Type < EffectTypeCount &&
                    settings.Effect2Type >= 0 && settings.Effect2Type < EffectTypeCount,
                "effect type outside the catalogue");
    return 0;
}
