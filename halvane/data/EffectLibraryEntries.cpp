/*
 * Builds and reads the fixed 109-byte entries of the effect library. A program or combination
 * record goes through X3EffectSourceEntry, which cuts out its effect block, composes a description
 * from the block's type and flags bytes, and joins the two in X3MakeEffectLibraryEntry. For a
 * file, X3ReadEffectFile supplies the bytes and X3EffectSourceFromFile picks the path by length
 * alone: an all-data image is turned into composed entries, while other bytes are split as
 * ready-made entries. The functions share no state; the name tables are passed in by the caller.
 */
#include "halvane/data/EffectLibraryEntries.h"

#include "halvane/data/BoundedBytes.h"
#include "halvane/data/EffectBlock.h"
#include "halvane/data/LibraryFiles.h"
#include "halvane/data/PatchViewText.h"
#include "halvane/data/X3Banks.h"
#include "platform/files/WholeFile.h"

#include <QFileInfo>

namespace halvane {

namespace {

qsizetype effectBlockOffset(X3EffectSourceKind kind) {
    return kind == X3EffectSourceKind::Program ? X3ProgramRecord::EffectBlockOffset
                                               : X3CombinationRecord::EffectBlockOffset;
}

} // namespace

QByteArray X3MakeEffectLibraryEntry(const QByteArray& description, const QByteArray& effectBlock) {
    QByteArray entry = description.left(kX3EffectDescriptionLength);
    // The cut to 80 comes first, so the blank count cannot go negative: a 30-byte description gets
    // 50 blanks, one of 80 or more gets none.
    entry.append(QByteArray(kX3EffectDescriptionLength - entry.size(), ' '));
    return entry + fitToLength(effectBlock, X3EffectBlock::Length);
}

QString X3EffectTypeLabel(int type, const X3NameTables& names) {
    // Both bounds are tested because at() requires a valid index.
    if (type >= 0 && type < names.X3EffectTypeNames.size()) return names.X3EffectTypeNames.at(type);
    return QString::number(type);
}

QString X3EffectPlacementLabel(int flags, const X3NameTables& names) {
    // The low four bits play no part: flags 0x35 gives 53 / 16 = 3, and 0x70 gives 7, which wraps
    // to 1. If the table is shorter than the index, value() gives an empty string instead of
    // failing.
    return names.X3EffectPlacementNames.value(flags / 16 % kX3PlacementCount);
}

X3EffectLabels X3EffectEntryLabels(const QByteArray& entry, const X3NameTables& names) {
    // Block offsets count from the block's start, so they are shifted by 80 here: the types are
    // read at 80 and 81, the flags at 88.
    const qsizetype block = kX3EffectEntryBlockOffset;
    return {X3EffectTypeLabel(X3ByteOrZero(entry, block + X3EffectBlockOffset::Type), names),
            X3EffectTypeLabel(X3ByteOrZero(entry, block + X3EffectBlockOffset::Type + 1), names),
            X3EffectPlacementLabel(X3ByteOrZero(entry, block + X3EffectBlockOffset::Flags), names)};
}

QString ComposeEffectDescription(int effect1Type, int effect2Type, int flags, const X3NameTables& names) {
    return QStringLiteral(" ") + X3EffectPlacementLabel(flags, names) + QStringLiteral(" FX1:") +
           X3EffectTypeLabel(effect1Type, names) + QStringLiteral(" FX2:") +
           X3EffectTypeLabel(effect2Type, names);
}

QString X3EffectSourceNumber(int number) {
    return X3ListNumber(number) + (number < 100 ? QStringLiteral("  ") : QStringLiteral(" "));
}

QByteArray X3EffectSourceEntry(X3EffectSourceKind kind, int number, const QByteArray& record,
                               const X3NameTables& names) {
    // mid() returns fewer bytes when the record ends early, so the block is brought to full length
    // before its bytes are read.
    const QByteArray block =
        fitToLength(record.mid(effectBlockOffset(kind), X3EffectBlock::Length), X3EffectBlock::Length);
    const QByteArray name = fitToLength(record.left(kX3NameLength), kX3NameLength);
    const QString prefix =
        kind == X3EffectSourceKind::Program ? QStringLiteral("FXP: ") : QStringLiteral("FXC: ");
    const QString composed = ComposeEffectDescription(X3ByteOrZero(block, X3EffectBlockOffset::Type),
                                                      X3ByteOrZero(block, X3EffectBlockOffset::Type + 1),
                                                      X3ByteOrZero(block, X3EffectBlockOffset::Flags), names);
    // Prefix, number and name fill the first 19 characters, the part the grid shows for all-data
    // files. The name is appended as raw bytes, without a text conversion.
    const QByteArray description =
        (prefix + X3EffectSourceNumber(number)).toLatin1() + name + composed.toLatin1();
    // Text beyond 80 characters is lost from the end, so the FX2 type name is cut first.
    return X3MakeEffectLibraryEntry(description, block);
}

QList<QByteArray> X3EffectSourceEntries(X3EffectSourceKind kind, const QList<QByteArray>& records,
                                        const X3NameTables& names) {
    QList<QByteArray> entries;
    entries.reserve(records.size());
    for (int number = 0; number < records.size(); ++number)
        entries.append(X3EffectSourceEntry(kind, number, records[number], names));
    return entries;
}

X3Result<QList<QByteArray>> X3SplitEffectLibraryFile(const QByteArray& bytes) {
    // Without this test the last mid() would yield a short entry. 218 bytes give two entries, at 0
    // and 109.
    if (bytes.size() % kX3EffectLibraryEntryLength != 0) return X3DataError::WrongLength;
    QList<QByteArray> entries;
    entries.reserve(bytes.size() / kX3EffectLibraryEntryLength);
    for (qsizetype offset = 0; offset < bytes.size(); offset += kX3EffectLibraryEntryLength)
        entries.append(bytes.mid(offset, kX3EffectLibraryEntryLength));
    return entries;
}

X3Result<QByteArray> X3ReadEffectFile(const QString& path) {
    const QFileInfo file(path);
    // The size is tested before reading, so an oversized file is never loaded. A missing path
    // fails isFile() and is left to the read below to report.
    if (file.isFile() && file.size() > files::WholeFileReadLimit) return X3DataError::WrongLength;
    std::optional<QByteArray> bytes = files::readWholeFile(path);
    if (!bytes) return X3DataError::FileUnreadable;
    return std::move(*bytes);
}

X3Result<X3EffectSourceListing> X3EffectSourceFromFile(const QByteArray& bytes, const X3NameTables& names) {
    X3EffectSourceListing listing;
    // The lengths cannot collide: 61,708 leaves a remainder of 14 when divided by 109.
    if (bytes.size() == kX3AllDataImageLength) {
        // The library file readers take banks A and B of their kind from an all-data file.
        const X3Result<QList<QByteArray>> programs = X3SplitLibraryFile(bytes, kX3ProgramLibraryFile);
        const X3Result<QList<QByteArray>> combinations = X3SplitLibraryFile(bytes, kX3CombinationLibraryFile);
        // Either split failing rejects the whole file, so no listing holds programs without
        // combinations.
        if (!programs || !combinations) return X3DataError::WrongLength;
        listing.allData = true;
        // Numbering restarts at 0 for the combinations, so entry 200 of the list is "FXC: " 00.
        listing.entries = X3EffectSourceEntries(X3EffectSourceKind::Program, *programs, names) +
                          X3EffectSourceEntries(X3EffectSourceKind::Combination, *combinations, names);
        return listing;
    }
    X3Result<QList<QByteArray>> entries = X3SplitEffectLibraryFile(bytes);
    if (!entries) return entries.error();
    listing.entries = *entries;
    return listing;
}

} // namespace halvane
