/*
 * Turns drags on a pad, a PC joystick and four sliders into MIDI control change, pitch bend and
 * channel pressure messages. Pad and joystick share the two cross lines, the value text and two
 * held targets, which fix the channel and controller from an axis's first move until its release.
 * The value sliders send to the current play channel at once, while the bend and aftertouch
 * sliders spring back when the mouse lets go. The play channel and the X and Y controller numbers
 * live in the shared state, where this window's lists change them. Loading fills those lists, so
 * an entry's index can serve as the controller or channel number.
 */
#include "halvane/play/JoystickWindow.h"

#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/files/FileWriter.h"
#include "halvane/midi/ComputerKeyboard.h"
#include "platform/forms/ListChoice.h"
#include "platform/forms/Twips.h"
#include "platform/joystick/Joystick.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <functional>

namespace halvane {

namespace {

constexpr int WindowHeightTwips = 2895;
constexpr int HighestValue = 127;
// A bend is sent with 0 as its low byte and the slider value as its high byte, so 64 means 64 *
// 128 = 8192, the middle of the 14-bit range.
constexpr int PitchBendCentre = 64;
// These three are status bytes with the channel bits empty; the channel 0 to 15 is or-ed in, so a
// control change on channel 9 is 0xB9.
constexpr uint8_t ControlChange = 0xB0;
constexpr uint8_t ChannelPressure = 0xD0;
constexpr uint8_t PitchBend = 0xE0;

const QString JoystickOffCaption = QStringLiteral("PC Joystick OFF");
const QString JoystickOnCaption = QStringLiteral("PC Joystick ON");

struct NamedController {
    int number;
    const char* name;
};
constexpr NamedController NamedControllers[] = {
    {1, "1:Pitch Modulation"}, {2, "2:VDF Modulation"}, {6, "6:DataEntMSB"},   {7, "7:Volume"},
    {8, "8:Balance"},          {10, "10:Panpot"},       {11, "11:Expression"}, {12, "12:Effect Cnt1"},
    {13, "13:Effect Cnt2"},    {32, "32:BankSelLSB"},   {64, "64:Damper Ped"}, {91, "91:Effect1 ON/OFF"},
    {92, "92:Effect2 ON/OFF"},
};

// A vertical slider 0 .. 127 that also reports the mouse button let go on it, after the slider has
// taken the release itself.
class ValueSlider : public QSlider {
public:
    ValueSlider(int value, const QString& tip, QWidget* parent) : QSlider(Qt::Vertical, parent) {
        // The range must come before the value, because a slider starts with a range up to 99 and
        // would cut a higher value down.
        setRange(0, HighestValue);
        setValue(value);
        setInvertedAppearance(false);
        setToolTip(tip);
    }
    std::function<void()> onMouseUp;
    // A mouse button is down on it; still so while onMouseUp runs.
    bool heldByMouse() const { return m_heldByMouse; }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        // Set before the slider handles the press: the press itself can move the slider, and the
        // change handler must already see it as held.
        m_heldByMouse = true;
        QSlider::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        QSlider::mouseReleaseEvent(event);
        // The flag is cleared after this call, because the handler sends its rest value through
        // springSliderChannel, which asks for it. With a second button still down the slider goes
        // on counting as held.
        if (onMouseUp) onMouseUp();
        m_heldByMouse = event->buttons() != Qt::NoButton;
    }

private:
    bool m_heldByMouse = false;
};

// The control steps a value label gives its slider: 0 to 63, 63 to 127, anything else to 0.
int CycleSliderValue(int value) {
    if (value == 0) return 63;
    if (value == 63) return 127;
    return 0;
}

int playChannel() {
    // A value outside 0 to 15 would spill into the upper bits of the status byte and change the
    // kind of message.
    return std::clamp(state().X3PlayChannel, 0, 15);
}

QString valueText(int x, int y) {
    return QStringLiteral("%1/%2").arg(x).arg(y);
}

} // namespace

QString X3JoystickControllerName(int controller) {
    // Three cases: 0 has its own text, a number in the table has its listed name, and the others
    // are built from the number, so 5 gives "5:CC".
    if (controller == 0) return QStringLiteral(" None");
    for (const NamedController& named : NamedControllers)
        if (named.number == controller) return QString::fromLatin1(named.name);
    return QStringLiteral("%1:CC").arg(controller);
}

// Returns a reference to one shared string, so a caller can set another path. The window passes it
// to its joystick object once, in the constructor, so it has to be set before then.
QString& X3JoystickDevicePath() {
    static QString path = QStringLiteral("/dev/input/js0");
    return path;
}

X3JoystickPad::X3JoystickPad(jsk* window, QWidget* parent) : QWidget(parent), m_window(window) {
    // The pad is measured in twips and only its widget size is in pixels. Mouse tracking stays
    // off, so moves arrive only while a button is down.
    setFixedSize(forms::twipsToPixels(X3PadWidth), forms::twipsToPixels(X3PadHeight));
    setCursor(Qt::CrossCursor);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);
}

void X3JoystickPad::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setPen(Qt::black);
    // An outline drawn with a one-pixel pen reaches one pixel beyond its rectangle on the right
    // and bottom, so it is shrunk to stay inside the widget. It is drawn before the scale below,
    // hence in pixels.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const auto draw = [&painter](const X3PadLine& line, const QColor& colour) {
        QPen pen(colour, 2);
        pen.setCosmetic(true); // two pixels wide whatever the twips scale
        painter.setPen(pen);
        painter.drawLine(line.x1, line.y1, line.x2, line.y2);
    };
    // From here on coordinates are twips, the unit in which the window keeps its two lines.
    painter.scale(1.0 / forms::kTwipsPerPixel, 1.0 / forms::kTwipsPerPixel);
    draw(m_window->lh, Qt::red);
    draw(m_window->lv, Qt::blue);
}

void X3JoystickPad::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint() * forms::kTwipsPerPixel;
    // A move passes all buttons that are down, while a release passes just the one let go. Moves
    // outside the pad also arrive during a drag and are dropped by the window.
    m_window->Picture1_MouseMove(event->buttons(), at.x(), at.y());
}

void X3JoystickPad::mouseReleaseEvent(QMouseEvent* event) {
    m_window->Picture1_MouseUp(event->button());
}

jsk::jsk() {
    setWindowTitle(QStringLiteral(" Joystick Controls"));

    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);

    auto* padColumn = new QVBoxLayout;
    Picture1 = new X3JoystickPad(this, central);
    padColumn->addWidget(Picture1);
    layout->addLayout(padColumn);

    auto* sliders = new QGridLayout;
    vsaa[0] = new ValueSlider(0, QStringLiteral("Controller 1 Value Slider "), central);
    sva[0] = new X3ClickPanel(QStringLiteral("0"), central);
    vsbb[0] = new ValueSlider(0, QStringLiteral("Controller 2 Value Slider "), central);
    svb[0] = new X3ClickPanel(QStringLiteral("0"), central);
    // Kept in typed variables because onMouseUp belongs to ValueSlider and not to QSlider. The two
    // controller sliders get no such handler and stay where they are let go.
    auto* bend = new ValueSlider(PitchBendCentre, QStringLiteral(" Pitch Bend Control"), central);
    auto* touch = new ValueSlider(0, QStringLiteral(" After Touch Control"), central);
    bend->onMouseUp = [this] { vsph_MouseUp(); };
    touch->onMouseUp = [this] { vsaf_MouseUp(); };
    vsph = bend;
    vsaf = touch;
    sliders->addWidget(vsaa[0], 0, 0, Qt::AlignHCenter);
    sliders->addWidget(vsbb[0], 0, 1, Qt::AlignHCenter);
    sliders->addWidget(vsph, 0, 2, Qt::AlignHCenter);
    sliders->addWidget(vsaf, 0, 3, Qt::AlignHCenter);
    sliders->addWidget(sva[0], 1, 0);
    sliders->addWidget(svb[0], 1, 1);
    layout->addLayout(sliders);

    auto* controls = new QVBoxLayout;
    jop = new QLabel(QStringLiteral("0/0"), central);
    Jarx = new QCheckBox(QStringLiteral("JS Auto Reset"), central);
    conh = new X3ClickPanel(QString(), central);
    conv = new X3ClickPanel(QString(), central);
    chan = new QComboBox(central);
    pcj = new QPushButton(JoystickOffCaption, central);
    pcj->setAutoDefault(false);
    cex = new QPushButton(QStringLiteral("Exit"), central);
    cex->setAutoDefault(false);
    controls->addWidget(jop);
    controls->addWidget(Jarx);
    controls->addWidget(conh);
    controls->addWidget(conv);
    controls->addWidget(chan);
    controls->addWidget(pcj);
    controls->addWidget(cex);
    controls->addStretch(1);
    layout->addLayout(controls);

    // Not in a layout: it is placed over the panel that opens it.
    con = new QComboBox(central);
    con->hide();
    setCentralWidget(central);

    jys = new JoystkLib::Joystk(X3JoystickDevicePath(), this);

    // Connected after the sliders have their starting values, so building the window sends no
    // messages.
    connect(vsaa[0], &QSlider::valueChanged, this, &jsk::vsaa_Change);
    connect(vsbb[0], &QSlider::valueChanged, this, &jsk::vsbb_Change);
    connect(sva[0], &X3ClickPanel::clicked, this, &jsk::sva_Click);
    connect(svb[0], &X3ClickPanel::clicked, this, &jsk::svb_Click);
    connect(vsph, &QSlider::valueChanged, this, &jsk::vsph_Change);
    connect(vsaf, &QSlider::valueChanged, this, &jsk::vsaf_Change);
    connect(conh, &X3ClickPanel::clicked, this, &jsk::conh_Click);
    connect(conv, &X3ClickPanel::clicked, this, &jsk::conv_Click);
    forms::onEntryChosen(con, [this](int) { con_Click(); });
    connect(pcj, &QPushButton::clicked, this, &jsk::pcj_Click);
    connect(cex, &QPushButton::clicked, this, &jsk::cex_Click);
    connect(jys, &JoystkLib::Joystk::buttonPressed, this, &jsk::jys_ButtonDown);
    connect(jys, &JoystkLib::Joystk::buttonReleased, this, &jsk::jys_ButtonUp);
    connect(jys, &JoystkLib::Joystk::moved, this, &jsk::jys_Move);
    connect(jys, &JoystkLib::Joystk::availabilityChanged, this, [this](bool available) {
        // Only a loss is acted on. A joystick that appears does not switch itself on; that takes a
        // click on the button.
        if (!available) joystickLost();
    });
}

void jsk::onLoad() {
    // Entries are added from 0 upwards without gaps, so the index is the controller number.
    for (int controller = 0; controller < X3JoystickControllerEntries; ++controller)
        con->addItem(X3JoystickControllerName(controller));
    for (int channel = 1; channel <= 16; ++channel)
        chan->addItem(QStringLiteral("Chan %1").arg(channel));
    // Selected before the handler is attached, so showing the current channel does not write it
    // back to the state.
    chan->setCurrentIndex(playChannel());
    forms::onEntryChosen(chan, [this](int) { chan_Click(); });

    HalvaneState& s = state();
    // Controller 0 counts as not chosen here and is replaced by the default, also when " None" was
    // picked before this load.
    if (s.X3JoystickXController == 0) s.X3JoystickXController = X3JoystickDefaultXController;
    if (s.X3JoystickYController == 0) s.X3JoystickYController = X3JoystickDefaultYController;
    showControllers();
    resize(width(), forms::twipsToPixels(WindowHeightTwips));
    linesToRest();
}

void jsk::sendX(int value) {
    // The value sliders come through here and always use the present play channel and controller;
    // the pad and joystick go through moveAxis, which holds on to the first ones.
    X3SendChannelMessage(ControlChange | playChannel(), state().X3JoystickXController, value);
}

void jsk::sendY(int value) {
    X3SendChannelMessage(ControlChange | playChannel(), state().X3JoystickYController, value);
}

// A control off its rest (a pad or joystick axis, the bend or aftertouch slider held with the mouse) keeps the channel
// and controller of its first move, as a held key keeps its note's: its spring back goes there too,
// whatever the play channel is by then.
X3SoundingNote jsk::moved(X3SoundingNote& held, int controller) {
    if (!held.sounding()) held = {playChannel(), controller};
    return held;
}

X3SoundingNote jsk::backToRest(X3SoundingNote& held, int controller) {
    // The target is copied before the held one is cleared. If a drag began on channel 2 with
    // controller 1 and the play channel is now 5, the reset still goes to channel 2, controller 1.
    // An axis that never moved falls back to the present settings.
    const X3SoundingNote target = held.sounding() ? held : X3SoundingNote{playChannel(), controller};
    held = {};
    return target;
}

void jsk::moveAxis(X3SoundingNote& held, int controller, int value) {
    const X3SoundingNote target = moved(held, controller);
    // The note member carries the controller number here.
    X3SendChannelMessage(ControlChange | target.channel, target.note, value);
}

void jsk::resetAxis(X3SoundingNote& held, int controller) {
    const X3SoundingNote target = backToRest(held, controller);
    X3SendChannelMessage(ControlChange | target.channel, target.note, 0);
}

void jsk::moveLinesTo(int x, int y) {
    // The first line rises from the bottom edge to the point, so its length shows the Y value; the
    // second runs from the left edge to the point, so its length shows the X value.
    lh = {x, X3PadHeight, x, y};
    lv = {0, y, x, y};
    Picture1->update();
}

void jsk::linesToRest() {
    lh = {0, X3PadHeight, 0, X3PadHeight};
    lv = {};
    Picture1->update();
}

void jsk::Picture1_MouseMove(Qt::MouseButtons buttons, int x, int y) {
    // Positions on or beyond the edges are ignored and the last value stands. The pad may be at
    // most 128 steps wide and high, or the values below would pass 127.
    if (x <= 0 || x >= X3PadWidth || y <= 0 || y >= X3PadHeight) return;
    const int xValue = x / X3PadStep;
    // Window coordinates grow downwards, so y is taken from the bottom: a point three steps above
    // the lower edge gives 3.
    const int yValue = (X3PadHeight - y) / X3PadStep;
    const Qt::MouseButtons both = Qt::LeftButton | Qt::RightButton;
    // Both buttons must be tested first, as the test for the left button alone would also be true
    // then. Left drags Y, right drags X, and both together drag the two axes.
    if ((buttons & both) == both) {
        moveLinesTo(x, y);
        jop->setText(valueText(xValue, yValue));
        moveAxis(m_heldX, state().X3JoystickXController, xValue);
        moveAxis(m_heldY, state().X3JoystickYController, yValue);
    } else if (buttons & Qt::LeftButton) {
        lh = {x, X3PadHeight, x, y};
        Picture1->update();
        // The 0 stands for the axis that is not being dragged; no message is sent for it.
        jop->setText(valueText(0, yValue));
        moveAxis(m_heldY, state().X3JoystickYController, yValue);
    } else if (buttons & Qt::RightButton) {
        lv = {0, y, x, y};
        Picture1->update();
        jop->setText(valueText(xValue, 0));
        moveAxis(m_heldX, state().X3JoystickXController, xValue);
    }
}

void jsk::Picture1_MouseUp(Qt::MouseButtons released) {
    const bool left = released & Qt::LeftButton;
    const bool right = released & Qt::RightButton;
    if (!Jarx->isChecked()) {
        // The values stay where the user left them; the next drag goes by the play channel of its time.
        if (left) m_heldY = {};
        if (right) m_heldX = {};
        return;
    }
    if (!left && !right) return;
    jop->setText(QStringLiteral("0/0"));
    if (left && right) {
        linesToRest();
        resetAxis(m_heldX, state().X3JoystickXController);
        resetAxis(m_heldY, state().X3JoystickYController);
    } else if (left) {
        // Only the released button's axis goes to rest. If the right button is still down, X keeps
        // its value and its held target.
        lh = {0, X3PadHeight, 0, X3PadHeight};
        Picture1->update();
        resetAxis(m_heldY, state().X3JoystickYController);
    } else {
        lv = {};
        Picture1->update();
        resetAxis(m_heldX, state().X3JoystickXController);
    }
}

void jsk::pcj_Click() {
    // The caption is the record of whether the switch is on, so it must always be one of the two
    // constants.
    if (pcj->text() != JoystickOffCaption) {
        pcj->setText(JoystickOffCaption);
        jys->setEnabled(false);
        // Switching off forgets the held button without a release.
        m_joystickButton = 0;
        return;
    }
    jys->setEnabled(true);
    // Without a joystick the switch stays off rather than claiming a joystick that is not there.
    if (jys->enabled()) pcj->setText(JoystickOnCaption);
}

void jsk::joystickLost() {
    // With no button noted, jys_Move ignores further moves. The caption goes back to OFF, so the
    // next click tries to switch the joystick on again.
    m_joystickButton = 0;
    pcj->setText(JoystickOffCaption);
}

void jsk::jys_ButtonDown(int button) {
    m_joystickButton = button;
}

void jsk::jys_ButtonUp(int button) {
    Q_UNUSED(button);
    // Letting go of any button ends the drag, whichever button began it.
    m_joystickButton = 0;
    if (!Jarx->isChecked()) {
        m_heldX = {};
        m_heldY = {};
        return;
    }
    // The texts are set directly because a slider already at 0 reports no change, and its handler
    // would not run.
    sva[0]->setText(QStringLiteral("0"));
    svb[0]->setText(QStringLiteral("0"));
    vsaa[0]->setValue(0);
    vsbb[0]->setValue(0);
    jop->setText(QStringLiteral("0/0"));
    linesToRest();
    // Zeroing the sliders above may have sent 0 to the present play channel. The drag may have
    // gone to another channel or controller, so its own targets get their 0 here.
    resetAxis(m_heldX, state().X3JoystickXController);
    resetAxis(m_heldY, state().X3JoystickYController);
}

void jsk::jys_Move(int x, int y) {
    int xValue = 0;
    int yValue = 0;
    // Without button 1 or 2 down, moving the stick sends nothing.
    if (m_joystickButton == 1) {
        // The whole travel.
        xValue = JoystkLib::scaleAxis(x, jys->xMin(), jys->xMax(), HighestValue);
        yValue = JoystkLib::scaleAxisReversed(y, jys->yMin(), jys->yMax(), HighestValue);
    } else if (m_joystickButton == 2) {
        // The upper right quarter of the travel, for finer steps.
        const int xMiddle = jys->xMin() + (jys->xMax() - jys->xMin()) / 2;
        const int yMiddle = jys->yMin() + (jys->yMax() - jys->yMin()) / 2;
        // Outside that quarter the last values stand; they do not drop to 0. Small y is up, which
        // is why y must lie below its middle and is scaled in reverse.
        if (x <= xMiddle || y >= yMiddle) return;
        xValue = JoystkLib::scaleAxis(x, xMiddle, jys->xMax(), HighestValue);
        yValue = JoystkLib::scaleAxisReversed(y, jys->yMin(), yMiddle, HighestValue);
    } else {
        return;
    }
    // The reverse of the pad's reckoning, so the lines show the joystick as if the mouse were
    // there. A Y value of 0 lies on the bottom edge.
    moveLinesTo(xValue * X3PadStep, X3PadHeight - yValue * X3PadStep);
    jop->setText(valueText(xValue, yValue));
    moveAxis(m_heldX, state().X3JoystickXController, xValue);
    moveAxis(m_heldY, state().X3JoystickYController, yValue);
}

void jsk::vsaa_Change() {
    const int value = vsaa[0]->value();
    // The first slider drives the Y controller and the second the X controller, the reverse of
    // what their order suggests.
    sendY(value);
    sva[0]->setText(QString::number(value));
}

void jsk::vsbb_Change() {
    const int value = vsbb[0]->value();
    sendX(value);
    svb[0]->setText(QString::number(value));
}

void jsk::sva_Click() {
    // Setting the slider runs vsaa_Change, which sends the value and updates the text, so nothing
    // more is needed here.
    vsaa[0]->setValue(CycleSliderValue(vsaa[0]->value()));
}

void jsk::svb_Click() {
    // Sent directly because the slider reports no change when it is already at 0; a click thus
    // always sends a 0.
    sendX(0);
    svb[0]->setText(QStringLiteral("0"));
    vsbb[0]->setValue(0);
}

// Only a spring slider held down with the mouse keeps the channel of its first move until it is let
// go; a wheel turn or a key is over at once and goes to the play channel of its moment.
int jsk::springSliderChannel(X3SoundingNote& held, const QSlider* slider) {
    // The cast relies on both spring sliders being created as ValueSlider in the constructor. The
    // 0 just fills the controller place, as only the channel is used.
    if (static_cast<const ValueSlider*>(slider)->heldByMouse()) return moved(held, 0).channel;
    return playChannel();
}

void jsk::vsph_Change() {
    X3SendChannelMessage(PitchBend | springSliderChannel(m_heldBend, vsph), 0, vsph->value());
}

void jsk::vsph_MouseUp() {
    // Setting the slider back sends the centre once more; both go where the bend went.
    X3SendChannelMessage(PitchBend | springSliderChannel(m_heldBend, vsph), 0, PitchBendCentre);
    vsph->setValue(PitchBendCentre);
    // Cleared last. Setting the slider back runs vsph_Change, which would otherwise take up the
    // present play channel instead of the one the bend went to.
    m_heldBend = {};
}

void jsk::vsaf_Change() {
    // Channel pressure has a single data byte, so the value goes first and the 0 after it is a
    // filler.
    X3SendChannelMessage(ChannelPressure | springSliderChannel(m_heldPressure, vsaf), vsaf->value(), 0);
}

void jsk::vsaf_MouseUp() {
    // Sent directly so that the release always gives a 0, even when the slider was already dragged
    // back to 0.
    X3SendChannelMessage(ChannelPressure | springSliderChannel(m_heldPressure, vsaf), 0, 0);
    vsaf->setValue(0);
    m_heldPressure = {};
}

void jsk::showControllers() {
    conh->setText(QStringLiteral(" RM: ") + X3JoystickControllerName(state().X3JoystickXController));
    conv->setText(QStringLiteral(" LM: ") + X3JoystickControllerName(state().X3JoystickYController));
}

void jsk::openControllerList(QWidget* over, int controller, ListPlace place) {
    // One list serves both controllers, so the place is noted before the list opens; con_Click
    // decides by it which controller to set.
    m_listPlace = place;
    con->setGeometry(over->geometry());
    // A controller number beyond the list shows no entry selected.
    con->setCurrentIndex(controller < con->count() ? controller : -1);
    con->raise();
    con->show();
    con->showPopup();
}

void jsk::conh_Click() {
    openControllerList(conh, state().X3JoystickXController, ListPlace::OverConh);
}

void jsk::conv_Click() {
    openControllerList(conv, state().X3JoystickYController, ListPlace::OverConv);
}

void jsk::con_Click() {
    HalvaneState& s = state();
    const int entry = con->currentIndex();
    // Without an entry nothing is stored, and the list and its place stay as they are.
    if (entry < 0) return;
    if (m_listPlace == ListPlace::OverConh)
        s.X3JoystickXController = entry;
    else if (m_listPlace == ListPlace::OverConv)
        s.X3JoystickYController = entry;
    showControllers();
    // Once the place is cleared, a further call of this handler changes neither controller.
    m_listPlace = ListPlace::None;
    con->hide();
}

void jsk::chan_Click() {
    // The index is the channel counted from 0, so "Chan 10" stores 9. An axis or spring slider
    // held at that moment keeps its own channel until it is let go.
    if (chan->currentIndex() >= 0) state().X3PlayChannel = chan->currentIndex();
}

void jsk::cex_Click() {
    hideForm();
}

void X3ShowJoystickWindow() {
    ShowFormTopmost(forms().jsk.get());
}

} // namespace halvane
