#pragma once

#include "halvane/State.h"
#include "halvane/play/ComputerKeyboardForm.h"

#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

namespace JoystkLib {
class Joystk;
}

namespace halvane {

// The controller list of the joystick window: entry n sends controller n. " None" for 0, the
// named controllers ("7:Volume"), and "n:CC" for every other number; 100 entries. A number past
// the list (the settings file allows up to 127) is named "n:CC" as well.
constexpr int X3JoystickControllerEntries = 100;
QString X3JoystickControllerName(int controller);

// The controllers the axes send when the settings give none.
constexpr int X3JoystickDefaultXController = 7;  // volume
constexpr int X3JoystickDefaultYController = 10; // panpot

// The PC joystick's device; tests point it at a device file of their own before the window loads.
QString& X3JoystickDevicePath();

// The mouse pad's working area in twips (0 < x < 2550, 0 < y < 2560): a value steps every 20 twips.
constexpr int X3PadWidth = 2550;
constexpr int X3PadHeight = 2560;
constexpr int X3PadStep = 20;

// A line on the pad, in twips.
struct X3PadLine {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    friend bool operator==(const X3PadLine&, const X3PadLine&) = default;
};

class jsk;

// The mouse pad: shows the two lines and reports the mouse in twips.
class X3JoystickPad : public QWidget {
public:
    explicit X3JoystickPad(jsk* window, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    jsk* m_window;
};

// " Joystick Controls": mouse movements on a square pad, a PC joystick and four sliders become
// control changes (one freely chosen controller per axis), pitch bend and channel aftertouch, all
// on the play channel. "Exit" only hides it; it keeps its state until the program ends.
class jsk : public X3KeyPlayingForm {
    Q_OBJECT
public:
    jsk();

    X3JoystickPad* Picture1;
    X3PadLine lh; // red, vertical: from the bottom edge up to the point
    X3PadLine lv; // blue, horizontal: from the left edge to the point
    QLabel* jop;  // "X/Y"
    QCheckBox* Jarx;
    X3ClickPanel* conh; // " RM: " and the X controller
    X3ClickPanel* conv; // " LM: " and the Y controller
    QComboBox* con;     // the controller list, hidden until a panel opens it
    QComboBox* chan;    // "Chan 1" .. "Chan 16"
    QPushButton* pcj;
    QPushButton* cex;
    QSlider* vsaa[1]; // sends the Y controller
    X3ClickPanel* sva[1];
    QSlider* vsbb[1]; // sends the X controller
    X3ClickPanel* svb[1];
    QSlider* vsph; // pitch bend
    QSlider* vsaf; // channel aftertouch
    JoystkLib::Joystk* jys;

    void onLoad() override;

    // The mouse on the pad, in twips: moved with `buttons` held; `released` let go.
    void Picture1_MouseMove(Qt::MouseButtons buttons, int x, int y);
    void Picture1_MouseUp(Qt::MouseButtons released);

    void pcj_Click();
    void jys_ButtonDown(int button);
    void jys_ButtonUp(int button);
    void jys_Move(int x, int y);
    int heldJoystickButton() const { return m_joystickButton; }

    void vsaa_Change();
    void vsbb_Change();
    void sva_Click();
    void svb_Click();
    void vsph_Change();
    void vsph_MouseUp();
    void vsaf_Change();
    void vsaf_MouseUp();

    void conh_Click();
    void conv_Click();
    void con_Click(); // an entry chosen
    void chan_Click();
    void cex_Click();

private:
    enum class ListPlace { None, OverConh, OverConv };

    void sendX(int value);
    void sendY(int value);
    X3SoundingNote moved(X3SoundingNote& held, int controller);
    X3SoundingNote backToRest(X3SoundingNote& held, int controller);
    void moveAxis(X3SoundingNote& held, int controller, int value);
    int springSliderChannel(X3SoundingNote& held, const QSlider* slider);
    void resetAxis(X3SoundingNote& held, int controller);
    void moveLinesTo(int x, int y);
    void linesToRest();
    void showControllers();
    void openControllerList(QWidget* over, int controller, ListPlace place);
    void joystickLost();

    ListPlace m_listPlace = ListPlace::None;
    int m_joystickButton = 0;
    // Per axis moved off its rest by the pad or the PC joystick: the channel and (as its `note`) the
    // controller its moves went to, kept as a held key keeps its note; likewise per spring slider
    // held down with the mouse, until its release.
    X3SoundingNote m_heldX;
    X3SoundingNote m_heldY;
    X3SoundingNote m_heldBend;
    X3SoundingNote m_heldPressure;
};

// The main window's "CC Joystick": the joystick window above all other windows.
void X3ShowJoystickWindow();

} // namespace halvane
