/*
 * Runs a family of slider dialogs for one oscillator's parameters, all built from layout tables
 * that give each slider its range, table element and parameter number. Values flow from the patch
 * tables to the sliders in loadSliders, called by showData on activation and on patch changes, and
 * back out through vsChange, which sends one parameter. showData also remembers the loaded values
 * for "Restore". The oscillator settings dialog replaces loading and sending, because its values
 * are separate fields and its parameter numbers differ for each oscillator.
 */
#include "velmora/patch/ModulationDialog.h"

#include "platform/forms/FillingControls.h"
#include "platform/forms/ScreenHeight.h"
#include "platform/forms/Twips.h"
#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/patch/PatchSender.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace velmora {

namespace {

using forms::twipRect;
using forms::twipsToPixels;

// Guards the index into the four oscillator tables. Loading does nothing for other values, so the
// sliders keep what they showed.
bool modulationDialogIsOscillator(int k) {
    return k >= 0 && k < 4;
}

// Each field gives its own plain function, which a layout can hold as a pointer. The result points
// into the live table of oscillator k, with no check of k, so the caller has to test it first.
template <auto Field> int* arrayOf(PatchTables& patch, int k) {
    return (patch.Osc[k].*Field).data();
}

using O = OscillatorParams;

// Shared by the groups whose elements 3 and 4 are the source amounts. The parameter 0 is filled in
// by withParameter, since each group has its own numbers.
const ModulationSlider AmountSrc1{"Src1", "Source Amount 1", -127, 127, 3, 0};
const ModulationSlider AmountSrc2{"Src 2", "Source Amount 2", -127, 127, 4, 0};

// Works on a copy, so the shared slider definitions stay unchanged.
ModulationSlider withParameter(ModulationSlider slider, int parameter) {
    slider.parameter = parameter;
    return slider;
}

// Has no element function, because the four values are single fields of the oscillator and not an
// array. ModulationDialog::loadSliders would call that null pointer, so this layout needs the
// override in cxosc.
const ModulationDialogLayout& oscillatorSettingsLayout() {
    // The parameters are those of oscillator A; the dialog adds 7 for each oscillator after it.
    static const ModulationDialogLayout layout{
        "",
        nullptr,
        {{"Lev", "Level - Scales the Setting of AmpEnv", 0, 99, 0, 150},
         {"SmT", "Osc base pitch in Semitones", -24, 24, 1, 151},
         {"FnT", "Fine Tuning offsets the base pitch in cents.", -99, 99, 2, 152},
         {"TSp", "Tuning Slope - the pitch change char.", -100, 100, 3, 153}},
        2685,
        3525,
        false,
        false,
        false};
    return layout;
}

// The third oscillator (k = 2) has its level at 150 + 7 * 2 = 164, and the fourth has its slope at
// 153 + 7 * 3 = 174.
constexpr int OscillatorParameterStep = 7;
// Index of the slope slider in the layout and in vs and sv. Its label shows slopeText and not the
// plain number.
constexpr int SlopeSlider = 3;

// Slider columns and the rows under them, in twips.
constexpr int SliderTop = 270;
constexpr int SliderWidth = 435;
constexpr int SliderHeight = 2145;
constexpr int ShortSliderHeight = 1935; // the last two of a five- or six-slider row start lower
constexpr int ModulationDialogRowHeight = 255;
constexpr int ButtonHeight = 300;
constexpr int Margin = 60;

} // namespace

// The rows must stand in the order of the ModulationGroup values, as the group is used directly as
// the index. Each slider lists header, help, minimum, maximum, table element and parameter number.
// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const ModulationDialogLayout& modulationDialogLayout(ModulationGroup group) {
    static const ModulationDialogLayout layouts[] = {
        {"Patch Filter",
         &arrayOf<&O::FilterParams>,
         {{"Cut", "Initial Cutoff", 0, 99, 0, 93},
          {"Exct", "Exciter Amount", 0, 99, 1, 95},
          {"KbT", "Keyboard Tracking", -127, 127, 2, 94},
          withParameter(AmountSrc1, 97),
          withParameter(AmountSrc2, 99)},
         3090,
         3225,
         false,
         true,
         false},
        {"Amplitude Modulation",
         &arrayOf<&O::AmpModParams>,
         {{"AVM", "Attack Velocity Modulation", -127, 127, 0, 123},
          {"VEA", "Velocity Env Amount", -127, 127, 1, 118},
          {"EKM", "Envelope keyboard Modulation", -127, 127, 2, 124},
          withParameter(AmountSrc1, 120),
          withParameter(AmountSrc2, 122)},
         3090,
         3225,
         false,
         false,
         false},
        {"Envelope 1 Modulation",
         &arrayOf<&O::Env1ModParams>,
         {{"AVM", "Attack Velocity Modulation", -127, 127, 0, 347},
          {"VEA", "Velocity Env Amount", -127, 127, 1, 109},
          {"EKM", "Envelope keyboard Modulation", -127, 127, 2, 348}},
         2025,
         3825,
         true,
         false,
         true},
        {"Pitch Modulation",
         &arrayOf<&O::PitchParams>,
         {{"RAm", "Pitch Ramp Amount", -127, 127, 0, 86},
          {"RTm", "Pitch Ramp Time", 0, 100, 1, 87},
          {"VAm", "Ramp Velocity Amount", -127, 127, 2, 88},
          withParameter(AmountSrc1, 90),
          withParameter(AmountSrc2, 92)},
         3090,
         3225,
         false,
         false,
         false},
        {"Low Freq Oscillator 1",
         &arrayOf<&O::Lfo1Params>,
         {{"Rt", "Speed Rate", 0, 127, 0, 125},
          {"Amt", "Initial Amount", 0, 127, 1, 126},
          {"Dly", "Delay", 0, 99, 2, 129},
          {"Fade", "Fade-in Time", 0, 99, 3, 130},
          {"DMA", "Depth Modulation Amount", -127, 127, 4, 132},
          {"RMA", "Rate Modulation Amount", -127, 127, 5, 134}},
         3165,
         3225,
         false,
         false,
         false},
        {"Low Freq Oscillator 2",
         &arrayOf<&O::Lfo2Params>,
         {{"Rt", "Speed Rate", 0, 99, 0, 135},
          {"Amt", "Initial Amount", 0, 127, 1, 136},
          {"Dly", "Delay", 0, 99, 2, 139},
          {"Fade", "Fade-in Time", 0, 99, 3, 140},
          {"DMA", "Depth Modulation Amount", -127, 127, 4, 142},
          {"RMA", "Rate Modulation Amount", -127, 127, 5, 144}},
         3165,
         3225,
         false,
         false,
         false},
        // The headers and help texts are those the dialog has always shown.
        {"A-B Pan",
         &arrayOf<&O::AbPanParams>,
         {{"AVM", "Velocity Env Amount", -127, 127, 0, 145},
          {"VEA", "Envelope keyboard Modulation", -127, 127, 1, 146}},
         1560,
         3630,
         true,
         false,
         false},
    };
    return layouts[int(group)];
}

// Lays the dialog out from the bottom up: buttons, help line, value row, then the sliders in the
// height that is left. Sliders, labels and layout entries share one index, on which loading,
// sending and help depend.
ModulationDialog::ModulationDialog(const ModulationDialogLayout& layout, bool toolWindow) : m_layout(layout) {
    setWindowTitle(layout.caption);
    // No close box: "Done" is the way out.
    setWindowFlags((toolWindow ? Qt::Tool : Qt::Window) | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twipsToPixels(layout.widthTwips), twipsToPixels(layout.heightTwips));
    auto* central = new QWidget(this);
    central->setObjectName("background");
    setCentralWidget(central);
    // The background, the sliders and both labels are watched for the pointer entering them, which
    // drives the help line.
    central->installEventFilter(this);

    const int n = int(layout.sliders.size());
    const int width = layout.widthTwips;
    const int height = layout.heightTwips;
    // For "Amplitude Modulation", 3225 high with one button row, the buttons start at 3225 - 60 -
    // 300 = 2865, the help line at 2580 and the values at 2295.
    const int buttonsTop = height - Margin - ButtonHeight * (layout.buttonsStacked ? 2 : 1);
    const int helpTop = buttonsTop - ModulationDialogRowHeight - 30;
    const int valuesTop = helpTop - ModulationDialogRowHeight - 30;
    // Whole twips: five sliders in a width of 3090 get (3090 - 120) / 5 = 594 each.
    const int column = (width - 2 * Margin) / n;

    QStringList headers;
    for (const ModulationSlider& slider : layout.sliders)
        headers << slider.header;
    Label1 = new QLabel(headers.join("  "), central);
    Label1->setGeometry(twipsToPixels(Margin), 0, twipsToPixels(width - 2 * Margin),
                        twipsToPixels(SliderTop));
    Label1->installEventFilter(this);

    for (int i = 0; i < n; ++i) {
        const ModulationSlider& spec = layout.sliders[i];
        // The height is also limited to the room under the headers. With the values at 2295 that
        // room is 2295 - 270 - 30 = 1995, so the normal sliders shrink from 2145 to 1995, while
        // the short ones keep 1935 and start 60 lower.
        const bool shortSlider = n >= 5 && i >= n - 2;
        const int sliderHeight =
            std::min(shortSlider ? ShortSliderHeight : SliderHeight, valuesTop - SliderTop - 30);
        // Centres the slider in its column: for a column of 594 it is set in by (594 - 435) / 2 =
        // 79.
        const int x = Margin + column * i + (column - SliderWidth) / 2;
        auto* slider = new QSlider(Qt::Vertical, central);
        slider->setRange(spec.minimum, spec.maximum);
        slider->setGeometry(twipRect(x, valuesTop - 30 - sliderHeight, SliderWidth, sliderHeight));
        slider->installEventFilter(this);
        auto* value = new QLabel("0", central);
        value->setAlignment(Qt::AlignCenter);
        value->setFrameStyle(QFrame::Box | QFrame::Plain);
        value->setGeometry(twipRect(Margin + column * i, valuesTop, column - 15, ModulationDialogRowHeight));
        // The help text travels with the value label, and eventFilter looks it up there by the
        // slider's index.
        value->setProperty("help", QString(spec.help));
        vs << slider;
        sv << value;
        // Releasing the handle sends the value once more, even if it has not changed since the
        // last move. vsChange is called through the object, so a derived dialog's override is the
        // one that runs.
        connect(slider, &QSlider::valueChanged, this, [this, i] { vsChange(i); });
        connect(slider, &QSlider::sliderReleased, this, [this, i] { vsChange(i); });
    }

    Label2 = new QLabel(central);
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setStyleSheet("color: blue;");
    Label2->setGeometry(0, twipsToPixels(helpTop), twipsToPixels(width), twipsToPixels(ModulationDialogRowHeight));
    Label2->installEventFilter(this);

    SSCommand1 = new QPushButton("Restore", central);
    SSCommand2 = new QPushButton("Done", central);
    if (layout.buttonsStacked) {
        SSCommand1->setGeometry(twipRect(Margin, buttonsTop, width - 2 * Margin, ButtonHeight));
        SSCommand2->setGeometry(
            twipRect(Margin, buttonsTop + ButtonHeight, width - 2 * Margin, ButtonHeight));
    } else {
        const int half = (width - 2 * Margin) / 2;
        SSCommand1->setGeometry(twipRect(Margin, buttonsTop, half, ButtonHeight));
        SSCommand2->setGeometry(twipRect(Margin + half, buttonsTop, half, ButtonHeight));
    }
    connect(SSCommand1, &QPushButton::clicked, this, [this] { SSCommand1Click(); });
    connect(SSCommand2, &QPushButton::clicked, this, [this] { SSCommand2Click(); });
}

// Registers for patch changes, so the sliders follow a patch that is altered while the dialog is
// loaded.
void ModulationDialog::onLoad() {
    stateChanges().showDataOn(this, *this, StateChange::Patch);
}

void ModulationDialog::onActivate() {
    showData();
}

// The inner block ends the filling before the values are remembered. Remembered is read from the
// sliders and not from the tables, so it holds values within the sliders' ranges.
void ModulationDialog::showData() {
    {
        const forms::WindowFill loading(this);
        loadSliders();
    }
    Remembered.clear();
    for (const QSlider* slider : vs)
        Remembered << slider->value();
}

// Each slider picks its value by its own element number, so the layout's order need not be that of
// the table. The label reads the slider back and so shows the value after the range limit.
void ModulationDialog::loadSliders() {
    const int k = state().EditOscillator;
    if (!modulationDialogIsOscillator(k)) return;
    const int* elements = m_layout.elements(state(), k);
    for (int i = 0; i < vs.size(); ++i) {
        vs[i]->setValue(elements[m_layout.sliders[i].element]);
        sv[i]->setText(QString::number(vs[i]->value()));
    }
}

// Updates the label and sends the one value for EditOscillator, read at the moment of the change.
void ModulationDialog::vsChange(int index) {
    const int value = vs[index]->value();
    sv[index]->setText(QString::number(value));
    VelmoraState& s = state();
    // Only the value sent is stored (the sender writes it back): the other sliders may still show
    // another oscillator or an older patch, and storing them would leave the tables unlike the
    // synthesizer.
    SendPatchParameter(WsSending::Send, this, m_layout.sliders[index].parameter, value, s.EditOscillator);
}

void ModulationDialog::SSCommand1Click() {
    // Every slider goes out at its remembered value, moved or not, so the synthesizer and the tables
    // both end where the last activation found them.
    for (int i = 0; i < vs.size() && i < Remembered.size(); ++i) {
        // Putting the slider back must not send by itself, as the loop below sends each value.
        const forms::WindowFill quiet(this, {vs[i]});
        vs[i]->setValue(Remembered[i]);
    }
    // Called directly, because setValue gives no signal for a slider that already stood at its
    // remembered value, and that one has to go out too.
    for (int i = 0; i < vs.size(); ++i)
        vsChange(i);
}

// Nothing is left to store or send here, since each change went out as it was made. The hidden
// dialog keeps its sliders until the next activation reloads them.
void ModulationDialog::SSCommand2Click() {
    hideForm();
}

bool ModulationDialog::onKeyPress(int) {
    return true;
}

// Shows a slider's help when the pointer enters it. For another kind of widget the cast gives
// null, which is not in vs, so the index is -1 and the clearing rules apply. The header and the
// help line clear the text only where the layout says so. The event is still passed on to the base
// class.
bool ModulationDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter) {
        const int slider = vs.indexOf(qobject_cast<QSlider*>(watched));
        if (slider >= 0)
            Label2->setText(sv[slider]->property("help").toString());
        else if (watched == forms::windowContent(this) || (watched == Label1 && m_layout.clearsHelpOverHeader) ||
                 (watched == Label2 && m_layout.clearsHelpOverHelpLine))
            Label2->clear();
    }
    return PlayingForm::eventFilter(watched, event);
}

// These dialogs differ just in the layout they pass; all behaviour comes from the base class.
cxfilter::cxfilter() : ModulationDialog(modulationDialogLayout(ModulationGroup::Filter)) {}
cxampmd::cxampmd() : ModulationDialog(modulationDialogLayout(ModulationGroup::AmpMod)) {}
cxenvm::cxenvm() : ModulationDialog(modulationDialogLayout(ModulationGroup::Env1Mod)) {}
cxpitch::cxpitch() : ModulationDialog(modulationDialogLayout(ModulationGroup::Pitch)) {}
cxlfo1::cxlfo1() : ModulationDialog(modulationDialogLayout(ModulationGroup::Lfo1)) {}
cxlfo2::cxlfo2() : ModulationDialog(modulationDialogLayout(ModulationGroup::Lfo2)) {}
cxabpan::cxabpan() : ModulationDialog(modulationDialogLayout(ModulationGroup::AbPan)) {}

// Gives the four sliders names of their own, in the layout's order: level, semitone, fine tuning,
// slope. They are the same objects as in vs, so the base class's code works on them too.
cxosc::cxosc() : ModulationDialog(oscillatorSettingsLayout(), false) {
    vsa = vs[0];
    vsb = vs[1];
    vsc = vs[2];
    vsd = vs[3];
}

// The oscillator is fixed here, before the base class loads the sliders that depend on it. A later
// change of SelectedOscillator does not redirect the open dialog until it is activated again.
void cxosc::onActivate() {
    m_oscillator = state().SelectedOscillator;
    ModulationDialog::onActivate();
}

// Replaces the element lookup with the oscillator's single fields. A slider holds whole numbers,
// so int() drops any fraction of the slope, while the label is made from the stored slope itself.
void cxosc::loadSliders() {
    const int k = m_oscillator;
    if (!modulationDialogIsOscillator(k)) return;
    const OscillatorParams& o = state().Osc[k];
    vsa->setValue(o.OscLevel);
    vsb->setValue(o.OscSemitone);
    vsc->setValue(o.OscFineTune);
    vsd->setValue(int(o.OscSlope));
    for (int i = 0; i < SlopeSlider; ++i)
        sv[i]->setText(QString::number(vs[i]->value()));
    sv[SlopeSlider]->setText(slopeText(o.OscSlope));
    setWindowTitle(QString("Oscillator %1 Settings").arg(k + 1));
}

// Sends without a separate oscillator argument, because the parameter number already tells it:
// fine tuning of the second oscillator is 152 + 7 = 159.
void cxosc::vsChange(int index) {
    VelmoraState& s = state();
    const int value = vs[index]->value();
    if (index != SlopeSlider) sv[index]->setText(QString::number(value));
    const int k = m_oscillator;
    if (!modulationDialogIsOscillator(k)) return;
    // The number names the oscillator itself; the sender writes the value back into the oscillator's
    // table, which the main window's cells show.
    SendPatchParameter(WsSending::Send, this, m_layout.sliders[index].parameter + OscillatorParameterStep * k, value);
    // The slope text is made from the table, so it can be set only after the send has written the
    // new value there.
    if (index == SlopeSlider) sv[SlopeSlider]->setText(slopeText(s.Osc[k].OscSlope));
}

} // namespace velmora
