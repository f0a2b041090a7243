#pragma once

#include "platform/forms/MessageWindow.h"

#include <QString>

namespace velmora {

// The one modal message window of the program.
class Mesx : public forms::MessageWindowForm {
    Q_OBJECT
public:
    Mesx();
};

// The message window as a presenter of the message seam: messages with only "OK" show in it, with
// the request's title as its caption. Questions, and a message that comes while the window is
// already up, go to `fallback` (empty: the toolkit's message box), so no message is lost.
forms::MessagePresenter messageWindowPresenter(forms::MessagePresenter fallback);

// Makes the message window the program's presenter, in front of the one installed before.
void installMessageWindow();

} // namespace velmora
