#pragma once

#include "velmora/midi/HeldMessage.h"
#include "velmora/play/ComputerKeyboard.h"

#include <QLineF>
#include <QSlider>
#include <QString>
#include <QWidget>

class QLabel;

namespace JoystkLib {
class Joystk;
}

namespace velmora {

// Pad geometry in the pad window's own units: 1 twip across, 0.8540148 twip down, origin at the top
// left, y growing downward. The pad proper is the open square 0 < x, y < PadSide.
namespace pad {
constexpr double PadSide = 2565;
constexpr int PictureWidthTwips = 2565;
constexpr int PictureHeightTwips = 2265;
constexpr double UnitTwipsX = 1;
constexpr double UnitTwipsY = 0.8540148;
constexpr double UnitsPerValue = 20; // pad units per controller step
constexpr int MaxValue = 127;

// Pointer position on the pad to controller values: across for the horizontal axis, up from the
// pad's bottom edge for the vertical one, rounded to whole units first (halves to even). Always
// within 0 .. 127, also for pointers finer than whole pixels.
int horizontalValue(double x);
int verticalValue(double y);
} // namespace pad

// The picture the user drags on. It reports moves and releases in pad units and draws the two
// value bars the window gives it.
class PadPicture : public QWidget {
    Q_OBJECT
public:
    explicit PadPicture(QWidget* parent = nullptr);

    // The bars in pad units: `lh` (red) rises from the pad's bottom, `lv` (blue) runs from the
    // left edge.
    void setBars(const QLineF& vertical, const QLineF& horizontal);
    QLineF lh;
    QLineF lv;

    // Widget pixels to pad units and back.
    static QPointF unitsOf(const QPointF& pixels);
    static QPointF pixelsOf(const QPointF& units);

signals:
    void padMouseMove(Qt::MouseButtons buttons, double x, double y);
    void padMouseUp(Qt::MouseButton button);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

// A slider that says when a mouse button goes down and up anywhere on it (thumb or groove), after
// the slider has handled the press or release itself. The wheel does not move it: the pads' sliders
// spring back when the button is released, and a wheel has no release.
class SpringSlider : public QSlider {
    Q_OBJECT
public:
    explicit SpringSlider(QWidget* parent = nullptr);

signals:
    void mouseDown();
    void mouseUp();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

// A joystick pad window: the mouse (and, on the first pad, the PC joystick) as a two-axis
// controller sending the pad's LM controller for the vertical axis and its RM controller for the
// horizontal one on the play channel, with a spring-loaded pitch-bend slider and an aftertouch
// slider. The two pads differ only in their index, caption and place; `jsk` and `jsk2` are them.
class JoystickPadWindow : public PlayingForm {
    Q_OBJECT
public:
    int pad() const { return m_pad; }

    PadPicture* Image1;
    QLabel* jop;        // PadValueX "/" PadValueY
    QLabel* Label1;     // the pressed slider's name, hidden otherwise
    QLabel* Label2;     // the pressed slider's value, hidden otherwise
    SpringSlider* vsph; // pitch bend, 0 .. 127, rests at 64
    SpringSlider* vsaf; // after touch, 0 .. 127, rests at 0
    // The PC joystick: the first pad only (nullptr on the second). Enabled while the window is
    // loaded and PcJoystickActive was 1 when it loaded.
    JoystkLib::Joystk* jys = nullptr;
    int JoystickButton = 0; // the PC-joystick button held: 0 none, 1 full travel, 2 fine control

    void onLoad() override;
    void onUnload() override;
    bool onKeyPress(int character) override;

    // The pad picture's events, `x` and `y` in pad units.
    void PadMouseMove(Qt::MouseButtons buttons, double x, double y);
    void PadMouseUp(Qt::MouseButton button);
    // Both axes back to 0 and sent, unless the pad's auto reset is off.
    void ResetBothAxes();

    // The PC joystick's events; positions in the joystick's own units.
    void JoystickButtonDown(int button);
    void JoystickMove(int x, int y);
    void JoystickButtonUp(int button);

    // The sliders' events.
    void PitchBendMoved(int value);
    void PitchBendPressed();
    void PitchBendReleased();
    void AfterTouchMoved(int value);
    void AfterTouchPressed();
    void AfterTouchReleased();

    // Where the first pad finds the PC joystick: /dev/input/js0, or VELMORA_JOYSTICK when set.
    static QString joystickDevicePath();

protected:
    JoystickPadWindow(int pad, const QString& caption, QPoint designPositionTwips);

private:
    // `control` is the place in the pad's PadHeld.
    MessageTarget moved(int control, int data1);
    MessageTarget backToRest(int control, int data1);
    void sendController(int control, int controller, int value);
    void resetController(int control, int controller);
    void sendPitchBend(const MessageTarget& target, int value);
    void sendChannelPressure(const MessageTarget& target, int value);
    void showValues();
    void showBarsAt(double x, double y);
    void showBarsFromValues();
    void barsToRest();
    void resetControllerWindowPad();
    void showSliderLabels(const QString& name, int value);
    void hideSliderLabels();
    void setSliderQuietly(QSlider* slider, int value);

    int m_pad = 0;
};

class jsk : public JoystickPadWindow {
    Q_OBJECT
public:
    jsk();
};

class jsk2 : public JoystickPadWindow {
    Q_OBJECT
public:
    jsk2();
};

} // namespace velmora
