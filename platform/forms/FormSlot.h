#pragma once

#include "platform/forms/Form.h"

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
    // destroys it. True when the window is gone (or was not loaded).
    bool unload() {
        if (!m_form) return true;
        T* form = m_form.data();
        if (!form->onQueryUnload()) return false;
        // A window the query already unloaded (or destroyed) is gone.
        if (m_form != form) return true;
        m_form = nullptr;
        form->hideForm();
        form->onUnload();
        // Destroyed from the event loop: the caller may be one of its own handlers, or its
        // modal showing, which returns first.
        form->retire();
        form->deleteLater();
        return true;
    }

private:
    QPointer<T> m_form;
};

} // namespace forms
