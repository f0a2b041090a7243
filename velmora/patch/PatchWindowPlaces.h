#pragma once

// Places of the patch editors' controls are given in twips; 15 twips are one pixel.

#include "platform/forms/Form.h"

#include <QRect>

namespace velmora {

inline constexpr int TwipsPerPixel = 15;

constexpr int pixels(int twips) {
    return twips / TwipsPerPixel;
}

inline QRect twipRect(int x, int y, int width, int height) {
    return QRect(pixels(x), pixels(y), pixels(width), pixels(height));
}

// Shows a window as an opener does: in its normal state, neither minimised nor maximised.
inline void bringUpNormal(forms::Form* window) {
    window->showForm();
    window->setWindowState(window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
}

} // namespace velmora
