#include "velmora/midi/NameCacheWrites.h"

#include "velmora/State.h"
#include "velmora/files/ItemFiles.h"
#include "velmora/librarian/MessageWindow.h"


namespace velmora {

namespace {

void reportOnce(NameCacheKind kind) {
    VelmoraState& s = state();
    bool& reported =
        kind == NameCacheKind::Patch ? s.PatchNameCacheFailureReported : s.PerformanceNameCacheFailureReported;
    if (reported) return;
    reported = true;
    const QString path = nameCacheFilePath(kind);
    const bool unreadable = !readRecordFileForRewrite(path);
    ShowMessage(path + "\n" + (unreadable ? FileNotReadText : FileNotWrittenText), "Velmora");
}

} // namespace

void storeNameCacheRecord(NameCacheKind kind, int record, const QByteArray& text18) {
    if (!writeNameCacheRecord(kind, record, text18)) reportOnce(kind);
}

void storeNameCacheRecords(NameCacheKind kind, int firstRecord, const QList<QByteArray>& texts) {
    if (!writeNameCacheRecords(kind, firstRecord, texts)) reportOnce(kind);
}

} // namespace velmora
