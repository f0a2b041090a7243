/*
 * Checks the directory of wave names, which lists 484 ROM waves and then the wave sequence banks
 * of the model, 32 entries each. The file has one layout for all models, that of the SR with 868
 * records of 18 bytes, so a shorter model list has to skip the blocks it lacks. Loading, replacing
 * a bank and writing records all keep each text in its own slot and fall back on a placeholder
 * where a text is absent or belongs elsewhere. The last test turns an entry into the values that
 * select its wave.
 */
#include "velmora/data/WaveDirectory.h"

#include "support/common/QtGtestPrinters.h"

#include <gtest/gtest.h>

#include <optional>

using namespace velmora;

namespace {

QByteArray record(const char* text) {
    // Padding only lengthens: a text longer than the record would come back uncut.
    return QByteArray(text).leftJustified(WaveNameRecordLength, ' ');
}

// Record r (from 1) of a file.
QByteArray recordOf(const QByteArray& file, int r) {
    // Records count from 1 but bytes from 0, so record 517 starts at 516 * 18.
    return file.mid(qsizetype(r - 1) * WaveNameRecordLength, WaveNameRecordLength);
}

} // namespace

TEST(WaveDirectory, EachModelListsItsBanksAfterTheRomWaves) {
    const struct {
        WsModel model;
        // The count is 484 plus 32 for each bank: 12 banks give 868, 5 give 644 and 4 give 612.
        int entries;
        QStringList tags;
        QList<int> bases;
    } cases[] = {
        {WsModel::SR,
         868,
         {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "RC"},
         {484, 516, 548, 580, 612, 644, 676, 708, 740, 772, 804, 836}},
        {WsModel::AD, 644, {"01", "02", "03", "11", "RC"}, {484, 516, 548, 580, 612}},
        {WsModel::EX, 612, {"01", "02", "11", "RC"}, {484, 516, 548, 580}},
        // Any other model value counts as the EX, as everywhere in the program.
        {static_cast<WsModel>(7), 612, {"01", "02", "11", "RC"}, {484, 516, 548, 580}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.model));
        EXPECT_EQ(waveDirectoryEntries(c.model), c.entries);
        QStringList tags;
        QList<int> bases;
        for (const WaveSequenceBankSlot& bank : waveSequenceBanks(c.model)) {
            tags << bank.tag;
            bases << bank.listBase;
        }
        EXPECT_EQ(tags, c.tags);
        EXPECT_EQ(bases, c.bases);
    }
    // The tags' BankCodes as the wave selection sends them.
    QList<int> codes;
    for (const WaveSequenceBankSlot& bank : waveSequenceBanks(WsModel::SR))
        codes << bank.bankCode;
    // The codes do not rise with the list: bank 03 has code 4, while 11 and RC, at the end of the
    // list, have codes 2 and 3. A slot's place in the list therefore cannot stand in for its code.
    EXPECT_EQ(codes, (QList<int>{0, 1, 4, 5, 6, 7, 8, 9, 10, 11, 2, 3}));
}

TEST(WaveDirectory, PositionsAndRecordsMapBothWays) {
    const std::optional<int> none;
    const struct {
        WsModel model;
        int position;
        // Positions count from 0 and records from 1. The A/D lacks banks 04 to 10, which is 7 * 32
        // = 224 records, so its position 580 is record 580 + 1 + 224 = 805. The EX lacks 03 as
        // well and skips 256.
        std::optional<int> record;
    } cases[] = {
        {WsModel::SR, 0, 1},     {WsModel::SR, 483, 484}, {WsModel::SR, 484, 485}, {WsModel::SR, 867, 868},
        {WsModel::SR, 868, none}, {WsModel::SR, -1, none},
        // A/D: q + 1 below 580, q + 225 from there (banks "11" and "RC").
        {WsModel::AD, 579, 580}, {WsModel::AD, 580, 805}, {WsModel::AD, 612, 837}, {WsModel::AD, 643, 868},
        {WsModel::AD, 644, none},
        // EX: q + 1 below 548, q + 257 from there.
        {WsModel::EX, 547, 548}, {WsModel::EX, 548, 805}, {WsModel::EX, 580, 837}, {WsModel::EX, 611, 868},
        {WsModel::EX, 612, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << int(c.model) << " position " << c.position);
        EXPECT_EQ(waveRecordOfPosition(c.position, c.model), c.record);
        if (c.record) {
            EXPECT_EQ(wavePositionOfRecord(*c.record, c.model), c.position);
        }
    }
    // Blocks the model does not list have no position; nor has anything outside the file.
    for (int record : {581, 612, 804})
        EXPECT_EQ(wavePositionOfRecord(record, WsModel::AD), none) << record;
    for (int record : {549, 580, 804})
        EXPECT_EQ(wavePositionOfRecord(record, WsModel::EX), none) << record;
    for (int record : {0, 869})
        EXPECT_EQ(wavePositionOfRecord(record, WsModel::SR), none) << record;
}

TEST(WaveDirectory, APlaceholderFileHoldsEverySlotOfTheSr) {
    const QByteArray file = placeholderWaveDirectoryFile();
    ASSERT_EQ(file.size(), 15624);
    // A ROM wave's number is its position plus 32, so position 0 is R 032 and position 483 is R
    // 515.
    EXPECT_EQ(recordOf(file, 1), "R 032             ");
    EXPECT_EQ(recordOf(file, 484), "R 515             ");
    EXPECT_EQ(recordOf(file, 485), "S:01:00           ");
    EXPECT_EQ(recordOf(file, 805), "S:11:00           ");
    EXPECT_EQ(recordOf(file, 837), "S:RC:00           ");
    EXPECT_EQ(recordOf(file, 868), "S:RC:31           ");
    // Every model reads its own slots from it.
    for (WsModel model : {WsModel::SR, WsModel::AD, WsModel::EX}) {
        WaveDirectory directory;
        directory.load(file, model);
        ASSERT_EQ(directory.count(), waveDirectoryEntries(model));
        for (int position = 0; position < directory.count(); ++position)
            ASSERT_EQ(directory.entry(position).toLatin1(), waveSlotPlaceholder(position, model)) << position;
    }
}

// A damaged file cannot shift the directory: a blank record, a record of another slot and a cut
// block each leave their own slot's placeholder, and every other record keeps its place.
TEST(WaveDirectory, RecordsThatAreNotTheirSlotsOwnGiveWayToPlaceholders) {
    QByteArray file = placeholderWaveDirectoryFile();
    for (int r = 1; r <= 868; ++r) {
        QByteArray own = recordOf(file, r).trimmed() + " own";
        // Each record now differs from its placeholder, so the checks below can tell a kept record
        // from a replaced one.
        file.replace(qsizetype(r - 1) * 18, 18, own.leftJustified(18, ' '));
    }
    file.replace(9 * 18, 18, QByteArray(18, ' '));   // record 10
    // Record 500 is position 499, which is 484 + 15 and so slot S:01:15. A text that names bank 02
    // does not fit there.
    file.replace(499 * 18, 18, record("S:02:03 x")); // record 500 holds position 515's text
    file.replace(1 * 18, 18, record("R 033x"));      // its own number: a name may follow at once
    // Record 866 starts at byte 15570 and the file now ends at 15584. The 14 bytes left still hold
    // its whole text, yet a record that is not complete counts as absent.
    file.truncate(file.size() - 40);                 // record 866 cut, 867 and 868 missing

    WaveDirectory directory;
    directory.load(file, WsModel::SR);
    ASSERT_EQ(directory.count(), 868);
    EXPECT_EQ(directory.entry(0), "R 032 own         ");
    EXPECT_EQ(directory.entry(1), "R 033x            ");
    EXPECT_EQ(directory.entry(9), "R 041             ");
    EXPECT_EQ(directory.entry(499), "S:01:15           ");
    EXPECT_EQ(directory.entry(515), "S:01:31 own       ");
    EXPECT_EQ(directory.entry(864), "S:RC:28 own       ");
    EXPECT_EQ(directory.entry(865), "S:RC:29           ");
    EXPECT_EQ(directory.entry(866), "S:RC:30           ");
    EXPECT_EQ(directory.entry(867), "S:RC:31           ");

    // The A/D takes the card from the same block of the file.
    directory.load(file, WsModel::AD);
    ASSERT_EQ(directory.count(), 644);
    EXPECT_EQ(directory.entry(580), "S:11:00 own       ");
    EXPECT_EQ(directory.entry(640), "S:RC:28 own       ");
    EXPECT_EQ(directory.entry(641), "S:RC:29           ");

    // Nothing at all: placeholders only.
    directory.load({}, WsModel::EX);
    ASSERT_EQ(directory.count(), 612);
    EXPECT_EQ(directory.entry(548), "S:11:00           ");
    // A position on either side of the list gives an empty text, not a placeholder.
    EXPECT_EQ(directory.entry(612), "");
    EXPECT_EQ(directory.entry(-1), "");
}

TEST(WaveDirectory, TextsFitOnlyTheirOwnSlot) {
    const struct {
        const char* text;
        int position;
        WsModel model;
        // The same text can fit on one model and not on another: position 580 is S:04:00 on the
        // SR, S:11:00 on the A/D and S:RC:00 on the EX.
        bool fits;
    } cases[] = {
        {"R 032", 0, WsModel::SR, true},
        {"R-032 Pad", 0, WsModel::SR, true}, // the second character is the name's
        {"R032 Pad", 0, WsModel::SR, false},
        {"R 033", 0, WsModel::SR, false},
        {"S 032", 0, WsModel::SR, false},
        {"R 03", 0, WsModel::SR, false},
        {"S:01:00 Sweeper ", 484, WsModel::SR, true},
        {"S:01:01 Sweeper ", 484, WsModel::SR, false},
        {"S:11:00", 580, WsModel::AD, true},
        {"S:04:00", 580, WsModel::AD, false},
        {"S:RC:00", 580, WsModel::EX, true},
        {"S:RC:00", 580, WsModel::SR, false},
        {"S:RC:0", 580, WsModel::EX, false},
        {"S:RC:00", 612, WsModel::EX, false}, // past the EX's last entry
    };
    for (const auto& c : cases)
        EXPECT_EQ(fitsWaveSlot(c.text, c.position, c.model), c.fits) << c.text << " at " << c.position;
}

TEST(WaveDirectory, ABanksNewEntriesReplaceItsOwnSlotsOnly) {
    WaveDirectory directory;
    directory.load(placeholderWaveDirectoryFile(), WsModel::AD);
    QStringList texts;
    // arg() fills both %1 markers with the same two-digit number, so entry 7 reads S:RC:07 Name
    // 07.
    for (int n = 0; n < 32; ++n)
        texts << QStringLiteral("S:RC:%1 Name %1").arg(n, 2, 10, QChar('0'));
    texts[5] = "S:01:05 Stray"; // another bank's entry
    texts.removeLast();         // one missing

    // The argument is the bank code, not the place in the model's list: code 3 is RC at base 612,
    // whereas the fourth A/D bank is 11 at base 580.
    const auto bank = directory.replaceBank(3, texts);
    ASSERT_TRUE(bank);
    EXPECT_EQ(bank->listBase, 612);
    EXPECT_EQ(directory.entry(611), "S:11:31           ");
    // An accepted text is kept as it was given, without padding to 18 characters; only the
    // placeholders are padded.
    EXPECT_EQ(directory.entry(612), "S:RC:00 Name 00");
    // Slot 612 + 5 was offered a text of bank 01 and goes back to its placeholder, as does slot
    // 643, for which the list had no text.
    EXPECT_EQ(directory.entry(617), "S:RC:05           ");
    EXPECT_EQ(directory.entry(642), "S:RC:30 Name 30");
    EXPECT_EQ(directory.entry(643), "S:RC:31           ");
    EXPECT_EQ(directory.count(), 644);

    // A bank the model does not list changes nothing.
    const QStringList before = directory.entries();
    // Code 5 is bank 04, which the A/D does not have.
    EXPECT_EQ(directory.replaceBank(5, texts), std::nullopt);
    EXPECT_EQ(directory.entries(), before);
    // Code 0 is the first bank, so it is the empty directory that causes the refusal here.
    EXPECT_EQ(WaveDirectory().replaceBank(0, texts), std::nullopt); // nothing loaded yet
}

TEST(WaveDirectory, RecordWritesCompleteAShortFileWithPlaceholders) {
    const QList<QByteArray> two{"S:02:00 Strings", "S:02:01 A very long sequence name"};
    const struct {
        const char* what;
        QByteArray existing;
    } cases[] = {
        {"missing", {}},
        {"two records", record("R 032 Mine") + record("R 033 Mine")},
        {"a record and a half", record("R 032 Mine") + "R 033 M"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Record 517 is 484 + 32 + 1, the first of bank 02, so both texts land in the slots they
        // name.
        const QByteArray file = waveDirectoryFileWith(c.existing, 517, two);
        ASSERT_EQ(file.size(), 15624);
        EXPECT_EQ(recordOf(file, 1), c.existing.isEmpty() ? record("R 032") : record("R 032 Mine"));
        // Only the case with 36 bytes has a whole second record. The 7 bytes of the half record
        // are dropped for the placeholder.
        EXPECT_EQ(recordOf(file, 2), c.existing.size() == 36 ? record("R 033 Mine") : record("R 033"));
        EXPECT_EQ(recordOf(file, 516), record("S:01:31"));
        EXPECT_EQ(recordOf(file, 517), record("S:02:00 Strings"));
        // A text longer than 18 characters is cut, so it cannot run into record 519.
        EXPECT_EQ(recordOf(file, 518), "S:02:01 A very lon");
        EXPECT_EQ(recordOf(file, 868), record("S:RC:31"));
    }
    // A whole file keeps every other record and whatever follows the last one.
    const QByteArray whole = placeholderWaveDirectoryFile() + "tail";
    const QByteArray rewritten = waveDirectoryFileWith(whole, 868, {"S:RC:31 Last"});
    // 15606 is 867 * 18, the start of the last record; the four bytes after the layout stay behind
    // it.
    EXPECT_EQ(rewritten, whole.left(15606) + record("S:RC:31 Last") + "tail");
    // Records outside the file's layout are refused.
    EXPECT_EQ(waveDirectoryFileWith(whole, 0, two), QByteArray());
    // Two records from 868 on would need a record 869, so nothing is written, not even the one
    // that would fit.
    EXPECT_EQ(waveDirectoryFileWith(whole, 868, two), QByteArray());
}

TEST(WaveDirectory, TheChoiceOfAnEntryIsItsWaveAndForASequenceItsBank) {
    const std::optional<WaveChoice> none;
    const struct {
        const char* entry;
        int position;
        // The first value is the wave number and the second the bank code, each after a plus sign.
        // A ROM wave has no bank and loses its leading zero, while a sequence number keeps two
        // digits: S:03:00 gives +00 and +4, because bank 03 has code 4.
        std::optional<WaveChoice> choice;
    } cases[] = {
        {"R 032", 0, WaveChoice{"+32", {}}},
        {"R 515 Last wave", 483, WaveChoice{"+515", {}}},
        {"S:01:07 Seq", 491, WaveChoice{"+07", "+0"}},
        {"S:03:00", 548, WaveChoice{"+00", "+4"}},
        {"S:04:31", 611, WaveChoice{"+31", "+5"}},
        {"S:08:01", 708, WaveChoice{"+01", "+9"}},
        {"S:09:05 Sweep", 745, WaveChoice{"+05", "+10"}},
        {"S:10:05", 777, WaveChoice{"+05", "+11"}},
        {"S:11:12", 560, WaveChoice{"+12", "+2"}},
        {"S:RC:31", 867, WaveChoice{"+31", "+3"}},
        {"S:12:00", 600, none},
        {"", -1, none},
        {"  R 032", 0, none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(waveChoiceOfEntry(c.entry, c.position), c.choice) << c.entry;
}
