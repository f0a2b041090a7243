/*
 * Builds and runs the live controller window: two pads with controller sets and manual sliders, a
 * play channel, meters and a floating name chooser. The constructor makes and wires the widgets;
 * onLoad then fills them from the shared state and selects set 0 of each pad. Choosing a set
 * copies its controllers into the pad's current pair, which the manual sliders here and the pad
 * windows read when they send. Edits go into the state at once, and SaveSettings writes them to
 * the files. On closing, ExitMode decides between asking the user, going to the main window and
 * ending the program.
 */
#include "velmora/play/ControllerWindow.h"

#include "platform/forms/FillingControls.h"
#include "platform/forms/ListChoice.h"
#include "platform/forms/MessageSeam.h"
#include "platform/forms/ScreenHeight.h"
#include "platform/forms/Twips.h"
#include "platform/midi/MidiMessage.h"
#include "velmora/Forms.h"
#include "velmora/ProgramFolder.h"
#include "velmora/State.h"
#include "velmora/data/ShownName.h"
#include "velmora/files/ControllerNames.h"
#include "velmora/files/FileAccess.h"
#include "velmora/files/ItemFiles.h"
#include "velmora/procedures/SettingsFile.h"
#include "velmora/files/SettingsTextBox.h"
#include "velmora/PointerHints.h"
#include "velmora/WindowPlacement.h"
#include "velmora/midi/ProgressMeters.h"
#include "velmora/midi/ReceivePath.h"
#include "velmora/play/JoystickPadWindow.h"
#include "velmora/Message.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace velmora {

namespace {

// Each pad has this many controller sets. ChooseSet, ChooseChannel and ChooserDone test a set
// number against it before they index the per-set state, so a larger value here needs matching
// arrays there.
constexpr int SetCount = 4;
constexpr int ControllerValueMaximum = 127;
constexpr int ChooserWidth = forms::twipsToPixels(2295);
constexpr int ChooserNormalHeight = forms::twipsToPixels(2385);
constexpr int ChooserRenameHeight = forms::twipsToPixels(2715);
constexpr int MeterHeight = forms::twipsToPixels(765);

// These two texts carry meaning as well: ToggleAutoReset compares the button's caption with the
// first one to learn the present setting. The captions must therefore come from these constants,
// and the two must differ.
const QString AutoResetOnText = QStringLiteral("JS Auto Reset");
const QString AutoResetOffText = QStringLiteral("JS Auto R Off");

// Runs `action` when the left mouse button is released over the watched control.
class ClickFilter : public QObject {
public:
    // The watched control becomes the filter's QObject parent, so the filter lives as long as the
    // control and the bare `new` at the call sites needs no matching delete.
    ClickFilter(QWidget* control, std::function<void()> action)
        : QObject(control), m_action(std::move(action)) {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonRelease) return QObject::eventFilter(watched, event);
        // The event type was tested above, and the filter is installed on its own parent alone, so
        // both casts hold. A button let go outside the control's rectangle runs nothing, which
        // lets the user back out of a click.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const auto* control = static_cast<QWidget*>(watched);
        if (mouse->button() == Qt::LeftButton && control->rect().contains(mouse->position().toPoint()))
            m_action();
        return true; // the click is the control's: it does not go on to the window's background
    }

private:
    std::function<void()> m_action;
};

QLabel* controllerPanel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return label;
}

QSlider* controllerSlider(QWidget* parent) {
    auto* slider = new QSlider(Qt::Vertical, parent);
    slider->setRange(0, ControllerValueMaximum);
    slider->setValue(0);
    return slider;
}

// Selects `entry` of a list without running its change handling.
void selectQuietly(QComboBox* list, int entry) {
    // The guard is a named object so that it lasts until the function returns; as a temporary it
    // would be gone before setCurrentIndex ran.
    const forms::WindowFill quiet(list->window(), {list});
    list->setCurrentIndex(entry);
}

} // namespace

// Makes the widgets first and connects them afterwards. The channel list and the set lists stay
// empty here; onLoad fills them from the state.
joys::joys() {
    setWindowTitle("Velmora  ");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* pads = new QGridLayout;
    // buildPad also creates coma, Comr, cexa and cexb, which the connections and hints further
    // down use, so both pads have to be built before those lines.
    buildPad(0, central, pads, 0);
    buildPad(1, central, pads, 1);
    layout->addLayout(pads);

    auto* lower = new QHBoxLayout;
    auto* channelAndMeters = new QVBoxLayout;
    auto* channelRow = new QHBoxLayout;
    transmitLabel = new QLabel("JS 1 and JS 2 transmit:", central);
    chany = new QComboBox(central);
    cmr[0] = new QCheckBox("Meters", central);
    // Ticked before its toggled signal is connected, so this does not write ActivityMetersOn;
    // onLoad sets that value itself.
    cmr[0]->setChecked(true);
    channelRow->addWidget(transmitLabel);
    channelRow->addWidget(chany);
    channelRow->addWidget(cmr[0]);
    channelAndMeters->addLayout(channelRow);
    auto* meterRow = new QHBoxLayout;
    // Meter n stands for channel n + 1, and showMeters walks the same range. `bin` has 16 places,
    // so kMidiChannels must not exceed that.
    for (int meter = 0; meter < MidiioLib::kMidiChannels; ++meter) {
        bin[meter] = new QProgressBar(central);
        bin[meter]->setOrientation(Qt::Vertical);
        bin[meter]->setRange(0, ControllerValueMaximum);
        bin[meter]->setValue(0);
        bin[meter]->setTextVisible(false);
        bin[meter]->setFixedSize(12, MeterHeight);
        meterRow->addWidget(bin[meter]);
    }
    channelAndMeters->addLayout(meterRow);
    lower->addLayout(channelAndMeters);

    auto* tools = new QVBoxLayout;
    mctr = new QPushButton("Control Mixer", central);
    cex0 = new QPushButton("Midi Setup", central);
    Cows = new QPushButton("Velmora", central);
    Cows->setMinimumSize(160, 60);
    cowz = new QPushButton(central);
    cowz->hide();
    csav = new QPushButton("Save Settings", central);
    csav->hide();
    tools->addWidget(mctr);
    tools->addWidget(cex0);
    lower->addLayout(tools);
    lower->addWidget(Cows);
    layout->addLayout(lower);
    setCentralWidget(central);

    StatusBar1 = statusBar();
    StatusPanel[0] = new QLabel(this);
    StatusPanel[1] = new QLabel(this);
    StatusBar1->addWidget(StatusPanel[0]);
    StatusBar1->addWidget(StatusPanel[1], 1);

    // The controller chooser floats over the panel it edits, outside the layout.
    cntr = new QFrame(central);
    cntr->setFrameStyle(QFrame::Panel | QFrame::Raised);
    cntr->setAutoFillBackground(true);
    con = new QListWidget(cntr);
    Comx = new QPushButton("Done", cntr);
    Text2 = new QLineEdit(cntr);
    acceptSettingsFileCharactersOnly(Text2); // the name goes to joycont.ini
    cex3 = new QPushButton("Rename", cntr);
    auto* chooserLayout = new QGridLayout(cntr);
    chooserLayout->setContentsMargins(2, 2, 2, 2);
    chooserLayout->addWidget(con, 0, 0, 1, 2);
    chooserLayout->addWidget(Comx, 1, 0, 1, 2);
    chooserLayout->addWidget(Text2, 2, 0);
    chooserLayout->addWidget(cex3, 2, 1);
    // Puts the chooser into its closed form from the start: hidden, without the rename row and at
    // the normal height. It touches cntr, Text2 and cex3, so it can run only once they are made.
    HideChooser();

    QMenu* file = menuBar()->addMenu("&File");
    file->addAction("&Save Settings", QKeySequence("Ctrl+S"), this, &joys::SaveSettings);
    file->addAction("E&dit wavestat.ini File", this, [] { forms().rini->showForm(); });
    file->addAction("&Midi Setup", this, [] { forms().md->showForm(); });
    file->addAction("Open Velmora", QKeySequence("Ctrl+W"), this, &joys::SwitchToEditor);
    file->addSeparator();
    file->addAction("&Exit", this, [this] { unloadForm(); });
    QMenu* controllers = menuBar()->addMenu("&Controllers");
    controllers->addAction("Joystick Midi 1", QKeySequence(Qt::Key_F3), this,
                           [] { forms().jsk->showForm(); });
    controllers->addAction("Joystick Midi 2", QKeySequence(Qt::Key_F4), this,
                           [] { forms().jsk2->showForm(); });
    controllers->addAction("C. Controller Mixer Midi 1", QKeySequence(Qt::Key_F5), this,
                           [] { forms().micc->showForm(); });
    controllers->addSeparator();
    // A checkable action flips its own tick before its handler runs. TogglePcJoystick and
    // ToggleAutoReset therefore set the tick again from the value they store. The handlers hang on
    // the triggered signal, which setChecked does not emit, so this does not call them a second
    // time.
    PcJoystickMenu = controllers->addAction("PC Joystick Active", this, &joys::TogglePcJoystick);
    PcJoystickMenu->setCheckable(true);
    for (int pad = 0; pad < 2; ++pad) {
        AutoResetMenu[pad] = controllers->addAction(QString("Joystick %1 Auto Reset ON").arg(pad + 1), this,
                                                    [this, pad] { ToggleAutoReset(pad); });
        AutoResetMenu[pad]->setCheckable(true);
    }

    // The user's choice acts also on the channel shown: the keypad may have moved the play channel.
    forms::onEntryChosen(chany, [this](int channel) {
        if (channel >= 0) ChooseChannel(channel);
    });
    // The state keeps -1 for on and 0 for off, and stayOpen uses the same two values.
    connect(cmr[0], &QCheckBox::toggled, this, [](bool on) { state().ActivityMetersOn = on ? -1 : 0; });
    connect(Comx, &QPushButton::clicked, this, &joys::ChooserDone);
    // A left double click opens the entry's name; the other buttons neither open nor move it.
    forms::keepHighlightOnOtherButtons(con);
    connect(con, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { OpenRename(con->row(item)); });
    connect(cex3, &QPushButton::clicked, this, &joys::RenameEntry);
    connect(cexa, &QPushButton::clicked, this, [] { forms().jsk->showForm(); });
    connect(cexb, &QPushButton::clicked, this, [] { forms().jsk2->showForm(); });
    connect(mctr, &QPushButton::clicked, this, [] { forms().micc->showForm(); });
    connect(cex0, &QPushButton::clicked, this, [] { forms().md->showForm(); });
    connect(Cows, &QPushButton::clicked, this, &joys::SwitchToEditor);
    connect(Cows, &QPushButton::pressed, this, [this] { Cows->setIcon(cowz->icon()); });
    connect(csav, &QPushButton::clicked, this, &joys::SaveSettings);
    connect(coma, &QPushButton::clicked, this, [this] { ToggleAutoReset(0); });
    connect(Comr, &QPushButton::clicked, this, [this] { ToggleAutoReset(1); });
    // The LM, RM and value panels have filters of their own that consume the release. Without
    // that, the click that opens the chooser over a panel would go on to this filter and hide it
    // again.
    new ClickFilter(central, [this] { HideChooser(); });

    auto* hints = new PointerHints([this](const QString& text) { StatusPanel[1]->setText(text); }, this);
    const QString manualHint = "Check Wavestation Manual for information on Implementation of C.Controllers";
    hints->add(Comx, manualHint);
    hints->add(StatusBar1, manualHint);
    hints->add(con, "Select and press DONE, Double Click to Rename ");
    hints->add(Cows, "Open Velmora");
    hints->add(csav, "Save Settings for C. Controller Setup");
    hints->add(mctr, "Show Continuos Controller Tools and Sliders");
    hints->add(transmitLabel, "Midi Transmiting Channel for Notes and Controllers");
    hints->add(cex0, "Velmora Midi Interfeace Test and Setup");
    hints->add(cexa, "Joystick Grid 1 for Mouse-Joystick or PC Joystick ");
    hints->add(cexb, "Joystick Grid 2 for Mouse-Joystick");
    hints->add(cmr[0], "Graph of Midi in activity on chn 1 - 16");
    hints->add(coma, "State of C.Controler after a release of Mouse Buttons or PC Joystick ");
    hints->add(Comr, "State of C.Controler after a release of Mouse Buttons");
    for (int pad = 0; pad < 2; ++pad) {
        hints->add(conh[pad], "Click to select C.Controler for Right Mouse Button ");
        hints->add(conv[pad], "Click to select C.Controler for Left Mouse Button ");
        hints->add(sva[pad], "Click to Reset Controller Value");
        hints->add(svb[pad], "Click to Reset Controller Value");
        hints->add(vsaa[pad], QString("Change No. %1 Controller Value (LM)").arg(pad + 1));
        hints->add(vsbb[pad], QString("Change No. %1 Controller Value (RM)").arg(pad + 1));
    }
}

// Builds one pad's controls and stores them under index `pad`. The auto-reset and open buttons
// have no array: they go to coma and cexa for pad 0, and to Comr and cexb for pad 1. The lambdas
// capture `pad` by value, so each handler keeps its own pad after this method has returned.
void joys::buildPad(int pad, QWidget* parent, QGridLayout* grid, int column) {
    auto* box = new QVBoxLayout;
    padTitle[pad] = controllerPanel(QString("Joystick %1").arg(pad + 1), parent);
    padTitle[pad]->setAlignment(Qt::AlignCenter);
    conv[pad] = controllerPanel(" LM: ", parent);
    conh[pad] = controllerPanel(" RM: ", parent);
    snh[pad] = new QComboBox(parent);
    snh[pad]->setEditable(true);
    // Typing in the box renames a set and must not make a new one. With NoInsert, Enter adds no
    // fifth entry, and without a completer a half-typed name is not filled up to that of another
    // set.
    snh[pad]->setInsertPolicy(QComboBox::NoInsert);
    snh[pad]->setCompleter(nullptr);
    acceptSettingsFileCharactersOnly(snh[pad]->lineEdit()); // the set's name goes to wavestat.ini
    auto* autoReset = new QPushButton(AutoResetOnText, parent);
    auto* open = new QPushButton(QString("Joystick %1").arg(pad + 1), parent);
    (pad == 0 ? coma : Comr) = autoReset;
    (pad == 0 ? cexa : cexb) = open;
    box->addWidget(padTitle[pad]);
    box->addWidget(conv[pad]);
    box->addWidget(conh[pad]);
    box->addWidget(snh[pad]);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(autoReset);
    buttons->addWidget(open);
    box->addLayout(buttons);

    auto* sliders = new QGridLayout;
    vsaa[pad] = controllerSlider(parent);
    vsbb[pad] = controllerSlider(parent);
    sva[pad] = controllerPanel("0", parent);
    svb[pad] = controllerPanel("0", parent);
    sliders->addWidget(vsaa[pad], 0, 0, Qt::AlignHCenter);
    sliders->addWidget(vsbb[pad], 0, 1, Qt::AlignHCenter);
    sliders->addWidget(sva[pad], 1, 0);
    sliders->addWidget(svb[pad], 1, 1);
    auto* row = new QHBoxLayout;
    row->addLayout(box);
    row->addLayout(sliders);
    grid->addLayout(row, 0, column);

    new ClickFilter(conv[pad], [this, pad] { OpenChooser(pad, false); });
    new ClickFilter(conh[pad], [this, pad] { OpenChooser(pad, true); });
    new ClickFilter(sva[pad], [this, pad] { ResetManualController(pad, false); });
    new ClickFilter(svb[pad], [this, pad] { ResetManualController(pad, true); });
    forms::onEntryChosen(snh[pad], [this, pad](int set) {
        if (set >= 0) ChooseSet(pad, set);
    });
    // textEdited comes from the user's typing and not from setText, so the text RenameSet writes
    // back into the box does not call RenameSet again.
    connect(snh[pad]->lineEdit(), &QLineEdit::textEdited, this,
            [this, pad](const QString& name) { RenameSet(pad, name); });
    // Every user move of the thumb (drag, click on the track, wheel) sends; values set by code,
    // such as a pad's reset on release, do not.
    connect(vsaa[pad], &QSlider::actionTriggered, this,
            [this, pad] { ManualSliderMoved(pad, false, vsaa[pad]->sliderPosition()); });
    connect(vsbb[pad], &QSlider::actionTriggered, this,
            [this, pad] { ManualSliderMoved(pad, true, vsbb[pad]->sliderPosition()); });
}

// ---- Load, activation, closing ----

void joys::onLoad() {
    StartOfARun();
    VelmoraState& s = state();
    centreOnScreen(this);
    PcJoystickMenu->setChecked(true);
    s.PcJoystickActive = 1;
    s.ActivityMetersOn = -1;
    {
        // The constructor has already connected the controls, so the fills in this method run
        // under a WindowFill that keeps the change handlers still. That is also why
        // ActivityMetersOn is written directly above and not left to the box's handler.
        const forms::WindowFill quiet(this, {cmr[0]});
        cmr[0]->setChecked(true);
    }
    for (int pad = 0; pad < 2; ++pad) {
        // The button's caption and the menu's tick both follow PadAutoResetOff: 1 gives the off
        // caption and no tick, any other value the on caption and a tick. ToggleAutoReset later
        // reads the caption, so it has to agree with the state from here on.
        const bool off = s.PadAutoResetOff[pad] == 1;
        (pad == 0 ? coma : Comr)->setText(off ? AutoResetOffText : AutoResetOnText);
        AutoResetMenu[pad]->setChecked(!off);
    }

    {
        const forms::WindowFill quiet(this, {chany});
        chany->clear();
        for (int channel = 1; channel <= MidiioLib::kMidiChannels; ++channel)
            chany->addItem(QString("Chn.%1").arg(channel));
        // Nothing is selected until ChooseSet(0, 0) below brings in the channel stored for that
        // set.
        chany->setCurrentIndex(-1);
    }

    // Has to come before the ChooseSet calls: the LM and RM captions take their text from the name
    // list, and with the list empty they would show bare numbers.
    LoadControllerNames();

    for (int pad = 0; pad < 2; ++pad) {
        const forms::WindowFill quiet(this, {snh[pad]});
        snh[pad]->clear();
        for (int set = 0; set < SetCount; ++set)
            // Shown by the one rule for names; the settings file keeps the name's bytes.
            snh[pad]->addItem(shownName(s.ControllerSetNames[pad][set].toLatin1()));
        snh[pad]->setCurrentIndex(-1);
    }
    // ChooseSet returns at once while SettingsLoading is 1, so the flag is cleared first. Set 0
    // then becomes current in both pads, and pad 0's call also sets the play channel.
    s.SettingsLoading = 0;
    ChooseSet(0, 0);
    ChooseSet(1, 0);
    // The meters start at 0 with each showing of the window, and follow the keyboard pass-through.
    ClearActivityMeters();
    stateChanges().listen(this, StateChange::Meters, [this](forms::StateChanges::Kinds) { showMeters(); });
}

void joys::onActivate() {
    // The meters keep the fixed height the window gave them; nothing here changes it.
    // Without a joystick device the switch has nothing to switch: unavailable and unticked.
    const bool joystick = QFileInfo::exists(JoystickPadWindow::joystickDevicePath());
    PcJoystickMenu->setEnabled(joystick);
    // The tick shows device and switch together, while PcJoystickActive itself is left alone. With
    // the device gone the tick disappears; it returns at a later activation if the device is back
    // and the value is still 1.
    PcJoystickMenu->setChecked(joystick && state().PcJoystickActive == 1);
    if (m_setupOffered || forms().md->cbi[1]->count() > 0) return;
    // Set before the timer fires, so that another activation in the meantime does not queue a
    // second offer. The timer has this window as its context and is dropped if the window is
    // destroyed first.
    m_setupOffered = true;
    // Put up once this window's own showing is through, so that the window system's late
    // activation of this window does not land while the setup window is already up; not at all
    // when this window was closed meanwhile (the program is ending).
    QTimer::singleShot(0, this, [this] {
        if (!isRetired() && isVisible()) forms().md->showModal();
    });
}

// ExitMode becomes 2 before unloadForm, so that onQueryUnload neither asks its question nor ends
// the program.
void joys::SwitchToEditor() {
    state().ExitMode = 2;
    forms().f1->showForm();
    unloadForm();
    state().ActivityMetersOn = 0;
}

// onQueryUnload switches the meters off before it knows whether the window will close, and this
// undoes that when it does not. The false is handed straight on as the refusal to close.
bool joys::stayOpen() {
    state().ActivityMetersOn = cmr[0]->isChecked() ? -1 : 0;
    return false;
}

// ExitMode carries the decision: 0 asks the user, 1 ends the program, 2 leaves for the main
// window. Yes turns 0 into 2. No turns it into 1 and so runs on into the second test. When 2 is
// already set, as SwitchToEditor does, the close goes through without a question.
bool joys::onQueryUnload() {
    VelmoraState& s = state();
    s.ActivityMetersOn = 0;
    if (s.ExitMode == 0) {
        forms::MessageRequest question;
        question.text = "Do you want to switch to \r\nVelmora?";
        question.title = "Velmora";
        question.buttons = forms::Buttons::YesNo;
        question.icon = forms::Icon::Warning;
        question.defaultAnswer = forms::Answer::No;
        // Escape answers neither: the window stays, and the next close asks again.
        question.closesUnanswered = true;
        const forms::Answer answer = forms::showMessageBox(question);
        if (answer == forms::Answer::Unanswered) return stayOpen();
        if (answer == forms::Answer::Yes) {
            s.ExitMode = 2;
            forms().f1->showForm();
        } else {
            s.ExitMode = 1;
        }
    }
    if (s.ExitMode == 1) {
        // A library that could not be saved stops the end: everything stays as it was.
        if (!MayEndProgram()) {
            // Back to 0, or the next close would skip the question and go straight to ending the
            // program.
            s.ExitMode = 0;
            return stayOpen();
        }
        // Ending the program unloads this window too; the registry lets this close finish it.
        EndProgram();
    }
    return true;
}

// ---- Controller names ----

QString joys::nameListEntry(int controller) const {
    // A controller beyond the list (a shortened joycont.ini, a hand-edited settings file) shows
    // its number.
    if (controller >= 0 && controller < con->count()) return con->item(controller)->text();
    return QString::number(controller);
}

// An entry's row in `con` is its controller number, so the entries have to go in by file order.
// The list is cleared first for the default path too, because MakeDefaultControllerNames appends.
void joys::LoadControllerNames() {
    QDir::setCurrent(programFolder());
    con->clear();
    const QString path = programFile(ControllerNamesFileName);
    const std::optional<QByteArray> text = readWholeFile(path);
    m_namesBeyondList.clear();
    if (text && !text->isEmpty()) {
        const QStringList entries = parseControllerNames(*text);
        con->addItems(controllerListEntries(entries));
        // A file of 130 entries, for example, puts entries 0 to 127 into the list and keeps the
        // last two here. SaveControllerNames appends them after the list's rows, so 130 entries
        // are written again in the same order.
        m_namesBeyondList = entriesBeyondControllers(entries);
        return;
    }
    // The list shows the default names from here on, also when the file below is left as it is.
    const QByteArray defaults = MakeDefaultControllerNames();
    // Only a missing or empty file is replaced: one that is there but cannot be read now is the
    // user's list all the same, and stays.
    const QFileInfo file(path);
    if (!file.exists() || (file.isFile() && file.size() == 0)) writeOwnFile(path, defaults);
}

// The text is read back from the list just filled, so `con` must be empty on entry; rows already
// there would land in the default text ahead of the defaults.
QByteArray joys::MakeDefaultControllerNames() {
    con->addItems(defaultControllerNames());
    return controllerNamesText(controllerNames());
}

QStringList joys::controllerNames() const {
    QStringList entries;
    for (int entry = 0; entry < con->count(); ++entry)
        entries.append(con->item(entry)->text());
    return entries;
}

bool joys::SaveControllerNames() {
    QDir::setCurrent(programFolder());
    if (con->count() > 0) con->setCurrentRow(con->count() - 1);
    const QString path = programFile(ControllerNamesFileName);
    if (writeWholeFile(path, savedControllerNamesText(controllerNames() + m_namesBeyondList))) return true;
    ShowMessage(path + "\n" + FileNotWrittenText, "Velmora");
    return false;
}

// The name file is tried first, and when it fails the settings file is not attempted. A name file
// already written stays written when the settings file fails after it.
void joys::SaveSettings() {
    // A failed write ends the command: what follows would act as if everything had been saved.
    if (!SaveControllerNames() || !SaveSettingsFile()) return;
    forms().md->ShowSavedChoices();
}

// ---- Controller sets and the channel ----

void joys::ChooseSet(int pad, int set) {
    VelmoraState& s = state();
    if (s.SettingsLoading == 1 || set < 0 || set >= SetCount) return;
    // The list has to show the new set before ChooseChannel runs, because that method looks at pad
    // 0's list to see which set stores the channel. In the opposite order, a step from set 0 to
    // set 2 would write set 2's channel into set 0.
    selectQuietly(snh[pad], set);
    s.PadCurrentSet[pad] = set;
    s.PadLeftController[pad] = s.MouseLeftController[pad][set];
    s.PadRightController[pad] = s.MouseRightController[pad][set];
    if (pad == 0) {
        // Brings a stored channel outside 0 to 15 back into range, so 20 becomes 15. ChooseChannel
        // then writes the clamped number back into the set.
        const int channel = std::clamp(s.ControllerSetChannel[set], 0, MidiioLib::kMidiChannels - 1);
        selectQuietly(chany, channel);
        ChooseChannel(channel);
    }
    showControllerCaptions(pad);
}

void joys::showControllerCaptions(int pad) {
    const VelmoraState& s = state();
    conv[pad]->setText(" LM: " + nameListEntry(s.PadLeftController[pad]));
    conh[pad]->setText(" RM: " + nameListEntry(s.PadRightController[pad]));
}

// Channels count from 0, so "Chn.1" is 0. The number goes to PlayChannel and also into pad 0's
// current set, which is how it returns when that set is chosen again. Choosing a set on pad 1
// leaves the channel alone.
void joys::ChooseChannel(int channel) {
    VelmoraState& s = state();
    if (channel < 0 || channel >= MidiioLib::kMidiChannels) return;
    const int set = snh[0]->currentIndex();
    if (set >= 0 && set < SetCount) s.ControllerSetChannel[set] = channel;
    s.PlayChannel = channel;
}

// Runs with each edit of the text, so the list entry and the stored name change together while the
// user types. The set to rename is the one ChooseSet last recorded for this pad.
void joys::RenameSet(int pad, const QString& name) {
    VelmoraState& s = state();
    const int set = s.PadCurrentSet[pad];
    if (set < 0 || set >= snh[pad]->count()) return;
    // Renaming the shown entry rewrites the box's text; the user's cursor stays where it was.
    QLineEdit* box = snh[pad]->lineEdit();
    const int cursor = box->cursorPosition();
    snh[pad]->setItemText(set, name);
    box->setText(name);
    box->setCursorPosition(cursor);
    s.ControllerSetNames[pad][set] = name;
}

// ---- The controller chooser ----

void joys::OpenChooser(int pad, bool rightMouse) {
    const VelmoraState& s = state();
    const int controller = rightMouse ? s.PadRightController[pad] : s.PadLeftController[pad];
    // A controller without an entry, such as 130 in a list of 128, selects nothing, and "Done"
    // then leaves it unchanged.
    con->setCurrentRow(controller >= 0 && controller < con->count() ? controller : -1);
    QLabel* over = rightMouse ? conh[pad] : conv[pad];
    // The panel's corner is turned into the window content's coordinates, in which the chooser is
    // placed. raise() puts it above its sibling widgets, since it covers some of them.
    cntr->move(over->mapTo(forms::windowContent(this), QPoint(0, 0)));
    cntr->show();
    cntr->raise();
    // ChooserDone takes no arguments and learns from these two fields which caption and controller
    // to change. Opening the chooser over another panel while it is up simply redirects it.
    m_chooserTarget = pad;
    m_chooserRight = rightMouse;
}

void joys::ChooserDone() {
    VelmoraState& s = state();
    const int pad = m_chooserTarget;
    const int chosen = con->currentRow();
    // With no entry selected the controller stays as it was: -1 is no controller number.
    if (chosen >= 0) {
        if (m_chooserRight) {
            conh[pad]->setText(" RM: " + con->item(chosen)->text());
            s.PadRightController[pad] = chosen;
        } else {
            conv[pad]->setText(" LM: " + con->item(chosen)->text());
            s.PadLeftController[pad] = chosen;
        }
    }
    HideChooser();
    // The pair is stored in the set too, or the next ChooseSet would bring the old controllers
    // back. On pad 1 with set 2 shown, choosing row 7 for RM gives PadRightController[1] = 7 and
    // MouseRightController[1][2] = 7.
    const int set = snh[pad]->currentIndex();
    if (set >= 0 && set < SetCount) {
        s.MouseLeftController[pad][set] = s.PadLeftController[pad];
        s.MouseRightController[pad][set] = s.PadRightController[pad];
    }
}

// The chooser grows by 330 twips, from 2385 to 2715, to make room for the rename row. The box gets
// the name alone, because RenameEntry puts the number and the colon in front again.
void joys::OpenRename(int entry) {
    if (entry < 0 || entry >= con->count()) return;
    cntr->resize(ChooserWidth, ChooserRenameHeight);
    Text2->show();
    cex3->show();
    Text2->setText(controllerNameWithoutNumber(con->item(entry)->text(), entry));
}

// An entry reads number, colon, name: row 7 with "Level" in the box becomes "7:Level". The number
// is taken from the row and not from the box, which keeps the text in step with the controller it
// stands for.
void joys::RenameEntry() {
    const int entry = con->currentRow();
    if (entry < 0) return;
    con->item(entry)->setText(QString::number(entry) + ':' + Text2->text());
    con->setCurrentRow(entry);
}

void joys::HideChooser() {
    cntr->hide();
    Text2->hide();
    cex3->hide();
    cntr->resize(ChooserWidth, ChooserNormalHeight);
}

// ---- Manual sliders, auto reset, meters, PC joystick ----

void joys::ManualSliderMoved(int pad, bool rightMouse, int value) {
    const VelmoraState& s = state();
    // Uses the controller the pad has at this moment. The pad windows differ: they hold on to the
    // target with which a drag began.
    SendControlChange(rightMouse ? s.PadRightController[pad] : s.PadLeftController[pad], value);
    (rightMouse ? svb : sva)[pad]->setText(QString::number(value));
}

// The slider is put back with setValue, which does not emit actionTriggered, so ManualSliderMoved
// does not run and the 0 is not sent a second time.
void joys::ResetManualController(int pad, bool rightMouse) {
    const VelmoraState& s = state();
    SendControlChange(rightMouse ? s.PadRightController[pad] : s.PadLeftController[pad], 0);
    (rightMouse ? svb : sva)[pad]->setText("0");
    (rightMouse ? vsbb : vsaa)[pad]->setValue(0);
}

void joys::showPadAtRest(int pad) {
    sva[pad]->setText("0");
    svb[pad]->setText("0");
    vsaa[pad]->setValue(0);
    vsbb[pad]->setValue(0);
}

// The button and the menu entry share this step. PadAutoResetOff runs opposite to the tick: 1
// means the pad keeps its value on release, 0 that it springs back.
void joys::ToggleAutoReset(int pad) {
    QPushButton* button = pad == 0 ? coma : Comr;
    const bool turnOff = button->text() == AutoResetOnText;
    button->setText(turnOff ? AutoResetOffText : AutoResetOnText);
    AutoResetMenu[pad]->setChecked(!turnOff);
    state().PadAutoResetOff[pad] = turnOff ? 1 : 0;
}

void joys::TogglePcJoystick() {
    // The first pad reads the switch when it loads: it is closed and shown again around the flip.
    forms().jsk.unload();
    VelmoraState& s = state();
    // The present setting is read from the state and not from the menu's tick. The tick has
    // already flipped when a menu choice arrives here, and onActivate can clear it when there is
    // no device.
    const bool active = s.PcJoystickActive != 1;
    PcJoystickMenu->setChecked(active);
    s.PcJoystickActive = active ? 1 : 0;
    forms().jsk->showForm();
}

// The bars were given the range 0 to 127; QProgressBar ignores a value outside its range and goes
// on showing the one before.
void joys::showMeters() {
    const std::array<int, 16>& values = state().ActivityMeterValues;
    for (int meter = 0; meter < MidiioLib::kMidiChannels; ++meter)
        bin[meter]->setValue(values[std::size_t(meter)]);
}

} // namespace velmora
