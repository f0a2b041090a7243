#pragma once

#include <QString>
#include <map>
#include <vector>

class QWidget;

// What a window shows, read as a user reads it, and whether it is what the window's data holds.
namespace testsupport {

// Control by control (its objectName, or its place among its parent's children, after its
// parents'), what it shows: the values of sliders and scroll bars, the text of spin and value
// boxes, labels, line edits and buttons, the entries and selection of lists, grids and drop-downs,
// check and option states, and the caption (""). A control that holds the user's typing not yet
// taken is left out: the window's own `holdsUntakenTyping`, or a line edit or spin box with the
// window's focus whose text the user changed.
std::map<QString, QString> whatTheWindowShows(QWidget* window);

// A control whose display the window's display routine changed: it showed something its data
// does not hold.
struct StaleControl {
    QString control;
    QString showed;   // "(not shown)" when the routine brought it up
    QString dataSays; // "(not shown)" when the routine put it away
};

// Notes what `window` shows, runs its display routine (forms::DataDisplay::showData) and notes it
// again: the controls that changed. None for a window without a display routine.
std::vector<StaleControl> staleControls(QWidget* window);

} // namespace testsupport
