#include "velmora/midi/CrossingEdits.h"

#include "platform/midi/AnswerLimitHold.h"
#include "platform/midi/WirePacer.h"
#include "velmora/midi/PendingRequests.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

using namespace velmora;

namespace {

constexpr int64_t Second = 1'000'000;
constexpr int64_t AnswerLimit = int64_t(RequestSilentSeconds) * Second;

// A message of `bytes` begun at `began` on the Wavestation's cable ends its bytes' time later.
int64_t endOf(int64_t began, int64_t bytes) {
    return MidiioLib::messageEndMicros(began, bytes, INT64_MAX);
}

// The wave-sequence editor asks for its bank while the Wavestation sends something long of its own;
// an edit leaves after the request, and the bank, queued behind what the Wavestation was sending,
// arrives once that is out. The edit crossed the bank: it is done again to it, however long the
// Wavestation's own messages took, as long as each began before the request left or back to back
// after one that did. A message begun after the request left with a pause before it is none the
// answer queued behind: a bank begun the whole limit after the last such message answers nothing
// any more, and nothing is done again to it.
TEST(CrossingEditLog, AnAnswerQueuedBehindMessagesSentBackToBackTakesTheEditsThatCrossedIt) {
    const BufferKey bank{EditedBuffer::WaveSequenceBank, 0};
    // The Wavestation's own messages: when each begins after the request left (negative: before),
    // and its length in bytes.
    struct Message {
        int64_t beginsAfterTheRequest;
        int64_t bytes;
    };
    const int64_t longBytes = AnswerLimit / MidiioLib::kWireMicrosPerByte + 3125; // a second over the limit
    const struct {
        const char* what;
        std::vector<Message> ahead;
        bool crossed;
    } cases[] = {
        {"behind one message begun before the request left", {{-Second / 2, 5'000}}, true},
        {"behind a second message sent back to back, longer than the limit",
         {{-Second / 2, 2'000}, {endOf(-Second / 2, 2'000), longBytes}}, true},
        {"behind a second message after a pause, longer than the limit",
         {{-Second / 2, 2'000}, {endOf(-Second / 2, 2'000) + Second / 10, longBytes}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CrossingEditLog log;
        const int64_t requestLeft = 10 * Second;
        log.requestLeft(log.requestHanded(bank), requestLeft);
        bool doneAgain = false;
        log.editLeft(log.editHanded(bank, [&doneAgain] { doneAgain = true; }), requestLeft + Second / 10);
        int64_t cableFreeAt = requestLeft;
        for (const Message& message : c.ahead) {
            const int64_t began = requestLeft + message.beginsAfterTheRequest;
            const int64_t ended = endOf(began, message.bytes);
            log.messageArrived(began, ended, ended, std::nullopt);
            cableFreeAt = ended;
        }
        const int64_t bankBegan = cableFreeAt;
        log.messageArrived(bankBegan, endOf(bankBegan, 17'576), endOf(bankBegan, 17'576), bank);
        for (const EditReplay& replay : log.takeCrossing(bank, bankBegan).replays)
            replay();
        EXPECT_EQ(doneAgain, c.crossed);
        EXPECT_EQ(log.requestsWaiting(), 0u);
    }
}

// A bank sent from a file while the editor's request waits stands for the request's answer: it holds
// what the edits before it set, or replaces it. Only the edits sent after it are done again to the
// answer; an edit that left before the request left crosses nothing.
TEST(CrossingEditLog, ABufferSentOverTheRequestTakesOnlyTheEditsAfterIt) {
    const BufferKey bank{EditedBuffer::WaveSequenceBank, 0};
    CrossingEditLog log;
    std::vector<int> doneAgain;
    const auto edit = [&](int which, int64_t leftAt) {
        log.editLeft(log.editHanded(bank, [&doneAgain, which] { doneAgain.push_back(which); }), leftAt);
    };
    edit(1, Second / 2);
    log.requestLeft(log.requestHanded(bank), Second);
    edit(2, Second + Second / 10);
    log.editLeft(log.bufferHanded(bank), 2 * Second);
    edit(3, 3 * Second);
    edit(4, 3 * Second + Second / 10);
    const int64_t answerBegan = 4 * Second;
    log.messageArrived(answerBegan, endOf(answerBegan, 17'576), endOf(answerBegan, 17'576), bank);
    const CrossingEditLog::Crossing crossing = log.takeCrossing(bank, answerBegan);
    for (const EditReplay& replay : crossing.replays)
        replay();
    EXPECT_EQ(doneAgain, (std::vector<int>{3, 4}));
    EXPECT_TRUE(crossing.afterABufferSent);
}

} // namespace
