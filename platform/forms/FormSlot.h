#pragma once

#include "platform/forms/Form.h"
#include "platform/forms/InnerEventLoop.h"

#include <QCoreApplication>
#include <QPointer>

namespace forms {

// One window of a program's registry. Touching it loads the window (construction, then
// onLoad), as the old toolkit did when code reached a window's control; `isLoaded` asks
// without loading. One instance per run at a time; unload destroys it, the next touch makes
// a fresh one.
template <class T> class FormSlot {
public:
    FormSlot() = default;
    FormSlot(const FormSlot&) = delete;
    FormSlot& operator=(const FormSlot&) = delete;
    ~FormSlot() {
        if (!m_form) return;
        T* form = m_form.data();
        m_form = nullptr;
        form->retire();
        // A registry destroyed after the application object (at exit) leaves the window to the
        // process's end: widgets cannot be destroyed without their application.
        if (QCoreApplication::instance()) delete form;
    }

    T* get() {
        if (!m_form) {
            T* form = new T();
            m_form = form;
            form->setUnloader([this] { return unload(); });
            form->onLoad();
        }
        return m_form.data();
    }
    T* operator->() { return get(); }
    bool isLoaded() const { return !m_form.isNull(); }

    // Runs the window's query; when it does not refuse, hides it, runs its unload code and
    // destroys it. True when the window is gone (or was not loaded). While its unload code
    // runs the window is still the loaded one: code reaching it then gets it, not a new one.
    bool unload() {
        if (!m_form) return true;
        if (m_state == State::Querying) return false; // asked again from its own query
        if (m_state == State::Unloading) return true; // already on its way out
        T* form = m_form.data();
        m_state = State::Querying;
        const bool agreed = form->onQueryUnload();
        m_state = State::Idle;
        if (!agreed) return false;
        if (m_form != form) return true; // destroyed meanwhile
        m_state = State::Unloading;
        const QPointer<T> unloading = m_form;
        form->hideForm();
        form->onUnload();
        m_state = State::Idle;
        if (m_form == form) m_form = nullptr;
        if (!unloading) return true; // its unload code destroyed it
        // The caller may be one of its own handlers, or its modal showing, which returns first;
        // or a handler of it may wait under a modal window for the answer.
        form->retire();
        destroyOnceHandlersReturn(form);
        return true;
    }

private:
    enum class State { Idle, Querying, Unloading };
    QPointer<T> m_form;
    State m_state = State::Idle;
};

} // namespace forms
