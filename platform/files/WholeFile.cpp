#include "platform/files/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

QString systemErrorText(int number) {
    return QString::fromLocal8Bit(std::strerror(number));
}

// The file a write replaces: a symbolic link is followed to the file it names (as far as 128 links
// deep), so that the link stays a link and its target gets the content.
QString fileToReplace(const QString& path) {
    QFileInfo file(path);
    for (int depth = 0; depth < 128 && file.isSymLink(); ++depth)
        file.setFile(file.symLinkTarget());
    return file.isSymLink() ? path : file.filePath();
}

// A new, empty file beside `target` under a short name of its own, open for writing, or -1 (errno
// set). The name is short whatever the target's: a name that is itself as long as a folder entry
// can be still gets its temporary file. Hidden, so that no folder listing of the programs offers it
// while it is written.
int createFileBeside(const QString& target, mode_t mode, QByteArray& createdPath) {
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray name(".", 1);
        for (int i = 0; i < 8; ++i)
            name += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)];
        createdPath = folder + '/' + name + ".tmp";
        const int fd = ::open(createdPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Makes the rename itself last through a crash: until the folder reaches the disk, the new name
// may still point at the old file there. Best effort: the file is already whole under its name.
void syncFolderOf(const QString& file) {
    const QByteArray folder = QFile::encodeName(QFileInfo(file).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool writeAll(int fd, const QByteArray& bytes) {
    const char* at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, size_t(left));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
        at += written;
        left -= written;
    }
    return true;
}

// Writes the file as writeWholeFile says; empty when written, else why not.
QString writeWholeFileOrSayWhy(const QString& path, const QByteArray& bytes) {
    const QFileInfo existing(path);
    if (existing.isDir()) return QStringLiteral("Filename refers to a directory");
    if (existing.exists() && !existing.isWritable())
        return QStringLiteral("Existing file %1 is not writable").arg(path);
    const QString target = fileToReplace(path);
    struct stat targetStatus {};
    const bool replacing = ::stat(QFile::encodeName(target).constData(), &targetStatus) == 0;
    // A new file gets what the user's umask leaves of read and write for all; a file written over
    // keeps its permissions. Until then no one else may read what is being written.
    QByteArray temporary;
    const int fd = createFileBeside(target, replacing ? 0600 : 0666, temporary);
    if (fd < 0) return systemErrorText(errno);
    bool written = writeAll(fd, bytes);
    if (written && replacing) written = ::fchmod(fd, targetStatus.st_mode & 0777) == 0;
    if (written) written = ::fdatasync(fd) == 0 || errno == EINVAL || errno == EROFS;
    int failure = written ? 0 : errno;
    if (::close(fd) != 0 && written) {
        written = false;
        failure = errno;
    }
    // Only a file written whole takes the old one's place: rename(2) replaces it in one step.
    if (written && std::rename(temporary.constData(), QFile::encodeName(target).constData()) == 0) {
        syncFolderOf(target);
        return {};
    }
    if (written) failure = errno;
    ::unlink(temporary.constData());
    return systemErrorText(failure);
}

} // namespace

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
    const QString failure = writeWholeFileOrSayWhy(path, bytes);
    if (failure.isEmpty()) return true;
    if (error) *error = failure;
    return false;
}

} // namespace files
