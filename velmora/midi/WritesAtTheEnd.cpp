/*
 * Runs the closing phase, in which only replies to writes still count. Beginning it sets a flag
 * and ends the other requests; the caller can then ask whether confirmations are still awaited,
 * and EndOfTheRun collects the last input before it ends the transfers and releases the ports.
 */
#include "velmora/midi/WritesAtTheEnd.h"

#include "velmora/State.h"
#include "velmora/data/DumpTypes.h"
#include "velmora/midi/MidiPorts.h"
#include "velmora/midi/PendingRequests.h"
#include "velmora/midi/ReceivePath.h"
#include "velmora/midi/RequestAnswers.h"
#include "velmora/midi/SysexMessages.h"

#include <algorithm>

namespace velmora {

namespace {

bool awaitsAWrite(const PendingRequest& request) {
    return request.answer && request.answer->function == StatusReply::WriteCompleted;
}

} // namespace

void BeginTakingOnlyWriteConfirmations() {
    VelmoraState& s = state();
    // A repeated call stops here, so the requests are ended and the silence timer started only
    // once.
    if (s.TakesOnlyWriteConfirmations) return;
    s.TakesOnlyWriteConfirmations = true;
    s.TransferState.programEnds();
    // The writes' silences: also the SR's, which counted none while its hint was up.
    if (s.TransferState.countsSilence()) requestSilenceTimer().start();
    StopSilenceWhenNoneCounts();
}

bool ConfirmsAWriteWaiting(const QByteArray& message) {
    if (message.size() <= FunctionByteOffset || quint8(message[ModelByteOffset]) != WavestationModel) return false;
    const std::vector<PendingRequest>& pending = state().TransferState.pending();
    return std::any_of(pending.begin(), pending.end(), [&](const PendingRequest& request) {
        return awaitsAWrite(request) && isAnswer(message, *request.answer);
    });
}

bool WritesAwaitTheirConfirmation() {
    const std::vector<PendingRequest>& pending = state().TransferState.pending();
    return std::any_of(pending.begin(), pending.end(), awaitsAWrite);
}

bool ConfirmationsAwaitedAtTheEnd() {
    return WritesAwaitTheirConfirmation() && portsSetUp() && ports().miins.state() != 0;
}

void EndOfTheRun() {
    VelmoraState& s = state();
    // What reached the Wavestation's input before the end looked again: its confirmations count.
    if (portsSetUp()) ReceiveSysexMessages(ports().miins);
    // This has to follow the last receive, since a confirmation is recognised by matching it
    // against the requests still pending.
    s.TransferState.runEnds();
    // Cleared only now, so that the last receive still ran with the flag set.
    s.TakesOnlyWriteConfirmations = false;
    StopSilenceWhenNoneCounts();
    releasePorts();
}

} // namespace velmora
