#pragma once

#include <QPointer>

namespace forms {

class Form;

// The one place that decides when a window's activation and deactivation run. The old
// toolkit activated a window when it was shown or when the focus moved to it from another
// window of the program; the window system tells us about many more focus changes (the
// program regaining the focus, a message window or pop-up menu closing), which must not
// run the window's activation again. Keeping "the window that was last activated" and
// acting only when it changes gives exactly those rules.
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

private:
    void moveTo(Form* form);

    QPointer<Form> m_lastActive;
};

} // namespace forms
