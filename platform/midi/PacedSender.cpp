#include "platform/midi/PacedSender.h"

#include <algorithm>
#include <chrono>

namespace MidiioLib {

namespace {
// A timer wakes a little late: its millisecond granularity, a busy event loop. Within this much
// the wire keeps its booked schedule, so the lateness does not add up item after item and a long
// dump keeps the wire's full rate; nothing ever leaves before its booked time. A wake-up later
// than this starts the wire over from now, so a stalled loop never sends a burst.
constexpr int64_t kOnTimeSlackMicros = 3000;

// Whether `item` is the last of its message: a short message, or the piece with the F7.
int endsAMessage(const WireItem& item) {
    return !item.sysexChunk || item.bytes.endsWith(char(0xF7)) ? 1 : 0;
}

int endsFrom(const std::vector<WireItem>& items, size_t first) {
    int ends = 0;
    for (size_t i = first; i < items.size(); ++i)
        ends += endsAMessage(items[i]);
    return ends;
}
} // namespace

int64_t steadyMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

PacedSender::PacedSender(HandOver handOver, Write write, std::function<void()> failed)
    : m_handOver(handOver), m_write(std::move(write)), m_failed(std::move(failed)) {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { pump(); });
}

void PacedSender::pushSysex(const QByteArray& wholeMessage) {
    m_pacer.freeFrom(steadyMicros());
    m_pacer.pushSysex(wholeMessage);
    pump();
}

void PacedSender::pushShort(const QByteArray& bytes) {
    m_pacer.freeFrom(steadyMicros());
    m_pacer.pushShort(bytes);
    pump();
}

bool PacedSender::handOver(const WireItem& item, int notHandedOver) {
    if (m_write(item)) return true;
    drop(notHandedOver);
    if (m_failed) {
        const std::function<void()> failed = m_failed; // may end this sender
        failed();
    }
    return false;
}

// The messages taken whole into the driver go on; the rest never will.
void PacedSender::drop(int notHandedOver) {
    for (const InFlight& inFlight : m_onTheWire)
        notHandedOver += endsAMessage(inFlight.item);
    const int taken = m_pacer.takeMessagesLeft(INT64_MAX);
    const int waiting = m_pacer.clear();
    m_onTheWire.clear();
    m_timer.stop();
    const int cut = std::min(taken, notHandedOver);
    reportLeft(taken - cut);
    const int dropped = cut + waiting;
    if (dropped > 0 && m_messagesDropped) m_messagesDropped(dropped);
}

void PacedSender::reportLeft(int count) {
    if (count > 0 && m_messagesLeft) m_messagesLeft(count);
}

int64_t PacedSender::microsUntilAllLeft() const {
    return m_pacer.microsUntilAllLeft(steadyMicros());
}

void PacedSender::handOverEverythingNow() {
    m_timer.stop();
    for (;;) {
        if (!m_onTheWire.empty()) {
            const WireItem arrived = std::move(m_onTheWire.front().item);
            m_onTheWire.pop_front();
            m_handedOverArrival = steadyMicros();
            if (!handOver(arrived, endsAMessage(arrived))) return;
            continue;
        }
        if (m_pacer.idle()) {
            // They left as they were carried, not when the schedule booked them: whoever dates an
            // answer against them sees the answer begin after its request left.
            reportLeft(m_pacer.takeMessagesCarriedAtOnce(steadyMicros()));
            return;
        }
        // Taken as due at the time the wire would be free for it: the schedule's own times.
        for (const WireItem& item : m_pacer.takeDue(m_pacer.nextDueMicros()))
            m_onTheWire.push_back({item, 0});
    }
}

void PacedSender::pump() {
    for (;;) {
        const int64_t now = steadyMicros();
        if (!m_onTheWire.empty() && m_onTheWire.front().arrivesAt <= now) {
            m_handedOverArrival = m_onTheWire.front().arrivesAt;
            const WireItem arrived = std::move(m_onTheWire.front().item);
            m_onTheWire.pop_front();
            if (!handOver(arrived, endsAMessage(arrived))) return;
            continue;
        }
        const int64_t booked = m_pacer.nextDueMicros();
        const bool slightlyLate = !m_pacer.idle() && booked < now && booked >= now - kOnTimeSlackMicros;
        std::vector<WireItem> due = m_pacer.takeDue(slightlyLate ? booked : now);
        if (due.empty()) {
            reportLeft(m_pacer.takeMessagesLeft(now));
            break;
        }
        for (size_t i = 0; i < due.size(); ++i) {
            if (m_handOver == HandOver::OnArrival) {
                // The pacer booked the wire up to the end of this item: that is when it arrives.
                m_onTheWire.push_back({std::move(due[i]), m_pacer.nextDueMicros()});
            } else if (!handOver(due[i], endsFrom(due, i))) {
                return;
            }
        }
    }
    int64_t wakeAt = INT64_MAX;
    if (!m_onTheWire.empty()) wakeAt = m_onTheWire.front().arrivesAt;
    if (m_pacer.messageOnTheWire()) wakeAt = std::min(wakeAt, m_pacer.nextMessageLeavesMicros());
    if (!m_pacer.idle()) wakeAt = std::min(wakeAt, m_pacer.nextDueMicros());
    if (wakeAt == INT64_MAX) return;
    const int64_t waitMicros = std::max<int64_t>(0, wakeAt - steadyMicros());
    // Rounded down: the timer wakes up to a millisecond early and the sender looks again from the
    // event loop until the time has come, so an item arrives, and a departure is told, on its booked
    // microsecond; whoever counts a spacing from it waits no rounded millisecond more. Nothing
    // leaves before its time. (A piece of System Exclusive is at most 256 bytes, 82 ms on the wire:
    // the sender looks again through at most one millisecond of each.)
    m_timer.start(int(waitMicros / 1000));
}

} // namespace MidiioLib
