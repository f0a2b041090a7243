/*
 * Builds the panel of four oscillator frames and carries out what the panel and the Patches menu
 * ask for. The panel's event filter turns mouse events of its controls into signals, and
 * fillPatchesMenu connects those for editing and for value cells to the functions that open
 * windows. Mute, Hard Sync and the menu's count and initialize items send their parameters through
 * the patch sender. The functions meet in the program state: the chosen oscillator is left there
 * for the settings dialog, and a new oscillator count rewrites the wave entries there.
 */
#include "velmora/patch/OscillatorPanel.h"

#include "platform/forms/FillingControls.h"
#include "platform/forms/Twips.h"
#include "velmora/Forms.h"
#include "velmora/Message.h"
#include "velmora/State.h"
#include "velmora/patch/PatchSender.h"

#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include <cmath>

namespace velmora {

namespace {

using forms::twipRect;
using forms::twipsToPixels;

constexpr int LevelParameterA = 150; // the level of oscillator k is 150 + 7k
constexpr int OscillatorCountParameter = 77;
constexpr int HardSyncParameter = 78;
constexpr int InitializePatchParameter = 468;

// A mute box acts on the mouse press that sends, and toggles on that same press: a press dragged off
// the box must not leave the box and the synthesizer disagreeing.
class MuteBox : public QCheckBox {
public:
    MuteBox(const QString& caption, QWidget* parent, std::function<void()> onPress)
        : QCheckBox(caption, parent), m_onPress(std::move(onPress)) {
        setFocusPolicy(Qt::NoFocus); // only the mouse sends
    }

protected:
    // A left press is kept from QCheckBox, so the press does not arm or toggle the box by itself:
    // the callback has to change the tick.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return QCheckBox::mousePressEvent(event);
        m_onPress();
        event->accept();
    }
    // Accepted here so that the release does not travel on to the parent frame, whose filter would
    // take a left release for a click that opens the settings dialog.
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }

private:
    std::function<void()> m_onPress;
};

QLabel* oscillatorPanelValueCell(QWidget* parent, const QRect& where) {
    auto* cell = new QLabel("0", parent);
    cell->setGeometry(where);
    cell->setFrameStyle(QFrame::Box | QFrame::Plain);
    cell->setAlignment(Qt::AlignCenter);
    cell->setCursor(Qt::CrossCursor);
    return cell;
}

QLabel* caption(QWidget* parent, const QString& text, const QRect& where, bool bordered) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(where);
    if (bordered) label->setFrameStyle(QFrame::Box | QFrame::Plain);
    return label;
}

} // namespace

OscillatorPanel::OscillatorPanel(QWidget* parent) : QFrame(parent) {
    setObjectName("oscillators");
    // A click on a wave cell is the user's choice: a fill of the window holds it.
    forms::holdWhenItsWindowIsFilled(this);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setFixedSize(twipsToPixels(11040), twipsToPixels(1680));

    patchcom = new QPushButton("Edit Patch", this);
    patchcom->setGeometry(twipRect(240, 870, 1395, 315));
    connect(patchcom, &QPushButton::clicked, this, [this] { emit editPatchClicked(); });
    lfo1s = new QCheckBox("Hard Sync", this);
    lfo1s->setGeometry(twipRect(360, 1320, 1305, 195));
    // Qt emits clicked for the user's clicks but not for setChecked, so setting the tick from code
    // sends nothing.
    connect(lfo1s, &QCheckBox::clicked, this, [this] { lfo1sClick(); });

    const int frameX[4] = {1830, 3660, 5490, 7320};
    for (int k = 0; k < 4; ++k) {
        QFrame* frame = oscpanx[k] = new QFrame(this);
        frame->setGeometry(twipRect(frameX[k], 90, 1785, 1545));
        frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
        waveosc[k] = new QLabel(frame);
        waveosc[k]->setGeometry(twipRect(0, 0, 1785, 315));
        waveosc[k]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // The captions have room for their whole texts at our fonts; the value cells give it up.
        oscpana[k] = caption(frame, "Level", twipRect(90, 420, 495, 225), false);
        osclevel[k] = oscillatorPanelValueCell(frame, twipRect(600, 390, 375, 255));
        wmute[k] = new MuteBox("Mute", frame, [this, k] { wmuteMouseDown(k); });
        wmute[k]->setGeometry(twipRect(990, 420, 765, 225));
        oscpanb[k] = caption(frame, " Semi Tune", twipRect(75, 690, 1125, 225), true);
        oscsemi[k] = oscillatorPanelValueCell(frame, twipRect(1215, 660, 510, 255));
        oscpanc[k] = caption(frame, " Fine Tune", twipRect(75, 960, 1125, 225), true);
        oscfine[k] = oscillatorPanelValueCell(frame, twipRect(1215, 930, 510, 255));
        oscpand[k] = caption(frame, " Tune Slope", twipRect(75, 1230, 1125, 225), true);
        oscslope[k] = oscillatorPanelValueCell(frame, twipRect(1215, 1200, 510, 255));
        for (QWidget* control : {static_cast<QWidget*>(frame), static_cast<QWidget*>(waveosc[k]),
                                 static_cast<QWidget*>(oscpana[k]), static_cast<QWidget*>(osclevel[k]),
                                 static_cast<QWidget*>(wmute[k]), static_cast<QWidget*>(oscpanb[k]),
                                 static_cast<QWidget*>(oscsemi[k]), static_cast<QWidget*>(oscpanc[k]),
                                 static_cast<QWidget*>(oscfine[k]), static_cast<QWidget*>(oscpand[k]),
                                 static_cast<QWidget*>(oscslope[k])})
            control->installEventFilter(this);
    }
    for (QWidget* control : {static_cast<QWidget*>(this), static_cast<QWidget*>(patchcom),
                             static_cast<QWidget*>(lfo1s)})
        control->installEventFilter(this);
}

// Matches the frame itself or a control whose direct parent is the frame; anything nested deeper
// or standing outside the frames gives -1.
int OscillatorPanel::oscillatorOf(const QObject* control) const {
    for (int k = 0; k < 4; ++k)
        if (control == oscpanx[k] || control->parent() == oscpanx[k]) return k;
    return -1;
}

bool OscillatorPanel::eventFilter(QObject* watched, QEvent* event) {
    auto* control = qobject_cast<QWidget*>(watched);
    if (!control) return false;
    if (event->type() == QEvent::Enter) {
        // An empty text is still emitted, as for the panel's own background; only nullopt leaves
        // the shown text alone.
        if (const auto text = hoverText(control)) emit hoverTextChanged(*text);
        return false;
    }
    if (event->type() != QEvent::MouseButtonRelease) return false;
    auto* release = static_cast<QMouseEvent*>(event);
    const int k = oscillatorOf(control);
    // The test of k must stand before wmute[k], or a click on Hard Sync or Edit Patch would index
    // the array with -1. The mute box is left out because it has already acted on its press.
    if (release->button() != Qt::LeftButton || k < 0 || control == wmute[k]) return false;
    // Qt delivers the release to the widget that took the press, so a press dragged off the
    // control arrives with a position outside it and does not count as a click.
    if (!control->rect().contains(release->position().toPoint())) return false;
    if (control == waveosc[k])
        emit waveCellClicked(k);
    else
        emit valueCellClicked(k);
    return false;
}

std::optional<QString> OscillatorPanel::hoverText(const QWidget* control) const {
    if (control == lfo1s) return QStringLiteral("Synchronization of Cycles of Oscillators");
    if (control == patchcom) return QStringLiteral("Click to Edit Current Patch and Oscillators arrangements");
    if (control == this) return QString(); // its tag text is empty
    const int k = oscillatorOf(control);
    if (k < 0) return std::nullopt;
    const QString n = QString::number(k + 1);
    if (control == waveosc[k]) {
        const QString wave = waveosc[k]->text();
        if (wave.isEmpty()) return std::nullopt;
        return (wave.startsWith(u'R') ? QStringLiteral("PCM Wave in Oscillator ")
                                      : QStringLiteral("Wave Sequence in Oscillator ")) +
               n;
    }
    if (control == osclevel[k]) return "Osc " + n + " Level of PCM sel. - Scales down Amp Env";
    if (control == wmute[k]) return "Osc " + n + "- toggle between LEVEL 0 a and org LEVEL Value.";
    if (control == oscsemi[k]) return "Oscillator " + n + " The Oscillator's Base Pitch in Semi Tones +/-24 ";
    if (control == oscfine[k]) return "Oscillator " + n + " Fine Offset of Base Pitch in cents ";
    if (control == oscslope[k]) return "Oscillator " + n + " Tune Slope of pitch changes and tracking";
    return std::nullopt;
}

// MuteBox has not changed the tick yet, so it is read first and flipped last. With oscillator 2
// and a stored level of 90, a clear box sends "+0" for parameter 164 and becomes ticked; the next
// press sends "+90", if the table still holds 90, and clears it.
void OscillatorPanel::wmuteMouseDown(int oscillator) {
    if (oscillator < 0 || oscillator > 3) return;
    QCheckBox* box = wmute[oscillator];
    const QByteArray level =
        box->isChecked() ? "+" + QByteArray::number(state().Osc[oscillator].OscLevel) : QByteArray("+0");
    SendPatchParameterBytes(WsSending::Send, LevelParameterA + 7 * oscillator, level);
    box->setChecked(!box->isChecked());
}

void OscillatorPanel::lfo1sClick() {
    SendPatchParameter(WsSending::Send, window(), HardSyncParameter, lfo1s->isChecked() ? 1 : 0);
}

void NoOfOscillatorsClick(OscillatorPanel& panel, int item) {
    if (item < 0 || item > 2) return;
    // The count and the wave cells are one change of the patch.
    const forms::StateChanges::Batch oneChange(stateChanges());
    SendPatchParameter(WsSending::Send, panel.window(), OscillatorCountParameter, item);
    VelmoraState& s = state();
    const QString first = s.waveosc[0];
    // Rows are menu items, columns the oscillators A to D. Two oscillators are A and C, not A and
    // B: item 1 empties the entries of B and D and gives C the wave of A. An existing oscillator
    // takes A's entry even if it had another one; A itself stays, as the loop starts at 1.
    const bool exists[3][4] = {{true, false, false, false}, {true, false, true, false}, {true, true, true, true}};
    for (int k = 1; k < 4; ++k)
        s.waveosc[k] = exists[item][k] ? first : QString();
    // The main window's wave cells and the oscillator windows' captions name the waves, and the
    // oscillator windows show the structure's tabs.
    stateChanges().changed(StateChange::Patch);
}

void ShowOscillatorsClick() {
    forms().oscil1->showForm();
}

std::array<QPoint, 4> cascadePlaces(int screenWidthTwips, int screenHeightTwips) {
    std::array<QPoint, 4> places;
    // The left edge keeps its fraction and is cut only when a place is made, while the top is
    // rounded at each step and carried on rounded. On 20475 x 11505 twips the lefts are 0, 2047,
    // 4095, 6142 and the tops 0, 1151, 2302, 3453.
    double left = 0;
    int top = 0;
    for (QPoint& place : places) {
        place = QPoint(int(left), top);
        left += screenWidthTwips / 10.0;
        top = int(std::lround(top + screenHeightTwips / 10.0));
    }
    return places;
}

void CascadeClick() {
    // Qt stacks override cursors: a return added before the restore at the end would leave the
    // hourglass on.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    VelmoraForms& all = forms();
    forms::Form* const windows[4] = {all.oscil1.get(), all.oscil2.get(), all.oscil3.get(), all.oscil4.get()};
    for (forms::Form* window : windows) {
        window->showForm();
        // Clears just these two bits, so a minimized or maximized window goes back to its normal
        // state before it is moved.
        window->setWindowState(window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->geometry().size() : QSize(1024, 768);
    const auto places =
        cascadePlaces(forms::pixelsToTwips(size.width()), forms::pixelsToTwips(size.height()));
    // The moves come last because OscillatorWindow::onLoad also moves its window, to a default
    // place, and would undo them if it ran afterwards.
    for (int k = 0; k < 4; ++k)
        windows[k]->move(twipsToPixels(places[k].x()), twipsToPixels(places[k].y()));
    QGuiApplication::restoreOverrideCursor();
}

void ValueCellClick(int oscillator) {
    if (oscillator < 0 || oscillator > 3) return;
    // A choice, not a change of the patch: the settings dialog takes the oscillator chosen now
    // when it is activated.
    state().SelectedOscillator = oscillator;
    forms().cxosc->showForm();
}

void InitializePatchClick() {
    ShowMessage("To see initialization settings use - write and get dump again", "Velmora");
    SendPatchParameter(WsSending::Send, nullptr, InitializePatchParameter, 1);
}

} // namespace velmora

namespace velmora {

// Call it once per panel: a second call would connect the same signals again, and one click would
// then act twice. The panel is the context of the connections, so they end with it.
void fillPatchesMenu(QMenu* mnupatch, OscillatorPanel& panel) {
    QMenu* mnunoo = mnupatch->addMenu("No. of Oscillators");
    QList<QAction*> mnuosc;
    for (const char* caption : {"1 Osc", "2 Osc", "4 Osc"}) {
        QAction* item = mnunoo->addAction(caption);
        item->setCheckable(true);
        mnuosc.append(item);
    }
    // This is a loop of its own because each handler copies the list: a copy taken while items
    // were still being added would lack the later ones. A reference would not do, as the list ends
    // with this function.
    for (int i = 0; i < mnuosc.size(); ++i) {
        // The ticks are set here only; a received patch does not move them.
        QObject::connect(mnuosc[i], &QAction::triggered, &panel, [mnuosc, i, &panel] {
            // Qt has already flipped the clicked item here. Clearing all and ticking this one
            // makes a choice of one, and a click on the ticked item leaves it ticked. setChecked
            // does not emit triggered, so the handler does not start itself again.
            for (QAction* item : mnuosc)
                item->setChecked(false);
            mnuosc[i]->setChecked(true);
            NoOfOscillatorsClick(panel, i);
        });
    }
    mnupatch->addAction("Show Oscillators", &panel, [] { ShowOscillatorsClick(); });
    QAction* mnuvs = mnupatch->addAction("Vector Synthesis", &panel, [] { forms().vec->showForm(); });
    mnuvs->setShortcut(Qt::Key_F6);
    mnupatch->addSeparator();
    mnupatch->addAction("Initialize Patch", &panel, [] { InitializePatchClick(); });
    QObject::connect(&panel, &OscillatorPanel::editPatchClicked, &panel, [] { ShowOscillatorsClick(); });
    QObject::connect(&panel, &OscillatorPanel::valueCellClicked, &panel, [](int k) { ValueCellClick(k); });
}

} // namespace velmora
