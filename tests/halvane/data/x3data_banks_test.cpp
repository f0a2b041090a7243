/*
 * Checks the in-memory banks, the drum entries, and the all-data image and file made from them.
 * The bank tests work on containers of their own, while the fixture gives each section of the
 * image its own byte pattern, so that a section stored at the wrong place shows up as a mismatch.
 * Data goes from the containers through X3BuildAllDataImage into one image of 61708 bytes, then to
 * a file and back, or through X3SplitAllDataImage into containers again. Splitting, writing and
 * reading all go by length: an image or file that is not exactly that long is refused.
 */
#include "halvane/data/DefaultRecords.h"
#include "halvane/data/X3Banks.h"
#include "support/halvane/X3DumpBuilder.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace halvane;

// Banks A and B of both kinds, the drum entries and the global record, every record different.
struct AllDataFixture : ::testing::Test {
    // Both start full of init records and SetUp overwrites only A and B, so C, D and GM still hold
    // the fill record when a test begins.
    X3ProgramBanks programs{MakeInitProgram(X3MakeDefaultEffectBlock())};
    X3CombinationBanks combinations{MakeInitCombination(X3MakeDefaultEffectBlock())};
    X3DrumEntries drums;
    X3GlobalRecord global{x3test::patternBytes(28, 99)};

    // The quotient is the bank and the remainder the position: i = 157 lands in bank 1 at position
    // 57. Combination seeds start at 500, clear of the program seeds 0 to 199.
    void SetUp() override {
        for (int i = 0; i < 200; ++i) {
            programs.setRecord(i / 100, i % 100, x3test::patternBytes(164, i));
            combinations.setRecord(i / 100, i % 100, x3test::patternBytes(136, 500 + i));
        }
        drums.setBytes(x3test::patternBytes(1680, 77));
    }
};

TEST(X3Banks, EveryBankHoldsItsFullNumberOfRecords) {
    const QByteArray initProgram = MakeInitProgram(X3MakeDefaultEffectBlock());
    const X3ProgramBanks programs(initProgram);
    ASSERT_EQ(programs.bankCount(), 5);
    for (int bank = 0; bank < 4; ++bank)
        EXPECT_EQ(programs.bankSize(bank), 100) << bank;
    EXPECT_EQ(programs.bankSize(X3ProgramBanks::GM), 136);
    EXPECT_EQ(programs.bankBytes(X3ProgramBanks::GM), initProgram.repeated(136));
    const X3CombinationBanks combinations(MakeInitCombination(X3MakeDefaultEffectBlock()));
    ASSERT_EQ(combinations.bankCount(), 4);
    EXPECT_EQ(combinations.bankSize(3), 100);
    // Combinations have no fifth bank; the size of a bank that does not exist is 0.
    EXPECT_EQ(combinations.bankSize(4), 0);
}

TEST(X3Banks, ShortRecordsBecomeTheFillRecordAndLongOnesAreCut) {
    const QByteArray initProgram = MakeInitProgram(X3MakeDefaultEffectBlock());
    X3ProgramBanks programs(initProgram);
    const QByteArray record = x3test::patternBytes(164, 1);
    // An over-long record is stored as its first 164 bytes and the call still returns true, so
    // true does not mean that the bytes were taken as given.
    ASSERT_TRUE(programs.setRecord(X3ProgramBanks::B, 99, record + "tail"));
    EXPECT_EQ(programs.record(X3ProgramBanks::B, 99), record);
    // One missing byte is enough to lose the whole record: the 163 bytes are neither kept nor
    // padded, and the place goes back to the fill record.
    ASSERT_TRUE(programs.setRecord(X3ProgramBanks::B, 99, record.left(163)));
    EXPECT_EQ(programs.record(X3ProgramBanks::B, 99), initProgram);

    // A bank given too few records keeps its size: the missing ones are the fill record.
    ASSERT_TRUE(programs.setBankBytes(X3ProgramBanks::C, record.repeated(3) + record.left(50)));
    EXPECT_EQ(programs.record(X3ProgramBanks::C, 2), record);
    // Position 3 was offered 50 bytes, which is no full record, so it is filled like the places
    // that were offered nothing.
    EXPECT_EQ(programs.record(X3ProgramBanks::C, 3), initProgram);
    EXPECT_EQ(programs.bankBytes(X3ProgramBanks::C).size(), 16400);

    const QByteArray edited = MakeInitProgram(QByteArray(29, '\x09'));
    ASSERT_TRUE(programs.fillBank(X3ProgramBanks::A, edited));
    EXPECT_EQ(programs.bankBytes(X3ProgramBanks::A), edited.repeated(100));
}

TEST(X3Banks, PlacesOutsideTheBanksAreRefused) {
    X3ProgramBanks programs(MakeInitProgram(X3MakeDefaultEffectBlock()));
    const QByteArray before = programs.bankBytes(X3ProgramBanks::A);
    // Each pair is one step outside a limit: banks run from 0 to 4, positions from 0 to 99 in bank
    // A and from 0 to 135 in GM.
    const struct { int bank, position; } places[] = {{-1, 0}, {5, 0}, {0, -1}, {0, 100}, {4, 136}};
    for (const auto& place : places) {
        SCOPED_TRACE(testing::Message() << place.bank << "/" << place.position);
        EXPECT_FALSE(programs.setRecord(place.bank, place.position, QByteArray(164, 'x')));
        // A stored record has 164 bytes, so an empty array can only mean that the place does not
        // exist.
        EXPECT_TRUE(programs.record(place.bank, place.position).isEmpty());
    }
    EXPECT_FALSE(programs.setBankBytes(7, QByteArray()));
    EXPECT_FALSE(programs.fillBank(-1, QByteArray(164, 'x')));
    // Bank A is the one that an index clamped to 0 would have hit, so it shows whether a refused
    // call wrote anything there.
    EXPECT_EQ(programs.bankBytes(X3ProgramBanks::A), before);
    EXPECT_TRUE(programs.record(X3ProgramBanks::GM, 135).size() == 164);
}

TEST(X3Banks, DrumEntriesOfAnotherLengthAreStoredEmpty) {
    X3DrumEntries drums;
    EXPECT_EQ(drums.bytes(), QByteArray(1680, '\0'));
    for (const QByteArray& entry : {QByteArray(), QByteArray(6, '\x05'), QByteArray(8, '\x05')}) {
        // Threes go in first, so that the zeros read back come from the second call and not from
        // an entry that was never touched.
        drums.setEntry(59, QByteArray(7, '\x03'));
        ASSERT_TRUE(drums.setEntry(59, entry));
        // Drum entries differ from bank records here: eight bytes are not cut to seven but become
        // seven zeros, just as short ones do.
        EXPECT_EQ(drums.entry(59), QByteArray(7, '\0')) << entry.size();
    }
    // 239 is the last of the 240 entries of 7 bytes, so it makes up the end of the 1680 bytes.
    ASSERT_TRUE(drums.setEntry(239, QByteArray::fromHex("01020304050607")));
    EXPECT_EQ(drums.bytes().right(7).toHex(), QByteArray("01020304050607"));
    EXPECT_FALSE(drums.setEntry(240, QByteArray(7, '\x01')));
    EXPECT_TRUE(drums.entry(240).isEmpty());
    // The whole block has a stricter rule than a single entry: a wrong length returns false, with
    // no padding.
    EXPECT_FALSE(drums.setBytes(QByteArray(1679, '\x01')));
    EXPECT_EQ(drums.bytes().size(), 1680);
    // Sixty entries to a kit: 3 * 60 = 180.
    EXPECT_EQ(X3DrumEntries::kitFirstEntry(3), 180);
}

// The sections follow each other without a header or gaps: 2 * 16400 bytes of programs, 2 * 13600
// of combinations, 1680 of drum entries and 28 of the global record. That puts their starts at 0,
// 32800, 60000 and 61680.
TEST_F(AllDataFixture, ImageSectionsLieAtTheirOffsets) {
    const QByteArray image = X3BuildAllDataImage(programs, combinations, drums, global);
    ASSERT_EQ(image.size(), 61708);
    EXPECT_EQ(image.mid(0, 164), programs.record(X3ProgramBanks::A, 0));
    EXPECT_EQ(image.mid(164 * 99, 164), programs.record(X3ProgramBanks::A, 99));
    EXPECT_EQ(image.mid(16400, 164), programs.record(X3ProgramBanks::B, 0));
    EXPECT_EQ(image.mid(32800 - 164, 164), programs.record(X3ProgramBanks::B, 99));
    EXPECT_EQ(image.mid(32800, 136), combinations.record(X3CombinationBanks::A, 0));
    EXPECT_EQ(image.mid(32800 + 136 * 7, 136), combinations.record(X3CombinationBanks::A, 7));
    EXPECT_EQ(image.mid(46400, 136), combinations.record(X3CombinationBanks::B, 0));
    EXPECT_EQ(image.mid(60000 - 136, 136), combinations.record(X3CombinationBanks::B, 99));
    EXPECT_EQ(image.mid(60000, 7), drums.entry(0));
    EXPECT_EQ(image.mid(60000 + 7 * 239, 7), drums.entry(239));
    EXPECT_EQ(image.mid(61680), global.bytes());
}

TEST_F(AllDataFixture, BuildThenSplitGivesBackEverySection) {
    const QByteArray image = X3BuildAllDataImage(programs, combinations, drums, global);
    X3ProgramBanks programsBack(MakeInitProgram(X3MakeDefaultEffectBlock()));
    X3CombinationBanks combinationsBack(MakeInitCombination(X3MakeDefaultEffectBlock()));
    // A marker that the split must leave alone, since the image carries only banks A and B.
    programsBack.setRecord(X3ProgramBanks::C, 5, x3test::patternBytes(164, 3000));
    X3DrumEntries drumsBack;
    X3GlobalRecord globalBack;
    ASSERT_TRUE(X3SplitAllDataImage(image, programsBack, combinationsBack, drumsBack, globalBack));
    for (const int bank : {0, 1}) {
        EXPECT_EQ(programsBack.bankBytes(bank), programs.bankBytes(bank)) << bank;
        EXPECT_EQ(combinationsBack.bankBytes(bank), combinations.bankBytes(bank)) << bank;
    }
    EXPECT_EQ(programsBack.record(X3ProgramBanks::C, 5), x3test::patternBytes(164, 3000)); // not in the image
    EXPECT_EQ(drumsBack, drums);
    EXPECT_EQ(globalBack.bytes(), global.bytes());
    EXPECT_EQ(X3BuildAllDataImage(programsBack, combinationsBack, drumsBack, globalBack), image);
}

TEST_F(AllDataFixture, ImageOfAnotherLengthChangesNothing) {
    const QByteArray image = X3BuildAllDataImage(programs, combinations, drums, global);
    for (const qsizetype length : {qsizetype(0), qsizetype(61707), qsizetype(61709)}) {
        SCOPED_TRACE(length);
        const QByteArray other = QByteArray(length, '\x01');
        // The fixture's own containers are the targets, so a split that stored a section before
        // checking the length would show in the rebuilt image.
        EXPECT_FALSE(X3SplitAllDataImage(other, programs, combinations, drums, global));
        EXPECT_EQ(X3BuildAllDataImage(programs, combinations, drums, global), image);
    }
}

TEST_F(AllDataFixture, AllDataFileIsTheImageByteForByte) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("bank._x3");
    const QByteArray image = X3BuildAllDataImage(programs, combinations, drums, global);
    ASSERT_TRUE(X3WriteAllDataFile(path, image));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), image);
    const auto read = X3ReadAllDataFile(path);
    // Stops the test if reading failed, as the next line takes the value out of the result.
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, image);
}

TEST(X3AllDataFile, FilesOfAnotherLengthAreRefused) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* name;
        qsizetype length; // -1: no file
        X3DataError error;
    };
    // A missing file gives the same error as an empty one, so the code alone does not tell them
    // apart; FileUnreadable comes up below for a path that exists but is a directory.
    const Case cases[] = {{"missing._x3", -1, X3DataError::WrongLength},
                          {"short._x3", 61707, X3DataError::WrongLength},
                          {"long._x3", 61709, X3DataError::WrongLength},
                          {"empty._x3", 0, X3DataError::WrongLength}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(c.name);
        if (c.length >= 0) {
            ASSERT_TRUE(writeWholeFile(path, QByteArray(c.length, '\x01')));
        }
        const auto read = X3ReadAllDataFile(path);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error(), c.error);
    }
    // Any content of the right length is an all-data file.
    const QString any = dir.filePath("any._x3");
    ASSERT_TRUE(writeWholeFile(any, QByteArray(61708, '\xFF')));
    EXPECT_TRUE(X3ReadAllDataFile(any));
    // A directory cannot be read as a file.
    EXPECT_EQ(X3ReadAllDataFile(dir.path()).error(), X3DataError::FileUnreadable);
}

TEST(X3AllDataFile, AFailedWriteKeepsTheOldFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("_x3.dat");
    const QByteArray good(61708, '\x2A');
    ASSERT_TRUE(X3WriteAllDataFile(path, good));
    // Refused for its length alone, one byte short, and the file already at the path stays in
    // place.
    EXPECT_FALSE(X3WriteAllDataFile(path, QByteArray(61707, '\x01')));
    // Folders in the path are not created, so this fails although the image itself has the right
    // length.
    EXPECT_FALSE(X3WriteAllDataFile(dir.filePath("no/such/folder/_x3.dat"), good));
    const auto read = X3ReadAllDataFile(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, good);
}

} // namespace
