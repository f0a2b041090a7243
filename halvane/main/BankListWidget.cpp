#include "halvane/main/BankListWidget.h"

#include <QMouseEvent>

namespace halvane {

X3BankList::X3BankList(QWidget* parent) : QListWidget(parent) {
    connect(this, &QListWidget::currentRowChanged, this, [this] { currentRowChangedBy(); });
}

template <class Handler> void X3BankList::asUserInput(Handler handler) {
    const bool outer = m_userInput;
    m_userInput = true;
    handler();
    m_userInput = outer;
}

void X3BankList::currentRowChangedBy() {
    if (m_userInput && onUserSelection) onUserSelection();
}

void X3BankList::mousePressEvent(QMouseEvent* event) {
    const QListWidgetItem* pressed = itemAt(event->position().toPoint());
    const bool onSelected = event->button() == Qt::LeftButton && pressed && pressed->isSelected() &&
                            pressed == currentItem();
    asUserInput([&] { QListWidget::mousePressEvent(event); });
    // A click on the entry already selected moves no row, but the user chose it all the same: the
    // X3 is told again (it may play another one since).
    if (onSelected && pressed == currentItem() && onUserSelection) onUserSelection();
}

void X3BankList::mouseMoveEvent(QMouseEvent* event) {
    asUserInput([&] { QListWidget::mouseMoveEvent(event); });
}

void X3BankList::keyPressEvent(QKeyEvent* event) {
    asUserInput([&] { QListWidget::keyPressEvent(event); });
}

} // namespace halvane
