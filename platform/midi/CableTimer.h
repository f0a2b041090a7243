#pragma once

#include "platform/midi/AnswerLimitHold.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>

class QTimer;

namespace MidiioLib {

class MIDIInput;
class MIDIOutput;

// A timer that spaces paced sends or limits the wait for a synthesizer's answer, counted in the
// cable's time: from when a message has had its last byte leave, not from when it was handed to the
// output (behind a dump on the cable that can be seconds later).
//
// It owns its QTimer, or works the owner's, whose interval (and single shot) the owner sets as for
// any timer: that is the span it waits. `due` runs once the span has passed, never before: a Qt timer may wake a
// millisecond early, and this one then waits on for the rest. A later start, or a stop, supersedes
// a start still waiting for its message to leave.
//
// A limit that waits for an answer bears with the synthesizer talking (AnswerLimitHold): the owner
// asks ranOutHeld when `due` runs and tells it seeTheCable whenever more of a message came.
class CableTimer : public QObject {
public:
    CableTimer(std::function<void()> due, QObject* parent);
    // Works `ownersTimer` and goes with it. The owner's timer shows the span as the owner set it:
    // active, its interval the span, from the start until `due` runs, also while the span waits for
    // its message to leave; its timeouts before then run nothing (`due` runs only through this).
    CableTimer(QTimer& ownersTimer, std::function<void()> due);

    QTimer* timer() const { return m_timer; }

    // The span counts from when `output`'s last message has left (from now when it has already
    // left). When the output drops that message (a failing device), `dropped` runs instead; without
    // it the span counts from when the drop was heard.
    void startWhenLeft(MIDIOutput& output, std::function<void()> dropped = {});
    // The span counts afresh from now, superseding a start still waiting for the cable.
    void startFromNow();
    // The span counts again from now (a limit whose answer is on its way).
    void restart();
    void stop();
    // For a paced send going on on another timer: counts the span `other` counts (the same message
    // to leave, or the same due time), its interval too, on this one.
    void continueFrom(const CableTimer& other);

    // Whether the timer still counts towards `due`: running, waiting for its message to leave, or
    // (a limit) held by a message arriving. A port control waits while a paced send is still due.
    bool stillDue() const;

    // For a limit: its span ran out (`due` runs). True when a message arriving on `input` holds it:
    // it then waits for that message's last byte, or counts its whole span again after it; the
    // owner ignores this tick.
    bool ranOutHeld(const MIDIInput& input, const MayBeTheAnswer& mayBeTheAnswer);
    // For a limit that counts: more of a message came on `input`, or one ended. After the last byte
    // of a message that held it the span counts again from that byte; a limit that ran out while a
    // message that turned out no answer held it runs out now (`due` runs, from the event loop).
    void seeTheCable(const MIDIInput& input, const MayBeTheAnswer& mayBeTheAnswer);

private:
    void connectTheTimer();
    // Starts afresh: the number of this start.
    quint64 startAfresh();
    // The span counts from when `message` of `output` has left (see startWhenLeft).
    void waitForDeparture(MIDIOutput& output, quint64 message, std::function<void()> dropped);
    bool stillWaitsForDeparture(quint64 start);
    // The owner's timer looks again while its message is still on the cable.
    void showTheWait();
    void countFromNow();
    // The span counts again from `micros` (steadyMicros()), never from later than now.
    void restartFrom(int64_t micros);
    // Sets the timer for what is left until `m_dueMicros`, at most `full`.
    void armUntilDue(int full);
    // The timer's own interval, not what it was last started with to reach its due time.
    int fullInterval() const;
    // The timer woke before it is due: it waits on for the rest (true).
    bool stillEarly();
    void restartAfterTheHoldingMessage(const MIDIInput& input);

    std::function<void()> m_due;
    QTimer* m_timer;
    bool m_ownersTimer = false;
    QPointer<MIDIOutput> m_awaitedOutput; // while m_waitsForDeparture: whose message
    quint64 m_awaitedMessage = 0;
    QMetaObject::Connection m_outputGone; // while m_waitsForDeparture: the output's destruction
    quint64 m_starts = 0;      // the number of the start in force
    bool m_waitsForDeparture = false;
    int m_fullInterval = 0;    // the interval given, while a shortened one is set to reach m_dueMicros
    int m_shortened = -1;      // the interval set to reach m_dueMicros
    int64_t m_dueMicros = -1;  // when it is due (steadyMicros()); -1: its interval from its start
    AnswerLimitHold m_hold;
    bool m_ranOutHeld = false; // ran out while a message was arriving: waits for that message
};

} // namespace MidiioLib
