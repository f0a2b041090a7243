#include "halvane/files/ListFiles.h"

#include "platform/files/WholeFile.h"
#include "platform/forms/ProgramFolder.h"

namespace halvane {

namespace {

constexpr char kHomeVariable[] = "HALVANE_HOME";
// A list of paths stays far below this; anything larger is no list file of ours.
constexpr qint64 kLargestListFile = 4 * 1024 * 1024;

} // namespace

QString X3AllDataFileListPath() {
    return forms::programFile(kHomeVariable, QStringLiteral("all_lib.ini"));
}

void ReadListFile(const QString& path, QStringList& list) {
    list.clear();
    const std::optional<QByteArray> content = files::readWholeFile(path, kLargestListFile);
    if (!content || content->isEmpty()) return;
    QList<QByteArray> lines = content->split('\n');
    // The line end after the last entry adds no entry.
    if (lines.last().isEmpty()) lines.removeLast();
    for (QByteArray& line : lines) {
        if (line.endsWith('\r')) line.chop(1);
        list.append(QString::fromLatin1(line));
    }
}

bool WriteListFile(const QString& path, const QStringList& list) {
    QByteArray content;
    for (const QString& entry : list)
        content.append(entry.toLatin1()).append("\r\n");
    return files::writeWholeFile(path, content);
}

} // namespace halvane
