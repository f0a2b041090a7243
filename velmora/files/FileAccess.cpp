#include "velmora/files/FileAccess.h"

#include <QFileInfo>

namespace velmora {

QString folderOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}

} // namespace velmora
