#pragma once

#include <QString>

class QPushButton;
class QWidget;

// Small builders and readers that the windows of Halvane share for their plain controls.
namespace halvane {

// A push button with its caption and tooltip. It never becomes the default button: Enter in a
// window goes to the focused control, as in the old toolkit.
QPushButton* makeButton(const QString& caption, const QString& tip, QWidget* parent);
// The same without a tooltip.
QPushButton* makeButton(const QString& caption, QWidget* parent);

// The number a control's tag holds, as the old toolkit read it: -1 for none.
int tagNumber(const QString& tag);

} // namespace halvane
