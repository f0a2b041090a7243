#include "halvane/midi/X3Gate.h"

#include "halvane/Messages.h"
#include "halvane/State.h"
#include "halvane/data/DrumLibrary.h"
#include "halvane/midi/X3Ports.h"
#include "halvane/midi/X3Senders.h"
#include "halvane/midi/X3TransferRuns.h"
#include "halvane/midi/X3Transfers.h"

#include <QTimer>

#include <optional>
#include <utility>

// The drum library's dump of an entry into a kit note, one parameter a step.
namespace halvane {

namespace {

constexpr int kDrumAuditionIntervalMs = 200;

// The dump that runs ends `how`: it stops where it is, and its window hears it, once, while it
// lives, with what the dump had taken.
void endDrumDump(X3DrumDumpEnd how) {
    MidiioLib::CableTimer& spacing = *x3TransferTimers().drumDumpSpacing;
    spacing.stop();
    spacing.timer()->setInterval(kDrumDumpIntervalMs);
    const X3DrumDumpRun run = state().InFlight.endFirst<X3DrumDumpRun>().value_or(X3DrumDumpRun{});
    const X3DrumDumpDisplay display = std::exchange(shownIn<X3DrumDumpDisplay>().display, {});
    const bool shown = shownIn<X3DrumDumpDisplay>().window != nullptr;
    shownIn<X3DrumDumpDisplay>().window = nullptr;
    if (shown && display.ended) display.ended(how, X3DrumDumpChoice{run.entry, run.target, run.audition});
}

// A failing device dropped a step of the drum library's dump: the dump ends there, and the user
// learns which kit note the X3 did not get whole.
void drumDumpStepDropped() {
    const X3DrumDumpRun* run = state().InFlight.find<X3DrumDumpRun>();
    const int note = run ? run->target : -1;
    endDrumDump(X3DrumDumpEnd::StepDropped);
    X3ShowMessage(QStringLiteral("Drum Library's dump into kit note %1").arg(note) + X3NotArrivedText);
}

// The next step of the dump: one parameter of the entry stored in the kit note and sent.
void takeDrumDumpStep(X3DrumDumpRun& run) {
    X3DrumEntries& kits = state().drumEntries;
    const int step = run.DumpStep++;
    kits.setEntry(run.target, X3DrumDumpStepResult(kits.entry(run.target), run.entry, step));
    X3SendDrumParameter(run.target, X3DrumLibraryDumpSteps()[std::size_t(step)].parameter,
                        X3DrumDumpStepValue(run.entry, step));
}

} // namespace

void X3StartDrumDump(QObject* window, X3DrumDumpDisplay display) {
    X3InFlight& inFlight = state().InFlight;
    if (inFlight.has<X3DrumDumpRun>()) return;
    inFlight.add(X3DrumDumpRun{});
    shownIn<X3DrumDumpDisplay>().window = window;
    shownIn<X3DrumDumpDisplay>().display = std::move(display);
    x3TransferTimers().drumDumpSpacing->startWhenLeft(X3Output());
}

void X3StopDrumDump() {
    endDrumDump(X3DrumDumpEnd::Stopped);
}

void X3TransferTimers::DumpTm_Timer() {
    X3DrumDumpRun* dump = state().InFlight.find<X3DrumDumpRun>();
    const X3DrumDumpDisplay& display = shownIn<X3DrumDumpDisplay>().display;
    // Its window went (no one hears the end), or no dump runs.
    if (!dump || !shownIn<X3DrumDumpDisplay>().window) {
        endDrumDump(X3DrumDumpEnd::Stopped);
        return;
    }
    X3DrumDumpRun& run = *dump;
    if (run.DumpStep == 0) {
        const std::optional<X3DrumDumpChoice> choice = display.choose ? display.choose() : std::nullopt;
        if (!choice || choice->target < 0) {
            endDrumDump(X3DrumDumpEnd::NothingChosen);
            return;
        }
        run.entry = choice->entry;
        run.target = choice->target;
        run.audition = choice->audition;
        if (display.holdsTheUser) display.holdsTheUser();
    }
    if (run.DumpStep < kX3DrumDumpSteps) {
        const X3PacedStep sending;
        {
            // Held behind a transfer that holds the X3, the dump waits as one unit: every step now.
            const X3StoredUnit unit;
            const bool held = X3GateActionNow(X3Sender::KitChange) == X3GateAction::WaitsAsStored;
            do
                takeDrumDumpStep(run);
            while (held && run.DumpStep < kX3DrumDumpSteps);
        }
        if (run.DumpStep == kX3DrumDumpSteps) DumpTm->setInterval(kDrumAuditionIntervalMs);
        // The next step (the audition after the last) counts from when this one has left; off-line
        // this one sent nothing and is done.
        startAfterStep(*drumDumpSpacing, sending, [] { drumDumpStepDropped(); });
        // The kit editor and the library's own note list show the note as it now is.
        stateChanges().changed(X3StateChange::DrumKits);
        return;
    }
    endDrumDump(X3DrumDumpEnd::Dumped);
}

} // namespace halvane
