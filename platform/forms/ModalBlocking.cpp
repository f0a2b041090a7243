/*
 * Tells whether the active modal window keeps input from a window by walking parent chains, first
 * the window's own, then that of a window-modal one.
 */
#include "platform/forms/ModalBlocking.h"

#include <QApplication>
#include <QWidget>

namespace forms {

bool isBlockedByModal(const QWidget* window) {
    const QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !window) return false;
    // A dialog owned by the modal window meets it here and stays usable.
    for (const QWidget* own = window->window(); own; own = own->parentWidget())
        if (own == modal) return false;
    if (modal->windowModality() != Qt::WindowModal) return true;
    // A window-modal one holds only the windows it stands over.
    for (const QWidget* under = modal->parentWidget(); under; under = under->parentWidget())
        if (under->window() == window->window()) return true;
    return false;
}

} // namespace forms
