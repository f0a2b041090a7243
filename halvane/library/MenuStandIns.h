#pragma once

#include "halvane/editors/StandInWindow.h"

#include <QString>
#include <functional>

class QListWidget;

// The windows of the libraries and sequencer tools that the main window's menus open, as
// stand-ins until they are built: each loads, shows and unloads as the finished window will.
namespace halvane {

// The combination organiser ("&Combi Organizer"); unloaded when the main window closes.
class AOrg : public X3StandInWindow {
public:
    AOrg();
};

// The name-list view ("Patch View").
class PatchView : public X3StandInWindow {
public:
    PatchView();
};

// The file list window. The caller sets `Tag` to the kind of list ("ALL": the all-data files)
// before it shows the window; every activation lists the paths of that list again.
class FileL : public X3StandInWindow {
public:
    FileL();
    void onActivate() override;

    QString Tag;
    QListWidget* FileList;

    void FileL_Activate();
};

// Writes the Cubase patch-name script of the current banks to the path of settings line 17 and
// gives its text back. The script writer is installed by the patch-name exports; until then
// nothing is written and the text is empty.
void UpdateCubaseScriptFile(QString& text);
std::function<void(QString& text)>& x3CubaseScriptWriter();

} // namespace halvane
