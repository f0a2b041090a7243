#include "platform/files/WholeFile.h"

#include <QFile>
#include <QSaveFile>

namespace files {

std::optional<QByteArray> readWholeFile(const QString& path, qint64 maxBytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    if (file.size() > maxBytes) return std::nullopt;
    // Read in pieces up to one byte past the limit: a single read of the limit would first reserve
    // that much memory for every small file, and a limit beyond what one byte array holds would
    // read nothing at all. A device that never ends (or a file that grew) stops one byte past it.
    constexpr qint64 PieceBytes = 64 * 1024;
    QByteArray bytes;
    bytes.reserve(qsizetype(qMin(file.size(), maxBytes)));
    while (bytes.size() <= maxBytes) {
        const QByteArray piece = file.read(qMin(PieceBytes, maxBytes + 1 - bytes.size()));
        if (piece.isEmpty()) break;
        bytes += piece;
    }
    if (file.error() != QFileDevice::NoError || bytes.size() > maxBytes) return std::nullopt;
    return bytes;
}

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    // write() of a small file only fills the buffer; the buffer reaches the disk in the flush, and
    // commit() of this Qt renames the temporary file into place even when its own flush failed (a
    // full disk). So the flush is made and checked here, before anything replaces the old file.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
    if (written && file.commit()) return true;
    if (error) *error = file.errorString();
    file.cancelWriting();
    return false;
}

} // namespace files
