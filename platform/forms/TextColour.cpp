/*
 * Recolours a widget's text by editing a copy of its palette and setting it back.
 */
#include "platform/forms/TextColour.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace forms {

void setTextColour(QWidget* widget, const QColor& colour, TextColourRoles roles) {
    QPalette palette = widget->palette();
    // With no colour group given, setColor covers all of them, so disabled text takes the colour
    // too.
    palette.setColor(QPalette::WindowText, colour);
    if (roles != TextColourRoles::Label) palette.setColor(QPalette::ButtonText, colour);
    if (roles == TextColourRoles::Every) palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

} // namespace forms
