#include "velmora/data/MicroTuneDump.h"

#include "velmora/data/NibblePacking.h"

#include "platform/midi/WholeSysex.h"

#include <algorithm>

namespace velmora {

bool isMicroTuneDump(const QByteArray& dump) {
    return dump.size() == MicroTuneDump::Length &&
           quint8(dump[FunctionByteOffset]) == MicroTuneDump::Function;
}

std::optional<MicroTuneScale> microTuneScale(const QByteArray& dump, int scale) {
    if (!isMicroTuneDump(dump) || scale < 0 || scale >= MicroTuneScaleCount) return std::nullopt;
    const auto fields = NibbleFields::over(dump, MicroTuneDump::Length);
    if (!fields) return std::nullopt;
    MicroTuneScale offsets{};
    for (int note = 0; note < MicroTuneNoteCount; ++note) {
        const int offset = wrapAbove(fields->byteField(microTuneNibbleOffset(scale, note)), MicroTuneOffsetLimit);
        offsets[note] = std::clamp(offset, -MicroTuneOffsetLimit, MicroTuneOffsetLimit);
    }
    return offsets;
}

void setMicroTuneOffset(QByteArray& dump, int scale, int note, int offset) {
    if (!isMicroTuneDump(dump) || scale < 0 || scale >= MicroTuneScaleCount || note < 0 || note >= MicroTuneNoteCount)
        return;
    storeByteField(dump, microTuneNibbleOffset(scale, note), std::clamp(offset, -MicroTuneOffsetLimit, MicroTuneOffsetLimit));
}

std::optional<QByteArray> microTuneDumpOfFile(const QByteArray& file) {
    // The first three bytes are put back when it is sent; from the model byte on, the file goes out
    // as it stands and must reach the synthesizer as one message.
    if (!isMicroTuneDump(file) || !MidiioLib::isSysexRestUpToEnd(file, ModelByteOffset)) return std::nullopt;
    return QByteArrayLiteral("wsr") + file.mid(3);
}

} // namespace velmora
