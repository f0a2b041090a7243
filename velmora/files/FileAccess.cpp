/*
 * Writes the files the program keeps by itself and reports a failure in a message box.
 */
#include "velmora/files/FileAccess.h"

#include "velmora/State.h"
#include "velmora/files/ItemFiles.h"
#include "velmora/Message.h"

#include <QFileInfo>

namespace velmora {

QString folderOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}

bool writeOwnFile(const QString& path, const QByteArray& bytes) {
    if (writeWholeFile(path, bytes)) return true;
    sayOwnFileFailure(path, FileNotWrittenText);
    return false;
}

void sayOwnFileFailure(const QString& path, const QString& text) {
    // Only the path is passed to firstFor, so read and write failures of one file count together.
    if (state().OwnFileFailuresSaid.firstFor(path)) ShowMessage(path + "\n" + text, "Velmora");
}

} // namespace velmora
