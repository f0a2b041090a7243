#pragma once

// The windows are designed in twips, as their layouts were first measured; on our screens 15 twips
// make one logical pixel. Every conversion between the two goes through here, so each layout says
// only which rounding it wants.

#include <QRect>

namespace forms {

inline constexpr int kTwipsPerPixel = 15;

// Whole pixels, any part of a pixel cut off (toward zero), as controls are placed.
constexpr int twipsToPixels(int twips) {
    return twips / kTwipsPerPixel;
}

// The nearest whole pixel, for the layouts that would otherwise lose a part pixel at every step.
// Exact for places of zero twips or more, which is all the layouts give; below zero it may land one
// pixel nearer to zero.
constexpr int twipsToPixelsRounded(int twips) {
    return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel;
}

// Pixels with their fraction, for drawing on a painter and for pointer positions.
constexpr double twipsToFractionalPixels(double twips) {
    return twips / kTwipsPerPixel;
}

constexpr int pixelsToTwips(int pixels) {
    return pixels * kTwipsPerPixel;
}

// A control's place given in twips, each edge cut to whole pixels.
inline QRect twipRect(int x, int y, int width, int height) {
    return QRect(twipsToPixels(x), twipsToPixels(y), twipsToPixels(width), twipsToPixels(height));
}

// A control's place given in twips, each edge at the nearest pixel.
inline QRect twipRectRounded(int x, int y, int width, int height) {
    return QRect(twipsToPixelsRounded(x), twipsToPixelsRounded(y), twipsToPixelsRounded(width),
                 twipsToPixelsRounded(height));
}

} // namespace forms
