/*
 * Checks how one performance or patch is lifted out of a bank dump and wrapped as a single dump,
 * with a new header, its own checksum and F7. The other tests cover the checksum alone, the
 * refusal of unsuitable banks and item numbers, and the list entries shown for a bank file
 * together with the names taken back out of them.
 */
#include "velmora/data/BankItems.h"

#include "support/common/QtGtestPrinters.h"
#include "support/velmora/SimulatedWavestation.h"

#include <gtest/gtest.h>

using namespace velmora;

TEST(BankItems, Item12OfAPerformanceBankBecomesASinglePerformanceWithItsOwnChecksum) {
    // Offset 4350 is 6 header bytes plus 12 items of 362. The marks just outside, at 4349 and
    // 4712, would change the copied bytes if the cut were off by one.
    QByteArray bank = wstest::performanceBankDump(1, {}, 0);
    // Item 12's 362 bytes run from byte 4351 (offset 4350); mark both ends and their neighbours.
    bank[4349] = 0x0E;
    bank[4450] = 0x01;
    bank[4711] = 0x02;
    bank[4712] = 0x0D;
    const std::optional<QByteArray> single = SinglePerformanceFromBank(bank, 12, 0x33);
    ASSERT_TRUE(single);
    ASSERT_EQ(single->size(), 371);
    // The given 33 becomes the third byte. Bank and number are both 0, whatever bank and item the
    // data came from.
    EXPECT_EQ(single->left(7), QByteArray::fromHex("F0423328490000"));
    EXPECT_EQ(single->mid(7, 362), bank.mid(4350, 362));
    // At offset 369, after 7 header bytes and 362 of data.
    EXPECT_EQ(quint8(single->at(369)), BankItemChecksum(bank.mid(4350, 362)));
    EXPECT_EQ(quint8(single->at(370)), 0xF7);
    EXPECT_EQ(ItemNameFromDump(ItemKind::Performance, *single), QString("Perf 12").leftJustified(16));
}

TEST(BankItems, APatchOfAPatchBankBecomesASinglePatch) {
    const QByteArray bank = wstest::patchBankDump(0, {"A", "Bright Pad"});
    const std::optional<QByteArray> single = SinglePatchFromBank(bank, 1, 0x30);
    ASSERT_TRUE(single);
    ASSERT_EQ(single->size(), 861);
    EXPECT_EQ(single->left(7), QByteArray::fromHex("F0423028400000"));
    // Item 1 is the second patch, so one item of 852 bytes is skipped after the 6-byte header.
    EXPECT_EQ(single->mid(7, 852), bank.mid(6 + 852, 852));
    EXPECT_EQ(quint8(single->at(860)), 0xF7);
    EXPECT_EQ(ItemNameFromDump(ItemKind::Patch, *single), QString("Bright Pad").leftJustified(16));
}

TEST(BankItems, ChecksumIsTheSumOfLowNibblesModulo128) {
    // The sum wraps at 128: 256 leaves 0, and 481 less 384 leaves 97.
    const struct {
        QByteArray data;
        int checksum;
    } cases[] = {
        {QByteArray(), 0},
        {QByteArray(16, char(0x0F)) + QByteArray(16, char(0x01)), 0}, // 240 + 16 = 256
        {QByteArray(129, char(0xF1)), 1},                            // high nibbles ignored: 129
        {QByteArray(32, char(0x1F)) + QByteArray(1, char(0x01)), 97}, // 480 + 1 = 481
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data.size());
        EXPECT_EQ(BankItemChecksum(c.data), c.checksum);
    }
}

TEST(BankItems, OnlyAWholeBankAndAnItemOfItGiveASingleDump) {
    const QByteArray performances = wstest::performanceBankDump(0);
    const QByteArray patches = wstest::patchBankDump(0);
    // Items count from 0, so 49 and 34 are the last valid ones. A bank one byte short or of the
    // other kind gives nothing.
    EXPECT_TRUE(SinglePerformanceFromBank(performances, 49, 0x30));
    EXPECT_FALSE(SinglePerformanceFromBank(performances, 50, 0x30));
    EXPECT_FALSE(SinglePerformanceFromBank(performances, -1, 0x30));
    EXPECT_FALSE(SinglePerformanceFromBank(performances.left(18107), 0, 0x30));
    EXPECT_FALSE(SinglePerformanceFromBank(patches, 0, 0x30));
    EXPECT_TRUE(SinglePatchFromBank(patches, 34, 0x30));
    EXPECT_FALSE(SinglePatchFromBank(patches, 35, 0x30));
    EXPECT_FALSE(SinglePatchFromBank(performances, 0, 0x30));
    // One byte short of a single patch's 861, which gives an empty name.
    EXPECT_EQ(ItemNameFromDump(ItemKind::Patch, QByteArray(860, 0)), QString());
}

TEST(BankItems, SourceEntriesOfBankFilesAndTheNamesTheyHand) {
    const QStringList performances = bankFileSourceEntries(ItemKind::Performance, wstest::performanceBankDump(0, {"Lead"}));
    ASSERT_EQ(performances.size(), 50);
    EXPECT_EQ(performances[0], "00 " + QString("Lead").leftJustified(16));
    const QStringList patches = bankFileSourceEntries(ItemKind::Patch, wstest::patchBankDump(0, {}));
    ASSERT_EQ(patches.size(), 35);
    // Patch entries carry "IN:" before the number; performance entries start with the number
    // itself.
    EXPECT_EQ(patches[5], "IN:05 " + QString("Patch 05").leftJustified(16));
    EXPECT_TRUE(bankFileSourceEntries(ItemKind::Patch, wstest::performanceBankDump(0)).isEmpty());

    // The name is what follows the first blank, so later blanks, inside or at the end, are kept.
    // An entry with nothing after its blank gives an empty name.
    const struct {
        QString entry;
        QString name;
    } names[] = {{"IN:05 Patch 05   ", "Patch 05   "}, {"05 Lead", "Lead"}, {"17 ", ""}, {"", ""}};
    for (const auto& c : names)
        EXPECT_EQ(nameOfListEntry(c.entry), c.name) << c.entry.toStdString();
}
