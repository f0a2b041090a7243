#pragma once

#include "platform/forms/Form.h"
#include "platform/forms/FormSlot.h"
#include "platform/forms/MessageSeam.h"
#include "platform/forms/ScreenPlacement.h"

#include <QLabel>

class QPushButton;

namespace forms {

// The body of each program's one message window: a fixed dialog, not in the task bar, with the
// centred text `Label` and the default button `cmdOK` "OK".
class MessageWindowForm : public Form {
    Q_OBJECT
public:
    MessageWindowForm();

    QLabel* Label;
    QPushButton* cmdOK;

    void onActivate() override; // beeps and puts the focus on "OK"
};

// Answers `request` with `fallback`, or with the toolkit's own box when there is none.
Answer askFallback(const MessagePresenter& fallback, const MessageRequest& request);

// A presenter that shows plain messages (OK only) in the program's message window, modally and
// centred, captioned with the request's title. Questions, and a message that arrives while the
// window is already up, go to `fallback`, so nothing is lost.
template <class Window> MessagePresenter messageWindowPresenter(FormSlot<Window>& slot, MessagePresenter fallback) {
    return [&slot, fallback](const MessageRequest& request) -> Answer {
        const bool alreadyUp = slot.isLoaded() && slot->isVisible();
        if (request.buttons != Buttons::Ok || alreadyUp) return askFallback(fallback, request);
        Window* window = slot.get();
        window->Label->setText(request.text);
        window->setWindowTitle(request.title);
        centreOnScreen(window);
        window->showModal();
        return Answer::Ok;
    };
}

// Installs the message window of `slot` as the program's message presenter, once.
template <class Window> void installMessageWindow(FormSlot<Window>& slot) {
    static bool installed = false;
    if (installed) return;
    installed = true;
    MessagePresenter previous = setMessagePresenter({});
    setMessagePresenter(messageWindowPresenter(slot, previous));
}

} // namespace forms
