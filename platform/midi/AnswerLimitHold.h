#pragma once

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <optional>

namespace MidiioLib {

class MIDIInput;

// The System Exclusive message a synthesizer is sending now, as a limit sees it: when it began
// (steadyMicros(), platform/midi/PacedSender.h) and its first bytes, as far as they have come; and
// when the message that came whole before it began and had its last byte cross the cable (-1: none).
struct ArrivingMessage {
    int64_t beganMicros = 0;
    QByteArray head;
    int64_t previousBeganMicros = -1;
    int64_t previousEndedMicros = -1;
    friend bool operator==(const ArrivingMessage&, const ArrivingMessage&) = default;
};

// What `input` is receiving now; none while no message arrives.
std::optional<ArrivingMessage> arrivingMessage(const MIDIInput& input);

// Whether a message whose first bytes are `head` can be the answer a limit waits for: decided by
// its function byte once that is in; until then it can.
using MayBeTheAnswer = std::function<bool(const QByteArray& head)>;

// How a limit that waits for a synthesizer's answer bears with the synthesizer talking. The limit
// counts from when its request has left on the cable. It does not run out while a message the
// synthesizer began before then is still arriving (the answer queues behind it), nor while one it
// sends back to back behind such a message arrives (the second message of a dump sent as two, which
// begins after the request left but is sent before the answer), nor while a message begun
// afterwards arrives that can be the answer. After such a message's last byte the limit counts
// its whole span again: counted from that byte, which lies a while back when the message fell silent
// and its input cut it (MIDIInput::silentMessageCut). Other messages do not touch it. The owner keeps
// the clock (a timer, a count
// of seconds) and tells this what arrives whenever it may have changed (a piece came, a message was
// taken, the limit is due); this says what that does to the limit.
class AnswerLimitHold {
public:
    enum class Change {
        None,         // nothing holds the limit, nor did: it counts on
        Holds,        // a message holds it now: it does not run out
        NotTheAnswer, // the message that held it turned out not to be the answer: it held nothing,
                      // and the limit counts on as if it had never been held
        Ended,        // the message that held it has had its last byte: the whole span counts
                      // again from now
    };

    // The limit's request has left on the cable at `micros`: the limit counts from there.
    void requestLeft(int64_t micros);
    // The limit stopped (its answer came, it ran out, it was started again).
    void forget();
    bool requestHasLeft() const { return m_requestLeft.has_value(); }
    // Whether a message the synthesizer began at `beganMicros` began before the request left: the
    // request's answer queues behind it, so it is not that answer. Until the request is seen to have
    // left, every message begun so far began before it.
    bool beganBeforeTheRequestLeft(int64_t beganMicros) const {
        return !m_requestLeft || beganMicros < *m_requestLeft;
    }
    // Whether a message held the limit when last seen.
    bool holds() const { return m_heldBy.has_value(); }
    // Looks at what arrives now (none: nothing). A limit whose request has not left is held by
    // nothing: it does not count yet.
    Change see(const std::optional<ArrivingMessage>& arriving, const MayBeTheAnswer& mayBeTheAnswer);

private:
    // Whether the answer queues behind `arriving`: begun before the request left, or sent back to
    // back behind the last message it queued behind.
    bool queuesBehind(const ArrivingMessage& arriving) const;

    std::optional<int64_t> m_requestLeft;
    std::optional<int64_t> m_heldBy; // when the message holding the limit began
    std::optional<int64_t> m_queuedBehind; // when the last message the answer queued behind began
};

// When a message that began at `beganMicros` and holds `bytes` bytes had its last byte cross the
// cable: its bytes' time after its first, never after `nowMicros` (one carried at once ended as it
// came).
int64_t messageEndMicros(int64_t beganMicros, int64_t bytes, int64_t nowMicros);

// The messages a request's answer queues behind. A synthesizer answers in turn, once what it was
// sending is out: a message begun before the request left, and each message it sent back to back
// after such a one (the second message of a dump sent as two), which begins on the cable after the
// request left.
class QueuedBehind {
public:
    // A message that began at `beganMicros` and ended at `endedMicros` has arrived whole: whether
    // the answer to a request that left at `requestLeftMicros` (none: not left yet, so every
    // message began before it) queued behind it.
    bool see(int64_t beganMicros, int64_t endedMicros, std::optional<int64_t> requestLeftMicros);

private:
    int64_t m_until = -1; // when the last message the answer queued behind ended
};

} // namespace MidiioLib
