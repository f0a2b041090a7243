/*
 * Shows one oscillator's parameters in nine panels, two envelope pictures and a bus row, and sends
 * the changes made in it. The constructor builds the controls; activation makes the window's
 * oscillator the edited one, tells the synthesizer and then fills everything from the state, and a
 * change of the patch fills it again. Lists, sync boxes and bus buttons send at once for this
 * window's oscillator. The number cells only display: a click on their panel goes through the
 * event filter and opens the dialog that edits them. The tabs lead to the windows of the other
 * oscillators.
 */
#include "velmora/patch/OscillatorWindow.h"

#include "platform/forms/FillingControls.h"
#include "platform/forms/ListChoice.h"
#include "platform/forms/Twips.h"
#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/data/EnvelopeGeometry.h"
#include "velmora/data/PatchEntryLists.h"
#include "velmora/patch/ModulationDialog.h"
#include "velmora/patch/PatchSender.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <variant>

namespace velmora {

namespace {

using forms::twipRect;
using forms::twipsToFractionalPixels;
using forms::twipsToPixels;

// The list parameters: the same numbers in all four windows, for the oscillator selected last.
constexpr int Asrc1Parameter = 119, Asrc2Parameter = 121, Fsrc1Parameter = 96, Fsrc2Parameter = 98;
constexpr int PbendParameter = 85, Psrc1Parameter = 89, Psrc2Parameter = 91;
constexpr int LasParameter = 127, LadmParameter = 131, LarmParameter = 133;
constexpr int LbsParameter = 137, LbdmParameter = 141, LbrmParameter = 143;
constexpr int Lfo1SyncParameter = 128, Lfo2SyncParameter = 138;
constexpr int BusParameterA = 362; // bus b of oscillator k is 362 + 4k + b
// The place of the sync flag in both LFO arrays, between the shape at 6 and the two modulation
// sources at 8 and 9.
constexpr int SyncElement = 7;

constexpr int OscillatorWindowWidth = 8655;
constexpr int OscillatorWindowHeight = 4740;
constexpr int TallerWindowHeight = 4755; // oscil3

// Default places, left and top in twips, per oscillator.
constexpr QPoint DefaultPlaces[4] = {{45, 540}, {270, 870}, {525, 1185}, {810, 1515}};

// The panels' captions and lists need more room than the design's font gave them on our screens:
// the window is laid out a third wider than designed, its heights as designed.
constexpr int widened(int twips) {
    // Multiplying before dividing keeps the integer arithmetic right, as 4 / 3 alone would be 1.
    // The window's 8655 twips become 11540, and a panel's 2130 become 2840.
    return twips * 4 / 3;
}

QRect widenedRect(int x, int y, int width, int height) {
    return twipRect(widened(x), y, widened(width), height);
}

const char* const TimeHelp[4] = {"Attack Time", "Decay Time", "Slope  Time", "Release Time"};
// The amplitude envelope has four level cells and uses the first four texts; envelope 1 uses all
// five.
const char* const LevelHelp[5] = {"Initial Level", "Attack Level", "Decay Level", "Sustain Level",
                                  "Release Level"};
const char* const ModHelp[5] = {"Attack Velocity Modulation", "Velocity Envelope modulation",
                                "Envelope Keyboard Modulation", "Source 1 Amount", "Source 2 Amount"};
const char* const FilterHelp[5] = {"Initial Cutoff", "Exciter Amount", "Key position vs Filter Cutoff",
                                   "Source 1 Amount", "Source 2 Amount"};
const char* const PitchHelp[5] = {"Pitch Ramp Amount", "Pitch Ramp Time", "Ramp Velocity", "Source 1 Amount",
                                  "Source 2 Amount"};
const char* const LfoHelp[6] = {
    "Speed Rate of LFO",        "Initial Amount w/o Modulation", "Delay from Key Dn to Fade-In",
    "Fade after Delay elapses", "Depth Modulation Amount",       "Rate Modulation Emount"};
const char* const PanHelp[2] = {"Velocity Amount", "Keyboard Amount"};

QLabel* oscillatorValueCell(QWidget* parent) {
    auto* cell = new QLabel("0", parent);
    cell->setFrameStyle(QFrame::Box | QFrame::Plain);
    cell->setAlignment(Qt::AlignCenter);
    cell->setCursor(Qt::CrossCursor);
    return cell;
}

// A value cell as wide as the widest value it can show ("-127"), whatever it shows now: the grid of
// its panel would otherwise give a cell beside a list the width of one digit.
void fitWidestValue(QLabel* cell, int minimum, int maximum) {
    // Measures every value of the range, because the widest text need not be that of the largest
    // number. The cell must have its final font by now. The margin is the frame and one pixel on
    // each side: a frame of 1 pixel adds 4 pixels in all.
    const QFontMetricsF metrics(cell->font());
    qreal widest = 0;
    for (int value = minimum; value <= maximum; ++value)
        widest = std::max(widest, metrics.horizontalAdvance(QString::number(value)));
    cell->setMinimumWidth(int(std::ceil(widest)) + 2 * (cell->frameWidth() + 1));
}

// The cells a modulation dialog edits, each as wide as its slider's range needs.
template <std::size_t N> void fitWidestValues(std::array<QLabel*, N>& cells, ModulationGroup group) {
    // The ranges come from the same tables that describe the dialogs' sliders, so a range changed
    // there widens the cell here too. A slider whose element has no cell in this array is passed
    // over, and a cell without a slider keeps its own width.
    for (const ModulationSlider& slider : modulationDialogLayout(group).sliders)
        if (slider.element >= 0 && std::size_t(slider.element) < N)
            fitWidestValue(cells[std::size_t(slider.element)], slider.minimum, slider.maximum);
}

QComboBox* dropDown(QWidget* parent, const QStringList& entries) {
    auto* list = new QComboBox(parent);
    list->setEditable(false);
    // Together with the size policy this makes the width depend on four characters, not on the
    // longest entry, which would otherwise stretch the column of the panel's grid.
    list->setMinimumContentsLength(4);
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->addItems(entries);
    return list;
}

void bringUp(forms::Form* window) {
    window->showForm();
    window->setWindowState(window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
}

} // namespace

EnvelopeThumbnail::EnvelopeThumbnail(QWidget* parent, QList<Line> axes)
    : QFrame(parent), m_axes(std::move(axes)) {
    // A child widget does not paint its own background unless told to; with this flag Qt fills it
    // with the palette's Window colour, set to black below.
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
}

void EnvelopeThumbnail::setSegments(QList<Line> segments) {
    m_segments = std::move(segments);
    update();
}

void EnvelopeThumbnail::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    // The window lays its panels out wider than designed; the picture widens with them.
    painter.scale(double(widened(3)) / 3, 1);
    const auto draw = [&](const QList<Line>& lines, const QColor& colour) {
        for (const Line& line : lines) {
            painter.setPen(QPen(colour, 1, line.style));
            const ThumbnailSegment& s = line.segment;
            painter.drawLine(QLineF(twipsToFractionalPixels(s.x1), twipsToFractionalPixels(s.y1),
                                    twipsToFractionalPixels(s.x2), twipsToFractionalPixels(s.y2)));
        }
    };
    // The axes are drawn first, so that the envelope lies over them where they meet.
    draw(m_axes, Qt::cyan);
    draw(m_segments, Qt::green);
}

// A press that is dragged off the picture and released outside opens nothing.
void EnvelopeThumbnail::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

// The number k, 0 to 3, is fixed for the window's life. It indexes the default places, the
// oscillator tables and the wave entries, and it is counted from 1 in the texts the user sees.
OscillatorWindow::OscillatorWindow(int oscillator) : k(oscillator) {
    setWindowTitle(QString("Osc %1").arg(k + 1));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(twipsToPixels(widened(OscillatorWindowWidth)),
                 twipsToPixels(k == 2 ? TallerWindowHeight : OscillatorWindowHeight));
    auto* central = new QWidget(this);
    setCentralWidget(central);
    // Nine panels of captions, cells and lists share a window of 769 x 316 pixels: a small font.
    QFont small = central->font();
    small.setPointSize(7);
    // Must come before the cells are made: they inherit this font, and fitWidestValue measures
    // with it.
    central->setFont(small);

    // A row is caption labels and controls, side by side.
    using Item = std::variant<const char*, QWidget*>;
    QList<QList<Item>> rows[9];
    // The index i names the same panel in captions, places, rows, Image1 and captionLabels, and in
    // the list of windows in OpenPanel. Moving a panel in one of them alone would open the wrong
    // dialog or put the controls under the wrong title.
    const char* const captions[9] = {"AMP ENV", "AMP MOD", "FILTER", "ENV 1",   "ENV 1 MOD",
                                     "PITCH",   "LFO 1",   "LFO 2",  " A-B Pan"};
    const QRect places[9] = {widenedRect(15, 15, 2130, 915),     widenedRect(15, 960, 2130, 1785),
                             widenedRect(15, 2790, 2130, 1500),  widenedRect(2175, 15, 2130, 915),
                             widenedRect(2175, 960, 2130, 1170), widenedRect(2190, 2160, 2130, 2130),
                             widenedRect(4350, 15, 2130, 2730),  widenedRect(6510, 15, 2130, 2730),
                             widenedRect(4395, 3945, 3210, 360)}; // under the bus row, clear of it
    for (int i = 0; i < 9; ++i) {
        auto* panel = new QFrame(central);
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel->setLineWidth(2);
        panel->setGeometry(places[i]);
        panel->installEventFilter(this);
        Image1[i] = panel;
    }
    const auto cellsOf = [](QWidget* parent, auto& cells) {
        for (auto*& cell : cells)
            cell = oscillatorValueCell(parent);
    };
    cellsOf(Image1[0], amptime);
    cellsOf(Image1[0], amplev);
    cellsOf(Image1[1], ampmode);
    cellsOf(Image1[2], filter);
    cellsOf(Image1[3], envtime);
    cellsOf(Image1[3], envlev);
    cellsOf(Image1[4], envmod);
    cellsOf(Image1[5], pitch);
    cellsOf(Image1[6], lfo1);
    cellsOf(Image1[7], lfo2);
    cellsOf(Image1[8], abpan);
    // The envelope cells have no ModulationGroup to take a range from, so their limits are given
    // directly.
    for (QLabel* cell : {amptime[0], amptime[1], amptime[2], amptime[3], amplev[0], amplev[1], amplev[2],
                         amplev[3], envtime[0], envtime[1], envtime[2], envtime[3], envlev[0], envlev[1],
                         envlev[2], envlev[3], envlev[4]})
        fitWidestValue(cell, 0, EnvelopeValueMaximum);
    fitWidestValues(ampmode, ModulationGroup::AmpMod);
    fitWidestValues(filter, ModulationGroup::Filter);
    fitWidestValues(envmod, ModulationGroup::Env1Mod);
    fitWidestValues(pitch, ModulationGroup::Pitch);
    fitWidestValues(lfo1, ModulationGroup::Lfo1);
    fitWidestValues(lfo2, ModulationGroup::Lfo2);
    fitWidestValues(abpan, ModulationGroup::AbPan);
    // The position of an entry in its list is the value itself: fill selects by the number in the
    // table, and listClick hands the chosen position to the sender. Reordering the names would
    // change what the stored numbers mean on the screen.
    const QStringList& sources = ModulationSourceNames();
    asrc1 = dropDown(Image1[1], sources);
    asrc2 = dropDown(Image1[1], sources);
    fsrc1 = dropDown(Image1[2], sources);
    fsrc2 = dropDown(Image1[2], sources);
    pbend = dropDown(Image1[5], BendRangeNames());
    psrc1 = dropDown(Image1[5], sources);
    psrc2 = dropDown(Image1[5], sources);
    las = dropDown(Image1[6], LfoShapeNames());
    ladm = dropDown(Image1[6], sources);
    larm = dropDown(Image1[6], sources);
    lbs = dropDown(Image1[7], LfoShapeNames());
    lbdm = dropDown(Image1[7], sources);
    lbrm = dropDown(Image1[7], sources);
    lfo1s = new QCheckBox("Sync", Image1[6]);
    lfo2s = new QCheckBox("Sync", Image1[7]);

    rows[0] = {{" Time", amptime[0], amptime[1], amptime[2], amptime[3]},
               {" Level", amplev[0], amplev[1], amplev[2], amplev[3]}};
    rows[1] = {{" Attack Vel Mod", ampmode[0]},
               {" Vel Env Amt", ampmode[1]},
               {" Env Kbb Mod", ampmode[2]},
               {" Src 1", asrc1, ampmode[3]},
               {" Src 2", asrc2, ampmode[4]}};
    rows[2] = {{" Cutoff", filter[0], " Exciter", filter[1]},
               {" Kbd Tracking", filter[2]},
               {" Src 1", fsrc1, filter[3]},
               {" Src 2", fsrc2, filter[4]}};
    rows[3] = {{" Time", envtime[0], envtime[1], envtime[2], envtime[3]},
               {" Level", envlev[0], envlev[1], envlev[2], envlev[3], envlev[4]}};
    rows[4] = {{" Attack Vel Mod", envmod[0]}, {" Vel Env Amt", envmod[1]}, {" Env Kbb Mod", envmod[2]}};
    rows[5] = {{" Bend Range", pbend},      {" Ramp Amount", pitch[0]},  {" Ramp Time", pitch[1]},
               {" Velocity Amt", pitch[2]}, {" Src 1", psrc1, pitch[3]}, {" Src 2", psrc2, pitch[4]}};
    // The cells 0 to 5 are the elements 0 to 5 of the LFO's array. The shape, the sync box and the
    // two sources show the elements 6 to 9, which fill sets one by one.
    const auto lfoRows = [](auto& cells, QComboBox* shape, QCheckBox* sync, QComboBox* depth,
                            QComboBox* rate) {
        return QList<QList<Item>>{{" Rate", cells[0], " Amt", cells[1]},
                                  {" Shape", shape},
                                  {" Delay", cells[2], sync},
                                  {" Fade-in Time", cells[3]},
                                  {" Depth Mod", depth},
                                  {" Depth Mod Amt", cells[4]},
                                  {" Rate Mod", rate},
                                  {" Rate Mod Amt", cells[5]}};
    };
    rows[6] = lfoRows(lfo1, las, lfo1s, ladm, larm);
    rows[7] = lfoRows(lfo2, lbs, lfo2s, lbdm, lbrm);
    rows[8] = {{" Vel Amt", abpan[0], " Kbd Amt", abpan[1]}};

    for (int i = 0; i < 9; ++i) {
        auto* grid = new QGridLayout(Image1[i]);
        grid->setContentsMargins(4, 2, 4, 2);
        grid->setSpacing(1);
        int row = 0;
        // The last panel is a single low row and goes without a title; its tool tip names it
        // instead. For the others the title spans six columns, the width of the longest row, a
        // caption and the five level cells of envelope 1.
        if (i != 8) {
            auto* title = new QLabel(captions[i], Image1[i]);
            // Clicks fall through the title to the panel, so it needs no event filter of its own.
            title->setAttribute(Qt::WA_TransparentForMouseEvents);
            title->setAlignment(Qt::AlignCenter);
            grid->addWidget(title, row++, 0, 1, 6);
        }
        for (const QList<Item>& items : rows[i]) {
            int column = 0;
            for (const Item& item : items) {
                // A caption with a single control: the control takes the rest of the row, so the
                // narrow columns of the other rows leave the caption its whole width.
                const int span = items.size() == 2 && column == 1 ? 5 : 1;
                QWidget* widget = nullptr;
                if (const auto* text = std::get_if<const char*>(&item)) {
                    auto* label = new QLabel(*text, Image1[i]);
                    // Captions are watched and remembered by panel, so that the event filter can
                    // take a click on one for a click on its panel.
                    label->installEventFilter(this);
                    captionLabels[i] << label;
                    widget = label;
                } else {
                    widget = std::get<QWidget*>(item);
                }
                grid->addWidget(widget, row, column, 1, span);
                column += span;
            }
            ++row;
        }
        if (i == 8)
            Image1[i]->setToolTip("A - B Pan");
        else if (i != 0 && i != 3 && i != 4)
            Image1[i]->setToolTip("Click to Adjust Values");
    }

    // Picture2 belongs to the amplitude envelope and Picture1 to envelope 1, in the drawing as in
    // the window each opens. The lines are in twips of the design, before widening. The axes run
    // to 6810 although the picture is 2085 wide, and the widget's edge cuts them off.
    Picture2 = new EnvelopeThumbnail(central, {{{30, 720, 6810, 720}}, {{0, 0, 0, 720}}});
    Picture2->setGeometry(widenedRect(4395, 2775, 2085, 825));
    Picture1 = new EnvelopeThumbnail(central, {{{0, 720, 6810, 720}}, {{0, -600, 0, 720}}});
    Picture1->setGeometry(widenedRect(6525, 2775, 2085, 825));
    // The envelope window is looked up at the click, so it need not exist while this window is
    // being built.
    connect(Picture2, &EnvelopeThumbnail::clicked, this, [] { bringUp(forms().env.get()); });
    connect(Picture1, &EnvelopeThumbnail::clicked, this, [] { bringUp(forms().enva.get()); });

    p = new QFrame(central);
    p->setFrameStyle(QFrame::Panel | QFrame::Raised);
    p->setGeometry(widenedRect(4395, 3600, 4215, 345));
    p->installEventFilter(this);
    auto* busCaption = new QLabel(" Bus ", p);
    busCaption->setGeometry(widenedRect(30, 60, 480, 225));
    const int busX[4] = {540, 1170, 1800, 2430};
    for (int bus = 0; bus < 4; ++bus) {
        b[bus] = new QPushButton("OFF", p);
        b[bus]->setGeometry(widenedRect(busX[bus], 60, 555, 225));
        connect(b[bus], &QPushButton::clicked, this, [this, bus] { busClick(bus); });
    }

    for (int tab = 0; tab < 4; ++tab) {
        auto* label = new QLabel(QString("Oscillator %1").arg(tab + 1), central);
        label->setFrameStyle(QFrame::Panel | QFrame::Raised);
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(widenedRect(4155 + 870 * tab, 4410, 855, 240));
        label->installEventFilter(this);
        SSPanel1[tab] = label;
    }

    Exxxit = new QPushButton("Exit", central);
    Exxxit->setGeometry(widenedRect(7710, 4155, 870, 345));
    connect(Exxxit, &QPushButton::clicked, this, [this] { hideForm(); });

    Label1 = new QLabel(QString("Oscillator %1").arg(k + 1), central);
    Label1->setGeometry(widenedRect(75, 4425, 3195, 195));

    for (QComboBox* list :
         {asrc1, asrc2, fsrc1, fsrc2, pbend, psrc1, psrc2, las, ladm, larm, lbs, lbdm, lbrm})
        forms::onEntryChosen(list, [this, list](int) { listClick(list); });
    for (QCheckBox* box : {lfo1s, lfo2s})
        box->installEventFilter(this);

    // The hover texts; LFO 2's controls show those of LFO 1's.
    const auto help = [](QWidget* control, const QString& text) { control->setProperty("help", text); };
    // The property has two uses in the event filter: its text is shown when the mouse enters, and
    // a label that carries it counts as a value cell whose clicks are swallowed. Giving a caption
    // a help text is harmless only because captions are tested first.
    for (int i = 0; i < 4; ++i) {
        help(amptime[i], TimeHelp[i]);
        help(envtime[i], TimeHelp[i]);
        help(amplev[i], LevelHelp[i]);
    }
    for (int i = 0; i < 5; ++i) {
        help(envlev[i], LevelHelp[i]);
        help(ampmode[i], ModHelp[i]);
        help(filter[i], FilterHelp[i]);
        help(pitch[i], PitchHelp[i]);
    }
    for (int i = 0; i < 3; ++i)
        help(envmod[i], ModHelp[i]);
    for (int i = 0; i < 6; ++i) {
        help(lfo1[i], LfoHelp[i]);
        help(lfo2[i], LfoHelp[i]);
    }
    for (int i = 0; i < 2; ++i)
        help(abpan[i], PanHelp[i]);
    help(lfo1s, "LFO synch to start at Key On");
    help(lfo2s, "LFO synch to start at Key On");
    help(p, "Patch Bus Assignment");
    for (int tab = 0; tab < 4; ++tab)
        help(SSPanel1[tab], QString("Switch to Oscillator %1").arg(tab + 1));
    const auto watchCells = [this](auto& cells) {
        for (QLabel* cell : cells)
            cell->installEventFilter(this);
    };
    watchCells(amptime);
    watchCells(amplev);
    watchCells(ampmode);
    watchCells(filter);
    watchCells(envtime);
    watchCells(envlev);
    watchCells(envmod);
    watchCells(pitch);
    watchCells(lfo1);
    watchCells(lfo2);
    watchCells(abpan);
}

void OscillatorWindow::onLoad() {
    const QPoint place = DefaultPlaces[k];
    move(twipsToPixels(place.x()), twipsToPixels(place.y()));
    // Patch is also the change that NoOfOscillatorsClick reports, so the title and the tabs follow
    // a new oscillator count.
    stateChanges().showDataOn(this, *this, StateChange::Patch);
}

void OscillatorWindow::onActivate() {
    VelmoraState& s = state();
    // The modulation dialogs edit EditOscillator, and the list parameters carry no oscillator
    // number but act on the one selected last. Both the state and the synthesizer therefore have
    // to change over to k before the user can touch a control here.
    s.EditOscillator = k;
    SendOscillatorSelectWindowForm(k);
    showData();
}

void OscillatorWindow::showData() {
    // Lives until the end of the function, so that everything set below counts as a fill and not
    // as the user's choice. Setting a list before this line could send the shown value back.
    const forms::WindowFill filling(this);
    setWindowTitle(QString("Osc %1 - ").arg(k + 1) + state().waveosc[k]);
    // The windows of B and D keep all four tabs as built. Those oscillators exist only in a patch
    // of four, where no tab is hidden.
    if (k == 0 || k == 2) setTabs();
    fill();
    aegraph();
    engraph();
}

void OscillatorWindow::setTabs() {
    const int mode = state().OscillatorCountMode;
    // Any mode other than one or two oscillators is four, as everywhere else in the patch editors.
    const bool second = mode != 0 && mode != 1;
    const bool third = mode != 0;
    SSPanel1[1]->setVisible(second);
    SSPanel1[2]->setVisible(third);
    SSPanel1[3]->setVisible(second);
}

void OscillatorWindow::fill() {
    const OscillatorParams& o = state().Osc[k];
    // The number of cells sets the count, so the arrays may be longer. The five cells of ampmode
    // take the elements 0 to 4, and the elements 5 and 6 behind them go to the two source lists.
    const auto show = [](auto& cells, const auto& values) {
        for (size_t i = 0; i < cells.size(); ++i)
            cells[i]->setText(QString::number(values[i]));
    };
    show(amptime, o.AmpEnvRates);
    show(amplev, o.AmpEnvLevels);
    show(ampmode, o.AmpModParams);
    asrc1->setCurrentIndex(o.AmpModParams[5]);
    asrc2->setCurrentIndex(o.AmpModParams[6]);
    show(filter, o.FilterParams);
    fsrc1->setCurrentIndex(o.FilterParams[5]);
    fsrc2->setCurrentIndex(o.FilterParams[6]);
    show(envtime, o.Env1Rates);
    show(envlev, o.Env1Levels);
    show(envmod, o.Env1ModParams);
    show(pitch, o.PitchParams);
    // The bend range takes element 5 here, which moves the pitch sources to 6 and 7, one place
    // further than in the amplitude and filter arrays.
    pbend->setCurrentIndex(o.PitchParams[5]);
    psrc1->setCurrentIndex(o.PitchParams[6]);
    psrc2->setCurrentIndex(o.PitchParams[7]);
    show(lfo1, o.Lfo1Params);
    las->setCurrentIndex(o.Lfo1Params[6]);
    lfo1s->setChecked(o.Lfo1Params[SyncElement] != 0);
    ladm->setCurrentIndex(o.Lfo1Params[8]);
    larm->setCurrentIndex(o.Lfo1Params[9]);
    show(lfo2, o.Lfo2Params);
    lbs->setCurrentIndex(o.Lfo2Params[6]);
    lfo2s->setChecked(o.Lfo2Params[SyncElement] != 0);
    lbdm->setCurrentIndex(o.Lfo2Params[8]);
    lbrm->setCurrentIndex(o.Lfo2Params[9]);
    show(abpan, o.AbPanParams);
    for (int bus = 0; bus < 4; ++bus)
        b[bus]->setText(o.OscBusFlags[bus] != 0 ? "ON" : "OFF");
}

void OscillatorWindow::aegraph() {
    const OscillatorParams& o = state().Osc[k];
    const auto s = amplitudeThumbnail(o.AmpEnvRates, o.AmpEnvLevels);
    // Only the envelope's lines are replaced; the axes stay as the constructor gave them. The
    // fourth of the five lines is broken, whereas engraph breaks the second of its six.
    Picture2->setSegments({{s[0]}, {s[1]}, {s[2]}, {s[3], Qt::DashDotDotLine}, {s[4]}});
}

void OscillatorWindow::engraph() {
    const OscillatorParams& o = state().Osc[k];
    const auto s = envelope1Thumbnail(o.Env1Rates, o.Env1Levels);
    Picture1->setSegments({{s[0]}, {s[1], Qt::DashDotDotLine}, {s[2]}, {s[3]}, {s[4]}, {s[5]}});
}

void OscillatorWindow::listClick(QComboBox* list) {
    // Built anew on each call because it holds this window's own list pointers: a static table
    // would keep those of the first window that used it. Choosing position 3 in asrc1 of the
    // window with k = 1 sends parameter 119 with 3 for oscillator 1. Where the help is null, the
    // help line stays as it is.
    const struct {
        QComboBox* list;
        int parameter;
        const char* help;
    } lists[] = {
        {asrc1, Asrc1Parameter, nullptr},
        {asrc2, Asrc2Parameter, nullptr},
        {fsrc1, Fsrc1Parameter, nullptr},
        {fsrc2, Fsrc2Parameter, nullptr},
        {pbend, PbendParameter, "Pitch Bend Wheel Range"},
        {psrc1, Psrc1Parameter, nullptr},
        {psrc2, Psrc2Parameter, nullptr},
        {las, LasParameter, "LFO Shapes"},
        {ladm, LadmParameter, "Depth Modulation Source"},
        {larm, LarmParameter, "Rate Modulation Source"},
        {lbs, LbsParameter, "LFO Shapes"},
        {lbdm, LbdmParameter, "Depth Modulation Source"},
        {lbrm, LbrmParameter, "Rate Modulation Source"},
    };
    for (const auto& entry : lists) {
        if (entry.list != list) continue;
        if (entry.help) Label1->setText(entry.help);
        // Qt gives -1 for a list without a current entry, and then nothing is sent.
        const int position = list->currentIndex();
        // The sender codes "GLB" as "-1" and writes the position into oscillator k's table.
        if (position >= 0) SendPatchParameter(WsSending::Send, this, entry.parameter, position, k);
        return;
    }
}

// Called by the event filter, which withholds the press from the box. The box therefore still
// shows the old state, and the new one is its opposite.
void OscillatorWindow::syncMouseDown(int lfo) {
    QCheckBox* box = lfo == 0 ? lfo1s : lfo2s;
    const bool ticked = !box->isChecked();
    // The box and the table take the new state on the press that sends it, so a press dragged off the
    // box leaves neither unlike the synthesizer.
    box->setChecked(ticked);
    SendPatchParameter(WsSending::Send, this, lfo == 0 ? Lfo1SyncParameter : Lfo2SyncParameter, ticked ? 1 : 0, k);
}

// The button's text is the only state read here, so it must be spelled exactly as fill writes it;
// a text other than "ON" counts as off. With k = 2 and bus 1 the parameter is 362 + 8 + 1 = 371.
void OscillatorWindow::busClick(int bus) {
    const bool on = b[bus]->text() != "ON";
    b[bus]->setText(on ? "ON" : "OFF");
    // The number names oscillator k itself; the sender keeps the flag in OscBusFlags.
    SendPatchParameter(WsSending::Send, this, BusParameterA + 4 * k + bus, on ? 1 : 0);
}

// The windows stand in the order of the panels in the constructor. Panels 0 and 3 open the same
// envelope windows as the two pictures. The dialogs are not told the oscillator: they rely on the
// EditOscillator set when this window was activated.
void OscillatorWindow::OpenPanel(int panel) {
    VelmoraForms& all = forms();
    forms::Form* const windows[9] = {all.env.get(),    all.cxampmd.get(), all.cxfilter.get(),
                                     all.enva.get(),   all.cxenvm.get(),  all.cxpitch.get(),
                                     all.cxlfo1.get(), all.cxlfo2.get(),  all.cxabpan.get()};
    if (panel >= 0 && panel < 9) bringUp(windows[panel]);
}

void OscillatorWindow::TabClick(int tab) {
    // The window's own tab has nothing to switch to.
    if (tab == k) return;
    VelmoraForms& all = forms();
    forms::Form* const windows[4] = {all.oscil1.get(), all.oscil2.get(), all.oscil3.get(), all.oscil4.get()};
    if (tab >= 0 && tab < 4) bringUp(windows[tab]);
}

bool OscillatorWindow::onKeyPress(int) {
    return true;
}

// Returning true keeps an event from the control and from its parents. The order of the tests
// matters: tabs carry a help text too and have to be recognized before the last line, which
// swallows clicks on labels with one.
bool OscillatorWindow::eventFilter(QObject* watched, QEvent* event) {
    // Forms watch the whole program for their key preview: only this window's own controls are ours.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this) return PlayingForm::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type == QEvent::Enter) {
        const QVariant help = watched->property("help");
        if (help.isValid()) Label1->setText(help.toString());
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return PlayingForm::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return PlayingForm::eventFilter(watched, event);
    // Qt sends a double click in place of the second press, so it counts as a press here and the
    // frame sinks again for the second click.
    const bool press = type != QEvent::MouseButtonRelease;
    const bool inside = widget->rect().contains(mouse->position().toPoint());

    for (int lfo = 0; lfo < 2; ++lfo)
        if (watched == (lfo == 0 ? lfo1s : lfo2s)) {
            // The press alone changes the box. Its release is swallowed as well, so QCheckBox sees
            // no left click that could toggle it a second time.
            if (type == QEvent::MouseButtonPress) syncMouseDown(lfo);
            return true; // the box toggles on the press alone
        }
    for (int tab = 0; tab < 4; ++tab)
        if (watched == SSPanel1[tab]) {
            // The frame rises on a release anywhere, but the tab acts only if the mouse is still
            // over it. Without the first part, a press dragged away would leave the tab sunken.
            SSPanel1[tab]->setFrameShadow(press ? QFrame::Sunken : QFrame::Raised);
            if (!press && inside) TabClick(tab);
            return true;
        }
    for (int panel = 0; panel < 9; ++panel)
        if (watched == Image1[panel] || captionLabels[panel].contains(watched)) {
            // The panel's frame moves even if a caption was clicked, while the test for the
            // release uses the rectangle of the widget that took the press: letting go over a
            // neighbouring caption opens nothing.
            Image1[panel]->setFrameShadow(press ? QFrame::Sunken : QFrame::Raised);
            if (!press && inside) OpenPanel(panel);
            return true;
        }
    // A click on a value cell does nothing, not even on its panel.
    return watched->property("help").isValid() && qobject_cast<QLabel*>(watched) != nullptr;
}

} // namespace velmora
