#pragma once

#include "halvane/main/TransferWindow.h"
#include "halvane/midi/X3Gate.h"

#include <array>

class QProgressBar;
class QRadioButton;

namespace halvane {

// The transmit window "TRANSMIT  DATA": starts, shows and leaves the transmission of
// X3Transmission (the program's banks A and B, the global setup, the drum kits and the multi
// setting, or any SysEx file, after the start handshake). It draws the run's progress from the
// state's TransmitProgress. Shown modally from the main window's "&TRANSMIT".
class MidiTran : public X3TransferWindow {
    Q_OBJECT
public:
    MidiTran();

    static constexpr int kOptionCount = X3TransmitOptionCount;
    // 0 "All Global, Drums, Combis, Programs.", 1 "All Program Bank Data", 2 "All Combination Bank
    // Data", 3 "Any Sysex File", 4 "Sequencer Data" (hidden).
    std::array<QRadioButton*, kOptionCount> CheckMidi{};
    QProgressBar* ProgressBar1; // pieces sent

    void onLoad() override;
    void onUnload() override;
    X3TransferProgress& runProgress() const override;
    X3TransferKind runKind() const override;

    // The option's choice; the file option asks for its file.
    void CheckMidi_Click(int index);
    void SStart_Click();
};

// Shows the transmit window modally (the main window's "&TRANSMIT").
void X3ShowTransmitWindow();

} // namespace halvane
