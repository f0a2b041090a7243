#pragma once

#include "halvane/data/X3Banks.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The program and combination library files: the records one after another, with no header,
// count or trailer. A file is judged by its length alone: a whole number of records, or the
// all-data file, of which the two RAM banks of the kind are taken.
namespace halvane {

struct X3LibraryFileLayout {
    qsizetype recordLength = 0;
    qsizetype allDataOffset = 0; // bank A of the kind in an all-data file; bank B follows it
};

// "*.npl": 164-byte programs; from an all-data file program banks A and B.
inline constexpr X3LibraryFileLayout kX3ProgramLibraryFile{164, kX3AllDataProgramBankAOffset};
// "*.ncl": 136-byte combinations; from an all-data file combination banks A and B.
inline constexpr X3LibraryFileLayout kX3CombinationLibraryFile{136, kX3AllDataCombinationBankAOffset};

// Records taken from an all-data file: banks A and B of 100 each.
constexpr int kX3AllDataLibraryRecords = 200;

// The records of a library file's bytes, in file order. WrongLength (nothing taken) for an empty
// file and for any length that is neither a whole number of records nor the all-data file's.
X3Result<QList<QByteArray>> X3SplitLibraryFile(const QByteArray& bytes, const X3LibraryFileLayout& layout);

// Reads and splits a library file; FileUnreadable when it cannot be read (a missing file too).
X3Result<QList<QByteArray>> X3ReadLibraryFile(const QString& path, const X3LibraryFileLayout& layout);

// The bytes of a library file: the records joined in order exactly as held; none for an empty
// library.
QByteArray X3JoinLibraryRecords(const QList<QByteArray>& records);

} // namespace halvane
