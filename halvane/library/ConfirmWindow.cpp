/*
 * Shows OK/Cancel questions in one reusable modal window and turns the button pressed into an
 * answer. A question starts in X3Confirm, goes through the message seam to the installed
 * presenter, and there either fills and shows the window or passes to the fallback. The button
 * handler and the presenter share ConfirmDialogResult and the window's answered flag, so prepare
 * has to run before each showing.
 */
#include "halvane/library/ConfirmWindow.h"

#include "halvane/Forms.h"
#include "halvane/State.h"
#include "platform/forms/ActivationTracker.h"
#include "platform/forms/MessageWindow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace halvane {

namespace {

// These values are both the indexes into cmdOK and the results stored in ConfirmDialogResult, so
// they can't be renumbered on one side alone.
constexpr int kCancel = 0;
constexpr int kOk = 1;

} // namespace

MsOK::MsOK() {
    forms::ActivationTracker::markAsMessageWindow(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    label = new QLabel(central);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(260);
    layout->addWidget(label);
    auto* buttons = new QHBoxLayout;
    cmdOK[kOk] = new QPushButton(QStringLiteral("OK"), central);
    cmdOK[kCancel] = new QPushButton(QStringLiteral("Cancel"), central);
    // The order of this list sets the order on screen: "OK" stands left of "Cancel" although its
    // index is higher.
    for (int index : {kOk, kCancel}) {
        QPushButton* button = cmdOK[std::size_t(index)];
        // Enter presses the button that has the focus, "OK" when the window comes up.
        button->setAutoDefault(true);
        connect(button, &QPushButton::clicked, this, [this, index] { cmdOK_Click(index); });
        buttons->addWidget(button);
    }
    cmdOK[kOk]->setDefault(true);
    layout->addLayout(buttons);
    setCentralWidget(central);
}

void MsOK::prepare(const QString& caption, const QString& text) {
    setWindowTitle(caption);
    label->setText(text);
    // The window is reused, and ConfirmDialogResult may still hold 1 from an earlier question.
    // Without this reset, a showing that ends without a button would count as "OK".
    m_answered = false;
}

void MsOK::onActivate() {
    QApplication::beep();
    cmdOK[kOk]->setFocus();
}

void MsOK::cmdOK_Click(int index) {
    state().ConfirmDialogResult = index;
    m_answered = true;
    hideForm();
}

forms::MessagePresenter confirmWindowPresenter(forms::MessagePresenter fallback) {
    return [fallback](const forms::MessageRequest& request) -> forms::Answer {
        const bool alreadyUp = forms().MsOK.isLoaded() && forms().MsOK->isVisible();
        if (request.buttons != forms::Buttons::OkCancel || alreadyUp)
            return forms::askFallback(fallback, request);
        MsOK* window = forms().MsOK.get();
        window->prepare(request.title, request.text);
        forms::centreOnScreen(window);
        window->showModal();
        // Closed without a button (the program ending): no "OK" was given.
        return window->answered() && state().ConfirmDialogResult == kOk ? forms::Answer::Ok
                                                                        : forms::Answer::Cancel;
    };
}

int X3Confirm(const QString& caption, const QString& text) {
    forms::MessageRequest request;
    request.title = caption;
    request.text = text;
    request.buttons = forms::Buttons::OkCancel;
    request.defaultAnswer = forms::Answer::Ok;
    const forms::Answer answer = forms::showMessageBox(request);
    // Written here as well because an answer from another presenter, or a showing that ended
    // without a button, never passes through cmdOK_Click.
    state().ConfirmDialogResult = answer == forms::Answer::Ok ? kOk : kCancel;
    return state().ConfirmDialogResult;
}

bool X3AskToSaveLibrary(const QString& confirmCaption, const QString& windowCaption, bool lineBreak,
                        const std::function<bool()>& save) {
    const QString text =
        QStringLiteral("Save? ") + (lineBreak ? QStringLiteral("\r\n") : QString()) + windowCaption;
    if (X3Confirm(confirmCaption, text) != kOk) return true;
    // With no save function given, "OK" lets the command go on.
    return !save || save();
}

} // namespace halvane
