#pragma once

#include "platform/forms/Form.h"
#include "platform/forms/StateChanges.h"

#include <QString>
#include <QTimer>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace halvane {

struct X3TransferProgress;
enum class X3TransferKind;

// What the transmit and the receive window share: the same layout (a top panel, the options, Start
// and Exit, a status panel, a progress bar and a byte counter) and the same start handshake. Start
// sends a device inquiry and starts the 800 ms watchdog `MidiOKTm`; the X3's reply stops it and
// starts the 500 ms start timer `MidiStart`, whose tick does the window's work. Without a reply
// the watchdog tells the user and the window returns to its idle state. What the window shows of
// its run (status, counter, bar, Start and Exit) is the run's progress in the state, which the
// window's display routine draws.
class X3TransferWindow : public forms::Form, public forms::DataDisplay {
    Q_OBJECT
public:
    static constexpr int kStartDelayMs = 500;
    static constexpr int kWatchdogMs = 800;

    QLabel* SSPanel1;
    QPushButton* SStart;
    QPushButton* SSExit;
    QLabel* Stat;
    QLabel* Label1; // the counter's caption
    QLabel* SSRec;  // the byte counter
    QTimer MidiStart;
    QTimer MidiOKTm;

    // Start and Exit get `enabled`; the status and the counter are emptied to a blank and 0, the
    // bar to 0.
    virtual void ResetTransferControls(bool enabled);

    void showData() override;
    void onActivate() override;

    // The X3 answered the device inquiry. Taken only while this window's own handshake waits for
    // it: a reply asked for elsewhere (the MIDI window's test) never starts a transfer by itself.
    void inquiryReplyArrived();

    // The watchdog's tick: no reply within 800 ms.
    void MidiOKTm_Timer();
    // The start timer's tick: the window's work.
    virtual void MidiStart_Timer() = 0;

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

    // Sends the device inquiry and starts the watchdog.
    void beginHandshake();
    // Called by the watchdog's tick after the message, before the reset.
    virtual void noCommunication() {}

private:
    QProgressBar* m_bar = nullptr;
    QVBoxLayout* m_options = nullptr;
    QVBoxLayout* m_main = nullptr;
};

// "NO MIDI COMMUNICATION!", CR LF, "Check Midi Setup!".
inline const QString X3NoMidiCommunicationText =
    QStringLiteral("NO MIDI COMMUNICATION!\r\nCheck Midi Setup!");

} // namespace halvane
