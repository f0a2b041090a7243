/*
 * Shows the program's messages in its own modal window with a single OK button. X3ShowMessage
 * hands a request to the forms layer, which calls the presenter set by installMessageWindow. The
 * presenter fills and shows MeSBOX, or passes the request to the fallback when the window cannot
 * serve it.
 */
#include "halvane/link/MessageWindow.h"

#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/link/MainWindow.h"
#include "halvane/link/SysexEcho.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace halvane {

namespace {

// The size is adjusted first, since a new text changes it and the centre depends on it. The frame
// is used because move places the window by its frame's corner, title bar included.
void centreOnScreen(QWidget* window) {
    window->adjustSize();
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

forms::Answer askFallback(const forms::MessagePresenter& fallback, const forms::MessageRequest& request) {
    if (fallback) return fallback(request);
    // The toolkit's box is what the seam shows without a presenter.
    forms::MessagePresenter self = forms::setMessagePresenter({});
    // The presenter is taken out for this call; left in place, it would be called again for the
    // same request without end.
    const forms::Answer answer = forms::showMessageBox(request);
    forms::setMessagePresenter(self);
    return answer;
}

} // namespace

MeSBOX::MeSBOX() {
    setWindowTitle(X3ApplicationTitle);
    // A fixed dialog that does not appear in the task bar.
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
    connect(cmdOK, &QPushButton::clicked, this, [] { forms().MeSBOX.unload(); });
}

void MeSBOX::onActivate() {
    setWindowTitle(X3ApplicationTitle);
    QApplication::beep();
    cmdOK->setFocus();
}

void X3ShowMessage(const QString& text) {
    forms::MessageRequest request;
    request.text = text;
    request.title = X3ApplicationTitle;
    request.buttons = forms::Buttons::Ok;
    request.defaultAnswer = forms::Answer::Ok;
    forms::showMessageBox(request);
}

void EchoSysexToStatus(const QByteArray& message, QLabel* label) {
    // With the option off or no label given, the echo text is not even built.
    if (state().ShowSysexCommands == 0 || !label) return;
    label->setText(X3SysexEchoText(message));
}

forms::MessagePresenter messageWindowPresenter(forms::MessagePresenter fallback) {
    return [fallback](const forms::MessageRequest& request) -> forms::Answer {
        // isLoaded is asked first, so the visibility is read only from a window that is loaded.
        const bool alreadyUp = forms().MeSBOX.isLoaded() && forms().MeSBOX->isVisible();
        // One OK button cannot answer other questions, and a second message must not overwrite the
        // text of one still showing.
        if (request.buttons != forms::Buttons::Ok || alreadyUp) return askFallback(fallback, request);
        MeSBOX* window = forms().MeSBOX.get();
        window->Label->setText(request.text);
        centreOnScreen(window);
        window->showModal();
        return forms::Answer::Ok;
    };
}

void installMessageWindow() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // Setting an empty presenter returns the one in force, which becomes the fallback.
    forms::MessagePresenter previous = forms::setMessagePresenter({});
    forms::setMessagePresenter(messageWindowPresenter(previous));
}

} // namespace halvane
