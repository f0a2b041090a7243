/*
 * Ties the platform's message window code to the program's own form object, so the presenter and
 * its installation both show messages in forms().Mesx.
 */
#include "velmora/librarian/MessageWindow.h"

#include "velmora/Forms.h"
#include "velmora/Message.h"


namespace velmora {

Mesx::Mesx() {
    setWindowTitle(MessageWindowCaption);
}

forms::MessagePresenter messageWindowPresenter(forms::MessagePresenter fallback) {
    return forms::messageWindowPresenter(forms().Mesx, std::move(fallback));
}

void installMessageWindow() {
    forms::installMessageWindow(forms().Mesx);
}

} // namespace velmora
