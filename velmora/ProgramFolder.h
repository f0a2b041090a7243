#pragma once

#include <QString>

namespace velmora {

// Velmora's program folder (settings, name caches, data files); VELMORA_HOME overrides it.
QString programFolder();
// A file in the program folder.
QString programFile(const QString& name);

} // namespace velmora
