/*
 * Tests how records are packed into X3 dump messages and taken out again. Packing puts the data
 * behind a header of five bytes, or six where a 00 follows the function byte, in groups of seven
 * data bytes led by a byte with their top bits, and closes with F7. Dumps from x3test::buildDump
 * serve as the reference for the packers and as input for the unpackers, so the two directions are
 * not tested only against each other. Broken messages must come back as a specific X3DataError,
 * and the last tests cover card names and dumps that are collected whole.
 */
#include "halvane/data/DefaultRecords.h"
#include "halvane/data/X3Dumps.h"
#include "support/halvane/X3DumpBuilder.h"

#include <gtest/gtest.h>

namespace {

using namespace halvane;

// Gives lower case with a space between bytes, which is how the expected strings must be written.
// A count that runs past the end is clipped, so a dump that is too short shows as a shorter
// string.
QByteArray hexOf(const QByteArray& bytes, qsizetype from, qsizetype count) {
    return bytes.mid(from, count).toHex(' ');
}

TEST(X3Dumps, InitProgramPacksTo194BytesAndBack) {
    const QByteArray program = MakeInitProgram(X3MakeDefaultEffectBlock());
    // 164 bytes are 23 groups of seven with three left over: 23 * 8 + 4 = 188, and five header
    // bytes and the F7 make 194.
    const QByteArray dump = X3PackProgramDump(program, 0);
    ASSERT_EQ(dump.size(), 194);
    EXPECT_EQ(hexOf(dump, 0, 5), QByteArray("f0 42 30 35 40"));
    // First group: "INIT PR" has no top bits.
    EXPECT_EQ(hexOf(dump, 5, 8), QByteArray("00 49 4e 49 54 20 50 52"));
    // 23 full groups end at byte 189 of the dump; the short last group holds the effect block's last
    // three bytes (04 00 00 in the default block) behind its top-bit byte, then F7.
    EXPECT_EQ(hexOf(dump, 189, 5), QByteArray("00 04 00 00 f7"));
    EXPECT_EQ(dump, x3test::buildDump(0x40, false, program));
    const auto unpacked = X3UnpackProgramDump(dump);
    ASSERT_TRUE(unpacked);
    EXPECT_EQ(*unpacked, program);
}

TEST(X3Dumps, EveryKindHasItsExactLengthHeaderAndData) {
    X3ProgramBanks programs(MakeInitProgram(X3MakeDefaultEffectBlock()));
    X3CombinationBanks combinations(MakeInitCombination(X3MakeDefaultEffectBlock()));
    // Banks A and B get different records, so that swapped banks or positions would change the
    // bank dumps.
    for (int i = 0; i < 200; ++i) {
        programs.setRecord(i / 100, i % 100, x3test::patternBytes(164, i));
        combinations.setRecord(i / 100, i % 100, x3test::patternBytes(136, 1000 + i));
    }
    X3DrumEntries drums;
    drums.setBytes(x3test::patternBytes(1680, 7));
    const X3GlobalRecord global(x3test::patternBytes(28, 8));
    const QByteArray program = x3test::patternBytes(164, 9);
    const QByteArray combination = x3test::patternBytes(136, 10);
    const QByteArray effect = x3test::patternBytes(29, 11);

    struct Case {
        const char* kind;
        QByteArray dump;
        qsizetype length;
        int function;
        // True if a 00 stands between the function byte and the data, which makes the header six
        // bytes long.
        bool zeroByte;
        QByteArray data;
    };
    // A length is the header, eight bytes for each full group, the rest plus one if there is a
    // rest, and the F7. Drum kits: 1680 bytes are 240 groups, so 6 + 1920 + 1 = 1927. Program
    // banks: 32800 bytes are 4685 groups and five over, so 6 + 37480 + 6 + 1 = 37493.
    const Case cases[] = {
        {"program", X3PackProgramDump(program, 5), 194, 0x40, false, program},
        {"combination", X3PackCombinationDump(combination, 5), 162, 0x49, false, combination},
        {"multi", X3PackMultiDump(effect, 5), 41, 0x55, true, effect},
        {"global", X3PackGlobalDump(global, 5), 39, 0x51, true, global.bytes()},
        {"drum kits", X3PackDrumKitsDump(drums, 5), 1927, 0x52, true, drums.bytes()},
        {"program banks", X3PackProgramBanksDump(programs, X3ProgramBanks::A, 5), 37493, 0x4C, true,
         programs.bankBytes(0) + programs.bankBytes(1)},
        {"combination banks", X3PackCombinationBanksDump(combinations, X3CombinationBanks::A, 5), 31093, 0x4D,
         true, combinations.bankBytes(0) + combinations.bankBytes(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(c.dump.size(), c.length);
        // The channel sits in the low four bits of this byte: 30 and channel 5 give 35.
        EXPECT_EQ(static_cast<quint8>(c.dump[2]), 0x35);
        EXPECT_EQ(c.dump, x3test::buildDump(c.function, c.zeroByte, c.data, 5));
    }
}

TEST(X3Dumps, HeaderCarriesTheGlobalChannel) {
    const X3GlobalRecord global;
    EXPECT_EQ(hexOf(X3PackGlobalDump(global, 0), 0, 6), QByteArray("f0 42 30 35 51 00"));
    // Channels count from 0 here, so 15 is the highest that fits the four bits.
    EXPECT_EQ(hexOf(X3PackGlobalDump(global, 15), 0, 6), QByteArray("f0 42 3f 35 51 00"));
    // The global record packs to exactly four groups: no short group before the F7.
    EXPECT_EQ(X3PackGlobalDump(global, 0).mid(6).size(), 33);
}

TEST(X3Dumps, UnpackersGiveBackWhatWasPacked) {
    const QByteArray program = x3test::patternBytes(164, 1);
    const QByteArray combination = x3test::patternBytes(136, 2);
    const X3GlobalRecord global(x3test::patternBytes(28, 3));
    X3DrumEntries drums;
    drums.setBytes(x3test::patternBytes(1680, 4));

    // The unpackers do not tie a dump to one channel: those with channel 3 in the header are taken
    // too.
    EXPECT_EQ(X3UnpackProgramDump(x3test::buildDump(0x40, false, program, 3)).value(), program);
    EXPECT_EQ(X3UnpackCombinationDump(x3test::buildDump(0x49, false, combination, 3)).value(), combination);
    EXPECT_EQ(X3UnpackGlobalDump(x3test::buildDump(0x51, true, global.bytes())).value().bytes(),
              global.bytes());
    EXPECT_EQ(X3UnpackDrumKitsDump(x3test::buildDump(0x52, true, drums.bytes())).value(), drums);
}

TEST(X3Dumps, BankDumpsSplitIntoBanksAAndB) {
    // 16400 is no multiple of seven (2342 groups and six over), so the border between the banks
    // falls inside a group. The split has to be made on the unpacked bytes, not on the message.
    const QByteArray programs = x3test::patternBytes(32800, 21);
    const auto programPair = X3UnpackProgramBanksDump(x3test::buildDump(0x4C, true, programs));
    ASSERT_TRUE(programPair);
    EXPECT_EQ((*programPair)[0], programs.left(16400));
    EXPECT_EQ((*programPair)[1], programs.mid(16400));

    const QByteArray combinations = x3test::patternBytes(27200, 22);
    const auto combinationPair = X3UnpackCombinationBanksDump(x3test::buildDump(0x4D, true, combinations));
    ASSERT_TRUE(combinationPair);
    EXPECT_EQ((*combinationPair)[0], combinations.left(13600));
    EXPECT_EQ((*combinationPair)[1], combinations.mid(13600));
}

TEST(X3Dumps, BankDumpFromALaterPairRunsOnIntoTheNextBank) {
    const QByteArray fill = MakeInitProgram(X3MakeDefaultEffectBlock());
    X3ProgramBanks banks(fill);
    banks.setRecord(X3ProgramBanks::D, 0, x3test::patternBytes(164, 40));
    // Positions 99 and 100 lie on either side of the cut: a dump from D takes GM up to 99, and one
    // from GM has 100 as the first record of its second half.
    banks.setRecord(X3ProgramBanks::GM, 99, x3test::patternBytes(164, 41));
    banks.setRecord(X3ProgramBanks::GM, 100, x3test::patternBytes(164, 42));
    banks.setRecord(X3ProgramBanks::GM, 135, x3test::patternBytes(164, 43));

    // D and the first 100 GM programs.
    const auto fromD = X3UnpackProgramBanksDump(X3PackProgramBanksDump(banks, X3ProgramBanks::D, 0));
    ASSERT_TRUE(fromD);
    EXPECT_EQ((*fromD)[0], banks.bankBytes(X3ProgramBanks::D));
    EXPECT_EQ((*fromD)[1], banks.bankBytes(X3ProgramBanks::GM).left(16400));
    // From GM: its 136 programs, then fill records up to 200, so the dump keeps its length.
    const QByteArray fromGm = X3PackProgramBanksDump(banks, X3ProgramBanks::GM, 0);
    ASSERT_EQ(fromGm.size(), 37493);
    const auto gm = X3UnpackProgramBanksDump(fromGm);
    ASSERT_TRUE(gm);
    EXPECT_EQ((*gm)[0], banks.bankBytes(X3ProgramBanks::GM).left(16400));
    // 136 - 100 = 36 programs are left for the second half, and 64 fill records complete its 100.
    EXPECT_EQ((*gm)[1].left(36 * 164), banks.bankBytes(X3ProgramBanks::GM).mid(16400));
    EXPECT_EQ((*gm)[1].mid(36 * 164), fill.repeated(64));

    X3CombinationBanks combinations(MakeInitCombination(X3MakeDefaultEffectBlock()));
    // D is the last combination bank, so there is no next bank to run on into, yet the dump has
    // its full length.
    EXPECT_EQ(X3PackCombinationBanksDump(combinations, X3CombinationBanks::D, 0).size(), 31093);
}

TEST(X3Dumps, ShortOrGarbledDumpsAreRefused) {
    const QByteArray program = X3PackProgramDump(x3test::patternBytes(164, 5), 0);
    QByteArray highBit = program;
    // Index 100 is in the packed data, where no byte may have its top bit set.
    highBit[100] = char(0x90);
    QByteArray wrongFunction = program;
    // 49 is the function of a combination dump; the length still fits a program, so only the
    // function gives it away.
    wrongFunction[4] = 0x49;
    QByteArray combinationAsBank = X3PackCombinationDump(QByteArray(136, 'x'), 0);
    const QByteArray drums = x3test::buildDump(0x52, true, QByteArray(1680, '\x01'));
    QByteArray drumsWithEmbeddedEnd = drums;
    // An F7 in the middle does not end the message early: the length is right and the real end is
    // in its place, so this one counts as a data byte out of range.
    drumsWithEmbeddedEnd[500] = char(0xF7);
    // Whole as the X3 takes it, its header and closing byte too: a file of the right length is no dump
    // without them.
    QByteArray statusByteInHeader = program;
    statusByteInHeader[2] = char(0x90);
    QByteArray noStart = program;
    noStart[0] = 0x00;
    QByteArray noEnd = program;
    // Index 193 is the last of the 194 bytes.
    noEnd[193] = 0x00;
    QByteArray globalStatusByteAfterFunction = X3PackGlobalDump(X3GlobalRecord(), 0);
    // Index 5 follows the function byte 51; in dumps without the extra 00, such as a program's,
    // packed data already starts there.
    globalStatusByteAfterFunction[5] = char(0x80);

    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas stored in it cannot capture anything. They
        // bring unpackers with different result types down to one error type, which lets a single
        // table hold all the cases.
        X3DataError (*unpack)(const QByteArray&);
        QByteArray message;
        X3DataError error;
    };
    auto programError = [](const QByteArray& m) { return X3UnpackProgramDump(m).error(); };
    auto combinationError = [](const QByteArray& m) { return X3UnpackCombinationDump(m).error(); };
    auto globalError = [](const QByteArray& m) { return X3UnpackGlobalDump(m).error(); };
    auto drumError = [](const QByteArray& m) { return X3UnpackDrumKitsDump(m).error(); };
    auto programBankError = [](const QByteArray& m) { return X3UnpackProgramBanksDump(m).error(); };
    auto combinationBankError = [](const QByteArray& m) { return X3UnpackCombinationBanksDump(m).error(); };
    // Some messages break more than one rule and so fix the order of the checks. The 37,000 zero
    // bytes have no F0 either but give WrongLength, and program.left(162) has a combination's
    // length and no F7 at its end, yet gives WrongFunction.
    const Case cases[] = {
        {"program of 193 bytes", programError, program.left(193), X3DataError::WrongLength},
        {"program of 195 bytes", programError, program + char(0xF7), X3DataError::WrongLength},
        {"empty message", programError, QByteArray(), X3DataError::WrongLength},
        {"program with a status byte inside", programError, highBit, X3DataError::DataByteOutOfRange},
        {"program labelled combination", programError, wrongFunction, X3DataError::WrongFunction},
        {"program with a status byte in its header", programError, statusByteInHeader, X3DataError::DataByteOutOfRange},
        {"program without its F0", programError, noStart, X3DataError::DataByteOutOfRange},
        {"program without its F7", programError, noEnd, X3DataError::MissingEnd},
        {"global with a status byte after its function", globalError, globalStatusByteAfterFunction,
         X3DataError::DataByteOutOfRange},
        {"combination of 161 bytes", combinationError, combinationAsBank.left(161), X3DataError::WrongLength},
        {"program given as combination", combinationError, program.left(162), X3DataError::WrongFunction},
        {"global of 38 bytes", globalError, X3PackGlobalDump(X3GlobalRecord(), 0).left(38),
         X3DataError::WrongLength},
        {"drum kits with an F7 inside", drumError, drumsWithEmbeddedEnd, X3DataError::DataByteOutOfRange},
        {"drum kits cut short", drumError, drums.left(1926), X3DataError::WrongLength},
        {"program bank of 37,000 bytes", programBankError, QByteArray(37000, '\0'), X3DataError::WrongLength},
        {"combination bank labelled 4C", combinationBankError,
         x3test::buildDump(0x4C, true, QByteArray(27200, '\0')), X3DataError::WrongFunction},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.unpack(c.message), c.error);
    }
    // A failed result is false as a condition and also through ok().
    EXPECT_FALSE(X3UnpackProgramDump(highBit));
    EXPECT_FALSE(X3UnpackProgramBanksDump(QByteArray(37000, '\0')).ok());
}

TEST(X3Dumps, DrumKitShownAfterADrumDump) {
    EXPECT_EQ(X3DrumKitAfterDump(X3ProgramBanks::B), 120);
    // Together with B these are all five program banks, so B alone gives something other than 0;
    // -1, which is no bank, gives 0 as well.
    for (const int bank : {0, 2, 3, 4, -1})
        EXPECT_EQ(X3DrumKitAfterDump(bank), 0) << bank;
}

TEST(X3Dumps, CardNamesKeepOnlyTheNamesCarried) {
    // Names are ten characters each with no separator between them, so three make 30 bytes.
    const QByteArray names = QByteArray("Card Pno 1") + "Card Str 2" + "CardBrass3";
    struct Case {
        const char* what;
        QByteArray message;
        int function;
        int announced;
        QList<QByteArray> names;
    };
    // The result holds as many names as were announced or as arrived whole, whichever is less:
    // with 25 bytes and 3 announced, two names are complete and the last five characters are
    // dropped. The announced count itself is reported as sent, even when it is 9 and only three
    // names came.
    const Case cases[] = {
        {"as announced",
         x3test::buildCardNamesDump(0x45, 3, names),
         0x45,
         3,
         {"Card Pno 1", "Card Str 2", "CardBrass3"}},
        {"announces fewer than carried",
         x3test::buildCardNamesDump(0x47, 2, names),
         0x47,
         2,
         {"Card Pno 1", "Card Str 2"}},
        {"announces more than carried",
         x3test::buildCardNamesDump(0x45, 9, names),
         0x45,
         9,
         {"Card Pno 1", "Card Str 2", "CardBrass3"}},
        {"last name cut short",
         x3test::buildCardNamesDump(0x45, 3, names.left(25)),
         0x45,
         3,
         {"Card Pno 1", "Card Str 2"}},
        {"announces none", x3test::buildCardNamesDump(0x47, 0, names), 0x47, 0, {}},
        {"no data", QByteArray::fromHex("F0423035450002F7"), 0x45, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto result = X3UnpackCardNames(c.message);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->function, c.function);
        EXPECT_EQ(result->announced, c.announced);
        EXPECT_EQ(result->names, c.names);
    }
}

TEST(X3Dumps, GarbledCardNamesAreRefused) {
    QByteArray highBit = x3test::buildCardNamesDump(0x45, 1, "Card Pno 1");
    // Index 9 lies behind the count, in the bytes of the name.
    highBit[9] = char(0xC0);
    struct Case {
        const char* what;
        QByteArray message;
        X3DataError error;
    };
    // Eight bytes, with a count but no names, are still accepted in the test above, so seven are
    // one too few. Functions 45 and 47 pass there as well, while 40 is refused although the rest
    // of the message is well formed.
    const Case cases[] = {
        {"seven bytes", QByteArray::fromHex("F04230354500F7"), X3DataError::WrongLength},
        {"no F7", x3test::buildCardNamesDump(0x45, 1, "Card Pno 1").chopped(1), X3DataError::MissingEnd},
        {"another function", x3test::buildCardNamesDump(0x40, 1, "Card Pno 1"), X3DataError::WrongFunction},
        {"byte above 7F", highBit, X3DataError::DataByteOutOfRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(X3UnpackCardNames(c.message).error(), c.error);
    }
}

TEST(X3Dumps, AllDataAndSequencerDumpsAreKeptWhole) {
    const QByteArray first = QByteArray::fromHex("F042303550") + QByteArray(300, '\x05') + char(0xF7);
    const QByteArray second = QByteArray::fromHex("F042303556") + QByteArray(200, '\x06') + char(0xF7);
    const QByteArray sequencer = QByteArray::fromHex("F042303548") + QByteArray(90, '\x07') + char(0xF7);
    // Old content shows what each function does to the accumulator: 50 clears it and starts
    // afresh, 56 is added behind what is there, and 48 at the end starts afresh again.
    QByteArray accumulator = "old";
    EXPECT_TRUE(X3CollectWholeDump(accumulator, first));
    EXPECT_TRUE(X3CollectWholeDump(accumulator, second));
    EXPECT_EQ(accumulator, first + second);
    // The global dump is a whole message but has function 51, and the next one breaks off after
    // three bytes. Both are refused and must leave what was collected so far as it is.
    EXPECT_FALSE(X3CollectWholeDump(accumulator, X3PackGlobalDump(X3GlobalRecord(), 0)));
    EXPECT_FALSE(X3CollectWholeDump(accumulator, QByteArray::fromHex("F04230")));
    EXPECT_EQ(accumulator, first + second);
    EXPECT_TRUE(X3CollectWholeDump(accumulator, sequencer));
    EXPECT_EQ(accumulator, sequencer);
}

} // namespace
