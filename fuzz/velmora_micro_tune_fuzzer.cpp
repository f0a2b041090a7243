// The micro-tune dump and its file: over any bytes, every scale reads inside the message and every
// offset within the bars' range; a file is taken only at the dump's length and function, whole from
// its model byte to its closing F7, and is then held with "wsr" in front and its other bytes unchanged.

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
    // Now and then the input as a file that can load: the dump's length and function, data bytes from
    // the model byte on and F7 at the end, but for one byte the input may leave as it stands.
    QByteArray file = input;
    if (!input.isEmpty() && (input[0] & 1)) {
        file = input.leftJustified(MicroTuneDump::Length, '\0', true);
        for (qsizetype at = ModelByteOffset; at < file.size(); ++at)
            file[at] = char(file[at] & 0x7F);
        file[FunctionByteOffset] = char(MicroTuneDump::Function);
        file[MicroTuneDump::Length - 1] = char(SysexEnd);
        const qsizetype damaged = quint8(input[0]) >> 1;
        if (input[0] & 2) file[damaged] = char(input[0] | 0x80);
    }
    // Taken only when it reaches the synthesizer whole: from the model byte on nothing but data bytes
    // up to the closing F7 (the three bytes before are put back when it is sent).
    const bool whole = file.size() == MicroTuneDump::Length && quint8(file.back()) == SysexEnd &&
                       fuzz::sevenBit(file.mid(ModelByteOffset, file.size() - ModelByteOffset - 1));
    const auto held = microTuneDumpOfFile(file);
    fuzz::check(held.has_value() == (isMicroTuneDump(file) && whole), "file refusal");
    if (held) {
        fuzz::check(held->size() == MicroTuneDump::Length && held->startsWith("wsr") &&
                        held->mid(3) == file.mid(3),
                    "held dump");
        fuzz::check(microTuneScale(*held, 0).has_value(), "held dump reads");
    }
    return 0;
}
