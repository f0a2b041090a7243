#pragma once

#include "platform/forms/StateChanges.h"
#include "velmora/play/ComputerKeyboard.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace velmora {

// "Copy Wave Sequence": copies the sequence open in the wave-sequence editor to a slot of a RAM bank
// or the card. The synthesizer does the copy (the SR on a command, the A/D and EX by the user on its
// panel); the window then names the destination after the source in the wave directory and its file,
// makes it the current oscillator's wave and closes. Cancel or another window closes it too.
// It shows the open sequence and the directory's writable slots as the state holds them now; the
// destination chosen is the list's current entry, the window's own.
class cws : public PlayingForm, public forms::DataDisplay {
    Q_OBJECT
public:
    cws();

    QLabel* Pa1 = nullptr;      // "    Copy Sequence from        :      to  : "
    QLabel* cpy1 = nullptr;     // the source bank: "1" .. "11", "RC"
    QLabel* cpy2 = nullptr;     // the source number: "0" .. "31"
    QLabel* cox = nullptr;      // the chosen destination
    QListWidget* cxv = nullptr; // the destinations, hidden until `cox` is clicked
    QPushButton* cpy = nullptr; // "Cancel"
    QPushButton* opy = nullptr; // "OK"

    void coxClick();
    void cxvClick();
    void CopyWaveSequenceSR();
    void CopyWaveSequenceAD();
    void CopyWaveSequenceEX();

    void showData() override;
    void onLoad() override;
    void onActivate() override;
    void onDeactivate() override;

private:
    void copy(int model);
    void unloadLater();
};

// The editor's "Copy": the window on the open sequence and the destinations of the model chosen.
void OpenCopyWaveSequence();

} // namespace velmora
