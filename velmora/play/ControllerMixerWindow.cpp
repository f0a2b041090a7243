/*
 * Builds a window of 16 sliders that send MIDI control changes, with lists that edit which
 * controller and channel each slider uses. The constructor makes the widgets and connects them,
 * then onLoad fills the lists from the names file and the program state. A slider move runs
 * through SliderValue to sendSlider, which reads the assignment from state() at that moment, so a
 * choice made in the lists takes effect with the next value sent. The panel clicks send the limits
 * by the same route after moving the slider without a second message. While the lists are
 * refilled, SettingsLoading is 1 and the Choose handlers store nothing.
 */
#include "velmora/play/ControllerMixerWindow.h"

#include "platform/forms/FileDialogSeam.h"
#include "platform/forms/FillingControls.h"
#include "platform/forms/ListChoice.h"
#include "platform/forms/TextColour.h"
#include "platform/forms/Twips.h"
#include "velmora/Forms.h"
#include "velmora/ProgramFolder.h"
#include "velmora/State.h"
#include "velmora/files/ControllerNames.h"
#include "velmora/files/ControllerSetFile.h"
#include "velmora/files/FileAccess.h"
#include "velmora/procedures/SettingsFile.h"
#include "velmora/play/ComputerKeyboard.h"

#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <algorithm>

namespace velmora {

namespace {

constexpr int SliderMax = 127;
constexpr int ColumnWidth = 32;
constexpr int LeftMargin = 8;
constexpr int NumbersTop = 68;
constexpr int PanelTop = 86;
constexpr int ControllerMixerPanelWidth = 30;
constexpr int PanelHeight = 170;
constexpr int CaptionHeight = 18;
constexpr int NameTop = PanelTop + PanelHeight + 4;
constexpr int NameHeight = 18;
constexpr int NameWidth = forms::twipsToPixels(405);
// Small enough that the caption "None" stands whole in the narrow box.
constexpr int NamePixelSize = 9;
constexpr int NameWidthPressed = forms::twipsToPixels(1305); // wide enough for the whole name

const QString ScrollText = QStringLiteral("Scroll");
const QString DropText = QStringLiteral("Drop");
const QString SetFilter = QStringLiteral("ini (*.cst)|*.cst|All files (*.*)|*.*|");

const QColor NameColour(Qt::cyan);
const QColor ChosenNameColour(Qt::yellow);

// The program's one file dialog, set up for controller sets; it opens in the current folder.
CommonDialog& controllerSetDialog(const QString& title, int flags) {
    // The dialog object is shared with the rest of the program, so every property a controller set
    // depends on is set again before each use.
    CommonDialog& dialog = programFileDialog();
    dialog.DefaultExt = "cst";
    dialog.FileName = "*.cst";
    dialog.Filter = SetFilter;
    dialog.DialogTitle = title;
    dialog.InitDir.clear();
    dialog.Flags = flags;
    return dialog;
}

// Slider 0 starts at 8 and slider 15 at 8 + 15 * 32 = 488. Passing Sliders itself gives 520, the
// edge just after the last column, which the constructor uses for the window's width.
int columnLeft(int slider) {
    return LeftMargin + slider * ColumnWidth;
}

} // namespace

// ---- MixerPanel ----

MixerPanel::MixerPanel(QWidget* parent) : QLabel(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
}

void MixerPanel::mousePressEvent(QMouseEvent* event) {
    // Any button reports pressed, but only the left one arms a click. The base handler is not
    // called, so the event stays accepted and does not travel on to the parent.
    m_clickPending = event->button() == Qt::LeftButton;
    emit pressed();
}

void MixerPanel::mouseReleaseEvent(QMouseEvent* event) {
    // A handler may unload the window and so destroy this panel (a message it shows runs the
    // window's deletion in its own loop): nothing of the panel is touched after that.
    const QPointer<MixerPanel> alive(this);
    // This goes out for every button and before clicked, so a name panel shrinks back even when
    // the mouse was let go outside it.
    emit released();
    if (!alive) return;
    const bool click =
        m_clickPending && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_clickPending = false;
    if (click) emit clicked();
}

// Qt delivers a double click as press, release, double click, release. The first release has
// already emitted clicked; clearing the flag here keeps the last one from emitting it again. No
// pressed is emitted for the second press, though its release still emits released.
void MixerPanel::mouseDoubleClickEvent(QMouseEvent* event) {
    m_clickPending = false;
    if (event->button() == Qt::LeftButton) emit doubleClicked();
}

// ---- micc ----

micc::micc() {
    setWindowTitle("Mixer-Controllers 1");
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(grey);
    setAutoFillBackground(true);

    auto* central = new QWidget(this);
    chs = new QComboBox(central);
    chs->setGeometry(LeftMargin, 8, 90, 24);
    kont = new QComboBox(central);
    kont->setGeometry(104, 8, 160, 24);
    cham = new QComboBox(central);
    cham->setGeometry(270, 8, 90, 24);
    ceep = new QPushButton(ScrollText, central);
    ceep->setGeometry(366, 8, 60, 24);

    hmx = new QLabel("Max 127", central);
    hmx->setGeometry(LeftMargin, 38, 56, 20);
    hsmx = new QScrollBar(Qt::Horizontal, central);
    hsmx->setGeometry(64, 40, 120, 16);
    // The range has to come before the value: a new scroll bar ends at 99 and would cut 127 down
    // to that. Both bars also get their values before their signals are connected, because
    // applyRange walks the vs pointers, which are not set until the loop below.
    hsmx->setRange(0, SliderMax);
    hsmx->setValue(SliderMax);
    hmn = new QLabel("Min 0", central);
    hmn->setGeometry(192, 38, 56, 20);
    hsmn = new QScrollBar(Qt::Horizontal, central);
    hsmn->setGeometry(248, 40, 120, 16);
    hsmn->setRange(0, SliderMax);
    hsmn->setValue(0);

    cex4 = new QPushButton("Exit", central);
    cex4->setGeometry(432, 8, 96, 24);
    csav = new QPushButton("Save Settings", central);
    csav->setGeometry(432, 36, 96, 24);

    for (int i = 0; i < Sliders; ++i) {
        sliderNumbers[i] = new QLabel(QString::number(i + 1), central);
        sliderNumbers[i]->setAlignment(Qt::AlignHCenter);
        sliderNumbers[i]->setGeometry(columnLeft(i), NumbersTop, ControllerMixerPanelWidth, 16);

        sv[i] = new MixerPanel(central);
        sv[i]->setGeometry(columnLeft(i), PanelTop, ControllerMixerPanelWidth, PanelHeight);
        sv[i]->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        sv[i]->setText("0");
        // The slider is a child of its panel and covers it from 3 down to 3 + 146 = 149 of 170
        // pixels. The strip left below holds the caption and is where the panel itself gets its
        // clicks.
        vs[i] = new QSlider(Qt::Vertical, sv[i]);
        vs[i]->setGeometry(3, 3, ControllerMixerPanelWidth - 6, PanelHeight - CaptionHeight - 6);
        vs[i]->setRange(0, SliderMax);
        vs[i]->setValue(0);
        // The window's keys play notes; the sliders move under the mouse only.
        vs[i]->setFocusPolicy(Qt::NoFocus);

        pdm[i] = new MixerPanel(central);
        pdm[i]->setGeometry(columnLeft(i), NameTop, NameWidth, NameHeight);
        // A child widget does not fill its own background by default; without this the dark colour
        // set below would not show behind the bright name.
        pdm[i]->setAutoFillBackground(true);
        QFont nameFont = pdm[i]->font();
        nameFont.setPixelSize(NamePixelSize);
        pdm[i]->setFont(nameFont);
        QPalette dark = pdm[i]->palette();
        dark.setColor(QPalette::Window, QColor(32, 32, 32));
        pdm[i]->setPalette(dark);
        colourNamePanel(i, NameColour);

        connect(vs[i], &QSlider::valueChanged, this, [this, i](int value) { SliderValue(i, value); });
        connect(sv[i], &MixerPanel::clicked, this, [this, i] { ValuePanelClick(i); });
        connect(sv[i], &MixerPanel::doubleClicked, this, [this, i] { ValuePanelDblClick(i); });
        connect(pdm[i], &MixerPanel::pressed, this, [this, i] { nameBoxPressed(i); });
        connect(pdm[i], &MixerPanel::released, this, [this, i] { nameBoxReleased(i); });
    }

    // This comes to 520 + 8 = 528 pixels wide, just where the Exit and Save Settings buttons end
    // (432 + 96), and 260 + 18 + 12 = 290 high.
    central->setMinimumSize(columnLeft(Sliders) + LeftMargin, NameTop + NameHeight + 12);
    setCentralWidget(central);

    QMenu* file = menuBar()->addMenu("File");
    file->addAction("Save C.C. Set as", this, &micc::SaveControllerSetFile);
    file->addAction("Load C.C. Set", this, &micc::LoadControllerSetFile);
    file->addSeparator();
    file->addAction("&Exit", this, &micc::Exit);
    adjustSize();

    // The slider shown, chosen again, is drawn as the chosen one again (a name panel pressed
    // meanwhile has turned it back); the lists set from here store nothing.
    forms::onEntryChosen(chs, [this](int slider) { ChooseSlider(slider); });
    forms::onEntryChosen(kont, [this](int controller) { ChooseController(controller); });
    forms::onEntryChosen(cham, [this](int channel) { ChooseChannel(channel); });
    connect(ceep, &QPushButton::clicked, this, &micc::ToggleMode);
    connect(hsmn, &QScrollBar::valueChanged, this, &micc::MinimumChanged);
    connect(hsmx, &QScrollBar::valueChanged, this, &micc::MaximumChanged);
    connect(cex4, &QPushButton::clicked, this, &micc::Exit);
    connect(csav, &QPushButton::clicked, this, &micc::SaveSettings);
}

void micc::onLoad() {
    for (int channel = 1; channel <= 16; ++channel)
        cham->addItem("M Chn." + QString::number(channel));
    VelmoraState& s = state();
    // The order matters from here: the controller names must be in kont before showAssignments
    // compares the stored numbers with its count, and the flag must cover both so that filling the
    // lists cannot overwrite the stored assignments.
    s.SettingsLoading = 1;
    QDir::setCurrent(programFolder());
    loadControllerNames();
    showAssignments();
    s.SettingsLoading = 0;
}

// If the file cannot be read, kont stays empty. The window still works: the name panels then show
// plain numbers and no controller entry is selected.
void micc::loadControllerNames() {
    // The same list the controller window shows; the file itself is made only by that window.
    if (const std::optional<QByteArray> file = readWholeFile(programFile(ControllerNamesFileName)))
        kont->addItems(controllerListEntries(parseControllerNames(*file)));
}

QString micc::controllerName(int controller) const {
    // A controller the list has no entry for (a list shortened by hand) shows its number.
    return controller >= 0 && controller < kont->count() ? kont->itemText(controller)
                                                         : QString::number(controller);
}

// Both callers hold SettingsLoading at 1 around this, since it clears and refills chs while the
// other lists change. It ends with all three lists on the first slider and leaves the slider
// positions alone.
void micc::showAssignments() {
    const VelmoraState& s = state();
    chs->clear();
    for (int i = 0; i < Sliders; ++i) {
        // A number beyond the list selects nothing: with 100 entries, controller 110 gives index
        // -1 here, while its name panel shows "110".
        kont->setCurrentIndex(s.MixerControllerNumbers[i] < kont->count() ? s.MixerControllerNumbers[i] : -1);
        chs->addItem("Slider " + QString::number(i + 1));
        pdm[i]->setText(controllerName(s.MixerControllerNumbers[i]));
    }
    kont->setCurrentIndex(s.MixerControllerNumbers[0] < kont->count() ? s.MixerControllerNumbers[0] : -1);
    chs->setCurrentIndex(0);
    cham->setCurrentIndex(s.MixerChannels[0]);
}

bool micc::onKeyPress(int) {
    return true;
}

// ---- sliders ----

void micc::sendSlider(int slider, int value) {
    // With channel 2, controller 7 and value 100 the message is B2h, 7, 100. The caption is set
    // first and changes even when SendControlChangeOn refuses the controller number.
    const VelmoraState& s = state();
    sv[slider]->setText(QString::number(value));
    SendControlChangeOn(s.MixerChannels[slider], s.MixerControllerNumbers[slider], value);
}

void micc::setSliderQuietly(int slider, int value) {
    // The guard lasts until the end of the function and must exist before setValue, whose
    // valueChanged would otherwise reach SliderValue and send. Callers send the value themselves,
    // so it goes out once, even when the slider already stood there.
    const forms::WindowFill filling(this, {vs[slider]});
    vs[slider]->setValue(value);
}

void micc::SliderValue(int slider, int value) {
    // In "Drop" mode the sliders do not track the thumb, so a new value arrives only when the thumb
    // is dropped; in "Scroll" mode every step of the thumb brings one.
    sendSlider(slider, value);
}

void micc::ValuePanelClick(int slider) {
    setSliderQuietly(slider, hsmn->value());
    sendSlider(slider, hsmn->value());
}

// The first half of a double click has already run ValuePanelClick, so the receiver gets the
// minimum and then the maximum.
void micc::ValuePanelDblClick(int slider) {
    setSliderQuietly(slider, hsmx->value());
    sendSlider(slider, hsmx->value());
}

void micc::applyRange() {
    // A minimum above the maximum turns the range round, so that both panel values stay reachable
    // and the slider always shows the value its panel sends.
    const int low = std::min(hsmn->value(), hsmx->value());
    // With the minimum at 100 and the maximum at 20 the range is 20 to 100: a click still sends
    // 100 and a double click 20. A slider pushed from 0 to 20 by this keeps its old caption, which
    // shows the last value sent.
    const int high = std::max(hsmn->value(), hsmx->value());
    // A value the new range moves is not sent.
    const forms::WindowFill filling(this);
    for (QSlider* slider : vs)
        slider->setRange(low, high);
}

void micc::MinimumChanged(int value) {
    applyRange();
    hmn->setText("Min " + QString::number(value));
}

void micc::MaximumChanged(int value) {
    applyRange();
    hmx->setText("Max " + QString::number(value));
}

void micc::ToggleMode() {
    // The button's caption is what decides the current mode, and MixerDropMode is only set to
    // match, so a change to the caption texts must keep this comparison working.
    const bool toDrop = ceep->text() == ScrollText;
    ceep->setText(toDrop ? DropText : ScrollText);
    MixerDropMode = toDrop ? 1 : 0;
    for (QSlider* slider : vs)
        slider->setTracking(!toDrop);
}

// ---- the lists ----

void micc::colourNamePanel(int slider, const QColor& colour) {
    forms::setTextColour(pdm[slider], colour);
}

void micc::ChooseSlider(int slider) {
    VelmoraState& s = state();
    // Clearing chs leaves it without a selection, so an index of -1 is possible; it must not reach
    // the arrays below.
    if (s.SettingsLoading == 1 || slider < 0 || slider >= Sliders) return;
    kont->setCurrentIndex(s.MixerControllerNumbers[slider] < kont->count() ? s.MixerControllerNumbers[slider]
                                                                           : -1);
    // All the panels are recoloured, so the one chosen before turns back without having to be
    // remembered.
    for (int i = 0; i < Sliders; ++i)
        colourNamePanel(i, i == slider ? ChosenNameColour : NameColour);
    cham->setCurrentIndex(s.MixerChannels[slider]);
}

void micc::ChooseController(int controller) {
    VelmoraState& s = state();
    const int slider = chs->currentIndex();
    if (s.SettingsLoading == 1 || controller < 0 || slider < 0) return;
    // The list position is the controller number itself, so the entries must stay in number order.
    // Nothing is sent here.
    s.MixerControllerNumbers[slider] = controller;
    pdm[slider]->setText(kont->itemText(controller));
}

void micc::ChooseChannel(int channel) {
    VelmoraState& s = state();
    const int slider = chs->currentIndex();
    if (s.SettingsLoading == 1 || channel < 0 || slider < 0) return;
    // Channels are stored from 0: "M Chn.10" is entry 9 and goes out with status B9h.
    s.MixerChannels[slider] = channel;
}

void micc::nameBoxPressed(int slider) {
    // The widened panel reaches over its right-hand neighbours, which were created later and so
    // lie above it until it is raised.
    pdm[slider]->raise();
    pdm[slider]->resize(NameWidthPressed, NameHeight);
    colourNamePanel(slider, ChosenNameColour);
}

void micc::nameBoxReleased(int slider) {
    pdm[slider]->resize(NameWidth, NameHeight);
    colourNamePanel(slider, NameColour);
}

// ---- controller sets ----

void micc::SaveControllerSetFile() {
    const VelmoraState& s = state();
    ControllerSet set;
    set.controllers = s.MixerControllerNumbers;
    set.channels = s.MixerChannels;
    // The text is made before the dialog opens, so the file gets the assignments as they were when
    // the menu entry was chosen.
    const QByteArray text = controllerSetFileText(set);

    CommonDialog& dialog =
        controllerSetDialog("Save C.Controller Set", forms::FileMustExist | forms::OverwritePrompt);
    if (dialog.ShowSave()) dialog.writeChosenFile(text);
}

void micc::LoadControllerSetFile() {
    VelmoraState& s = state();
    if (!s.IniFileFolder.isEmpty()) QDir::setCurrent(s.IniFileFolder);

    CommonDialog& dialog = controllerSetDialog("Load C.Controller Set", forms::FileMustExist);
    if (!dialog.ShowOpen()) return;
    const std::optional<QByteArray> text = dialog.readChosenFile();
    if (!text) return;

    // The set starts out with the present assignments, so whatever takeControllerSetText leaves
    // untouched keeps its value.
    ControllerSet set;
    set.controllers = s.MixerControllerNumbers;
    set.channels = s.MixerChannels;
    takeControllerSetText(*text, set);
    s.MixerControllerNumbers = set.controllers;
    s.MixerChannels = set.channels;

    // The new assignments are already in the state, from which showAssignments reads. Loading a
    // set sends no message; each slider uses its new controller at its next move.
    s.SettingsLoading = 1;
    showAssignments();
    s.SettingsLoading = 0;
}

void micc::SaveSettings() {
    SaveSettingsFile();
    forms().md->ShowSavedChoices();
}

void micc::Exit() {
    // The slider positions, mode and limits live in this window and go with it when it is
    // unloaded, while the assignments lie in the program state.
    if (state().WindowsMode == 1)
        hideForm();
    else
        unloadForm();
}

} // namespace velmora
