#include "halvane/midi/X3Transfers.h"

#include "halvane/midi/ReceivePath.h"
#include "halvane/midi/X3Ports.h"
#include "halvane/midi/X3TransferRuns.h"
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
// Each starts when its request has left on the cable. It does not run out while a message the X3
// began before then is still arriving (the answer queues behind it), nor while one it began
// afterwards arrives that can be the answer (by its function byte once that is in; until then it
// might be). After such a message's last byte the limit counts its whole span again. Other
// messages do not touch it.
struct AnswerLimit {
    int64_t requestLeftAt = -1; // when its request left, on steadyMicros()
    bool held = false;          // ran out while such a message was arriving: waits for its end
    bool arrivalCounts = false; // the message arriving now is such a message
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
void startWhenLeft(QTimer* timer, std::function<void()> dropped) {
    timer->stop();
    answerLimit(timer) = {};
    cableTimerDue(timer) = -1;
    const quint64 start = ++cableTimerStarts(timer);
    MidiioLib::MIDIOutput& output = X3Output();
    const MidiioLib::MIDIOutput::MessageNumber message = output.lastMessageNumber();
    if (output.hasLeft(message)) {
        answerLimit(timer).requestLeftAt = MidiioLib::steadyMicros();
        timer->start(fullInterval(timer));
        return;
    }
    std::function<void()> failed = [timer, start] {
        if (cableTimerStarts(timer) != start) return;
        answerLimit(timer).requestLeftAt = MidiioLib::steadyMicros();
        timer->start(fullInterval(timer));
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
        answerLimit(timer).requestLeftAt = leftAt;
        cableTimerDue(timer) = leftAt + int64_t(full) * 1000;
        armUntilDue(timer, full);
    }, std::move(failed));
}

// A limit counts its whole span again from now.
void restartCableTimer(QTimer* timer) {
    cableTimerDue(timer) = -1;
    timer->start(fullInterval(timer));
}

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

// Whether the message arriving now keeps `limit` from running out.
bool arrivalHolds(const QTimer* limit) {
    const MidiioLib::MIDIInput& input = X3SysexInput();
    if (!input.messageArriving()) return false;
    const AnswerLimit& waiting = answerLimit(limit);
    if (waiting.requestLeftAt >= 0 && input.arrivingMessageBeganMicros() < waiting.requestLeftAt) return true;
    return canBeTheAnswer(limit, input.arrivingMessageHead());
}

} // namespace

// The limit's timer ran out: true when a message arriving holds it (it then waits for that
// message's end), false when it has really run out.
bool answerLimitHeld(QTimer* limit) {
    if (!arrivalHolds(limit)) return false;
    limit->stop();
    AnswerLimit& waiting = answerLimit(limit);
    waiting.held = true;
    waiting.arrivalCounts = true;
    return true;
}

void stopCableTimer(QTimer* timer) {
    ++cableTimerStarts(timer);
    cableTimerDue(timer) = -1;
    timer->stop();
    answerLimit(timer).held = false;
    answerLimit(timer).arrivalCounts = false;
}

namespace {

std::array<QTimer*, 2> answerLimits() {
    const X3TransferTimers& timers = x3TransferTimers();
    return {timers.MidiOKTm, timers.ReplyTm};
}

// Whether `limit` counts now: running, or held by a message arriving.
bool answerLimitCounts(const QTimer* limit) {
    return limit->isActive() || answerLimit(limit).held;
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

// More of a message came: one that holds a limit is noted. A message that has ended is left to
// answerLimitsSeeAMessageEnd.
void answerLimitsSeeBytes() {
    if (!X3SysexInput().messageArriving()) return;
    for (QTimer* limit : answerLimits()) {
        if (!answerLimitCounts(limit)) continue;
        AnswerLimit& waiting = answerLimit(limit);
        waiting.arrivalCounts = arrivalHolds(limit);
        if (waiting.held && !waiting.arrivalCounts) {
            waiting.held = false;
            runOut(limit);
        }
    }
}

// A message ended: after one that held a limit, the limit counts its whole span again.
void answerLimitsSeeAMessageEnd() {
    for (QTimer* limit : answerLimits()) {
        AnswerLimit& waiting = answerLimit(limit);
        if (!answerLimitCounts(limit) || !waiting.arrivalCounts) continue;
        waiting.held = false;
        waiting.arrivalCounts = false;
        restartCableTimer(limit);
    }
}

} // namespace halvane
