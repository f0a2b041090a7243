#pragma once

#include "halvane/Messages.h"
#include "platform/forms/MessageWindow.h"

#include <QByteArray>
#include <QString>

class QLabel;

namespace halvane {

// The one modal message window of the program: a centred text and "OK".
class MeSBOX : public forms::MessageWindowForm {
    Q_OBJECT
public:
    MeSBOX();

    void onActivate() override; // the caption becomes the application's title
};

// Writes `message` in hex into `label` (" Syx: F0,42,30,...," or " Message: <n> Bytes" for more
// than 128 bytes) while "Display Sysex Commands" is on; nothing otherwise.
void EchoSysexToStatus(const QByteArray& message, QLabel* label);

// The message window as a presenter of the message seam: messages with only "OK" show in it.
// Questions, and a message that comes while the window is already up, go to `fallback` (empty:
// the toolkit's message box), so no message is lost.
forms::MessagePresenter messageWindowPresenter(forms::MessagePresenter fallback);

// Makes the message window the program's presenter, in front of the one installed before.
void installMessageWindow();

} // namespace halvane
