/*
 * Shows and edits the lowest and highest key of eight parts, one row each, held in the shared
 * state's PartKeyLow and PartKeyHigh. A drag on a strip changes the state at once, in fractions of
 * a key and unsent; its release rounds the key and, if it differs, moves a bar. A note played for
 * a clicked name panel also ends in a bar move, so the bars' change handlers are where keys are
 * sent. One pair of bars serves all rows, and a fill keeps its handlers quiet while it is only
 * being placed.
 */
#include "velmora/librarian/KeyboardZonesWindow.h"

#include "platform/forms/FillingControls.h"
#include "platform/forms/Twips.h"
#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/midi/PartParameters.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

constexpr int KeyboardZonesRowHeight = 30;
constexpr int TopMargin = 10;
constexpr int PanelX = 8;
constexpr int PanelWidth = 44;
constexpr int BarWidth = 50;
// 8 + 44 + 50 + 8 = 110: the strip starts to the right of the low key's panel and bar.
constexpr int StripX = PanelX + PanelWidth + BarWidth + 8;
constexpr int StripWidth = forms::twipsToPixels(ZoneKeyStrip::WidthTwips);
constexpr int StripHeight = 24;
constexpr int LearnTickMs = 50;
constexpr int NoNote = 123; // what the learning ignores

// Key 61 gives 61 % 12 = 1, a black key; 60 gives 0, the white C.
bool isBlackKey(int key) {
    const int pitch = key % 12;
    return pitch == 1 || pitch == 3 || pitch == 6 || pitch == 8 || pitch == 10;
}

// Takes fractions as well, so a line can end between two keys during a drag. pictureDrag applies
// the inverse.
double keyTwips(double key) {
    return key * ZoneKeyStrip::TwipsPerKey + ZoneKeyStrip::FirstKeyTwips;
}

// The placeholder takes the text colour: white on activation, then after a click red for the
// chosen panel and black for the others.
const char* const MarkedPanelStyle = "QLabel { background: #3070c0; color: %1; }";

} // namespace

// Halves go to the even key: 60.5 gives 60 and 61.5 gives 62.
int nearestKey(double key) {
    return int(std::nearbyint(key)); // the default rounding mode: halves to even
}

ZoneKeyStrip::ZoneKeyStrip(QWidget* parent) : QWidget(parent) {
    setFixedSize(StripWidth, StripHeight);
    // Its presses and drags edit the zone: a fill of the window holds them.
    forms::holdWhenItsWindowIsFilled(this);
}

// Both ends are in twips, as keyTwips gives them, and are turned into pixels only when painting.
void ZoneKeyStrip::setLine(double left, double right) {
    x1 = left;
    x2 = right;
    update();
}

void ZoneKeyStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    for (int key = 0; key < 128; ++key) {
        const double x = forms::twipsToFractionalPixels(keyTwips(key));
        if (isBlackKey(key)) {
            painter.fillRect(QRectF(x - 1, 0, 2.5, height() * 0.55), Qt::black);
        } else if (key % 12 == 0 || key % 12 == 5) {
            // Among the white keys only C and F follow another white key, so they get a line on
            // their left; elsewhere a black key marks the border.
            painter.setPen(QColor(120, 120, 120));
            painter.drawLine(QPointF(x - 1.3, 0), QPointF(x - 1.3, height()));
        }
    }
    painter.setPen(QColor(80, 80, 80));
    // drawRect reaches one pixel past the rectangle's width and height, so it is shrunk by one to
    // keep the right and bottom edges inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const double y = forms::twipsToFractionalPixels(LineHeightTwips);
    // A zone of a single key has equal ends; the minimum of one pixel keeps its line visible.
    painter.fillRect(QRectF(forms::twipsToFractionalPixels(x1), y - LineWidth / 2.0,
                            std::max(1.0, forms::twipsToFractionalPixels(x2 - x1)), LineWidth),
                     Qt::red);
}

void ZoneKeyStrip::mousePressEvent(QMouseEvent* event) {
    m_button = event->button();
    // The order matters: pressed selects the row and sets the bars to its keys, and dragged then
    // moves the edge. A click without any movement therefore already edits the zone.
    emit pressed(m_button);
    emit dragged(m_button, event->position().x() * forms::kTwipsPerPixel);
}

// A move event names no button of its own, so the one remembered from the press decides which end
// moves.
void ZoneKeyStrip::mouseMoveEvent(QMouseEvent* event) {
    if (m_button == Qt::LeftButton || m_button == Qt::RightButton)
        emit dragged(m_button, event->position().x() * forms::kTwipsPerPixel);
}

void ZoneKeyStrip::mouseReleaseEvent(QMouseEvent* event) {
    // With two buttons down, the later press is the drag in force, and releasing the other one
    // does not end it.
    if (event->button() != m_button) return;
    m_button = Qt::NoButton;
    emit released(event->button());
}

// A value panel that reports a click.
namespace {
class ZonePanel : public QLabel {
public:
    ZonePanel(QWidget* parent, std::function<void()> onClick) : QLabel(parent), m_onClick(std::move(onClick)) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setAlignment(Qt::AlignCenter);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        QLabel::mousePressEvent(event);
        if (event->button() == Qt::LeftButton) m_onClick();
    }

private:
    std::function<void()> m_onClick;
};
} // namespace

zon::zon() {
    setWindowTitle(" Keyboard Zones");
    // CustomizeWindowHint drops the default title bar buttons and leaves the plain title; "Exit"
    // hides the window.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* central = new QWidget(this);
    for (int part = 0; part < 8; ++part) {
        const int y = TopMargin + part * KeyboardZonesRowHeight;
        bp[part] = new ZonePanel(central, [this, part] { panelClick(part, false); });
        bp[part]->setGeometry(PanelX, y, PanelWidth, StripHeight);
        imk[part] = new ZoneKeyStrip(central);
        imk[part]->move(StripX, y);
        tp[part] = new ZonePanel(central, [this, part] { panelClick(part, true); });
        tp[part]->setGeometry(StripX + StripWidth + BarWidth + 8, y, PanelWidth, StripHeight);
        connect(imk[part], &ZoneKeyStrip::pressed, this, [this, part] { pictureDown(part); });
        connect(imk[part], &ZoneKeyStrip::dragged, this,
                [this, part](Qt::MouseButton button, double x) { pictureDrag(part, button, x); });
        connect(imk[part], &ZoneKeyStrip::released, this,
                [this, part](Qt::MouseButton button) { pictureUp(part, button); });
    }
    vbs = new QScrollBar(Qt::Horizontal, central);
    vts = new QScrollBar(Qt::Horizontal, central);
    for (QScrollBar* bar : {vbs, vts})
        bar->setRange(0, 127);
    connect(vbs, &QScrollBar::valueChanged, this, [this] { vbsChange(); });
    connect(vts, &QScrollBar::valueChanged, this, [this] { vtsChange(); });
    // Puts the bars on the keys of part 0. Their handlers are already connected but stay quiet,
    // because the values are set within a fill.
    placeBars(0);
    const int bottom = TopMargin + 8 * KeyboardZonesRowHeight;
    help = new QLabel("Press and drag L and  R mouse buttons.   You can also set zones using external keyboard - "
                      "click on corresponing value panel and press keyboard key.",
                      central);
    help->setWordWrap(true);
    help->setGeometry(PanelX, bottom, StripX + StripWidth - PanelX, 48);
    cex = new QPushButton("Exit", central);
    cex->setGeometry(StripX + StripWidth + 8, bottom + 4, BarWidth + PanelWidth + 8, 26);
    connect(cex, &QPushButton::clicked, this, [this] { cexClick(); });
    setCentralWidget(central);
    setFixedSize(StripX + StripWidth + BarWidth + PanelWidth + 24, bottom + 54);
    Timer1 = new QTimer(this);
    Timer1->setInterval(LearnTickMs);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

// The change handlers take their part from ZoneSelectedPart and not from where the bars stand, so
// a handler that selects a row must set both. For part 2 the bars go to y = 10 + 2 * 30 + 4 = 74.
void zon::placeBars(int part) {
    const int y = TopMargin + part * KeyboardZonesRowHeight + 4;
    vbs->setGeometry(PanelX + PanelWidth + 4, y, BarWidth - 4, StripHeight - 8);
    vts->setGeometry(StripX + StripWidth + 4, y, BarWidth - 4, StripHeight - 8);
    showKeysOnBars(part);
}

void zon::showKeysOnBars(int part) {
    // The bars stand on the row's own keys, so that any step, drag or learned key that differs
    // from what the row shows is a change and is sent. Moving them sends nothing.
    const VelmoraState& s = state();
    const forms::WindowFill quiet(this, {vbs, vts});
    vbs->setValue(nearestKey(s.PartKeyLow[part]));
    vts->setValue(nearestKey(s.PartKeyHigh[part]));
}

QString zon::keyName(double key) const {
    const QStringList& names = state().NoteNames;
    // Names are read 12 places up the list: key 60 takes names[72]. A key outside the list gets an
    // empty name.
    const int note = nearestKey(key) + 12;
    return note >= 0 && note < names.size() ? names[note] : QString();
}

void zon::showBottom(int part) {
    bp[part]->setText(keyName(state().PartKeyLow[part]));
}

void zon::showTop(int part) {
    tp[part]->setText(keyName(state().PartKeyHigh[part]));
}

void zon::skb() {
    showBottom(ZoneSelectedPart);
}

void zon::skt() {
    showTop(ZoneSelectedPart);
}

void zon::onLoad() {
    stateChanges().showDataOn(this, *this, StateChange::Performance);
}

void zon::onActivate() {
    // The note held from before the window opened is not a new one to learn.
    ZoneLastNote = state().LastKeyboardNoteOn;
    // Played notes are polled only from here until onDeactivate stops the timer.
    Timer1->start();
    for (int part = 0; part < 8; ++part)
        for (QLabel* panel : {bp[part], tp[part]})
            panel->setStyleSheet(QString(MarkedPanelStyle).arg("white"));
    showData();
}

void zon::showData() {
    // Held for the whole refill, so nothing drawn from the state is taken for an edit.
    const forms::WindowFill filling(this);
    const VelmoraState& s = state();
    for (int part = 0; part < 8; ++part) {
        imk[part]->setLine(keyTwips(s.PartKeyLow[part]), keyTwips(s.PartKeyHigh[part]));
        showBottom(part);
        showTop(part);
    }
    // The tables may have changed meanwhile (another performance).
    showKeysOnBars(std::clamp(ZoneSelectedPart, 0, 7));
}

void zon::onDeactivate() {
    Timer1->stop();
}

// Marks one panel as the target of the next played note and sends nothing. The target number holds
// part and side together: 0 to 7 are low keys and 8 to 15 high keys, so the high key of part 3 is
// 11.
void zon::panelClick(int part, bool top) {
    for (int k = 0; k < 8; ++k)
        for (QLabel* panel : {bp[k], tp[k]})
            panel->setStyleSheet(QString(MarkedPanelStyle).arg("black"));
    (top ? tp : bp)[part]->setStyleSheet(QString(MarkedPanelStyle).arg("#ff0000"));
    placeBars(part);
    ZoneSelectedPart = part;
    ZoneLearnTarget = top ? part + 8 : part;
}

// Must run before the first drag step: the bars take the keys the row has now, and pictureUp
// compares with them to see whether the drag reached another whole key.
void zon::pictureDown(int part) {
    ZoneSelectedPart = part;
    placeBars(part);
}

void zon::pictureDrag(int part, Qt::MouseButton button, double xTwips) {
    VelmoraState& s = state();
    ZoneKeyStrip& strip = *imk[part];
    if (button == Qt::LeftButton) {
        // The low end stays between the first key and the high end, so the line can shrink to
        // nothing but not turn over.
        const double left = std::max<double>(ZoneKeyStrip::FirstKeyTwips, std::min(xTwips + 60, strip.x2));
        strip.setLine(left, strip.x2);
        // The inverse of keyTwips, kept as a fraction so that the line follows the mouse: four
        // tenths of a key past 60 is stored as 60.4.
        s.PartKeyLow[part] = float((left - ZoneKeyStrip::FirstKeyTwips) / ZoneKeyStrip::TwipsPerKey);
        showBottom(part);
    } else if (button == Qt::RightButton) {
        // The mirror case: no lower than the low end and no further than LastEndTwips.
        const double right = std::min<double>(ZoneKeyStrip::LastEndTwips, std::max(xTwips + 60, strip.x1));
        strip.setLine(strip.x1, right);
        s.PartKeyHigh[part] = float((right - ZoneKeyStrip::FirstKeyTwips) / ZoneKeyStrip::TwipsPerKey);
        showTop(part);
    }
    tellZoneChange();
}

// A zone edited here is a change of the performance for the other windows that show it; filling the
// bars from the data is none (a fill holds them, so their handlers do not run).
void zon::tellZoneChange() {
    stateChanges().changed(StateChange::Performance, this);
}

void zon::pictureUp(int part, Qt::MouseButton button) {
    VelmoraState& s = state();
    // Another button moves no key, so its release has nothing to finish.
    QScrollBar* bar = button == Qt::LeftButton ? vbs : button == Qt::RightButton ? vts : nullptr;
    if (!bar) return;
    // A reference into the state, so the whole key written further down replaces the fraction
    // there.
    float& key = button == Qt::LeftButton ? s.PartKeyLow[part] : s.PartKeyHigh[part];
    const int whole = nearestKey(key);
    // With the bar on 60, a drag that ends at 62.6 rounds to 63, and the bar's handler stores,
    // draws and sends it. One that ends at 60.3 rounds to 60 and goes on below, unsent.
    if (bar->value() != whole) {
        bar->setValue(whole); // its change sends
        return;
    }
    // Released on the key the synthesizer already has: nothing to send, but the zone stays on
    // that whole key rather than on the fraction the drag left.
    key = float(whole);
    imk[part]->setLine(keyTwips(s.PartKeyLow[part]), keyTwips(s.PartKeyHigh[part]));
    tellZoneChange();
}

// Reached by a step on the bar, a finished drag or a learned note. With a zone of 48 to 60 and the
// bar moved to 64, both keys become 64 and only the low one is sent.
void zon::vbsChange() {
    VelmoraState& s = state();
    const int part = std::clamp(ZoneSelectedPart, 0, 7);
    const int v = vbs->value();
    if (v > s.PartKeyHigh[part]) {
        // The top key follows without being sent.
        s.PartKeyHigh[part] = float(v);
        imk[part]->setLine(keyTwips(v), keyTwips(v));
        showTop(part);
        // Without this fill, moving the other bar would run vtsChange, which would send the high
        // key too.
        const forms::WindowFill quiet(this, {vts});
        vts->setValue(v);
    } else {
        imk[part]->setLine(keyTwips(v), imk[part]->x2);
    }
    sendPartValue(part, PartKeyLowParameter, v);
    s.PartKeyLow[part] = float(v);
    showBottom(part);
    tellZoneChange();
}

// The mirror of vbsChange: with a zone of 48 to 60 and the bar moved to 40, both keys become 40
// and only the high one is sent.
void zon::vtsChange() {
    VelmoraState& s = state();
    const int part = std::clamp(ZoneSelectedPart, 0, 7);
    const int v = vts->value();
    if (v < s.PartKeyLow[part]) {
        s.PartKeyLow[part] = float(v);
        imk[part]->setLine(keyTwips(v), keyTwips(v));
        showBottom(part);
        const forms::WindowFill quiet(this, {vbs});
        vbs->setValue(v);
    } else {
        imk[part]->setLine(imk[part]->x1, keyTwips(v));
    }
    sendPartValue(part, PartKeyHighParameter, v);
    s.PartKeyHigh[part] = float(v);
    showTop(part);
    tellZoneChange();
}

void zon::Timer1Timer() {
    const int note = state().LastKeyboardNoteOn;
    // A held note is taken once. The same key struck again is not taken either, until a different
    // note has come between.
    if (note == NoNote || note == ZoneLastNote) return;
    ZoneLastNote = note;
    const bool top = ZoneLearnTarget >= 8;
    // Target 11 gives 11 - 8 = 3, the high key of part 3. The part is set before the bar moves,
    // because the bar's handler edits the selected part.
    ZoneSelectedPart = std::clamp(top ? ZoneLearnTarget - 8 : ZoneLearnTarget, 0, 7);
    // Puts the bars on the row's own keys first, so the note is sent only if it differs from the
    // key already there.
    placeBars(ZoneSelectedPart);
    (top ? vts : vbs)->setValue(note);
}

void zon::cexClick() {
    hideForm();
}

} // namespace velmora
