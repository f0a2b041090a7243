#include "platform/forms/MessageWindow.h"

#include "platform/forms/ActivationTracker.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace forms {

void centreOnScreen(QWidget* window) {
    window->adjustSize();
    centreFrameOnScreen(window);
}

void centreFrameOnScreen(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect room = screen->availableGeometry();
    QRect frame = window->frameGeometry();
    frame.moveCenter(room.center());
    window->move(std::max(frame.left(), room.left()), std::max(frame.top(), room.top()));
}

MessageWindowForm::MessageWindowForm() {
    ActivationTracker::markAsMessageWindow(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Label = new QLabel(central);
    Label->setAlignment(Qt::AlignCenter);
    Label->setWordWrap(true);
    Label->setMinimumWidth(300);
    layout->addWidget(Label);
    cmdOK = new QPushButton("OK", central);
    cmdOK->setAutoDefault(true);
    cmdOK->setDefault(true);
    layout->addWidget(cmdOK, 0, Qt::AlignHCenter);
    setCentralWidget(central);
    // "OK" unloads the window, so the next message starts again from a fresh window.
    connect(cmdOK, &QPushButton::clicked, this, [this] { unloadForm(); });
}

void MessageWindowForm::onActivate() {
    QApplication::beep();
    cmdOK->setFocus();
}

Answer askFallback(const MessagePresenter& fallback, const MessageRequest& request) {
    if (fallback) return fallback(request);
    // The toolkit's box is what the seam shows without a presenter.
    MessagePresenter self = setMessagePresenter({});
    const Answer answer = showMessageBox(request);
    setMessagePresenter(self);
    return answer;
}

} // namespace forms
