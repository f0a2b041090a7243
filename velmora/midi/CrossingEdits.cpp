#include "velmora/midi/CrossingEdits.h"

#include "platform/midi/MidiPorts.h"
#include "platform/midi/PacedSender.h"
#include "velmora/State.h"
#include "velmora/data/DumpTypes.h"
#include "velmora/midi/MidiPorts.h"

#include <algorithm>

namespace velmora {

namespace {

// Enough for every edit a user makes while one bank crosses the cable.
constexpr std::size_t EditsKept = 1024;
constexpr int64_t AnswerLimitMicros = int64_t(RequestSilentSeconds) * 1000 * 1000;

// When the output's last message left: by its schedule, never ahead of now.
int64_t departureNow() {
    const int64_t now = MidiioLib::steadyMicros();
    const int64_t departure = ports().moutc.lastDepartureMicros();
    return departure < 0 ? now : std::min(departure, now);
}

// The entry of `entries` (edits or waits) with `serial` left on the cable at `at`.
template <typename Entries>
void noteLeft(Entries& entries, quint64 serial, int64_t at) {
    for (auto& entry : entries)
        if (entry.serial == serial) entry.leftAt = at;
}

// The entry of `entries` with `serial` was dropped by the output: it never reached the Wavestation.
template <typename Entries>
void forgetDropped(Entries& entries, quint64 serial) {
    std::erase_if(entries, [serial](const auto& entry) { return entry.serial == serial; });
}

} // namespace

quint64 CrossingEditLog::editHanded(BufferKey buffer, EditReplay replay) {
    m_edits.push_back({buffer, std::move(replay), ++m_serial, std::nullopt, false});
    if (m_edits.size() > EditsKept) m_edits.erase(m_edits.begin());
    return m_serial;
}

quint64 CrossingEditLog::bufferHanded(BufferKey buffer) {
    m_edits.push_back({buffer, nullptr, ++m_serial, std::nullopt, true});
    if (m_edits.size() > EditsKept) m_edits.erase(m_edits.begin());
    return m_serial;
}

void CrossingEditLog::editLeft(quint64 serial, int64_t at) {
    noteLeft(m_edits, serial, at);
}

void CrossingEditLog::editDropped(quint64 serial) {
    forgetDropped(m_edits, serial);
}

quint64 CrossingEditLog::requestHanded(BufferKey buffer) {
    m_waits.push_back({buffer, ++m_serial, std::nullopt, -1, {}});
    return m_serial;
}

void CrossingEditLog::requestLeft(quint64 serial, int64_t at) {
    noteLeft(m_waits, serial, at);
}

void CrossingEditLog::requestDropped(quint64 serial) {
    forgetDropped(m_waits, serial);
}

void CrossingEditLog::messageArrived(int64_t began, int64_t ended, int64_t now, std::optional<BufferKey> answers) {
    // The Wavestation answers in turn and at once: a request whose answer had not begun within the
    // limit is not answered.
    std::erase_if(m_waits, [began](const Wait& wait) {
        return wait.leftAt && began - std::max(*wait.leftAt, wait.heardAt) > AnswerLimitMicros;
    });
    // A message its answer queued behind (MidiioLib::QueuedBehind), or one that may be its answer,
    // keeps its wait alive for the whole limit again.
    for (Wait& wait : m_waits)
        if (wait.queuedBehind.see(began, ended, wait.leftAt) || (answers && *answers == wait.buffer)) wait.heardAt = now;
}

CrossingEditLog::Crossing CrossingEditLog::takeCrossing(BufferKey buffer, int64_t began) {
    int64_t since = began;
    // The oldest request of the buffer that has left is the one answered.
    const auto answered = std::find_if(m_waits.begin(), m_waits.end(), [&](const Wait& wait) {
        return wait.buffer == buffer && wait.leftAt && *wait.leftAt <= began;
    });
    if (answered != m_waits.end()) {
        since = std::min(since, *answered->leftAt);
        m_waits.erase(answered);
    }
    // A request still owed its own answer keeps the edits after it for that answer.
    std::optional<int64_t> stillOwed;
    for (const Wait& wait : m_waits)
        if (wait.buffer == buffer) stillOwed = std::min(stillOwed.value_or(INT64_MAX), wait.leftAt.value_or(INT64_MAX));
    Crossing crossing;
    std::erase_if(m_edits, [&](const Edit& edit) {
        if (!(edit.buffer == buffer)) return false;
        const bool notLeft = !edit.leftAt;
        if (notLeft || *edit.leftAt >= since) {
            // The buffer sent stands for the answer and holds what the edits before it set.
            if (edit.replacesTheBuffer) {
                crossing.replays.clear();
                crossing.afterABufferSent = true;
            } else {
                crossing.replays.push_back(edit.replay);
            }
        }
        return !(notLeft || (stillOwed && *edit.leftAt >= *stillOwed));
    });
    return crossing;
}

void CrossingEditLog::forget() {
    m_edits.clear();
    m_waits.clear();
}

void EditWentOut(BufferKey buffer, EditReplay replay) {
    if (!portsSetUp()) return;
    MidiioLib::MIDIOutput& output = ports().moutc;
    const quint64 serial = state().CrossingEdits.editHanded(buffer, std::move(replay));
    output.whenLeft(
        output.lastMessageNumber(), &output, [serial] { state().CrossingEdits.editLeft(serial, departureNow()); },
        [serial] { state().CrossingEdits.editDropped(serial); });
}

void BufferWentOut(BufferKey buffer) {
    if (!portsSetUp()) return;
    MidiioLib::MIDIOutput& output = ports().moutc;
    const quint64 serial = state().CrossingEdits.bufferHanded(buffer);
    output.whenLeft(
        output.lastMessageNumber(), &output, [serial] { state().CrossingEdits.editLeft(serial, departureNow()); },
        [serial] { state().CrossingEdits.editDropped(serial); });
}

void BufferRequestWentOut(BufferKey buffer) {
    if (!portsSetUp()) return;
    MidiioLib::MIDIOutput& output = ports().moutc;
    const quint64 serial = state().CrossingEdits.requestHanded(buffer);
    // A request the output dropped is never answered.
    output.whenLeft(
        output.lastMessageNumber(), &output,
        [serial] { state().CrossingEdits.requestLeft(serial, departureNow()); },
        [serial] { state().CrossingEdits.requestDropped(serial); });
}

std::optional<BufferKey> bufferAskedFor(const QByteArray& asked) {
    if (asked.isEmpty()) return std::nullopt;
    switch (quint8(asked[0])) {
    case DumpRequest::MicroTuneScales: return BufferKey{EditedBuffer::MicroTuneScales};
    case DumpRequest::SystemSetup: return BufferKey{EditedBuffer::SystemSetup};
    case DumpRequest::Multisets: return BufferKey{EditedBuffer::Multisets};
    // The wave-sequence editor asks again on every opening: an earlier opening's edits reach a later
    // answer only up to the step command or sequence choice the answer holds (takeCrossing).
    case DumpRequest::WaveSequenceBank:
        if (asked.size() < 2) return std::nullopt;
        return BufferKey{EditedBuffer::WaveSequenceBank, quint8(asked[1])};
    case DumpRequest::Patch:
        if (asked.size() < 3) return std::nullopt;
        return BufferKey{EditedBuffer::Patch, quint8(asked[1]), quint8(asked[2])};
    default: return std::nullopt;
    }
}

std::optional<BufferKey> bufferOfDump(const QByteArray& message) {
    if (message.size() <= BankCodeOffset) return std::nullopt;
    switch (quint8(message[FunctionByteOffset])) {
    case MicroTuneDump::Function: return BufferKey{EditedBuffer::MicroTuneScales};
    case SystemSetupDump::Function: return BufferKey{EditedBuffer::SystemSetup};
    case MultisetBankDump::Function:
    case MultisetBankDump::FunctionSR: return BufferKey{EditedBuffer::Multisets};
    case WaveSequenceBankDump::Function:
        return BufferKey{EditedBuffer::WaveSequenceBank, quint8(message[BankCodeOffset])};
    case PatchDump::Function: {
        const std::optional<ItemLocation> location = patchLocation(message, WsModel(state().SynthModel));
        if (!location) return std::nullopt;
        return BufferKey{EditedBuffer::Patch, location->bankCode, location->number};
    }
    default: return std::nullopt;
    }
}

void CrossingEditsSeeAMessage(const QByteArray& message, int64_t began) {
    const int64_t now = MidiioLib::steadyMicros();
    const int64_t ended = MidiioLib::messageEndMicros(began, message.size(), now);
    state().CrossingEdits.messageArrived(began, ended, now, bufferOfDump(message));
}

CrossingEditLog::Crossing EditsCrossingTheAnswer(BufferKey buffer, std::optional<int64_t> began) {
    // Only an answer from the Wavestation can have crossed an edit.
    if (!began) return {};
    return state().CrossingEdits.takeCrossing(buffer, *began);
}

CrossedAnswer ReplayEditsCrossingTheAnswer(BufferKey buffer, std::optional<int64_t> began) {
    return ReplayEdits(EditsCrossingTheAnswer(buffer, began));
}

CrossedAnswer ReplayEdits(const CrossingEditLog::Crossing& crossing) {
    for (const EditReplay& replay : crossing.replays) {
        // An edit that leaves what follows unknown ends the replay.
        if (!replay) return CrossedAnswer::LacksAnUnknownEdit;
        replay();
    }
    return crossing.afterABufferSent ? CrossedAnswer::ReplacedByABufferSent : CrossedAnswer::HoldsEveryEdit;
}

void CrossingEditsForgotten() {
    state().CrossingEdits.forget();
}

} // namespace velmora
