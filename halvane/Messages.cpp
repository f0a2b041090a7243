/*
 * Puts messages and questions to the user through the platform's message box, and passes status
 * texts on through the window calls. Both kinds of box start from titledMessage, so they share one
 * caption.
 */
#include "halvane/Messages.h"

#include "halvane/WindowCalls.h"
#include "platform/forms/MessageWindow.h"

namespace halvane {

namespace {

forms::MessageRequest titledMessage(const QString& text, forms::Buttons buttons,
                                    forms::Answer defaultAnswer) {
    forms::MessageRequest request;
    request.text = text;
    request.title = X3ApplicationTitle;
    request.buttons = buttons;
    request.defaultAnswer = defaultAnswer;
    return request;
}

} // namespace

void X3ShowMessage(const QString& text) {
    forms::showMessageBox(titledMessage(text, forms::Buttons::Ok, forms::Answer::Ok));
}

bool X3AskYesDefaultNo(const QString& text) {
    forms::MessageRequest question = titledMessage(text, forms::Buttons::YesNo, forms::Answer::No);
    question.icon = forms::Icon::Question;
    // Only an explicit Yes gives true; any other answer counts as No.
    return forms::showMessageBox(question) == forms::Answer::Yes;
}

void X3ShowStatus(int field, const QString& text) {
    x3WindowCalls().showStatus(field, text);
}

} // namespace halvane
