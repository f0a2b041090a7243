#pragma once

#include <QPointer>

#include <vector>

class QObject;
class QWidget;

namespace forms {

// Keeps controls from reporting their changes while code fills them, so that none of their change
// handlers runs: the controls named, or every control of a window (its sliders, scroll bars,
// buttons, lists, drop-down lists, text and spin boxes, the controls placed in its grids, and its
// actions: the tool bar buttons and the menu items of its menu bar and its pop-up menus; not the
// parts a control is built of, nor the windows it owns). A held list chooses nothing, however the
// user works it (see forms::onEntryChosen). At the end it lets go only of what it held: a control
// that was held already stays held.
class HeldControls {
public:
    explicit HeldControls(const std::vector<QObject*>& controls);
    explicit HeldControls(QWidget* window);
    ~HeldControls();
    HeldControls(const HeldControls&) = delete;
    HeldControls& operator=(const HeldControls&) = delete;

private:
    void hold(QObject* control);
    void holdControlsOf(QWidget* widget);

    std::vector<QPointer<QObject>> m_held;
};

// The one way code fills a window from data: for a scope none of the window's controls and actions
// (or of the few controls named) reports its changes or triggers, so none of that window's handlers
// runs, and no handler needs to ask whether a fill runs. What a handler would also have drawn (a page
// a scroll bar shows, say), the fill draws itself. Only that window is silenced: another window's
// handlers react as ever, also while this fill runs. Fills of one window may nest; the window counts
// as being filled (isBeingFilled) until the outermost one ends.
class WindowFill {
public:
    explicit WindowFill(QWidget* window);
    // Holds only `controls` (one or more) of the window, for a fill that sets those alone.
    WindowFill(QWidget* window, const std::vector<QObject*>& controls);
    ~WindowFill();
    WindowFill(const WindowFill&) = delete;
    WindowFill& operator=(const WindowFill&) = delete;

private:
    QPointer<QWidget> m_window;
    HeldControls m_held;
};

// Makes `control`, one the program draws itself and whose signals report the user's acts on it (a
// strip of keys, a panel of clickable cells), a control that a fill of its window holds, as it holds
// the toolkit's own controls.
void holdWhenItsWindowIsFilled(QWidget* control);

// Whether a fill of this window runs now: for checks that a fill has ended (tests, fuzzers); the
// window's handlers never need to ask.
bool isBeingFilled(const QWidget* window);

} // namespace forms
