#pragma once

#include "platform/files/WholeFile.h"

#include <QString>

namespace velmora {

using files::readWholeFile;
using files::writeWholeFile;

// The folder that holds `path`.
QString folderOf(const QString& path);

} // namespace velmora
