#pragma once

#include "platform/forms/Form.h"
#include "velmora/midi/PendingRequests.h"
#include "velmora/midi/WaitPointer.h"

#include <optional>

class QPushButton;
class QTimer;
class QWidget;

namespace velmora {

// The dump-wait window (registry slot `state`): shown modally for a bank request (waitFor). Its
// activation sends the request (with the bytes it carries) and starts a progress run on the main window;
// each 200 ms tick from when the request has left on the cable advances it, and after 60 of them the
// main window's message area says "Dump not received" (again on every later tick: the window
// stays), unless a bank asked for saving is still within its silence (it says so itself when it
// lapses). The bank handlers close it when their bank arrives; a click on it, or leaving it, only
// closes it: the requests asked under it wait on. "Cancel" ends them and the preload chain.
class DumpWaitWindow : public forms::Form {
    Q_OBJECT
public:
    DumpWaitWindow();

    static constexpr int TickMilliseconds = 200;
    static constexpr int TicksBeforeGivingUp = 60;

    QWidget* Panel1;
    QPushButton* Cancel;
    QTimer* Timer1;

    // Shows the window modally for `request`, which its activation sends.
    void waitFor(const Request& request);

    void onActivate() override;
    void onDeactivate() override;
    void onUnload() override;

    // One tick of Timer1 (tests call it instead of waiting).
    void Timer1Tick();
    void CancelClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    quint64 m_request = 0; // the output's number of the request it sent
    std::optional<Request> m_shownFor;
};

} // namespace velmora
