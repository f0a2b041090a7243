#pragma once

#include "halvane/data/X3Banks.h"

#include <QByteArray>
#include <QString>

// The X3's banks C, D and GM cannot be requested whole: the bank pull reads them one item at a
// time. So that a bank pulled once is listed by name in every later run, they are kept in two cache
// files in the program folder, records one after the other without header:
// - prgcard.dat: program banks C (100), D (100) and GM (136), 336 records of 164 bytes;
// - cmbcard.dat: combination banks C and D, 200 records of 136 bytes.
namespace halvane {

inline constexpr char kX3ProgramCardCacheFile[] = "prgcard.dat";
inline constexpr char kX3CombinationCardCacheFile[] = "cmbcard.dat";
constexpr qsizetype kX3ProgramCardCacheLength = 55104;
constexpr qsizetype kX3CombinationCardCacheLength = 27200;

enum class X3CardCacheRead {
    Full,      // every record came from the file
    Truncated, // the file ended early: the records it does not hold in full are `initRecord`
    Missing,   // no file, an empty one, or one that cannot be read: every record is `initRecord`
};

// Fills program banks C, D and GM from the cache at `path`. Bytes past the full length are not read.
X3CardCacheRead X3ReadProgramCardCache(const QString& path, X3ProgramBanks& banks,
                                       const QByteArray& initRecord);
// Fills combination banks C and D.
X3CardCacheRead X3ReadCombinationCardCache(const QString& path, X3CombinationBanks& banks,
                                           const QByteArray& initRecord);

// Write the cache from the banks in memory; a failed write keeps the previous file (false).
bool X3WriteProgramCardCache(const QString& path, const X3ProgramBanks& banks);
bool X3WriteCombinationCardCache(const QString& path, const X3CombinationBanks& banks);

// The program's caches in its folder (prgcard.dat, cmbcard.dat), read into and written from the
// banks given. The bank pull writes them when a bank is complete and says a write that failed.
QString ProgramCardCachePath();
QString CombinationCardCachePath();
X3CardCacheRead LoadProgramCardCache(X3ProgramBanks& banks, const QByteArray& initRecord);
X3CardCacheRead LoadCombinationCardCache(X3CombinationBanks& banks, const QByteArray& initRecord);
bool WriteProgramCardCache(const X3ProgramBanks& banks);
bool WriteCombinationCardCache(const X3CombinationBanks& banks);

} // namespace halvane
