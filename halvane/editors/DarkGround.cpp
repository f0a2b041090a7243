/*
 * Darkens a widget's ground and lightens its text by changing two roles in a copy of its own
 * palette.
 */
#include "halvane/editors/DarkGround.h"

#include <QPalette>
#include <QWidget>

namespace halvane {

void X3PaintDarkGround(QWidget* backdrop) {
    backdrop->setAutoFillBackground(true);
    QPalette ground = backdrop->palette();
    ground.setColor(QPalette::Window, X3TileGroundColour);
    ground.setColor(QPalette::WindowText, X3LightTextColour);
    backdrop->setPalette(ground);
}

} // namespace halvane
