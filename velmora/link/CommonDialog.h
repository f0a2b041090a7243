#pragma once

#include <QString>

namespace velmora {

// The program-wide file dialog (`md.wfm`): callers set its properties, then show it. Every dialog
// goes through the file-dialog seam and stores the folder of the file chosen in FileDialogFolder.
class CommonDialog {
public:
    QString DialogTitle;
    QString Filter;     // "description|pattern|description|pattern|"
    QString DefaultExt; // added to a chosen name without extension
    QString FileName;   // proposed name in; the chosen path out
    QString InitDir;    // empty: the current folder
    int Flags = 0;

    // False on Cancel (FileName then keeps what it was).
    bool ShowOpen();
    // Save dialogs always ask before overwriting and never require the file to exist.
    bool ShowSave();

private:
    bool show(bool save);
};

} // namespace velmora
