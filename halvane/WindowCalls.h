#pragma once

#include "platform/forms/CallPoint.h"

#include <QString>

namespace halvane {

// Calls from the procedures and models into the windows that show what they do. The windows' side
// installs them (installProcedureCalls) before any window loads; an empty one is skipped.
struct X3WindowCalls {
    // Field 0 or 1 of the main window's status line shows the text; the main window loads for it.
    forms::CallPoint<void(int field, const QString& text)> showStatus{"showStatus"};
    // Whether the main window is loaded, asked without loading it.
    forms::CallPoint<bool()> mainWindowLoaded{"mainWindowLoaded"};
    // The edit mode became `mode`: the windows of the other modes go (and the effect edit held open
    // is stored into its item first).
    forms::CallPoint<void(int mode)> hideWindowsForMode{"hideWindowsForMode"};
    // The combination loader goes on a choice of edit mode, while it is loaded.
    forms::CallPoint<void()> hideCombinationLoader{"hideCombinationLoader"};
    // The drum kit editor shows (and puts the X3 into drum kit mode as it activates).
    forms::CallPoint<void()> showDrumKitEditor{"showDrumKitEditor"};
    // A program was made current: a loaded program editor refreshes for it, a shown one at once.
    forms::CallPoint<void()> programMadeCurrent{"programMadeCurrent"};
};

X3WindowCalls& x3WindowCalls();

} // namespace halvane
