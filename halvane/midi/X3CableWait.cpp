#include "halvane/midi/X3CableWait.h"

#include "halvane/Messages.h"
#include "halvane/State.h"
#include "halvane/midi/X3Gate.h"
#include "halvane/midi/X3Ports.h"
#include "halvane/midi/X3TransferRuns.h"
#include "halvane/midi/X3Transfers.h"
#include "halvane/midi/X3Transmission.h"

#include <utility>

// A Start that waits for a transmission to leave on the cable, and the transmission's end.
namespace halvane {

namespace {

// The Start that waits for a transmission to leave on the cable.
WaitingStart& cableWait() {
    static WaitingStart waiting;
    return waiting;
}

// The transmission's last byte has left: it ends, and a Start that waited starts.
void transmissionLeft() {
    if (!X3TransmissionOnTheCable()) return;
    X3TransferEnds(X3TransferKind::Transmit);
    const WaitingStart waited = std::exchange(cableWait(), {});
    if (waited.waits()) waited.start();
}

// A failing device dropped what the transmission had left to send: it ends as not sent, and the user
// learns what did not reach the X3. The cable is free for a Start that waited.
void transmissionDropped() {
    if (!X3TransmissionOnTheCable()) return;
    const QString transmitted = X3TransmitCaptionOf(state().TransmitStartedChoice);
    X3TransmissionDropped();
    transmissionLeft();
    X3ShowMessage(transmitted + X3NotArrivedText);
}

} // namespace

bool X3StartWhenTheCableIsFree(QObject* window, const std::function<void(const QString&)>& say,
                               std::function<void()> start) {
    if (X3GateActionNow(X3Sender::TransferStart) != X3GateAction::Waits) return false;
    cableWait() = {window, std::move(start)};
    say(X3WaitForTheTransmissionText);
    stateChanges().changed(X3StateChange::Transfers);
    return true;
}

bool X3StartWaitsForTheCable() {
    return cableWait().waits();
}

bool X3TransmissionOnTheCable() {
    const X3TransmissionRun* run = state().InFlight.find<X3TransmissionRun>();
    return run && run->onTheCable;
}

void X3TransmissionHandedOver() {
    X3TransmissionRun* run = state().InFlight.find<X3TransmissionRun>();
    if (!run) return;
    run->onTheCable = true;
    MidiioLib::MIDIOutput& output = X3Output();
    output.whenLeft(output.lastMessageNumber(), &x3TransferTimers(), [] { transmissionLeft(); },
                    [] { transmissionDropped(); });
}

} // namespace halvane
