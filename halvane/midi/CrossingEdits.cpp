#include "halvane/midi/CrossingEdits.h"

#include "halvane/State.h"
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

} // namespace

void X3EditWentOut(X3EditedBuffer buffer, const QByteArray& message) {
    HalvaneState& s = state();
    const quint64 sent = ++s.SentEditCount;
    s.SentEdits.append({int(buffer), message, sent, -1});
    if (s.SentEdits.size() > kEditsKept) s.SentEdits.removeFirst();
    MidiioLib::MIDIOutput& output = X3Output();
    output.whenLeft(output.lastMessageNumber(), &x3TransferTimers(), [sent] {
        for (HalvaneState::X3SentEdit& edit : state().SentEdits)
            if (edit.sent == sent) edit.leftAt = departureNow();
    });
}

void X3BufferRequestWentOut(X3EditedBuffer buffer) {
    // Until it has left, every edit after it crosses its answer.
    QMap<int, qint64>& owed = state().BufferRequestsLeftAt;
    if (!owed.contains(int(buffer))) owed[int(buffer)] = std::numeric_limits<qint64>::max();
    MidiioLib::MIDIOutput& output = X3Output();
    output.whenLeft(output.lastMessageNumber(), &x3TransferTimers(), [buffer] {
        QMap<int, qint64>& left = state().BufferRequestsLeftAt;
        if (left.value(int(buffer), 0) == std::numeric_limits<qint64>::max()) left[int(buffer)] = departureNow();
    });
}

void X3CrossingEditsSeeBytes() {
    const MidiioLib::MIDIInput& input = X3SysexInput();
    if (input.messageArriving()) state().ArrivingMessageBegan = input.arrivingMessageBeganMicros();
}

void X3CrossingEditsSeeAMessageEnd() {
    HalvaneState& s = state();
    s.TakenMessageBegan = s.ArrivingMessageBegan >= 0 ? s.ArrivingMessageBegan : MidiioLib::steadyMicros();
    s.ArrivingMessageBegan = -1;
}

void X3CrossingEditsMessageTaken() {
    state().TakenMessageBegan = -1;
}

QList<QByteArray> X3EditsCrossingTheDump(X3EditedBuffer buffer) {
    HalvaneState& s = state();
    // Only a dump from the X3 (not an item file) can have crossed an edit.
    if (s.TakenMessageBegan < 0) return {};
    qint64 since = s.TakenMessageBegan;
    if (s.BufferRequestsLeftAt.contains(int(buffer))) since = std::min(since, s.BufferRequestsLeftAt.take(int(buffer)));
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
