#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace forms {

// Flags as the programs store them on their dialogs. Must-exist applies to open dialogs only;
// a save dialog always asks before replacing a file, whatever its flags.
constexpr int FileMustExist = 4096;
constexpr int OverwritePrompt = 2;

struct FileDialogRequest {
    enum Kind { Open, Save };
    Kind kind = Open;
    QString title;
    QString filter;     // "description|pattern|description|pattern|" (a trailing "|" is allowed)
    QString defaultExt; // added to a chosen name that has no extension
    QString fileName;   // the name in the name box at the start
    // A proposed name that holds '*' or '?' ("*.wss") is a pattern, never a file name: the dialog
    // starts with it as its filter and an empty name box.
    QString filterPattern;
    QString initialDir;
    int flags = 0;
};

// The chosen path, or nothing on Cancel. runFileDialog adds the default extension to whatever
// the presenter chose, so a responder answers as a user types.
using FileDialogPresenter = std::function<std::optional<QString>(const FileDialogRequest&)>;

// Shows the dialog (a proposed pattern as its filter, see FileDialogRequest) until the user chooses
// a file name or cancels: an empty name, or one that holds '*' or '?', chooses nothing and the
// dialog stays up, the typed pattern as its filter. The name chosen gets the default extension.
std::optional<QString> runFileDialog(const FileDialogRequest& request);

// Whether `name` (a file name without folder) is a pattern: it holds '*' or '?'.
bool isNamePattern(const QString& name);

// Tests install a responder; an empty presenter restores the toolkit's file dialog.
FileDialogPresenter setFileDialogPresenter(FileDialogPresenter presenter);

// "ini (*.ini)|*.ini|All files (*.*)|*.*|" -> "ini (*.ini);;All files (*)" as the toolkit's dialog
// wants it: patterns separated by blanks, "*.*" (every file) as "*", each filter's patterns shown
// once (in place of those its description ends with, or after a description without them).
QString toolkitFilter(const QString& filter);
// Adds `defaultExt` to `path` when its file name has no extension.
QString withDefaultExtension(const QString& path, const QString& defaultExt);

} // namespace forms
