#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <vector>

class QEventLoop;

namespace forms {

// Base of every window of both programs. It gives a window the old toolkit's life cycle:
// load (once, when the registry first touches it), show normal or modal, activation and
// deactivation, hide, and unload (which the window may refuse).
//
// Activation runs when the window is shown, or when the focus moves to it from another
// window of the same program; not when the program regains the focus from another program,
// and not when a message window, pop-up menu or file dialog closes over it.
class Form : public QMainWindow {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    // Shows the window in its normal state and runs its activation.
    void showForm();
    // Shows the window modally and returns when it is hidden or unloaded. MIDI input,
    // timers and other windows' events keep being handled meanwhile.
    void showModal();
    bool isShownModally() const { return m_modalLoop != nullptr; }
    // Hides the window; ends a modal showing.
    void hideForm();
    // Asks the registry to unload this window (same as the close box). False when refused.
    bool unloadForm();

    // Key preview: key presses anywhere in the window reach onKeyDown / onKeyUp first
    // (with the old platform's virtual-key code and shift state 1 shift, 2 ctrl, 4 alt).
    // Returning true from onKeyDown swallows the key.
    void setKeyPreview(bool on);
    bool keyPreview() const { return m_keyPreview; }
    // Whether the key press last previewed was the keyboard's auto-repeat.
    bool lastKeyWasAutoRepeat() const { return m_lastKeyWasAutoRepeat; }

    // Life-cycle hooks for the windows.
    virtual void onLoad() {}
    virtual void onActivate() {}
    virtual void onDeactivate() {}
    virtual bool onQueryUnload() { return true; } // false refuses the unload
    virtual void onUnload() {}
    virtual bool onKeyDown(int virtualKey, int shift) {
        Q_UNUSED(virtualKey);
        Q_UNUSED(shift);
        return false;
    }
    // The character a key press types (its code, Latin-1 for the usual ones, 13 for Enter, 8 for
    // Backspace, 27 for Escape), after onKeyDown let the key pass. Returning true discards it:
    // the focused control gets neither the character nor the key.
    virtual bool onKeyPress(int character) {
        Q_UNUSED(character);
        return false;
    }
    virtual bool onKeyUp(int virtualKey, int shift) {
        Q_UNUSED(virtualKey);
        Q_UNUSED(shift);
        return false;
    }

    // Called by the registry: the function that unloads this window through its slot.
    void setUnloader(std::function<bool()> unloader) { m_unloader = std::move(unloader); }
    // Called by the registry once the window is unloaded and only waits to be destroyed: from
    // then on it neither activates nor deactivates and any modal showing has ended.
    void retire();
    bool isRetired() const { return m_retired; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    friend class ActivationTracker;
    friend class KeyPreviewWatcher;
    void runActivation();
    void endModalLoop();
    bool previewKey(QObject* watched, QEvent* event);
    void returnFocus();

    std::function<bool()> m_unloader;
    QEventLoop* m_modalLoop = nullptr; // the innermost modal showing
    std::vector<QEventLoop*> m_modalLoops;
    bool m_keyPreview = false;
    QObject* m_keyWatcher = nullptr; // a child; watches the application while the preview is on
    bool m_retired = false;
    bool m_lastKeyWasAutoRepeat = false;
    // A key event travels from the focus widget up to its parents; it is previewed once.
    const QEvent* m_previewedEvent = nullptr;
    int m_previewedType = 0;
    int m_previewedKey = 0;
    QPointer<QObject> m_previewedReceiver;
    // The window that was active before this one, which gets the focus back when this one hides.
    QPointer<Form> m_activatedAfter;
};

} // namespace forms
