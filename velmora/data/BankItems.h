#pragma once

// Single performances and patches taken out of a whole bank dump, as the organiser sends them to the
// synthesizer's edit buffer: the item's data bytes from the bank under a single dump's header, with
// their own checksum. And the entries of the organiser's source list when a bank file is its source.

#include "velmora/data/StoredBankCode.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace velmora {

// The sum of the low nibbles of `data`, modulo 128.
quint8 BankItemChecksum(const QByteArray& data);

// Item `item` of a whole performance bank (18108 bytes) as a 371-byte performance dump on channel
// byte `channelByte`: F0 42 3n 28 49 00 00, the item's 362 bytes, the checksum, F7. None when the bank
// has another length or the item is outside 0 .. 49.
std::optional<QByteArray> SinglePerformanceFromBank(const QByteArray& bank, int item, quint8 channelByte);
// The same for a patch bank (29828 bytes): an 861-byte patch dump F0 42 3n 28 40 00 00, the item's 852
// bytes, the checksum, F7; items 0 .. 34.
std::optional<QByteArray> SinglePatchFromBank(const QByteArray& bank, int item, quint8 channelByte);

// The source list of a bank file: "05 name" for performances, "IN:05 name" for patches. Empty unless
// the bank has its kind's length.
QStringList bankFileSourceEntries(ItemKind kind, const QByteArray& bank);

// The name part of a list entry: what follows "NN " or "IN:NN " (at most 16 characters).
QString nameOfListEntry(const QString& entry);

// The 16-character name of a single performance or patch dump (from its eighth byte, 7F and FF read as
// blanks); empty for a dump shorter than its kind's length.
QString ItemNameFromDump(ItemKind kind, const QByteArray& dump);

} // namespace velmora
