/*
 * Puts the program's message windows into a chain of presenters, each falling back on the one
 * installed before it, so the order of installation matters. A separate helper echoes SysEx bytes
 * to a label.
 */
#include "halvane/main/MessageWindow.h"

#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/midi/SysexEcho.h"

#include <QLabel>

namespace halvane {

MeSBOX::MeSBOX() {
    setWindowTitle(X3ApplicationTitle);
}

void MeSBOX::onActivate() {
    setWindowTitle(X3ApplicationTitle);
    forms::MessageWindowForm::onActivate();
}

void EchoSysexToStatus(const QByteArray& message, QLabel* label) {
    if (state().ShowSysexCommands == 0 || !label) return;
    label->setText(X3SysexEchoText(message));
}

forms::MessagePresenter messageWindowPresenter(forms::MessagePresenter fallback) {
    return forms::messageWindowPresenter(forms().MeSBOX, std::move(fallback));
}

void installMessageWindow() {
    forms::installMessageWindow(forms().MeSBOX);
    // The libraries' OK/Cancel questions show in the confirm window, in front of the rest.
    static bool confirmInstalled = false;
    // A second call would otherwise wrap the confirm presenter around itself.
    if (confirmInstalled) return;
    confirmInstalled = true;
    // Swapping in an empty presenter yields the current one, which becomes the confirm window's
    // fallback.
    forms::MessagePresenter previous = forms::setMessagePresenter({});
    forms::setMessagePresenter(confirmWindowPresenter(previous));
}

} // namespace halvane
