/*
 * Reads and rewrites files of fixed-length records padded with blanks. A write loads the whole
 * file, extends it to whole records, replaces the given ones in memory and stores everything
 * again, and it stops early when an existing file cannot be read. The versions that take a kind
 * find the path and pass the work on to those that take a path.
 */
#include "velmora/files/NameCacheFile.h"

#include "velmora/ProgramFolder.h"
#include "velmora/files/FileAccess.h"

#include <QFileInfo>

#include <algorithm>

namespace velmora {

namespace {

QByteArray nameCacheFileAsRecord(const QByteArray& text) {
    QByteArray record = text.left(NameCacheRecordLength);
    if (record.size() < NameCacheRecordLength) record.append(NameCacheRecordLength - record.size(), ' ');
    return record;
}

} // namespace

QString nameCacheFilePath(NameCacheKind kind) {
    return programFile(nameCacheFileName(kind));
}

std::optional<QByteArray> readRecordFileForRewrite(const QString& path) {
    // exists() follows links and is false for a link whose target is gone. The second test keeps
    // such a link from being taken for a missing file.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) return QByteArray();
    return readWholeFile(path);
}

bool writeNameCacheRecords(const QString& path, int firstRecord, const QList<QByteArray>& texts) {
    if (firstRecord < 1) return false;
    const std::optional<QByteArray> existing = readRecordFileForRewrite(path);
    if (!existing) return false;
    QByteArray bytes = *existing;
    // Records count from 1, so record 3 starts at byte 36. Widening before the multiplication
    // keeps a large record number from overflowing int.
    const qint64 start = qint64(firstRecord - 1) * NameCacheRecordLength;
    const qint64 end = start + qint64(texts.size()) * NameCacheRecordLength;
    // A partial last record is completed with blanks too, so every record keeps its offset.
    const qint64 wholeLength =
        (qint64(bytes.size()) + NameCacheRecordLength - 1) / NameCacheRecordLength * NameCacheRecordLength;
    // A file of 40 bytes rounds up to 54. Writing record 5 alone ends at 90, so 50 blanks are
    // added, which complete record 3 and fill record 4. The larger value is taken so that a write
    // near the start never shortens the file.
    const qint64 newLength = std::max(wholeLength, end);
    if (newLength > bytes.size()) bytes.append(newLength - bytes.size(), ' ');
    // Each text is brought to exactly one record first, so the replacement does not shift the
    // records after it.
    for (qsizetype i = 0; i < texts.size(); ++i)
        bytes.replace(start + i * NameCacheRecordLength, NameCacheRecordLength, nameCacheFileAsRecord(texts[i]));
    return writeWholeFile(path, bytes);
}

bool writeNameCacheRecords(NameCacheKind kind, int firstRecord, const QList<QByteArray>& texts) {
    return writeNameCacheRecords(nameCacheFilePath(kind), firstRecord, texts);
}

bool writeNameCacheRecord(NameCacheKind kind, int record, const QByteArray& text18) {
    return writeNameCacheRecords(kind, record, {text18});
}

QByteArray readNameCacheRecord(NameCacheKind kind, int record) {
    if (record < 1) return {};
    const QList<QByteArray> records = readNameCache(kind);
    return record <= records.size() ? records[record - 1] : QByteArray();
}

QList<QByteArray> nameCacheRecords(const QByteArray& bytes) {
    QList<QByteArray> records;
    // The condition asks for a full record: 40 bytes give two, and the last 4 are ignored.
    for (qsizetype at = 0; at + NameCacheRecordLength <= bytes.size(); at += NameCacheRecordLength)
        records.append(bytes.mid(at, NameCacheRecordLength));
    return records;
}

QList<QByteArray> readNameCache(const QString& path) {
    // A missing file and one that cannot be read both give an empty list.
    return nameCacheRecords(readWholeFile(path).value_or(QByteArray()));
}

QList<QByteArray> readNameCache(NameCacheKind kind) {
    return readNameCache(nameCacheFilePath(kind));
}

} // namespace velmora
