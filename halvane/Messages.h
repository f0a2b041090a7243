#pragma once

#include <QString>

namespace halvane {

// The application's title: the message window's caption, and the settings file's name is made
// from its first seven characters.
inline const QString X3ApplicationTitle = QStringLiteral("Halvane");

// Shows `text` in the message window, captioned with the application's title, and returns when
// the user has pressed "OK". Goes through the message seam, so tests read and answer it.
void X3ShowMessage(const QString& text);

// Asks `text` in a question with "Yes" and "No", "No" the default, captioned and shown as
// X3ShowMessage does. True for "Yes".
bool X3AskYesDefaultNo(const QString& text);

// The one way to show a status text: field 0 (the message area) or 1 of the main window's status
// line shows `text`.
void X3ShowStatus(int field, const QString& text);

} // namespace halvane
