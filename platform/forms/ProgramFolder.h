#pragma once

#include <QString>

namespace forms {

// The program folder (settings, name caches, data files): the environment variable
// `overrideVariable` when set, else the per-user data folder. Created when missing.
QString programFolder(const char* overrideVariable);
// A path inside the program folder.
QString programFile(const char* overrideVariable, const QString& name);

} // namespace forms
