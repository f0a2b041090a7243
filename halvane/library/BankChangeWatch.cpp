/*
 * Collapses a burst of bank changes into one refill, posted to the event loop and run if the
 * window is visible by then.
 */
#include "halvane/library/BankChangeWatch.h"

#include "halvane/data/X3Banks.h"

#include <QWidget>

#include <utility>

namespace halvane {

X3BankChangeWatch::X3BankChangeWatch(QWidget* window, std::initializer_list<X3RecordBanks*> banks,
                                     std::function<void()> refill)
    : QObject(window), m_window(window), m_refill(std::move(refill)) {
    for (X3RecordBanks* watched : banks)
        watched->setChangeListener(this, [this] { queueRefill(); });
}

void X3BankChangeWatch::queueRefill() {
    if (std::exchange(m_queued, true)) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the refill, so a change coming from the refill queues another.
            m_queued = false;
            if (m_window->isVisible()) m_refill();
        },
        Qt::QueuedConnection);
}

} // namespace halvane
