#pragma once

#include <QPointer>

#include <initializer_list>
#include <vector>

class QObject;
class QWidget;

namespace forms {

// Keeps controls from reporting their changes while code fills them, so that none of their change
// handlers runs: the controls named, or every control of a window (its sliders, scroll bars,
// buttons, lists, drop-down lists, text and spin boxes, and the controls placed in its grids; not the
// parts a control is built of, nor the windows it owns). At the end it lets go only of what it held:
// a control that was held already stays held.
class HeldControls {
public:
    explicit HeldControls(std::initializer_list<QObject*> controls = {});
    explicit HeldControls(QWidget* window);
    ~HeldControls();
    HeldControls(const HeldControls&) = delete;
    HeldControls& operator=(const HeldControls&) = delete;

private:
    void hold(QObject* control);
    void holdControlsOf(QWidget* widget);

    std::vector<QPointer<QObject>> m_held;
};

// The one way code fills a window from data: for a scope none of the window's controls (or of the few
// named) reports its changes, so none of that window's change handlers runs, and the window counts as
// being filled (isBeingFilled) for its own code that runs outside a control's report. Only that
// window is silenced: another window's handlers react as ever, also while this fill runs. Fills of one
// window may nest; the window counts as being filled until the outermost one ends.
class WindowFill {
public:
    explicit WindowFill(QWidget* window);
    WindowFill(QWidget* window, std::initializer_list<QObject*> controls);
    ~WindowFill();
    WindowFill(const WindowFill&) = delete;
    WindowFill& operator=(const WindowFill&) = delete;

private:
    QPointer<QWidget> m_window;
    HeldControls m_held;
};

// Whether a fill of this window runs now.
bool isBeingFilled(const QWidget* window);

} // namespace forms
