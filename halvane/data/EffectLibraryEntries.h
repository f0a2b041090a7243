#pragma once

#include "halvane/data/DefaultRecords.h"
#include "halvane/data/NameTables.h"
#include "halvane/data/X3DumpsResult.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The effect library's entries: an 80-character description followed by a 29-byte effect block.
// Here are their labels, the descriptions composed for the effect blocks of programs and
// combinations, and the two kinds of file the effect library reads: its own "*.kfx" files and the
// all-data file. Every byte read from an entry is an index only through a bounded table lookup.
namespace halvane {

// X3EffectLibraryEntry: bytes 0..79 the description, 80..108 the effect block.
constexpr qsizetype kX3EffectDescriptionLength = 80;
constexpr qsizetype kX3EffectEntryBlockOffset = kX3EffectDescriptionLength;
constexpr qsizetype kX3EffectLibraryEntryLength = kX3EffectDescriptionLength + X3EffectBlock::Length;

// The description (filled with blanks or cut to 80 characters) followed by the effect block
// (filled with zero bytes or cut to 29): always 109 bytes.
QByteArray X3MakeEffectLibraryEntry(const QByteArray& description, const QByteArray& effectBlock);

// An effect type's name (" 01  Hall"); a type byte the table does not name (only damaged data hold
// one) shows as its number ("52").
QString X3EffectTypeLabel(int type, const X3NameTables& names);
// The placement a flags byte holds, as the main window and the effects editor read it: entry
// (flags div 16) mod 6 of X3EffectPlacementNames.
QString X3EffectPlacementLabel(int flags, const X3NameTables& names);

// What the effect library's three labels show for an entry: FX1 type, FX2 type, placement. An entry
// too short to hold a byte reads it as 0.
struct X3EffectLabels {
    QString effect1;
    QString effect2;
    QString placement;
};
X3EffectLabels X3EffectEntryLabels(const QByteArray& entry, const X3NameTables& names);

// " " + placement + " FX1:" + FX1 type + " FX2:" + FX2 type.
QString ComposeEffectDescription(int effect1Type, int effect2Type, int flags, const X3NameTables& names);

// Where a listed record comes from: its prefix ("FXP: ", "FXC: ") and where its effect block lies.
enum class X3EffectSourceKind { Program, Combination };
// The number of a listed record, so that prefix and number are always 9 characters: "07  ",
// "42  ", "100 ".
QString X3EffectSourceNumber(int number);
// The entry of record `number` of a listing: prefix, number, the record's 10-character name, then
// its effect block composed as above, blank-filled to 80; its effect block follows. A short record
// reads as if filled with zero bytes.
QByteArray X3EffectSourceEntry(X3EffectSourceKind kind, int number, const QByteArray& record,
                               const X3NameTables& names);
// Every record of `records` as such an entry, numbered from 0.
QList<QByteArray> X3EffectSourceEntries(X3EffectSourceKind kind, const QList<QByteArray>& records,
                                        const X3NameTables& names);

// The entries of an effect library file in file order: WrongLength (nothing taken) unless its
// length is a whole number of entries; an empty file is an empty library.
X3Result<QList<QByteArray>> X3SplitEffectLibraryFile(const QByteArray& bytes);
// (The file's bytes are the entries joined as held: X3JoinLibraryRecords.)

// The bytes of a file the effect library reads: FileUnreadable when it cannot be read (a missing
// file too), WrongLength when it is too large to be read whole (it is neither kind then).
X3Result<QByteArray> X3ReadEffectFile(const QString& path);

// What a file lists in the source grid: an all-data file (exactly 61,708 bytes) gives its 200
// programs ("FXP: " 00..199) then its 200 combinations ("FXC: " 00..199) with composed
// descriptions; an effect library file gives its entries unchanged. Any other length is
// WrongLength.
struct X3EffectSourceListing {
    QList<QByteArray> entries;
    bool allData = false; // the grid shows 19 characters of each description, else 80
};
X3Result<X3EffectSourceListing> X3EffectSourceFromFile(const QByteArray& bytes, const X3NameTables& names);

} // namespace halvane
