#pragma once

#include <QString>

namespace velmora {

// Velmora's program folder (settings, name caches, data files); VELMORA_HOME overrides it.
QString programFolder();
// The environment variable that names another program folder (tests and fuzzing set it).
inline constexpr char HomeVariable[] = "VELMORA_HOME";
// A file in the program folder.
QString programFile(const QString& name);

} // namespace velmora
