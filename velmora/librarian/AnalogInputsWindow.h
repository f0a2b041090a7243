#pragma once

#include "platform/forms/StateChanges.h"
#include "velmora/play/ComputerKeyboard.h"

#include <array>

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

namespace velmora {

// "Wavestation A/D Expanded Features ": the A/D's two analog inputs, edited on the program's own copy
// AnalogInputSettings and sent at once (function 42). Nothing is asked of the synthesizer; a "*.wad"
// file holds the copy and loading one sends every setting. The window closes when another window of
// the program becomes active.
class adfeat : public PlayingForm, public forms::DataDisplay {
    Q_OBJECT
public:
    adfeat();

    QSlider* avs1;
    QSlider* avs2;
    QLabel* avp1;
    QLabel* avp2;
    QSlider* ifv1;
    QSlider* ifv2;
    QLabel* ifp1;
    QLabel* ifp2;
    QSlider* iev1;
    QSlider* iev2;
    QLabel* iep1;
    QLabel* iep2;
    std::array<QComboBox*, 2> amch;
    std::array<QPushButton*, 8> ABUS;
    std::array<QPushButton*, 8> nad; // marked: checked
    QPushButton* exen;
    QPushButton* lck;
    QPushButton* exl;
    QPushButton* exs;
    QPushButton* exok;
    QLabel* adgo; // hidden, "x"

    bool locked() const { return m_locked; }

    void onLoad() override;
    void onActivate() override;
    void onDeactivate() override;

    // AnalogInputSettings onto the controls, sending nothing.
    void showData() override;
    // Every setting to the synthesizer, from the controls (17 messages).
    void sendAll();

    void exlClick();
    void exsClick();

private:
    // One pair of sliders of the same setting, input 1 and input 2.
    struct SliderPair {
        QSlider* slider[2];
        QLabel* panel[2];
        int parameter[2];
        int field; // index into the settings' field table
    };
    void connectPair(const SliderPair& pair);
    void sliderMoved(const SliderPair& pair, int input, bool step, bool moveEnded);
    void busClick(int bus);
    void presetClick(int preset);
    void exenClick();
    // The settings changed here: the windows that show them hear it.
    void tellSettingsChanged();
    // The lock off: the inputs move apart.
    void unlock();

    bool m_locked = false;
    std::array<SliderPair, 3> m_pairs{};
};

} // namespace velmora
