/*
 * Pushes the wait cursor only when Qt's stack of override cursors is empty, and pops until none is
 * left.
 */
#include "velmora/midi/WaitPointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace velmora {

void showWaitPointer() {
    if (!QGuiApplication::overrideCursor()) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void showDefaultPointer() {
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

} // namespace velmora
