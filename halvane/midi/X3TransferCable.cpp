#include "halvane/midi/X3Gate.h"

#include "halvane/State.h"
#include "halvane/midi/X3Ports.h"
#include "halvane/midi/X3TransferRuns.h"
#include "platform/midi/CableTimer.h"

#include <QTimer>

#include <utility>

// The cable's timers: each spacing and limit of a transfer counts from when its message has left on
// the cable (MidiioLib::CableTimer), and a limit that waits for the X3's answer waits while the X3's
// own message arrives.
namespace halvane {

X3PacedStep::X3PacedStep()
    : m_newestMessage(X3Output().lastMessageNumber()), m_heldSends(state().InFlight.count<X3HeldUnit>()) {}

bool X3PacedStep::handedSomething() const {
    return X3Output().lastMessageNumber() != m_newestMessage ||
           state().InFlight.count<X3HeldUnit>() > m_heldSends;
}

void startAfterStep(MidiioLib::CableTimer& timer, const X3PacedStep& step, std::function<void()> dropped) {
    if (step.handedSomething())
        timer.startWhenLeft(X3Output(), std::move(dropped));
    else
        timer.startFromNow();
}

// ---- Limits that wait for the X3's answer (the handshake's watchdog, the pull's reply limit)
//
// Each starts when its request has left on the cable, and bears with the X3 talking by the
// platform's rule (AnswerLimitHold): a message the X3 began before then, or one begun afterwards
// that can be the answer, keeps it from running out, and after that message's last byte it counts
// its whole span again. What each waits for is its exchange's own (canBeTheIdentityReply,
// canBeThePulledItem).

bool answerLimitHeld(MidiioLib::CableTimer& limit, const MidiioLib::MayBeTheAnswer& mayBeTheAnswer) {
    return limit.ranOutHeld(X3SysexInput(), mayBeTheAnswer);
}

void answerLimitsSeeTheCable() {
    const X3TransferTimers& timers = x3TransferTimers();
    timers.handshakeWatchdog->seeTheCable(X3SysexInput(), canBeTheIdentityReply);
    timers.pullReplyLimit->seeTheCable(X3SysexInput(), canBeThePulledItem);
}

} // namespace halvane
