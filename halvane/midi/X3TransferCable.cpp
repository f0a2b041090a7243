#include "halvane/midi/X3Transfers.h"

#include "halvane/State.h"
#include "halvane/midi/ReceivePath.h"
#include "halvane/midi/X3Ports.h"
#include "halvane/midi/X3TransferRuns.h"
#include "platform/midi/AnswerLimitHold.h"
#include "platform/midi/PacedSender.h"

#include <QHash>
#include <QTimer>

#include <algorithm>
#include <array>
#include <utility>

// The cable's timers: each spacing and limit of a transfer counts from when its message has left on
// the cable, and a limit that waits for the X3's answer waits while the X3's own message arrives.
namespace halvane {

namespace {

// Each limit and spacing of a transfer counts from when the transfer's own message has left on the
// cable: its timer starts then. A later start, or a stop through stopCableTimer, supersedes a start
// still waiting for the cable.
quint64& cableTimerStarts(const QTimer* timer) {
    static QHash<const QTimer*, quint64> starts;
    return starts[timer];
}

// ---- Limits that wait for the X3's answer (the handshake's watchdog, the pull's reply limit)
//
// Each starts when its request has left on the cable, and bears with the X3 talking by the
// platform's rule (AnswerLimitHold): a message the X3 began before then, or one begun afterwards
// that can be the answer, keeps it from running out, and after that message's last byte it counts
// its whole span again.
struct AnswerLimit {
    MidiioLib::AnswerLimitHold hold;
    bool ranOutHeld = false; // ran out while such a message was arriving: waits for that message
};

AnswerLimit& answerLimit(const QTimer* timer) {
    static QHash<const QTimer*, AnswerLimit> limits;
    return limits[timer];
}

// A timer started for less than its interval, to count from a departure that was reported late:
// the interval it keeps meanwhile and the one it was given.
struct CableTimerInterval {
    int full = 0;
    int shortened = -1;
};

CableTimerInterval& cableTimerInterval(const QTimer* timer) {
    static QHash<const QTimer*, CableTimerInterval> intervals;
    return intervals[timer];
}

// The timer's own interval, not what it was last started with after a late report.
int fullInterval(const QTimer* timer) {
    const CableTimerInterval& interval = cableTimerInterval(timer);
    return timer->interval() == interval.shortened ? interval.full : timer->interval();
}

// When a timer counting from a departure is due, on steadyMicros(); -1 when its own interval,
// counted from its start, is the wait.
int64_t& cableTimerDue(const QTimer* timer) {
    static QHash<const QTimer*, int64_t> due;
    auto found = due.find(timer);
    if (found == due.end()) found = due.insert(timer, -1);
    return found.value();
}

// Starts `timer` for what is left until it is due, in whole milliseconds rounded down: the timer
// wakes at most a millisecond early (a Qt timer knows no finer step), and stillEarly starts it again
// for the rest, so the wait ends on the microsecond it is due and never before.
void armUntilDue(QTimer* timer, int full) {
    const int64_t left = std::max<int64_t>(0, cableTimerDue(timer) - MidiioLib::steadyMicros());
    const int shortened = int(std::min<int64_t>(left / 1000, full));
    cableTimerInterval(timer) = {full, shortened};
    timer->start(shortened);
}

} // namespace

// A cable timer woke before it is due: it waits on for the rest (true).
bool stillEarly(QTimer* timer) {
    int64_t& due = cableTimerDue(timer);
    if (due < 0) return false;
    if (MidiioLib::steadyMicros() >= due) {
        due = -1;
        return false;
    }
    armUntilDue(timer, fullInterval(timer));
    return true;
}

// Counts `timer`'s interval from when the output's last message has left. The report of the
// departure comes a little later (the pacer's next turn, then the event loop): the wait ends the
// interval after the departure itself, to the microsecond, so it is never shorter than the
// interval and the report's delay is not added to it. A message already gone when asked counts
// from now. `dropped` runs instead when the output dropped the message (a failing device). Without
// it, a message dropped is not answered either: the limit runs all the same, from when the drop
// was heard, and the transfer ends as its limit says.
namespace {

// `timer` starts afresh, superseding a start still waiting for the cable: the number of this start.
quint64 startAfresh(QTimer* timer) {
    timer->stop();
    answerLimit(timer) = {};
    cableTimerDue(timer) = -1;
    return ++cableTimerStarts(timer);
}

// `timer`'s interval counts from now.
void startFromNow(QTimer* timer) {
    answerLimit(timer).hold.requestLeft(MidiioLib::steadyMicros());
    timer->start(fullInterval(timer));
}

} // namespace

void startWhenLeft(QTimer* timer, std::function<void()> dropped) {
    const quint64 start = startAfresh(timer);
    MidiioLib::MIDIOutput& output = X3Output();
    const MidiioLib::MIDIOutput::MessageNumber message = output.lastMessageNumber();
    if (output.hasLeft(message)) {
        startFromNow(timer);
        return;
    }
    std::function<void()> failed = [timer, start] {
        if (cableTimerStarts(timer) == start) startFromNow(timer);
    };
    if (dropped)
        failed = [timer, start, dropped = std::move(dropped)] {
            if (cableTimerStarts(timer) == start) dropped();
        };
    output.whenLeft(message, timer, [timer, start] {
        if (cableTimerStarts(timer) != start) return;
        const int full = fullInterval(timer);
        const int64_t departure = X3Output().lastDepartureMicros();
        // A cable carried at once (in tests) books departures ahead of the clock.
        const int64_t now = MidiioLib::steadyMicros();
        const int64_t leftAt = departure < 0 ? now : std::min(departure, now);
        answerLimit(timer).hold.requestLeft(leftAt);
        cableTimerDue(timer) = leftAt + int64_t(full) * 1000;
        armUntilDue(timer, full);
    }, std::move(failed));
}

X3PacedStep::X3PacedStep()
    : m_newestMessage(X3Output().lastMessageNumber()), m_heldSends(state().X3HeldSends.size()) {}

bool X3PacedStep::handedSomething() const {
    return X3Output().lastMessageNumber() != m_newestMessage || state().X3HeldSends.size() > m_heldSends;
}

void startAfterStep(QTimer* timer, const X3PacedStep& step, std::function<void()> dropped) {
    if (step.handedSomething()) {
        startWhenLeft(timer, std::move(dropped));
        return;
    }
    startAfresh(timer);
    startFromNow(timer);
}

// A limit counts its whole span again from now.
void restartCableTimer(QTimer* timer) {
    cableTimerDue(timer) = -1;
    timer->start(fullInterval(timer));
}

namespace {
// A limit counts its whole span again from the last byte of the message that held it: the newest
// byte of System Exclusive that reached the X3's input (long before now when that message fell
// silent and was cut).
void restartAfterTheHoldingMessage(QTimer* limit) {
    const int64_t lastByte = X3SysexInput().lastSysexByteMicros();
    if (lastByte < 0) return restartCableTimer(limit);
    const int full = fullInterval(limit);
    cableTimerDue(limit) = std::min(lastByte, MidiioLib::steadyMicros()) + int64_t(full) * 1000;
    armUntilDue(limit, full);
}
} // namespace

namespace {

// Whether a message whose first bytes are `head` can be the answer `limit` waits for.
bool canBeTheAnswer(const QTimer* limit, const QByteArray& head) {
    constexpr qsizetype kUniversalOffset = 1, kSubIdOffset = 3, kReplyIdOffset = 4;
    constexpr char kUniversal = 0x7E, kGeneralInformation = 0x06, kIdentityReply = 0x02;
    constexpr char kKorg = 0x42;
    X3TransferTimers& timers = x3TransferTimers();
    if (limit == timers.MidiOKTm) {
        if (head.size() <= kUniversalOffset) return true;
        if (head[kUniversalOffset] != kUniversal) return false;
        if (head.size() <= kReplyIdOffset) return true;
        return head[kSubIdOffset] == kGeneralInformation && head[kReplyIdOffset] == kIdentityReply;
    }
    if (limit == timers.ReplyTm) {
        if (head.size() <= kUniversalOffset) return true;
        if (head[kUniversalOffset] != kKorg) return false;
        if (head.size() <= kX3FunctionOffset) return true;
        const quint8 function = quint8(head[kX3FunctionOffset]);
        return function == (pullingPrograms() ? X3ProgramDump::Function : X3CombinationDump::Function);
    }
    return false;
}

using ArrivalChange = MidiioLib::AnswerLimitHold::Change;

// What the message arriving now does to `limit`.
ArrivalChange seeTheArrival(const QTimer* limit) {
    return answerLimit(limit).hold.see(MidiioLib::arrivingMessage(X3SysexInput()),
                                       [limit](const QByteArray& head) { return canBeTheAnswer(limit, head); });
}

} // namespace

// The limit's timer ran out: true when a message arriving holds it (it then waits for that
// message's end) or one that held it has just had its last byte (it counts its whole span again),
// false when it has really run out.
bool answerLimitHeld(QTimer* limit) {
    AnswerLimit& waiting = answerLimit(limit);
    switch (seeTheArrival(limit)) {
    case ArrivalChange::Holds:
        limit->stop();
        waiting.ranOutHeld = true;
        return true;
    case ArrivalChange::Ended:
        waiting.ranOutHeld = false;
        restartAfterTheHoldingMessage(limit);
        return true;
    case ArrivalChange::NotTheAnswer:
    case ArrivalChange::None: return false;
    }
    return false;
}

void stopCableTimer(QTimer* timer) {
    ++cableTimerStarts(timer);
    cableTimerDue(timer) = -1;
    timer->stop();
    answerLimit(timer) = {};
}

namespace {

std::array<QTimer*, 2> answerLimits() {
    const X3TransferTimers& timers = x3TransferTimers();
    return {timers.MidiOKTm, timers.ReplyTm};
}

// Whether `limit` counts now: running, or held by a message arriving.
bool answerLimitCounts(const QTimer* limit) {
    return limit->isActive() || answerLimit(limit).ranOutHeld;
}

// A held limit whose message turned out (by its function byte) not to be the answer runs out now,
// from the event loop, unless it was started or stopped again meanwhile.
void runOut(QTimer* limit) {
    const quint64 start = cableTimerStarts(limit);
    QTimer::singleShot(0, limit, [limit, start] {
        if (cableTimerStarts(limit) != start || limit->isActive()) return;
        X3TransferTimers& timers = x3TransferTimers();
        if (limit == timers.MidiOKTm) timers.MidiOKTm_Timer();
        if (limit == timers.ReplyTm) timers.ReplyTm_Timer();
    });
}

} // namespace

// More of a message came, or one ended: a limit that ran out while a message that turned out no
// answer held it runs out now; after the last byte of one that held it, it counts its whole span
// again.
void answerLimitsSeeTheCable() {
    for (QTimer* limit : answerLimits()) {
        if (!answerLimitCounts(limit)) continue;
        AnswerLimit& waiting = answerLimit(limit);
        switch (seeTheArrival(limit)) {
        case ArrivalChange::Ended:
            waiting.ranOutHeld = false;
            restartAfterTheHoldingMessage(limit);
            break;
        case ArrivalChange::NotTheAnswer:
            if (std::exchange(waiting.ranOutHeld, false)) runOut(limit);
            break;
        case ArrivalChange::Holds:
        case ArrivalChange::None: break;
        }
    }
}

} // namespace halvane
