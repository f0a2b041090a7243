#include "velmora/librarian/MessageWindow.h"

#include "velmora/Forms.h"


namespace velmora {

Mesx::Mesx() {
    setWindowTitle(MessageWindowCaption);
}

void ShowMessage(const QString& text, const QString& title) {
    forms::MessageRequest request;
    request.text = text;
    request.title = MessageWindowCaption + " - " + title;
    request.buttons = forms::Buttons::Ok;
    request.defaultAnswer = forms::Answer::Ok;
    forms::showMessageBox(request);
}

forms::MessagePresenter messageWindowPresenter(forms::MessagePresenter fallback) {
    return forms::messageWindowPresenter(forms().Mesx, std::move(fallback));
}

void installMessageWindow() {
    forms::installMessageWindow(forms().Mesx);
}

} // namespace velmora
