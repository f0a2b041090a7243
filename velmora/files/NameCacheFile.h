#pragma once

// The name caches: files of fixed 18-character records without a header, numbered from 1, in the
// program folder. The patch cache holds the 12 bank lists of 35 records one after another, the
// performance cache 12 lists of 50.

#include "velmora/data/StoredBankCode.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace velmora {

using NameCacheKind = ItemKind;

// wspatch.dtn / wsperf.dtn in the program folder.
QString nameCacheFilePath(NameCacheKind kind);

// The content of a record file that is about to be rewritten: empty when the file does not exist, none
// when it exists but cannot be read. Such a file is never written over: what it holds may still be the
// user's only copy of those names.
std::optional<QByteArray> readRecordFileForRewrite(const QString& path);

// Writes `text18` as record `record` (from 1), keeping every other record. A missing or short file is
// extended with blank records first; a text of another length is cut or padded with blanks to 18.
// Written through a temporary file, so a failed write keeps the previous file. False on failure, for
// a file that exists but cannot be read (it is left as it is) or for a record number below 1.
bool writeNameCacheRecord(NameCacheKind kind, int record, const QByteArray& text18);

// Writes consecutive records starting at `firstRecord` in one replacement of the file.
bool writeNameCacheRecords(NameCacheKind kind, int firstRecord, const QList<QByteArray>& texts);
// The same on any record file (the wave directory uses the layout too).
bool writeNameCacheRecords(const QString& path, int firstRecord, const QList<QByteArray>& texts);

// Record `record` (from 1); empty when the file is missing or does not hold the whole record.
QByteArray readNameCacheRecord(NameCacheKind kind, int record);

// The whole records of a cache's bytes; a trailing partial record is left out.
QList<QByteArray> nameCacheRecords(const QByteArray& bytes);

// Every whole record of the file; a trailing partial record is left out. Empty when missing.
QList<QByteArray> readNameCache(NameCacheKind kind);
QList<QByteArray> readNameCache(const QString& path);

} // namespace velmora
