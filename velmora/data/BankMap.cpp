/*
 * Translates between the numberings of the synthesizer's banks: list number, bank code, number
 * shown and file label. Each model has one table, and the lookups return its first matching row or
 * nothing. Models pass through knownModel, so an unknown one is treated as the EX. Patch lists may
 * carry a second number, the alias, which is tried before the ordinary list number. The page
 * functions at the end decide which lists stand together on the screen and have to agree with the
 * tables.
 */
#include "velmora/data/BankMap.h"

#include <array>

namespace velmora {

namespace {

// list, code, stored, shown, file, write, wave base, patch alias
constexpr std::array<WsBank, 12> SrBanks{{
    {1, 0, 0, 1, "1", '1', 484, 0},
    {2, 1, 1, 2, "2", '2', 516, 0},
    {3, 4, 6, 3, "3", '3', 548, 0},
    {4, 5, 4, 4, nullptr, 0, 580, 0},
    {5, 6, 5, 5, nullptr, 0, 612, 0},
    {6, 7, 7, 6, nullptr, 0, 644, 0},
    {7, 8, 8, 7, nullptr, 0, 676, 0},
    {8, 9, 9, 8, nullptr, 0, 708, 0},
    {9, 10, 10, 9, nullptr, 0, 740, 0},
    {10, 11, 11, 10, nullptr, 0, 772, 0},
    {11, 2, 2, 11, nullptr, 0, 804, 0},
    {12, 3, 3, 12, "RC", 'C', 836, 0},
}};

// The A/D: three RAM banks, its ROM bank and the card. Its old layout's patch lists 4 and 5 still
// name the ROM and the card.
constexpr std::array<WsBank, 5> AdBanks{{
    {1, 0, 0, 1, "1", '1', 484, 0},
    {2, 1, 1, 2, "2", '2', 516, 0},
    {3, 4, 6, 3, "3", '3', 548, 0},
    {11, 2, 2, 4, nullptr, 0, 580, 4},
    {12, 3, 3, 5, "RC", 'C', 612, 5},
}};

// The EX (and the keyboards): two RAM banks, the ROM bank and the card. Patch list 3 shows the ROM
// patches; list 4 names the card.
constexpr std::array<WsBank, 4> ExBanks{{
    {1, 0, 0, 1, "1", '1', 484, 0},
    {2, 1, 1, 2, "2", '2', 516, 0},
    {11, 2, 2, 3, nullptr, 0, 548, 3},
    {12, 3, 3, 4, "RC", 'C', 580, 4},
}};

// Hands back a copy of the row; its label still points to a string literal, so it stays valid.
template <typename Match> std::optional<WsBank> find(WsModel model, Match match) {
    for (const WsBank& bank : banksOf(model))
        if (match(bank)) return bank;
    return std::nullopt;
}

// The bank another patch list names on the model (0 is no alias, never a list).
std::optional<WsBank> bankOfPatchListAlias(int bankList, WsModel model) {
    // Without this test list 0 would match the rows whose alias is 0, and the first of them, RAM
    // 1, would come back.
    if (bankList < 1) return std::nullopt;
    return find(model, [bankList](const WsBank& b) { return b.patchListAlias == bankList; });
}

constexpr const char* RamTitles[3] = {"Ram  Bank 1", "Ram  Bank 2", "Ram  Bank 3"};

} // namespace

WsModel knownModel(WsModel model) {
    return (model == WsModel::SR || model == WsModel::AD) ? model : WsModel::EX;
}

// The cast can give a value that names no model; knownModel turns it into the EX.
WsModel modelOfSetting(int synthModel) {
    return knownModel(static_cast<WsModel>(synthModel));
}

// The span looks into constant tables that live as long as the program, so it can be kept without
// copying.
std::span<const WsBank> banksOf(WsModel model) {
    switch (knownModel(model)) {
    case WsModel::SR:
        return SrBanks;
    case WsModel::AD:
        return AdBanks;
    case WsModel::EX:
        break;
    }
    return ExBanks;
}

std::optional<WsBank> bankOfList(int bankList, WsModel model) {
    return find(model, [bankList](const WsBank& b) { return b.bankList == bankList; });
}

std::optional<WsBank> bankOfCode(int bankCode, WsModel model) {
    return find(model, [bankCode](const WsBank& b) { return b.bankCode == bankCode; });
}

std::optional<WsBank> bankOfDisplayNumber(int displayNumber, WsModel model) {
    return find(model, [displayNumber](const WsBank& b) { return b.displayNumber == displayNumber; });
}

// The label is read as the number shown, not as a list or code: "03" gives code 4 on the SR but
// code 2, the ROM, on the EX. "RC" is not a number and gives none.
std::optional<int> bankCodeOfLabel(const QString& bankLabel, WsModel model) {
    bool read = false;
    const int label = bankLabel.toInt(&read);
    if (!read) return std::nullopt;
    if (const auto bank = bankOfDisplayNumber(label, model)) return bank->bankCode;
    return std::nullopt;
}

std::optional<int> bankCodeOfList(int bankList) {
    // The SR's table names every list.
    if (const auto bank = bankOfList(bankList, WsModel::SR)) return bank->bankCode;
    return std::nullopt;
}

// The alias has to come first: on the EX, patch list 3 means the ROM, code 2, while the SR's table
// would give code 4 for it. Lists without an alias fall back to the SR's table, so a code can come
// back for a bank the model itself lacks.
std::optional<int> patchListBankCode(int bankList, WsModel model) {
    if (const auto bank = bankOfPatchListAlias(bankList, model)) return bank->bankCode;
    return bankCodeOfList(bankList);
}

// List and shown numbers differ by model: list 11 shows 11 on the SR, 4 on the A/D and 3 on the
// EX.
std::optional<int> displayNumberOfList(int bankList, WsModel model) {
    if (const auto bank = bankOfList(bankList, model)) return bank->displayNumber;
    return std::nullopt;
}

std::optional<int> displayNumberOfPatchList(int bankList, WsModel model) {
    if (const auto bank = bankOfPatchList(bankList, model)) return bank->displayNumber;
    return std::nullopt;
}

// Falls back to the model's own table, unlike patchListBankCode: list 5 on the EX gives nothing
// here, but a code there.
std::optional<WsBank> bankOfPatchList(int bankList, WsModel model) {
    if (const auto bank = bankOfPatchListAlias(bankList, model)) return bank;
    return bankOfList(bankList, model);
}

QString bankListLabel(int bankList) {
    if (bankList == CardBankList) return QStringLiteral("RC");
    return QString::number(bankList).rightJustified(2, u'0');
}

// A page number without a case of its own gets the first page, through the breaks to the last
// return. The EX has the same four lists on every page; its ROM goes by RomBankList for
// performances and by 3 for patches.
BankListPage bankListPage(int page, ListKind kind, WsModel model) {
    switch (knownModel(model)) {
    case WsModel::SR:
        if (page == 2) return {{4, 5, 6, 7}, {"Rom Bank 4", "Rom Bank 5", "Rom Bank 6", "Rom 7 Bank"}};
        if (page == 3) return {{8, 9, 10, 11}, {"Rom Bank 8", "Rom Bank 9", "Rom Bank 10", "Rom 11 Bank"}};
        break;
    case WsModel::AD:
        if (page == 2) return {{1, 2, 3, 11}, {RamTitles[0], RamTitles[1], RamTitles[2], "Rom Bank"}};
        break;
    case WsModel::EX:
        return {{1, 2, kind == ListKind::Performance ? RomBankList : 3, CardBankList},
                {RamTitles[0], RamTitles[1], "ROM  Bank 3", "Card Bank"}};
    }
    return {{1, 2, 3, CardBankList}, {RamTitles[0], RamTitles[1], RamTitles[2], "Card Bank"}};
}

int pageOfList(int bankList, WsModel model) {
    // Has to come before the ranges below, which would put list 11 on page 3, where the A/D does
    // not show its ROM.
    if (bankList == RomBankList && knownModel(model) == WsModel::AD) return 2;
    if (bankList >= 4 && bankList <= 7) return 2;
    if (bankList >= 8 && bankList <= 11) return 3;
    return 1;
}

// Gives the ROM the number that the EX's patch page uses; bankOfPatchList leads that 3 back to the
// same bank through the alias.
int shownPatchList(int bankList, WsModel model) {
    if (bankList == RomBankList && knownModel(model) == WsModel::EX) return 3;
    return bankList;
}

// Searches the pages themselves, so it follows bankListPage without a second table. On the EX, the
// ROM's patch list is found as 3, after shownPatchList, and not as RomBankList.
bool listShown(int bankList, ListKind kind, WsModel model) {
    for (int page = 1; page <= BankListPageCount; ++page)
        for (int list : bankListPage(page, kind, model).lists)
            if (list == bankList) return true;
    return false;
}

} // namespace velmora
