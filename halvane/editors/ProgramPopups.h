#pragma once

#include "halvane/play/ComputerKeyboardForm.h"
#include "platform/forms/StateChanges.h"

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QString>
#include <array>
#include <map>

class QAbstractSlider;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QSlider;
class QScrollBar;
class QPushButton;

// The small windows that complete the program editor: the pop-up menus of the named values (held
// by the hidden window MENU), the pop-up slider that edits a clicked value label, and the
// multisound list.
namespace halvane {

// The label the pop-up slider edits.
QPointer<QLabel>& SliderPopupTarget();

// Where the pop-up goes for a control at `control` (global pixels): to the control's right, 4
// pixels away; left of it when it would pass the right edge of the screen's free area `room` (the
// part no panel of the desktop takes); raised by its own height when it would pass its bottom,
// never above its top.
QPoint X3SliderPopupPosition(const QRect& control, const QSize& popup, const QRect& room);

// Places the pop-up slider beside `control` of `window` and shows it.
void ShowSliderPopup(QWidget* window, QLabel* control);

// Steps a slider: minimum to middle, middle to maximum, maximum or any other value to minimum.
void CycleSliderValue(QAbstractSlider* slider);

// The hidden window ("Form1") that holds the pop-up menus of the named program values; never shown.
class MENU : public X3KeyPlayingForm {
    Q_OBJECT
public:
    MENU();
    void onLoad() override;

    QMenu* mnuQOM = nullptr;   // oscillator mode
    QMenu* mnuASN = nullptr;   // assign
    QMenu* mnuOct = nullptr;   // octave; Tag "101" oscillator 1, "201" oscillator 2
    QMenu* mnuQMode = nullptr; // keyboard track mode; Tag "57", "58", "157", "158"
    QMenu* mnuQPGM = nullptr;  // waveform; Tag "18", "1", "101"
    QMenu* mnuQOscDes = nullptr;
    QMenu* mnuD = nullptr; // drum kits
    std::array<QAction*, 3> QOscMode{};
    std::array<QAction*, 6> QPGM{};
    std::array<QAction*, 16> mnuDrum{};

    // The Tag of each menu that serves several parameters.
    QString octaveTag, modeTag, waveformTag;

    // Pops `menu` up at the cursor; a menu that serves several parameters serves the one `tag`
    // names.
    void popUp(QMenu* menu, const QString& tag = {});

    void QOscMode_Click(int item);
    void QAssign_Click(int item);
    void QOctave_Click(int item);
    void QMode_Click(int item);
    void QPGM_Click(int item);
    void QOscDes_Click(int item);
    void mnuDrum_Click(int item);
};

// The pop-up slider. It stands at the value of the current program it edits, also when another
// program arrives while it is up.
class Slider : public X3KeyPlayingForm, public forms::DataDisplay {
    Q_OBJECT
public:
    Slider();

    void onLoad() override;
    void onActivate() override;
    void onDeactivate() override;
    // Shows the range and value of the control it edits.
    void showData() override;
    // From now on edits control `control` of `oscillator` (-1 a common control, 0 or 1 an
    // oscillator), whose range and value it shows.
    void editControl(int oscillator, int control);

    QSlider* VS = nullptr;
    X3ClickPanel* laB = nullptr;
    int lastSent() const { return m_lastSent; }

private:
    void VS_Change(int value);

    int Tag = -1;  // -1 a common control, 0 or 1 an oscillator
    int VSTag = 0; // the control index

    QColor m_savedColour;
    int m_lastSent = 1000;
};

// The pitch MG window of one oscillator (Tag): its values on scroll bars, the waveform as six
// pictures in two looks (the selected one and the others), the key sync lamp.
class PGM : public X3KeyPlayingForm, public forms::DataDisplay {
    Q_OBJECT
public:
    PGM();
    void onLoad() override;
    void onUnload() override;
    void onActivate() override;
    void showData() override;

    std::map<int, QScrollBar*> mv; // 3..10
    std::map<int, QLabel*> mh;
    std::array<X3ClickPanel*, 7> csx{}; // 1..6: waveform k - 1, selected look
    std::array<X3ClickPanel*, 7> csy{}; // the look of the others
    X3ClickPanel* YTYI2 = nullptr;      // key sync
    QPushButton* SSCommand1 = nullptr;  // "Exit"
    // Shown for the pitch MG of `oscillator` (0 or 1).
    void showFor(int oscillator) {
        Tag = oscillator;
        showForm();
    }
    int Tag = 0; // the oscillator shown

    void csy_Click(int k);
    void YTYI_Click();

private:
    void showWaveform();
};

// The multisound list of one oscillator (Tag, the oscillator the program editor chose): the card's
// names as the state holds them, following the card names the X3 sends.
class osl : public X3KeyPlayingForm, public forms::DataDisplay {
    Q_OBJECT
public:
    osl();
    void onLoad() override;
    void onUnload() override;
    void onActivate() override;
    void showData() override;

    QListWidget* oscL = nullptr;
    X3ClickPanel* SSPanel1 = nullptr; // "Done"
    // Shown for the multisound of `oscillator` (0 or 1).
    void showFor(int oscillator) {
        Tag = oscillator;
        showForm();
    }
    int Tag = 0; // the oscillator shown

    void oscL_Click(QListWidgetItem* entry);
};

} // namespace halvane
