#pragma once

#include <QByteArray>
#include <QString>

namespace forms {
class Form;
}

namespace halvane {

// The one file writer of the program: `bytes` become the whole content of the file at `path`. The
// new content goes to a temporary file that replaces the old one only once everything is written,
// so a failed write keeps the previous file as it was. A failure is told to the user (the path, a
// line break and "File could not be written!") and gives false; true only when the file holds
// exactly `bytes`.
bool WriteStringToFile(const QString& path, const QByteArray& bytes);

inline const QString X3FileNotWrittenText = QStringLiteral("File could not be written!");
// Tells the user that the file at `path` could not be written, as WriteStringToFile does.
void X3ShowFileNotWritten(const QString& path);

// Writes a file the program keeps by itself (the settings, the drum key calibration, the card sound
// names, the lists of files) as WriteStringToFile does, except that a failure is said only the
// first time for each file in a run: such files are written again and again without the user
// asking, and a full disk would otherwise bring one message after another. False when not written.
bool X3WriteOwnFile(const QString& path, const QByteArray& bytes);
// Says once in a run for each file that the file at `path` could not be written.
void X3ShowOwnFileNotWritten(const QString& path);

// Shows a tool window above every other window, at the place and size it had.
void ShowFormTopmost(forms::Form* window);

} // namespace halvane
