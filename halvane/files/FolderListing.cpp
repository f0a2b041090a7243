/*
 * Reads drives, folders and files straight from the file system on each call and keeps no state,
 * so a list is only as current as the call that made it.
 */
#include "halvane/files/FolderListing.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace halvane {

namespace {

bool canOpen(const QString& folder) {
    const QFileInfo info(folder);
    // An empty path is refused first because QDir would take it as the current directory.
    return !folder.isEmpty() && info.isDir() && info.isReadable() && info.isExecutable();
}

std::optional<QStringList> entriesOf(const QString& folder, const QStringList& patterns,
                                     QDir::Filters filters) {
    // entryList gives an empty list for an unreadable folder too; the early return lets callers
    // tell that from a folder without matches.
    if (!canOpen(folder)) return std::nullopt;
    return QDir(folder).entryList(patterns, filters | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

} // namespace

QStringList X3DriveRoots() {
    QStringList others;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        if (volume.isValid() && volume.isReady() && root != QDir::rootPath() && !others.contains(root))
            others.append(root);
    }
    others.sort(Qt::CaseInsensitive);
    return QStringList{QDir::rootPath()} + others;
}

QString X3DriveOf(const QString& path, const QStringList& roots) {
    QString best = roots.value(0);
    const QString clean = QDir::cleanPath(path);
    for (const QString& root : roots) {
        // The closing slash keeps "/mnt/a" from claiming "/mnt/ab/x". With roots "/" and "/mnt/a",
        // the path "/mnt/a/x" fits both and the longer one wins.
        const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
        const bool holds = clean == root || clean.startsWith(prefix);
        if (holds && root.size() > best.size()) best = root;
    }
    return best;
}

std::optional<QStringList> X3Subfolders(const QString& folder) {
    return entriesOf(folder, {}, QDir::Dirs | QDir::NoSymLinks);
}

std::optional<QStringList> X3MatchingFiles(const QString& folder, const QString& pattern) {
    return entriesOf(folder, {pattern}, QDir::Files);
}

QString X3PathInFolder(const QString& folder, const QString& name) {
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

} // namespace halvane
