/*
 * Watches registered controls and, when the pointer enters one, passes its hint to the window's
 * callback.
 */
#include "velmora/PointerHints.h"

#include <QEvent>
#include <QWidget>

namespace velmora {

PointerHints::PointerHints(Show show, QObject* parent) : QObject(parent), m_show(std::move(show)) {}

void PointerHints::add(QWidget* control, const QString& hint) {
    add(control, [hint] { return hint; });
}

void PointerHints::add(QWidget* control, std::function<QString()> hint) {
    m_hints[control] = std::move(hint);
    control->installEventFilter(this);
    // Drops the entry with its control, so no later object at that address inherits the hint.
    connect(control, &QObject::destroyed, this, [this](QObject* gone) { m_hints.erase(gone); });
}

bool PointerHints::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter) {
        const auto hint = m_hints.find(watched);
        if (hint != m_hints.end()) m_show(hint->second());
    }
    // The base returns false, so the control still gets the event.
    return QObject::eventFilter(watched, event);
}

} // namespace velmora
