#pragma once

#include "halvane/editors/StandInWindow.h"

#include <QString>
#include <functional>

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

// Writes the Cubase patch-name script of the current banks to the path of settings line 17 and
// gives its text back. The script writer is installed by the patch-name exports; until then
// nothing is written and the text is empty.
void UpdateCubaseScriptFile(QString& text);
std::function<void(QString& text)>& x3CubaseScriptWriter();

} // namespace halvane
