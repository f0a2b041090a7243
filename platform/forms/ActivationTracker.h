#pragma once

#include <QPointer>

class QWidget;

namespace forms {

class Form;

// The window a toolkit dialog (message box, file dialog) is shown over: the active window when it
// is shown and not on its way out (a message window just closed waits to be destroyed), else the
// window last activated. Null when there is none.
QWidget* dialogOwner();

// The one place that decides when a window's activation and deactivation run. The old
// toolkit activated a window when it was shown or when the focus moved to it from another
// window of the program; the window system tells us about many more focus changes (the
// program regaining the focus, a message window or pop-up menu closing), which must not
// run the window's activation again. Keeping "the window that was last activated" and
// acting only when it changes gives exactly those rules.
//
// A message or confirm window shown by a window does not count as leaving it: the window under
// it stays the active one (it is neither deactivated nor activated again when the message
// closes), and the message window runs only its own activation. File dialogs are the toolkit's
// and never reach the tracker.
class ActivationTracker {
public:
    static ActivationTracker& instance();

    // The window system activated `form` (or a window that is not one of our Forms: nullptr).
    void windowActivated(Form* form);
    // `form` is being shown: it becomes the active window now, whatever the window system does.
    void formShown(Form* form);
    // `form` is going away: it neither deactivates nor stays remembered.
    void forget(Form* form);

    Form* lastActive() const { return m_lastActive.data(); }

    // Makes `form` a message or confirm window: showing it does not count as leaving the window
    // it is shown over.
    static void markAsMessageWindow(Form* form);
    static bool isMessageWindow(const Form* form);

private:
    void moveTo(Form* form);
    void showOver(Form* messageWindow);

    QPointer<Form> m_lastActive;
    // The message window last shown over m_lastActive.
    QPointer<Form> m_messageWindow;
};

} // namespace forms
