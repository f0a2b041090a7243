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

// The caption the message window is made with; a message adds " - " and its title.
inline const QString MessageWindowCaption = QStringLiteral("WS Velmora");

// Shows `text` in the message window with the caption "WS Velmora - " + title and returns when the
// user has pressed "OK". Goes through the message seam, so tests read and answer it.
void ShowMessage(const QString& text, const QString& title);

// The message window as a presenter of the message seam: messages with only "OK" show in it, with
// the request's title as its caption. Questions, and a message that comes while the window is
// already up, go to `fallback` (empty: the toolkit's message box), so no message is lost.
forms::MessagePresenter messageWindowPresenter(forms::MessagePresenter fallback);

// Makes the message window the program's presenter, in front of the one installed before.
void installMessageWindow();

} // namespace velmora
