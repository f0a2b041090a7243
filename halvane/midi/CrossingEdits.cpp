#include "halvane/midi/CrossingEdits.h"

#include "halvane/State.h"
#include "halvane/data/X3Dumps.h"
#include "halvane/midi/X3Ports.h"
#include "halvane/midi/X3Transfers.h"
#include "platform/midi/PacedSender.h"

#include <algorithm>
#include <limits>

namespace halvane {

namespace {

// Enough for every edit a user makes while one bank dump crosses the cable.
constexpr qsizetype kEditsKept = 1024;

// When the output's last message left: by its schedule, never ahead of now.
qint64 departureNow() {
    const qint64 now = MidiioLib::steadyMicros();
    const qint64 departure = X3Output().lastDepartureMicros();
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

// A request whose answer has not begun within the answer limit of its leaving, or of the X3's
// cable last carrying anything, is not answered: the X3 answers in turn and at once. A message
// beginning at `began` ends every such wait.
void endTheWaitsLapsedBy(qint64 began) {
    QMap<int, HalvaneState::X3BufferWait>& waits = state().BufferRequestsWaiting;
    waits.removeIf([began](const QMap<int, HalvaneState::X3BufferWait>::iterator wait) {
        const qint64 since = std::max(wait->leftAt, wait->heardAt);
        return wait->leftAt != std::numeric_limits<qint64>::max() && began - since > kAnswerLimitMicros;
    });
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
    output.whenLeft(
        output.lastMessageNumber(), &x3TransferTimers(),
        [sent] {
            for (HalvaneState::X3SentEdit& edit : state().SentEdits)
                if (edit.sent == sent) edit.leftAt = departureNow();
        },
        [sent] { state().SentEdits.removeIf([sent](const HalvaneState::X3SentEdit& edit) { return edit.sent == sent; }); });
}

void X3BufferRequestWentOut(X3EditedBuffer buffer) {
    // Until it has left, every edit after it crosses its answer.
    QMap<int, HalvaneState::X3BufferWait>& owed = state().BufferRequestsWaiting;
    if (!owed.contains(int(buffer))) owed[int(buffer)] = {std::numeric_limits<qint64>::max(), -1};
    MidiioLib::MIDIOutput& output = X3Output();
    // A request the output dropped is never answered.
    output.whenLeft(
        output.lastMessageNumber(), &x3TransferTimers(),
        [buffer] {
            QMap<int, HalvaneState::X3BufferWait>& left = state().BufferRequestsWaiting;
            if (left.contains(int(buffer)) && left[int(buffer)].leftAt == std::numeric_limits<qint64>::max())
                left[int(buffer)].leftAt = departureNow();
        },
        [buffer] {
            QMap<int, HalvaneState::X3BufferWait>& left = state().BufferRequestsWaiting;
            if (left.contains(int(buffer)) && left[int(buffer)].leftAt == std::numeric_limits<qint64>::max())
                left.remove(int(buffer));
        });
}

void X3CrossingEditsSeeBytes() {
    const MidiioLib::MIDIInput& input = X3SysexInput();
    if (input.messageArriving()) endTheWaitsLapsedBy(input.arrivingMessageBeganMicros());
}

void X3CrossingEditsSeeAMessageEnd(qint64 began) {
    HalvaneState& s = state();
    // The message keeps its own beginning: one the X3 began after it, already arriving, is not it.
    s.TakenMessageBegan = began >= 0 ? began : MidiioLib::steadyMicros();
    endTheWaitsLapsedBy(s.TakenMessageBegan);
    // A wait still standing counts its whole limit again from this message's end.
    const qint64 now = MidiioLib::steadyMicros();
    for (HalvaneState::X3BufferWait& wait : s.BufferRequestsWaiting) wait.heardAt = now;
}

void X3CrossingEditsMessageTaken() {
    state().TakenMessageBegan = -1;
}

void X3CrossingEditsForgotten() {
    HalvaneState& s = state();
    s.SentEdits.clear();
    s.BufferRequestsWaiting.clear();
}

QList<QByteArray> X3EditsCrossingTheDump(X3EditedBuffer buffer) {
    HalvaneState& s = state();
    // Only a dump from the X3 (not an item file) can have crossed an edit.
    if (s.TakenMessageBegan < 0) return {};
    qint64 since = s.TakenMessageBegan;
    if (s.BufferRequestsWaiting.contains(int(buffer)))
        since = std::min(since, s.BufferRequestsWaiting.take(int(buffer)).leftAt);
    QList<QByteArray> crossing;
    s.SentEdits.removeIf([&](const HalvaneState::X3SentEdit& edit) {
        if (edit.buffer != int(buffer)) return false;
        if (edit.leftAt < 0 || edit.leftAt >= since) crossing.append(edit.message);
        return true;
    });
    // Those still waiting at the gate reach the X3 after the dump, too.
    crossing.append(X3HeldEditsOf(buffer));
    return crossing;
}

} // namespace halvane
