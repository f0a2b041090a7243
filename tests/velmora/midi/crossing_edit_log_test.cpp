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
        for (const EditReplay& replay : log.takeCrossing(bank, bankBegan))
            replay();
        EXPECT_EQ(doneAgain, c.crossed);
        EXPECT_EQ(log.requestsWaiting(), 0u);
    }
}

} // namespace
