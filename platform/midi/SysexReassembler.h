#pragma once

#include <QByteArray>
#include <QList>

namespace MidiioLib {

// The largest System Exclusive message we hold on to (F0 and F7 included). An unterminated
// message that grows beyond it is thrown away, so a stream without F7 cannot eat the memory.
inline constexpr qsizetype kMaxSysexBytes = 1 << 20;

// Turns a byte stream that carries System Exclusive messages in arbitrary pieces into whole
// messages, each from F0 to F7. Used both ways: on input to rebuild messages the sequencer hands
// over in chunks, and on output to normalise what callers hand us before it reaches the wire.
//
// Rules: bytes outside a message are dropped (stray bytes before an F0, bytes after the final F7);
// an F0 before the F7 drops the unfinished message and starts a new one; a real-time byte (F8..FF)
// inside a message is skipped; any other status byte inside a message breaks it (on a MIDI wire it
// would end it), so the unfinished message is dropped.
class SysexReassembler {
public:
    explicit SysexReassembler(qsizetype maxBytes = kMaxSysexBytes) : m_maxBytes(maxBytes) {}

    // Feeds the next piece; returns the messages it completes, in order.
    QList<QByteArray> feed(const QByteArray& piece);
    // Forgets an unfinished message.
    void reset() {
        m_pending.clear();
        m_unfinishedBytesFed = 0;
        m_unfinishedStart = -1;
    }
    // True while a message has begun but its F7 has not come.
    bool inMessage() const { return !m_pending.isEmpty(); }
    // How many bytes of the last piece fed now wait in the unfinished message (0 when none is
    // open): what a receiver can count as arrived before the message is whole.
    qsizetype unfinishedBytesFed() const { return m_unfinishedBytesFed; }
    // The size of the unfinished message so far, and its first `count` bytes (empty when none).
    qsizetype unfinishedSize() const { return m_pending.size(); }
    QByteArray unfinishedHead(qsizetype count) const { return m_pending.left(count); }
    // Where in the last piece fed each message it completed began (the index of its F0), in order;
    // -1 for one begun in an earlier piece. A receiver dates each message by it.
    const QList<qsizetype>& completedStarts() const { return m_completedStarts; }
    // Where in the last piece fed the unfinished message began; -1 when it began earlier or none is
    // open.
    qsizetype unfinishedStart() const { return m_unfinishedStart; }

private:
    QByteArray m_pending;
    qsizetype m_unfinishedBytesFed = 0;
    QList<qsizetype> m_completedStarts;
    qsizetype m_unfinishedStart = -1;
    qsizetype m_maxBytes;
};

} // namespace MidiioLib
