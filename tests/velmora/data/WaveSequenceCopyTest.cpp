/*
 * Checks the conversions behind copying one wave sequence to another slot: which list positions
 * may be written on each model, how bank texts become codes, and which parameter changes carry the
 * copy. The codes tested for source and destination banks turn up again as values in the four
 * changes. A bank or entry text that cannot be read gives an empty result, and then no changes are
 * built either.
 */
#include "velmora/data/WaveSequenceCopy.h"

#include <gtest/gtest.h>

using namespace velmora;

TEST(WaveSequenceCopy, DestinationsAreTheWritableSlotsOfTheModel) {
    const struct {
        WsModel model;
        int count;
        // On EX the card follows the first 64 entries directly, so this equals the card position
        // (580). On SR and AD 32 more entries, indices 64 to 95, come before the card.
        int ram3; // the position of list index 64
        int card; // the position of the card's slot 00
        int cardIndex;
    } cases[] = {
        {WsModel::SR, 128, 548, 836, 96}, {WsModel::AD, 128, 548, 612, 96}, {WsModel::EX, 96, 580, 580, 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.model));
        const QList<int> positions = copyDestinationPositions(c.model);
        ASSERT_EQ(positions.size(), c.count);
        EXPECT_EQ(positions[0], 484);
        EXPECT_EQ(positions[63], 547);
        EXPECT_EQ(positions[64], c.ram3);
        EXPECT_EQ(positions[c.cardIndex], c.card);
        EXPECT_EQ(positions.last(), c.card + 31);
    }
    // Index 101 is card slot 5 on SR: 101 - 96 = 5, and 836 + 5 = 841.
    EXPECT_EQ(copyDestinationPositions(WsModel::SR)[101], 841);
}

TEST(WaveSequenceCopy, BankCodesOfSourceAndDestination) {
    const QStringList sources{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "RC"};
    // Codes do not follow the bank numbers: 11 and RC hold 2 and 3, so banks 3 to 10 move up to 4
    // to 11.
    const QList<int> codes{0, 1, 4, 5, 6, 7, 8, 9, 10, 11, 2, 3};
    for (qsizetype i = 0; i < sources.size(); ++i)
        EXPECT_EQ(copySourceBankCode(sources[i]), codes[i]) << sources[i].toStdString();
    EXPECT_FALSE(copySourceBankCode("01"));
    EXPECT_FALSE(copySourceBankCode("12"));

    EXPECT_EQ(copyDestinationBankCode("S:01:00 Seq 00   "), 0);
    EXPECT_EQ(copyDestinationBankCode("S:02:07 Seq 07   "), 1);
    EXPECT_EQ(copyDestinationBankCode("S:03:31 Seq 31   "), 4);
    EXPECT_EQ(copyDestinationBankCode("S:RC:05 Seq 05   "), 3);
    EXPECT_FALSE(copyDestinationBankCode("S:11:05 Seq 05   "));
    EXPECT_FALSE(copyDestinationBankCode("R 032"));

    // The code lookup refuses "01", so a leading zero must go before the text can serve as a
    // source bank, while the zero of "10" has to stay.
    EXPECT_EQ(copySourceBankText("01"), "1");
    EXPECT_EQ(copySourceBankText("10"), "10");
    EXPECT_EQ(copySourceBankText("RC"), "RC");
    EXPECT_EQ(copySourceNumberText("05"), "5");
    EXPECT_EQ(copySourceNumberText("31"), "31");
}

TEST(WaveSequenceCopy, TheFourChangesNameSourceAndDestination) {
    const auto changes = copyParameterChanges("1", "5", "S:02:07 Seq 07   ");
    ASSERT_TRUE(changes);
    // The order is source bank code, source number, destination bank code, destination number.
    // Only the destination number is padded to two digits.
    EXPECT_EQ(*changes, (QList<CopyParameterChange>{{176, "+0"}, {175, "+5"}, {233, "+1"}, {234, "+07"}}));
    const auto card = copyParameterChanges("RC", "31", "S:RC:05 Seq 05   ");
    ASSERT_TRUE(card);
    EXPECT_EQ(*card, (QList<CopyParameterChange>{{176, "+3"}, {175, "+31"}, {233, "+3"}, {234, "+05"}}));
    EXPECT_FALSE(copyParameterChanges("0", "5", "S:02:07 Seq 07   "));
    EXPECT_FALSE(copyParameterChanges("1", "5", ""));

    // The first seven characters, the slot, are kept and the name is filled up to nine, so an
    // entry stays 17 characters long.
    EXPECT_EQ(copiedEntryText("S:RC:05 Seq 05   ", "Sweep 1  "), "S:RC:05 Sweep 1  ");
    EXPECT_EQ(copiedEntryText("S:01:00", "Pad"), "S:01:00 Pad      ");
}
