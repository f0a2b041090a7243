#pragma once

// Whole banks of patches (function 4C) and performances (function 4D). A received bank is listed by
// name in its bank list of the main window, its names are written into the name cache, and the
// dump is kept whole as the bank's automatic bank file in the program folder ("Patch Bank 1.syx" ..
// "Performance Bank RC.syx"). Then the request that asked for the bank runs its own code with it: a
// save, or the next step of the preload chain; a bank nobody asked for is said to be received.
//
// Every bank of the model has its list and cache records; no names come with the program, so a
// received ROM bank names its own list. Only the writable banks (RAM 1, 2, 3 and the card) get an
// automatic bank file.

#include "velmora/data/DumpTypes.h"
#include "velmora/data/StoredBankCode.h"
#include "velmora/files/BankFiles.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace velmora {

inline constexpr int BankFirstItemOffset = 6;   // byte 7: item 0 starts here, its name first
inline constexpr int PatchBankItemLength = 852; // message bytes (nibbles) per patch
inline constexpr int PerformanceBankItemLength = 362;
inline constexpr int BankItemNameLength = 16;

qsizetype bankDumpLength(ItemKind kind);

// The bank list of a bank dump's BankCode on the model: 0 list 1, 1 list 2, 4 list 3, 3 list 12, the
// ROM bank 2 list 11, the SR's ROM banks 5 .. 11 lists 4 .. 10; none for a bank the model lacks.
std::optional<int> bankListOfBankDump(int bankCode, WsModel model);


// The bank's list entries in number order: the two-digit number, a blank and the 16-character name
// (7F and FF read as blanks). Empty unless the dump has its exact length.
QStringList bankDumpEntries(ItemKind kind, const QByteArray& dump);

// Function 4C / 4D: what the dispatcher does with every bank `bank` of the kind: listed, cached and
// kept as the automatic bank file, unless it answers a request that a bank the program sent since
// has overtaken (the lists keep the bank sent).
void ListPatchBankDump(const QByteArray& bank);
void ListPerformanceBankDump(const QByteArray& bank);
// The message area says a bank of patches (" received...") or performances ("Received...") came;
// a bank of another kind says nothing here.
void ShowBankReceived(const QByteArray& bank);

} // namespace velmora
