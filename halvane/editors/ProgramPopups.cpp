/*
 * Turns choices made in small pop-up windows into program values, and shows the current program's
 * values there. A choice ends in a setter call that is told to send; where several parameters
 * share a byte, the handler first packs the new value with its neighbours read from state(). In
 * the other direction, showData refills a window's controls from state() when a change it
 * registered for arrives. A caller picks the parameter before the window shows (a tag for a menu,
 * editControl for the slider, showFor for the other two), because the handlers look it up only
 * when the user acts.
 */
#include "halvane/editors/ProgramPopups.h"

#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/midi/X3Messages.h"
#include "halvane/midi/X3Senders.h"
#include "halvane/models/EditorServices.h"
#include "halvane/models/ProgramModel.h"
#include "platform/forms/FillingControls.h"
#include "platform/forms/ListChoice.h"
#include "platform/forms/ListEntries.h"
#include "platform/forms/TextColour.h"
#include "platform/forms/Twips.h"

#include <QAction>
#include <QCursor>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>
#include <QtMath>

namespace halvane {

namespace {

// Sixty twips are 4 pixels at 15 twips to the pixel.
constexpr int kPopupGapPixels = forms::twipsToPixels(60);
// Lies outside the ranges tickCount names, so no slider value in them compares equal to it and the
// next change is sent.
constexpr int kNothingSent = 1000;
// The bank stored for the list entries that begin with " C"; the others get theirs from their row.
constexpr int kCardBank = 16;

HalvaneState& s() {
    return state();
}

// Each action passes its position in `items` to `click`, which the lambda copies because the
// reference ends with this call. When `actions` is given, it must have room for items.size()
// pointers.
QMenu* addMenu(QWidget* owner, const QString& caption, const QStringList& items,
               const std::function<void(int)>& click, QAction** actions = nullptr) {
    auto* menu = new QMenu(caption, owner);
    for (int k = 0; k < items.size(); ++k) {
        QAction* item = menu->addAction(items.at(k), owner, [click, k] { click(k); });
        if (actions) actions[k] = item;
    }
    return menu;
}

// The tick count a range gets on the pop-up slider; other ranges keep theirs.
int tickCount(int minimum, int maximum, int current) {
    if (minimum == 0 && maximum == 99) return 11;
    if (minimum == -99 && maximum == 99) return 21;
    if (minimum == -12 && maximum == 12) return 25;
    if (minimum == 0 && maximum == 9) return 10;
    if (minimum == 0 && maximum == 127) return 11;
    return current;
}

} // namespace

// One target shared by ShowSliderPopup and the slider's activation handlers. The QPointer turns
// null when the label is deleted, so readers must test it each time.
QPointer<QLabel>& SliderPopupTarget() {
    static QPointer<QLabel> target;
    return target;
}

QPoint X3SliderPopupPosition(const QRect& control, const QSize& popup, const QRect& room) {
    int left = control.left() + control.width() + kPopupGapPixels;
    // The edges are written as sums because QRect::right() is one less than left plus width.
    if (left + popup.width() > room.left() + room.width())
        left = control.left() + kPopupGapPixels - popup.width();
    int top = control.top();
    // With a popup 180 high in a room from 0 to 768, a control at 700 would end it at 880, so it
    // rises to 520. The qMax below matters in a low room: a top of -80 becomes 0.
    if (top + popup.height() > room.top() + room.height()) top -= popup.height();
    return {left, qMax(top, room.top())};
}

void ShowSliderPopup(QWidget* window, QLabel* control) {
    // Set before the window shows, because Slider::onActivate colours whichever label stands here.
    SliderPopupTarget() = control;
    Slider& popup = *forms().Slider.get();
    // The label's position is relative to its parent, while the popup is a window of its own and
    // is moved in global pixels.
    const QRect where(control->mapToGlobal(QPoint(0, 0)), control->size());
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    popup.move(X3SliderPopupPosition(where, popup.size(),
                                     screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768)));
    popup.showForm();
}

void CycleSliderValue(QAbstractSlider* slider) {
    if (!slider) return;
    const int minimum = slider->minimum(), maximum = slider->maximum();
    // Half the span is added to the minimum, so ranges below zero work too: 0..99 gives 49, and
    // -99..99 gives -99 + 99 = 0.
    const int middle = minimum + (maximum - minimum) / 2;
    const int value = slider->value();
    if (value == minimum)
        slider->setValue(middle);
    else if (value == maximum)
        slider->setValue(minimum);
    else if (value == middle)
        slider->setValue(maximum);
    else
        slider->setValue(minimum);
}

// ---- MENU ----

MENU::MENU() {
    // A handler receives the position of the chosen caption and uses it as the value, so the order
    // of the captions below is part of the data: "OCT 8'" is 2 and "SAW DOWN" is 2. Inserting or
    // moving a caption changes what is sent.
    setWindowTitle(QStringLiteral("Form1"));
    mnuQOM = addMenu(
        this, QStringLiteral("QOscMode"), {"SINGLE", "DOUBLE", "DRUMS"}, [this](int k) { QOscMode_Click(k); },
        QOscMode.data());
    mnuASN = addMenu(this, QStringLiteral("QAssign"), {"POLY", "MONO"}, [this](int k) { QAssign_Click(k); });
    mnuOct = addMenu(this, QStringLiteral("QOctave"), {"OCT 32'", "OCT 16'", "OCT 8'", "OCT 4'"},
                     [this](int k) { QOctave_Click(k); });
    mnuQMode = addMenu(this, QStringLiteral("QMode"), {"OFF", "LOW", "HIGH", "ALL"},
                       [this](int k) { QMode_Click(k); });
    mnuQPGM = addMenu(
        this, QStringLiteral("QPGM"), {"TRIANGLE", "SAW UP", "SAW DOWN", "SQUARE", "RANDOM", "SQUARE 2"},
        [this](int k) { QPGM_Click(k); }, QPGM.data());
    // The editors offer five waveforms.
    QPGM[5]->setVisible(false);
    mnuQOscDes = addMenu(this, QStringLiteral("QOscDes"), {"OFF", "OSC 1", "OSC 2", "BOTH"},
                         [this](int k) { QOscDes_Click(k); });
    mnuD = addMenu(
        this, QStringLiteral("Drum"), X3DrumKitNames(), [this](int k) { mnuDrum_Click(k); }, mnuDrum.data());
}

void MENU::onLoad() {}

void MENU::popUp(QMenu* menu, const QString& tag) {
    // The tag is stored before the menu opens: popup() returns at once, and the click handler
    // reads the tag later. A tag that the handler does not compare against makes the choice do
    // nothing.
    if (menu == mnuOct) octaveTag = tag;
    if (menu == mnuQMode) modeTag = tag;
    if (menu == mnuQPGM) waveformTag = tag;
    menu->popup(QCursor::pos());
}

void MENU::QOscMode_Click(int item) {
    // The mode and the edited program go out before the request; asking first would ask for the
    // program without the new mode.
    SetOscillatorMode(item, X3Sending::Send, this);
    X3SendProgramEditForCurrentProgram();
    // Off-line the request would replace the program by the bank entry, losing the mode just
    // chosen and every unsaved edit; on-line the X3 is asked for the program again.
    if (!state().X3EditOffline) X3RequestCurrent();
}

void MENU::QAssign_Click(int item) {
    // Assign is bit 0 and hold bit 1 of one byte, so the current hold value is packed in again:
    // MONO with hold 1 gives 1 + 2 * 1 = 3.
    SetAssignHold(item + 2 * s().ProgramCommonValues[kX3HoldControl], X3Sending::Send, this);
}

void MENU::QOctave_Click(int item) {
    // Octaves count from 8' as zero and are stored as a two's complement byte: 32' is -2, stored
    // as 254; 16' is 255, 8' is 0 and 4' is 1.
    const int byte = (item - 2) & 0xFF;
    if (octaveTag == QLatin1String("101")) SetOscillatorOctave(0, byte, X3Sending::Send, this);
    if (octaveTag == QLatin1String("201")) SetOscillatorOctave(1, byte, X3Sending::Send, this);
}

void MENU::QMode_Click(int item) {
    // The length test separates the prefix from the parameter number: "157" means parameter 57 of
    // the second oscillator, "57" the same one of the first.
    const int oscillator = modeTag.startsWith(QLatin1Char('1')) && modeTag.size() == 3 ? 1 : 0;
    const auto& shown = s().OscillatorValues[std::size_t(oscillator)];
    // Parameters 57 and 58 are the low and high four bits of one byte, so the one not chosen is
    // taken from the state. With 57 at 1, choosing ALL for 58 gives 1 + 16 * 3 = 49.
    if (modeTag.endsWith(QLatin1String("57")))
        SetKeyboardTrackModes(oscillator, item + 16 * shown[58], X3Sending::Send, this);
    if (modeTag.endsWith(QLatin1String("58")))
        SetKeyboardTrackModes(oscillator, shown[57] + 16 * item, X3Sending::Send, this);
}

void MENU::QPGM_Click(int item) {
    // The waveform shares its byte with other values, which are read back so that they survive.
    // For tag "18", SAW DOWN with common[19] at 3 and common[20] at 1 gives 2 + 96 + 128 = 226;
    // for the pitch tags only the 128 bit is added, giving 130 when it is set.
    const auto& common = s().ProgramCommonValues;
    if (waveformTag == QLatin1String("18"))
        SetVdfMgByte(item + 32 * common[19] + 128 * common[20], X3Sending::Send, this);
    if (waveformTag == QLatin1String("1"))
        SetPitchMgByte(0, item + 128 * s().OscillatorValues[0][2], X3Sending::Send, this);
    if (waveformTag == QLatin1String("101"))
        SetPitchMgByte(1, item + 128 * s().OscillatorValues[1][2], X3Sending::Send, this);
}

void MENU::QOscDes_Click(int item) {
    const auto& common = s().ProgramCommonValues;
    // The same byte as for waveform tag "18", with only the field worth 32 replaced: BOTH over
    // waveform 1 and a clear top bit gives 1 + 96 = 97.
    SetVdfMgByte(common[18] + 32 * item + 128 * common[20], X3Sending::Send, this);
}

void MENU::mnuDrum_Click(int item) {
    // The kit number is the low byte of the first oscillator's multisound. The bank is set to 0 as
    // well, or one left from an earlier multisound would combine with the kit number.
    SetMultisoundLowByte(0, item, X3Sending::Send, this);
    SetMultisoundBank(0, 0, X3Sending::Send, this);
}

// ---- Slider ----

Slider::Slider() {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(2, 2, 2, 2);
    VS = new QSlider(Qt::Vertical, central);
    VS->setInvertedAppearance(false);
    VS->setTickPosition(QSlider::TicksRight);
    laB = new X3ClickPanel(QStringLiteral("0"), central, true);
    laB->setAlignment(Qt::AlignCenter);
    laB->setFrameShape(QFrame::Panel);
    layout->addWidget(VS, 1, Qt::AlignHCenter);
    layout->addWidget(laB);
    setCentralWidget(central);
    resize(48, 180);
    connect(VS, &QSlider::valueChanged, this, [this](int value) { VS_Change(value); });
    // A click on the number moves the slider itself, so the new value takes the same path through
    // VS_Change as a drag.
    connect(laB, &X3ClickPanel::clicked, this, [this] { CycleSliderValue(VS); });
}

void Slider::onLoad() {
    stateChanges().showDataOn(this, *this, X3StateChange::Program);
}

void Slider::showData() {
    HalvaneState& s = state();
    // Decided before Tag is used as an index: the -1 of a common control, cast to size_t, would be
    // a huge number.
    const bool common = Tag != 0 && Tag != 1;
    const X3Limit limit = common ? s.ProgramCommonLimits[std::size_t(VSTag)] : s.OscillatorLimits[std::size_t(VSTag)];
    {
        const forms::WindowFill filling(this);
        // The range comes before the value because setValue clamps to the range in force: with
        // 0..9 left from another control, a value of 50 would become 9.
        VS->setRange(limit.minimum, limit.maximum);
        VS->setValue(common ? s.ProgramCommonValues[std::size_t(VSTag)]
                            : s.OscillatorValues[std::size_t(Tag)][std::size_t(VSTag)]);
        // Read back from the slider, so the number matches its position after clamping. It is set
        // here because a slider whose value does not change emits no signal.
        laB->setText(QString::number(VS->value()));
    }
    // The program holds the value shown: the user's next value differs from it and is sent, also
    // when it is the value sent before.
    m_lastSent = VS->value();
}

void Slider::editControl(int oscillator, int control) {
    // Both numbers are set before showData, which indexes the limits and values with them. Call
    // this before the popup is activated, since onActivate derives the tick spacing from the range
    // set here.
    Tag = oscillator;
    VSTag = control;
    showData();
}

void Slider::onActivate() {
    const int span = VS->maximum() - VS->minimum();
    const int ticks = tickCount(VS->minimum(), VS->maximum(), span / qMax(1, VS->tickInterval()) + 1);
    // The spacing is the span over the gaps between ticks: 0..99 with 11 ticks gives 99 / 10 = 9,
    // and -12..12 with 25 gives 1. For a range tickCount does not name, the old spacing comes
    // back: 0..50 at 10 counts as 6 ticks, and 50 / 5 is 10. The qMax calls keep the divisors and
    // the result at 1 or more.
    VS->setTickInterval(qMax(1, span / qMax(1, ticks - 1)));
    if (QLabel* target = SliderPopupTarget()) {
        // The old colour must be saved before white replaces it; onDeactivate puts it back.
        m_savedColour = target->palette().color(QPalette::WindowText);
        forms::setTextColour(target, Qt::white);
    }
    // Replaces the value showData left here, so the first change after activation passes the
    // comparison in VS_Change.
    m_lastSent = kNothingSent;
}

void Slider::onDeactivate() {
    hideForm();
    // The label may have been deleted while the popup was up; then there is no colour to restore.
    if (QLabel* target = SliderPopupTarget()) {
        forms::setTextColour(target, m_savedColour);
    }
}

void Slider::VS_Change(int value) {
    laB->setText(QString::number(value));
    // A repeated value is not sent again, and nothing is sent outside Program mode. The number on
    // the panel and m_lastSent follow the slider in either case.
    if (value != m_lastSent && state().X3EditMode == X3EditModes::Program)
        SetProgramParameter(Tag, VSTag, value, X3Sending::Send, this);
    m_lastSent = value;
}

// ---- PGM ----

namespace {

constexpr int kWaveforms = 6;
const char* const kWaveformTips[kWaveforms] = {"Triangle", "Saw Up", "Saw Down",
                                               "Square",   "Random", "Square 2"};

// A waveform picture: the selected look light on dark, the other dark on light.
QPixmap waveformPicture(int waveform, bool selected) {
    QPixmap picture(40, 24);
    picture.fill(selected ? QColor(40, 48, 64) : QColor(200, 200, 200));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(selected ? QColor(0, 255, 0) : QColor(64, 64, 64), 2));
    // Each waveform as the corners of its line over one cycle (x, y), in a 40 x 24 picture.
    static const std::vector<QPointF> corners[kWaveforms] = {
        {{2, 12}, {11, 4}, {29, 20}, {38, 12}}, // triangle
        {{2, 20}, {20, 4}, {20, 20}, {38, 4}},  // saw up
        {{2, 4}, {20, 20}, {20, 4}, {38, 20}},  // saw down
        {{2, 4}, {20, 4}, {20, 20}, {38, 20}},  // square
        {{2, 8},
         {8, 8},
         {8, 20},
         {14, 20},
         {14, 4},
         {20, 4},
         {20, 12},
         {26, 12},
         {26, 18},
         {32, 18},
         {32, 6},
         {38, 6}},                             // random
        {{2, 4}, {10, 4}, {10, 20}, {38, 20}}, // square 2
    };
    // Clamped so that a number outside 0..5 still picks a valid entry: -1 draws the triangle, 9
    // the last shape.
    const std::vector<QPointF>& line = corners[qBound(0, waveform, kWaveforms - 1)];
    // The path starts on the first corner, so the loop's first lineTo adds no length.
    QPainterPath path(line.front());
    for (const QPointF& corner : line)
        path.lineTo(corner);
    painter.drawPath(path);
    return picture;
}

} // namespace

PGM::PGM() {
    auto* central = new QWidget(this);
    auto* layout = new QGridLayout(central);
    // `index` is the oscillator parameter number and also the key into mv and mh; the order of the
    // rows is only the order on screen.
    const struct {
        int index;
        const char* caption;
        int minimum, maximum;
    } rows[] = {{3, " Frequency", 0, 99},   {6, " Intensity", 0, 99},     {4, " Delay", 0, 99},
                {5, " Fade In", 0, 99},     {7, " Kbd Trk Frq", -99, 99}, {10, " AT + JS Frq", 0, 9},
                {8, " After Touch", 0, 99}, {9, " Joystick", 0, 99}};
    int row = 0;
    for (const auto& r : rows) {
        layout->addWidget(new QLabel(QString::fromLatin1(r.caption), central), row, 0);
        auto* bar = new QScrollBar(Qt::Horizontal, central);
        bar->setRange(r.minimum, r.maximum);
        bar->setPageStep(10);
        bar->setMinimumWidth(160);
        auto* value = new QLabel(QStringLiteral("0"), central);
        value->setMinimumWidth(32);
        layout->addWidget(bar, row, 1);
        layout->addWidget(value, row, 2);
        mv[r.index] = bar;
        mh[r.index] = value;
        // The index is captured by value because `r` ends with its loop pass. Tag is read when the
        // bar moves, so one set of bars serves either oscillator.
        connect(bar, &QScrollBar::valueChanged, this, [this, index = r.index](int v) {
            mh[index]->setText(QString::number(v));
            SetProgramParameter(Tag, index, v, X3Sending::Send, this);
        });
        ++row;
    }
    layout->addWidget(new QLabel(QStringLiteral(" Waveform:"), central), row++, 0);
    auto* images = new QHBoxLayout;
    // Counts from 1, so slot 0 of both arrays stays null and slot k stands for waveform k - 1.
    for (int k = 1; k <= kWaveforms; ++k) {
        csx[std::size_t(k)] = new X3ClickPanel(QString(), central);
        csy[std::size_t(k)] = new X3ClickPanel(QString(), central);
        csx[std::size_t(k)]->setPixmap(waveformPicture(k - 1, true));
        csy[std::size_t(k)]->setPixmap(waveformPicture(k - 1, false));
        for (X3ClickPanel* image : {csx[std::size_t(k)], csy[std::size_t(k)]}) {
            image->setToolTip(QString::fromLatin1(kWaveformTips[k - 1]));
            images->addWidget(image);
        }
        // Only the unselected look reacts to clicks; the selected one already shows the current
        // waveform.
        connect(csy[std::size_t(k)], &X3ClickPanel::clicked, this, [this, k] { csy_Click(k); });
    }
    layout->addLayout(images, row++, 0, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("Key Sync "), central), row, 0);
    YTYI2 = new X3ClickPanel(QString(), central, true);
    YTYI2->setFixedSize(16, 16);
    YTYI2->setScaledContents(true);
    layout->addWidget(YTYI2, row++, 1);
    SSCommand1 = new QPushButton(QStringLiteral("Exit"), central);
    layout->addWidget(SSCommand1, row, 2);
    setCentralWidget(central);
    connect(YTYI2, &X3ClickPanel::clicked, this, [this] { YTYI_Click(); });
    connect(SSCommand1, &QPushButton::clicked, this, [this] { hideForm(); });
}

void PGM::onLoad() {
    state().WindowLoadedFlags[X3WindowEntry::PGM] = 1;
    stateChanges().showDataOn(this, *this, X3StateChange::Program);
}

void PGM::onUnload() {
    state().WindowLoadedFlags[X3WindowEntry::PGM] = 0;
}

void PGM::showWaveform() {
    // The comparison yields index 0 or 1, so a Tag other than 1 reads the first oscillator.
    const auto& shown = state().OscillatorValues[std::size_t(Tag == 1)];
    const int waveform = shown[1];
    for (int k = 1; k <= kWaveforms; ++k) {
        // Waveform 2 shows the selected look of slot 3 and the plain look of the other slots up to
        // 5. Slot 6 stays hidden in both looks, so a stored waveform of 5 leaves nothing selected.
        const bool selected = k == waveform + 1 && k < kWaveforms;
        csx[std::size_t(k)]->setVisible(selected);
        csy[std::size_t(k)]->setVisible(!selected && k < kWaveforms);
    }
    // The lamp pictures are taken from labels of AMAIN, which must therefore exist when this runs.
    YTYI2->setPixmap(forms().AMAIN->IledY[shown[2] == 1 ? 1 : 0]->pixmap());
}

void PGM::onActivate() {
    // showFor may have changed Tag since the last fill without any program change, so the controls
    // are filled again.
    showData();
}

void PGM::showData() {
    HalvaneState& s = state();
    setWindowTitle(QStringLiteral("PGM %1 - Program (").arg(Tag + 1) + QStringLiteral(")"));
    showWaveform();
    // Each setValue below can raise valueChanged, whose handler sends, so the bars are filled
    // while this object lives.
    const forms::WindowFill filling(this);
    for (auto& [index, bar] : mv) {
        bar->setValue(s.OscillatorValues[std::size_t(Tag == 1)][std::size_t(index)]);
        mh[index]->setText(QString::number(bar->value()));
    }
}

void PGM::csy_Click(int k) {
    // Key sync is the 128 bit of the waveform's byte and is kept: slot 3 with sync on gives 2 +
    // 128 = 130. showWaveform follows the setter because it draws from the state.
    SetPitchMgByte(Tag, (k - 1) + 128 * state().OscillatorValues[std::size_t(Tag == 1)][2],
                   X3Sending::Send, this);
    showWaveform();
}

void PGM::YTYI_Click() {
    const auto& shown = state().OscillatorValues[std::size_t(Tag == 1)];
    // Flips the sync bit and keeps the waveform, which relies on shown[2] being 0 or 1: waveform 4
    // goes from 4 to 132 and back.
    SetPitchMgByte(Tag, shown[1] + 128 * (1 - shown[2]), X3Sending::Send, this);
    showWaveform();
}

// ---- osl ----

osl::osl() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    oscL = new QListWidget(central);
    // Flowing downward with wrapping lays the names out in columns, and Adjust arranges them again
    // when the window is resized.
    oscL->setFlow(QListView::TopToBottom);
    oscL->setWrapping(true);
    oscL->setResizeMode(QListView::Adjust);
    SSPanel1 = new X3ClickPanel(QStringLiteral("Done"), central, true);
    SSPanel1->setAlignment(Qt::AlignCenter);
    SSPanel1->setFrameShape(QFrame::Panel);
    layout->addWidget(oscL, 1);
    layout->addWidget(SSPanel1);
    setCentralWidget(central);
    resize(640, 420);
    // item() returns null for a row that does not exist; oscL_Click tests for it.
    forms::onEntryChosen(oscL, [this](int row) { oscL_Click(oscL->item(row)); });
    connect(SSPanel1, &X3ClickPanel::clicked, this, [this] { hideForm(); });
}

void osl::onLoad() {
    state().WindowLoadedFlags[X3WindowEntry::osl] = 1;
    stateChanges().showDataOn(this, *this, X3StateChange::CardNames);
    showData();
}

void osl::onUnload() {
    state().WindowLoadedFlags[X3WindowEntry::osl] = 0;
}

void osl::onActivate() {
    showData();
}

void osl::showData() {
    const X3NameTables& names = state().nameTables;
    // Takes entries 0 up to and including MultisoundCount(), hence the + 1. The list must start at
    // entry 0 and keep the table's order, because oscL_Click computes the number from the row.
    const QStringList shown = names.MultisoundNames.mid(0, names.MultisoundCount() + 1);
    const forms::WindowFill filling(this);
    setWindowTitle(QStringLiteral("Oscillator %1 Multisound").arg(Tag + 1));
    // The user's place in the long list stays.
    forms::showEntries(oscL, shown);
}

void osl::oscL_Click(QListWidgetItem* entry) {
    if (!entry) return;
    const int position = oscL->row(entry);
    const QString text = entry->text();
    int bank = 0;
    // Card entries carry their number in the two characters after " C": " C07" gives low byte 7 in
    // bank 16, whatever its row. Text that is no number gives 0.
    if (text.startsWith(QLatin1String(" C"))) {
        SetMultisoundLowByte(Tag, text.mid(2, 2).toInt(), X3Sending::Send, this);
        bank = kCardBank;
    } else {
        // The row is split into low byte and bank: row 300 gives 300 % 256 = 44 in bank 1.
        SetMultisoundLowByte(Tag, position % 256, X3Sending::Send, this);
        bank = position / 256;
    }
    SetMultisoundBank(Tag, bank, X3Sending::Send, this);
}

} // namespace halvane
