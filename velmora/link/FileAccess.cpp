/*
 * Reads and writes files whole, so a caller gets either the complete content or a failure.
 */
#include "velmora/link/FileAccess.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace velmora {

std::optional<QByteArray> readWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.readAll();
    // readAll returns whatever it got before an error; without this test a partial read would pass
    // as the whole file.
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return bytes;
}

bool writeWholeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    // The old file is replaced only here, and this step can fail too.
    return file.commit();
}

QString folderOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}

} // namespace velmora
