/*
 * Turns a text and a title into an OK-only request for the platform's message box, whose answer is
 * dropped.
 */
#include "velmora/Message.h"

#include "platform/forms/MessageSeam.h"

namespace velmora {

void ShowMessage(const QString& text, const QString& title) {
    forms::MessageRequest request;
    request.text = text;
    request.title = MessageWindowCaption + " - " + title;
    request.buttons = forms::Buttons::Ok;
    request.defaultAnswer = forms::Answer::Ok;
    forms::showMessageBox(request);
}

} // namespace velmora
