#pragma once

#include "halvane/main/TransferWindow.h"
#include "halvane/midi/ReceivePath.h"
#include "halvane/midi/X3Gate.h"

#include <QString>
#include <array>

class QProgressBar;
class QRadioButton;

namespace halvane {

// The receive window "RECEIVE  DATA": asks the X3 for its program banks, combination banks, global
// setup, all data or sequencer data after the start handshake; the run, its requests and its time
// limit run in halvane/midi (X3Handshake, ReceivePath). It draws the run's progress from the state's
// ReceiveProgress, which the dispatcher changes as the run's replies arrive. Shown modally from the
// main window's "&RECEIVE".
class MidiRec : public X3TransferWindow {
    Q_OBJECT
public:
    MidiRec();

    // Option k is the kind it asks for (1..5); entry 0 is no option.
    static constexpr int kOptionCount = 6;
    std::array<QRadioButton*, kOptionCount> CheckMidi{};
    QProgressBar* RecBar; // received bytes in hundreds

    void onLoad() override;
    void onUnload() override;

    void ResetTransferControls(bool enabled) override;
    void CheckMidi_Click(int kind);
    // Runs the kind ticked, or else the kind asked for last in this run of the program; nothing
    // when there is none.
    void SStart_Click();
    // A bank request is on its way: the bar's maximum and the status text (none: unchanged).
    void prepareForRequest(std::optional<int> barMaximum, const std::optional<QString>& status);

protected:
    X3TransferProgress& runProgress() const override;
    X3TransferKind runKind() const override;

};

// Shows the receive window modally (the main window's "&RECEIVE").
void X3ShowReceiveWindow();

// A bank request prepares the receive window while it is loaded.
void installReceiveWindowCallPoints();

} // namespace halvane
