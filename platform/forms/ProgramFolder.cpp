/*
 * Looks the folder up afresh on each call, so asking for a file's path also creates its folder,
 * though not the file.
 */
#include "platform/forms/ProgramFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace forms {

QString programFolder(const char* overrideVariable) {
    QString folder;
    if (overrideVariable) folder = qEnvironmentVariable(overrideVariable);
    // A variable set but empty counts as unset.
    if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(folder);
    return folder;
}

QString programFile(const char* overrideVariable, const QString& name) {
    return QDir(programFolder(overrideVariable)).filePath(name);
}

} // namespace forms
