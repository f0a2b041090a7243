#pragma once

#include "platform/forms/StateChanges.h"
#include "velmora/play/ComputerKeyboard.h"

class QLabel;
class QPushButton;
class QSlider;

namespace velmora {

// "Part Controls": five sliders for the current part (volume, FX mix, transpose, detune, delay).
// Each change selects the part on the synthesizer and sends the value at once, while the slider
// moves and when it settles; the grid's cell and the part table follow. "Restore" puts back the
// values the window showed last: at its activation, or when another performance arrived.
class pcnt : public PlayingForm, public forms::DataDisplay {
    Q_OBJECT
public:
    pcnt();

    QSlider* vsv; // volume 0 .. 99
    QSlider* vsf; // FX mix 0 .. 105
    QSlider* vst; // transpose -24 .. 24
    QSlider* vsd; // detune -49 .. 49
    QSlider* vsy; // delay 0 .. 9999 ms
    QLabel* vsvp;
    QLabel* vsfp;
    QLabel* vstp;
    QLabel* vsdp;
    QLabel* vsyp;
    QPushButton* SSCommand1; // "Restore"
    QPushButton* Coxx;       // "Exit"

    // The part's values as last shown, in the order Restore puts them back.
    struct KeptValues {
        int transpose = 0;
        int volume = 0;
        int detune = 0;
        int fxMix = 0;
        int delay = 0;
    };
    KeptValues KeptPartValues;

    void onLoad() override;
    // Takes the current part as the window's part and shows it.
    void onActivate() override;
    // The part's values from the part tables into the sliders and labels; sends nothing.
    void showData() override;
    // The part the window edits: the current part when it was activated last.
    int shownPart() const { return m_part; }
    // A click on part `part`'s value cell: the window comes up captioned "Part k Controls" (its
    // activation then names the part alone).
    void showForPart(int part);
    void SSCommand1Click(); // "Restore"
    void CoxxClick();       // "Exit"

    // A slider's notification: `moving` while it is dragged, otherwise its value settled.
    void sliderChange(QSlider* slider, bool moving);
    void showSliderValue(QSlider* slider, int value); // its panel shows the value

private:
    int m_part = 0;
};

} // namespace velmora
