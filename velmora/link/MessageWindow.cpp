/*
 * Shows the program's OK-only messages in a window of its own and leaves every other question to a
 * fallback. ShowMessage builds a request and gives it to the message seam. Once
 * installMessageWindow has run, the seam passes requests to the presenter made here, which either
 * fills the window and runs it modally or calls askFallback.
 */
#include "velmora/link/MessageWindow.h"

#include "platform/forms/MessageSeam.h"
#include "velmora/Forms.h"
#include "velmora/link/WindowPlacement.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

Mesx::Mesx() {
    setWindowTitle(MessageWindowCaption);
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
    // "OK" unloads the window, so the next message starts again from the caption it was made with.
    connect(cmdOK, &QPushButton::clicked, this, [] { forms().Mesx.unload(); });
}

void Mesx::onActivate() {
    QApplication::beep();
    cmdOK->setFocus();
}

void ShowMessage(const QString& text, const QString& title) {
    forms::MessageRequest request;
    request.text = text;
    request.title = MessageWindowCaption + " - " + title;
    request.buttons = forms::Buttons::Ok;
    request.defaultAnswer = forms::Answer::Ok;
    forms::showMessageBox(request);
}

namespace {

forms::Answer askFallback(const forms::MessagePresenter& fallback, const forms::MessageRequest& request) {
    if (fallback) return fallback(request);
    // The toolkit's box is what the seam shows without a presenter.
    forms::MessagePresenter self = forms::setMessagePresenter({});
    // With the presenter taken out, this call cannot come back to it and recurse without end. It
    // is put back once the box has been answered.
    const forms::Answer answer = forms::showMessageBox(request);
    forms::setMessagePresenter(self);
    return answer;
}

} // namespace

forms::MessagePresenter messageWindowPresenter(forms::MessagePresenter fallback) {
    return [fallback](const forms::MessageRequest& request) -> forms::Answer {
        // There is one window for all messages, so a message raised while it is up goes to the
        // fallback instead of overwriting the text being read.
        const bool alreadyUp = forms().Mesx.isLoaded() && forms().Mesx->isVisible();
        if (request.buttons != forms::Buttons::Ok || alreadyUp) return askFallback(fallback, request);
        Mesx* window = forms().Mesx.get();
        window->Label->setText(request.text);
        window->setWindowTitle(request.title);
        // Follows the new text, because centring also fits the window's size to it.
        centreOnScreen(window);
        window->showModal();
        // However the window was closed, the answer is Ok, the only one such a request offers.
        return forms::Answer::Ok;
    };
}

void installMessageWindow() {
    static bool installed = false;
    // A second run would wrap the presenter around itself, adding a layer that requests for the
    // fallback must pass through.
    if (installed) return;
    installed = true;
    // Setting an empty presenter hands back the one in place, which then becomes the fallback.
    forms::MessagePresenter previous = forms::setMessagePresenter({});
    forms::setMessagePresenter(messageWindowPresenter(previous));
}

} // namespace velmora
