#pragma once

#include <QString>

// The patch-name exports for sequencer software, written from the banks held in memory.
namespace halvane {

// Builds the Cubase patch-name script of the current banks into `text` and writes it as the whole
// content of the file named by settings line 17. While that line is empty nothing is written and
// nothing is shown; a write that fails keeps the old file and is reported by the file writer.
void UpdateCubaseScriptFile(QString& text);

// Writes the DOP instrument definition file of the current banks to `path`; false when it could
// not be written (the old file is kept and the failure reported).
bool WriteDopFile(const QString& path);

} // namespace halvane
