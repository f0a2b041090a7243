/*
 * Draws four envelope graphs beside a panel of sliders and keeps graph, sliders and patch tables
 * in step while the user edits. CurrentGraph picks the graph that the sliders and most helpers
 * work on, so it has to be set before they are called. A slider move goes through vtChange or
 * vlChange, which redraw, store and send at once. A handle drag runs startDrag, dragOver and drop
 * instead, and the tables and the synthesizer hear of it at the drop. Data comes back from the
 * tables through showData, on activation and after a patch change.
 */
#include "velmora/patch/EnvelopeGraphWindow.h"

#include "platform/forms/FillingControls.h"
#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/patch/PatchSender.h"
#include "velmora/patch/PatchWindowPlaces.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

namespace velmora {

namespace {

// Twips, like the points themselves. A handle extends right and down from its point, so the point
// is the top left corner and not the centre; handleAt and paintEvent both rely on this.
constexpr int HandleWidth = 105;
constexpr int HandleHeight = 75;

// Changes just the text colour in a copy of the button's own palette, so its other colours stay as
// they are.
void envelopeGraphSetCaptionColour(QPushButton* button, const QColor& colour) {
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, colour);
    button->setPalette(palette);
}

} // namespace

EnvelopeGraphPanel::EnvelopeGraphPanel(EnvelopeGraph& window, int graph, QWidget* parent)
    : QWidget(parent), m_window(window), m_graph(graph) {
    // Without tracking, Qt sends move events only while a button is held, and the cross cursor and
    // hoverHandle would not react to a plain hover.
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
}

// Searches from point 5 down to point 1. paintEvent draws the points in ascending order, so where
// two handles overlap the one found is the one seen on top. The result counts from 1, which leaves
// 0 free to mean no handle.
int EnvelopeGraphPanel::handleAt(QPoint twips) const {
    const auto& points = m_window.graphs[m_graph].points;
    for (int j = 4; j >= 0; --j) {
        const QRect handle(points[j].x, points[j].y, HandleWidth, HandleHeight);
        if (handle.contains(twips)) return j + 1;
    }
    return 0;
}

// Paints from the model's points in twips, not from the sliders, so the model must have been
// placed before update() is called. The handles come last and cover the line ends.
void EnvelopeGraphPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    // Keeps the fraction of a pixel, so that lines between points do not jump by whole pixels.
    const auto at = [](int x, int y) {
        return QPointF(twipsToFractionalPixels(x), twipsToFractionalPixels(y));
    };
    painter.setPen(Qt::white);
    painter.drawText(QRect(4, 2, width() - 8, 16), Qt::AlignLeft | Qt::AlignTop, caption);
    painter.setPen(QPen(Qt::cyan, 1));
    painter.drawLine(at(EnvelopeStartX, EnvelopeAxisY), at(5100, EnvelopeAxisY));
    painter.drawLine(at(EnvelopeStartX, 300), at(EnvelopeStartX, EnvelopeAxisY));
    const auto& graph = m_window.graphs[m_graph];
    painter.setPen(QPen(Qt::green, 2));
    for (const EnvelopeLine& line : envelopeLines(graph.points))
        painter.drawLine(at(line.x1, line.y1), at(line.x2, line.y2));
    for (const EnvelopePoint& point : graph.points)
        painter.fillRect(QRectF(at(point.x, point.y), at(point.x + HandleWidth, point.y + HandleHeight)),
                         Qt::blue);
}

// The event position is in pixels and the handles are in twips, hence the multiplication before
// the test. A press beside the handles starts nothing.
void EnvelopeGraphPanel::mousePressEvent(QMouseEvent* event) {
    const int point = handleAt(event->position().toPoint() * forms::kTwipsPerPixel);
    if (event->button() == Qt::LeftButton && point) m_window.startDrag(point);
}

void EnvelopeGraphPanel::mouseMoveEvent(QMouseEvent* event) {
    // During a drag Qt keeps sending the moves to the panel where the button went down, even when
    // the pointer is over another one. The screen position is therefore used to find the panel
    // really under the pointer, and is then mapped into that panel's coordinates. Between panels
    // graphAt gives -1 and the point stays where it was last.
    if (m_window.isDragging()) {
        const QPoint global = event->globalPosition().toPoint();
        const int graph = m_window.graphAt(global);
        if (graph >= 0)
            m_window.dragOver(graph, m_window.en1[graph]->mapFromGlobal(global) * forms::kTwipsPerPixel);
        return;
    }
    const int point = handleAt(event->position().toPoint() * forms::kTwipsPerPixel);
    setCursor(point ? Qt::CrossCursor : Qt::ArrowCursor);
    if (point) m_window.hoverHandle(point);
}

// The release also arrives here after a plain click beside the handles, so it counts as a drop
// only when a drag is running.
void EnvelopeGraphPanel::mouseReleaseEvent(QMouseEvent*) {
    if (m_window.isDragging()) m_window.drop();
}

// Builds both window kinds. The kind decides the titles, the switch entry, the panel's place and
// the number of level sliders; the rest of the layout is derived from the panel's size.
EnvelopeGraph::EnvelopeGraph(EnvelopeKind kind) : m_kind(kind) {
    const bool amplitude = kind == EnvelopeKind::Amplitude;
    setWindowTitle(amplitude ? "Amplitude Envelope" : "Envelope 1");
    QFont bold("MS Sans Serif", 8);
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    setFont(bold);

    mnuOptions = menuBar()->addMenu("&Options");
    mnuJoystick1 = mnuOptions->addAction("Joystick 1", this, [] { bringUpNormal(forms().jsk.get()); });
    mnuJoystick1->setShortcut(Qt::Key_F3);
    mnuJoystick2 = mnuOptions->addAction("Joystick 2", this, [] { bringUpNormal(forms().jsk2.get()); });
    mnuJoystick2->setShortcut(Qt::Key_F4);
    mnuOptions->addSeparator();
    mnuSwitch = mnuOptions->addAction(amplitude ? "Switch to Envelope 1" : "Switch to Amplitude Env", this,
                                      [amplitude] {
                                          if (amplitude)
                                              bringUpNormal(forms().enva.get());
                                          else
                                              bringUpNormal(forms().env.get());
                                      });
    mnuOptions->addSeparator();
    mnuExit = mnuOptions->addAction("&Exit", this, [this] { cexClick(); });

    auto* central = new QWidget(this);
    central->setAutoFillBackground(true);
    setCentralWidget(central);
    // The filter on the background, the graph frames and the slider panel lets a release that
    // reaches one of them end a drag too.
    central->installEventFilter(this);

    // The frames are 1575 high but placed 1560 apart, so neighbours overlap by 15 twips. The last
    // one starts at 4680 and ends at 6255.
    for (int g = 0; g < 4; ++g) {
        graphs[g].kind = kind;
        p[g] = new QFrame(central);
        p[g]->setFrameStyle(QFrame::Panel | QFrame::Raised);
        p[g]->setGeometry(twipRect(0, 1560 * g, 5385, 1575));
        p[g]->installEventFilter(this);
        en1[g] = new EnvelopeGraphPanel(*this, g, p[g]);
        en1[g]->setGeometry(twipRect(60, 60, 5265, 1455));
    }

    const int levels = envelopeLevelCount(kind);
    const QRect panelPlace = amplitude ? twipRect(5430, 30, 2175, 3555) : twipRect(5400, 30, 2625, 4035);
    auto* panel = new QFrame(central);
    panel->setObjectName(amplitude ? "pv" : "pvvv");
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setGeometry(panelPlace);
    panel->installEventFilter(this);
    // The size is taken back from the pixel rectangle, so the children are laid out in the width
    // the panel really got after rounding.
    const int panelWidth = forms::pixelsToTwips(panelPlace.width());
    // Two columns by two rows: g % 2 is the column and g / 2 the row, so "Wave 3" (g = 2) stands
    // at the left of the second row, at 90 + 330 = 420. The column step exceeds the button width
    // by 90, which is the gap.
    for (int g = 0; g < 4; ++g) {
        cw[g] = new QPushButton(QString("Wave %1").arg(g + 1), panel);
        cw[g]->setGeometry(
            twipRect(90 + (g % 2) * (panelWidth / 2 - 45), 90 + (g / 2) * 330, panelWidth / 2 - 135, 300));
        connect(cw[g], &QPushButton::clicked, this, [this, g] { cwClick(g); });
    }
    for (int i = 0; i < 4; ++i) {
        vt[i] = new QScrollBar(Qt::Horizontal, panel);
        vt[i]->setRange(0, EnvelopeValueMaximum);
        vt[i]->setGeometry(twipRect(90, 840 + 300 * i, panelWidth - 180 - 480, 255));
        ltp[i] = new QLabel("0", panel);
        ltp[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        ltp[i]->setAlignment(Qt::AlignCenter);
        ltp[i]->setGeometry(twipRect(panelWidth - 90 - 465, 840 + 300 * i, 465, 255));
        // Connected after setRange, and index i is captured by value because the loop variable is
        // gone when the signal comes.
        connect(vt[i], &QScrollBar::valueChanged, this, [this, i] { vtChange(i); });
    }
    // The last time slider ends at 840 + 900 + 255 = 1995, just above this. The level sliders take
    // the height left over once 420 is kept for their value labels.
    const int levelTop = 2100;
    const int levelHeight = forms::pixelsToTwips(panelPlace.height()) - levelTop - 420;
    // With four levels vl[4] and llp[4] stay null, so loops over the level sliders must be bounded
    // by envelopeLevelCount.
    for (int i = 0; i < levels; ++i) {
        vl[i] = new QScrollBar(Qt::Vertical, panel);
        vl[i]->setRange(0, EnvelopeValueMaximum);
        vl[i]->setInvertedAppearance(true); // 99 at the top
        vl[i]->setInvertedControls(true);
        vl[i]->setGeometry(twipRect(150 + 465 * i, levelTop, 255, levelHeight));
        llp[i] = new QLabel("0", panel);
        llp[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        llp[i]->setAlignment(Qt::AlignCenter);
        llp[i]->setGeometry(twipRect(90 + 465 * i, levelTop + levelHeight + 60, 405, 255));
        connect(vl[i], &QScrollBar::valueChanged, this, [this, i] { vlChange(i); });
    }
    cex = new QPushButton("Done", central);
    cex->setGeometry(twipRect(forms::pixelsToTwips(panelPlace.x()) + 300,
                              forms::pixelsToTwips(panelPlace.bottom()) + 300, 1200, 375));
    connect(cex, &QPushButton::clicked, this, [this] { cexClick(); });

    // The four graphs fill the area below the menu bar: the window grows by the bar where it shows,
    // so that the last graph keeps its time axis.
    central->setMinimumHeight(p[3]->geometry().bottom() + 1);
    resize(twipsToPixels(amplitude ? 7650 : 8145), twipsToPixels(amplitude ? 6255 : 6270));
    setKeyPreview(true);
}

// Registers for patch changes, so showData runs when the patch is altered from elsewhere while the
// window is loaded.
void EnvelopeGraph::onLoad() {
    move(x(), 0);
    stateChanges().showDataOn(this, *this, StateChange::Patch);
    if (m_kind == EnvelopeKind::Amplitude && state().WindowsMode == 0) {
        // Hiding the menu also takes its F3 and F4 away.
        mnuOptions->menuAction()->setVisible(false);
        for (QAction* action : mnuOptions->actions())
            action->setEnabled(false);
    }
}

// Reads the tables of one oscillator in the common form. The amplitude tables have fewer levels
// than EnvelopeValues holds, so the last level keeps its initial value there.
EnvelopeValues EnvelopeGraph::tableValues(int oscillator) const {
    const OscillatorParams& osc = state().Osc[oscillator];
    EnvelopeValues values;
    if (m_kind == EnvelopeKind::Amplitude) {
        values.times = osc.AmpEnvRates;
        std::copy(osc.AmpEnvLevels.begin(), osc.AmpEnvLevels.end(), values.levels.begin());
    } else {
        values.times = osc.Env1Rates;
        values.levels = osc.Env1Levels;
    }
    return values;
}

// Counterpart of tableValues. Exactly four levels are copied for the amplitude envelope, because
// the fifth would run past the end of its table. The method can be const since it writes to the
// shared state and not to the window.
void EnvelopeGraph::storeTableValues(int oscillator, const EnvelopeValues& values) const {
    OscillatorParams& osc = state().Osc[oscillator];
    if (m_kind == EnvelopeKind::Amplitude) {
        osc.AmpEnvRates = values.times;
        std::copy_n(values.levels.begin(), 4, osc.AmpEnvLevels.begin());
    } else {
        osc.Env1Rates = values.times;
        osc.Env1Levels = values.levels;
    }
}

EnvelopeValues EnvelopeGraph::sliderValues() const {
    EnvelopeValues values;
    for (int i = 0; i < 4; ++i)
        values.times[i] = vt[i]->value();
    for (int i = 0; i < envelopeLevelCount(m_kind); ++i)
        values.levels[i] = vl[i]->value();
    return values;
}

// The labels are set here by hand because the handlers that normally do it are held off. Each text
// is read back from its bar, which limits the value to its range: a stored 120 would show as 99 on
// both.
void EnvelopeGraph::setSliders(const EnvelopeValues& values) {
    // Only shown: a bar's handler would store and send its value.
    const forms::WindowFill filling(this);
    for (int i = 0; i < 4; ++i) {
        vt[i]->setValue(values.times[i]);
        ltp[i]->setText(QString::number(vt[i]->value()));
    }
    for (int i = 0; i < envelopeLevelCount(m_kind); ++i) {
        vl[i]->setValue(values.levels[i]);
        llp[i]->setText(QString::number(vl[i]->value()));
    }
}

void EnvelopeGraph::colourButtons(int blue) {
    for (int g = 0; g < 4; ++g)
        envelopeGraphSetCaptionColour(cw[g], g == blue ? Qt::blue : Qt::black);
}

// The index is limited to 0 .. 3 before it is used on the arrays: an EditOscillator of -1 gives
// graph 0, and 7 gives graph 3.
void EnvelopeGraph::onActivate() {
    CurrentGraph = std::clamp(state().EditOscillator, 0, 3);
    showData();
}

// Rebuilds all four models from the tables, hidden graphs included, so a graph is already right
// when it is shown again.
void EnvelopeGraph::showData() {
    const forms::WindowFill filling(this);
    VelmoraState& s = state();
    for (int g = 0; g < 4; ++g) {
        en1[g]->caption = state().waveosc[g];
        en1[g]->update();
    }
    // One oscillator shows graph A, two show A and C; any other count shows all four.
    const int mode = s.OscillatorCountMode;
    // Graph 0 is left out of the loop because it is visible in each mode. In mode 1 just g == 2
    // passes, which gives A and C.
    for (int g = 1; g < 4; ++g) {
        const bool shown = mode == 0 ? false : mode == 1 ? g == 2 : true;
        p[g]->setVisible(shown);
        cw[g]->setVisible(shown);
    }
    // DrawEnvelopeLines works on CurrentGraph, so it is moved through the four graphs and put back
    // before the sliders are loaded. Without the restore the sliders would edit the last graph.
    const int edited = CurrentGraph;
    for (int g = 0; g < 4; ++g) {
        CurrentGraph = g;
        graphs[g].values = tableValues(g);
        graphs[g].placeFromValues();
        DrawEnvelopeLines();
    }
    CurrentGraph = edited;
    LoadSlidersFromArrays();
}

bool EnvelopeGraph::onKeyPress(int) {
    return true;
}

// Takes the values of all sliders, not just the moved one, since the place of a point can depend
// on the times before it.
void EnvelopeGraph::PlaceHandlesFromSliders() {
    graphs[CurrentGraph].values = sliderValues();
    graphs[CurrentGraph].placeFromValues();
}

// Only asks for a repaint; Qt paints later and joins several requests into one.
void EnvelopeGraph::DrawEnvelopeLines() {
    en1[CurrentGraph]->update();
}

void EnvelopeGraph::StoreSlidersToArrays() {
    storeTableValues(CurrentGraph, sliderValues());
}

// Takes values from the tables into the model and the sliders but does not place the points.
// showData places them itself, and dragOver moves them through the model.
void EnvelopeGraph::LoadSlidersFromArrays() {
    colourButtons(CurrentGraph);
    graphs[CurrentGraph].values = tableValues(CurrentGraph);
    setSliders(graphs[CurrentGraph].values);
}

void EnvelopeGraph::sendSelect() {
    SendOscillatorSelectEnvelopeForm(CurrentGraph);
}

// One dragged point may stand for more than one parameter, so envelopeDropSends lists what to
// send. The select goes out first, and each value names CurrentGraph as its oscillator.
void EnvelopeGraph::SendMovedPoint() {
    sendSelect();
    for (const EnvelopeSend& send : envelopeDropSends(m_kind, DraggedPoint, sliderValues()))
        SendPatchParameter(WsSending::Send, this, send.parameter, send.value, CurrentGraph);
}

// CurrentGraph must change before the sliders are loaded, or they would show the previous
// oscillator. Only the select is sent, as no value has changed.
void EnvelopeGraph::cwClick(int graph) {
    colourButtons(graph);
    CurrentGraph = graph;
    LoadSlidersFromArrays();
    sendSelect();
}

// The tables are stored before anything is sent, so a showData during the send would read the new
// value and not put the slider back. index counts from 0 and the parameter lookup from 1: vt[2] is
// time 3.
void EnvelopeGraph::vtChange(int index) {
    ltp[index]->setText(QString::number(vt[index]->value()));
    PlaceHandlesFromSliders();
    DrawEnvelopeLines();
    StoreSlidersToArrays();
    sendSelect();
    SendPatchParameter(WsSending::Send, this, envelopeTimeParameter(m_kind, index + 1), vt[index]->value(), CurrentGraph);
}

// Same path as vtChange with the level parameter. Storing before or after placing the handles
// makes no difference, because both read the sliders.
void EnvelopeGraph::vlChange(int index) {
    llp[index]->setText(QString::number(vl[index]->value()));
    StoreSlidersToArrays();
    PlaceHandlesFromSliders();
    DrawEnvelopeLines();
    sendSelect();
    SendPatchParameter(WsSending::Send, this, envelopeLevelParameter(m_kind, index + 1), vl[index]->value(), CurrentGraph);
}

// The amplitude window stays loaded and is just hidden, while the Envelope 1 window is unloaded
// and goes through onLoad when it is next opened.
void EnvelopeGraph::cexClick() {
    if (m_kind == EnvelopeKind::Amplitude)
        hideForm();
    else
        unloadForm();
}

void EnvelopeGraph::startDrag(int point) {
    DraggedPoint = point;
    m_dragging = true;
}

// Hidden panels keep their geometry, so without the visibility test a drag could land on a graph
// that is not shown.
int EnvelopeGraph::graphAt(QPoint global) const {
    for (int g = 0; g < 4; ++g)
        if (en1[g]->isVisible() && en1[g]->rect().contains(en1[g]->mapFromGlobal(global))) return g;
    return -1;
}

// Follows the pointer without touching the tables or sending. The model turns the position into
// values, and setSliders shows them with the handlers held off.
void EnvelopeGraph::dragOver(int graph, QPoint twips) {
    if (graph != CurrentGraph) {
        // The pointer entered another oscillator's graph: its point of the same number follows now.
        CurrentGraph = graph;
        LoadSlidersFromArrays();
    }
    EnvelopeGraphModel& model = graphs[CurrentGraph];
    // The model starts from the slider values, so the parameters the drag does not touch keep
    // their current settings.
    model.values = sliderValues();
    model.drag(DraggedPoint, twips.x(), twips.y());
    setSliders(model.values);
    DrawEnvelopeLines();
}

// The flag is cleared first, so a second report of the same release finds no drag and does not
// store and send again.
void EnvelopeGraph::drop() {
    // A release anywhere after a drag drops on the graph being dragged, so what it shows is stored.
    m_dragging = false;
    StoreSlidersToArrays();
    SendMovedPoint();
}

// Ends a drag when the release reaches a filtered widget and consumes that event. Without a drag,
// releases take the normal way through the base class.
bool EnvelopeGraph::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && m_dragging) {
        drop();
        return true;
    }
    return PlayingForm::eventFilter(watched, event);
}

} // namespace velmora
