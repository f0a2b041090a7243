#pragma once

#include <functional>

class QAbstractButton;
class QAbstractItemView;
class QComboBox;
class QListWidget;
class QMouseEvent;

// A choice acts every time the user makes it, also when it is the entry already shown, and never
// when the program sets or refills the control: setting a control from code sends nothing.
namespace forms {

// Calls `chosen(row)` every time the user chooses an entry of `list`: a left press on an entry
// (also the one already selected), the button released on another entry after moving there with
// it held (or beside the entries, on the entry the move highlighted), and a key that moves the
// selection (once the list is done with the key). The program selecting an entry or refilling the
// list chooses nothing; neither does the focus coming to the list, a right or middle press, or a
// selection emptied, nor anything while a fill of the list's window holds it. When `chosen` runs,
// the chosen entry is the list's current and selected one.
// What the list shows highlighted is always the entry last chosen or set by the program: a press of
// another button moves nothing (see keepHighlightOnOtherButtons), an entry without flags takes no
// press or move, a click with Ctrl leaves the entry it chose highlighted, and a release highlights
// no other entry than its press and move chose, also when the entries moved under the pointer.
void onEntryChosen(QListWidget* list, std::function<void(int row)> chosen);

// Keeps what `view` shows current and highlighted where it is when a button other than the left one
// is pressed, double-clicked or released on it, or moved holding only such buttons: the view never
// sees those, and neither do its own mouse handlers nor watchers installed on its viewport before
// this. `pressed`, where given, runs for each such press (a list's menu, for instance); a later call
// for the same view replaces it, a call without one keeps it.
void keepHighlightOnOtherButtons(QAbstractItemView* view,
                                 std::function<void(QMouseEvent* press)> pressed = {});

// Calls `chosen(index)` every time the user picks an entry of the drop-down list `box` (from its
// list, with the keys or the wheel), also the entry shown; setting the index from code does not.
void onEntryChosen(QComboBox* box, std::function<void(int index)> chosen);

// Calls `chosen()` every time the user clicks the option `option` (or presses its key), also when
// it is already set; setting it from code does not.
void onEntryChosen(QAbstractButton* option, std::function<void()> chosen);

// Shows entry `row` of `list` as the one chosen: current and the only entry highlighted, also when
// a press left another highlighted; a row outside the list shows none. Chooses nothing.
void showChosenEntry(QListWidget* list, int row);

} // namespace forms
