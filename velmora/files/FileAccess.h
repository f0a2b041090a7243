#pragma once

#include "platform/files/WholeFile.h"

#include <QString>

namespace velmora {

using files::readWholeFile;
using files::writeWholeFile;

// The folder that holds `path`.
QString folderOf(const QString& path);

// Writes a file the program keeps by itself, without the user asking each time (the automatic
// bank copies, the default controller names, the wave names): a failure keeps the previous file
// and is said once in the run for each file (sayOwnFileFailure). False when not written.
bool writeOwnFile(const QString& path, const QByteArray& bytes);
// Says `text` ("File could not be written!", "File could not be read!") under the path of such a
// file, the first time in the run that one of its writes fails; later failures pass in silence, so
// that a full disk does not bring one message after another.
void sayOwnFileFailure(const QString& path, const QString& text);

} // namespace velmora
