#pragma once

#include "halvane/data/SongSetup.h"
#include "halvane/play/ComputerKeyboardForm.h"
#include "platform/forms/StateChanges.h"

#include <QString>
#include <array>

class QComboBox;
class QPushButton;
class QSlider;

// One controller of the song setup for all 16 channels on 16 sliders. Moving a slider sends the
// channel's controller at once, stores the value and shows it in the song setup window as well.
// The song setup's value panels open it on their own controller (showFor); the sliders follow the
// song setup's values wherever they change.
namespace halvane {

class Chn16 : public X3KeyPlayingForm, public forms::DataDisplay {
    Q_OBJECT
public:
    Chn16();

    // Shows the window on the controller of key `key` ("Vol" .. "BT").
    void showFor(const QString& key);

    void onLoad() override;
    void onActivate() override;
    // Every slider shows the chosen controller of its channel as the song setup holds it.
    void showData() override;

    // The list's choice: the controller to show (Combo1Tag), drawn at once, sending nothing.
    void ShowSongSetupParameter();
    // Slider `channel` moved: sent, stored and shown, unless nothing is chosen or controls are
    // being filled.
    void SendSongSetupSlider(int channel);
    // "Reset <key>": every slider to the controller's reset value, each channel sent.
    void ResetSongSetupParameter();
    // "Reset All": each controller chosen and reset in turn; ends on "Brightness".
    void ResetAllSongSetupParameters();

    QComboBox* Combo1 = nullptr;
    QString Combo1Tag; // the key of the controller to show ("Vol" .. "BT")
    std::array<QSlider*, kSongSetupChannelCount> VS{};
    std::array<X3ClickPanel*, kSongSetupChannelCount> InsVol{};
    QPushButton* SSCommand1 = nullptr; // "Reset " and the key
    QPushButton* SSCommand2 = nullptr; // "Reset All"
};

} // namespace halvane
