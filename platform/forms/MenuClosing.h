#pragma once

#include "platform/forms/StateChanges.h"

#include <QByteArray>

#include <functional>

class QMenu;

namespace forms {

// A menu whose captions name an item (the current program, the entry it was opened on, a note of a
// kit) acts on that item only. `named` gives the data of what the menu names; it is taken when the
// menu opens, and when a change of `kinds` arrives while the menu is up and `named` no longer gives
// the same (the synthesizer sent another item, a bank or kit arrived), the menu closes with any
// submenu opened from it, rather than act on an item that is not the one it names.
void closeWhenNamedItemReplaced(StateChanges& changes, QMenu* menu, StateChanges::Kinds kinds,
                                std::function<QByteArray()> named);

// Closes the open pop-up menus from the top down: every one, or, given `downTo`, that menu and the
// submenus opened from it, which stand above it.
void closeOpenMenus(QMenu* downTo = nullptr);

} // namespace forms
