/*
 * Turns mouse drags, two spring sliders and, for pad 0, a PC joystick into MIDI messages, and
 * draws the pad's position as two bars. PadPicture and SpringSlider report the mouse through
 * signals; JoystickPadWindow works out the values, keeps the pad's X and Y in the shared state and
 * sends. PadHeld remembers, per pad and control, the channel and controller with which a movement
 * began, so later moves and the return to rest reach the same target. With auto reset off the two
 * axes keep their values on release, while the sliders spring back regardless.
 */
#include "velmora/play/JoystickPadWindow.h"

#include "platform/forms/FillingControls.h"
#include "platform/forms/Twips.h"
#include "platform/joystick/Joystick.h"
#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/play/ComputerKeyboard.h"

#include <QFont>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace velmora {

namespace pad {

namespace {
// Round to the nearest whole unit (halves to even), then count whole steps of 20 units.
int valueOfUnits(double units) {
    // Rounding comes before the division: at 20 units a step, 59.4 becomes 59 and gives 2, while
    // 59.6 becomes 60 and gives 3. The clamp takes care of points outside the pad, and the minimum
    // keeps the far edge from passing MaxValue.
    const double whole = std::nearbyint(std::clamp(units, 0.0, PadSide));
    return std::min(MaxValue, static_cast<int>(whole / UnitsPerValue));
}
} // namespace

int horizontalValue(double x) {
    return valueOfUnits(x);
}

// Widget coordinates grow downwards but values grow upwards, so the bottom edge, y = PadSide,
// gives 0 and the top edge the highest value.
int verticalValue(double y) {
    return valueOfUnits(PadSide - y);
}

} // namespace pad

namespace {

// The middle of the slider's 0 to 127. Sent as the upper 7 bits with 0 below, it makes 64 * 128 =
// 8192, the position of no bend in MIDI.
constexpr int PitchBendCentre = 64;
constexpr int AfterTouchRest = 0;
constexpr int JoystickPadSliderMax = 127;
// Button numbers of the PC joystick, compared with JoystickButton. The button held down picks how
// the stick's travel is scaled; with neither of the two, moves are ignored.
constexpr int JoystickFullTravel = 1;
constexpr int JoystickFineControl = 2;

// What a pad's release springs back, by its place in PadHeld.
enum SpringControl { LeftController, RightController, PitchBend, AfterTouch };

// Bars at rest: the vertical one is a point at the bottom left, the horizontal one at the top left.
const QLineF VerticalBarRest(0, pad::PadSide, 0, pad::PadSide);
const QLineF HorizontalBarRest(0, 0, 0, 0);

QString valuesText(int x, int y) {
    return QString::number(x) + "/" + QString::number(y);
}

} // namespace

// ---- SpringSlider ----

SpringSlider::SpringSlider(QWidget* parent) : QSlider(Qt::Vertical, parent) {
    // The window's keys play notes; the sliders move only under the mouse.
    setFocusPolicy(Qt::NoFocus);
}

void SpringSlider::mousePressEvent(QMouseEvent* event) {
    // The base class goes first because a press may already move the slider; the label shown on
    // mouseDown then reads the value after that move.
    QSlider::mousePressEvent(event);
    emit mouseDown();
}

void SpringSlider::mouseReleaseEvent(QMouseEvent* event) {
    // The base class finishes the drag before mouseUp makes the window spring the slider back, so
    // the rest position is what remains.
    QSlider::mouseReleaseEvent(event);
    emit mouseUp();
}

void SpringSlider::wheelEvent(QWheelEvent* event) {
    // A turn of the wheel has no release that would spring the slider back, so it must not move
    // it. Ignoring the event passes it on to the parent widget.
    event->ignore();
}

// ---- PadPicture ----

PadPicture::PadPicture(QWidget* parent) : QWidget(parent), lh(VerticalBarRest), lv(HorizontalBarRest) {
    setFixedSize(forms::twipsToPixels(pad::PictureWidthTwips), forms::twipsToPixels(pad::PictureHeightTwips));
    setCursor(Qt::CrossCursor);
}

// Goes from pixels to twips and from there to pad units, with a separate unit size for each
// direction. pixelsOf is the inverse, used for painting.
QPointF PadPicture::unitsOf(const QPointF& pixels) {
    return {pixels.x() * forms::kTwipsPerPixel / pad::UnitTwipsX,
            pixels.y() * forms::kTwipsPerPixel / pad::UnitTwipsY};
}

QPointF PadPicture::pixelsOf(const QPointF& units) {
    return {units.x() * pad::UnitTwipsX / forms::kTwipsPerPixel,
            units.y() * pad::UnitTwipsY / forms::kTwipsPerPixel};
}

// The field names run crosswise: lh holds the vertical bar, painted red, and lv the horizontal
// one, painted blue. Callers that change a single bar pass the other back in from its field.
void PadPicture::setBars(const QLineF& vertical, const QLineF& horizontal) {
    lh = vertical;
    lv = horizontal;
    update();
}

void PadPicture::mouseMoveEvent(QMouseEvent* event) {
    // Without mouse tracking, Qt delivers moves only while a button is down, and during a drag it
    // goes on delivering them outside the picture. PadMouseMove drops the points that lie off the
    // pad.
    const QPointF units = unitsOf(event->position());
    emit padMouseMove(event->buttons(), units.x(), units.y());
}

void PadPicture::mouseReleaseEvent(QMouseEvent* event) {
    emit padMouseUp(event->button());
}

void PadPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(24, 32, 40));
    // A grid of 8 x 8 fields over the pad square, the centre lines brighter.
    const QPointF corner = pixelsOf({pad::PadSide, pad::PadSide});
    for (int line = 1; line < 8; ++line) {
        painter.setPen(QPen(line == 4 ? QColor(110, 130, 150) : QColor(60, 74, 88)));
        const double x = corner.x() * line / 8;
        const double y = corner.y() * line / 8;
        painter.drawLine(QPointF(x, 0), QPointF(x, corner.y()));
        painter.drawLine(QPointF(0, y), QPointF(corner.x(), y));
    }
    painter.setPen(QPen(QColor(110, 130, 150)));
    painter.drawRect(QRectF(QPointF(0, 0), corner));
    painter.setPen(QPen(Qt::red, 2));
    painter.drawLine(QLineF(pixelsOf(lh.p1()), pixelsOf(lh.p2())));
    painter.setPen(QPen(Qt::blue, 2));
    painter.drawLine(QLineF(pixelsOf(lv.p1()), pixelsOf(lv.p2())));
}

// ---- JoystickPadWindow ----

JoystickPadWindow::JoystickPadWindow(int pad, const QString& caption, QPoint designPositionTwips)
    : m_pad(pad) {
    setWindowTitle(caption);
    // A small tool that stays over the editor windows while the user plays.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setCursor(Qt::CrossCursor);

    auto* central = new QWidget(this);
    Image1 = new PadPicture(central);
    Image1->move(0, 0);
    jop = new QLabel("0/0", central);
    jop->setGeometry(0, Image1->height() + 2, Image1->width(), 18);

    const int sliderTop = 4;
    const int sliderHeight = Image1->height() - sliderTop;
    vsph = new SpringSlider(central);
    vsph->setRange(0, JoystickPadSliderMax);
    // The rest values are set before the sliders are connected below, so building the window sends
    // no message.
    vsph->setValue(PitchBendCentre);
    vsph->setGeometry(Image1->width() + 8, sliderTop, 24, sliderHeight);
    vsaf = new SpringSlider(central);
    vsaf->setRange(0, JoystickPadSliderMax);
    vsaf->setValue(AfterTouchRest);
    vsaf->setGeometry(Image1->width() + 36, sliderTop, 24, sliderHeight);

    Label1 = new QLabel(central);
    Label2 = new QLabel(central);
    // The labels lie over the picture: as later children of the same parent they are stacked above
    // it, and their filled background keeps the grid and bars from showing through the text.
    for (QLabel* label : {Label1, Label2}) {
        QFont normal = label->font();
        normal.setBold(false);
        label->setFont(normal);
        label->setAutoFillBackground(true);
        label->hide();
    }
    Label1->setGeometry(4, 4, 90, 18);
    Label2->setGeometry(4, 24, 40, 18);

    setCentralWidget(central);
    setFixedSize(forms::twipsToPixels(3600), forms::twipsToPixels(2670));
    move(forms::twipsToPixels(designPositionTwips.x()), forms::twipsToPixels(designPositionTwips.y()));

    connect(Image1, &PadPicture::padMouseMove, this, &JoystickPadWindow::PadMouseMove);
    connect(Image1, &PadPicture::padMouseUp, this, &JoystickPadWindow::PadMouseUp);
    connect(vsph, &QSlider::valueChanged, this, &JoystickPadWindow::PitchBendMoved);
    connect(vsph, &SpringSlider::mouseDown, this, &JoystickPadWindow::PitchBendPressed);
    connect(vsph, &SpringSlider::mouseUp, this, &JoystickPadWindow::PitchBendReleased);
    connect(vsaf, &QSlider::valueChanged, this, &JoystickPadWindow::AfterTouchMoved);
    connect(vsaf, &SpringSlider::mouseDown, this, &JoystickPadWindow::AfterTouchPressed);
    connect(vsaf, &SpringSlider::mouseUp, this, &JoystickPadWindow::AfterTouchReleased);

    // The device object is made for pad 0 alone, which is why onLoad, onUnload and JoystickMove
    // test jys before using it.
    if (m_pad == 0) {
        jys = new JoystkLib::Joystk(joystickDevicePath(), this);
        connect(jys, &JoystkLib::Joystk::buttonPressed, this, &JoystickPadWindow::JoystickButtonDown);
        connect(jys, &JoystkLib::Joystk::moved, this, &JoystickPadWindow::JoystickMove);
        connect(jys, &JoystkLib::Joystk::buttonReleased, this, &JoystickPadWindow::JoystickButtonUp);
    }
}

// VELMORA_JOYSTICK replaces the default device when it is set and not empty. joys::onActivate asks
// for the same path, so the menu entry and this window refer to one device.
QString JoystickPadWindow::joystickDevicePath() {
    const QString chosen = qEnvironmentVariable("VELMORA_JOYSTICK");
    return chosen.isEmpty() ? QStringLiteral("/dev/input/js0") : chosen;
}

void JoystickPadWindow::onLoad() {
    // The switch is read only at load. A change of PcJoystickActive takes effect here once the
    // window is unloaded and shown again, as joys::TogglePcJoystick does.
    if (jys && state().PcJoystickActive == 1) jys->setEnabled(true);
    barsToRest();
}

void JoystickPadWindow::onUnload() {
    if (jys) jys->setEnabled(false);
}

bool JoystickPadWindow::onKeyPress(int) {
    return true;
}

// ---- sending ----

// A move goes to the play channel and the pad's controller; while the control is off its rest, to
// those its first move went to, and so does its spring back to rest.
MessageTarget JoystickPadWindow::moved(int control, int data1) {
    // Say a drag begins on channel 0 with controller 1 and the play channel then changes to 3. The
    // pair offered here is now {3, 1}, but the moves still go to {0, 1}, so channel 0 is not left
    // with a controller stuck halfway.
    return state().PadHeld[m_pad][control].carryOn({currentPlayChannel(), data1});
}

MessageTarget JoystickPadWindow::backToRest(int control, int data1) {
    return state().PadHeld[m_pad][control].end({currentPlayChannel(), data1});
}

void JoystickPadWindow::sendController(int control, int controller, int value) {
    const MessageTarget target = moved(control, controller);
    SendControlChangeOn(target.channel, target.data1, value);
}

void JoystickPadWindow::resetController(int control, int controller) {
    const MessageTarget target = backToRest(control, controller);
    SendControlChangeOn(target.channel, target.data1, 0);
}

void JoystickPadWindow::sendPitchBend(const MessageTarget& target, int value) {
    // The slider gives the most significant 7 bits; the least significant byte stays 0.
    SendShortMessage(0xE0 + target.channel, 0, value);
}

// Channel pressure has one data byte, so the value comes first and the last argument stays 0. The
// channel, counted from 0, is added to the status byte: 3 gives 0xD3.
void JoystickPadWindow::sendChannelPressure(const MessageTarget& target, int value) {
    SendShortMessage(0xD0 + target.channel, value, 0);
}

// ---- display ----

void JoystickPadWindow::showValues() {
    const VelmoraState& s = state();
    jop->setText(valuesText(s.PadValueX[m_pad], s.PadValueY[m_pad]));
}

// Both bars end at the point (x, y): the vertical one starts at the bottom edge, the horizontal
// one at the left edge.
void JoystickPadWindow::showBarsAt(double x, double y) {
    Image1->setBars(QLineF(x, pad::PadSide, x, y), QLineF(0, y, x, y));
}

void JoystickPadWindow::showBarsFromValues() {
    const VelmoraState& s = state();
    // Undoes horizontalValue and verticalValue: at 20 units a step, a value of 10 lies 200 units
    // from the left edge or 200 above the bottom.
    showBarsAt(pad::UnitsPerValue * s.PadValueX[m_pad],
               pad::PadSide - pad::UnitsPerValue * s.PadValueY[m_pad]);
}

void JoystickPadWindow::barsToRest() {
    Image1->setBars(VerticalBarRest, HorizontalBarRest);
}

void JoystickPadWindow::resetControllerWindowPad() {
    // The controller window is written only while it is there: loading it here would run its load,
    // which chooses the first controller sets and so changes the controllers this pad sends.
    if (!forms().joys.isLoaded()) return;
    forms().joys->showPadAtRest(m_pad);
}

// ---- the mouse on the pad ----

void JoystickPadWindow::PadMouseMove(Qt::MouseButtons buttons, double x, double y) {
    // Points on or beyond the edge are dropped, so a drag that leaves the pad holds its last value
    // until it comes back or the button is released.
    if (!(x > 0 && x < pad::PadSide && y > 0 && y < pad::PadSide)) return;
    VelmoraState& s = state();
    // The button tests are exact. Left alone moves the vertical value, right alone the horizontal
    // one and both together both; a combination with a further button does nothing.
    if (buttons == (Qt::LeftButton | Qt::RightButton)) {
        s.PadValueX[m_pad] = pad::horizontalValue(x);
        s.PadValueY[m_pad] = pad::verticalValue(y);
        showBarsAt(x, y);
        showValues();
        sendController(RightController, s.PadRightController[m_pad], s.PadValueX[m_pad]);
        sendController(LeftController, s.PadLeftController[m_pad], s.PadValueY[m_pad]);
    } else if (buttons == Qt::LeftButton) {
        s.PadValueY[m_pad] = pad::verticalValue(y);
        // Here x only places the drawn bar. The horizontal value and its own bar stay as they
        // were, and nothing is sent for them.
        Image1->setBars(QLineF(x, pad::PadSide, x, y), Image1->lv);
        showValues();
        sendController(LeftController, s.PadLeftController[m_pad], s.PadValueY[m_pad]);
    } else if (buttons == Qt::RightButton) {
        s.PadValueX[m_pad] = pad::horizontalValue(x);
        Image1->setBars(Image1->lh, QLineF(0, y, x, y));
        showValues();
        sendController(RightController, s.PadRightController[m_pad], s.PadValueX[m_pad]);
    }
}

void JoystickPadWindow::PadMouseUp(Qt::MouseButton button) {
    VelmoraState& s = state();
    if (s.PadAutoResetOff[m_pad] != 0) {
        // The value stays where the user left it; the next drag goes to the channel of its time.
        if (button == Qt::LeftButton) s.PadHeld[m_pad][LeftController].forget();
        if (button == Qt::RightButton) s.PadHeld[m_pad][RightController].forget();
        return;
    }
    resetControllerWindowPad();
    jop->setText("0/0");
    // Each button returns its own axis. From 40/90 after a drag with both, letting go of the left
    // one sends 0 to the left controller and shows 40/0; the right one then sends its 0 and shows
    // 0/0.
    if (button == Qt::LeftButton) {
        s.PadValueY[m_pad] = 0;
        Image1->setBars(VerticalBarRest, Image1->lv);
        jop->setText(QString::number(s.PadValueX[m_pad]) + "/0");
        resetController(LeftController, s.PadLeftController[m_pad]);
    } else if (button == Qt::RightButton) {
        s.PadValueX[m_pad] = 0;
        Image1->setBars(Image1->lh, HorizontalBarRest);
        jop->setText("0/" + QString::number(s.PadValueY[m_pad]));
        resetController(RightController, s.PadRightController[m_pad]);
    }
}

// The stick drives both axes at once, so its release ends or forgets both holds together, where
// PadMouseUp handles one per button.
void JoystickPadWindow::ResetBothAxes() {
    VelmoraState& s = state();
    if (s.PadAutoResetOff[m_pad] != 0) {
        s.PadHeld[m_pad][LeftController].forget();
        s.PadHeld[m_pad][RightController].forget();
        return;
    }
    resetControllerWindowPad();
    jop->setText("0/0");
    s.PadValueX[m_pad] = 0;
    s.PadValueY[m_pad] = 0;
    barsToRest();
    resetController(RightController, s.PadRightController[m_pad]);
    resetController(LeftController, s.PadLeftController[m_pad]);
}

// ---- the PC joystick ----

void JoystickPadWindow::JoystickButtonDown(int button) {
    // The latest press decides the scaling. JoystickButtonUp clears it on the release of whichever
    // button and lets both axes go.
    JoystickButton = button;
}

void JoystickPadWindow::JoystickMove(int x, int y) {
    if (!jys) return;
    VelmoraState& s = state();
    int valueX = 0;
    int valueY = 0;
    if (JoystickButton == JoystickFullTravel) {
        valueX = JoystkLib::scaleAxis(x, jys->xMin(), jys->xMax(), pad::MaxValue);
        valueY = JoystkLib::scaleAxisReversed(y, jys->yMin(), jys->yMax(), pad::MaxValue);
    } else if (JoystickButton == JoystickFineControl) {
        // The upper right quarter of the stick's travel spans the whole value range.
        const int middleX = jys->xMin() + (jys->xMax() - jys->xMin()) / 2;
        // On axes that run from 0 to 1000 both middles are 500: the stick counts only with x above
        // 500 and y below 500, and everything else leaves the values as they are. Adding half the
        // span to the minimum also works when the minimum is negative.
        const int middleY = jys->yMin() + (jys->yMax() - jys->yMin()) / 2;
        if (!(x > middleX && y < middleY)) return;
        valueX = JoystkLib::scaleAxis(x, middleX, jys->xMax(), pad::MaxValue);
        valueY = JoystkLib::scaleAxisReversed(y, jys->yMin(), middleY, pad::MaxValue);
    } else {
        return;
    }
    s.PadValueX[m_pad] = valueX;
    s.PadValueY[m_pad] = valueY;
    showBarsFromValues();
    showValues();
    sendController(RightController, s.PadRightController[m_pad], valueX);
    sendController(LeftController, s.PadLeftController[m_pad], valueY);
}

void JoystickPadWindow::JoystickButtonUp(int) {
    JoystickButton = 0;
    ResetBothAxes();
}

// ---- the sliders ----

void JoystickPadWindow::setSliderQuietly(QSlider* slider, int value) {
    // Without the guard, valueChanged would run PitchBendMoved or AfterTouchMoved, which would
    // send the rest value again and begin a new hold right after the release had ended the old
    // one.
    const forms::WindowFill filling(this, {slider});
    slider->setValue(value);
}

void JoystickPadWindow::showSliderLabels(const QString& name, int value) {
    Label1->setText(name);
    Label2->setText(QString::number(value));
    Label1->show();
    Label2->show();
}

void JoystickPadWindow::hideSliderLabels() {
    Label1->hide();
    Label2->hide();
}

void JoystickPadWindow::PitchBendMoved(int value) {
    // The 0 only fills the target's data1 place: pitch bend has no controller number, and
    // sendPitchBend uses the channel alone.
    sendPitchBend(moved(PitchBend, 0), value);
    Label2->setText(QString::number(value));
}

void JoystickPadWindow::PitchBendPressed() {
    showSliderLabels("Pitch Bend", vsph->value());
}

void JoystickPadWindow::PitchBendReleased() {
    // backToRest ends the hold and gives the channel the drag was sent on, so the centre goes
    // there even if the play channel has changed since. PadAutoResetOff is not consulted.
    sendPitchBend(backToRest(PitchBend, 0), PitchBendCentre);
    setSliderQuietly(vsph, PitchBendCentre);
    hideSliderLabels();
}

void JoystickPadWindow::AfterTouchMoved(int value) {
    sendChannelPressure(moved(AfterTouch, 0), value);
    Label2->setText(QString::number(value));
}

void JoystickPadWindow::AfterTouchPressed() {
    showSliderLabels("After Touch", vsaf->value());
}

void JoystickPadWindow::AfterTouchReleased() {
    // The same steps as for pitch bend, with rest at the bottom of the slider: the final message
    // carries pressure 0.
    sendChannelPressure(backToRest(AfterTouch, 0), AfterTouchRest);
    setSliderQuietly(vsaf, AfterTouchRest);
    hideSliderLabels();
}

// ---- the two pads ----

jsk::jsk() : JoystickPadWindow(0, "Joystick 1", QPoint(1305, 3225)) {}

// Stands beside the first pad: that one begins at 1305 twips and is 3600 wide, so its content ends
// at 4905, 45 twips before this one begins.
jsk2::jsk2() : JoystickPadWindow(1, "Joystick 2", QPoint(4950, 3225)) {}

} // namespace velmora
