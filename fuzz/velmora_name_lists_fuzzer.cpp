// Name caches of any bytes and length: every bank list gets exactly its 35 or 50 entries of 18
// characters, each beginning with its own number, so the sorted list keeps them in number order.

#include "FuzzSupport.h"
#include "velmora/files/NameCacheFile.h"
#include "velmora/data/NameLists.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray cache = fuzz::bytesOf(data, size);
    const QList<QByteArray> records = nameCacheRecords(cache);
    for (ItemKind kind : {ItemKind::Patch, ItemKind::Performance}) {
        for (int list = 0; list <= 13; ++list) {
            const QStringList entries = nameListEntries(records, kind, list);
            fuzz::check(entries.size() == itemsPerBank(kind), "entry count");
            QStringList sorted = entries;
            sorted.sort();
            fuzz::check(sorted == entries, "the sort moves an entry off its number");
            for (int n = 0; n < entries.size(); ++n)
                fuzz::check(entries[n].size() == NameCacheRecordLength &&
                                entries[n].startsWith(itemNumberText(n) + u' '),
                            "entry");
        }
    }
    return 0;
}
