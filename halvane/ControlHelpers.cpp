/*
 * Builds push buttons for the windows and reads numbers from control tags.
 */
#include "halvane/ControlHelpers.h"

#include <QPushButton>

namespace halvane {

QPushButton* makeButton(const QString& caption, const QString& tip, QWidget* parent) {
    QPushButton* button = makeButton(caption, parent);
    button->setToolTip(tip);
    return button;
}

QPushButton* makeButton(const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    // Inside a QDialog a push button is auto-default unless this is cleared.
    button->setAutoDefault(false);
    return button;
}

int tagNumber(const QString& tag) {
    bool ok = false;
    const int number = tag.trimmed().toInt(&ok);
    // " 12 " gives 12; "12a" or an empty tag gives -1.
    return ok ? number : -1;
}

} // namespace halvane
