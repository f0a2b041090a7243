/*
 * Loads and saves card banks as one run of bytes per file. The public functions only choose a path
 * and one of two bank lists, then hand over to readCache or writeCache. Those two walk the same
 * list, so a record's place in the file follows from the list order and the bank sizes alone. A
 * read fills the banks completely even without a file, and its result tells how much came from
 * disk.
 */
#include "halvane/data/CardCaches.h"

#include "halvane/data/DefaultRecords.h"
#include "halvane/data/ProgramFolder.h"

#include <QFile>
#include <QList>

namespace halvane {

namespace {

// The order is the file layout: with 100 records of 164 bytes in C and in D, GM starts at byte
// 32800. Reordering the list would load existing files into the wrong banks.
const QList<int> kProgramCardBanks = {X3ProgramBanks::C, X3ProgramBanks::D, X3ProgramBanks::GM};
const QList<int> kCombinationCardBanks = {X3CombinationBanks::C, X3CombinationBanks::D};

// The file's first `maxLength` bytes; empty when it is missing or cannot be read.
QByteArray readAtMost(const QString& path, qsizetype maxLength) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.read(maxLength);
}

X3CardCacheRead readCache(const QString& path, X3RecordBanks& banks, const QList<int>& cardBanks,
                          const QByteArray& initRecord) {
    const qsizetype recordLength = banks.recordLength();
    // For the program banks this comes to 336 x 164 = 55104 bytes.
    qsizetype fullLength = 0;
    for (const int bank : cardBanks)
        fullLength += banks.bankSize(bank) * recordLength;
    const QByteArray cache = readAtMost(path, fullLength);
    // The filler must be exactly one record long, or the records after it in the bank would shift.
    const QByteArray init = fitToLength(initRecord, recordLength);

    // The offset runs on from bank to bank and also advances over records the file lacks. A record
    // is taken only when whole: from a file of 500 bytes, three records (492 bytes) are used and
    // the last 8 bytes are dropped.
    qsizetype offset = 0;
    for (const int bank : cardBanks) {
        QByteArray records;
        records.reserve(banks.bankSize(bank) * recordLength);
        for (int position = 0; position < banks.bankSize(bank); ++position, offset += recordLength)
            records.append(offset + recordLength <= cache.size() ? cache.mid(offset, recordLength) : init);
        banks.setBankBytes(bank, records);
    }
    // Tested before the length, since an empty cache would otherwise count as Truncated. A file
    // longer than the full length reads as Full, because readAtMost stops there.
    if (cache.isEmpty()) return X3CardCacheRead::Missing;
    return cache.size() == fullLength ? X3CardCacheRead::Full : X3CardCacheRead::Truncated;
}

// Joins the banks in memory first, so that writeWholeFile receives the whole contents in one call.
bool writeCache(const QString& path, const X3RecordBanks& banks, const QList<int>& cardBanks) {
    QByteArray cache;
    for (const int bank : cardBanks)
        cache.append(banks.bankBytes(bank));
    return writeWholeFile(path, cache);
}

QString cacheFile(const char* name) {
    return X3ProgramFile(QString::fromLatin1(name));
}

} // namespace

X3CardCacheRead X3ReadProgramCardCache(const QString& path, X3ProgramBanks& banks,
                                       const QByteArray& initRecord) {
    return readCache(path, banks, kProgramCardBanks, initRecord);
}

X3CardCacheRead X3ReadCombinationCardCache(const QString& path, X3CombinationBanks& banks,
                                           const QByteArray& initRecord) {
    return readCache(path, banks, kCombinationCardBanks, initRecord);
}

bool X3WriteProgramCardCache(const QString& path, const X3ProgramBanks& banks) {
    return writeCache(path, banks, kProgramCardBanks);
}

bool X3WriteCombinationCardCache(const QString& path, const X3CombinationBanks& banks) {
    return writeCache(path, banks, kCombinationCardBanks);
}

X3CardCacheRead LoadProgramCardCache(X3ProgramBanks& banks, const QByteArray& initRecord) {
    return X3ReadProgramCardCache(cacheFile(kX3ProgramCardCacheFile), banks, initRecord);
}

X3CardCacheRead LoadCombinationCardCache(X3CombinationBanks& banks, const QByteArray& initRecord) {
    return X3ReadCombinationCardCache(cacheFile(kX3CombinationCardCacheFile), banks, initRecord);
}

QString ProgramCardCachePath() {
    return cacheFile(kX3ProgramCardCacheFile);
}

QString CombinationCardCachePath() {
    return cacheFile(kX3CombinationCardCacheFile);
}

bool WriteProgramCardCache(const X3ProgramBanks& banks) {
    return X3WriteProgramCardCache(cacheFile(kX3ProgramCardCacheFile), banks);
}

bool WriteCombinationCardCache(const X3CombinationBanks& banks) {
    return X3WriteCombinationCardCache(cacheFile(kX3CombinationCardCacheFile), banks);
}

} // namespace halvane
