#pragma once

// The wave directory's file, wswaves.dtn in the program folder, as the program reads and writes it.
// The directory itself (velmora/data/WaveDirectory.h) lives in the program state for the whole run;
// the wave selection window only shows it.

#include <QString>

namespace velmora {

inline const QString WaveDirectoryFileName = QStringLiteral("wswaves.dtn");

// Called once by the main window's load: fills the directory from wswaves.dtn for the model chosen.
// A missing file is written whole with placeholders first; a file that cannot be read is left as it
// is (the user is told once) and the directory holds placeholders.
void LoadWaveNameList();

// The directory for the model chosen now: loaded from the file when nothing was loaded yet or it was
// loaded for another model (a bank may arrive before the main window opens).
void EnsureWaveNameList();

// Writes the directory's entries at positions `first` .. `first + count - 1` to their records. A
// missing or short file is completed with placeholders; a file that cannot be read is never written
// (told once); a failed write says so. The directory in memory stays as it is either way.
void WriteWaveNameRecords(int first, int count);

} // namespace velmora
