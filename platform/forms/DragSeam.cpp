/*
 * Runs a drag through the installed runner, or through QDrag itself when none is set.
 */
#include "platform/forms/DragSeam.h"

#include "platform/forms/InnerEventLoop.h"

#include <QDrag>
#include <QPointer>
#include <utility>

namespace forms {

namespace {

DragRunner& runner() {
    static DragRunner current;
    return current;
}

} // namespace

Qt::DropAction runDrag(QDrag* drag, Qt::DropActions actions) {
    // A copy, because code run during the drag may call setDragRunner and replace the one being
    // executed.
    const DragRunner current = runner();
    const InnerEventLoop dragging;
    if (!current) return drag->exec(actions);
    // The runner may delete the drag itself.
    const QPointer<QDrag> started(drag);
    const Qt::DropAction done = current(*drag);
    if (started) started->deleteLater(); // as the window system's drag ends
    return done;
}

DragRunner setDragRunner(DragRunner replacement) {
    DragRunner previous = std::move(runner());
    runner() = std::move(replacement);
    return previous;
}

} // namespace forms
