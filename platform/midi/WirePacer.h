#pragma once

#include <QByteArray>
#include <QList>
#include <cstdint>
#include <deque>
#include <vector>

namespace MidiioLib {

// A MIDI wire carries 31,250 baud, ten bits a byte: 3,125 bytes a second, 320 us a byte.
inline constexpr int64_t kWireMicrosPerByte = 320;
// System Exclusive leaves in pieces no longer than this.
inline constexpr int kMaxChunkBytes = 256;

// The bytes of a short message as they go on the wire: status and as many data bytes as that
// status takes (data masked to seven bits). Empty for a byte that is no status of a short message
// (a data byte, F0 or F7).
QByteArray shortMessageBytes(uint8_t status, uint8_t data1, uint8_t data2);

// Splits one message into consecutive pieces of at most `maxBytes` bytes.
QList<QByteArray> sysexChunks(const QByteArray& message, int maxBytes = kMaxChunkBytes);

// One thing to put on the wire: a piece of a System Exclusive message or a whole short message.
struct WireItem {
    QByteArray bytes;
    bool sysexChunk = false;
    bool operator==(const WireItem&) const = default;
};

// The output queue, paced to the wire rate: an item may leave only when the wire has carried the
// items before it. Items keep the order they were handed in, so a short message waits behind a
// System Exclusive message still on its way. Times are in microseconds on any steady clock.
class WirePacer {
public:
    void pushSysex(const QByteArray& wholeMessage);
    void pushShort(const QByteArray& bytes);

    // Nothing waits at `nowMicros`: the wire is free from then on, not from when it last fell
    // silent, so a message pushed now cannot be booked to begin before it was handed over.
    void freeFrom(int64_t nowMicros);
    // Takes the items that may leave at `nowMicros`, in order, and books the wire for each.
    std::vector<WireItem> takeDue(int64_t nowMicros);
    // The wire keeps its own schedule: items taken late are booked back to back from where the
    // wire was free, as a synthesizer's cable carries its bytes however late the computer looks.
    // By default a late taker's wire time starts when it takes, as an output sends no sooner.
    void keepTheSchedule() { m_keepsTheSchedule = true; }
    bool idle() const { return m_queue.empty(); }
    // When the first waiting item may leave (meaningful when not idle).
    int64_t nextDueMicros() const { return m_wireFreeAt; }
    // True while the last chunk taken belonged to a System Exclusive message whose end is still queued.
    bool insideSysex() const { return m_insideSysex; }
    // How many whole messages have had their last byte leave the wire by `nowMicros` since the last
    // call: the taken items that end a message, once the wire time booked for them is over.
    int takeMessagesLeft(int64_t nowMicros);
    // Everything taken was carried at once (a simulated cable hands it all over in one go): each
    // message has left by `nowMicros`, none later than its schedule said, and the wire is free from
    // then on. Counted as `takeMessagesLeft` counts.
    int takeMessagesCarriedAtOnce(int64_t nowMicros);
    // True while a message taken has not yet left all of it (its last byte still on the wire).
    bool messageOnTheWire() const { return !m_messageEnds.empty(); }
    // When the oldest message taken leaves its last byte (meaningful while `messageOnTheWire`).
    int64_t nextMessageLeavesMicros() const { return m_messageEnds.front(); }
    // When the newest message counted by `takeMessagesLeft` had its last byte leave, by the
    // schedule (INT64_MIN before the first).
    int64_t lastMessageLeftMicros() const { return m_lastMessageLeft; }
    // When each message counted by the last `takeMessagesLeft` had its last byte leave, oldest first.
    const std::vector<int64_t>& lastMessagesLeftEachMicros() const { return m_lastTakenLeft; }
    // How long, from `nowMicros`, until everything waiting or on the wire has left.
    int64_t microsUntilAllLeft(int64_t nowMicros) const;
    // Drops everything still waiting; returns how many messages that ends (a message already partly
    // on the wire counts, as its end will now never leave). What is on the wire stays booked.
    int clear();

private:
    struct Queued {
        WireItem item;
        bool endsMessage = true;
    };
    std::deque<Queued> m_queue;
    int64_t m_queuedBytes = 0;
    std::deque<int64_t> m_messageEnds; // when each message taken leaves its last byte, in order
    int64_t m_wireFreeAt = INT64_MIN;
    int64_t m_lastMessageLeft = INT64_MIN;
    std::vector<int64_t> m_lastTakenLeft; // lastMessagesLeftEachMicros
    bool m_insideSysex = false;
    bool m_keepsTheSchedule = false;
};

} // namespace MidiioLib
