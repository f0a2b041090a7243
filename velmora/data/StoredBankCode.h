#pragma once

// Bank numbers as items carry them, and the name-cache records of items. The wire BankCode (0 RAM 1,
// 1 RAM 2, 2 ROM, 3 card, 4 RAM 3, 5 .. 11 the SR's ROM banks 4 .. 10) is not the 4-bit number that
// patch and performance data store for a wave sequence's or a part's bank: those swap RAM 3 and the
// first two SR ROM banks (stored 4, 5, 6 = wire 5, 6, 4). Every conversion reads the bank map.

#include "velmora/data/BankMap.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace velmora {

// Stored code <-> wire code; values outside 0 .. 11 are passed through unchanged.
int bankCodeOfStored(int storedBankCode);
int storedOfBankCode(int bankCode);

// The bank list (BankListIndex 1 .. 12: 1 .. 3 RAM, 12 card, the others ROM) of a stored code;
// none for 12 .. 15 and negative values, which no supported model stores.
std::optional<int> bankListIndexOfStored(int storedBankCode);

// The bank number the user sees for a wire bank code (its low hexadecimal digit); none where the
// model has no bank of that code, and the caller then leaves its bank label as it was.
std::optional<int> displayBankNumber(int bankCode, WsModel model);

enum class ItemKind { Patch, Performance };

inline constexpr int NameCacheRecordLength = 18;

int itemsPerBank(ItemKind kind);     // 35 patches, 50 performances
QString nameCacheFileName(ItemKind); // "wspatch.dtn", "wsperf.dtn"

// Where an item is on the synthesizer, as the wire names it: its bank code and its number in the
// bank. Labels show it; code passes it on as it is.
struct ItemPlace {
    int bankCode = -1;
    int number = -1;
    friend bool operator==(const ItemPlace&, const ItemPlace&) = default;
};

// Where a received item's name goes: the entry of bank list `bankList` (f1.combopatch / f1.comboperf)
// and the 1-based record of the name-cache file.
struct NameCacheTarget {
    int bankList = 0;
    int entry = 0;
    int record = 0;
    qint64 fileOffset() const { return qint64(record - 1) * NameCacheRecordLength; }
    friend bool operator==(const NameCacheTarget&, const NameCacheTarget&) = default;
};

// The target of item `number` received from wire bank `bankCode`. It is always the received bank's own
// entry, ROM banks included (no names come with the program, so a received ROM item names its own
// entry): none for codes the model has no list for, and for a number past the bank's end (which
// would otherwise land in the next bank's records).
std::optional<NameCacheTarget> nameCacheTarget(ItemKind kind, int bankCode, int number, WsModel model);

// The number label's text: two digits below 100 ("00" .. "49").
QString itemNumberText(int number);

// The 18-character name-cache record: number text, a blank and the name, cut or padded with blanks;
// Latin-1, one byte per character.
QByteArray nameCacheEntry(const QString& numberText, const QString& name);

// The status label (f1.patlab, f1.perflab): the bank label's caption, ":" and the cache entry.
QString itemStatusText(const QString& bankLabel, const QByteArray& entry);

} // namespace velmora
