#pragma once

#include "velmora/play/ComputerKeyboard.h"

#include <QLabel>

class QComboBox;
class QPushButton;
class QScrollBar;
class QSlider;

namespace velmora {

// A panel of the mixer that reports the mouse: pressed and released, a click (a press and release
// on it) and a double click. The double click's own release is no second click.
class MixerPanel : public QLabel {
    Q_OBJECT
public:
    explicit MixerPanel(QWidget* parent = nullptr);

signals:
    void pressed();
    void released();
    void clicked();
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool m_clickPending = false;
};

// The control-change mixer "Mixer-Controllers 1": 16 sliders, each sending its own controller on
// its own channel (MixerControllerNumbers, MixerChannels), while the thumb moves ("Scroll") or when
// it is dropped ("Drop"). The assignments are program-wide and can be kept as a controller set
// "*.cst"; the slider positions, the mode and the minimum and maximum belong to the window.
class micc : public PlayingForm {
    Q_OBJECT
public:
    micc();

    static constexpr int Sliders = 16;

    QSlider* vs[Sliders];     // 0 .. 127 (within the minimum and maximum), 127 at the top
    MixerPanel* sv[Sliders];  // value panels around the sliders: the caption shows the value sent
    MixerPanel* pdm[Sliders]; // name panels: the slider's controller
    QLabel* sliderNumbers[Sliders];
    QComboBox* chs;    // "Slider 1" .. "Slider 16": whose assignment the two lists edit
    QComboBox* kont;   // the controller names of joycont.ini: entry n is controller n
    QComboBox* cham;   // "M Chn.1" .. "M Chn.16": entry c is channel c
    QPushButton* ceep; // the mode: "Scroll" or "Drop"
    QScrollBar* hsmx;  // the sliders' highest value, 0 .. 127
    QScrollBar* hsmn;  // the sliders' lowest value
    QLabel* hmx;       // "Max 127"
    QLabel* hmn;       // "Min 0"
    QPushButton* cex4; // "Exit"
    QPushButton* csav; // "Save Settings"

    int MixerDropMode = 0; // 0 "Scroll": send while the thumb moves; 1 "Drop": send when it is dropped

    void onLoad() override;
    bool onKeyPress(int character) override;

    // Slider i took `value` from the user.
    void SliderValue(int slider, int value);
    // Value panel i: a click sends the minimum, a double click the maximum.
    void ValuePanelClick(int slider);
    void ValuePanelDblClick(int slider);
    void MinimumChanged(int value);
    void MaximumChanged(int value);
    // A click on the mode panel.
    void ToggleMode();
    // The three lists' choices (nothing while SettingsLoading is 1).
    void ChooseSlider(int slider);
    void ChooseController(int controller);
    void ChooseChannel(int channel);

    // The menus "Save C.C. Set as" and "Load C.C. Set".
    void SaveControllerSetFile();
    void LoadControllerSetFile();
    // "Save Settings": the settings file, then the MIDI setup window's saved choices selected again.
    void SaveSettings();
    // "Exit" and "&Exit": hidden with its sliders kept in WindowsMode 1, else closed.
    void Exit();

private:
    void loadControllerNames();
    void showAssignments();
    void setSliderQuietly(int slider, int value);
    void applyRange();
    void sendSlider(int slider, int value);
    void nameBoxPressed(int slider);
    void nameBoxReleased(int slider);
    void colourNamePanel(int slider, const QColor& colour);
    QString controllerName(int controller) const;
};

} // namespace velmora
