/*
 * Shows and edits envelopes and their related values in three detail windows: one shared class
 * driven by a plan for VDF and VDA, and a separate one for PEG. Program values come in through
 * showData, which fills sliders, lists and labels from the state with their handlers held off. The
 * value labels are the working copy of an envelope: the graph draws from them and a dragged handle
 * writes to them, so a label has to be set before a redraw. Slider, list and switch edits are sent
 * at once through SetProgramParameter and its siblings, while a drag is sent once, on release. Tag
 * picks the oscillator in the VDF and VDA windows and must be set before their data is shown.
 */
#include "halvane/editors/EnvelopeEditors.h"

#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/editors/ProgramPopups.h"
#include "halvane/models/ProgramModel.h"
#include "platform/forms/FillingControls.h"
#include "platform/forms/ListChoice.h"
#include "platform/forms/TextColour.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>

namespace halvane {

namespace {

// Passed in place of an oscillator number, 0 or 1, to address the values both oscillators share.
// PEG sends its envelope with it and shows the same controls from ProgramCommonValues.
constexpr int kEnvelopeEditorsCommon = -1;
// Page step of PEG's eight common bars: a click beside the thumb moves the value by 10.
constexpr int kLargeStep = 10;
constexpr int kNotSelected = 0; // a vertical slider Tag no envelope value has

// Text on the tiled areas, then the envelope captions: teal for an unselected value, cyan for the
// one the vertical slider edits.
const QColor kOnTile(224, 224, 224), kCaptionTeal(0, 192, 192), kCaptionCyan(0, 255, 255);

// One string captions a whole group of four switches, so its spacing is what lines the names up
// with the boxes below. It appears twice, once per group.
const char* const kSwitchCaptions = " AT :         DT:          ST:         RT:";

X3ClickPanel* valueLabel(QWidget* parent, const QString& text = QStringLiteral("0")) {
    auto* label = new X3ClickPanel(text, parent, true);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(36);
    return label;
}

// Set to 1 in onLoad and back to 0 in onUnload, one entry per window.
void setLoadedFlag(int entry, int value) {
    state().WindowLoadedFlags[std::size_t(entry)] = value;
}

// Borrowed from the main window's tile, so forms().AMAIN and its TileB[2] must exist by the time
// an envelope window loads.
QPixmap editorBackground() {
    return forms().AMAIN->TileB[2]->pixmap();
}

// The numbers are control numbers, used directly as indexes into OscillatorValues. The eight
// envelope names start at 18 and so cover 18 to 25 in list order; the eight time switches start at
// 39 and cover 39 to 46. Reordering or inserting a name shifts which control each row edits.
const X3EnvelopeWindowPlan& vdfPlan() {
    static const X3EnvelopeWindowPlan plan = {
        "VDF ",
        X3WindowEntry::VDF,
        &X3VdfEnvelopeLayout(),
        {{11, 0, 99, "VDF Cutoff", "VDF Cutoff Frequency - Tonal Brightness"},
         {14, 0, 99, "EG Intensity", "Depth of Tonal Change Produced by VDF"},
         {16, 0, 99, "EG Time VelSn", "Key Velocity Affect on the Time of VDF"},
         {17, -99, 99, " Vel Sense", "Velocity Affect on VDF effect"},
         {13, -99, 99, "KBD Tracking", "Amount of Key Position Affect on VDF Effect"},
         {15, 0, 99, "EGTime KbTr", "Amount of Key Position Affect on VDF Time"}},
        18,
        {" Attack Time", " Attack Level", " Decay Time", " Break Point", " Slope Time", " Sustain Level",
         " Release Time", " Release Level"},
        12,
        57,
        58,
        true,
        {"OFF", "LOW", "HIGH", "All"},
        39,
        false,
        false,
    };
    return plan;
}

// Same shape as the VDF plan with seven envelope values, 32 to 38, as there is no release level,
// and switches 47 to 54. The controls 57 and 58 stand in the opposite order to the VDF plan,
// because each window edits its own tracking mode and has to carry the other's along.
const X3EnvelopeWindowPlan& vdaPlan() {
    static const X3EnvelopeWindowPlan plan = {
        "VDA ",
        X3WindowEntry::VDA,
        &X3VdaEnvelopeLayout(),
        {{29, -99, 99, "", "Affect of Key Velocity on Volume Change produced by VDA"},
         {31, 0, 99, "EG Time VelSn", "Affect of Key Velocity on Speed of VDA "},
         {28, -99, 99, "KBD Tracking", "Affect of Key Position on Volume Change by VDA"},
         {30, 0, 99, "EG Time KbTr", "Affect of Key Position on Speed of VDA "}},
        32,
        {" Attack Time", " Attack Level", " Decay Time", " Break Point", " Slope Time", " Sustain Level",
         " Release Time"},
        27,
        58,
        57,
        false,
        {"OFF", "LOW", "HIGH", "ALL"},
        47,
        true,
        true,
    };
    return plan;
}

// Sends the values of `handle` of a graph as its labels hold them, time first.
void sendHandle(const X3EnvelopeGraph& graph, int handle, int oscillator, const QObject* origin) {
    // Also covers a release with no handle held, given as a number outside the range, and a graph
    // whose reader was not set.
    if (handle < 0 || handle >= kX3EnvelopeHandleCount || !graph.readValue) return;
    // A negative control means the handle does not move on that axis: with levelControl -1 only
    // the time is sent.
    const X3EnvelopeHandleRule& rule = graph.layout().handles[std::size_t(handle)];
    for (int control : {rule.timeControl, rule.levelControl})
        if (control >= 0)
            SetProgramParameter(oscillator, control, graph.readValue(control), X3Sending::Send,
                                origin);
}

} // namespace

// ---- VDF and VDA ----

X3FilterAmpWindow::X3FilterAmpWindow(const X3EnvelopeWindowPlan& plan) : m_plan(plan) {
    // Only the widgets are made here. Key names, background and values follow in onLoad and
    // showData.
    buildLayout();
}

// Marks the area with a property instead of painting it: onLoad finds the marked widgets and gives
// them the tile. Without autoFillBackground the palette brush set there would not be painted.
QWidget* X3FilterAmpWindow::tiled(QWidget* parent) {
    auto* area = new QWidget(parent);
    area->setProperty("editorBackground", true);
    area->setAutoFillBackground(true);
    forms::setTextColour(area, kOnTile);
    return area;
}

void X3FilterAmpWindow::buildLayout() {
    // Either the whole window is tiled, or just the band and the value column are. The same flag
    // decides all three, so tiled areas are not nested.
    QWidget* central = m_plan.tiledWhole ? tiled(this) : new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 4);
    outer->setSpacing(4);

    // The band above the graph: key and mode of the keyboard tracking.
    QWidget* band = m_plan.tiledWhole ? new QWidget(central) : tiled(central);
    auto* top = new QHBoxLayout(band);
    top->setContentsMargins(6, 4, 6, 4);
    top->addWidget(new QLabel(QStringLiteral(" Key :"), band));
    Ckey = new QComboBox(band);
    top->addWidget(Ckey);
    top->addSpacing(16);
    top->addWidget(new QLabel(QStringLiteral("Mode:"), band));
    mde = new QComboBox(band);
    mde->addItems(m_plan.modeNames);
    top->addWidget(mde);
    top->addStretch();
    outer->addWidget(band);

    // The graph and, right of it, the envelope values with the slider that edits the selected one.
    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    en = new X3EnvelopeGraph(*m_plan.layout, central);
    // The graph reads the labels, not the state, so it follows a drag whose values have not been
    // sent yet.
    en->readValue = [this](int control) { return envelopeValue(control); };
    // A dragged handle moves its value labels, and the vertical slider when it edits one of them;
    // the values are sent when the handle is let go.
    en->writeValue = [this](int control, int value) {
        // A control without a value label in this window is ignored.
        if (!mw.count(control)) return;
        mw.at(control)->setText(QString::number(value));
        if (control != vsTag) return;
        // Holds off vs_Change for this move. Otherwise each step of a drag would be sent to the
        // program instead of the final value alone.
        const forms::WindowFill filling(this, {vs});
        vs->setValue(value);
    };
    middle->addWidget(en, 0, Qt::AlignTop);
    QWidget* side = m_plan.tiledWhole ? new QWidget(central) : tiled(central);
    auto* values = new QGridLayout(side);
    values->setContentsMargins(6, 2, 6, 2);
    values->setSpacing(1);
    int row = 0;
    for (const char* name : m_plan.envelopeNames) {
        // The position in the name list gives the control number: VDF's fourth name, Break Point,
        // is 18 + 3 = 21.
        const int index = m_plan.firstEnvelope + row;
        fp[index] = new X3ClickPanel(QString::fromLatin1(name), side);
        fp[index]->setFrameStyle(QFrame::NoFrame);
        mw[index] = valueLabel(side);
        values->addWidget(fp[index], row, 0);
        values->addWidget(mw[index], row, 1);
        // Caption and value are both click targets for selecting the row.
        for (X3ClickPanel* label : {fp[index], mw[index]})
            connect(label, &X3ClickPanel::clicked, this, [this, index] { selectEnvelopeValue(index); });
        ++row;
    }
    vs = new QSlider(Qt::Vertical, side);
    vs->setRange(0, 99);
    // The slider starts on the first envelope value, 18 for VDF and 32 for VDA. Its range stays 0
    // to 99 until selectEnvelopeValue sets the limits of the chosen control.
    vsTag = m_plan.firstEnvelope;
    // At this point row is the number of envelope values, so the slider spans the full height of
    // the column. The loop below relies on the same count before row is reset.
    values->addWidget(vs, 0, 2, row, 1);
    middle->addWidget(side, 1);
    outer->addLayout(middle);
    for (int index = m_plan.firstEnvelope; index < m_plan.firstEnvelope + row; ++index)
        forms::setTextColour(fp[index], kCaptionTeal);

    // The slider rows.
    auto* rows = new QGridLayout;
    rows->setContentsMargins(6, 0, 6, 0);
    row = 0;
    for (const X3EnvelopeSliderRow& r : m_plan.rows) {
        rows->addWidget(new QLabel(QString::fromLatin1(r.caption), central), row / 2, row % 2 * 3);
        auto* slider = new QSlider(Qt::Horizontal, central);
        slider->setRange(r.minimum, r.maximum);
        slider->setMinimumWidth(150);
        mv[r.index] = slider;
        md[r.index] = valueLabel(central);
        md[r.index]->setToolTip(QString::fromLatin1(r.tip));
        rows->addWidget(slider, row / 2, row % 2 * 3 + 1);
        rows->addWidget(md[r.index], row / 2, row % 2 * 3 + 2);
        // The control number is captured by value, since the handler runs long after this loop has
        // ended.
        connect(slider, &QSlider::valueChanged, this, [this, index = r.index](int value) { mv_Change(index, value); });
        connect(md[r.index], &X3ClickPanel::clicked, this, [this, index = r.index] { CycleSliderValue(mv.at(index)); });
        ++row;
    }
    outer->addLayout(rows);

    // The time switches: keyboard track, then velocity, each attack, decay, slope, release.
    auto* switches = new QGridLayout;
    switches->setContentsMargins(6, 0, 6, 0);
    for (int group = 0; group < 2; ++group) {
        switches->addWidget(new QLabel(QString::fromLatin1(kSwitchCaptions), central), 0, group * kSwitchesPerGroup,
                            1, kSwitchesPerGroup);
        for (int segment = 0; segment < kSwitchesPerGroup; ++segment) {
            // Numbers run through the first group and on into the second: group 1, segment 2 of
            // VDF is 39 + 4 + 2 = 45.
            const int index = m_plan.firstSwitch + group * kSwitchesPerGroup + segment;
            YTYC[index] = valueLabel(central, QStringLiteral(" "));
            YTYC[index]->setFixedWidth(24);
            switches->addWidget(YTYC[index], 1, group * kSwitchesPerGroup + segment);
            connect(YTYC[index], &X3ClickPanel::clicked, this, [this, index] { YTYC_Click(index); });
        }
    }
    outer->addLayout(switches);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(6, 0, 6, 0);
    bottom->addStretch();
    SSCommand1 = new QPushButton(QStringLiteral("Exit"), central);
    bottom->addWidget(SSCommand1);
    outer->addLayout(bottom);
    setCentralWidget(central);

    // Connected after the range and tag are set, so building the window does not send a value.
    connect(vs, &QSlider::valueChanged, this, [this](int value) { vs_Change(value); });
    forms::onEntryChosen(Ckey, [this](int position) { Ckey_Click(position); });
    forms::onEntryChosen(mde, [this](int position) { mde_Click(position); });
    // The one place a drag reaches the program; writeValue only changes what is displayed.
    connect(en, &X3EnvelopeGraph::released, this, [this] { Send_Env(); });
    connect(SSCommand1, &QPushButton::clicked, this, [this] { hideForm(); });
}

void X3FilterAmpWindow::onLoad() {
    // The key list has to be filled before showData can select an entry in it, and the
    // registration for program changes comes last, when the window is ready to be shown.
    setLoadedFlag(m_plan.loadedEntry, 1);
    {
        // Filling the list selects its first key: that is no choice of the user's.
        const forms::WindowFill quiet(this, {Ckey});
        // Cleared first so that loading the window again does not list the keys twice.
        Ckey->clear();
        Ckey->addItems(state().nameTables.NoteNamesFromC0);
    }
    const QPixmap background = editorBackground();
    // The areas are found by the mark tiled() left on them, so a new tiled area needs no extra
    // code here.
    for (QWidget* area : findChildren<QWidget*>())
        if (area->property("editorBackground").toBool()) {
            QPalette palette = area->palette();
            palette.setBrush(QPalette::Window, QBrush(background));
            area->setPalette(palette);
        }
    stateChanges().showDataOn(this, *this, X3StateChange::Program);
}

void X3FilterAmpWindow::onUnload() {
    setLoadedFlag(m_plan.loadedEntry, 0);
}

// Refreshes on every activation, which also picks up a Tag changed while another window was in
// front.
void X3FilterAmpWindow::onActivate() {
    showData();
}

void X3FilterAmpWindow::showData() {
    // Holds off the handlers of the whole window while it is filled, so displaying a program does
    // not send its values back as edits.
    const forms::WindowFill filling(this);
    // Tag 1 means the second oscillator and any other value the first. The title counts from one,
    // so Tag 1 shows as 2.
    const int o = Tag == 1 ? 1 : 0;
    setWindowTitle(QString::fromLatin1(m_plan.captionPrefix) + QString::number(o + 1) +
                   QStringLiteral(" - Program (") + QStringLiteral(")"));
    const auto& shown = state().OscillatorValues[std::size_t(o)];
    const QStringList& signs = state().nameTables.SignNames;
    // The bars' handlers do not run: each value label is written here.
    for (auto& [index, slider] : mv) {
        slider->setValue(shown[std::size_t(index)]);
        // Taken from the slider after it has limited the value: a stored 120 in a 0 to 99 row
        // shows as 99. The state itself is left as it was.
        md.at(index)->setText(QString::number(slider->value()));
    }
    // Must come before Lines(), because the graph reads its points from these labels.
    for (auto& [index, label] : mw)
        label->setText(QString::number(shown[std::size_t(index)]));
    Ckey->setCurrentIndex(shown[std::size_t(m_plan.keyControl)]);
    mde->setCurrentIndex(shown[std::size_t(m_plan.modeControl)]);
    // A switch value with no entry in SignNames leaves the label as it was instead of reading past
    // the list.
    for (auto& [index, label] : YTYC) {
        const int segment = shown[std::size_t(index)];
        if (segment >= 0 && segment < signs.size()) label->setText(signs.at(segment));
    }
    // Sets the position only; the range still belongs to the last selected value.
    if (mw.count(vsTag)) vs->setValue(shown[std::size_t(vsTag)]);
    Lines();
}

// Returns 0 for a control that has no label here, so the graph can ask for any control number.
int X3FilterAmpWindow::envelopeValue(int control) const {
    return mw.count(control) ? mw.at(control)->text().toInt() : 0;
}

void X3FilterAmpWindow::Lines() {
    en->redraw();
}

void X3FilterAmpWindow::Send_Env() {
    // Relies on the graph still naming the dragged handle when it signals the release. Time and
    // level of that handle are sent, the other handles are not.
    sendHandle(*en, en->draggedHandle(), Tag == 1 ? 1 : 0, this);
}

// Points the vertical slider at another envelope value. Range and position are set with vs_Change
// held off: moving from a value of 80 to a control limited to 50 would otherwise send 50 as if the
// user had chosen it.
void X3FilterAmpWindow::selectEnvelopeValue(int index) {
    for (auto& [i, caption] : fp)
        forms::setTextColour(caption, i == index ? kCaptionCyan : kCaptionTeal);
    const X3Limit limit = state().OscillatorLimits[std::size_t(index)];
    vsTag = index;
    // The range is set while filling too: a range that cuts the old value moves the slider.
    const forms::WindowFill filling(this, {vs});
    vs->setRange(limit.minimum, limit.maximum);
    vs->setValue(state().OscillatorValues[std::size_t(Tag == 1)][std::size_t(index)]);
}

void X3FilterAmpWindow::vs_Change(int value) {
    // For a plan that asks for a selection, tag 0 means no value is chosen and the movement is
    // dropped.
    if (m_plan.sliderNeedsSelection && vsTag == kNotSelected) return;
    // Label, then graph, then program: the redraw reads the label, so it would show the old curve
    // if it came first.
    if (mw.count(vsTag)) mw.at(vsTag)->setText(QString::number(value));
    Lines();
    SetProgramParameter(Tag == 1 ? 1 : 0, vsTag, value, X3Sending::Send, this);
}

void X3FilterAmpWindow::mv_Change(int index, int value) {
    md.at(index)->setText(QString::number(value));
    SetProgramParameter(Tag == 1 ? 1 : 0, index, value, X3Sending::Send, this);
}

void X3FilterAmpWindow::Ckey_Click(int position) {
    // A negative position means no entry is selected. Otherwise the position in the list is itself
    // the value that is stored.
    if (position < 0) return;
    SetProgramParameter(Tag == 1 ? 1 : 0, m_plan.keyControl, position, X3Sending::Send, this);
}

void X3FilterAmpWindow::mde_Click(int position) {
    if (position < 0) return;
    const int o = Tag == 1 ? 1 : 0;
    // Both tracking modes travel in one number, VDF's in the low four bits and VDA's in the high
    // four, so the other mode is read from the state and packed in unchanged. With VDF at 2 and
    // VDA at 3, the VDF window sends 2 + 16 * 3 = 50. Choosing 1 in the VDA window then sends 2 +
    // 16 * 1 = 18.
    const int other = state().OscillatorValues[std::size_t(o)][std::size_t(m_plan.otherModeControl)];
    SetKeyboardTrackModes(o, m_plan.modeInLowNibble ? position + 16 * other : other + 16 * position,
                          X3Sending::Send, this);
}

void X3FilterAmpWindow::YTYC_Click(int index) {
    const QStringList& signs = state().nameTables.SignNames;
    // The label's text is the current state: its place in SignNames gives 0, 1 or 2. From "-" the
    // step is (2 + 1) % 3 = 0, back to blank. A text not in the list counts as blank and so
    // becomes "+".
    X3ClickPanel* label = YTYC.at(index);
    // " " becomes "+", "+" becomes "-", "-" becomes " ".
    const int newState = (qMax(0, signs.indexOf(label->text())) + 1) % 3;
    SetEgTimeSwitch(Tag == 1 ? 1 : 0, index, newState, X3Sending::Send, this);
    if (newState < signs.size()) label->setText(signs.at(newState));
}

// The detail windows are hidden, not unloaded, when the user closes them.
void X3FilterAmpWindow::closeEvent(QCloseEvent* event) {
    // Refusing the event stops Qt from closing the window itself, and hideForm then takes it off
    // the screen. The Exit button and a double click end in the same call.
    event->ignore();
    hideForm();
}

// The key-playing base class handles the event first, so its own double-click behaviour is kept
// before the window goes.
void X3FilterAmpWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    X3KeyPlayingForm::mouseDoubleClickEvent(event);
    hideForm();
}

VDF::VDF() : X3FilterAmpWindow(vdfPlan()) {}

VDA::VDA() : X3FilterAmpWindow(vdaPlan()) {}

// ---- PEG ----

PEG::PEG() {
    setWindowTitle(QStringLiteral("Pitch EG"));
    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    en = new X3EnvelopeGraph(X3PitchEgEnvelopeLayout(), central);
    // As in the other windows the graph reads the labels, with 0 for a control that has no row.
    en->readValue = [this](int control) { return ma.count(control) ? ma.at(control)->text().toInt() : 0; };
    // A dragged handle moves its rows' bars and their labels, which the graph reads back; the
    // values are sent when it is let go.
    en->writeValue = [this](int control, int value) {
        if (!mv.count(control)) return;
        QScrollBar* bar = mv.at(control);
        {
            // The bar moves with its handler held off, so a drag does not send each step. That
            // handler would also have written the label, which is why the label is set by hand
            // below.
            const forms::WindowFill filling(this, {bar});
            bar->setValue(value);
        }
        // Read back from the bar, so the label and the graph get the value as limited by the bar's
        // range.
        ma.at(control)->setText(QString::number(bar->value()));
    };
    outer->addWidget(en, 0, Qt::AlignHCenter);

    auto* grid = new QGridLayout;
    // Control numbers in the common values, with the lowest value of each row; the highest is 99
    // for all. Times start at 0, levels and sensitivities at -99.
    const struct {
        int index;
        const char* caption;
        int minimum;
    } rows[] = {{10, " Start Level", -99},  {11, " Attack Time", 0},  {12, " Attack Level", -99},
                {13, " Decay Time", 0},     {14, " Release Time", 0}, {15, " Release Level", -99},
                {16, " Level Vel.Sen", -99}, {17, " Time Vel.Sen", -99}};
    int row = 0;
    for (const auto& r : rows) {
        // addRow stores the new label through the pointer into ma, so the entry exists before the
        // handler connected below can look it up.
        QScrollBar* bar = addRow(central, grid, row++, r.caption, r.minimum, 99, &ma[r.index]);
        bar->setPageStep(kLargeStep);
        mv[r.index] = bar;
        // The label is written first because the redraw reads it. Controls 10 to 15 form the
        // curve; the velocity sensitivities 16 and 17 do not change it and skip the redraw.
        connect(bar, &QScrollBar::valueChanged, this, [this, index = r.index](int value) {
            ma.at(index)->setText(QString::number(value));
            SetProgramParameter(kEnvelopeEditorsCommon, index, value, X3Sending::Send, this);
            if (index <= 15) en->redraw();
        });
    }
    // These belong to the oscillators, not to the common values. Both use control numbers 55 and
    // 56, so the bars and labels are kept in one map per oscillator; a single map would let the
    // second pair replace the first.
    const struct {
        int oscillator, index;
        const char* caption;
        int minimum;
    } emphasis[] = {{0, 55, " Emphasis 1", 0},
                    {0, 56, " Intensity 1", -99},
                    {1, 55, " Emphasis 2", 0},
                    {1, 56, " Intensity 2", -99}};
    for (const auto& e : emphasis) {
        auto& bars = e.oscillator == 0 ? mH1 : mH2;
        auto& labels = e.oscillator == 0 ? maH1 : maH2;
        QLabel* caption = nullptr;
        bars[e.index] = addRow(central, grid, row++, e.caption, e.minimum, 99, &labels[e.index], &caption);
        // Only the second oscillator's captions are kept, because showData hides that pair of rows
        // when the oscillator is not in use.
        if (e.oscillator == 1) captionsH2[e.index] = caption;
        connect(bars[e.index], &QScrollBar::valueChanged, this,
                [this, oscillator = e.oscillator, index = e.index](int value) {
                    (oscillator == 0 ? maH1 : maH2).at(index)->setText(QString::number(value));
                    SetProgramParameter(oscillator, index, value, X3Sending::Send, this);
                });
    }
    outer->addLayout(grid);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    SSCommand1 = new QPushButton(QStringLiteral("Exit"), central);
    bottom->addWidget(SSCommand1);
    outer->addLayout(bottom);
    setCentralWidget(central);
    connect(en, &X3EnvelopeGraph::released, this, [this] { Send_Env(); });
    connect(SSCommand1, &QPushButton::clicked, this, [this] { hideForm(); });
}

// Adds one line of caption, bar and value to the grid and returns the bar. The value label is
// handed back through valueLabel, which must not be null; captionLabel may be null when the caller
// has no use for the caption. Connecting the bar is left to the caller.
QScrollBar* PEG::addRow(QWidget* parent, QGridLayout* grid, int row, const char* caption, int minimum, int maximum,
                        QLabel** valueLabel, QLabel** captionLabel) {
    auto* title = new QLabel(QString::fromLatin1(caption), parent);
    title->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* bar = new QScrollBar(Qt::Horizontal, parent);
    bar->setRange(minimum, maximum);
    bar->setMinimumWidth(220);
    *valueLabel = new QLabel(QStringLiteral("0"), parent);
    (*valueLabel)->setMinimumWidth(32);
    grid->addWidget(title, row, 0);
    grid->addWidget(bar, row, 1);
    grid->addWidget(*valueLabel, row, 2);
    if (captionLabel) *captionLabel = title;
    return bar;
}

void PEG::closeEvent(QCloseEvent* event) {
    event->ignore();
    hideForm();
}

void PEG::onLoad() {
    setLoadedFlag(X3WindowEntry::PEG, 1);
    stateChanges().showDataOn(this, *this, X3StateChange::Program);
}

void PEG::onUnload() {
    setLoadedFlag(X3WindowEntry::PEG, 0);
}

void PEG::onActivate() {
    showData();
}

void PEG::showData() {
    const HalvaneState& s = state();
    // Holds off the bars' handlers for the whole fill. They would otherwise send every displayed
    // value back to the program.
    const forms::WindowFill filling(this);
    en->setScale(X3PitchEgEnvelopeLayout().scaleWidth, X3PitchEgEnvelopeLayout().scaleHeight);
    // The bars' handlers do not run: each value label is written here.
    const auto show = [](QScrollBar* bar, QLabel* label, int value) {
        bar->setValue(value);
        label->setText(QString::number(bar->value()));
    };
    for (auto& [index, bar] : mv)
        show(bar, ma.at(index), s.ProgramCommonValues[std::size_t(index)]);
    for (auto& [index, bar] : mH1)
        show(bar, maH1.at(index), s.OscillatorValues[0][std::size_t(index)]);
    for (auto& [index, bar] : mH2)
        show(bar, maH2.at(index), s.OscillatorValues[1][std::size_t(index)]);
    // The second oscillator's rows are shown in double mode only. Their values are filled in
    // either way, so they are current when the rows reappear.
    const bool secondPlays = s.ProgramCommonValues[kX3ModeControl] == kX3OscillatorModeDouble;
    for (auto& [index, bar] : mH2) {
        bar->setVisible(secondPlays);
        maH2.at(index)->setVisible(secondPlays);
        captionsH2.at(index)->setVisible(secondPlays);
    }
    // Comes last, once the labels the graph reads hold the new program's values.
    en->redraw();
}

void PEG::Send_Env() {
    // The pitch envelope is common to both oscillators, so the dragged handle's values go out
    // under the common number, not an oscillator's.
    sendHandle(*en, en->draggedHandle(), kEnvelopeEditorsCommon, this);
}

} // namespace halvane
