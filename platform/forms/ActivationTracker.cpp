#include "platform/forms/ActivationTracker.h"

#include "platform/forms/Form.h"

#include <QApplication>

namespace forms {

QWidget* dialogOwner() {
    QWidget* active = QApplication::activeWindow();
    const auto* form = qobject_cast<Form*>(active);
    if (active && active->isVisible() && !(form && form->isRetired())) return active;
    Form* last = ActivationTracker::instance().lastActive();
    return last && last->isVisible() ? last : nullptr;
}

ActivationTracker& ActivationTracker::instance() {
    static ActivationTracker tracker;
    return tracker;
}

void ActivationTracker::windowActivated(Form* form) {
    // A message window, file dialog or pop-up menu closing, or the program regaining the
    // focus, hands it back to the window that had it: nothing changes for the program.
    if (!form || form == m_lastActive || form == m_messageWindow) return;
    moveTo(form);
}

void ActivationTracker::formShown(Form* form) {
    if (!form) return;
    if (form == m_lastActive || form == m_messageWindow) {
        form->runActivation();
        return;
    }
    moveTo(form);
}

void ActivationTracker::forget(Form* form) {
    if (form && m_lastActive == form) m_lastActive = nullptr;
    if (form && m_messageWindow == form) m_messageWindow = nullptr;
}

namespace {
const char* const MessageWindowProperty = "forms.messageWindow";
} // namespace

void ActivationTracker::markAsMessageWindow(Form* form) {
    if (form) form->setProperty(MessageWindowProperty, true);
}

bool ActivationTracker::isMessageWindow(const Form* form) {
    return form && form->property(MessageWindowProperty).toBool();
}

void ActivationTracker::showOver(Form* messageWindow) {
    m_messageWindow = messageWindow;
    // Closing it hands the focus back to the window it was shown over.
    messageWindow->m_activatedAfter = m_lastActive;
    messageWindow->runActivation();
}

void ActivationTracker::moveTo(Form* form) {
    if (isMessageWindow(form)) {
        showOver(form);
        return;
    }
    QPointer<Form> previous = m_lastActive;
    QPointer<Form> next = form;
    m_lastActive = form;
    form->m_activatedAfter = previous;
    if (previous) previous->onDeactivate();
    // The deactivation may itself have shown another window; the newest one wins.
    if (next && m_lastActive == next) next->runActivation();
}

} // namespace forms
