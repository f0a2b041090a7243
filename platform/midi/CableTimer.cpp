#include "platform/midi/CableTimer.h"

#include "platform/midi/MidiPorts.h"
#include "platform/midi/PacedSender.h"

#include <QTimer>

#include <algorithm>
#include <utility>

namespace MidiioLib {

CableTimer::CableTimer(std::function<void()> due, QObject* parent)
    : QObject(parent), m_due(std::move(due)), m_timer(new QTimer(this)) {
    connectTheTimer();
}

CableTimer::CableTimer(QTimer& ownersTimer, std::function<void()> due)
    : QObject(&ownersTimer), m_due(std::move(due)), m_timer(&ownersTimer), m_ownersTimer(true) {
    connectTheTimer();
}

void CableTimer::connectTheTimer() {
    // The spacings and limits are floors: a coarse timer may fire up to 5 % early.
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (m_ownersTimer && m_waitsForDeparture) return showTheWait();
        if (stillEarly()) return;
        // The owner sees the span it set again, not what reached the due time.
        if (m_ownersTimer && m_timer->interval() == m_shortened) {
            m_timer->setInterval(m_fullInterval);
            m_shortened = -1;
        }
        m_due();
    });
}

quint64 CableTimer::startAfresh() {
    m_timer->stop();
    // The owner set the span before this start; a shortened interval left from the last is not it.
    if (m_ownersTimer) {
        if (m_shortened >= 0 && m_timer->interval() == m_shortened) m_timer->setInterval(m_fullInterval);
        m_shortened = -1;
    }
    disconnect(m_outputGone);
    m_hold = {};
    m_ranOutHeld = false;
    m_waitsForDeparture = false;
    m_dueMicros = -1;
    return ++m_starts;
}

void CableTimer::countFromNow() {
    m_hold.requestLeft(steadyMicros());
    m_timer->start(fullInterval());
}

// The report of the departure comes a little later (the pacer's next turn, then the event loop):
// the wait ends the interval after the departure itself, to the microsecond, so it is never shorter
// than the interval and the report's delay is not added to it.
void CableTimer::startWhenLeft(MIDIOutput& output, std::function<void()> dropped) {
    startAfresh();
    waitForDeparture(output, output.lastMessageNumber(), std::move(dropped));
}

void CableTimer::waitForDeparture(MIDIOutput& output, quint64 message, std::function<void()> dropped) {
    const quint64 start = m_starts;
    if (output.hasLeft(message)) {
        countFromNow();
        return;
    }
    m_waitsForDeparture = true;
    m_awaitedOutput = &output;
    m_awaitedMessage = message;
    std::function<void()> failed = [this, start] {
        if (!stillWaitsForDeparture(start)) return;
        countFromNow();
    };
    if (dropped)
        failed = [this, start, dropped = std::move(dropped)] {
            if (!stillWaitsForDeparture(start)) return;
            dropped();
        };
    // An output that goes with the message still in it (ports let go) reports nothing more: its
    // message never leaves.
    m_outputGone = connect(&output, &QObject::destroyed, this, failed);
    output.whenLeft(message, this, [this, start, &output] {
        if (!stillWaitsForDeparture(start)) return;
        const int full = fullInterval();
        const int64_t departure = output.lastDepartureMicros();
        // A cable carried at once (in tests) books departures ahead of the clock.
        const int64_t now = steadyMicros();
        const int64_t leftAt = departure < 0 ? now : std::min(departure, now);
        m_hold.requestLeft(leftAt);
        m_dueMicros = leftAt + int64_t(full) * 1000;
        armUntilDue(full);
    }, std::move(failed));
    if (m_ownersTimer) m_timer->start();
}

// The start `start` still waits for its message, and now stops waiting: not superseded, and the
// owner's timer, which shows the wait, not stopped by the owner meanwhile.
bool CableTimer::stillWaitsForDeparture(quint64 start) {
    if (m_starts != start || !m_waitsForDeparture) return false;
    m_waitsForDeparture = false;
    disconnect(m_outputGone);
    return !m_ownersTimer || m_timer->isActive();
}

// The owner's timer ran out while its message is still on the cable: it looks again once the
// output's schedule says everything has left (the departure's report then sets its due time).
void CableTimer::showTheWait() {
    const int64_t left = m_awaitedOutput ? m_awaitedOutput->microsUntilAllLeft() : 0;
    const int full = fullInterval();
    m_fullInterval = full;
    m_shortened = int(std::clamp<int64_t>((left + 999) / 1000, 1, std::max(1, full)));
    m_timer->start(m_shortened);
}

void CableTimer::startFromNow() {
    startAfresh();
    countFromNow();
}

void CableTimer::restart() {
    m_dueMicros = -1;
    m_timer->start(fullInterval());
}

void CableTimer::restartFrom(int64_t micros) {
    const int full = fullInterval();
    m_dueMicros = std::min(micros, steadyMicros()) + int64_t(full) * 1000;
    armUntilDue(full);
}

void CableTimer::continueFrom(const CableTimer& other) {
    startAfresh();
    m_timer->setInterval(other.fullInterval());
    if (other.m_waitsForDeparture && other.m_awaitedOutput)
        return waitForDeparture(*other.m_awaitedOutput, other.m_awaitedMessage, {});
    if (other.m_dueMicros >= 0)
        m_dueMicros = other.m_dueMicros;
    else if (other.m_timer->isActive())
        m_dueMicros = steadyMicros() + int64_t(other.m_timer->remainingTime()) * 1000;
    else
        return countFromNow();
    m_hold.requestLeft(m_dueMicros - int64_t(fullInterval()) * 1000);
    armUntilDue(fullInterval());
}

void CableTimer::stop() {
    ++m_starts;
    disconnect(m_outputGone);
    m_waitsForDeparture = false;
    m_dueMicros = -1;
    m_timer->stop();
    m_hold = {};
    m_ranOutHeld = false;
}

bool CableTimer::stillDue() const {
    return m_timer->isActive() || m_waitsForDeparture || m_ranOutHeld;
}

// In whole milliseconds rounded down: the timer wakes at most a millisecond early (a Qt timer knows
// no finer step), and stillEarly starts it again for the rest, so the wait ends on the microsecond
// it is due and never before.
void CableTimer::armUntilDue(int full) {
    const int64_t left = std::max<int64_t>(0, m_dueMicros - steadyMicros());
    const int shortened = int(std::min<int64_t>(left / 1000, full));
    m_fullInterval = full;
    m_shortened = shortened;
    m_timer->start(shortened);
}

int CableTimer::fullInterval() const {
    return m_timer->interval() == m_shortened ? m_fullInterval : m_timer->interval();
}

bool CableTimer::stillEarly() {
    if (m_dueMicros < 0) return false;
    if (steadyMicros() >= m_dueMicros) {
        m_dueMicros = -1;
        return false;
    }
    armUntilDue(fullInterval());
    return true;
}

// The span counts again from the last byte of the message that held it: the newest byte of System
// Exclusive that reached the input (long before now when that message fell silent and was cut).
void CableTimer::restartAfterTheHoldingMessage(const MIDIInput& input) {
    const int64_t lastByte = input.lastSysexByteMicros();
    if (lastByte < 0) return restart();
    restartFrom(lastByte);
}

bool CableTimer::ranOutHeld(const MIDIInput& input, const MayBeTheAnswer& mayBeTheAnswer) {
    switch (m_hold.see(arrivingMessage(input), mayBeTheAnswer)) {
    case AnswerLimitHold::Change::Holds:
        m_timer->stop();
        m_ranOutHeld = true;
        return true;
    case AnswerLimitHold::Change::Ended:
        m_ranOutHeld = false;
        restartAfterTheHoldingMessage(input);
        return true;
    case AnswerLimitHold::Change::NotTheAnswer:
    case AnswerLimitHold::Change::None: return false;
    }
    return false;
}

void CableTimer::seeTheCable(const MIDIInput& input, const MayBeTheAnswer& mayBeTheAnswer) {
    if (!m_timer->isActive() && !m_ranOutHeld) return;
    switch (m_hold.see(arrivingMessage(input), mayBeTheAnswer)) {
    case AnswerLimitHold::Change::Ended:
        m_ranOutHeld = false;
        restartAfterTheHoldingMessage(input);
        break;
    case AnswerLimitHold::Change::NotTheAnswer:
        // It ran out while held by what proved no answer: it runs out now, from the event loop,
        // unless it was started or stopped again meanwhile.
        if (std::exchange(m_ranOutHeld, false)) {
            const quint64 start = m_starts;
            QTimer::singleShot(0, this, [this, start] {
                if (m_starts == start && !m_timer->isActive()) m_due();
            });
        }
        break;
    case AnswerLimitHold::Change::Holds:
    case AnswerLimitHold::Change::None: break;
    }
}

} // namespace MidiioLib
