/*
 * Checks what the program decides to do with one complete X3 message. X3DecideDispatch takes the
 * message and a context (run state, chaining, channel, accumulator) and returns an outcome whose
 * optional fields name the effects; a field left unset means that nothing changes there. The tests
 * therefore check unset fields as carefully as set ones. Since the decision keeps no state of its
 * own here, a caller that wants several dumps joined has to carry the returned accumulator into
 * the next context. X3AnswersReceiveRun is the separate check of whether a message answers the
 * bank kind that a run asked for.
 */
#include "halvane/midi/ReceivePath.h"

#include "halvane/data/DefaultRecords.h"
#include "support/common/QtGtestPrinters.h"
#include "support/halvane/X3DumpBuilder.h"
#include "support/common/HexBytes.h"

#include <gtest/gtest.h>

using namespace halvane;

namespace {

using testsupport::hex;

// A record whose first 10 bytes are a readable name and whose other bytes use every bit pattern.
QByteArray namedRecord(const char* name, qsizetype length, int seed) {
    QByteArray record = x3test::patternBytes(length, seed);
    // The name has to be at most 10 characters: leftJustified pads but does not cut, so a longer
    // one would make the record grow past its length.
    record.replace(0, 10, QByteArray(name).leftJustified(10, ' '));
    return record;
}

QByteArray programBankPair() {
    // The seed changes with i, so a record that lands in the wrong place shows up in a comparison
    // even though the names are all alike. The first 100 records are bank A, the next 100 bank B.
    QByteArray records;
    for (int i = 0; i < 200; ++i)
        records.append(namedRecord("BANK PROG", 164, 100 + i));
    return records;
}

QByteArray combinationBankPair() {
    // Seeds 500 to 699 stay clear of the 100 to 299 used for programs, so the two kinds of record
    // do not share a pattern seed.
    QByteArray records;
    for (int i = 0; i < 200; ++i)
        records.append(namedRecord("BANK COMBI", 136, 500 + i));
    return records;
}

X3DispatchContext outsideARun() {
    return {};
}
// A chained run asks for the next kind of data after each bank dump; an unchained one ends with
// the first.
X3DispatchContext inARun(bool chained) {
    X3DispatchContext context;
    context.receiveRunActive = true;
    context.receiveChainAll = chained;
    return context;
}

TEST(X3DecideDispatch, StatusRepliesShowTheirTextAndEmptyTheMessage) {
    // The sixth byte picks the text: 21, 23 or 26. The error reply is given here with an extra
    // data byte, so it is recognised without being exactly 6 bytes long.
    const struct {
        const char* reply;
        const char* text;
    } cases[] = {
        {"F042303521F7", " WRITE COMPLETED"},
        {"F042303523F7", " X3 - Received OK"},
        {"F04230352600F7", " Error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        const X3DispatchOutcome outcome = X3DecideDispatch(hex(c.reply), outsideARun());
        EXPECT_EQ(outcome.replyStatus, QString(c.text));
        // Tells the caller to clear the stored message, because a status reply has nothing left to
        // use once its text is shown.
        EXPECT_TRUE(outcome.emptiesReceivedMessage);
        EXPECT_FALSE(outcome.mainStatus);
    }
}

TEST(X3DecideDispatch, SingleDumpsAreTakenOnlyAtTheirExactLength) {
    const QByteArray program = namedRecord("Warm Pad", 164, 1);
    const QByteArray combination = namedRecord("Big Split", 136, 2);
    // 164 bytes packed seven to eight take 188, and 6 framing bytes make 194. The 136 bytes of a
    // combination take 156, so its dump has 162.
    const QByteArray programDump = x3test::buildDump(0x40, false, program, 4);
    const QByteArray combinationDump = x3test::buildDump(0x49, false, combination);

    const X3DispatchOutcome received = X3DecideDispatch(programDump, outsideARun());
    EXPECT_EQ(received.program, program);
    // The name is shown with its padding: "Warm Pad" is filled to 10 characters, and the text adds
    // one more space before the dash.
    EXPECT_EQ(received.mainStatus, QString(" PRG : Warm Pad   - received!"));

    const X3DispatchOutcome receivedCombination = X3DecideDispatch(combinationDump, outsideARun());
    EXPECT_EQ(receivedCombination.combination, combination);
    EXPECT_EQ(receivedCombination.mainStatus, QString(" CMB : Big Split  - received!"));

    QByteArray shortProgram = programDump;
    shortProgram.remove(100, 1); // 193 bytes
    QByteArray longCombination = combinationDump;
    longCombination.insert(100, '\0'); // 163 bytes
    // One byte too few and one too many: either would shift the unpacking of what follows, so
    // neither may reach the current program or combination.
    for (const QByteArray& wrong : {shortProgram, longCombination}) {
        SCOPED_TRACE(wrong.size());
        const X3DispatchOutcome ignored = X3DecideDispatch(wrong, outsideARun());
        EXPECT_FALSE(ignored.program);
        EXPECT_FALSE(ignored.combination);
        EXPECT_FALSE(ignored.mainStatus);
    }
}

TEST(X3DecideDispatch, BankDumpsFillBanksAAndBAndDriveTheReceiveRun) {
    const QByteArray programs = programBankPair();
    const QByteArray programDump = x3test::buildDump(0x4C, true, programs);
    const QByteArray combinationDump = x3test::buildDump(0x4D, true, combinationBankPair());

    const X3DispatchOutcome outside = X3DecideDispatch(programDump, outsideARun());
    ASSERT_TRUE(outside.programBanks);
    // Bank A is the first 100 x 164 = 16400 bytes of the unpacked data, and bank B is the rest.
    EXPECT_EQ((*outside.programBanks)[0], programs.left(16400));
    EXPECT_EQ((*outside.programBanks)[1], programs.mid(16400));
    EXPECT_EQ(outside.lastBankDump, programDump);
    // Outside a run there is nothing to continue, so no further bank may be asked for.
    EXPECT_FALSE(outside.requestBankKind);

    // Without chaining, the one bank dump finishes the run. The counter shows the size of the raw
    // dump, 37493, not that of the 32800 unpacked bytes.
    const X3DispatchOutcome run = X3DecideDispatch(programDump, inARun(false));
    EXPECT_TRUE(run.receiveBarToZero);
    EXPECT_EQ(run.receiveCounter, QString("37493 OK"));
    EXPECT_EQ(run.receiveStatus, QString("All Program Bank Data received!"));
    EXPECT_TRUE(run.enableReceiveExit);
    EXPECT_TRUE(run.endReceiveRun);

    const X3DispatchOutcome chainedPrograms = X3DecideDispatch(programDump, inARun(true));
    // Kind 3 asks for the combination banks. The run has to stay open and Exit disabled until the
    // chain is through.
    EXPECT_EQ(chainedPrograms.requestBankKind, 3);
    EXPECT_FALSE(chainedPrograms.enableReceiveExit);
    EXPECT_FALSE(chainedPrograms.endReceiveRun);

    const X3DispatchOutcome chainedCombinations = X3DecideDispatch(combinationDump, inARun(true));
    ASSERT_TRUE(chainedCombinations.combinationBanks);
    EXPECT_EQ(chainedCombinations.receiveCounter, QString("31093 OK"));
    EXPECT_EQ(chainedCombinations.receiveStatus, QString("All Combination Bank Data received!"));
    // Kind 8 asks for the global data, the last link of the chain.
    EXPECT_EQ(chainedCombinations.requestBankKind, 8);
}

TEST(X3DecideDispatch, ABankDumpOfAnotherLengthIsReportedIncompleteAndEndsTheRun) {
    // The program dump is cut to 36999 bytes and closed with F7, giving a well-formed message of
    // 37000 bytes; only its length is wrong. The combination dump is cut to 31000 instead of 31093
    // and has no end added.
    const QByteArray programDump = x3test::buildDump(0x4C, true, programBankPair()).left(36999) + hex("F7");
    const QByteArray combinationDump = x3test::buildDump(0x4D, true, combinationBankPair()).left(31000);

    const X3DispatchOutcome programs = X3DecideDispatch(programDump, inARun(true));
    EXPECT_FALSE(programs.programBanks);
    EXPECT_FALSE(programs.lastBankDump);
    EXPECT_EQ(programs.receiveStatus, QString(" Program Bank data incomplete!"));
    EXPECT_EQ(programs.receiveCounter, QString("37000 !?!"));
    EXPECT_TRUE(programs.enableReceiveExit);
    EXPECT_TRUE(programs.endReceiveRun);
    // Even a chained run asks for nothing more after an incomplete bank; it ends, and Exit is
    // enabled so that the user can leave.
    EXPECT_FALSE(programs.requestBankKind);

    const X3DispatchOutcome combinations = X3DecideDispatch(combinationDump, inARun(false));
    EXPECT_FALSE(combinations.combinationBanks);
    EXPECT_EQ(combinations.receiveStatus, QString(" Combination Bank data incomplete!"));
    // An incomplete combination dump leaves the counter as it stands, unlike a program dump.
    EXPECT_FALSE(combinations.receiveCounter);
    EXPECT_TRUE(combinations.endReceiveRun);
}

TEST(X3DecideDispatch, TheModeMessageSwitchesTheMainWindowOrSaysSequencerIsNotSupported) {
    // The sixth byte is the mode: 0 and 1 give edit mode 1 (combination), 2 and 3 give edit mode 0
    // (program), and 4 gives only the text. The message has to be exactly 8 bytes long, so the
    // longer one changes nothing although its mode byte is 1.
    const struct {
        const char* message;
        std::optional<int> editMode;
        std::optional<QString> text;
    } cases[] = {
        {"F04230354E0000F7", 1, std::nullopt},
        {"F04230354E0100F7", 1, std::nullopt},
        {"F04230354E0200F7", 0, std::nullopt},
        {"F04230354E0300F7", 0, std::nullopt},
        {"F04230354E0400F7", std::nullopt, QString(" Sequencer Mode Not Supported!")},
        {"F04230354E0600F7", std::nullopt, std::nullopt},
        {"F04230354E010000F7", std::nullopt, std::nullopt}, // 9 bytes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const X3DispatchOutcome outcome = X3DecideDispatch(hex(c.message), outsideARun());
        EXPECT_EQ(outcome.editMode, c.editMode);
        EXPECT_EQ(outcome.replyStatus, c.text);
    }
}

TEST(X3DecideDispatch, GlobalAndDrumDumpsReportInTheRunOrOnTheMainWindow) {
    const QByteArray global = x3test::patternBytes(28, 3);
    const QByteArray drums = x3test::patternBytes(1680, 4);
    const QByteArray globalDump = x3test::buildDump(0x51, true, global);
    const QByteArray drumDump = x3test::buildDump(0x52, true, drums);

    const X3DispatchOutcome globalOutside = X3DecideDispatch(globalDump, outsideARun());
    ASSERT_TRUE(globalOutside.global);
    EXPECT_EQ(globalOutside.global->bytes(), global);
    EXPECT_EQ(globalOutside.mainStatus, QString(" Global Setup received!"));
    EXPECT_FALSE(globalOutside.enableReceiveExit);

    const X3DispatchOutcome globalInRun = X3DecideDispatch(globalDump, inARun(true));
    EXPECT_EQ(globalInRun.receiveStatus, QString("All Global, Drums, Combis, Programs. received!"));
    // The counter is set to an empty text, which clears it; an unset field would leave the count
    // of the bank before on show.
    EXPECT_EQ(globalInRun.receiveCounter, QString(""));
    EXPECT_TRUE(globalInRun.receiveBarToZero);
    EXPECT_TRUE(globalInRun.enableReceiveExit);
    // In a run the text goes to the receive window alone, and the main window's status is left as
    // it is.
    EXPECT_FALSE(globalInRun.mainStatus);

    const X3DispatchOutcome drumsOutside = X3DecideDispatch(drumDump, outsideARun());
    ASSERT_TRUE(drumsOutside.drums);
    EXPECT_EQ(drumsOutside.drums->bytes(), drums);
    EXPECT_EQ(drumsOutside.lastBankDump, drumDump);
    EXPECT_EQ(drumsOutside.mainStatus, QString(" Drum Kits Data received!"));

    const X3DispatchOutcome drumsChained = X3DecideDispatch(drumDump, inARun(true));
    EXPECT_EQ(drumsChained.receiveStatus, QString(" Drum Kits Data received!"));
    // 1680 bytes packed seven to eight take 1920, and 7 framing bytes make 1927.
    EXPECT_EQ(drumsChained.receiveCounter, QString("1927 OK"));
    EXPECT_EQ(drumsChained.requestBankKind, 8);
    EXPECT_FALSE(drumsChained.mainStatus);

    // A global dump has 32 packed and 7 framing bytes, 39 in all, so 38 is one short; the drum
    // dump gets one byte too many.
    EXPECT_FALSE(X3DecideDispatch(globalDump.left(38), outsideARun()).global);
    EXPECT_FALSE(X3DecideDispatch(drumDump + hex("F7"), outsideARun()).drums);
}

TEST(X3DecideDispatch, CardDrumNamesAskForTheMultisoundNamesOnce) {
    // Card names are fixed fields of 10 characters, padded with spaces, so these 20 bytes hold the
    // 2 names announced to the builder.
    const QByteArray names = QByteArray("Kick 1    Snare 2   ");
    X3DispatchContext context;
    context.globalChannel = 3;

    const X3DispatchOutcome drums = X3DecideDispatch(x3test::buildCardNamesDump(0x47, 2, names, 3), context);
    ASSERT_TRUE(drums.cardNames);
    EXPECT_EQ(drums.cardNames->names, (QList<QByteArray>{"Kick 1    ", "Snare 2   "}));
    // The low half of the third byte carries the channel: 30 + 3 = 33, taken from the context.
    EXPECT_EQ(drums.send, hex("F042333516 00F7"));
    EXPECT_EQ(drums.mainStatusFirst, QString(" PCM CARD Drum Names received!"));
    EXPECT_EQ(drums.mainStatus, QString(" Requesting CARD PCM Multisound Names..."));

    const X3DispatchOutcome multisounds =
        X3DecideDispatch(x3test::buildCardNamesDump(0x45, 2, names, 3), context);
    ASSERT_TRUE(multisounds.cardNames);
    EXPECT_EQ(multisounds.cardNames->function, 0x45);
    // The multisound names must not trigger another request, or the exchange would never come to
    // an end.
    EXPECT_FALSE(multisounds.send);
    EXPECT_FALSE(multisounds.mainStatusFirst);
    EXPECT_EQ(multisounds.mainStatus, QString(" PCM CARD Multisound Names received!"));
}

TEST(X3DecideDispatch, SequencerAndAllDataDumpsAreCollectedAndOfferedForSavingInARun) {
    const QByteArray first = x3test::buildDump(0x50, true, x3test::patternBytes(700, 5));
    const QByteArray second = x3test::buildDump(0x56, true, x3test::patternBytes(900, 6));
    const QByteArray sequencer = x3test::buildDump(0x48, true, x3test::patternBytes(300, 7));

    // Outside a run the two parts of an all-data dump are joined and kept.
    X3DispatchContext context;
    const X3DispatchOutcome firstPart = X3DecideDispatch(first, context);
    EXPECT_EQ(firstPart.accumulator, first);
    // The outcome holds the whole joined data, not just the new part, so it replaces the
    // accumulator.
    context.accumulator = *firstPart.accumulator;
    const X3DispatchOutcome secondPart = X3DecideDispatch(second, context);
    EXPECT_EQ(secondPart.accumulator, first + second);
    EXPECT_FALSE(secondPart.saveRawKind);

    // In a run the second part completes it: offered for saving, then the accumulator is empty.
    context.receiveRunActive = true;
    // The context still holds only the first part, because the outcome of the second was not
    // carried over; joining it again gives first + second without a repeat.
    const X3DispatchOutcome allData = X3DecideDispatch(second, context);
    EXPECT_EQ(allData.saveRawKind, 0);
    EXPECT_EQ(allData.saveRawData, first + second);
    // Set to empty rather than unset: an unset field would keep the saved data and put it in front
    // of the next dump.
    EXPECT_EQ(allData.accumulator, QByteArray());
    EXPECT_EQ(allData.receiveCounter, QString::number(first.size() + second.size()));
    EXPECT_EQ(allData.receiveStatus, QString("X3 - ALL Data received!"));
    EXPECT_TRUE(allData.enableReceiveExit);

    const X3DispatchOutcome sequencerData = X3DecideDispatch(sequencer, context);
    EXPECT_EQ(sequencerData.saveRawKind, 1);
    // The first all-data part is still in the context's accumulator, yet sequencer data is offered
    // on its own.
    EXPECT_EQ(sequencerData.saveRawData, sequencer);
    EXPECT_EQ(sequencerData.receiveCounter, QString::number(sequencer.size()));
    EXPECT_EQ(sequencerData.receiveStatus, QString("Sequencer Data received!"));
}

// A receive run takes as its answer only the dump its last request asks for.
TEST(X3AnswersReceiveRun, OnlyTheDumpOfTheKindAskedForAnswersIt) {
    // Kinds 1 and 2 are both answered by the program banks (4C). All data comes in two parts, 50
    // and 56, so kind 4 is answered only by the second; taking the first would end the wait
    // halfway. A message too short to carry a function byte answers nothing.
    const struct {
        int kind;
        const char* message;
        bool answers;
    } cases[] = {
        {1, "F04230354C00F7", true},  {2, "F04230354C00F7", true},  {3, "F04230354C00F7", false},
        {3, "F04230354D00F7", true},  {2, "F04230354D00F7", false}, {4, "F04230355000F7", false},
        {4, "F04230355600F7", true},  {5, "F04230354800F7", true},  {8, "F04230355100F7", true},
        {1, "F04230355100F7", false}, {8, "F04230355200F7", false}, {0, "F04230354C00F7", false},
        {6, "F04230354C00F7", false}, {2, "F04230F7", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.message);
        EXPECT_EQ(X3AnswersReceiveRun(hex(c.message), c.kind), c.answers);
    }
}

TEST(X3DecideDispatch, ShortAndUnknownMessagesDoNothing) {
    for (const char* message : {"F04230F7", "F04230357FF7", "F042303555 00F7"}) {
        SCOPED_TRACE(message);
        const X3DispatchOutcome outcome = X3DecideDispatch(hex(message), outsideARun());
        // These are optionals, so the check is for presence: even a field set to 0 or to an empty
        // text would fail it.
        EXPECT_FALSE(outcome.mainStatus || outcome.replyStatus || outcome.receiveStatus);
        EXPECT_FALSE(outcome.send || outcome.requestBankKind || outcome.editMode || outcome.accumulator);
        EXPECT_FALSE(outcome.emptiesReceivedMessage);
    }
}

} // namespace
