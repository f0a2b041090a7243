/*
 * Feeds System Exclusive bytes to a SysexReassembler in pieces and checks which whole messages, F0
 * through F7, come back. The reassembler carries an unfinished message from one feed to the next,
 * so the order of the pieces matters and each test starts with a fresh one. A table covers
 * joining, splitting and dropping; separate tests cover the open-message state and the size limit.
 */
#include "platform/midi/SysexReassembler.h"
#include "support/common/HexBytes.h"

#include <gtest/gtest.h>

using MidiioLib::kMaxSysexBytes;
using MidiioLib::SysexReassembler;

namespace {

using testsupport::hex;

// The name becomes the suffix of the generated test's name, so it must be unique and hold only
// characters GoogleTest accepts there.
struct ReassemblyCase {
    const char* name;
    std::vector<const char*> pieces;
    std::vector<const char*> expected;
};

class SysexReassemblyCases : public ::testing::TestWithParam<ReassemblyCase> {};

TEST_P(SysexReassemblyCases, GivesWholeMessages) {
    SysexReassembler reassembler;
    QList<QByteArray> got;
    // Results of all feeds are pooled, so a case fixes the messages and their order, not which
    // piece completed them.
    for (const char* piece : GetParam().pieces)
        got += reassembler.feed(hex(piece));
    QList<QByteArray> expected;
    for (const char* message : GetParam().expected)
        expected.append(hex(message));
    EXPECT_EQ(got, expected);
}

// F8 and FE are left out without ending the message, but 90 discards it: the 3C and F7 after it
// are stray until the next F0.
INSTANTIATE_TEST_SUITE_P(
    MidiSysexReassembler, SysexReassemblyCases,
    ::testing::Values(
        ReassemblyCase{"OnePiece", {"F0 42 30 28 10 F7"}, {"F0 42 30 28 10 F7"}},
        ReassemblyCase{"PiecesJoinedUntilF7", {"F0 42", "30 28", "10", "F7"}, {"F0 42 30 28 10 F7"}},
        ReassemblyCase{"TwoInOnePiece",
                       {"F0 42 30 28 41 01 F7 F0 42 30 28 41 02 F7"},
                       {"F0 42 30 28 41 01 F7", "F0 42 30 28 41 02 F7"}},
        ReassemblyCase{
            "SecondStartsInFirstsLastPiece", {"F0 01", "02 F7 F0 03", "F7"}, {"F0 01 02 F7", "F0 03 F7"}},
        ReassemblyCase{"BytesAfterFinalF7Dropped", {"F0 42 30 28 10 F7 7F"}, {"F0 42 30 28 10 F7"}},
        ReassemblyCase{"StrayBytesBeforeF0Dropped", {"00 12 7F", "F0 01 F7"}, {"F0 01 F7"}},
        ReassemblyCase{"NewF0BeforeF7Restarts", {"F0 01 02", "F0 03 F7"}, {"F0 03 F7"}},
        ReassemblyCase{"RealTimeByteInsideSkipped", {"F0 01 F8 02 FE F7"}, {"F0 01 02 F7"}},
        ReassemblyCase{"StatusByteInsideBreaksMessage", {"F0 01 90 3C F7", "F0 05 F7"}, {"F0 05 F7"}},
        ReassemblyCase{"LoneF7Dropped", {"F7 01 F7"}, {}},
        ReassemblyCase{"UnterminatedGivesNothing", {"F0 01 02 03"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MidiSysexReassembler, KnowsWhetherAMessageIsOpen) {
    SysexReassembler reassembler;
    reassembler.feed(hex("F0 01"));
    EXPECT_TRUE(reassembler.inMessage());
    reassembler.reset();
    EXPECT_FALSE(reassembler.inMessage());
    // After a reset the end of the forgotten message is stray.
    EXPECT_TRUE(reassembler.feed(hex("02 F7")).isEmpty());
}

TEST(MidiSysexReassembler, DropsAMessageThatOutgrowsTheLimitAndWhatFollowsUntilTheNextF0) {
    // The limit counts F0 and F7: six data bytes make 8 and pass, seven make 9 and are dropped.
    SysexReassembler reassembler(8);
    EXPECT_EQ(reassembler.feed(hex("F0 01 02 03 04 05 06 F7")),
              QList<QByteArray>{hex("F0 01 02 03 04 05 06 F7")});
    EXPECT_TRUE(reassembler.feed(hex("F0 01 02 03 04 05 06 07 F7")).isEmpty());
    EXPECT_FALSE(reassembler.inMessage());
    EXPECT_EQ(reassembler.feed(hex("08 F7 F0 09 F7")), QList<QByteArray>{hex("F0 09 F7")});
}

TEST(MidiSysexReassembler, HoldsAMessageUpToOneMebibyteButNoMore) {
    // The filler is below 0x80, a data byte, so nothing but the size can decide the outcome.
    QByteArray largest(kMaxSysexBytes, '\x11');
    largest.front() = char(0xF0);
    largest.back() = char(0xF7);
    SysexReassembler reassembler;
    const QList<QByteArray> whole = reassembler.feed(largest);
    ASSERT_EQ(whole.size(), 1);
    EXPECT_EQ(whole.front(), largest);

    QByteArray tooLarge = largest;
    // One more data byte after F0 puts the message exactly one byte over the limit, still properly
    // framed.
    tooLarge.insert(1, '\x11');
    EXPECT_TRUE(reassembler.feed(tooLarge).isEmpty());
    EXPECT_FALSE(reassembler.inMessage());
}

} // namespace
