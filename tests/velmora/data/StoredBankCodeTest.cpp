/*
 * Checks how bank codes translate between their stored form, the wire form, the list index and the
 * number on the display, and where an item's name belongs in a name cache file. Stored and wire
 * codes map both ways, while the display number and the cache target also depend on the model. The
 * last test covers the fixed-width text of a cache entry and the status text built from it.
 */
#include "velmora/data/StoredBankCode.h"

#include <gtest/gtest.h>

#include <optional>

using namespace velmora;

TEST(StoredBankCode, DiffersFromTheWireCodeAt4To6Only) {
    // stored code -> wire BankCode and BankListIndex
    const struct {
        // Stored 4, 5 and 6 are wire 5, 6 and 4. This is a rotation and not a swap, so the two
        // directions need separate mappings: stored 4 gives wire 5, but wire 4 gives stored 6.
        int stored, wire, list;
    } cases[] = {{0, 0, 1}, {1, 1, 2}, {2, 2, 11}, {3, 3, 12}, {4, 5, 4},   {5, 6, 5},
                 {6, 4, 3}, {7, 7, 6}, {8, 8, 7},  {9, 9, 8},  {10, 10, 9}, {11, 11, 10}};
    for (const auto& c : cases) {
        EXPECT_EQ(bankCodeOfStored(c.stored), c.wire) << c.stored;
        EXPECT_EQ(storedOfBankCode(c.wire), c.stored) << c.stored;
        EXPECT_EQ(bankListIndexOfStored(c.stored), c.list) << c.stored;
    }
    for (int stored : {-1, 12, 15})
        EXPECT_EQ(bankListIndexOfStored(stored), std::nullopt) << stored;
}

TEST(StoredBankCode, DisplayBankNumberPerModel) {
    const std::optional<int> n = std::nullopt;
    const struct {
        WsModel model;
        // The index is the bank code, and n marks a code without a number on that model. On the
        // A/D, code 4 shows 3 while codes 2 and 3 show 4 and 5.
        std::optional<int> shown[16];
    } cases[] = {
        {WsModel::SR, {1, 2, 11, 12, 3, 4, 5, 6, 7, 8, 9, 10, n, n, n, n}},
        {WsModel::AD, {1, 2, 4, 5, 3, n, n, n, n, n, n, n, n, n, n, n}},
        {WsModel::EX, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
    };
    for (const auto& c : cases)
        for (int code = 0; code < 16; ++code)
            EXPECT_EQ(displayBankNumber(code, c.model), c.shown[code]) << int(c.model) << " code " << code;
    // Only the low hexadecimal digit of the bank byte counts.
    EXPECT_EQ(displayBankNumber(0x14, WsModel::SR), 3);
}

TEST(StoredBankCode, NameCacheTargetIsTheReceivedBanksOwnEntry) {
    const std::optional<NameCacheTarget> none = std::nullopt;
    const struct {
        const char* what;
        ItemKind kind;
        int bankCode, number;
        WsModel model;
        // The third value counts entries from 1 across the banks, with 35 patches or 50
        // performances in each. Bank 3, patch 7 gives 2 * 35 + 7 + 1 = 78; performance bank 2,
        // number 49 gives 50 + 49 + 1 = 100.
        std::optional<NameCacheTarget> target;
    } cases[] = {
        {"SR RAM 3 patch 7", ItemKind::Patch, 4, 7, WsModel::SR, NameCacheTarget{3, 7, 78}},
        {"SR ROM", ItemKind::Patch, 2, 7, WsModel::SR, NameCacheTarget{11, 7, 358}},
        {"SR ROM bank 10", ItemKind::Patch, 11, 0, WsModel::SR, NameCacheTarget{10, 0, 316}},
        {"A/D ROM", ItemKind::Performance, 2, 0, WsModel::AD, NameCacheTarget{11, 0, 501}},
        {"EX ROM", ItemKind::Patch, 2, 34, WsModel::EX, NameCacheTarget{11, 34, 385}},
        {"SR card", ItemKind::Patch, 3, 0, WsModel::SR, NameCacheTarget{12, 0, 386}},
        {"A/D card", ItemKind::Patch, 3, 34, WsModel::AD, NameCacheTarget{12, 34, 420}},
        {"EX card", ItemKind::Patch, 3, 5, WsModel::EX, NameCacheTarget{12, 5, 391}},
        {"EX RAM 2", ItemKind::Patch, 1, 0, WsModel::EX, NameCacheTarget{2, 0, 36}},
        {"EX code 4 has no list", ItemKind::Patch, 4, 0, WsModel::EX, none},
        {"A/D code 7 is no bank of the model", ItemKind::Patch, 7, 0, WsModel::AD, none},
        {"patch number past the bank", ItemKind::Patch, 0, 35, WsModel::SR, none},
        {"performance RAM 1", ItemKind::Performance, 0, 3, WsModel::SR, NameCacheTarget{1, 3, 4}},
        {"performance RAM 2", ItemKind::Performance, 1, 49, WsModel::AD, NameCacheTarget{2, 49, 100}},
        {"performance RAM 3", ItemKind::Performance, 4, 0, WsModel::AD, NameCacheTarget{3, 0, 101}},
        {"performance card", ItemKind::Performance, 3, 0, WsModel::SR, NameCacheTarget{12, 0, 551}},
        {"performance number past the bank", ItemKind::Performance, 0, 50, WsModel::SR, none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nameCacheTarget(c.kind, c.bankCode, c.number, c.model), c.target) << c.what;

    // Entry 78 has 77 entries of 18 bytes before it, so it starts at byte 1386.
    EXPECT_EQ(NameCacheTarget({3, 7, 78}).fileOffset(), 77 * 18);
    EXPECT_EQ(nameCacheFileName(ItemKind::Patch), "wspatch.dtn");
    EXPECT_EQ(nameCacheFileName(ItemKind::Performance), "wsperf.dtn");
}

TEST(StoredBankCode, NameCacheEntryIsEighteenCharacters) {
    EXPECT_EQ(itemNumberText(7), "07");
    EXPECT_EQ(itemNumberText(0), "00");
    EXPECT_EQ(itemNumberText(49), "49");
    EXPECT_EQ(nameCacheEntry("07", "Glass Bells"), QByteArray("07 Glass Bells    "));
    // A 16-character performance name keeps 15.
    EXPECT_EQ(nameCacheEntry("12", "ABCDEFGHIJKLMNOP"), QByteArray("12 ABCDEFGHIJKLMNO"));
    // A three-digit number takes its extra place from the name: 14 characters are left instead of
    // 15.
    EXPECT_EQ(nameCacheEntry("100", "ABCDEFGHIJKLMNO"), QByteArray("100 ABCDEFGHIJKLMN"));
    // The accented letter is a single Latin-1 byte, so 11 spaces complete the 18; as UTF-8 it
    // would take two bytes.
    EXPECT_EQ(nameCacheEntry("03", QStringLiteral(u"Caf\u00e9")), QByteArray("03 Caf\xe9           "));
    EXPECT_EQ(itemStatusText("12", nameCacheEntry("03", QStringLiteral(u"Caf\u00e9"))),
              QStringLiteral(u"12:03 Caf\u00e9           "));
}
