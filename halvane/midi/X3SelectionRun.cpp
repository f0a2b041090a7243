#include "halvane/midi/X3SelectionRun.h"

#include "halvane/State.h"
#include "halvane/midi/Selection.h"
#include "halvane/midi/X3Gate.h"
#include "halvane/midi/X3Senders.h"
#include "halvane/midi/X3TransferRuns.h"

#include <optional>

// The selection sequence's steps: the edit mode, the request, the edit mode again.
namespace halvane {

namespace {

constexpr int kLastSelectionStep = 4;

} // namespace

void X3StartSelectionSequence() {
    HalvaneState::X3SelectionRun& run = state().SelectionRun;
    run.Timer2Tag = 0;
    run.forTransfer = X3TransferOwnSends::active();
    run.mode = state().X3EditMode;
    x3TransferTimers().Timer2->start(kSelectionTickMs);
}

void X3StopSelectionSequence() {
    x3TransferTimers().Timer2->stop();
    state().SelectionRun.Timer2Tag = kLastSelectionStep;
}

bool X3SelectionRunsForTheUser() {
    return x3TransferTimers().Timer2->isActive() && !state().SelectionRun.forTransfer;
}

void X3TransferTimers::Timer2_Timer() {
    // The sequence belongs to the mode it was started in: in another mode it has nothing to ask.
    const std::optional<int> editMode = X3SelectionEditModeByte(state().X3EditMode);
    if (!editMode) {
        X3StopSelectionSequence();
        return;
    }
    HalvaneState::X3SelectionRun& run = state().SelectionRun;
    std::optional<X3TransferOwnSends> own;
    if (run.forTransfer) own.emplace();
    if (run.Timer2Tag == 1 || run.Timer2Tag == 3) X3SendModeChange(*editMode);
    if (run.Timer2Tag == 2) X3RequestCurrent();
    ++run.Timer2Tag;
    if (run.Timer2Tag >= kLastSelectionStep) Timer2->stop();
}

} // namespace halvane
