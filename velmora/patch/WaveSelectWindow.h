#pragma once

#include "platform/forms/StateChanges.h"
#include "velmora/play/ComputerKeyboard.h"

#include <QString>

class QListWidget;
class QPushButton;

namespace velmora {

// "Wave Select": chooses the wave of the oscillator SelectedOscillator from the wave directory. The
// list shows the directory of the program state (state().WaveNames) in position order, so a row is
// the wave's WaveListIndex; the window only shows it and stays loaded, hidden, once "Done" is pressed.
// It shows the wave SelectedOscillator plays at activation, at a click on a wave cell and whenever the
// patch changes, and the directory anew whenever it changes (a wave-sequence bank received, a
// sequence copied, wswaves.dtn read); "Restore" returns to that wave.
class waveselect : public PlayingForm, public forms::DataDisplay {
    Q_OBJECT
public:
    waveselect();

    QListWidget* wavenames;
    QPushButton* SSCommand1; // "Restore"
    QPushButton* SSCommand3; // "Edit Wave Sequence"
    QPushButton* SSCommand2; // "Done"

    // The entry Restore returns to: the selected oscillator's wave as the display routine showed it.
    int KeptEntry = -1;
    // The oscillator chosen when the window was activated: the one whose wave it shows and sets,
    // whatever oscillator is chosen in the main window since.
    int m_oscillator = 0;

    // Entry `waveListIndex` of the directory; empty past either end.
    QString waveName(int waveListIndex) const;

    // Shows the directory's entries; `clearSelection` leaves no entry selected, else the selected row
    // stays. It fills the list, so nothing is sent.
    void ShowDirectory(bool clearSelection);
    // Selects the entry at `position` (none for -1 or a position outside the list); sends nothing.
    void SelectEntry(int position);
    // Selects the wave of SelectedOscillator, as a received patch has it, without sending.
    void ShowOscillatorWave();

    // The click on an entry: sends the choice for SelectedOscillator, shows it in the main window's
    // wave cell and stores it in OscWaveIndex. Does nothing while the window is being filled.
    void wavenamesClick();
    // Sends the selected entry as the wave of oscillator `oscillator` (0 .. 3): its wave parameter
    // 148 + 7k, and for a wave sequence then its bank parameter 147 + 7k. False when nothing went out.
    bool SendWaveChoice(int oscillator);

    void SSCommand1Click(); // Restore
    void SSCommand2Click(); // Done
    void SSCommand3Click(); // Edit Wave Sequence
    // The wave-sequence editor's "Refresh Data": opens the sequence again while it is a sequence.
    void RefreshWaveSequence();

    void onLoad() override;
    void onActivate() override;
    bool onKeyPress(int character) override;
    // Selects the wave of SelectedOscillator and keeps it for Restore; sends nothing.
    void showData() override;

private:
    int selectedPosition() const;
    void enableSequenceEditing(int position);
};

// The click on the main window's wave cell of oscillator `oscillator`: makes it SelectedOscillator,
// selects its wave in the list without sending and shows the wave selection.
void WaveCellClick(int oscillator);

} // namespace velmora
