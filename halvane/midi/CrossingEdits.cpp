#include "halvane/midi/CrossingEdits.h"

#include "halvane/midi/X3Ports.h"
#include "halvane/midi/X3Transfers.h"
#include "platform/midi/PacedSender.h"

#include <algorithm>
#include <deque>
#include <map>

namespace halvane {

namespace {

struct SentEdit {
    X3EditedBuffer buffer;
    QByteArray message;
    quint64 sent = 0;     // which edit this is, to find it again when it has left
    int64_t leftAt = -1;  // when its last byte left on the cable; -1 while it has not
};

struct CrossingRecord {
    std::deque<SentEdit> edits;
    quint64 sentCount = 0;
    std::map<X3EditedBuffer, int64_t> requestLeftAt; // a request still owed its dump
    int64_t arrivingBegan = -1;                      // the message from the X3 arriving now
    int64_t lastMessageBegan = -1;                   // the message that arrived whole last
};

CrossingRecord& record() {
    static CrossingRecord crossing;
    return crossing;
}

// Enough for every edit a user makes while one bank dump crosses the cable.
constexpr std::size_t kEditsKept = 1024;

// When the output's last message left: by its schedule, never ahead of now.
int64_t departureNow() {
    const int64_t now = MidiioLib::steadyMicros();
    const int64_t departure = X3Output().lastDepartureMicros();
    return departure < 0 ? now : std::min(departure, now);
}

} // namespace

void X3EditWentOut(X3EditedBuffer buffer, const QByteArray& message) {
    CrossingRecord& crossing = record();
    const quint64 sent = ++crossing.sentCount;
    crossing.edits.push_back({buffer, message, sent, -1});
    if (crossing.edits.size() > kEditsKept) crossing.edits.pop_front();
    MidiioLib::MIDIOutput& output = X3Output();
    output.whenLeft(output.lastMessageNumber(), &x3TransferTimers(), [sent] {
        for (SentEdit& edit : record().edits)
            if (edit.sent == sent) edit.leftAt = departureNow();
    });
}

void X3BufferRequestWentOut(X3EditedBuffer buffer) {
    CrossingRecord& crossing = record();
    // Until it has left, every edit after it crosses its answer.
    if (!crossing.requestLeftAt.contains(buffer)) crossing.requestLeftAt[buffer] = INT64_MAX;
    MidiioLib::MIDIOutput& output = X3Output();
    output.whenLeft(output.lastMessageNumber(), &x3TransferTimers(), [buffer] {
        auto& owed = record().requestLeftAt;
        if (owed.contains(buffer) && owed[buffer] == INT64_MAX) owed[buffer] = departureNow();
    });
}

void X3CrossingEditsSeeBytes() {
    const MidiioLib::MIDIInput& input = X3SysexInput();
    if (input.messageArriving()) record().arrivingBegan = input.arrivingMessageBeganMicros();
}

void X3CrossingEditsSeeAMessageEnd() {
    CrossingRecord& crossing = record();
    crossing.lastMessageBegan = crossing.arrivingBegan >= 0 ? crossing.arrivingBegan : MidiioLib::steadyMicros();
    crossing.arrivingBegan = -1;
}

QList<QByteArray> X3EditsCrossingTheDump(X3EditedBuffer buffer) {
    CrossingRecord& crossing = record();
    int64_t since = crossing.lastMessageBegan;
    if (const auto request = crossing.requestLeftAt.find(buffer); request != crossing.requestLeftAt.end()) {
        since = std::min(since, request->second);
        crossing.requestLeftAt.erase(request);
    }
    QList<QByteArray> crossingEdits;
    std::erase_if(crossing.edits, [&](const SentEdit& edit) {
        if (edit.buffer != buffer) return false;
        if (edit.leftAt < 0 || edit.leftAt >= since) crossingEdits.append(edit.message);
        return true;
    });
    return crossingEdits;
}

} // namespace halvane
