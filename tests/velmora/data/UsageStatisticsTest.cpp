#include "velmora/data/UsageStatistics.h"

#include "support/common/QtGtestPrinters.h"
#include "support/velmora/WsDumpBuilder.h"

#include <gtest/gtest.h>

using namespace velmora;
using wstest::WsDumpBuilder;

namespace {

// Part i of performance p in a performance bank, field o as the single dump lays it out.
int partField(int p, int i, int o) {
    return WsDumpBuilder::inPerformanceBank(p, WsDumpBuilder::part(i, o));
}
// Oscillator j of patch q in a patch bank, field r.
int oscillatorField(int q, int j, int r) {
    return WsDumpBuilder::inPatchBank(q, WsDumpBuilder::oscillator(j, r));
}
// Patch q's field at single-dump position `pos`.
int patchField(int q, int pos) {
    return WsDumpBuilder::inPatchBank(q, pos);
}

} // namespace

TEST(UsageStatistics, PartReferencesNameTheBankOfGroupAndSubCode) {
    const struct {
        int performance, part, groupNibble, v, patch;
        const char* reference;
    } cases[] = {
        {0, 0, 6, 2, 5, "3 5 "},   // group 2, v 2: RAM 3
        {0, 1, 1, 3, 12, "C 12"},  // group 1, v 3: the card
        {0, 2, 2, 0, 34, "1 34"},  // group 1, v 0: RAM 1
        {3, 7, 4, 0, 7, "4 7 "},   // g 4: group 2
        {49, 0, 8, 1, 9, "8 9 "},  // g 8: group 3
        {49, 7, 15, 3, 0, "100 "}, // group 3, v 3: SR ROM 10, patch 0
        {10, 4, 2, 1, 40, "0 0 "}, // patch 40: an empty part
        {10, 5, 3, 2, 35, "0 0 "},
    };
    WsDumpBuilder bank = WsDumpBuilder::performanceBank(1);
    for (const auto& c : cases) {
        bank.nibble(partField(c.performance, c.part, 9), c.groupNibble);
        bank.nibble(partField(c.performance, c.part, 0), c.v);
        bank.byte(partField(c.performance, c.part, 2), c.patch);
    }
    const QByteArray refs = partPatchReferences(bank.message());
    ASSERT_EQ(refs.size(), 1600);
    for (const auto& c : cases)
        EXPECT_EQ(referenceAt(refs, 8 * c.performance + c.part, 4), QByteArray(c.reference))
            << c.performance << "/" << c.part;
    EXPECT_EQ(refs.left(4), "3 5 ");
    EXPECT_EQ(refs.mid(4 * 3, 4), "1 0 "); // untouched parts: group 1, v 0, patch 0
    // The group nibble sits at 90 + 362p + 36i, counted from 1 at F0.
    EXPECT_EQ(partField(2, 3, 9), 90 + 362 * 2 + 36 * 3);
}

TEST(UsageStatistics, OscillatorReferencesFollowTheCountModeAndTheWaveField) {
    WsDumpBuilder bank = WsDumpBuilder::patchBank(0);
    // Patch 0, A and C: a ROM wave with an offset, and card sequence 5.
    bank.nibble(patchField(0, 180), 1);
    bank.word(oscillatorField(0, 0, 6), 40).byte(oscillatorField(0, 0, 166), 3);
    bank.word(oscillatorField(0, 2, 6), 5).nibble(oscillatorField(0, 2, 4), 3);
    bank.word(oscillatorField(0, 1, 6), 40); // not played
    // Patch 1, all four: card 5; group 2 v 2 (RAM 3); group 3 v 1; a field past the ROM waves.
    bank.nibble(patchField(1, 180), 2);
    bank.nibble(patchField(1, 184), 0b0010).nibble(patchField(1, 185), 0b0100);
    bank.word(oscillatorField(1, 0, 6), 5).nibble(oscillatorField(1, 0, 4), 3);
    bank.word(oscillatorField(1, 1, 6), 7).nibble(oscillatorField(1, 1, 4), 2);
    bank.word(oscillatorField(1, 2, 6), 31).nibble(oscillatorField(1, 2, 4), 1);
    bank.word(oscillatorField(1, 3, 6), 1200);
    // Patch 34, A only: the highest ROM number cut to its three places.
    bank.word(oscillatorField(34, 0, 6), 999).byte(oscillatorField(34, 0, 166), 255);

    const QByteArray refs = oscillatorWaveReferences(bank.message());
    ASSERT_EQ(refs.size(), 700);
    EXPECT_EQ(refs.left(20), "R 43      C 5       ");
    EXPECT_EQ(refs.mid(20, 20), "C 5  3 7  8 31 1 -1 ");
    EXPECT_EQ(refs.mid(40, 20), "1 0                 "); // patch 2: A only, RAM 1 sequence 0
    EXPECT_EQ(refs.right(20), "R 125               ");
    // Oscillator A of patch q starts its wave field at 193 + 852q, counted from 1 at F0.
    EXPECT_EQ(oscillatorField(2, 0, 6), 193 + 852 * 2);
}

TEST(UsageStatistics, ABankTooShortGivesBlankReferencesOfFullLength) {
    const QByteArray performances = WsDumpBuilder::performanceBank().message();
    const QByteArray patches = WsDumpBuilder::patchBank().message();
    EXPECT_EQ(partPatchReferences(performances.chopped(1)), QByteArray(1600, ' '));
    EXPECT_EQ(partPatchReferences(QByteArray()), QByteArray(1600, ' '));
    EXPECT_EQ(oscillatorWaveReferences(patches.chopped(1)), QByteArray(700, ' '));
    EXPECT_EQ(partPatchReferences(performances + "tail").left(8), "1 0 1 0 ");
    EXPECT_EQ(oscillatorWaveReferences(patches).left(10), "1 0       ");
}

TEST(UsageStatistics, BanksTakenAndWavePositionsPerModel) {
    const auto lists = [](WsModel model) {
        QList<int> out;
        for (const WsBank& bank : userBanks(model))
            out << bank.bankList;
        return out;
    };
    EXPECT_EQ(lists(WsModel::SR), (QList<int>{1, 2, 3, 12}));
    EXPECT_EQ(lists(WsModel::AD), (QList<int>{1, 2, 3, 12}));
    EXPECT_EQ(lists(WsModel::EX), (QList<int>{1, 2, 12}));

    const struct {
        int bankList, number;
        WsModel model;
        std::optional<int> position;
    } cases[] = {
        {1, 0, WsModel::EX, 484},   {2, 31, WsModel::AD, 547}, {3, 1, WsModel::SR, 549},
        {12, 7, WsModel::AD, 619},  {12, 0, WsModel::EX, 580}, {12, 3, WsModel::SR, 839},
        {11, 0, WsModel::SR, 804},  {11, 2, WsModel::AD, 582}, {11, 0, WsModel::EX, 548},
        {4, 0, WsModel::SR, 580},   {10, 31, WsModel::SR, 803},
        {3, 0, WsModel::EX, std::nullopt}, // the EX has no RAM 3
        {4, 0, WsModel::AD, std::nullopt},  {1, -1, WsModel::SR, std::nullopt},
        {1, 32, WsModel::SR, std::nullopt}, {0, 0, WsModel::SR, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sequenceWaveListIndex(c.bankList, c.number, c.model), c.position)
            << c.bankList << ":" << c.number << " model " << int(c.model);
}

TEST(UsageStatistics, GroupTableAndGroupNibble) {
    const int table[3][4] = {{1, 2, 11, 12}, {4, 5, 3, 6}, {7, 8, 9, 10}};
    for (int group = 1; group <= 3; ++group)
        for (int v = 0; v < 4; ++v)
            EXPECT_EQ(bankListOfGroup(group, v), table[group - 1][v]) << group << "," << v;
    EXPECT_EQ(bankListOfGroup(0, 0), std::nullopt);
    EXPECT_EQ(bankListOfGroup(4, 0), std::nullopt);
    EXPECT_EQ(bankListOfGroup(1, 4), std::nullopt);
    const int groups[16] = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3};
    for (int g = 0; g < 16; ++g)
        EXPECT_EQ(partGroupOfNibble(g), groups[g]) << g;
}

TEST(UsageStatistics, PanelTextsKeysAndSearches) {
    EXPECT_EQ(referencePanelText("0 0 "), "0 :0 ");
    EXPECT_EQ(referencePanelText("     "), "  :   ");
    EXPECT_EQ(referencePanelText("R 43 "), "R :43 ");
    EXPECT_EQ(referenceOfPanelText("C :5  "), "C 5  ");
    EXPECT_EQ(referenceOfPanelText("11:3 "), "113 ");
    const struct {
        const char* caption;
        int bankList;
    } banks[] = {{"C :5  ", 12}, {"11:3 ", 11}, {"1 :0 ", 1}, {"0 :0 ", 0}, {"  :   ", 0}, {"R :43 ", 0}, {"", 0}};
    for (const auto& c : banks)
        EXPECT_EQ(bankListOfPanelText(c.caption), c.bankList) << c.caption;

    // Two performances of 8 parts; "1 5 " in parts 2 and 6 of item 0 and part 0 of item 1.
    QByteArray refs = QByteArray("1 0 ").repeated(16);
    for (int index : {2, 6, 8})
        refs.replace(4 * index, 4, "1 5 ");
    EXPECT_EQ(itemsReferring(refs, "1 5 ", 8), (QList<int>{0, 0, 1}));
    EXPECT_EQ(itemsReferring(refs, "1 0 ", 8).size(), 13);
    EXPECT_TRUE(itemsReferring(refs, "5 1 ", 8).isEmpty()); // no match across two references
    EXPECT_TRUE(isReferenced(refs, "1 5 "));
    EXPECT_FALSE(isReferenced(refs, "C 5 "));
    EXPECT_FALSE(isReferenced(QByteArray(), "1 5 "));
    EXPECT_EQ(referenceAt(refs, 8, 4), "1 5 ");
    EXPECT_EQ(referenceAt(refs, 16, 4), "    ");
    EXPECT_EQ(referenceAt(refs, -1, 4), "    ");
}
