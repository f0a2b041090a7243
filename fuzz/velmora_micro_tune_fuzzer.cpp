// The micro-tune dump and its file: over any bytes, every scale reads inside the message and every
// offset within the bars' range; a file is taken only at the dump's length and function, and is
// then held with "wsr" in front and its other bytes unchanged.

#include "FuzzSupport.h"
#include "velmora/data/MicroTuneDump.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzz::bytesOf(data, size);
    for (int scale = -1; scale <= MicroTuneScaleCount; ++scale) {
        const auto offsets = microTuneScale(input, scale);
        fuzz::check(offsets.has_value() == (isMicroTuneDump(input) && scale >= 0 && scale < MicroTuneScaleCount),
                    "scale refusal");
        if (!offsets) continue;
        for (int offset : *offsets)
            fuzz::check(offset >= -MicroTuneOffsetLimit && offset <= MicroTuneOffsetLimit, "offset range");
    }
    const auto held = microTuneDumpOfFile(input);
    fuzz::check(held.has_value() == isMicroTuneDump(input), "file refusal");
    if (held) {
        fuzz::check(held->size() == MicroTuneDump::Length && held->startsWith("wsr") &&
                        held->mid(3) == input.mid(3),
                    "held dump");
        fuzz::check(microTuneScale(*held, 0).has_value(), "held dump reads");
    }
    return 0;
}
