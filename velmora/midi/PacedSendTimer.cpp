#include "velmora/midi/PacedSendTimer.h"

#include "platform/midi/MidiPorts.h"
#include "platform/midi/PacedSender.h"
#include "velmora/midi/MidiPorts.h"
#include "velmora/midi/WavestationLink.h"

#include <QTimer>

#include <algorithm>

namespace velmora {

namespace {
constexpr int64_t MicrosPerMillisecond = 1000;

// Milliseconds until `micros` have passed, rounded up: a timer never wakes before its time.
int millisecondsCovering(int64_t micros) {
    return int(std::max<int64_t>(1, (micros + MicrosPerMillisecond - 1) / MicrosPerMillisecond));
}
} // namespace

PacedSendTimer::PacedSendTimer(QTimer& timer, std::function<void()> tick)
    : QObject(&timer), m_timer(timer), m_tick(std::move(tick)) {
    connect(&m_timer, &QTimer::timeout, this, [this] { timedOut(); });
}

void PacedSendTimer::startCounting() {
    // The ports are not set up for a gap: without them nothing is on the cable.
    m_output = portsSetUp() ? &link().output() : nullptr;
    m_before = m_output ? m_output->lastMessageNumber() : 0;
    m_startedMicros = MidiioLib::steadyMicros();
    m_gapMilliseconds = m_timer.interval();
}

void PacedSendTimer::start() {
    startCounting();
    m_timer.start();
}

void PacedSendTimer::continueFrom(const PacedSendTimer& other) {
    m_output = other.m_output;
    m_before = other.m_before;
    m_startedMicros = other.m_startedMicros;
    m_gapMilliseconds = other.m_gapMilliseconds;
    const std::optional<int64_t> due = dueMicros();
    m_timer.start(due ? millisecondsCovering(*due - MidiioLib::steadyMicros()) : m_gapMilliseconds);
}

std::optional<int64_t> PacedSendTimer::dueMicros() const {
    const int64_t gap = m_gapMilliseconds * MicrosPerMillisecond;
    // An output let go or replaced since holds none of the messages before: they left or never will.
    if (!m_output || !portsSetUp() || &link().output() != m_output) return m_startedMicros + gap;
    if (!m_output->isSettled(m_before)) return std::nullopt;
    // One dropped (a closed output) never leaves: the gap counts from the start, as it did before.
    return std::max(m_startedMicros, m_output->departureMicros(m_before)) + gap;
}

void PacedSendTimer::timedOut() {
    const int64_t now = MidiioLib::steadyMicros();
    const std::optional<int64_t> due = dueMicros();
    if (!due || *due > now) {
        // Looks again once the messages before should have left by the cable's schedule, or once
        // the gap since they left has passed.
        m_timer.start(due ? millisecondsCovering(*due - now) : millisecondsCovering(m_output->microsUntilAllLeft()));
        return;
    }
    // The owner sees the gap it set again, and may set the next one in its tick.
    m_timer.setInterval(m_gapMilliseconds);
    m_tick();
    // A timer that repeats counts its next gap from what this tick handed over.
    if (m_timer.isActive()) start();
}

} // namespace velmora
