#pragma once

#include "halvane/midi/X3Gate.h"
#include "platform/forms/Form.h"
#include "platform/forms/StateChanges.h"

#include <QString>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace halvane {

struct X3TransferProgress;
enum class X3TransferKind;

// What the transmit and the receive window share: the same layout (a top panel, the options, Start
// and Exit, a status panel, a progress bar and a byte counter) and the same start handshake, which
// runs in X3Handshake: Start sends a device inquiry and starts the watchdog; the X3's reply starts
// the start timer, whose tick starts the run there. Without a reply the watchdog tells the user
// and the window returns to its idle state. What the window shows of its run (status,
// counter, bar, Start and Exit) is the run's progress in the state, which the window's display
// routine draws.
class X3TransferWindow : public forms::Form, public forms::DataDisplay {
    Q_OBJECT
public:
    QLabel* SSPanel1;
    QPushButton* SStart;
    QPushButton* SSExit;
    QLabel* Stat;
    QLabel* Label1; // the counter's caption
    QLabel* SSRec;  // the byte counter

    // Start and Exit get `enabled`; the status and the counter are emptied to a blank and 0, the
    // bar to 0.
    virtual void ResetTransferControls(bool enabled);

    void showData() override;
    void onActivate() override;

    void SSExit_Click();

protected:
    // `panelText` heads the window; `counterCaption` names the byte counter.
    X3TransferWindow(const QString& panelText, const QString& counterCaption);

    // The subclass's progress bar, placed in the layout by the base.
    void placeBar(QProgressBar* bar);
    QProgressBar* transferBar() const { return m_bar; }
    // The run's progress in the state that this window shows.
    virtual X3TransferProgress& runProgress() const = 0;
    // The kind of the window's run: Start is drawn disabled while one runs, whatever option is
    // clicked meanwhile (a second Start would start a second run over the first).
    virtual X3TransferKind runKind() const = 0;
    // Called by the subclass's load: the window follows its run's progress, which starts as `fresh`.
    void followProgress(const X3TransferProgress& fresh);
    // The run's progress changes: it is stored and told, and the window draws it.
    void changeProgress(const std::function<void(X3TransferProgress&)>& change);
    void setStatus(const QString& status);
    // Where the subclass puts its options.
    QVBoxLayout* optionsLayout() const { return m_options; }

    // Start's handshake for this window's run of `kind`.
    void beginHandshake(X3TransferKind kind);

private:
    QProgressBar* m_bar = nullptr;
    QVBoxLayout* m_options = nullptr;
    QVBoxLayout* m_main = nullptr;
};

} // namespace halvane
