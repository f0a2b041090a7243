#pragma once

// The tool bars of the main window and of the bank SysEx file manager: buttons named by a key, each
// with a picture and a tool tip. The key says which command a click runs; the user sees the picture
// only, never the key.

#include <QIcon>
#include <QString>

#include <functional>
#include <initializer_list>

class QAction;
class QToolBar;

namespace velmora {

struct ToolButton {
    const char* key; // nullptr: a separator
    const char* tip; // nullptr or "": no tool tip
};

// The picture of the button with `key`: the desktop theme's icon where the theme has one that says
// what the button does, else Qt's standard icon or a small drawn one. A null icon for the keys that
// do nothing ("bm", "mnm").
QIcon toolButtonIcon(const QString& key);

// Adds `buttons` to `bar` in order, each an action named by its key, showing its picture and its
// tool tip; a click calls `click` with the key. A button without a picture does nothing and is
// shown as a disabled gap.
void addToolButtons(QToolBar* bar, std::initializer_list<ToolButton> buttons,
                    const std::function<void(const QString&)>& click);

// The action of the button with `key` on `bar`, or nullptr.
QAction* toolButtonOf(const QToolBar* bar, const QString& key);

} // namespace velmora
