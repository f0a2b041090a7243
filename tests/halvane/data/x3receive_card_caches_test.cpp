/*
 * Checks the two cache files that keep the card banks between runs: prgcard.dat with program banks
 * C, D and GM, and cmbcard.dat with combination banks C and D. Loading copies whole records in
 * that order and puts init records where the file has none; writing joins the banks the same way.
 * Both work on the shared state and find their files through the home variable, so the fixture
 * points that at a temporary folder and resets the state around each test.
 */
#include "halvane/data/CardCaches.h"

#include "halvane/State.h"
#include "halvane/data/DefaultRecords.h"
#include "halvane/data/ProgramFolder.h"
#include "halvane/main/StartUp.h"
#include "support/halvane/X3DumpBuilder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace halvane;

namespace {

class X3CardCaches : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        // Set before any load or write, because the cache functions called without a path look for
        // their files in this folder.
        qputenv(halvane::X3HomeVariable, home.path().toLocal8Bit());
        // The state is global, so what an earlier test left in it would otherwise show up here.
        state() = HalvaneState{};
        state().X3CurrentEffectBlock = X3MakeDefaultEffectBlock();
    }
    void TearDown() override {
        state() = HalvaneState{};
        qunsetenv(halvane::X3HomeVariable);
    }

    QString path(const char* name) const { return QDir(home.path()).filePath(name); }
    // The file object closes at the end of the function, so the bytes are on disk before the cache
    // is loaded.
    void write(const char* name, const QByteArray& bytes) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    // An absent file gives a marker text, which a failed comparison then prints, so it cannot be
    // taken for an empty file.
    QByteArray read(const char* name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    QTemporaryDir home;
    // Built from the same default effect block that the tests pass to the loader, so filled-in
    // records can be compared byte for byte.
    const QByteArray initProgram = MakeInitProgram(X3MakeDefaultEffectBlock());
    const QByteArray initCombination = MakeInitCombination(X3MakeDefaultEffectBlock());
};

TEST_F(X3CardCaches, AWholeProgramCacheFillsBanksCDAndGmRecordForRecord) {
    // 55104 bytes are 336 records of 164: 100 for C, 100 for D and 136 for GM. C starts at byte 0,
    // D at 16400 and GM at 32800.
    const QByteArray cache = x3test::patternBytes(55104, 1);
    write("prgcard.dat", cache);
    // Taken before loading, to show that the cache leaves the internal bank A as it was.
    const QByteArray bankA = state().programBanks.bankBytes(X3ProgramBanks::A);

    LoadProgramCardCache(state().programBanks, initProgram);

    const X3ProgramBanks& banks = state().programBanks;
    EXPECT_EQ(banks.bankBytes(X3ProgramBanks::C), cache.left(16400));
    EXPECT_EQ(banks.bankBytes(X3ProgramBanks::D), cache.mid(16400, 16400));
    EXPECT_EQ(banks.bankBytes(X3ProgramBanks::GM), cache.mid(32800));
    // Record 201, the first GM program, starts at byte 32,801 of the file.
    EXPECT_EQ(banks.record(X3ProgramBanks::GM, 0), cache.mid(32800, 164));
    EXPECT_EQ(banks.record(X3ProgramBanks::GM, 135), cache.right(164));
    EXPECT_EQ(banks.bankBytes(X3ProgramBanks::A), bankA);
}

TEST_F(X3CardCaches, AWholeCombinationCacheFillsBanksCAndD) {
    // 200 records of 136 bytes, 13600 for each bank.
    const QByteArray cache = x3test::patternBytes(27200, 2);
    write("cmbcard.dat", cache);

    LoadCombinationCardCache(state().combinationBanks, initCombination);

    EXPECT_EQ(state().combinationBanks.bankBytes(X3CombinationBanks::C), cache.left(13600));
    EXPECT_EQ(state().combinationBanks.bankBytes(X3CombinationBanks::D), cache.mid(13600));
}

// 150 whole programs fill bank C and slots 0 to 49 of D. The half record is dropped, not padded,
// so D 50 is already an init record. Likewise the ten spare bytes of the combination file leave C
// 30 as an init record.
TEST_F(X3CardCaches, ATruncatedCacheFillsTheRecordsItLacksWithInitRecords) {
    // 150 whole program records and half of the 151st.
    const QByteArray cache = x3test::patternBytes(164 * 150 + 82, 3);
    write("prgcard.dat", cache);
    // 30 whole combination records and 10 bytes of the next.
    const QByteArray combinations = x3test::patternBytes(136 * 30 + 10, 4);
    write("cmbcard.dat", combinations);

    X3LoadCardCaches(X3MakeDefaultEffectBlock());

    const X3ProgramBanks& programs = state().programBanks;
    EXPECT_EQ(programs.bankBytes(X3ProgramBanks::C), cache.left(16400));
    EXPECT_EQ(programs.record(X3ProgramBanks::D, 49), cache.mid(164 * 149, 164));
    EXPECT_EQ(programs.record(X3ProgramBanks::D, 50), initProgram);
    EXPECT_EQ(programs.record(X3ProgramBanks::D, 99), initProgram);
    EXPECT_EQ(programs.bankBytes(X3ProgramBanks::GM), initProgram.repeated(136));

    const X3CombinationBanks& combis = state().combinationBanks;
    EXPECT_EQ(combis.record(X3CombinationBanks::C, 29), combinations.mid(136 * 29, 136));
    EXPECT_EQ(combis.record(X3CombinationBanks::C, 30), initCombination);
    EXPECT_EQ(combis.bankBytes(X3CombinationBanks::D), initCombination.repeated(100));
}

TEST_F(X3CardCaches, WithoutCachesTheCardBanksAndCurrentItemsAreInitRecords) {
    // An empty file must have the same effect as an absent one.
    for (const bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "empty files" : "no files");
        // Pattern bytes put in before loading show that the current items are replaced too, not
        // only the banks.
        state().X3CurrentProgram = x3test::patternBytes(164, 5);
        state().X3CurrentCombination = x3test::patternBytes(136, 6);
        if (empty) {
            write("prgcard.dat", {});
            write("cmbcard.dat", {});
        }

        X3LoadCardCaches(X3MakeDefaultEffectBlock());

        EXPECT_EQ(state().programBanks.bankBytes(X3ProgramBanks::C), initProgram.repeated(100));
        EXPECT_EQ(state().programBanks.bankBytes(X3ProgramBanks::D), initProgram.repeated(100));
        EXPECT_EQ(state().programBanks.bankBytes(X3ProgramBanks::GM), initProgram.repeated(136));
        EXPECT_EQ(state().combinationBanks.bankBytes(X3CombinationBanks::C), initCombination.repeated(100));
        EXPECT_EQ(state().combinationBanks.bankBytes(X3CombinationBanks::D), initCombination.repeated(100));
        EXPECT_EQ(state().X3CurrentProgram, initProgram);
        EXPECT_EQ(state().X3CurrentCombination, initCombination);
    }
}

// The file is 5000 bytes too long; GM must still end with the last of the 55104 bytes.
TEST_F(X3CardCaches, BytesPastTheFullLengthAreNotTaken) {
    const QByteArray cache = x3test::patternBytes(55104, 7);
    write("prgcard.dat", cache + x3test::patternBytes(5000, 8));
    LoadProgramCardCache(state().programBanks, initProgram);
    EXPECT_EQ(state().programBanks.bankBytes(X3ProgramBanks::GM), cache.mid(32800));
}

TEST_F(X3CardCaches, WritingJoinsTheCardBanksInOrderAndReadsBackTheSame) {
    X3ProgramBanks& programs = state().programBanks;
    X3CombinationBanks& combinations = state().combinationBanks;
    // GM has 136 records and the others 100, so the length comes from bankSize. The seed differs
    // by bank, which makes a wrong order visible.
    for (int bank = 0; bank <= X3ProgramBanks::GM; ++bank)
        programs.setBankBytes(bank, x3test::patternBytes(164 * programs.bankSize(bank), 10 + bank));
    for (int bank = 0; bank <= X3CombinationBanks::D; ++bank)
        combinations.setBankBytes(bank, x3test::patternBytes(13600, 20 + bank));
    // The old content must be replaced, not added to.
    write("prgcard.dat", "an older cache");

    ASSERT_TRUE(WriteProgramCardCache(programs));
    ASSERT_TRUE(WriteCombinationCardCache(combinations));

    EXPECT_EQ(read("prgcard.dat"), programs.bankBytes(X3ProgramBanks::C) +
                                       programs.bankBytes(X3ProgramBanks::D) +
                                       programs.bankBytes(X3ProgramBanks::GM));
    EXPECT_EQ(read("cmbcard.dat"),
              combinations.bankBytes(X3CombinationBanks::C) + combinations.bankBytes(X3CombinationBanks::D));

    // Starts with init records everywhere. Bank A still holds them afterwards, so the read touched
    // only the card banks.
    X3ProgramBanks readBack(initProgram);
    EXPECT_EQ(X3ReadProgramCardCache(path("prgcard.dat"), readBack, initProgram), X3CardCacheRead::Full);
    for (int bank = X3ProgramBanks::C; bank <= X3ProgramBanks::GM; ++bank)
        EXPECT_EQ(readBack.bankBytes(bank), programs.bankBytes(bank));
    EXPECT_EQ(readBack.bankBytes(X3ProgramBanks::A), initProgram.repeated(100));
}

TEST_F(X3CardCaches, AFailedWriteSaysSoAndCreatesNothing) {
    // A plain file stands where the path needs a folder, so nothing can be created beneath it and
    // the write has to report failure.
    const QString blocked = path("not-a-folder");
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_FALSE(X3WriteProgramCardCache(blocked + "/prgcard.dat", state().programBanks));
    EXPECT_FALSE(QFile::exists(blocked + "/prgcard.dat"));
}

} // namespace
