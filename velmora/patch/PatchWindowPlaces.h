#pragma once

// Places of the patch editors' controls are given in twips.

#include "platform/forms/Form.h"
#include "platform/forms/Twips.h"

namespace velmora {

using forms::twipRect;
using forms::twipsToFractionalPixels;
using forms::twipsToPixels;

// Shows a window as an opener does: in its normal state, neither minimised nor maximised.
inline void bringUpNormal(forms::Form* window) {
    window->showForm();
    window->setWindowState(window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
}

} // namespace velmora
