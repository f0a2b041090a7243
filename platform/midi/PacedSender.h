#pragma once

#include "platform/midi/WirePacer.h"

#include <QTimer>
#include <cstdint>
#include <deque>
#include <functional>

namespace MidiioLib {

// Microseconds on the steady clock the paced senders run by.
int64_t steadyMicros();

// Drives a WirePacer from the event loop: what is pushed leaves item by item, never faster than
// the wire carries it, while the window keeps running. Each item is handed to `write` either as
// it starts on the wire (an output port hands it to a driver that puts it on the cable) or once
// its last byte has crossed the wire (a virtual cable delivering to the far end).
class PacedSender {
public:
    enum class HandOver { OnDeparture, OnArrival };
    // Returns false when the item could not be written: everything still waiting is dropped, then
    // `failed` runs, last, so it may report the failure even if that ends this sender. What is
    // pushed as System Exclusive is whole messages, each ending with its only F7, wherever writes
    // may fail: a piece ending with F7 is how a failure tells the end of a message.
    using Write = std::function<bool(const WireItem& item)>;

    PacedSender(HandOver handOver, Write write, std::function<void()> failed = {});
    // Called each time messages have had their last byte leave the wire, with how many, in the
    // order pushed. Called from inside `pump`, which a push runs as well: a listener defers what it
    // does.
    void setMessagesLeft(std::function<void(int count)> messagesLeft) { m_messagesLeft = std::move(messagesLeft); }
    // Called once a failed write dropped messages, with how many: the one it cut and every one
    // behind it. The messages handed over whole before the failure are reported as left first, as
    // the driver has them. Run before `failed`.
    void setMessagesDropped(std::function<void(int count)> messagesDropped) {
        m_messagesDropped = std::move(messagesDropped);
    }
    PacedSender(const PacedSender&) = delete;
    PacedSender& operator=(const PacedSender&) = delete;

    void pushSysex(const QByteArray& wholeMessage);
    void pushShort(const QByteArray& bytes);
    // True while nothing waits and nothing is on its way.
    bool idle() const { return m_pacer.idle() && m_onTheWire.empty(); }
    // How long until everything pushed has left the wire, by the paced schedule.
    int64_t microsUntilAllLeft() const;
    // When the newest message reported as left had its last byte leave, by the schedule.
    int64_t lastMessageLeftMicros() const { return m_pacer.lastMessageLeftMicros(); }
    // When each message of the last report had its last byte leave, by the schedule, oldest first.
    std::vector<int64_t> departuresOfLastReport() const { return m_pacer.lastMessagesLeftEachMicros(); }
    // True while a System Exclusive message has started on the wire but not all of it.
    bool insideSysex() const { return m_pacer.insideSysex(); }
    // Hands over what is due now; the timer calls this, a test may too.
    void pump();
    // The far end's cable: what is due is handed over by its schedule however late the event loop
    // turns (WirePacer::keepTheSchedule), each item dated by its booked arrival.
    void keepTheSchedule() { m_pacer.keepTheSchedule(); }
    // Hands over everything still waiting or on its way at once, in order, as if the wire had
    // carried it already: for whoever needs what was sent to have arrived, not its time on the wire.
    void handOverEverythingNow();
    // While an item is handed over on its arrival: when it arrived by the schedule (its last byte
    // off the wire), however late the sender got round to it. Now for one carried at once.
    int64_t arrivalOfItemHandedOver() const { return m_handedOverArrival; }

private:
    struct InFlight {
        WireItem item;
        int64_t arrivesAt;
    };
    // False when the write failed: everything was dropped then; `notHandedOver` ends those
    // messages taken from the pacer that were not handed over whole (the failed item among them).
    bool handOver(const WireItem& item, int notHandedOver);
    void drop(int notHandedOver);
    void reportLeft(int count);

    HandOver m_handOver;
    Write m_write;
    std::function<void()> m_failed;
    std::function<void(int)> m_messagesLeft;
    std::function<void(int)> m_messagesDropped;
    WirePacer m_pacer;
    std::deque<InFlight> m_onTheWire; // taken from the pacer, not yet arrived (OnArrival only)
    int64_t m_handedOverArrival = 0;
    QTimer m_timer;
};

} // namespace MidiioLib
