#include "halvane/midi/CrossingEdits.h"

#include "halvane/State.h"
#include "halvane/data/X3Dumps.h"
#include "halvane/midi/X3BankPullRun.h"
#include "halvane/midi/X3Gate.h"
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

// A request whose answer has not begun within the answer limit of its leaving, or of the X3's
// cable last carrying anything, is not answered: the X3 answers in turn and at once. A message
// beginning at `began` ends every such wait.
void endTheWaitsLapsedBy(qint64 began) {
    state().BufferRequestsWaiting.removeIf([began](const HalvaneState::X3BufferWait& wait) {
        const qint64 since = std::max(wait.leftAt, wait.heardAt);
        return wait.leftAt != kNotLeft && began - since > kAnswerLimitMicros;
    });
}

// The wait of request `request`, if it still waits.
HalvaneState::X3BufferWait* waitOf(quint64 request) {
    for (HalvaneState::X3BufferWait& wait : state().BufferRequestsWaiting)
        if (wait.request == request) return &wait;
    return nullptr;
}

} // namespace

void X3EditWentOut(X3EditedBuffer buffer, const QByteArray& message) {
    HalvaneState& s = state();
    // What the edits before a whole dump made, the dump replaces on the X3: none of them is
    // applied again, only the dump.
    if (replacesTheBuffer(buffer, message))
        s.SentEdits.removeIf([buffer](const HalvaneState::X3SentEdit& edit) { return edit.buffer == int(buffer); });
    const quint64 sent = ++s.SentEditCount;
    s.SentEdits.append({int(buffer), message, sent, -1});
    if (s.SentEdits.size() > kEditsKept) s.SentEdits.removeFirst();
    MidiioLib::MIDIOutput& output = X3Output();
    // An edit the output dropped (a closed output, a failing device) never reached the X3.
    const MidiioLib::MIDIOutput::MessageNumber number = output.lastMessageNumber();
    output.whenLeft(
        number, &x3TransferTimers(),
        [sent, number] {
            for (HalvaneState::X3SentEdit& edit : state().SentEdits)
                if (edit.sent == sent) edit.leftAt = departureOf(number);
        },
        [sent] { state().SentEdits.removeIf([sent](const HalvaneState::X3SentEdit& edit) { return edit.sent == sent; }); });
}

void X3BufferRequestWentOut(X3EditedBuffer buffer) {
    // Until it has left, every edit after it crosses its answer. A request sent while an earlier
    // one still waits is owed an answer of its own, which the X3 puts together when this one
    // reaches it: the edits after it cross that answer, whichever answer Halvane takes first.
    HalvaneState& s = state();
    const quint64 request = ++s.BufferRequestCount;
    s.BufferRequestsWaiting.append({int(buffer), request, kNotLeft, -1, {}});
    MidiioLib::MIDIOutput& output = X3Output();
    // A request the output dropped is never answered.
    const MidiioLib::MIDIOutput::MessageNumber number = output.lastMessageNumber();
    output.whenLeft(
        number, &x3TransferTimers(),
        [request, number] {
            if (HalvaneState::X3BufferWait* wait = waitOf(request)) wait->leftAt = departureOf(number);
        },
        [request] {
            state().BufferRequestsWaiting.removeIf(
                [request](const HalvaneState::X3BufferWait& wait) { return wait.request == request; });
        });
}

void X3CrossingEditsSeeBytes() {
    const MidiioLib::MIDIInput& input = X3SysexInput();
    // Whole messages still waiting to be handled came before the one arriving: each is seen first
    // (an answer, or the end of a message an answer queued behind, which counts its wait again).
    if (input.messageArriving() && input.queuedCount() == 0)
        endTheWaitsLapsedBy(input.arrivingMessageBeganMicros());
}

void X3CrossingEditsSeeAMessageEnd(const QByteArray& message, qint64 began) {
    HalvaneState& s = state();
    // The message keeps its own beginning, as its input dated it from its first byte on the cable:
    // one the X3 began after it, already arriving, is not it.
    const qint64 now = MidiioLib::steadyMicros();
    s.TakenMessageBegan = began >= 0 ? began : now;
    endTheWaitsLapsedBy(s.TakenMessageBegan);
    // A wait still standing counts its whole limit again from the end of a message its answer
    // queued behind (MidiioLib::QueuedBehind: the second message of an all-data dump too) or one
    // that could have been its answer (a dump of its buffer). Other messages of the X3's keep no
    // wait alive.
    const qint64 ended = MidiioLib::messageEndMicros(s.TakenMessageBegan, message.size(), now);
    for (HalvaneState::X3BufferWait& wait : s.BufferRequestsWaiting) {
        const std::optional<qint64> left = wait.leftAt == kNotLeft ? std::nullopt : std::optional<qint64>(wait.leftAt);
        const bool queuedBehind = wait.queuedBehind.see(s.TakenMessageBegan, ended, left);
        if (queuedBehind || replacesTheBuffer(X3EditedBuffer(wait.buffer), message)) wait.heardAt = now;
    }
    // The X3 answers in turn: a dump answers the oldest request of its buffer that has left,
    // whether Halvane takes it as its current item or a bank pull takes it. A later request is
    // still owed an answer of its own.
    s.AnsweredByTakenMessage.buffer = -1;
    for (const X3EditedBuffer buffer : {X3EditedBuffer::Program, X3EditedBuffer::Combination, X3EditedBuffer::DrumKits}) {
        if (!replacesTheBuffer(buffer, message)) continue;
        QList<HalvaneState::X3BufferWait>& waits = s.BufferRequestsWaiting;
        const auto answered = std::find_if(waits.begin(), waits.end(), [buffer](const HalvaneState::X3BufferWait& wait) {
            return wait.buffer == int(buffer) && wait.leftAt != kNotLeft;
        });
        if (answered != waits.end()) {
            s.AnsweredByTakenMessage = *answered;
            waits.erase(answered);
        }
        break;
    }
}

void X3CrossingEditsMessageTaken() {
    state().TakenMessageBegan = -1;
    state().AnsweredByTakenMessage.buffer = -1;
}

void X3CrossingEditsForgotten() {
    HalvaneState& s = state();
    s.SentEdits.clear();
    s.BufferRequestsWaiting.clear();
    s.AnsweredByTakenMessage.buffer = -1;
}

QList<QByteArray> X3EditsCrossingTheDump(X3EditedBuffer buffer) {
    HalvaneState& s = state();
    // Only a dump from the X3 (not an item file) can have crossed an edit.
    if (s.TakenMessageBegan < 0) return {};
    qint64 since = s.TakenMessageBegan;
    if (s.AnsweredByTakenMessage.buffer == int(buffer)) since = std::min(since, s.AnsweredByTakenMessage.leftAt);
    // An edit that left after a request still owed its answer crosses that answer as well: it is
    // kept for it.
    std::optional<qint64> stillOwed;
    for (const HalvaneState::X3BufferWait& wait : s.BufferRequestsWaiting)
        if (wait.buffer == int(buffer)) stillOwed = std::min(stillOwed.value_or(kNotLeft), wait.leftAt);
    // A crossing edit is kept until a dump of its buffer that began after it left is taken: another
    // dump the X3 began before it reached it (one sent back to back with this one, or queued behind
    // it) lacks it as well, and gets it applied again too.
    const qint64 began = s.TakenMessageBegan;
    QList<QByteArray> crossing;
    s.SentEdits.removeIf([&](const HalvaneState::X3SentEdit& edit) {
        if (edit.buffer != int(buffer)) return false;
        const bool notLeft = edit.leftAt < 0;
        if (notLeft || edit.leftAt >= since) crossing.append(edit.message);
        const bool heldByTheDump = !notLeft && edit.leftAt < began;
        return heldByTheDump && !(stillOwed && edit.leftAt >= *stillOwed);
    });
    // Those still waiting at the gate reach the X3 after the dump, too.
    crossing.append(X3HeldEditsOf(buffer));
    return crossing;
}

} // namespace halvane
