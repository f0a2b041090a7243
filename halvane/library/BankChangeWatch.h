#pragma once

#include <QObject>

#include <functional>
#include <initializer_list>

class QWidget;

namespace halvane {

class X3RecordBanks;

// Shows a window's bank listing anew after one of its banks changed (a record written, received
// or loaded while the window is up). The refill waits for the change to end, as it may come from
// the window's own rename; many changes in a row refill once. A window hidden meanwhile is not
// refilled: its activation shows its banks as they are when it is shown again. A child of the
// window: it stops watching when the window goes.
class X3BankChangeWatch : public QObject {
public:
    X3BankChangeWatch(QWidget* window, std::initializer_list<X3RecordBanks*> banks, std::function<void()> refill);

private:
    void queueRefill();

    QWidget* m_window;
    std::function<void()> m_refill;
    bool m_queued = false;
};

} // namespace halvane
