#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <initializer_list>

class QTimer;

namespace testsupport {

// Gives a test the time of a window's timers for its scope. The window still starts and stops
// them and sets their intervals as it does for a user, and the test checks that state; but their
// time never runs out by itself: the test ticks them by calling the window's handler. A tick that
// takes longer than the interval (a loaded machine, the sanitizers) then never lets the real timer
// fire in between, so what a test sees does not depend on the machine's speed.
//     HandTickedTimers held{window->Timer1};
//     window->Timer1_Timer();
class HandTickedTimers : public QObject {
public:
    HandTickedTimers();
    HandTickedTimers(std::initializer_list<QTimer*> timers);
    ~HandTickedTimers() override;

    // Adds `timer` (a window made after this one began, a fixture's window).
    void hold(QTimer* timer);
    // Adds every timer `window` owns as its child, also one it makes later.
    void holdTimersOf(QObject* window);
    // Adds the timers of every window of type `Window`, also of one the program opens later (a wait
    // window that a request shows by itself).
    template <class Window> void holdTimersOfEvery() {
        m_kinds.append([](const QObject* owner) { return dynamic_cast<const Window*>(owner) != nullptr; });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool held(const QTimer* timer) const;

    QList<QPointer<QTimer>> m_timers;
    QList<QPointer<QObject>> m_windows;
    QList<std::function<bool(const QObject*)>> m_kinds;
};

} // namespace testsupport
