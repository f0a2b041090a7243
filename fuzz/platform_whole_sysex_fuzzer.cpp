// The check every loader asks before its file's bytes go out: over any bytes it agrees with what the
// output's own rule lets through. A message judged whole reaches the wire as it stands; bytes judged
// to hold only whole messages lose none of them on the way; the rest of a message from any offset is
// judged as that rest behind an F0.

#include "FuzzSupport.h"
#include "platform/midi/SysexReassembler.h"
#include "platform/midi/WholeSysex.h"

namespace {

qsizetype startsIn(const QByteArray& bytes) {
    return bytes.count(char(0xF0));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(fuzz::bytesOf(data, size));
    const qsizetype from = qsizetype(input.byte()) - 1;
    QByteArray bytes = input.rest();
    // Now and then a frame around the input's bytes, so whole messages are reached too.
    if (bytes.size() >= 2 && (bytes[0] & 1)) {
        bytes.front() = char(0xF0);
        bytes.back() = char(0xF7);
    }

    const QList<QByteArray> sent = MidiioLib::SysexReassembler().feed(bytes);
    if (MidiioLib::isOneWholeSysex(bytes))
        fuzz::check(sent == QList<QByteArray>{bytes}, "a whole message not sent as it stands");
    if (MidiioLib::holdsOnlyWholeSysex(bytes)) {
        fuzz::check(sent.size() == startsIn(bytes), "a message judged whole lost on the way");
        fuzz::check(bytes.startsWith(sent.front()), "the first message not where the bytes start");
    }
    if (MidiioLib::isOneWholeSysex(bytes)) fuzz::check(MidiioLib::holdsOnlyWholeSysex(bytes), "one whole message not whole");

    const bool rest = MidiioLib::isSysexRestUpToEnd(bytes, from);
    const bool inside = from >= 0 && from < bytes.size();
    fuzz::check(!rest || inside, "a rest judged from outside the bytes");
    if (inside && from >= 1)
        fuzz::check(rest == MidiioLib::isOneWholeSysex(QByteArray(1, char(0xF0)) + bytes.mid(from)),
                    "a rest judged otherwise than the same bytes behind an F0");
    return 0;
}
