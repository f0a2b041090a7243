#pragma once

#include "halvane/midi/ReceivePath.h"
#include "halvane/midi/TransferWindow.h"

#include <QString>
#include <QTimer>
#include <array>

class QProgressBar;
class QRadioButton;

namespace halvane {

// How long a receive run waits for the data it asked for, counted from the request (and again from
// every report the run gets): long enough for the largest bank dump on the wire (37,493 bytes take
// 12 seconds). All data and sequencer data can be far larger, and the sequencer hands each dump
// over only once it is whole, so their requests add the wire time of the most their bar counts.
constexpr int kX3ReceiveReplyLimitMs = 15000;
int X3ReceiveReplyLimitMs(int kind);

// The status when the limit passes without the data.
inline const QString X3DataNotReceivedText = QStringLiteral(" Data not received!");

// The receive window "RECEIVE  DATA": asks the X3 for its program banks, combination banks, global
// setup, all data or sequencer data after the start handshake. It draws the run's progress from the
// state's ReceiveProgress, which the dispatcher changes as the run's replies arrive. Shown modally
// from the main window's "&RECEIVE".
class MidiRec : public X3TransferWindow, public X3ReceiveRunWatch {
    Q_OBJECT
public:
    MidiRec();

    // Option k is the kind it asks for (1..5); entry 0 is no option.
    static constexpr int kOptionCount = 6;
    std::array<QRadioButton*, kOptionCount> CheckMidi{};
    QProgressBar* RecBar; // received bytes in hundreds
    // The run's time limit (see kX3ReceiveReplyLimitMs); its tick ends a run that got nothing.
    QTimer RecLimit;

    void onLoad() override;
    void onUnload() override;

    void ResetTransferControls(bool enabled) override;
    void CheckMidi_Click(int kind);
    // Runs the kind ticked, or else the kind asked for last in this run of the program; nothing
    // when there is none.
    void SStart_Click();
    void MidiStart_Timer() override;
    void RecLimit_Timer();
    // A bank request is on its way: the bar's maximum and the status text (none: unchanged).
    void prepareForRequest(std::optional<int> barMaximum, const std::optional<QString>& status);

    // What the receive path tells of the run beyond its progress.
    void runReported() override;
    void runEnded() override;
    void inquiryReplyArrived() override { X3TransferWindow::inquiryReplyArrived(); }

protected:
    void noCommunication() override;

    X3TransferProgress& runProgress() const override;
    X3TransferKind runKind() const override;

};

// Shows the receive window modally (the main window's "&RECEIVE").
void X3ShowReceiveWindow();

// A bank request prepares the receive window while it is loaded.
void installReceiveWindowCallPoints();

} // namespace halvane
