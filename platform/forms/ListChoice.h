#pragma once

#include <functional>

class QListWidget;

namespace forms {

// Calls `chosen(row)` every time an entry of `list` is chosen: when its selection changes (a click
// or a key on another entry, or the program selecting one) and when the left button presses the
// entry that is already selected, which changes no selection but is a choice all the same (the
// same patch for a second part, a performance fetched again). Taking the keyboard focus only moves
// the list's current entry and chooses nothing; neither does a selection emptied. When `chosen`
// runs, the chosen entry is the list's current one too.
void onEntryChosen(QListWidget* list, std::function<void(int row)> chosen);

} // namespace forms
