#pragma once

#include "velmora/files/NameCacheFile.h"

namespace velmora {

// Store received names in a name cache as writeNameCacheRecord(s) do. When the cache cannot be
// updated (most often a file that exists but cannot be read, which is never written over) the user is
// told once per cache and run: the lists still show the names, only the cache stays as it was.
void storeNameCacheRecord(NameCacheKind kind, int record, const QByteArray& text18);
void storeNameCacheRecords(NameCacheKind kind, int firstRecord, const QList<QByteArray>& texts);

} // namespace velmora
