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
    X3InFlight& inFlight = state().InFlight;
    const X3SelectionRun run{0, X3TransferOwnSends::active(), state().X3EditMode};
    if (X3SelectionRun* under = inFlight.find<X3SelectionRun>())
        *under = run;
    else
        inFlight.add(run);
    x3TransferTimers().Timer2->start(kSelectionTickMs);
}

void X3StopSelectionSequence() {
    x3TransferTimers().Timer2->stop();
    state().InFlight.end<X3SelectionRun>([](const X3SelectionRun&) { return true; });
}

bool X3SelectionRunsForTheUser() {
    const X3SelectionRun* run = state().InFlight.find<X3SelectionRun>();
    return run && !run->forTransfer;
}

void X3TransferTimers::Timer2_Timer() {
    // The sequence belongs to the mode it was started in: in another mode it has nothing to ask.
    const std::optional<int> editMode = X3SelectionEditModeByte(state().X3EditMode);
    if (!editMode) {
        X3StopSelectionSequence();
        return;
    }
    const X3SelectionRun* run = state().InFlight.find<X3SelectionRun>();
    if (!run) {
        Timer2->stop();
        return;
    }
    const int step = run->Timer2Tag;
    {
        std::optional<X3TransferOwnSends> own;
        if (run->forTransfer) own.emplace();
        if (step == 1 || step == 3) X3SendModeChange(*editMode);
        if (step == 2) X3RequestCurrent();
    }
    // The sequence as it is after its step (a send may have started it again or stopped it).
    X3SelectionRun* after = state().InFlight.find<X3SelectionRun>();
    if (after && ++after->Timer2Tag >= kLastSelectionStep) X3StopSelectionSequence();
}

} // namespace halvane
