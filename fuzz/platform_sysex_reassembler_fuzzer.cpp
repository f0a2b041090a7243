// System Exclusive input arrives from any device in pieces of any size. Whatever the stream holds,
// every message the reassembler hands on is one whole message (F0, data bytes, F7) within its size
// limit, and the way the stream is cut into pieces changes nothing.

#include "FuzzSupport.h"
#include "platform/midi/SysexReassembler.h"

#include <QList>

using MidiioLib::SysexReassembler;

namespace {

constexpr quint8 kStart = 0xF0;
constexpr quint8 kEnd = 0xF7;

void checkWhole(const QByteArray& message, qsizetype maxBytes) {
    fuzz::check(message.size() >= 2 && message.size() <= maxBytes, "message size");
    fuzz::check(quint8(message.front()) == kStart && quint8(message.back()) == kEnd, "message ends");
    for (qsizetype i = 1; i + 1 < message.size(); ++i)
        fuzz::check(quint8(message[i]) < 0x80, "status byte inside a message");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(fuzz::bytesOf(data, size));
    // A small limit now and then, so that the overflow rule is reached too.
    const qsizetype maxBytes = input.flag() ? 2 + input.choice(64) : MidiioLib::kMaxSysexBytes;
    const int cutSeed = input.byte();
    const QByteArray stream = input.rest();

    SysexReassembler whole(maxBytes);
    const QList<QByteArray> expected = whole.feed(stream);
    for (const QByteArray& message : expected)
        checkWhole(message, maxBytes);

    SysexReassembler pieces(maxBytes);
    QList<QByteArray> got;
    qsizetype at = 0;
    int step = cutSeed;
    while (at < stream.size()) {
        step = (step * 73 + 41) & 0xFF;
        const qsizetype length = 1 + step % 17;
        got += pieces.feed(stream.mid(at, length));
        at += length;
    }
    fuzz::check(got == expected, "cutting the stream changed the messages");
    fuzz::check(pieces.inMessage() == whole.inMessage(), "cutting the stream changed the pending state");
    return 0;
}
