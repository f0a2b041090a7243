#include "platform/midi/CableTimer.h"

#include "platform/midi/MidiPorts.h"
#include "platform/midi/PacedSender.h"

#include <QTimer>

#include <algorithm>
#include <utility>

namespace MidiioLib {

CableTimer::CableTimer(std::function<void()> due, QObject* parent)
    : QObject(parent), m_due(std::move(due)), m_timer(new QTimer(this)) {
    // The spacings and limits are floors: a coarse timer may fire up to 5 % early.
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (!stillEarly()) m_due();
    });
}

quint64 CableTimer::startAfresh() {
    m_timer->stop();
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
    const quint64 start = startAfresh();
    const MIDIOutput::MessageNumber message = output.lastMessageNumber();
    if (output.hasLeft(message)) {
        countFromNow();
        return;
    }
    m_waitsForDeparture = true;
    std::function<void()> failed = [this, start] {
        if (m_starts != start) return;
        m_waitsForDeparture = false;
        countFromNow();
    };
    if (dropped)
        failed = [this, start, dropped = std::move(dropped)] {
            if (m_starts != start) return;
            m_waitsForDeparture = false;
            dropped();
        };
    output.whenLeft(message, this, [this, start, &output] {
        if (m_starts != start) return;
        m_waitsForDeparture = false;
        const int full = fullInterval();
        const int64_t departure = output.lastDepartureMicros();
        // A cable carried at once (in tests) books departures ahead of the clock.
        const int64_t now = steadyMicros();
        const int64_t leftAt = departure < 0 ? now : std::min(departure, now);
        m_hold.requestLeft(leftAt);
        m_dueMicros = leftAt + int64_t(full) * 1000;
        armUntilDue(full);
    }, std::move(failed));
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

void CableTimer::stop() {
    ++m_starts;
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
