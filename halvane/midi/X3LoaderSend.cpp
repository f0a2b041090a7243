#include "halvane/midi/X3Gate.h"

#include "halvane/Messages.h"
#include "halvane/State.h"
#include "halvane/midi/X3Ports.h"
#include "halvane/midi/X3SelectionRun.h"
#include "halvane/midi/X3TransferRuns.h"
#include "halvane/midi/X3Transfers.h"

#include <optional>
#include <utility>

// The combination loader's send: one entry every tick, 200 ms after the one before has left.
namespace halvane {

namespace {

// A user's choice whose steps had not all gone out when the loader's send began: its request would
// be answered from the edit buffer the send fills, and its mode steps would put the X3 into edit on
// the send's last item. The whole choice is made again once the send ended. (A bank pull chooses
// its items through the same sequence, which drops the user's steps; a combination pull leaves them
// to the gate.)
void holdTheUsersSelection() {
    if (!X3SelectionRunsForTheUser()) return;
    const int mode = state().InFlight.find<X3SelectionRun>()->mode;
    X3StopSelectionSequence();
    X3ChoiceWaits(mode);
}

// The next entry of the send goes to the X3 and its status text is returned; none once every entry
// went. A spacer sends nothing, and leaves the status of the last entry that went.
std::optional<QString> loaderSendStep(X3LoaderSendRun& run) {
    if (run.position >= run.queue.size()) return std::nullopt;
    const qsizetype entry = run.position++;
    const QString status = run.statuses.value(entry);
    if (!run.queue[entry].isEmpty()) {
        run.lastSentStatus = status;
        X3Output().sendSysex(run.queue[entry]);
    }
    return status;
}

// The send that runs ends `how`: its window hears it first, once, while it lives; then the send
// stops where it is, and what waited behind it goes out.
void endLoaderSend(X3LoaderSendEnd how) {
    const bool running = X3TransferRuns(X3TransferKind::LoaderSend);
    const X3LoaderSendDisplay display = std::exchange(shownIn<X3LoaderSendDisplay>().display, {});
    const bool shown = shownIn<X3LoaderSendDisplay>().window != nullptr;
    shownIn<X3LoaderSendDisplay>().window = nullptr;
    if (running && shown && display.ended) display.ended(how);
    x3TransferTimers().loaderSpacing->stop();
    if (!running) return;
    X3TransferEnds(X3TransferKind::LoaderSend);
    stateChanges().changed(X3StateChange::Transfers);
}

// A failing device dropped an entry of the loader's send: the send ends there, and the user learns
// which entry did not reach the X3.
void loaderEntryDropped() {
    const X3LoaderSendRun* run = state().InFlight.find<X3LoaderSendRun>();
    if (!run) return;
    const QString entry = run->lastSentStatus.trimmed();
    endLoaderSend(X3LoaderSendEnd::EntryDropped);
    X3ShowMessage(QStringLiteral("Combination Loader: ") + entry + X3NotArrivedText);
}

} // namespace

bool X3StartLoaderSend(const QList<QByteArray>& messages, const QStringList& statuses, QObject* window,
                       X3LoaderSendDisplay display) {
    if (messages.isEmpty()) return false;
    shownIn<X3LoaderSendDisplay>().window = window;
    shownIn<X3LoaderSendDisplay>().display = std::move(display);
    X3TransferBegins(X3TransferKind::LoaderSend);
    *state().InFlight.find<X3LoaderSendRun>() = X3LoaderSendRun{messages, statuses, 0, {}};
    holdTheUsersSelection();
    stateChanges().changed(X3StateChange::Transfers);
    x3TransferTimers().loaderSpacing->startWhenLeft(X3Output());
    return true;
}

void X3StopLoaderSend() {
    endLoaderSend(X3LoaderSendEnd::Stopped);
}

void X3TransferTimers::TimSyx_Timer() {
    X3LoaderSendRun* run = state().InFlight.find<X3LoaderSendRun>();
    if (!run) {
        TimSyx->stop();
        return;
    }
    const ShownIn<X3LoaderSendDisplay>& loader = shownIn<X3LoaderSendDisplay>();
    const bool shown = loader.window != nullptr;
    const X3PacedStep sending;
    if (const std::optional<QString> status = loaderSendStep(*run)) {
        // The next entry 200 ms after this one has left (a spacer's 200 ms after its own tick,
        // itself 200 ms after the entry before had left): the X3 gets its time to store what it
        // took, whatever else was on the cable. The send ends a tick after its last write has left.
        startAfterStep(*loaderSpacing, sending, [] { loaderEntryDropped(); });
        if (shown && loader.display.entrySent) loader.display.entrySent(*status);
        return;
    }
    endLoaderSend(X3LoaderSendEnd::AllSent);
}

} // namespace halvane
