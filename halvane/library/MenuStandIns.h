#pragma once

#include "halvane/editors/StandInWindow.h"

// The windows of the libraries and sequencer tools that the main window's menus open, as
// stand-ins until they are built: each loads, shows and unloads as the finished window will.
namespace halvane {


} // namespace halvane
