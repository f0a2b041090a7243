/*
 * Gives windows their push buttons and turns tags and text lines into numbers and list rows, with
 * no state of its own.
 */
#include "halvane/main/ControlHelpers.h"

#include "halvane/data/BankLists.h"

#include <QListWidget>

#include <QPushButton>

namespace halvane {

QPushButton* makeButton(const QString& caption, const QString& tip, QWidget* parent) {
    QPushButton* button = makeButton(caption, parent);
    button->setToolTip(tip);
    return button;
}

QPushButton* makeButton(const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    // Otherwise a focused button in a QDialog would take the Enter key.
    button->setAutoDefault(false);
    return button;
}

// Blanks around the number are allowed, so " 12 " gives 12; text that is no whole number gives -1.
int tagNumber(const QString& tag) {
    bool ok = false;
    const int number = tag.trimmed().toInt(&ok);
    return ok ? number : -1;
}

void showListLines(QListWidget& list, const QStringList& lines) {
    if (list.count() != lines.size()) {
        // Read before the refill and put back after it, so a hidden list stays hidden.
        const bool shown = list.isVisibleTo(list.parentWidget());
        fillBankList(list, lines);
        list.setVisible(shown);
        return;
    }
    for (int row = 0; row < list.count(); ++row)
        if (list.item(row)->text() != lines.at(row)) list.item(row)->setText(lines.at(row));
}

} // namespace halvane
