#pragma once

// Edits that cross the answer to a window's own request. The micro-tune window, the global settings,
// the wave-sequence editor, the multiset editor and the patch windows (a patch chosen in the patch
// edit mode is asked for) ask the Wavestation for what they show and let the user edit while the
// answer is on its way. An edit crosses that answer when it left on the
// cable after the Wavestation began the answer, or after the request the answer is for left: the
// Wavestation applied it after it had put the answer together, so the answer lacks it. When the
// program takes such an answer it does each crossing edit again to what arrived (the held dump, or
// what the window shows of it), so the Wavestation, the window, the program's memory and every
// file written from the answer hold the user's value for what the user changed meanwhile, and the
// answer's value for the rest; nothing sent because the answer arrived undoes the user's value.
// An edit the output dropped (a closed output, a failing device) never reached the Wavestation and
// crosses nothing.

#include "platform/midi/AnswerLimitHold.h"

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace velmora {

// What a window edits while it waits for its answer. The wave-sequence bank is one per bank code.
// A patch is the one the current part plays, by its bank code and number: the patch edit buffer
// that the answer to a request for that patch fills; an edit of another patch crosses nothing there.
enum class EditedBuffer { MicroTuneScales, SystemSetup, WaveSequenceBank, Multisets, Patch };

// The buffer of `kind` (and, for a wave-sequence bank, its bank code; for a patch, its bank code and
// number) as one key.
struct BufferKey {
    EditedBuffer kind = EditedBuffer::MicroTuneScales;
    int bank = 0;
    int number = 0;
    friend bool operator==(const BufferKey&, const BufferKey&) = default;
};

// The edit done again to what an answer brought: the held dump, the window's values.
using EditReplay = std::function<void()>;

// The edits sent and the requests waiting for their answers, each with when it left on the cable
// (steadyMicros). Knows nothing of ports: the calls below tell it what the cables did.
class CrossingEditLog {
public:
    // An edit handed to the output; gives its serial, by which its leaving or loss is told.
    quint64 editHanded(BufferKey buffer, EditReplay replay);
    void editLeft(quint64 serial, int64_t at);
    void editDropped(quint64 serial);
    // The whole buffer handed to the output, told as an edit is. It replaces what the edits before
    // it set, and a request it overtook takes it for its answer (PendingRequests::
    // bankSentOverRequests): an answer it crosses takes only the edits after it.
    quint64 bufferHanded(BufferKey buffer);
    // A request for the answer that fills `buffer` handed to the output.
    quint64 requestHanded(BufferKey buffer);
    void requestLeft(quint64 serial, int64_t at);
    void requestDropped(quint64 serial);
    // A message of the Wavestation's that began at `began` and ended on the cable at `ended` arrived
    // whole at `now`, an answer for `answers` if it is one. A request no answer began within the
    // answer limit of its leaving (or of the end of a message its answer queued behind) is not
    // answered: its wait ends. The answer queues behind a message begun before its request left,
    // and behind each message the Wavestation sent back to back after that one.
    void messageArrived(int64_t began, int64_t ended, int64_t now, std::optional<BufferKey> answers);
    // The answer of `buffer` that began at `began` is taken: the edits that crossed it, in the order
    // sent; after a whole buffer sent meanwhile only those after it, and `afterABufferSent`. It
    // answers the oldest request for it that has left; the edits sent before it are forgotten,
    // except those a request still owed its own answer keeps.
    struct Crossing {
        std::vector<EditReplay> replays;
        bool afterABufferSent = false;
    };
    Crossing takeCrossing(BufferKey buffer, int64_t began);
    // The output or the channel changed: nothing sent before crosses an answer taken after.
    void forget();

    std::size_t editsKept() const { return m_edits.size(); }
    std::size_t requestsWaiting() const { return m_waits.size(); }

private:
    struct Edit {
        BufferKey buffer;
        EditReplay replay;
        quint64 serial = 0;
        std::optional<int64_t> leftAt;
        bool replacesTheBuffer = false;
    };
    struct Wait {
        BufferKey buffer;
        quint64 serial = 0;
        std::optional<int64_t> leftAt;
        int64_t heardAt = -1;
        MidiioLib::QueuedBehind queuedBehind;
    };
    std::vector<Edit> m_edits;
    std::vector<Wait> m_waits;
    quint64 m_serial = 0;
};

// The edit of `buffer` just handed to the output (its last message), and what it does again to an
// answer it crosses; none for an edit that cannot be done again, after which no edit crossing the
// same answer is.
void EditWentOut(BufferKey buffer, EditReplay replay);
// The whole of `buffer` just handed to the output (its last message): a bank or scales sent from a
// file, which stand for the answer to a request still waiting (bankSentOverRequests).
void BufferWentOut(BufferKey buffer);
// The request for the answer that fills `buffer` just handed to the output (its last message).
void BufferRequestWentOut(BufferKey buffer);
// The buffer a request (its function and data bytes) asks to fill, if a window edits it.
std::optional<BufferKey> bufferAskedFor(const QByteArray& asked);
// The buffer a dump from the Wavestation fills, if a window edits it.
std::optional<BufferKey> bufferOfDump(const QByteArray& message);
// A message of the Wavestation's that began at `began` is being handled.
void CrossingEditsSeeAMessage(const QByteArray& message, int64_t began);
// What the edits crossing an answer left of it.
enum class CrossedAnswer {
    HoldsEveryEdit,       // none crossed it, or each was done again to it
    LacksAnUnknownEdit,   // an edit that cannot be done again (a step command, another sequence
                          // chosen) crossed it: it lacks what the synthesizer holds, and only a later
                          // answer can tell it
    ReplacedByABufferSent // the program sent the whole buffer since: what it sent, with the edits
                          // after it, stands for the answer (a request it overtook takes it instead)
};
// The answer of `buffer` that began at `began` is taken and stored: its crossing edits are done again.
CrossedAnswer ReplayEditsCrossingTheAnswer(BufferKey buffer, std::optional<int64_t> began);
// The same in two steps, for an answer whose taking depends on what crossed it: the edits crossing
// it (none for an answer not from the Wavestation, `began` none), then their replay.
CrossingEditLog::Crossing EditsCrossingTheAnswer(BufferKey buffer, std::optional<int64_t> began);
CrossedAnswer ReplayEdits(const CrossingEditLog::Crossing& crossing);
// The output or the channel changed.
void CrossingEditsForgotten();

} // namespace velmora
