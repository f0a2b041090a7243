/*
 * Shows message texts in a box whose single button, OK, is also the default answer, and hands
 * status texts on to the window calls.
 */
#include "halvane/procedures/Messages.h"

#include "halvane/procedures/WindowCalls.h"
#include "platform/forms/MessageWindow.h"

namespace halvane {

void X3ShowMessage(const QString& text) {
    forms::MessageRequest request;
    request.text = text;
    request.title = X3ApplicationTitle;
    request.buttons = forms::Buttons::Ok;
    request.defaultAnswer = forms::Answer::Ok;
    forms::showMessageBox(request);
}

void X3ShowStatus(int field, const QString& text) {
    x3WindowCalls().showStatus(field, text);
}

} // namespace halvane
