/*
 * Checks how files of bank dumps joined end to end are read and how their banks are prepared for
 * sending. The scan cuts a file into rows, and the captions and name lists describe those rows; a
 * separate check accepts files meant to hold a single bank. The remaining tests cover the choice
 * of a destination bank, the header bytes changed for it, and the list of banks that can be
 * received. The dumps come from the simulated synthesizer, and damaged ones are made by changing
 * or cutting its bytes.
 */
#include "velmora/data/AppendedSysexFile.h"

#include "support/common/QtGtestPrinters.h"
#include "support/velmora/SimulatedWavestation.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

// What the scan tests compare of a row: the size stands for the dump's bytes, and `whole` tells a
// complete bank from one cut off by the end of the file. PrintTo lets GoogleTest show a failed row
// as text instead of raw bytes.
struct RowSeen {
    QString caption;
    qsizetype start;
    qsizetype size;
    bool whole;
    friend bool operator==(const RowSeen&, const RowSeen&) = default;
    friend void PrintTo(const RowSeen& r, std::ostream* os) {
        *os << r.caption.toStdString() << " @" << r.start << " " << r.size << (r.whole ? " whole" : " cut");
    }
};

// Runs the scan and asks isWholeBankDump() about each row's own bytes, so both functions are
// checked together.
std::vector<RowSeen> rowsOf(const QByteArray& file) {
    std::vector<RowSeen> seen;
    for (const AppendedRow& row : scanAppendedFile(file))
        seen.push_back({row.caption, row.start, row.dump.size(), isWholeBankDump(row.dump)});
    return seen;
}

} // namespace

TEST(AppendedSysexFile, ScanFindsEachDumpByItsHeaderAndStopsQuietly) {
    const QByteArray performance = wstest::performanceBankDump(0);
    const QByteArray patch = wstest::patchBankDump(1, {}, 5);
    const QByteArray waves = wstest::waveSequenceBankDump(3);
    QByteArray badModel = wstest::performanceBankDump(0);
    // Only the model byte differs from a good header, which normally has 28 here.
    badModel[3] = 0x29;
    QByteArray unknownFunction = wstest::performanceBankDump(0);
    // 49 is the function of a single performance, so the header is well formed but names no bank.
    unknownFunction[4] = 0x49;

    // Starts are offsets in the joined file, so a patch bank after one performance bank starts at
    // 18108. In the two cases that stop the scan a good patch bank follows the bad header: it must
    // not be found, since the scan does not search ahead. A known header with too few bytes behind
    // it still gives a row, here with 20000 of 29828 bytes.
    const struct {
        const char* name;
        QByteArray file;
        std::vector<RowSeen> rows;
    } cases[] = {
        {"performance then patch (offsets from 0)",
         performance + patch,
         {{"Performance Bank 1", 0, 18108, true}, {"Patch Bank 2", 18108, 29828, true}}},
        {"two extra bytes: a header is tried there and fails", performance + QByteArray("\xF0\x42", 2),
         {{"Performance Bank 1", 0, 18108, true}}},
        {"one extra byte", waves + QByteArray(1, char(0xF0)), {{"Wave Seq Bank RC", 0, 17576, true}}},
        {"a bank that runs past the end gets a row it cannot use", performance + patch.left(20000),
         {{"Performance Bank 1", 0, 18108, true}, {"Patch Bank 2", 18108, 20000, false}}},
        {"another model stops the scan", performance + badModel + patch, {{"Performance Bank 1", 0, 18108, true}}},
        {"an unknown function stops the scan", unknownFunction + patch, {}},
        {"an empty file", QByteArray(), {}},
        {"five bytes", QByteArray("\xF0\x42\x30\x28\x4D", 5), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rowsOf(c.file), c.rows);
    }
}

TEST(AppendedSysexFile, ScanStopsAfterTwelveRows) {
    QByteArray file;
    // Thirteen whole banks, one more than the limit, so the missing row can only come from the
    // limit and not from a bad dump.
    for (int i = 0; i < 13; ++i)
        file += wstest::performanceBankDump(i % 2);
    const QList<AppendedRow> rows = scanAppendedFile(file);
    ASSERT_EQ(rows.size(), 12);
    // The last row kept is the twelfth dump, at offset 199188.
    EXPECT_EQ(rows[11].start, 11 * 18108);
}

TEST(AppendedSysexFile, RowCaptionsEndWithTheBankOfTheLowDigitOfByteSix) {
    // Only the low digit counts, so 10 reads as 0 and gives bank 1. Digits 0, 1 and 3 give banks
    // 1, 2 and RC; the others tried here, 2, 4 and B, give bank 3.
    const struct {
        int bankByte;
        QString performance, patch, waves;
    } cases[] = {
        {0x00, "Performance Bank 1", "Patch Bank 1", "Wave Seq Bank 1"},
        {0x01, "Performance Bank 2", "Patch Bank 2", "Wave Seq Bank 2"},
        {0x04, "Performance Bank 3", "Patch Bank 3", "Wave Seq Bank 3"},
        {0x03, "Performance Bank RC", "Patch Bank RC", "Wave Seq Bank RC"},
        {0x0B, "Performance Bank 3", "Patch Bank 3", "Wave Seq Bank 3"},
        {0x02, "Performance Bank 3", "Patch Bank 3", "Wave Seq Bank 3"},
        {0x10, "Performance Bank 1", "Patch Bank 1", "Wave Seq Bank 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bankByte);
        EXPECT_EQ(appendedRowCaption(BankDumpKind::Performance, quint8(c.bankByte)), c.performance);
        EXPECT_EQ(appendedRowCaption(BankDumpKind::Patch, quint8(c.bankByte)), c.patch);
        EXPECT_EQ(appendedRowCaption(BankDumpKind::WaveSequence, quint8(c.bankByte)), c.waves);
    }
}

TEST(AppendedSysexFile, NamesOfEachKindWithBlanksFor7FAndFF) {
    const QStringList performances = appendedBankNames(wstest::performanceBankDump(0, {"\x7FIrst", "Second"}));
    ASSERT_EQ(performances.size(), 50);
    // The 7F becomes a blank and keeps its place, so the name starts with a blank before it is
    // filled up to 16 characters.
    EXPECT_EQ(performances[0], "00 " + QString(" Irst").leftJustified(16));
    EXPECT_EQ(performances[1].left(9), "01 Second");
    EXPECT_EQ(performances[49].left(3), "49 ");

    const QStringList patches = appendedBankNames(wstest::patchBankDump(1, {"Pad"}));
    ASSERT_EQ(patches.size(), 35);
    EXPECT_EQ(patches[0], "00 " + QString("Pad").leftJustified(16));
    EXPECT_EQ(patches[34].left(3), "34 ");

    // Wave-sequence names have 8 characters, not 16. The FF turns into a blank, which looks the
    // same as the padding after "Seq".
    const QStringList waves = appendedBankNames(wstest::waveSequenceBankDump(0, {"Seq\xFF"}));
    ASSERT_EQ(waves.size(), 32);
    EXPECT_EQ(waves[0], "00 " + QString("Seq").leftJustified(8));

    // Without the closing F7 the dump gives no names at all, although the name bytes are
    // untouched. The same holds for its first 100 bytes.
    QByteArray noEnd = wstest::patchBankDump(1);
    noEnd[noEnd.size() - 1] = 0;
    EXPECT_TRUE(appendedBankNames(noEnd).isEmpty());
    EXPECT_TRUE(appendedBankNames(noEnd.left(100)).isEmpty());
}

TEST(AppendedSysexFile, AutomaticBankFilesAndTheirNotice) {
    // The two texts differ only in the blank at the end. Patch bank files get the one without it;
    // the other cases get the one with it, even paths that are not automatic bank files.
    const QString withBlank = "is used by Velmora - You can open it but you cannot append to it! ";
    const QString without = "is used by Velmora - You can open it but you cannot append to it!";
    // The file name must match in full and in case: a lower-case name, a bank 4 and an added .bak
    // are all refused.
    const struct {
        QString path;
        bool automatic;
        QString notice;
    } cases[] = {
        {"/home/u/Performance Bank 1.syx", true, withBlank},
        {"/home/u/Performance Bank RC.syx", true, withBlank},
        {"/home/u/WaveSequence Bank 3.syx", true, withBlank},
        {"/home/u/Patch Bank 2.syx", true, without},
        {"/home/u/Patch Bank RC.syx", true, without},
        {"/home/u/patch bank 2.syx", false, withBlank},
        {"/home/u/Patch Bank 4.syx", false, withBlank},
        {"/home/u/Patch Bank 2.syx.bak", false, withBlank},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(isAutomaticBankFile(c.path), c.automatic);
        EXPECT_EQ(automaticBankFileNotice(c.path), c.notice);
    }
    // Three kinds of bank times the four banks 1, 2, 3 and RC.
    EXPECT_EQ(automaticBankFileNames().size(), 12);
}

TEST(AppendedSysexFile, ASingleBankFileIsTakenOnlyAsItsKindsWholeDump) {
    const QByteArray patch = wstest::patchBankDump(0);
    QByteArray badHeader = wstest::performanceBankDump(0);
    badHeader[1] = 0x41;
    QByteArray shortPatch = patch.left(20000);
    // Ending in F7 and having an allowed length, this file can be refused only because 20000 is
    // not the size of a patch bank.
    shortPatch[19999] = char(0xF7);
    // The length is judged first: 9,999 and 30,001 bytes (29828 + 173) are refused as wrong
    // lengths even though a patch bank's header is in front. Within the limits the dump must have
    // its kind's header and size, with F7 as its last byte. In the last case the file has 18109
    // bytes, enough for a performance bank, but an x stands where F7 belongs.
    const struct {
        const char* name;
        QByteArray file;
        SingleBankRefusal refusal;
        qsizetype taken;
    } cases[] = {
        {"a patch bank", patch, SingleBankRefusal::None, 29828},
        {"a performance bank with a tail", wstest::performanceBankDump(1) + "tail", SingleBankRefusal::None, 18108},
        {"a wave-sequence bank", wstest::waveSequenceBankDump(4), SingleBankRefusal::None, 17576},
        {"9,999 bytes", patch.left(9999), SingleBankRefusal::WrongLength, 0},
        {"30,001 bytes", patch + QByteArray(173, 0), SingleBankRefusal::WrongLength, 0},
        {"a bad header", badHeader, SingleBankRefusal::NotABank, 0},
        {"a 20,000-byte patch bank", shortPatch, SingleBankRefusal::NotABank, 0},
        {"no F7 where the dump ends", wstest::performanceBankDump(0).left(18107) + "xx", SingleBankRefusal::NotABank, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SingleBankCheck check = checkSingleBankFile(c.file);
        EXPECT_EQ(check.refusal, c.refusal);
        EXPECT_EQ(check.dump.size(), c.taken);
        // A refused file has 0 bytes taken, so this also requires an empty dump; an accepted one
        // loses whatever follows the bank.
        EXPECT_EQ(check.dump, c.file.left(c.taken));
    }
}

TEST(AppendedSysexFile, DestinationsPerModelAndTheBar) {
    EXPECT_EQ(bankDestinations(WsModel::SR), (QStringList{"1", "2", "3", "RC"}));
    EXPECT_EQ(bankDestinations(WsModel::AD), (QStringList{"1", "2", "3", "RC"}));
    EXPECT_EQ(bankDestinations(WsModel::EX), (QStringList{"1", "2", "RC"}));
    const struct {
        QString destination;
        // Codes do not follow the order of the list: bank 3 has code 4 and RC has code 3. Unknown
        // text gives no code.
        std::optional<int> code;
    } codes[] = {{"1", 0}, {"2", 1}, {"3", 4}, {"RC", 3}, {"4", std::nullopt}, {"", std::nullopt}};
    for (const auto& c : codes)
        EXPECT_EQ(destinationBankCode(c.destination), c.code) << c.destination.toStdString();

    // The bar counts destinations from 1, and 0 selects none. RC is the last entry, so it is at 4
    // on the SR and A/D but at 3 on the EX, which has no bank 3; reaching it also sends the bar
    // back to 0. Values past RC select nothing.
    const struct {
        WsModel model;
        int value;
        std::optional<QString> destination;
        bool back;
    } bars[] = {
        {WsModel::SR, 0, std::nullopt, false}, {WsModel::SR, 1, "1", false}, {WsModel::SR, 3, "3", false},
        {WsModel::SR, 4, "RC", true},          {WsModel::AD, 4, "RC", true}, {WsModel::SR, 5, std::nullopt, false},
        {WsModel::SR, 13, std::nullopt, false}, {WsModel::EX, 2, "2", false}, {WsModel::EX, 3, "RC", true},
        {WsModel::EX, 4, std::nullopt, false},
    };
    for (const auto& c : bars) {
        SCOPED_TRACE(c.value);
        const DestinationStep step = destinationOfBar(c.value, c.model);
        EXPECT_EQ(step.destination, c.destination);
        EXPECT_EQ(step.barBackToZero, c.back);
    }
}

TEST(AppendedSysexFile, ABankForADestinationGetsTheChannelAndBankByteAndKeepsTheRest) {
    const QByteArray dump = wstest::performanceBankDump(0, {"Card"}, 2);
    // The 35 becomes the third byte and the bank code 3 the sixth. Everything from offset 6 stays,
    // including the checksum, which covers only the data and so remains right.
    const QByteArray sent = bankDumpForDestination(dump, 0x35, 3);
    ASSERT_EQ(sent.size(), 18108);
    EXPECT_EQ(sent.left(6), QByteArray::fromHex("F04235284D03"));
    EXPECT_EQ(sent.mid(6), dump.mid(6));
    EXPECT_EQ(quint8(sent.back()), 0xF7);
}

TEST(AppendedSysexFile, ReceiveListKeepsTwelvePlacesWithBank3EmptyOnTheEx) {
    const QList<ReceiveListEntry> sr = receiveListEntries(WsModel::SR);
    const QList<ReceiveListEntry> ex = receiveListEntries(WsModel::EX);
    ASSERT_EQ(sr.size(), 12);
    ASSERT_EQ(ex.size(), 12);
    const char* texts[12] = {"Performance Bank 1", "Performance Bank 2", "Performance Bank 3",
                             "Performance Bank RC", "Patch Bank 1", "Patch Bank 2", "Patch Bank 3",
                             "Patch Bank RC", "WaveSequence Bank 1", "WaveSequence Bank 2",
                             "WaveSequence Bank 3", "WaveSequence Bank RC"};
    // One request per kind, each serving four entries, while the codes repeat within every kind.
    // Entry 7 is therefore Patch Bank RC, with request 1C and code 3.
    const int requests[3] = {0x1D, 0x1C, 0x0C};
    const int codes[4] = {0, 1, 4, 3};
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sr[i].text, texts[i]);
        // Places 2, 6 and 10 are the bank 3 entries. They stay in the EX list with empty text, so
        // an index means the same bank on both models.
        EXPECT_EQ(ex[i].text, i % 4 == 2 ? QString() : QString(texts[i]));
        EXPECT_EQ(sr[i].request, requests[i / 4]);
        EXPECT_EQ(sr[i].bankCode, codes[i % 4]);
    }
}
