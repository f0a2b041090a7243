#pragma once

#include "halvane/editors/StandInWindow.h"

// The windows of the libraries and sequencer tools that the main window's menus open, as
// stand-ins until they are built: each loads, shows and unloads as the finished window will.
namespace halvane {

// The combination organiser ("&Combi Organizer"); unloaded when the main window closes.
class AOrg : public X3StandInWindow {
public:
    AOrg();
};

} // namespace halvane
