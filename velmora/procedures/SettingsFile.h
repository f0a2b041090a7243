#pragma once

#include <QString>

namespace velmora {

inline const QString SettingsFileName = QStringLiteral("wavestat.ini");

// Reads wavestat.ini from the program folder into the program's state; a missing or empty file
// is made anew with every number 0. The whole file is read; lines it lacks keep their values.
void LoadSettingsFile();

// Writes the settings, with the MIDI setup window's enable boxes, to wavestat.ini. A failed write
// leaves the previous file as it was, tells the user and gives false.
bool SaveSettingsFile();

} // namespace velmora
