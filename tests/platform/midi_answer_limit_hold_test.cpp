#include "platform/midi/AnswerLimitHold.h"
#include "platform/midi/MidiPorts.h"
#include "platform/midi/PacedSender.h"
#include "platform/midi/VirtualMidi.h"
#include "platform/midi/WirePacer.h"
#include "support/common/HexBytes.h"
#include "support/common/MidiTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using MidiioLib::AnswerLimitHold;
using MidiioLib::ArrivingMessage;
using testsupport::hex;

namespace {

using Change = AnswerLimitHold::Change;

// The limits below wait for a `21`: a message can be that answer until its function byte (the
// fifth) says otherwise.
bool answerLimitHoldMayBeA21(const QByteArray& head) {
    constexpr qsizetype kFunctionOffset = 4;
    return head.size() <= kFunctionOffset || quint8(head[kFunctionOffset]) == 0x21;
}

// What arrives at one look: nothing (`head` null), or a message begun at `began` with `head` in,
// after a message that began at `previousBegan` and ended at `previousEnded` (-1: none).
struct AnswerLimitHoldLook {
    int64_t began;
    const char* head;
    Change change;
    int64_t previousBegan = -1;
    int64_t previousEnded = -1;
};

std::optional<ArrivingMessage> answerLimitHoldArriving(const AnswerLimitHoldLook& look) {
    if (!look.head) return std::nullopt;
    return ArrivingMessage{look.began, hex(look.head), look.previousBegan, look.previousEnded};
}

} // namespace

// The request leaves at 1000 µs. A message the synthesizer began before then holds the limit
// whatever it is (the answer queues behind it); one begun since holds it while it can be the
// answer. Once the message that held it has had its last byte (nothing arrives, or another
// message), the whole span counts again (Ended); one that turned out to be no answer held nothing
// (NotTheAnswer). Other messages never touch the limit.
TEST(MidiAnswerLimitHold, AMessageHoldsTheLimitWhenItBeganBeforeTheRequestLeftOrCanBeTheAnswer) {
    constexpr int64_t kLeft = 1000;
    const struct {
        const char* what;
        std::vector<AnswerLimitHoldLook> looks;
    } cases[] = {
        {"begun before the request left, not the answer: held until its last byte",
         {{500, "F0 42 30 28 4D 01", Change::Holds},
          {500, "F0 42 30 28 4D 01 02 03", Change::Holds},
          {0, nullptr, Change::Ended},
          {0, nullptr, Change::None}}},
        {"begun after, the answer", {{2000, "F0 42 30 28 21", Change::Holds}, {0, nullptr, Change::Ended}}},
        {"begun after, unrelated", {{2000, "F0 42 30 28 49 01", Change::None}, {0, nullptr, Change::None}}},
        {"begun after, held until its function byte says it is no answer",
         {{2000, "F0 42 30", Change::Holds},
          {2000, "F0 42 30 28 49", Change::NotTheAnswer},
          {0, nullptr, Change::None}}},
        {"begun as the request left counts as begun after", {{kLeft, "F0 42 30 28 49", Change::None}}},
        {"a held message followed at once by an unrelated one has ended",
         {{500, "F0 42 30 28 4D", Change::Holds}, {3000, "F0 42 30 28 49", Change::Ended}}},
        {"a held message followed at once by another that can be the answer: held to the second's end",
         {{500, "F0 42 30 28 4D", Change::Holds},
          {3000, "F0 42 30 28 21", Change::Holds},
          {0, nullptr, Change::Ended}}},
        // A dump sent as two messages: the answer queues behind the second as well, and behind a
        // third sent back to back behind that.
        {"a held message's second, sent back to back behind it: held to the second's end",
         {{500, "F0 42 30 28 4D", Change::Holds},
          {0, nullptr, Change::Ended},
          {3000 + 16 * 320, "F0 42 30 28 50", Change::Holds, 500, 3000},
          {0, nullptr, Change::Ended},
          {9000, "F0 42 30 28 51", Change::Holds, 3000 + 16 * 320, 8990},
          {9000, "F0 42 30 28 51 00", Change::Holds, 3000 + 16 * 320, 8990},
          {0, nullptr, Change::Ended}}},
        {"a held message's second, seen before the first was seen to end",
         {{500, "F0 42 30 28 4D", Change::Holds}, {3100, "F0 42 30 28 50", Change::Holds, 500, 3000}}},
        {"a message after a pause behind the held one has ended it",
         {{500, "F0 42 30 28 4D", Change::Holds},
          {0, nullptr, Change::Ended},
          {3000 + 17 * 320, "F0 42 30 28 50", Change::None, 500, 3000}}},
        {"back to back behind a message the answer did not queue behind: it is not queued either",
         {{2000, "F0 42 30 28 49", Change::None}, {0, nullptr, Change::None},
          {4010, "F0 42 30 28 50", Change::None, 2000, 4000}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AnswerLimitHold hold;
        hold.requestLeft(kLeft);
        for (const AnswerLimitHoldLook& look : c.looks) {
            SCOPED_TRACE(look.head ? look.head : "nothing arriving");
            EXPECT_EQ(hold.see(answerLimitHoldArriving(look), answerLimitHoldMayBeA21), look.change);
            EXPECT_EQ(hold.holds(), look.change == Change::Holds);
        }
    }

    // Before its request has left the limit does not count, and nothing holds it; a request that
    // leaves again, or a limit stopped, forgets the message that held the earlier count.
    AnswerLimitHold hold;
    EXPECT_EQ(hold.see(ArrivingMessage{500, hex("F0 42 30 28 21")}, answerLimitHoldMayBeA21), Change::None);
    hold.requestLeft(kLeft);
    EXPECT_EQ(hold.see(ArrivingMessage{500, hex("F0 42 30 28 21")}, answerLimitHoldMayBeA21), Change::Holds);
    hold.requestLeft(2 * kLeft);
    EXPECT_FALSE(hold.holds());
    EXPECT_EQ(hold.see(std::nullopt, answerLimitHoldMayBeA21), Change::None);
    EXPECT_EQ(hold.see(ArrivingMessage{1500, hex("F0 42 30 28 21")}, answerLimitHoldMayBeA21), Change::Holds);
    hold.forget();
    EXPECT_FALSE(hold.requestHasLeft());
    EXPECT_EQ(hold.see(std::nullopt, answerLimitHoldMayBeA21), Change::None);
}

// Over an input: the hold follows the pieces of the message the synthesizer sends, from the piece
// that brings its F0 to the one that brings its F7. A message dates from when its first byte began
// to cross the cable, a piece's wire time before the piece is taken.
TEST(MidiAnswerLimitHold, AnInputsPiecesHoldTheLimitUntilTheMessagesLastByte) {
    MidiioLib::VirtualMidiBackend& backend = MidiioLib::installVirtualMidiBackend();
    auto synth = backend.addDevice("Synth");
    MidiioLib::MIDIInput input;
    ASSERT_TRUE(input.open(0));
    AnswerLimitHold hold;
    const auto look = [&](const char* piece) {
        synth->sendSysexPieceToProgram(hex(piece));
        testsupport::drainEvents();
        return hold.see(MidiioLib::arrivingMessage(input), answerLimitHoldMayBeA21);
    };
    // An unrelated message begun before the request left holds it to its last byte.
    synth->sendSysexPieceToProgram(hex("F0 42 30 28 4D 00"));
    testsupport::drainEvents();
    hold.requestLeft(MidiioLib::steadyMicros());
    EXPECT_EQ(hold.see(MidiioLib::arrivingMessage(input), answerLimitHoldMayBeA21), Change::Holds);
    EXPECT_EQ(look("01 02 03"), Change::Holds);
    EXPECT_EQ(look("04 F7"), Change::Ended);

    // Messages begun after it left: only the one that can be the answer holds it.
    const int64_t left = MidiioLib::steadyMicros();
    hold.requestLeft(left);
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return MidiioLib::steadyMicros() > left + 8 * MidiioLib::kWireMicrosPerByte; }));
    EXPECT_EQ(look("F0 42 30 28 49"), Change::None);
    EXPECT_EQ(look("00 F7"), Change::None);
    EXPECT_EQ(look("F0 42 30"), Change::Holds); // its function byte not yet in
    EXPECT_EQ(look("28 21 00"), Change::Holds);
    const int64_t answerBegan = MidiioLib::arrivingMessage(input)->beganMicros;
    EXPECT_EQ(look("01 F7"), Change::Ended);

    // A message that follows names the one that came whole before it: when it began and ended.
    const std::optional<ArrivingMessage> answer = MidiioLib::arrivingMessage(input);
    EXPECT_FALSE(answer);
    synth->sendSysexPieceToProgram(hex("F0 42 30 28 49"));
    testsupport::drainEvents();
    const std::optional<ArrivingMessage> next = MidiioLib::arrivingMessage(input);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->previousBeganMicros, answerBegan);
    EXPECT_GT(next->previousEndedMicros, answerBegan);
    input.close();
}
