#include "support/common/HandTickedTimers.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

namespace testsupport {

// Watching the whole program's events finds also the timers of windows made after the test began.
HandTickedTimers::HandTickedTimers() {
    QCoreApplication::instance()->installEventFilter(this);
}

HandTickedTimers::HandTickedTimers(std::initializer_list<QTimer*> timers) : HandTickedTimers() {
    for (QTimer* timer : timers)
        hold(timer);
}

HandTickedTimers::~HandTickedTimers() {
    if (QCoreApplication* application = QCoreApplication::instance()) application->removeEventFilter(this);
}

void HandTickedTimers::hold(QTimer* timer) {
    if (timer && !m_timers.contains(timer)) m_timers.append(timer);
}

void HandTickedTimers::holdTimersOf(QObject* window) {
    if (window && !m_windows.contains(window)) m_windows.append(window);
}

bool HandTickedTimers::held(const QTimer* timer) const {
    if (m_timers.contains(timer)) return true;
    const QObject* owner = timer->parent();
    if (!owner) return false;
    if (m_windows.contains(owner)) return true;
    for (const auto& isKind : m_kinds)
        if (isKind(owner)) return true;
    return false;
}

// A timer runs out as a timer event to itself: swallowed here, it neither calls its handler nor,
// when single-shot, stops, so it stays as the window left it.
bool HandTickedTimers::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Timer)
        if (const auto* timer = qobject_cast<const QTimer*>(watched); timer && held(timer)) return true;
    return QObject::eventFilter(watched, event);
}

} // namespace testsupport
