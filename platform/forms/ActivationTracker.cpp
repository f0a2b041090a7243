#include "platform/forms/ActivationTracker.h"

#include "platform/forms/Form.h"

namespace forms {

ActivationTracker& ActivationTracker::instance() {
    static ActivationTracker tracker;
    return tracker;
}

void ActivationTracker::windowActivated(Form* form) {
    // A message window, file dialog or pop-up menu closing, or the program regaining the
    // focus, hands it back to the window that had it: nothing changes for the program.
    if (!form || form == m_lastActive) return;
    moveTo(form);
}

void ActivationTracker::formShown(Form* form) {
    if (!form) return;
    if (form == m_lastActive) {
        form->runActivation();
        return;
    }
    moveTo(form);
}

void ActivationTracker::forget(Form* form) {
    if (form && m_lastActive == form) m_lastActive = nullptr;
}

void ActivationTracker::moveTo(Form* form) {
    QPointer<Form> previous = m_lastActive;
    QPointer<Form> next = form;
    m_lastActive = form;
    form->m_activatedAfter = previous;
    if (previous) previous->onDeactivate();
    // The deactivation may itself have shown another window; the newest one wins.
    if (next && m_lastActive == next) next->runActivation();
}

} // namespace forms
