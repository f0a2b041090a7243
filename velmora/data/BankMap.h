#pragma once

// The banks of each Wavestation model, in one table per model. A bank has several numbers: the bank
// byte on the wire (BankCode), the number the main window's name lists carry (BankListIndex 1 .. 12,
// which also gives its block of the name caches), the 4-bit code patch and performance data store
// for it, the number the user sees (DisplayBankNumber), the label of its automatic bank files and the
// position of its wave sequences in the wave directory. Every conversion between them reads these
// tables, so a bank is described once.

#include <QString>

#include <optional>
#include <span>

namespace velmora {

// The chosen Wavestation model, with the values the settings keep in SynthModel (0, 1, 2). Any other
// value is treated as the EX, which also stands for the keyboard models.
enum class WsModel : int { SR = 0, AD = 1, EX = 2 };

// SR and A/D as given; every other value the EX.
WsModel knownModel(WsModel model);
WsModel modelOfSetting(int synthModel);

inline constexpr int BankListCount = 12;
inline constexpr int CardBankList = 12;
inline constexpr int RomBankList = 11; // the ROM bank of every model (the SR's ROM bank 11)

struct WsBank {
    int bankList;          // BankListIndex: 1 .. 3 RAM, 4 .. 10 the SR's ROM banks 4 .. 10, 11 ROM, 12 card
    int bankCode;          // the bank byte on the wire
    int storedCode;        // the bank as patch and performance data store it
    int displayNumber;     // the bank number the user sees on this model
    const char* fileLabel; // "1", "2", "3", "RC" in the automatic bank files' names; null: no such file
    char writePrefix;      // the write dialog's entry prefix; 0: the bank cannot be written
    int waveListBase;      // this model's wave-directory position of the bank's first wave sequence
    int patchListAlias;    // another patch list that names this bank on this model; 0 none
};

// The banks of a model, in list order. The SR's table holds all twelve banks.
std::span<const WsBank> banksOf(WsModel model);

// Lookups in a model's table; none where the model has no such bank.
std::optional<WsBank> bankOfList(int bankList, WsModel model);
std::optional<WsBank> bankOfCode(int bankCode, WsModel model);
std::optional<WsBank> bankOfDisplayNumber(int displayNumber, WsModel model);

// The wire bank code of the bank the main window labels `bankLabel`: SR 1 .. 12, A/D 1 .. 5, EX
// 1 .. 4 (the card last). None for a label the model has no bank for.
std::optional<int> bankCodeOfLabel(const QString& bankLabel, WsModel model);

// A performance list's BankCode, the same on every model: 1 -> 0, 2 -> 1, 3 -> 4, 4 .. 10 -> 5 .. 11,
// 11 -> 2, 12 -> 3. None outside 1 .. 12.
std::optional<int> bankCodeOfList(int bankList);
// A patch list's BankCode (PatchListBankCode): as bankCodeOfList, except the lists that name another
// bank on the model (A/D lists 4 and 5: ROM and card; EX lists 3 and 4: ROM and card).
std::optional<int> patchListBankCode(int bankList, WsModel model);
// The DisplayBankNumber of a list (a patch list through its alias); none for a list the model lacks.
std::optional<int> displayNumberOfList(int bankList, WsModel model);
std::optional<int> displayNumberOfPatchList(int bankList, WsModel model);
// The bank a patch list shows on the model (through its alias); none for a list the model lacks.
std::optional<WsBank> bankOfPatchList(int bankList, WsModel model);

// The list number as the part grid and the wave directory show it: "01" .. "11", "RC" for the card.
QString bankListLabel(int bankList);

// Pages of the main window's list panels: the four lists a page shows, in column order, with their
// column titles. The EX has one layout (no pages) whatever the page value.
struct BankListPage {
    int lists[4];
    const char* titles[4];
};
inline constexpr int BankListPageCount = 3;
enum class ListKind { Performance, Patch };
BankListPage bankListPage(int page, ListKind kind, WsModel model);
// The page that shows a list when code selects one of its entries: lists 1, 2, 3, 12 page 1; 4 .. 7
// page 2; 8 .. 11 page 3; except that the A/D's ROM list turns to page 2, where the A/D shows it.
int pageOfList(int bankList, WsModel model);
// The patch list that shows a patch list's entries when code selects one: the EX shows its ROM
// patches in list 3; every other list shows its own.
int shownPatchList(int bankList, WsModel model);
// Whether the model shows a list at all (SR every list; A/D 1, 2, 3, 11, 12; EX performances 1, 2,
// 11, 12 and patches 1, 2, 3, 12).
bool listShown(int bankList, ListKind kind, WsModel model);

} // namespace velmora
