#pragma once

#include <Qt>
#include <functional>

class QDrag;

namespace forms {

// Runs a drag the program starts itself. The window system turns the event loop until the button
// is let go, so windows may be unloaded meanwhile: the window that started the drag is destroyed
// only once the handler that started it has returned.
Qt::DropAction runDrag(QDrag* drag, Qt::DropActions actions);

// What the window system does during a drag. Tests install a scripted runner that turns the event
// loop and drops where the user lets go; an empty runner restores the window system's drag.
using DragRunner = std::function<Qt::DropAction(QDrag& drag)>;
DragRunner setDragRunner(DragRunner runner);

} // namespace forms
