#include "velmora/midi/PacedSendTimer.h"

#include "platform/midi/CableTimer.h"
#include "velmora/midi/MidiPorts.h"
#include "velmora/midi/WavestationLink.h"

#include <QTimer>

namespace velmora {

PacedSendTimer::PacedSendTimer(QTimer& timer, std::function<void()> tick)
    : QObject(&timer), m_timer(timer), m_tick(std::move(tick)),
      m_cable(new MidiioLib::CableTimer(timer, [this] { ticked(); })) {}

void PacedSendTimer::start() {
    // The ports are not set up for a gap: without them nothing is on the cable.
    if (portsSetUp())
        m_cable->startWhenLeft(link().output());
    else
        m_cable->startFromNow();
}

void PacedSendTimer::continueFrom(const PacedSendTimer& other) {
    m_cable->continueFrom(*other.m_cable);
}

void PacedSendTimer::ticked() {
    m_tick();
    // A timer that repeats counts its next gap from what this tick handed over.
    if (m_timer.isActive()) start();
}

} // namespace velmora
