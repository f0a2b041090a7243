/*
 * Table-driven checks of the functions that turn a bank list number from 1 to 12 into bank codes,
 * shown numbers, bank records, page columns and labels for the models SR, AD and EX. The same list
 * can mean different things on each model, so the tables give model, list and result together and
 * dwell on the places where the models part. Bank records are also looked up backwards, by code
 * and by shown number, and must lead to the list they came from. The tests share no state and may
 * run in any order.
 */
#include "velmora/data/BankMap.h"

#include <gtest/gtest.h>

#include <optional>

using namespace velmora;

namespace {
// An empty optional never equals one that holds a number, so a code of 0, which list 1 really has,
// is not mistaken for a missing one.
constexpr std::optional<int> none = std::nullopt;
}

// The performance code needs no model: lists 3 to 10 give list + 1, while 11 and 12 take the codes
// 2 and 3 skipped there. Patch lists use those two codes a second time: on the A/D list 4 also
// gives 2, and on the EX list 3 does, so a patch code alone does not name its list.
TEST(BankMap, ListBankCodesPerModel) {
    // list n -> performance BankCode (every model), PatchListBankCode on SR, A/D, EX
    const struct {
        int list;
        std::optional<int> performance, sr, ad, ex;
    } cases[] = {
        {1, 0, 0, 0, 0},
        {2, 1, 1, 1, 1},
        {3, 4, 4, 4, 2},
        {4, 5, 5, 2, 3},
        {5, 6, 6, 3, 6},
        {6, 7, 7, 7, 7},
        {7, 8, 8, 8, 8},
        {8, 9, 9, 9, 9},
        {9, 10, 10, 10, 10},
        {10, 11, 11, 11, 11},
        {11, 2, 2, 2, 2},
        {12, 3, 3, 3, 3},
        {0, none, none, none, none},
        {13, none, none, none, none},
    };
    // Rows 0 and 13 lie just outside the valid lists and must give no code at all.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(bankCodeOfList(c.list), c.performance);
        EXPECT_EQ(patchListBankCode(c.list, WsModel::SR), c.sr);
        EXPECT_EQ(patchListBankCode(c.list, WsModel::AD), c.ad);
        EXPECT_EQ(patchListBankCode(c.list, WsModel::EX), c.ex);
    }
}

// On the SR the shown number equals the list. The other models close the gap: list 11 shows as 4
// on the A/D and as 3 on the EX, with list 12 one higher. A number can exist for one kind alone:
// on the A/D list 4 has one as a patch list but none as a performance list.
TEST(BankMap, DisplayBankNumberOfEachList) {
    // list -> DisplayBankNumber of a performance list and of a patch list, per model
    const struct {
        WsModel model;
        int list;
        std::optional<int> performance, patch;
    } cases[] = {
        {WsModel::SR, 1, 1, 1},       {WsModel::SR, 3, 3, 3},       {WsModel::SR, 4, 4, 4},
        {WsModel::SR, 10, 10, 10},    {WsModel::SR, 11, 11, 11},    {WsModel::SR, 12, 12, 12},
        {WsModel::AD, 1, 1, 1},       {WsModel::AD, 3, 3, 3},       {WsModel::AD, 11, 4, 4},
        {WsModel::AD, 12, 5, 5},      {WsModel::AD, 4, none, 4},    {WsModel::AD, 5, none, 5},
        {WsModel::AD, 6, none, none}, {WsModel::EX, 1, 1, 1},       {WsModel::EX, 2, 2, 2},
        {WsModel::EX, 3, none, 3},    {WsModel::EX, 11, 3, 3},      {WsModel::EX, 12, 4, 4},
        {WsModel::EX, 4, none, 4},    {WsModel::EX, 5, none, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << int(c.model) << " list " << c.list);
        EXPECT_EQ(displayNumberOfList(c.list, c.model), c.performance);
        EXPECT_EQ(displayNumberOfPatchList(c.list, c.model), c.patch);
    }
    // Any other setting is taken for the EX.
    EXPECT_EQ(displayNumberOfList(11, modelOfSetting(7)), 3);
}

// The stored code can differ from the bank code: SR list 3 has code 4 but is stored as 6. The wave
// base follows the shown number in steps of 32, starting from 548 for bank 3, so shown bank 5
// gives 548 + 2 * 32 = 612.
TEST(BankMap, EachModelsBanksInListOrder) {
    // list, code, stored, shown, file label, write prefix, wave-directory base
    const struct {
        WsModel model;
        int count;
        int list, code, stored, shown;
        const char* file;
        char prefix;
        int waveBase;
    } cases[] = {
        {WsModel::SR, 12, 3, 4, 6, 3, "3", '3', 548},     {WsModel::SR, 12, 4, 5, 4, 4, nullptr, 0, 580},
        {WsModel::SR, 12, 11, 2, 2, 11, nullptr, 0, 804}, {WsModel::SR, 12, 12, 3, 3, 12, "RC", 'C', 836},
        {WsModel::AD, 5, 11, 2, 2, 4, nullptr, 0, 580},   {WsModel::AD, 5, 12, 3, 3, 5, "RC", 'C', 612},
        {WsModel::EX, 4, 11, 2, 2, 3, nullptr, 0, 548},   {WsModel::EX, 4, 12, 3, 3, 4, "RC", 'C', 580},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << int(c.model) << " list " << c.list);
        EXPECT_EQ(int(banksOf(c.model).size()), c.count);
        const auto bank = bankOfList(c.list, c.model);
        // Stops here if the model has no such bank, since the lines below dereference it.
        ASSERT_TRUE(bank);
        EXPECT_EQ(bank->bankCode, c.code);
        EXPECT_EQ(bank->storedCode, c.stored);
        EXPECT_EQ(bank->displayNumber, c.shown);
        // fromLatin1 turns a null pointer into a null string, so banks without a label compare by
        // content too.
        EXPECT_EQ(QString::fromLatin1(bank->fileLabel), QString::fromLatin1(c.file));
        EXPECT_EQ(bank->writePrefix, c.prefix);
        EXPECT_EQ(bank->waveListBase, c.waveBase);
        // On the A/D code 2 must lead back to list 11 here, not to patch list 4, which shares that
        // code.
        EXPECT_EQ(bankOfCode(c.code, c.model)->bankList, c.list);
        EXPECT_EQ(bankOfDisplayNumber(c.shown, c.model)->bankList, c.list);
    }
    // The EX has no list 3 and so no code 4; the A/D has no list 4, whose code would be 5.
    EXPECT_FALSE(bankOfList(3, WsModel::EX));
    EXPECT_FALSE(bankOfCode(4, WsModel::EX));
    EXPECT_FALSE(bankOfCode(5, WsModel::AD));
}

// On the A/D the last column turns from list 11 on page 2 to list 12 on page 3. On the EX the
// third column depends on the kind: list 11 for performances and list 3 for patches, under the
// same title.
TEST(BankMap, PagesColumnsAndTitles) {
    using Lists = std::array<int, 4>;
    const struct {
        WsModel model;
        ListKind kind;
        int page;
        Lists lists;
        const char* titles[4];
    } cases[] = {
        {WsModel::SR,
         ListKind::Performance,
         1,
         {1, 2, 3, 12},
         {"Ram  Bank 1", "Ram  Bank 2", "Ram  Bank 3", "Card Bank"}},
        {WsModel::SR,
         ListKind::Patch,
         2,
         {4, 5, 6, 7},
         {"Rom Bank 4", "Rom Bank 5", "Rom Bank 6", "Rom 7 Bank"}},
        {WsModel::SR,
         ListKind::Patch,
         3,
         {8, 9, 10, 11},
         {"Rom Bank 8", "Rom Bank 9", "Rom Bank 10", "Rom 11 Bank"}},
        {WsModel::AD,
         ListKind::Patch,
         1,
         {1, 2, 3, 12},
         {"Ram  Bank 1", "Ram  Bank 2", "Ram  Bank 3", "Card Bank"}},
        {WsModel::AD,
         ListKind::Performance,
         2,
         {1, 2, 3, 11},
         {"Ram  Bank 1", "Ram  Bank 2", "Ram  Bank 3", "Rom Bank"}},
        {WsModel::AD,
         ListKind::Performance,
         3,
         {1, 2, 3, 12},
         {"Ram  Bank 1", "Ram  Bank 2", "Ram  Bank 3", "Card Bank"}},
        {WsModel::EX,
         ListKind::Performance,
         2,
         {1, 2, 11, 12},
         {"Ram  Bank 1", "Ram  Bank 2", "ROM  Bank 3", "Card Bank"}},
        {WsModel::EX,
         ListKind::Patch,
         3,
         {1, 2, 3, 12},
         {"Ram  Bank 1", "Ram  Bank 2", "ROM  Bank 3", "Card Bank"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << int(c.model) << " page " << c.page);
        const BankListPage page = bankListPage(c.page, c.kind, c.model);
        for (int column = 0; column < 4; ++column) {
            EXPECT_EQ(page.lists[column], c.lists[column]) << column;
            // Compares characters, not pointers, so the doubled space in some titles counts.
            EXPECT_STREQ(page.titles[column], c.titles[column]) << column;
        }
    }
}

// List 11 is where the models differ: page 3 on the SR, page 2 on the A/D, and on the EX its
// patches are shown through list 3.
TEST(BankMap, WhereCodeSelectsAListsEntry) {
    // list -> page on SR / A/D, and the patch list that shows it on the EX
    const struct {
        int list, srPage, adPage, exPatchList;
    } cases[] = {{1, 1, 1, 1}, {3, 1, 1, 3}, {12, 1, 1, 12}, {4, 2, 2, 4},
                 {7, 2, 2, 7}, {8, 3, 3, 8}, {10, 3, 3, 10}, {11, 3, 2, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(pageOfList(c.list, WsModel::SR), c.srPage);
        EXPECT_EQ(pageOfList(c.list, WsModel::AD), c.adPage);
        EXPECT_EQ(shownPatchList(c.list, WsModel::EX), c.exPatchList);
        EXPECT_EQ(shownPatchList(c.list, WsModel::SR), c.list);
    }
    // Kind matters as well as model: on the EX list 11 is shown for performances and list 3 for
    // patches, and each is refused for the other kind.
    EXPECT_TRUE(listShown(9, ListKind::Performance, WsModel::SR));
    EXPECT_FALSE(listShown(9, ListKind::Performance, WsModel::AD));
    EXPECT_TRUE(listShown(11, ListKind::Patch, WsModel::AD));
    EXPECT_TRUE(listShown(11, ListKind::Performance, WsModel::EX));
    EXPECT_FALSE(listShown(11, ListKind::Patch, WsModel::EX));
    EXPECT_TRUE(listShown(3, ListKind::Patch, WsModel::EX));
    EXPECT_FALSE(listShown(3, ListKind::Performance, WsModel::EX));
}

TEST(BankMap, ListLabels) {
    EXPECT_EQ(bankListLabel(1), "01");
    EXPECT_EQ(bankListLabel(9), "09");
    EXPECT_EQ(bankListLabel(10), "10");
    EXPECT_EQ(bankListLabel(11), "11");
    EXPECT_EQ(bankListLabel(12), "RC");
}
