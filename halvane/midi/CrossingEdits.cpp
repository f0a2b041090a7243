#include "halvane/midi/CrossingEdits.h"

#include "halvane/State.h"
#include "halvane/data/X3Dumps.h"
#include "halvane/midi/X3BankPullRun.h"
#include "halvane/midi/X3Gate.h"
#include "halvane/midi/X3Messages.h"
#include "halvane/midi/X3Ports.h"
#include "platform/midi/PacedSender.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace halvane {

namespace {

// Enough for every edit a user makes while one bank dump crosses the cable.
constexpr qsizetype kEditsKept = 1024;

// When message `number` left, by the output's schedule, never ahead of now. Its report runs
// through the event loop, after later messages may have left too: the newest departure is that
// message's only where the output no longer knows its own.
qint64 departureOf(MidiioLib::MIDIOutput::MessageNumber number) {
    const qint64 now = MidiioLib::steadyMicros();
    const MidiioLib::MIDIOutput& output = X3Output();
    const qint64 own = output.departureMicros(number);
    const qint64 departure = own >= 0 ? own : output.lastDepartureMicros();
    return departure < 0 ? now : std::min(departure, now);
}

// A dump of the whole buffer: the X3 takes it in place of what every edit before it made.
bool replacesTheBuffer(X3EditedBuffer buffer, const QByteArray& message) {
    switch (buffer) {
    case X3EditedBuffer::Program: return bool(X3UnpackProgramDump(message));
    case X3EditedBuffer::Combination: return bool(X3UnpackCombinationDump(message));
    case X3EditedBuffer::DrumKits: return bool(X3UnpackDrumKitsDump(message));
    }
    return false;
}

constexpr qint64 kAnswerLimitMicros = qint64(kX3PullReplyLimitMs) * 1000;
// A request's leaving time until it has left.
constexpr qint64 kNotLeft = std::numeric_limits<qint64>::max();

// The edits that `ends` picks leave the list of what is in flight: replaced on the X3 by a whole
// dump, dropped by the output, held by a dump taken, beyond the number kept, or forgotten as the
// ports close.
template <class Ends> void forgetEdits(Ends ends) {
    state().InFlight.end<X3SentEdit>(ends);
}

// The requests that `ends` picks no longer wait for their dump: answered, lapsed, dropped by the
// output, or forgotten as the ports close. Handed back in the order sent.
template <class Ends> QList<X3BufferRequest> endWaits(Ends ends) {
    return state().InFlight.end<X3BufferRequest>(ends);
}

// A request whose answer has not begun within the answer limit of its leaving, or of the X3's
// cable last carrying anything, is not answered: the X3 answers in turn and at once. A message
// beginning at `began` ends every such wait.
void endTheWaitsLapsedBy(qint64 began) {
    endWaits([began](const X3BufferRequest& wait) {
        const qint64 since = std::max(wait.leftAt, wait.heardAt);
        return wait.leftAt != kNotLeft && began - since > kAnswerLimitMicros;
    });
}

} // namespace

void X3EditWentOut(X3EditedBuffer buffer, const QByteArray& message) {
    HalvaneState& s = state();
    // What the edits before a whole dump made, the dump replaces on the X3: none of them is
    // applied again, only the dump.
    if (replacesTheBuffer(buffer, message))
        forgetEdits([buffer](const X3SentEdit& edit) { return edit.buffer == int(buffer); });
    const quint64 sent = ++s.SentEditCount;
    s.InFlight.add(X3SentEdit{int(buffer), message, sent, -1});
    if (s.InFlight.count<X3SentEdit>() > kEditsKept)
        forgetEdits([oldest = s.InFlight.find<X3SentEdit>()->sent](const X3SentEdit& edit) {
            return edit.sent == oldest;
        });
    MidiioLib::MIDIOutput& output = X3Output();
    // An edit the output dropped (a closed output, a failing device) never reached the X3.
    const MidiioLib::MIDIOutput::MessageNumber number = output.lastMessageNumber();
    output.whenLeft(
        number, &x3TransferTimers(),
        [sent, number] {
            if (X3SentEdit* edit =
                    state().InFlight.find<X3SentEdit>([sent](const X3SentEdit& e) { return e.sent == sent; }))
                edit->leftAt = departureOf(number);
        },
        [sent] { forgetEdits([sent](const X3SentEdit& edit) { return edit.sent == sent; }); });
}

void X3ProgramChangeWentOut(int mode) {
    // None of the edits the chosen item replaced is applied again to a later dump of the buffer.
    const bool program = mode != X3EditModes::Combination, combination = mode != X3EditModes::Program;
    forgetEdits([program, combination](const X3SentEdit& edit) {
        return (program && edit.buffer == int(X3EditedBuffer::Program)) ||
               (combination && edit.buffer == int(X3EditedBuffer::Combination));
    });
}

void X3BufferRequestWentOut(X3EditedBuffer buffer) {
    // Until it has left, every edit after it crosses its answer. A request sent while an earlier
    // one still waits is owed an answer of its own, which the X3 puts together when this one
    // reaches it: the edits after it cross that answer, whichever answer Halvane takes first.
    HalvaneState& s = state();
    const quint64 request = ++s.BufferRequestCount;
    s.InFlight.add(X3BufferRequest{int(buffer), request, kNotLeft, -1, {}});
    MidiioLib::MIDIOutput& output = X3Output();
    const auto ofThisRequest = [request](const X3BufferRequest& wait) { return wait.request == request; };
    // A request the output dropped is never answered.
    const MidiioLib::MIDIOutput::MessageNumber number = output.lastMessageNumber();
    output.whenLeft(
        number, &x3TransferTimers(),
        [ofThisRequest, number] {
            if (X3BufferRequest* wait = state().InFlight.find<X3BufferRequest>(ofThisRequest))
                wait->leftAt = departureOf(number);
        },
        [ofThisRequest] { endWaits(ofThisRequest); });
}

void X3CrossingEditsSeeBytes() {
    const MidiioLib::MIDIInput& input = X3SysexInput();
    // Whole messages still waiting to be handled came before the one arriving: each is seen first
    // (an answer, or the end of a message an answer queued behind, which counts its wait again).
    if (input.messageArriving() && input.queuedCount() == 0)
        endTheWaitsLapsedBy(input.arrivingMessageBeganMicros());
}

namespace {

// The message being taken ends: it has been handled, or the next one ended.
void endTheMessageBeingTaken() {
    state().InFlight.end<X3MessageBeingTaken>([](const X3MessageBeingTaken&) { return true; });
}

} // namespace

void X3CrossingEditsSeeAMessageEnd(const QByteArray& message, qint64 began) {
    HalvaneState& s = state();
    // The message keeps its own beginning, as its input dated it from its first byte on the cable:
    // one the X3 began after it, already arriving, is not it.
    const qint64 now = MidiioLib::steadyMicros();
    endTheMessageBeingTaken();
    X3MessageBeingTaken& taken = s.InFlight.add(X3MessageBeingTaken{began >= 0 ? began : now, std::nullopt});
    endTheWaitsLapsedBy(taken.began);
    // A wait still standing counts its whole limit again from the end of a message its answer
    // queued behind (MidiioLib::QueuedBehind: the second message of an all-data dump too) or one
    // that could have been its answer (a dump of its buffer). Other messages of the X3's keep no
    // wait alive.
    const qint64 ended = MidiioLib::messageEndMicros(taken.began, message.size(), now);
    for (X3BufferRequest* wait : s.InFlight.all<X3BufferRequest>()) {
        const std::optional<qint64> left =
            wait->leftAt == kNotLeft ? std::nullopt : std::optional<qint64>(wait->leftAt);
        const bool queuedBehind = wait->queuedBehind.see(taken.began, ended, left);
        if (queuedBehind || replacesTheBuffer(X3EditedBuffer(wait->buffer), message)) wait->heardAt = now;
    }
    // The X3 answers in turn: a dump answers the oldest request of its buffer that has left,
    // whether Halvane takes it as its current item or a bank pull takes it. A later request is
    // still owed an answer of its own.
    for (const X3EditedBuffer buffer : {X3EditedBuffer::Program, X3EditedBuffer::Combination, X3EditedBuffer::DrumKits}) {
        if (!replacesTheBuffer(buffer, message)) continue;
        const X3BufferRequest* answered =
            s.InFlight.find<X3BufferRequest>([buffer](const X3BufferRequest& wait) {
                return wait.buffer == int(buffer) && wait.leftAt != kNotLeft;
            });
        if (answered) {
            const quint64 request = answered->request;
            taken.answers =
                endWaits([request](const X3BufferRequest& wait) { return wait.request == request; }).value(0);
        }
        break;
    }
}

void X3CrossingEditsMessageTaken() {
    endTheMessageBeingTaken();
}

void X3CrossingEditsForgotten() {
    forgetEdits([](const X3SentEdit&) { return true; });
    endWaits([](const X3BufferRequest&) { return true; });
    if (X3MessageBeingTaken* taken = state().InFlight.find<X3MessageBeingTaken>()) taken->answers.reset();
}

QList<QByteArray> X3EditsCrossingTheDump(X3EditedBuffer buffer) {
    HalvaneState& s = state();
    // Only a dump from the X3 (not an item file) can have crossed an edit.
    const X3MessageBeingTaken* taken = s.InFlight.find<X3MessageBeingTaken>();
    if (!taken) return {};
    qint64 since = taken->began;
    if (taken->answers && taken->answers->buffer == int(buffer))
        since = std::min(since, taken->answers->leftAt);
    // An edit that left after a request still owed its answer crosses that answer as well: it is
    // kept for it.
    std::optional<qint64> stillOwed;
    for (const X3BufferRequest* wait : s.InFlight.all<X3BufferRequest>())
        if (wait->buffer == int(buffer)) stillOwed = std::min(stillOwed.value_or(kNotLeft), wait->leftAt);
    // A crossing edit is kept until a dump of its buffer that began after it left is taken: another
    // dump the X3 began before it reached it (one sent back to back with this one, or queued behind
    // it) lacks it as well, and gets it applied again too.
    const qint64 began = taken->began;
    QList<QByteArray> crossing;
    for (const X3SentEdit* edit : s.InFlight.all<X3SentEdit>()) {
        if (edit->buffer != int(buffer)) continue;
        const bool notLeft = edit->leftAt < 0;
        if (notLeft || edit->leftAt >= since) crossing.append(edit->message);
    }
    forgetEdits([&](const X3SentEdit& edit) {
        const bool heldByTheDump = edit.buffer == int(buffer) && edit.leftAt >= 0 && edit.leftAt < began;
        return heldByTheDump && !(stillOwed && edit.leftAt >= *stillOwed);
    });
    // Those still waiting at the gate reach the X3 after the dump, too.
    crossing.append(X3HeldEditsOf(buffer));
    return crossing;
}

} // namespace halvane
