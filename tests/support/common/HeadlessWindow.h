#pragma once

#include <QPoint>
#include <Qt>
#include <functional>

class QAbstractButton;
class QComboBox;
class QListWidget;
class QWidget;

// Driving windows from a test without blocking and without sleeping.
namespace testsupport {

// Runs `action` from the event loop once the current code waits in one, e.g. inside a
// window's modal showing: runLater([&] { dialog->hideForm(); }); dialog->showModal();
void runLater(std::function<void()> action);

// Handles events until `condition` holds; false when it still fails after `maxMilliseconds`. It
// sleeps between its checks until an event comes, a few milliseconds at most.
bool processEventsUntil(const std::function<bool()>& condition, int maxMilliseconds = 2000);

// Handles the events waiting now, including windows' activation and deferred destruction.
void processPendingEvents();

// Asks the window system to activate `window` and handles events until it is the active one.
bool activateAndWait(QWidget* window);

// Clicks entry `row` of a shown list with the left mouse button, as a user does (scrolled into
// view first); false when the list has no such entry or is hidden.
bool clickListRow(QListWidget* list, int row);

// Clicks the shown option button or check box `option` on its mark and caption with the left mouse
// button, as a user does; false when it is hidden.
bool clickOption(QAbstractButton* option);

// Opens the drop-down list of `box` and clicks its entry `row`, as a user does: the box's choice
// runs also when that entry is the one already shown.
void chooseComboRow(QComboBox* box, int row);

// The test library keeps a button pressed by a test held, for the whole process, until its release;
// a later click comes with that button still down (a scroll bar's arrow then ignores it). These end
// with every button up, as a user's hand lifts.
// Releases `button` at `pos` of `widget`; with no widget (the press closed it) the button is only
// marked up.
void releaseMouse(QWidget* widget, Qt::MouseButton button, QPoint pos = QPoint());
// A double click, released at its end; a widget the double click closes gets no release.
void doubleClick(QWidget* widget, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {},
                 QPoint pos = QPoint());
// Whether a button a test pressed is still held.
bool anyMouseButtonHeld();

// The pointer moves onto `control`, as its hover text sees it.
void hover(QWidget* control);

} // namespace testsupport
