/*
 * Reads and writes plain text lists in the program folder, using the line and number forms of the
 * settings file. Reading and writing share a set of paths that could not be read, and both writers
 * refuse a path in it, so a list should be read before it is written. The set is keyed by the
 * path's text, so both calls must spell the path alike.
 */
#include "halvane/files/ListFiles.h"

#include "halvane/data/ProgramFolder.h"
#include "halvane/files/FileWriter.h"
#include "halvane/files/SettingsFile.h"
#include "platform/files/WholeFile.h"

#include <QFileInfo>
#include <QSet>

#include <optional>

namespace halvane {

namespace {

// A list of paths stays far below this; anything larger is no list file of ours.
constexpr qint64 kLargestListFile = 4 * 1024 * 1024;

// The list files found but not read in this run, by path: they are never written over.
QSet<QString>& unreadListFiles() {
    static QSet<QString> paths;
    return paths;
}

} // namespace

QString X3AllDataFileListPath() {
    return X3ListFilePath(QStringLiteral("all_lib.ini"));
}

QString X3ListFilePath(const QString& fileName) {
    return X3ProgramFile(fileName);
}

void ReadListFile(const QString& path, QStringList& list) {
    list.clear();
    const std::optional<QByteArray> content = files::readWholeFile(path, kLargestListFile);
    if (content) {
        list = X3SplitTextLines(*content);
        // A later successful read lifts the write refusal for this path.
        unreadListFiles().remove(path);
    } else if (QFileInfo::exists(path)) {
        // A file that does not exist is not recorded, so the first write can still create it.
        unreadListFiles().insert(path);
    }
}

void ReadNumberListFile(const QString& path, QList<int>& numbers) {
    QStringList lines;
    ReadListFile(path, lines);
    numbers.clear();
    for (const QString& line : lines)
        numbers.append(X3ListLineNumber(line));
}

bool WriteListFile(const QString& path, const QStringList& list) {
    if (unreadListFiles().contains(path)) return false;
    return files::writeWholeFile(path, X3JoinTextLines(list));
}

bool WriteOwnListFile(const QString& path, const QStringList& list) {
    if (unreadListFiles().contains(path)) return false;
    return X3WriteOwnFile(path, X3JoinTextLines(list));
}

bool WriteNumberListFile(const QString& path, const QList<int>& numbers) {
    QStringList lines;
    for (int number : numbers)
        lines.append(X3NumberText(number));
    return WriteListFile(path, lines);
}

int X3ListLineNumber(const QString& line) {
    // "abc" and "40000" both give 0, the second because it does not fit 16 bits.
    return X3LeadingNumber(line).value_or(0);
}

void AddRecentPath(const QString& path, QStringList& list) {
    if (!list.contains(path, Qt::CaseSensitive)) list.prepend(path);
}

} // namespace halvane
