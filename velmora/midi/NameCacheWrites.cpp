/*
 * Passes names on to the cache file and, when that fails, reports the failure with a text that
 * fits its cause.
 */
#include "velmora/midi/NameCacheWrites.h"

#include "velmora/State.h"
#include "velmora/files/FileAccess.h"
#include "velmora/files/ItemFiles.h"

namespace velmora {

namespace {

void reportOnce(NameCacheKind kind) {
    const QString path = nameCacheFilePath(kind);
    // The failed write returns no cause, so the file is read again to choose the text.
    const bool unreadable = !readRecordFileForRewrite(path);
    sayOwnFileFailure(path, unreadable ? FileNotReadText : FileNotWrittenText);
}

} // namespace

void storeNameCacheRecord(NameCacheKind kind, int record, const QByteArray& text18) {
    if (!writeNameCacheRecord(kind, record, text18)) reportOnce(kind);
}

void storeNameCacheRecords(NameCacheKind kind, int firstRecord, const QList<QByteArray>& texts) {
    if (!writeNameCacheRecords(kind, firstRecord, texts)) reportOnce(kind);
}

} // namespace velmora
