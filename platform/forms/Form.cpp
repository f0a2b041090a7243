#include "platform/forms/Form.h"

#include "platform/forms/ActivationTracker.h"
#include "platform/forms/InnerEventLoop.h"
#include "platform/forms/ModalBlocking.h"
#include "platform/forms/ScreenHeight.h"
#include "platform/forms/VirtualKeys.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>

namespace forms {

namespace {
// How far back the chain of earlier windows is followed to hand the focus back.
constexpr int MaxFocusReturnSteps = 64;

// The keys the toolkit takes to move the focus along the window's controls (with Ctrl or Alt they
// are left to the controls, as the toolkit does).
bool movesFocus(const QKeyEvent& key) {
    return (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) &&
           !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}
} // namespace

// The key preview's watch over the whole application. An object of its own rather than the window
// itself: a window also watches some of its controls for other events, and each key on those
// would otherwise be previewed twice (a note key's release sending its note-off twice).
class KeyPreviewWatcher : public QObject {
public:
    explicit KeyPreviewWatcher(Form& window) : QObject(&window), m_window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        return (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
               m_window.previewKey(watched, event);
    }

private:
    Form& m_window;
};

Form::Form(QWidget* parent) : QMainWindow(parent) {}

Form::~Form() {
    ActivationTracker::instance().forget(this);
    endModalLoop();
    if (m_keyWatcher && qApp) qApp->removeEventFilter(m_keyWatcher);
}

void Form::showForm() {
    if (m_retired) return;
    const bool wasHidden = !isVisible();
    if (wasHidden) fitToScreenHeight(this);
    if (isMinimized())
        showNormal();
    else
        show();
    // The headless platform of the tests has no stacking order and says so on every call.
    static const bool hasStacking = QGuiApplication::platformName() != QLatin1String("offscreen");
    if (hasStacking) raise();
    activateWindow();
    if (wasHidden || ActivationTracker::instance().lastActive() != this)
        ActivationTracker::instance().formShown(this);
}

void Form::showModal() {
    if (m_retired) return;
    // The toolkit changes a window's modality only while it is hidden.
    if (isVisible() && !isShownModally()) hide();
    if (!isVisible()) setWindowModality(Qt::ApplicationModal);
    showForm();

    QEventLoop loop;
    m_modalLoops.push_back(&loop);
    m_modalLoop = &loop;
    QPointer<Form> self(this);
    // The activation may already have hidden or unloaded the window.
    if (isVisible() && !m_retired) {
        const InnerEventLoop inner;
        loop.exec(QEventLoop::DialogExec);
    }
    if (!self) return; // destroyed while shown

    m_modalLoops.erase(std::remove(m_modalLoops.begin(), m_modalLoops.end(), &loop), m_modalLoops.end());
    m_modalLoop = m_modalLoops.empty() ? nullptr : m_modalLoops.back();
    if (m_modalLoops.empty() && !isVisible()) setWindowModality(Qt::NonModal);
}

void Form::hideForm() {
    // The window system may not have reported the activation of a window just shown yet.
    const bool wasActive = isActiveWindow() || ActivationTracker::instance().lastActive() == this;
    hide();
    endModalLoop();
    if (wasActive) returnFocus();
}

bool Form::unloadForm() {
    if (m_retired) return true;
    if (m_unloader) {
        const auto unloader = m_unloader; // the unload clears m_unloader while it runs
        return unloader();
    }
    // A window outside any registry: the same steps, but it stays in memory.
    if (!onQueryUnload()) return false;
    hideForm();
    onUnload();
    return true;
}

void Form::retire() {
    m_retired = true;
    m_unloader = {};
    ActivationTracker::instance().forget(this);
    endModalLoop();
    // An unloaded window's timers stop with it, also while a handler of it still runs.
    for (QTimer* timer : findChildren<QTimer*>())
        timer->stop();
}

void Form::setKeyPreview(bool on) {
    if (on == m_keyPreview) return;
    m_keyPreview = on;
    // Watching the whole application catches keys for children created later as well;
    // previewKey keeps only those aimed at this window.
    if (!m_keyWatcher) m_keyWatcher = new KeyPreviewWatcher(*this);
    if (on)
        qApp->installEventFilter(m_keyWatcher);
    else
        qApp->removeEventFilter(m_keyWatcher);
}

void Form::closeEvent(QCloseEvent* event) {
    if (unloadForm())
        event->accept();
    else
        event->ignore();
}

bool Form::previewKey(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!m_keyPreview || !widget || widget->window() != this || m_retired) return false;
    // Under a modal window a key press neither plays nor types. Its release is still previewed: a
    // key held down before the modal window came up ends what it started.
    if (event->type() == QEvent::KeyPress && isBlockedByModal(this)) return true;
    // A key the focus widget ignores is offered to its parents: it was previewed already.
    const auto& key = static_cast<const QKeyEvent&>(*event);
    // Tab and Shift+Tab move the focus and are nobody's key: a window that swallows typing must
    // not keep the user from reaching its controls from the keyboard.
    if (movesFocus(key)) return false;
    auto* previous = qobject_cast<QWidget*>(m_previewedReceiver.data());
    if (event == m_previewedEvent && event->type() == m_previewedType && key.key() == m_previewedKey &&
        previous && widget != previous && widget->isAncestorOf(previous))
        return false;
    m_previewedEvent = event;
    m_previewedType = event->type();
    m_previewedKey = key.key();
    m_previewedReceiver = watched;

    // A key without a code of the old platform still types its character.
    const int virtualKey = virtualKeyOf(key);
    const int shift = shiftStateOf(key);
    if (event->type() == QEvent::KeyPress) {
        m_lastKeyWasAutoRepeat = key.isAutoRepeat();
        if (virtualKey != 0 && onKeyDown(virtualKey, shift)) return true;
        const QString typed = key.text();
        return typed.size() == 1 && onKeyPress(typed.at(0).unicode());
    }
    // Held keys repeat their key-down only, as the programs' key handlers expect.
    if (virtualKey == 0 || key.isAutoRepeat()) return false;
    return onKeyUp(virtualKey, shift);
}

bool Form::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowActivate: {
        // A report that arrives after the window was hidden again is stale; so is one for a window
        // that a modal window of the program blocks (the focus handed back by a window that has
        // just closed, arriving after the next modal window came up).
        const QWidget* modal = QApplication::activeModalWidget();
        const bool blocked = modal && modal->window() != this;
        if (!m_retired && isVisible() && !blocked) ActivationTracker::instance().windowActivated(this);
        break;
    }
    case QEvent::Hide:
        // Hidden by any means (not minimised by the window system): a modal showing ends.
        if (!event->spontaneous()) endModalLoop();
        break;
    default:
        break;
    }
    return QMainWindow::event(event);
}

void Form::runActivation() {
    if (!m_retired) onActivate();
}

void Form::endModalLoop() {
    for (QEventLoop* loop : m_modalLoops)
        loop->quit();
}

void Form::returnFocus() {
    Form* back = m_activatedAfter.data();
    for (int step = 0; back && step < MaxFocusReturnSteps; ++step) {
        if (back != this && back->isVisible() && !back->m_retired) {
            back->activateWindow();
            return;
        }
        back = back->m_activatedAfter.data();
    }
}

} // namespace forms
