#include "halvane/main/BankListWidget.h"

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
    asUserInput([&] { QListWidget::mousePressEvent(event); });
}

void X3BankList::mouseMoveEvent(QMouseEvent* event) {
    asUserInput([&] { QListWidget::mouseMoveEvent(event); });
}

void X3BankList::keyPressEvent(QKeyEvent* event) {
    asUserInput([&] { QListWidget::keyPressEvent(event); });
}

} // namespace halvane
