#pragma once

#include "velmora/play/ComputerKeyboard.h"

class QLabel;
class QPushButton;
class QSlider;

namespace velmora {

// "Part Controls": five sliders for the current part (volume, FX mix, transpose, detune, delay).
// Each change selects the part on the synthesizer and sends the value at once, while the slider
// moves and when it settles; the grid's cell and the part table follow. "Restore" puts back the
// values the part had when the window was activated.
class pcnt : public PlayingForm {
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

    // The part's values at activation, in the order Restore puts them back.
    struct KeptValues {
        int transpose = 0;
        int volume = 0;
        int detune = 0;
        int fxMix = 0;
        int delay = 0;
    };
    KeptValues KeptPartValues;

    void onActivate() override;
    void SSCommand1Click(); // "Restore"
    void CoxxClick();       // "Exit"

    // A slider's notification: `moving` while it is dragged, otherwise its value settled.
    void sliderChange(QSlider* slider, bool moving);

private:
    bool m_filling = false;
};

} // namespace velmora
