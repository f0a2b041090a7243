#pragma once

#include <QString>

namespace halvane {

// Halvane's program folder (settings, name caches, card caches, data files); HALVANE_HOME overrides
// it. Here, below every room that keeps a file there.
QString X3ProgramFolder();
// The environment variable that names another program folder (tests and fuzzing set it).
inline constexpr char X3HomeVariable[] = "HALVANE_HOME";
// A file in the program folder.
QString X3ProgramFile(const QString& name);

} // namespace halvane
