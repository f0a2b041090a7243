/*
 * Shows the open wave sequence as bar graphs and carries edits made there to the synth and to the
 * shared state. The constructor builds the graph panels and wires their signals; readSequence
 * turns the state's step columns into bars. A gesture changes bars first; the sending methods then
 * select a step, transmit its value, store it and announce the edit with this window as origin.
 * Steps count from 1 in the window and its messages but from 0 in the lists. TouchedStep links the
 * mouse to the value bar, and gf keeps value and amount bars set by code from passing as user
 * edits.
 */
#include "velmora/patch/WaveStepEditorWindow.h"

#include "platform/forms/FillingControls.h"
#include "platform/forms/ListChoice.h"
#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/librarian/ClickablePanel.h"
#include "velmora/midi/SysexMessages.h"
#include "velmora/patch/PatchSender.h"
#include "velmora/patch/PatchWindowPlaces.h"
#include "velmora/patch/WaveSequenceWindow.h"
#include "velmora/Message.h"

#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include <functional>

namespace velmora {

namespace {

constexpr int WindowWidth = 8955;
constexpr int WaveStepEditorPanelX = 60;
constexpr int WaveStepEditorPanelWidth = 7455;
constexpr int AreaX = 60;
constexpr int AreaY = 300;
constexpr int AreaWidth = 7065;
constexpr int WaveStepEditorStripWidth = 7305;
constexpr int WaveStepEditorStripHeight = 195;
constexpr int MarkerStripWidth = 7335;
constexpr int PanStep = 90;
constexpr int ZeroLineEnd = 7050;
constexpr int ZeroLineY = 630;
constexpr int WaveStepEditorBarWidth = 75;         // 5 pixels
constexpr int LeftmostDrawing = 110; // the mouse draws and marks right of this x only
constexpr int FirstMarkerX = 150;
constexpr int LoopStepMaximum = 256;
const QString GuardSetting = QStringLiteral("n");
const QString GuardFree = QStringLiteral("x");

// What each graph shows around its bars, in the order of StepGraph.
struct GraphLook {
    const char* panelCaption;
    const char* labelCaption;
    int areaHeight;
    // Has to hold the 300 twips above the area, the area itself and the 195-twip strip below it:
    // for the waves graph 300 + 2775 + 195 = 3270. A taller area needs a taller panel, or the
    // strip is cut off.
    int panelHeight;
};
constexpr std::array<GraphLook, StepGraphCount> Looks{{{" Waves in steps", "Waves", 2775, 3270},
                                                       {" Level", "Level", 1275, 1770},
                                                       {" Duration", "Duration", 2775, 3270},
                                                       {" Cross Fade", "Cross Fade", 1275, 1770},
                                                       {" Semi Tune", "Semi Tune", 1260, 1770},
                                                       {" Fine Tune", "FineTune", 1275, 1770}}};

// Relies on the StepGraph values running from 0 without gaps, as the per-graph arrays and Looks
// are indexed by the same number.
StepGraph graphAt(std::size_t index) {
    return StepGraph(int(index));
}

// A drawing surface measured in twips: it reports the mouse in twips and paints with a twip painter.
class TwipArea : public QFrame {
public:
    using Paint = std::function<void(QPainter&)>;
    using Mouse = std::function<void(double x, double y)>;

    explicit TwipArea(QWidget* parent) : QFrame(parent) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setAutoFillBackground(true);
    }

    Paint onPaint;
    Mouse onPress;
    Mouse onMove; // with the left button alone held
    Mouse onRelease;

protected:
    void paintEvent(QPaintEvent* event) override {
        QFrame::paintEvent(event);
        // A strip that only takes the mouse leaves onPaint empty and shows just its frame.
        if (!onPaint) return;
        QPainter painter(this);
        // Set before the scaling because contentsRect is in pixels; after it, the clip would
        // shrink to a fraction of the widget. It also keeps the drawing off the sunken frame.
        painter.setClipRect(contentsRect());
        // Pen widths are scaled along with the coordinates, so a pen of 15 comes out one pixel
        // wide and a bar of 75 five pixels.
        painter.scale(1.0 / forms::kTwipsPerPixel, 1.0 / forms::kTwipsPerPixel);
        onPaint(painter);
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (onPress && event->button() == Qt::LeftButton) onPress(twipsX(event), twipsY(event));
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        // Both tests are exact: a second button or a held Shift stops the reports until it is let
        // go. Qt keeps sending moves to the pressed widget when the pointer leaves it, so a
        // handler can get negative or oversized coordinates and must check them.
        if (onMove && event->buttons() == Qt::LeftButton && event->modifiers() == Qt::NoModifier)
            onMove(twipsX(event), twipsY(event));
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (onRelease && event->button() == Qt::LeftButton) onRelease(twipsX(event), twipsY(event));
    }

private:
    static double twipsX(const QMouseEvent* event) { return event->position().x() * forms::kTwipsPerPixel; }
    static double twipsY(const QMouseEvent* event) { return event->position().y() * forms::kTwipsPerPixel; }
};

// The parent owns what this helper and the two after it create, so the window keeps bare pointers
// and deletes nothing itself.
QFrame* panelWithCaption(QWidget* parent, const QString& caption, const QRect& place) {
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setGeometry(place);
    auto* label = new QLabel(caption, panel);
    label->move(2, 2); // just inside the frame: the panels are narrow
    return panel;
}

QLabel* valuePanel(QWidget* parent, const QString& text, const QRect& place) {
    auto* panel = new QLabel(text, parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setAlignment(Qt::AlignCenter);
    panel->setGeometry(place);
    return panel;
}

QScrollBar* scrollBar(QWidget* parent, Qt::Orientation orientation, int low, int high, const QRect& place) {
    auto* bar = new QScrollBar(orientation, parent);
    // The range is set before a caller connects valueChanged, so no handler runs while the window
    // is still being built.
    bar->setRange(low, high);
    bar->setGeometry(place);
    return bar;
}

QByteArray valueTextOf(const StepGraphShape& shape, int value) {
    return shape.plusSign ? signedValueText(value) : plainValueText(value);
}

void sendStepSelect(int step) {
    SendWaveSequenceParameter(WaveSequenceParameter::SelectStep, signedValueText(step));
}

void sendStepParameter(const StepGraphShape& shape, int value) {
    // The message carries a value but no step number, so sendStepSelect has to go out first for
    // the step that is meant.
    SendWaveSequenceParameter(WaveSequenceParameter(shape.parameter), valueTextOf(shape, value));
}

// A step's wave number as the waves graph's value.
int waveGraphValue(int waveNumber) {
    const StepGraphShape& waves = stepGraphShape(StepGraph::Waves);
    // A wave number outside the graph's range is drawn at the nearer edge instead of being left
    // out, so the bars stay aligned with the steps.
    return std::clamp(waveNumber - WaveGraphOffset, waves.low, waves.high);
}

// The steps of the open sequence.
int sequenceSteps() {
    return int(state().WaveSequenceWaves.size());
}

// The open sequence was edited here: the wave-sequence editor shows it anew.
void tellSequenceEdited(const QObject* origin) {
    // Callers write the state before they call this, since the change notice itself carries no
    // values.
    stateChanges().changed(StateChange::WaveSequence, origin);
}

} // namespace

wse::wse() {
    setWindowTitle("Wave Step Edit");
    auto* central = new QWidget(this);
    setCentralWidget(central);

    gf = new QLabel(GuardFree, central);
    gf->hide();

    for (std::size_t g = 0; g < StepGraphCount; ++g) {
        const StepGraph graph = graphAt(g);
        const GraphLook& look = Looks[g];
        const StepGraphShape& graphShape = shape(graph);
        QFrame* panel =
            panelWithCaption(central, look.panelCaption,
                             twipRect(WaveStepEditorPanelX, stepEditorLayout(0).tops[g], WaveStepEditorPanelWidth, look.panelHeight));
        panels[g] = panel;
        labels[g] = new QLabel(look.labelCaption, panel);
        // Right of the caption; a value graph keeps its tool row free from x 2400.
        labels[g]->setGeometry(graph == StepGraph::Waves ? twipRect(2400, 30, 3000, 240)
                                                         : twipRect(1150, 30, 1230, 240));

        auto* area = new TwipArea(panel);
        area->setGeometry(twipRect(AreaX, AreaY, AreaWidth, look.areaHeight));
        area->onPaint = [this, graph](QPainter& painter) {
            const StepGraphShape& s = shape(graph);
            if (graph == StepGraph::Semitone || graph == StepGraph::Fine) {
                // The zero line grows with the panned area: at a pan of 10 it ends at 7050 + 900 =
                // 7950 twips, so it still reaches the right side of the part in view.
                const int panWidth = panned ? PanStep * HS1->value() : 0;
                painter.setPen(QPen(Qt::black, 15));
                painter.drawLine(QPointF(graph == StepGraph::Semitone ? 30 : 0, ZeroLineY),
                                 QPointF(ZeroLineEnd + panWidth, ZeroLineY));
            }
            const StepBars& graphBars = barsOf(graph);
            for (qsizetype i = 0; i < graphBars.size(); ++i) {
                const StepBar& bar = graphBars[i];
                // The flat cap makes a bar end exactly at its top and at barEnd. A square cap
                // would add half the pen width, 37.5 twips, and the bar would show a wrong height.
                painter.setPen(QPen(bar.selected ? QColor(255, 0, 0) : QColor(0, 0, 255), WaveStepEditorBarWidth,
                                    Qt::SolidLine, Qt::FlatCap));
                // The list counts from 0 and barX from step 1.
                const double x = barX(int(i) + 1);
                painter.drawLine(QPointF(x, bar.top), QPointF(x, s.barEnd));
            }
        };
        area->onPress = [this, graph](double, double) { areaPress(graph); };
        area->onMove = [this, graph](double x, double y) { areaMove(graph, x, y); };
        area->onRelease = [this, graph](double, double) { areaRelease(graph); };
        areas[g] = area;

        auto* strip = new TwipArea(panel);
        strip->setGeometry(twipRect(AreaX, AreaY + look.areaHeight, WaveStepEditorStripWidth, WaveStepEditorStripHeight));
        // The waves graph has no functions and so no selection to start over; its strip reacts to
        // moves only.
        if (graph != StepGraph::Waves) strip->onPress = [this, graph](double, double) { stripPress(graph); };
        strip->onMove = [this, graph](double x, double) { stripMove(graph, x); };
        strips[g] = strip;

        QScrollBar* valueBar = scrollBar(panel, Qt::Vertical, graphShape.low, graphShape.high,
                                         twipRect(7170, AreaY, 240, look.areaHeight));
        valueBar->setInvertedAppearance(true); // the largest value at the top
        connect(valueBar, &QScrollBar::valueChanged, this, [this, graph] { valueBarChange(graph); });
        valueBars[g] = valueBar;

        // From here on only value graphs are built, so the tool-row pointers of the waves graph
        // stay null. The handlers that use them must not be called with StepGraph::Waves.
        if (graph == StepGraph::Waves) continue;
        auto* functionPanel = new ClickablePanel(panel, [this, graph] { functionPanelClick(graph); });
        functionPanel->setText("Function");
        functionPanel->setGeometry(twipRect(2400, 15, 1400, 255));
        functionPanels[g] = functionPanel;
        auto* list = new QListWidget(panel);
        // chooseFunction looks the clicked row up in stepFunctionItems again, so the rows have to
        // stay in that order with nothing added or sorted.
        for (const StepFunctionItem& item : stepFunctionItems(graph))
            list->addItem(item.text);
        list->setGeometry(twipRect(2400, 270, 1400, 1230));
        list->hide();
        // A click on a function, also the one chosen before, or a key that moves the selection
        // chooses it; a press of another button leaves the highlight on the function chosen.
        forms::onEntryChosen(list, [this, graph](int row) { chooseFunction(graph, row); });
        functionLists[g] = list;
        QScrollBar* amount = scrollBar(panel, Qt::Horizontal, -20, 20, twipRect(3900, 30, 510, 240));
        connect(amount, &QScrollBar::valueChanged, this, [this, graph] { amountChange(graph); });
        amountBars[g] = amount;
        const auto button = [&](const char* caption, int x) {
            auto* b = new QPushButton(caption, panel);
            b->setGeometry(twipRect(x, 15, 690, 270));
            return b;
        };
        doButtons[g] = button("Do", 4440);
        resetButtons[g] = button("Reset", 5400);
        selectAllButtons[g] = button("Sel All", 6300);
        connect(doButtons[g], &QPushButton::clicked, this, [this, graph] { doClick(graph); });
        connect(resetButtons[g], &QPushButton::clicked, this, [this, graph] { resetClick(graph); });
        connect(selectAllButtons[g], &QPushButton::clicked, this, [this, graph] { selectAllClick(graph); });
        // The level graph shows its amount bar and "Do" only once chooseFunction has placed them;
        // the other value graphs show both from the start.
        if (graph == StepGraph::Level) {
            amount->hide();
            doButtons[g]->hide();
        }
    }

    lop = new QFrame(central);
    lop->setFrameStyle(QFrame::Panel | QFrame::Raised);
    lop->setGeometry(twipRect(60, 0, WaveStepEditorPanelWidth, 750));
    // The loop bar packs six captioned controls into a strip 16 pixels high: a small font, so that
    // "Lp Rpt" and "Start:" stand whole before their scroll bars.
    QFont small = lop->font();
    small.setPointSize(7);
    lop->setFont(small);
    // Both strips draw the same line from loopX1 to loopX2 at different heights, so a move on
    // either one has to repaint the two of them. They adjoin: the first spans y 15 to 210 and the
    // second begins at 210.
    const auto markerStrip = [this](int y, int lineY, bool start) {
        auto* strip = new TwipArea(lop);
        strip->setGeometry(twipRect(AreaX, y, MarkerStripWidth, WaveStepEditorStripHeight));
        strip->onPaint = [this, lineY](QPainter& painter) {
            painter.setPen(QPen(QColor(0, 128, 0), 30));
            painter.drawLine(QPointF(loopX1, lineY), QPointF(loopX2, lineY));
        };
        strip->onMove = [this, start](double x, double) { loopMarkerMove(start, x); };
        strip->onRelease = [this, start](double, double) { loopMarkerRelease(start); };
        return strip;
    };
    lpp = markerStrip(15, 120, true);
    lppp = markerStrip(210, 30, false);
    HS1 = scrollBar(lop, Qt::Horizontal, 0, 100, twipRect(60, 450, 1800, 240));
    connect(HS1, &QScrollBar::valueChanged, this, [this] { HS1Change(); });
    lpx = valuePanel(lop, "Loop: 1 - 256", twipRect(1950, 450, 1500, 240));
    QFrame* startPanel = panelWithCaption(lop, "Start:", twipRect(3500, 420, 1500, 300));
    // The upper limit is provisional; readSequence lowers or raises it to the number of bars.
    avs1 = scrollBar(startPanel, Qt::Horizontal, 1, LoopStepMaximum, twipRect(600, 30, 450, 240));
    avp1 = valuePanel(startPanel, QString(), twipRect(1080, 30, 390, 240));
    connect(avs1, &QScrollBar::valueChanged, this, [this] { avs1Change(); });
    Comr = new QPushButton("Direct", lop);
    Comr->setGeometry(twipRect(5050, 435, 700, 270));
    connect(Comr, &QPushButton::clicked, this, [this] { ComrClick(); });
    drc = valuePanel(lop, "B/F", twipRect(5760, 450, 450, 240));
    QFrame* repeatPanel = panelWithCaption(lop, "Lp Rpt", twipRect(6240, 420, 1170, 300));
    avs2 = scrollBar(repeatPanel, Qt::Horizontal, 0, LoopRepeatInfinite, twipRect(480, 30, 300, 240));
    avp2 = valuePanel(repeatPanel, QString(), twipRect(795, 30, 360, 240));
    connect(avs2, &QScrollBar::valueChanged, this, [this] { avs2Change(); });

    // The range runs one past the last layout on purpose: VSChange takes that extra position as a
    // wrap back to layout 0.
    VS = scrollBar(central, Qt::Vertical, 0, StepEditorLayouts, twipRect(7650, 750, 255, 3000));
    VS->setPageStep(1);
    connect(VS, &QScrollBar::valueChanged, this, [this] { VSChange(); });
    comj = new QPushButton("Joystick", central);
    comj->setGeometry(twipRect(7980, 4200, 900, 360));
    // Bringing up another window takes the focus from this one, which then closes through
    // onDeactivate.
    connect(comj, &QPushButton::clicked, this, [] { bringUpNormal(forms().joys.get()); });
    cmex = new QPushButton("Exit", central);
    cmex->setGeometry(twipRect(7980, 4650, 900, 360));
    // Put off until the event loop runs again, so the window is not unloaded while its own button
    // is still delivering the click.
    connect(cmex, &QPushButton::clicked, this, [] { QTimer::singleShot(0, [] { forms().wse.unload(); }); });

    // Has to use the same layout as the panel positions above, number 0, which is also where VS
    // starts.
    setFixedSize(twipsToPixels(WindowWidth), twipsToPixels(stepEditorLayout(0).height));
}

void wse::onLoad() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        // Centres the window across the screen, at its top edge. At 15 twips a pixel it is 597
        // pixels wide, so on a screen 1920 wide its left edge is at (1920 - 597) / 2 = 661.
        move(available.left() + (available.width() - width()) / 2, available.top());
    }
    // Read before the subscription, so notices raised by the scroll bars during this first filling
    // do not come back as a second reading.
    readSequence(ReadingAtLoad);
    stateChanges().showDataOn(this, *this, StateChange::WaveSequence);
}

void wse::showData() {
    // A named object, so that it lasts until readSequence has returned; a temporary would end
    // before the first bar is set.
    const forms::WindowFill filling(this);
    readSequence(ReadingOnChange);
}

// Rebuilds the bars from the state, which drops the selection, and puts the loop markers, captions
// and scroll bars in line with it. The functions chosen, their amounts and the graph captions stay
// as they are.
void wse::readSequence(Reading reading) {
    // Opening the window sends the editor's start step and repeat; a change under it only shows them
    // (the display routine fills the window).
    const VelmoraState& s = state();
    StepBarCount = std::min(sequenceSteps(), MaxStepBars);
    const StepFieldColumns& columns = s.WaveSequenceSteps;
    for (std::size_t g = 0; g < StepGraphCount; ++g) {
        const StepGraphShape& graphShape = stepGraphShapes()[g];
        StepBars& graphBars = bars[g];
        graphBars.clear();
        for (int step = 0; step < StepBarCount; ++step) {
            // A graph without a column is the waves graph, whose values come from the separate
            // wave list and are shifted into the graph's range.
            const int value = graphShape.column ? columns.value(*graphShape.column, step)
                                                : waveGraphValue(s.WaveSequenceWaves[step]);
            graphBars.append(barOfColumnValue(graphShape, value));
        }
    }
    const int start = s.WaveLoopStart;
    const int end = s.WaveLoopEnd;
    loopX1 = barX(start);
    loopX2 = barX(end);
    lpx->setText(QStringLiteral("Loop: ") + QString::number(start) + QStringLiteral(" - ") +
                 QString::number(end));
    // The maximum goes first, because setValue would cut a start step down to the old limit. It is
    // kept at 1 or more so that an empty sequence still gives a valid range.
    avs1->setMaximum(std::max(1, StepBarCount));
    avs1->setValue(s.WaveStartStep);
    // Set here as well as in avs1Change, since a scroll bar gives no signal when it already stands
    // at the value.
    avp1->setText(QString::number(s.WaveStartStep));
    const int repeat = s.WaveLoopRepeat;
    avs2->setValue(repeat);
    // The panel shows the count as a number when the window opens and as "OFF" or "INF" once the
    // bar moved: either names the same count, and a showing keeps the one the user saw last.
    if (reading == ReadingAtLoad || avp2->text() != loopRepeatText(repeat)) avp2->setText(QString::number(repeat));
    drc->setText(s.LoopDirection == WaveLoopDirection::BackForward ? QStringLiteral("B/F") : QStringLiteral("Frwd"));
    // No step is touched after a reading, so the value bars do nothing until the mouse has picked
    // a step in an area or a strip.
    TouchedStep = 0;
    gf->setText(GuardFree);
    for (QWidget* area : areas)
        area->update();
    lpp->update();
    lppp->update();
}

void wse::onDeactivate() {
    // Its own lists and scroll bars are no windows: only another window of the program gets here.
    QTimer::singleShot(0, this, [this] {
        if (forms().wse.isLoaded() && forms().wse.get() == this) forms().wse.unload();
    });
}

bool wse::onKeyPress(int) {
    return true;
}

void wse::repaintGraph(StepGraph graph) {
    areas[std::size_t(graph)]->update();
}

// The bar signals at once, inside setValue, so the handler sees the guard still set and returns.
// Freeing is unconditional, so calls must not be nested inside another guarded stretch that still
// needs the guard.
void wse::setGuardedValue(QScrollBar* bar, int value) {
    gf->setText(GuardSetting);
    bar->setValue(std::clamp(value, bar->minimum(), bar->maximum()));
    gf->setText(GuardFree);
}

// Starts a fresh selection: the drag that follows selects just the bars it draws. TouchedStep is
// left alone, so a click without a drag still shows the step touched before when the button is
// released.
void wse::areaPress(StepGraph graph) {
    for (StepBar& bar : barsOf(graph))
        bar.selected = false;
    repaintGraph(graph);
}

// Sets the bar under the pointer to the pointer's height and selects it. Nothing is sent or stored
// until areaRelease. Only the step under a reported position changes, so a fast drag can pass over
// steps without drawing them.
void wse::areaMove(StepGraph graph, double x, double y) {
    if (x <= LeftmostDrawing || !drawsAt(shape(graph), y) || StepBarCount < 1) return;
    const int step = stepAtX(x, StepBarCount);
    TouchedStep = step;
    StepBar& bar = barsOf(graph)[step - 1];
    // Emptied together with the new top, so that nothing held over from the earlier value competes
    // with the drawn height.
    bar.beyond.reset();
    bar.top = y;
    bar.selected = true;
    repaintGraph(graph);
}

void wse::areaRelease(StepGraph graph) {
    const std::size_t g = std::size_t(graph);
    if (TouchedStep >= 1 && TouchedStep <= StepBarCount) {
        StepBar& bar = barsOf(graph)[TouchedStep - 1];
        // The drawn height is arbitrary, so the bar is settled before its value is read; label,
        // value bar and the message sent below then agree.
        settleBar(shape(graph), bar);
        const int value = barValue(shape(graph), bar);
        const QString step = QStringLiteral(" Step ") + QString::number(TouchedStep);
        if (graph == StepGraph::Waves)
            labels[g]->setText(step + QStringLiteral(" Wave ") + QString::number(value + WaveGraphOffset));
        else
            labels[g]->setText(
                step +
                (graph == StepGraph::Crossfade ? QStringLiteral(" Level ") : QStringLiteral(" Value ")) +
                QString::number(value));
        // Guarded, because otherwise valueBarChange would send and store this step once here and
        // the sending below would do it again.
        setGuardedValue(valueBars[g], value);
    }
    if (graph == StepGraph::Waves)
        SendStepWaves();
    else
        SendSelectedSteps(graph);
    repaintGraph(graph);
}

void wse::stripPress(StepGraph graph) {
    // Empty until a function is chosen. An empty optional differs from both values, so the press
    // then keeps the selection. For Scroll and Slope a press starts a new one; with the other
    // functions several drags add up.
    const auto chosen = chosenFunction[std::size_t(graph)];
    if (chosen != StepFunction::Scroll && chosen != StepFunction::Slope) return;
    for (StepBar& bar : barsOf(graph))
        bar.selected = false;
    repaintGraph(graph);
}

void wse::stripMove(StepGraph graph, double x) {
    if (x <= LeftmostDrawing || StepBarCount < 1) return;
    const int step = stepAtX(x, StepBarCount);
    // Also makes this the step that the value bar edits, although the bar itself is not moved to
    // the step's value.
    TouchedStep = step;
    barsOf(graph)[step - 1].selected = true;
    repaintGraph(graph);
}

QString wse::loopText() const {
    const int steps = sequenceSteps();
    return QStringLiteral("Loop: ") + QString::number(loopStepAtX(loopX1, steps)) + QStringLiteral(" - ") +
           QString::number(loopStepAtX(loopX2, steps));
}

void wse::loopMarkerMove(bool start, double x) {
    // Keeps a marker between the first position and the last bar; moves beyond are ignored, so the
    // marker stays at the last accepted place.
    if (x <= FirstMarkerX || x >= double(BarSpacing) * StepBarCount) return;
    // The start marker may meet the end marker but not pass it, and the line below holds the end
    // to the same rule. Equal positions give a loop of a single step.
    if (start && x <= loopX2) loopX1 = x;
    if (!start && x >= loopX1) loopX2 = x;
    lpx->setText(loopText());
    lpp->update();
    lppp->update();
}

void wse::loopMarkerRelease(bool start) {
    VelmoraState& s = state();
    const int steps = sequenceSteps();
    const int first = loopStepAtX(loopX1, steps);
    const int last = loopStepAtX(loopX2, steps);
    SendWaveSequenceParameter(WaveSequenceParameter::LoopStart, signedValueText(first));
    SendWaveSequenceParameter(WaveSequenceParameter::LoopEnd, signedValueText(last));
    lpx->setText(loopText());
    // A release on the end strip sends each end that changed once more, as a plain number, as the
    // wave-sequence editor's loop bars do when they move.
    if (!start) {
        // Compares with the loop still held in the state, so the state may be written only
        // afterwards. With 3 to 10 stored and the end marker moved to 12, start 3 and end 12 go
        // out above, and here only end 12 goes out again.
        if (first != s.WaveLoopStart) SendWaveSequenceParameter(WaveSequenceParameter::LoopStart, plainValueText(first));
        if (last != s.WaveLoopEnd) SendWaveSequenceParameter(WaveSequenceParameter::LoopEnd, plainValueText(last));
    }
    s.WaveLoopStart = first;
    s.WaveLoopEnd = last;
    // Not told back here: the markers stay where the user left them.
    tellSequenceEdited(this);
}

// Gives the touched step the bar's value, then shows, sends and stores it. It returns early when
// code moved the bar or when TouchedStep names no bar, so the index below is valid.
void wse::valueBarChange(StepGraph graph) {
    if (gf->text() == GuardSetting || TouchedStep < 1 || TouchedStep > StepBarCount) return;
    const std::size_t g = std::size_t(graph);
    const StepGraphShape& graphShape = shape(graph);
    const int value = valueBars[g]->value();
    putValue(graphShape, barsOf(graph)[TouchedStep - 1], value);
    repaintGraph(graph);
    const QString step = QStringLiteral(" Step ") + QString::number(TouchedStep);
    if (graph == StepGraph::Waves)
        labels[g]->setText(step + QStringLiteral(" Wave ") + QString::number(value + WaveGraphOffset));
    else
        labels[g]->setText(step + QStringLiteral(" Value ") + QString::number(value));
    sendStepSelect(TouchedStep);
    VelmoraState& s = state();
    if (graphShape.column) {
        s.WaveSequenceSteps.setValue(*graphShape.column, TouchedStep - 1, value);
        sendStepParameter(graphShape, value);
    } else {
        // The graph holds wave numbers less WaveGraphOffset, so the offset is added back for the
        // message, the state and the label.
        sendStepParameter(graphShape, value + WaveGraphOffset);
        if (TouchedStep <= sequenceSteps()) s.WaveSequenceWaves[TouchedStep - 1] = value + WaveGraphOffset;
    }
    tellSequenceEdited(this);
}

void wse::SendSelectedSteps(StepGraph graph) {
    const StepGraphShape& graphShape = shape(graph);
    StepBars& graphBars = barsOf(graph);
    // Goes through the bars in step order and sends a select and a value for those that take part.
    // The state is written as it goes, but the edit is announced once at the end, so the other
    // editor redraws once and not per step.
    for (int i = 1; i <= int(graphBars.size()); ++i) {
        StepBar& bar = graphBars[i - 1];
        if (!takesPart(bar)) continue;
        settleBar(graphShape, bar);
        sendStepSelect(i);
        const int value = barValue(graphShape, bar);
        if (graphShape.column) state().WaveSequenceSteps.setValue(*graphShape.column, i - 1, value);
        sendStepParameter(graphShape, value);
    }
    if (graphShape.column) tellSequenceEdited(this);
}

// Unlike SendSelectedSteps it ignores the selection and sends the wave of each bar, so a single
// drawn bar causes two messages for every step of the graph.
void wse::SendStepWaves() {
    const StepGraphShape& waves = shape(StepGraph::Waves);
    QList<int>& stepWaves = state().WaveSequenceWaves;
    StepBars& graphBars = barsOf(StepGraph::Waves);
    for (int i = 1; i <= int(graphBars.size()); ++i) {
        StepBar& bar = graphBars[i - 1];
        settleBar(waves, bar);
        sendStepSelect(i);
        const int value = barValue(waves, bar);
        sendStepParameter(waves, value + WaveGraphOffset);
        // The bars were counted at the last reading; the test keeps the write inside the list
        // should it be shorter by now.
        if (i <= stepWaves.size()) stepWaves[i - 1] = value + WaveGraphOffset;
    }
    tellSequenceEdited(this);
}

void wse::functionPanelClick(StepGraph graph) {
    QListWidget* list = functionLists[std::size_t(graph)];
    // The list opens over the graph, from y 270 down to 1500 while the area begins at 300, so
    // chooseFunction hides it again.
    list->show();
    list->raise();
}

void wse::chooseFunction(StepGraph graph, int item) {
    const std::size_t g = std::size_t(graph);
    const QList<StepFunctionItem> items = stepFunctionItems(graph);
    if (item < 0 || item >= items.size()) return;
    // Changing the range or value below can signal amountChange, which would overwrite the graph's
    // caption although the user set no amount.
    gf->setText(GuardSetting);
    QScrollBar* amount = amountBars[g];
    QPushButton* doButton = doButtons[g];
    amount->hide();
    functionPanels[g]->setText(items[item].text + QStringLiteral(" >>"));
    functionLists[g]->hide();
    const StepFunction function = items[item].function;
    chosenFunction[g] = function;
    const auto placeDo = [&](int x) {
        doButton->move(twipsToPixels(x), doButton->y());
        doButton->show();
    };
    switch (function) {
    case StepFunction::AddSubst:
        amount->setInvertedAppearance(false);
        // The two functions share one bar, so range and direction are set afresh at each choice;
        // otherwise the limits of the other function would remain.
        amount->setRange(-20, 20);
        amount->setValue(0);
        amount->show();
        placeDo(graph == StepGraph::Duration ? 4400 : 4440);
        break;
    case StepFunction::Compress:
        amount->setInvertedAppearance(true); // 3 at the left end, -3 at the right
        amount->setRange(-3, 3);
        amount->setValue(0);
        amount->show();
        // Goes with the amount 0 set above. amountChange is held off by the guard, so the
        // percentage of an earlier choice would otherwise stay in force.
        CompressPercent[g] = 100;
        placeDo(4440);
        break;
    default:
        // These functions take no amount, so "Do" moves to x 3900, the place of the hidden bar.
        placeDo(3900);
        break;
    }
    gf->setText(GuardFree);
}

void wse::amountChange(StepGraph graph) {
    if (gf->text() == GuardSetting) return;
    const std::size_t g = std::size_t(graph);
    const int amount = amountBars[g]->value();
    if (chosenFunction[g] == StepFunction::AddSubst) {
        labels[g]->setText(QStringLiteral("ADD ") + QString::number(amount));
    } else if (chosenFunction[g] == StepFunction::Compress) {
        // An amount without a compress step leaves the caption and the percentage as they were.
        if (const auto step = compressStepOfAmount(amount)) {
            labels[g]->setText(step->label);
            CompressPercent[g] = step->percent;
        }
    }
}

// Applies the chosen function to the bars, then repaints and sends. With no function chosen the
// bars stay unchanged, but the steps taking part are sent all the same.
void wse::doClick(StepGraph graph) {
    const std::size_t g = std::size_t(graph);
    const StepGraphShape& graphShape = shape(graph);
    StepBars& graphBars = barsOf(graph);
    if (const auto function = chosenFunction[g]) {
        switch (*function) {
        case StepFunction::AddSubst:
            // Reads the amount from the bar itself, while Compress uses the percentage
            // amountChange stored, since its bar holds only the steps -3 to 3.
            addSubst(graphShape, graphBars, amountBars[g]->value());
            break;
        case StepFunction::Invert:
            labels[g]->setText(QString());
            invert(graphShape, graphBars);
            break;
        case StepFunction::Scroll:
            scrollLeft(graphBars);
            break;
        case StepFunction::Compress:
            compress(graphShape, graphBars, CompressPercent[g]);
            break;
        case StepFunction::Slope:
            // When slope reports false the method leaves at once, with no repaint and nothing
            // sent.
            if (!slope(graphShape, graphBars)) return;
            break;
        }
    }
    repaintGraph(graph);
    SendSelectedSteps(graph);
}

void wse::resetClick(StepGraph graph) {
    resetSelected(shape(graph), barsOf(graph));
    repaintGraph(graph);
    SendSelectedSteps(graph);
}

void wse::selectAllClick(StepGraph graph) {
    // Only marks the bars; values go out with a later "Do", "Reset" or drawing.
    selectAll(barsOf(graph));
    repaintGraph(graph);
}

void wse::avs1Change() {
    const int value = avs1->value();
    avp1->setText(QString::number(value));
    // Stored before the notice at the end, so the wave-sequence editor reads the new start step.
    state().WaveStartStep = value;
    SendWaveSequenceParameter(WaveSequenceParameter::StartStep, signedValueText(value));
    tellSequenceEdited(this);
}

void wse::avs2Change() {
    const int value = avs2->value();
    SendWaveSequenceParameter(WaveSequenceParameter::LoopRepeat, signedValueText(value));
    avp2->setText(loopRepeatText(value));
    // The editor's bar and label follow, so a saved file holds the new count.
    state().WaveLoopRepeat = value;
    tellSequenceEdited(this);
}

void wse::ComrClick() {
    // The caption itself records the current direction, so readSequence has to write exactly these
    // two texts. With "B/F" showing, a click gives "Frwd" and sends 0; the next one gives "B/F"
    // and sends 1.
    const bool forward = drc->text() != u"Frwd";
    drc->setText(forward ? QStringLiteral("Frwd") : QStringLiteral("B/F"));
    state().LoopDirection = forward ? WaveLoopDirection::Forward : WaveLoopDirection::BackForward;
    SendWaveSequenceParameter(WaveSequenceParameter::LoopDirection, signedValueText(forward ? 0 : 1));
    tellSequenceEdited(this);
}

void wse::VSChange() {
    if (VS->value() == StepEditorLayouts) {
        // The nested call places the panels for layout 0, hence the return right after it.
        VS->setValue(0); // runs this change once more
        return;
    }
    const StepEditorLayout& layout = stepEditorLayout(VS->value());
    for (std::size_t g = 0; g < StepGraphCount; ++g)
        panels[g]->move(twipsToPixels(WaveStepEditorPanelX), twipsToPixels(layout.tops[g]));
    // The size is fixed, so the window's height has to be set anew for the layout; the width
    // stays.
    setFixedSize(twipsToPixels(WindowWidth), twipsToPixels(layout.height));
}

// Slides areas and strips to the left and widens them by the same amount, so their right edge
// stays at 60 + 7335 = 7395. At a pan of 10 the left edge is 60 - 900 = -840 and the width 8235.
// The panel clips what lies outside it, and mouse positions are relative to the widget, so barX
// and stepAtX need no correction.
void wse::HS1Change() {
    panned = true;
    const int pan = HS1->value();
    const int left = AreaX - PanStep * pan;
    const int width = MarkerStripWidth + PanStep * pan;
    for (std::size_t g = 0; g < StepGraphCount; ++g) {
        // A widened area reaches under the value bar at x 7170. The bar was created later and so
        // lies on top; creating the area after it would cover the bar.
        for (QWidget* widget : {areas[g], strips[g]})
            widget->setGeometry(twipsToPixels(left), widget->y(), twipsToPixels(width), widget->height());
    }
    for (QWidget* strip : {lpp, lppp})
        strip->setGeometry(twipsToPixels(left), strip->y(), twipsToPixels(width), strip->height());
}

void OpenWaveStepEditor() {
    const int steps = sequenceSteps();
    if (steps > MaxStepBars) {
        ShowMessage(QStringLiteral("Wave Step Edit takes at most 257 steps!"),
                    QStringLiteral("Wave Sequence Edit"));
        return;
    }
    // The bank is the two characters at index 18 of the editor's caption, so a change to the
    // caption's wording or spacing breaks this test.
    const QString bank = OpenWaveSequenceCaption().mid(18, 2);
    const bool ex = state().SynthModel == int(WsModel::EX);
    const QStringList writable = ex ? QStringList{"01", "02", "RC"} : QStringList{"01", "02", "03", "RC"};
    // Only a notice: the window opens afterwards in either case.
    if (!writable.contains(bank))
        ShowMessage(QStringLiteral("Can't write to Rom, Copy Rom to Ram first!"),
                    QStringLiteral("Wave Sequence Edit"));
    // A window still open from before reads the sequence anew.
    forms().wse.unload();
    bringUpNormal(forms().wse.get());
}

} // namespace velmora
