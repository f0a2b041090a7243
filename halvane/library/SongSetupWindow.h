#pragma once

#include "halvane/data/SongSetup.h"
#include "halvane/play/ComputerKeyboardForm.h"
#include "platform/forms/StateChanges.h"

#include <array>

class QPushButton;

// The song setup: the program and seven controllers of each of the X3's 16 MIDI channels, for a
// song played from a sequencer. Every change goes out at once on the channel concerned; the setup
// is program-wide (SongSetupChannels) and outlives the window.
namespace halvane {

class SeQe : public X3KeyPlayingForm, public forms::DataDisplay {
    Q_OBJECT
public:
    using Panels = std::array<X3ClickPanel*, kSongSetupChannelCount>;

    SeQe();

    void onLoad() override;
    void onActivate() override;
    void onUnload() override;
    // Every channel's program (named as the program banks name it now) and values. The channel
    // highlighted is the one the setup last chose or sent on: the chooser's choice does not move it.
    void showData() override;

    // Selects the channel, sends program `program` of bank `bank` (0..3 A..D, 4 GM) on it, stores
    // and shows its code. A program that does not exist changes and sends nothing.
    void Send_SqIns(int channel, int bank, int program);
    // Shows the program of `code` on the channel's program panel; a code that names no program
    // leaves the panel as it was.
    void SeqInsNam(int channel, int code);

    void SelectSongSetupChannel(int channel);
    void SendAllSongSetup();
    void ResetSongSetup();
    void SaveSongSetup();
    void LoadSongSetup();

    // The value panel of parameter `parameter` (X3SongSetupParameters order): InsVol .. InsBT.
    X3ClickPanel* valuePanel(int parameter, int channel) const;

    Panels InsNam{};
    Panels InsVol{}, InsPan{}, InsSC{}, InsSD{}, InsAT{}, InsRT{}, InsBT{};
    QPushButton* loadC = nullptr;
    QPushButton* SaveC = nullptr;
    QPushButton* SnallC = nullptr;
    QPushButton* ResetC = nullptr;

private:
    void highlightChannel(int channel);
    void showChannel(int channel);
    void valuePanel_Click(int parameter, int channel);
};

} // namespace halvane
