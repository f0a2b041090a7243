/*
 * Lets the user choose the MIDI ports, opens and closes them, and keeps the choices in the
 * settings file. Loading reads the settings, fills the device lists and selects the saved entries,
 * in that order, because a saved choice is an index into a list; the ports open after that. Later
 * the buttons and boxes go through the same activate and deactivate pair, which reads the
 * selections from the shared state and not from the lists. Arriving keyboard messages are routed
 * to the output here, while those of the X3 are handed to the receive path.
 */
#include "halvane/midi/MidiSetupWindow.h"

#include "platform/midi/MidiSystemCheck.h"
#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/main/ControlHelpers.h"
#include "halvane/main/MainWindow.h"
#include "halvane/main/MessageWindow.h"
#include "halvane/midi/ReceivePath.h"
#include "halvane/midi/X3Ports.h"
#include "halvane/files/SettingsFile.h"
#include "halvane/midi/X3Senders.h"
#include "platform/forms/ProgramFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace halvane {

namespace {

const QString LineBreak = QStringLiteral("\r\n");

// Status bytes the inputs drop on arrival, in the order they are set.
constexpr uint8_t FilteredStatuses[] = {0xF9, 0xFE, 0xF8};

constexpr int BufferStepMinimum = -1;
constexpr int BufferStepMaximum = 18;
// Shown only until ReadIni puts the stored step in its place.
constexpr int BufferStepInitial = 1;


// The buffer bar hides itself when it loses the focus.
class BufferBar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

protected:
    void focusOutEvent(QFocusEvent* event) override {
        QScrollBar::focusOutEvent(event);
        hide();
    }
};

// A check box's value as the settings hold it: 0 cleared, 1 ticked, 2 greyed.
int checkValue(const QCheckBox* box) {
    switch (box->checkState()) {
    case Qt::Unchecked:
        return 0;
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    }
    // The switch covers every check state; this return only serves a value outside the
    // enumeration.
    return 0;
}

// Any value other than 0 and 1 greys the box, so a 7 passed in here reads back through checkValue
// as 2.
void setCheckValue(QCheckBox* box, int value) {
    if (value == 2) box->setTristate(true);
    box->setCheckState(value == 0 ? Qt::Unchecked : value == 1 ? Qt::Checked : Qt::PartiallyChecked);
}

QCheckBox* makeCheckBox(const QString& caption, const QString& tip, bool ticked, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setToolTip(tip);
    box->setChecked(ticked);
    return box;
}

} // namespace

// The caption asks the same function that gives MidiInX its size, so the text and the buffer
// cannot disagree for a step.
QString X3BufferSizeCaption(int step) {
    return QStringLiteral(" Buffer Size: ") + QString::number(X3MidiInBufferSize(step));
}

QString X3SettingsFilePath() {
    return forms::programFile("HALVANE_HOME", X3SettingsFileName(X3ApplicationTitle));
}

// A greyed box counts as ticked: a stored 2 opens the ports just as a stored 1 does.
bool isTicked(const QCheckBox* box) {
    return box->checkState() != Qt::Unchecked;
}

MIDI_IOI::MIDI_IOI() {
    setWindowTitle(QStringLiteral(" Midi Setup "));
    // No close box: "Exit" hides the window, which stays loaded for the whole run.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setKeyPreview(true);

    // These names head the port messages until an inquiry answer replaces those of the output and
    // the X3 input; the keyboard input keeps its own.
    MidiOutX.Tag = X3MidiOutTag;
    MidiInX.Tag = X3MidiInTag;
    MIDIkbd.Tag = X3KeyboardInTag;

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);

    Frame = new QGroupBox(central);
    auto* sysex = new QGridLayout(Frame);
    Labelin = new QLabel(Frame);
    cbi = new QComboBox(Frame);
    cbi->setToolTip(QStringLiteral("Select MIDI port which will receive data "));
    Labelout = new QLabel(Frame);
    cbo = new QComboBox(Frame);
    cbo->setToolTip(QStringLiteral("Select MIDI port which will transmit data"));
    CheKK = makeCheckBox(QStringLiteral("Activate"), QString(), true, Frame);
    LabelGlb = new QLabel(Frame);
    sysex->addWidget(Labelin, 0, 0);
    sysex->addWidget(cbi, 0, 1);
    sysex->addWidget(Labelout, 1, 0);
    sysex->addWidget(cbo, 1, 1);
    sysex->addWidget(CheKK, 2, 0);
    sysex->addWidget(LabelGlb, 2, 1);
    layout->addWidget(Frame);

    Frame1 = new QGroupBox(QStringLiteral("MIDI IN (Keyboard Controller - NOT: X3 Keybd.) "), central);
    auto* keyboard = new QGridLayout(Frame1);
    cbk = new QComboBox(Frame1);
    cbk->setToolTip(
        QStringLiteral("Select MIDI port from which Editor will remap keyboard data (for auditioning)"));
    ChKbd = makeCheckBox(QStringLiteral("Activate"),
                         QStringLiteral("Enable remapping of keybaord data to the Synth"), false, Frame1);
    CheckThru = makeCheckBox(QStringLiteral("Midi Channel Thru"),
                             QStringLiteral("If enabled, editor will remap midi channel"), false, Frame1);
    keyboard->addWidget(cbk, 0, 0, 1, 2);
    keyboard->addWidget(ChKbd, 1, 0);
    keyboard->addWidget(CheckThru, 1, 1);
    layout->addWidget(Frame1);

    ChekStart = makeCheckBox(QStringLiteral("Start Midi on Start-Up"), QString(), true, central);
    layout->addWidget(ChekStart);

    vap = new QPushButton(X3BufferSizeCaption(BufferStepInitial), central);
    vap->setToolTip(QStringLiteral("Midi In BUffer Size"));
    vap->setFlat(true);
    vap->setAutoDefault(false);
    layout->addWidget(vap);
    vat = new BufferBar(Qt::Horizontal, central);
    vat->setRange(BufferStepMinimum, BufferStepMaximum);
    vat->setValue(BufferStepInitial);
    vat->hide();
    layout->addWidget(vat);

    auto* buttons = new QHBoxLayout;
    Enable_IO = makeButton(QStringLiteral("START"), QStringLiteral("Enable Selected Ports"), central);
    Disable_IO = makeButton(QStringLiteral("STOP"), QStringLiteral("Release the MIDI ports"), central);
    Test_IO =
        makeButton(QStringLiteral("Test"),
                   QStringLiteral("Test Sends a device inquiry to the X3. Reply includes OS rev."), central);
    Exit_IO = makeButton(QStringLiteral("Exit"), QStringLiteral("Closes this window"), central);
    buttons->addWidget(Enable_IO);
    buttons->addWidget(Disable_IO);
    buttons->addWidget(Test_IO);
    buttons->addWidget(Exit_IO);
    layout->addLayout(buttons);

    Label1 = new QLabel(QStringLiteral("Global Settings must be set to:    PRG=ENA and  EXC=ENA"), central);
    Label1->setStyleSheet(QStringLiteral("color: red"));
    layout->addWidget(Label1);
    setCentralWidget(central);

    // Connected only after every control has its first value: ticking a box or setting the bar
    // during construction must not run slots that open or close ports.
    connect(Enable_IO, &QPushButton::clicked, this, &MIDI_IOI::Enable_IO_Click);
    connect(Disable_IO, &QPushButton::clicked, this, &MIDI_IOI::Disable_IO_Click);
    connect(Test_IO, &QPushButton::clicked, this, &MIDI_IOI::TEST_I_O);
    connect(Exit_IO, &QPushButton::clicked, this, &MIDI_IOI::Exit_IO_Click);
    // Setting a box from code counts as a click, as the boxes' own change does.
    connect(ChKbd, &QCheckBox::stateChanged, this, &MIDI_IOI::ChKbd_Click);
    connect(CheckThru, &QCheckBox::stateChanged, this, &MIDI_IOI::CheckThru_Click);
    connect(vap, &QPushButton::clicked, this, &MIDI_IOI::vap_Click);
    connect(vat, &QScrollBar::valueChanged, this, &MIDI_IOI::vat_Change);

    connect(&MIDIkbd, &MidiioLib::MIDIInput::messagesArrived, this, &MIDI_IOI::MIDIkbd_MessagesArrived);
    connect(&MidiInX, &MidiioLib::MIDIInput::messagesArrived, this, &MIDI_IOI::MidiInX_MessagesArrived);
    connect(&MidiInX, &MidiioLib::MIDIInput::sysexBytesArrived, this, &X3HandleSysexProgress);
    // The three error handlers read Tag when the error comes, not now, so a port renamed after an
    // inquiry reports under its new name.
    connect(&MidiOutX, &MidiioLib::MIDIOutput::error, this,
            [this](const QString& text) { portError(MidiOutX.Tag, text); });
    connect(&MidiInX, &MidiioLib::MIDIInput::error, this,
            [this](const QString& text) { portError(MidiInX.Tag, text); });
    connect(&MIDIkbd, &MidiioLib::MIDIInput::error, this,
            [this](const QString& text) { portError(MIDIkbd.Tag, text); });
}

void MIDI_IOI::onLoad() {
    // A window loaded again names the ports as a fresh one does, until the X3 answers again.
    state().PortLabels = HalvaneState::X3PortLabels();
    stateChanges().listen(this, X3StateChange::PortLabels, [this](forms::StateChanges::Kinds) { showPortLabels(); });
    // The assignment above announces no change, so the labels are put on the controls directly.
    showPortLabels();
    ReadIni();
    listDevices();
    selectSavedEntries();
    // The ports open only now, when the selections have been checked against the lists. The
    // inquiry follows the opening because it needs the output to go out on.
    if (isTicked(ChekStart)) {
        MIDI_x_ACTIVATE();
        TEST_I_O();
    }
}

void MIDI_IOI::onActivate() {
    TEST_I_O();
}

void MIDI_IOI::onUnload() {
    // The ports are members of this window, so they are closed before it goes.
    MIDI_x_DEACTIVATE();
}

bool MIDI_IOI::onKeyPress(int character) {
    Q_UNUSED(character);
    return true; // typed characters are dropped: the window's keys play notes, not text
}

void MIDI_IOI::listDevices() {
    cbo->clear();
    cbi->clear();
    cbk->clear();
    // The output list starts at device -1, so an entry is the device number plus one: entry 0 is
    // device -1 and entry 3 is device 2. MDOUTopen takes the one off again.
    for (int device = -1; device < MidiOutX.deviceCount(); ++device)
        cbo->addItem(MidiOutX.deviceName(device));
    // Both input lists are filled in the same order, so equal indexes mean the same device.
    // MIDI_x_ACTIVATE relies on this when it compares the two selections.
    for (int device = 0; device < MidiInX.deviceCount(); ++device) {
        const QString name = MidiInX.deviceName(device);
        cbk->addItem(name);
        cbi->addItem(name);
    }
}

void MIDI_IOI::selectSavedEntries() {
    HalvaneState& s = state();
    const auto selectOrDefault = [](QComboBox* list, int& selection, const QString& tag,
                                    const QString& text) {
        // A saved index is good only while the list is long enough: with three devices listed, 2
        // is selected quietly, while 3 or -1 gets the message and falls back to entry 0.
        if (selection >= 0 && selection < list->count()) {
            list->setCurrentIndex(selection);
            return;
        }
        X3ShowMessage(tag + LineBreak + text + list->itemText(0) + MidiioLib::missingMidiSystemNote());
        if (list->count() > 0) list->setCurrentIndex(0);
        // Set even when the list is empty, so that an index that no longer fits does not stay in
        // the shared state.
        selection = 0;
    };
    selectOrDefault(cbi, s.X3MidiInSelection, MidiInX.Tag, X3MidiInNotSetText);
    selectOrDefault(cbo, s.X3MidiOutSelection, MidiOutX.Tag, X3MidiOutNotSetText);

    // The keyboard has no fallback entry and no message. An index that does not fit clears the
    // box, so the port is not opened, and stays in the shared state until the selections are next
    // taken from the lists.
    if (s.X3KeyboardInSelection >= 0 && s.X3KeyboardInSelection < cbk->count()) {
        cbk->setCurrentIndex(s.X3KeyboardInSelection);
    } else {
        // Clearing the box raises stateChanged, and without the guard ChKbd_Click would start the
        // ports in the middle of loading.
        const X3FillingControls filling({ChKbd});
        ChKbd->setChecked(false);
    }
}

// Must run before MIDI_x_ACTIVATE for a new choice to count, since that opens what the shared
// state says. An empty list gives -1, which selectSavedEntries treats as not set.
void MIDI_IOI::takeSelectionsFromLists() {
    HalvaneState& s = state();
    s.X3MidiInSelection = cbi->currentIndex();
    s.X3MidiOutSelection = cbo->currentIndex();
    s.X3KeyboardInSelection = cbk->currentIndex();
}

void MIDI_IOI::ReadIni() {
    const QString path = X3SettingsFilePath();
    HalvaneState& s = state();
    const auto apply = [&](const X3Settings& settings) {
        s.settings = settings;
        s.X3MidiInSelection = settings.midiInSelection;
        s.X3MidiOutSelection = settings.midiOutSelection;
        s.X3KeyboardInSelection = settings.keyboardInSelection;
        const X3FillingControls filling(this);
        setCheckValue(ChKbd, settings.keyboardActivate);
        setCheckValue(CheckThru, settings.channelThru);
        // Set here as well because a box that already shows the value raises no change, and
        // CheckThru_Click would not run.
        s.KeyboardChannelThru = checkValue(CheckThru);
        setCheckValue(CheKK, settings.sysexActivate);
        setCheckValue(ChekStart, settings.startMidiOnStartUp);
        s.X3GlobalChannel = settings.globalChannel;
        s.X3JoystickXController = settings.joystickXController;
        s.X3JoystickYController = settings.joystickYController;
        s.X3KeyboardLayout = settings.keyboardLayout;
        s.No3DGraphics = settings.no3DGraphics;
        s.NoEditorPreload = settings.noEditorPreload;
        s.MidiInBufferStep = settings.midiInBufferStep;
        // The caption and the buffer size are set by hand below: valueChanged comes only for a
        // step that differs from the bar's, and vat_Change leaves the size alone while controls
        // are being filled.
        vat->setValue(settings.midiInBufferStep);
        vap->setText(X3BufferSizeCaption(settings.midiInBufferStep));
        MidiInX.setBufferSize(X3MidiInBufferSize(settings.midiInBufferStep));
    };

    X3SettingsRead read = ReadX3SettingsFile(path);
    // Applied before WriteIni, which takes its values from the boxes and the shared state;
    // otherwise the rewritten file would hold the window's initial ticks instead of the values
    // just read.
    apply(read.settings);
    if (!read.needsRewrite) return;
    // A missing file, or a value that could not be read (it took its default): the file is written
    // with good values and read once more. A file that still cannot be read is not tried again.
    WriteIni();
    read = ReadX3SettingsFile(path);
    apply(read.settings);
}

void MIDI_IOI::WriteIni() {
    HalvaneState& s = state();
    X3Settings settings = s.settings; // the text lines and the lines of other parts of the program
    // The selections come from the shared state and not from the lists, because ReadIni can get
    // here before the lists are filled, when their current index is still -1.
    settings.midiInSelection = s.X3MidiInSelection;
    settings.midiOutSelection = s.X3MidiOutSelection;
    settings.keyboardInSelection = s.X3KeyboardInSelection;
    settings.keyboardActivate = checkValue(ChKbd);
    settings.channelThru = checkValue(CheckThru);
    settings.sysexActivate = checkValue(CheKK);
    settings.startMidiOnStartUp = checkValue(ChekStart);
    settings.globalChannel = s.X3GlobalChannel;
    settings.joystickXController = s.X3JoystickXController;
    settings.joystickYController = s.X3JoystickYController;
    settings.keyboardLayout = s.X3KeyboardLayout;
    settings.no3DGraphics = s.No3DGraphics;
    settings.noEditorPreload = s.NoEditorPreload;
    settings.midiInBufferStep = s.MidiInBufferStep;
    // A failed write keeps the previous file whole; the program goes on with its values.
    WriteX3SettingsFile(X3SettingsFilePath(), settings);
    // The next write starts from this copy, so it has to match what was last handed to the file.
    s.settings = settings;
}

void MIDI_IOI::MIDI_x_ACTIVATE() {
    // Closing first makes this a restart as well: ports still open on an earlier selection are
    // released before the new ones are opened.
    MIDI_x_DEACTIVATE();
    HalvaneState& s = state();
    // This box governs the X3's input and output together; the keyboard input has a box of its
    // own.
    if (isTicked(CheKK)) {
        MDINopen(MidiInX, s.X3MidiInSelection);
        MDOUTopen(MidiOutX, s.X3MidiOutSelection);
    }
    // One device cannot serve both inputs. Clearing the box acts as a click on it (which starts
    // the ports again) unless the controls are being filled.
    if (s.X3KeyboardInSelection == s.X3MidiInSelection) ChKbd->setChecked(false);
    // When the clash above cleared the box, the click has already run this method once more from
    // inside. That inner run found the box clear and so did not repeat, and this test now leaves
    // the keyboard port closed.
    if (isTicked(ChKbd)) MDINopen(MIDIkbd, s.X3KeyboardInSelection);
}

void MIDI_IOI::MIDI_x_DEACTIVATE() {
    MDINclose(MIDIkbd);
    MDINclose(MidiInX);
    MDOUTclose(MidiOutX);
}

void MIDI_IOI::MDINopen(MidiioLib::MIDIInput& input, int entry) {
    // 0xF8 is the MIDI timing clock and 0xFE active sensing, which devices repeat many times a
    // second. The filter is set before the port opens so that it holds from the first byte.
    for (uint8_t status : FilteredStatuses)
        input.setFilter(status, true);
    if (!input.open(entry)) X3ShowMessage(input.Tag + LineBreak + X3InterfaceNotSetText);
}

void MIDI_IOI::MDINclose(MidiioLib::MIDIInput& input) {
    // A port that is not open is left alone, so closing twice does no harm; MIDI_x_ACTIVATE counts
    // on that at the first start.
    if (input.state() < 1) return;
    input.close();
    for (uint8_t status : FilteredStatuses)
        input.setFilter(status, false);
}

void MIDI_IOI::MDOUTopen(MidiioLib::MIDIOutput& output, int entry) {
    // Entry 1 of the list is device 0, as listDevices put device -1 in front.
    if (!output.open(entry - 1)) X3ShowMessage(output.Tag + LineBreak + X3InterfaceNotSetText);
}

void MIDI_IOI::MDOUTclose(MidiioLib::MIDIOutput& output) {
    // Device -1 is a choice of its own in the output list, so it is closed whatever its state
    // says; for the others the state decides.
    if (output.deviceId() == -1 || output.state() >= 1) output.close();
}

void MIDI_IOI::showPortLabels() {
    const HalvaneState::X3PortLabels& labels = state().PortLabels;
    Frame->setTitle(labels.frameTitle);
    Labelin->setText(labels.labelIn);
    Labelout->setText(labels.labelOut);
    LabelGlb->setText(labels.channelLabel);
}

void MIDI_IOI::TEST_I_O() {
    // The title stays empty until X3NamePortsAfterInquiry fills it from the answer, so a test that
    // gets no answer shows as a blank title and not as the previous model.
    state().PortLabels.frameTitle.clear();
    stateChanges().changed(X3StateChange::PortLabels);
    X3SendDeviceInquiry();
}

void MIDI_IOI::Enable_IO_Click() {
    // START includes the X3's ports even if the box was clear. No slot is connected to this box,
    // so ticking it starts nothing by itself.
    CheKK->setChecked(true);
    Enable_IO->setEnabled(false);
    // vat_Change takes this button being enabled as the sign that ports may be open.
    Disable_IO->setEnabled(true);
    takeSelectionsFromLists();
    MIDI_x_ACTIVATE();
    // Written after the activation because that may clear the keyboard box when both inputs name
    // one device; the file then holds the cleared box.
    WriteIni();
    TEST_I_O();
}

void MIDI_IOI::Disable_IO_Click() {
    Disable_IO->setEnabled(false);
    Enable_IO->setEnabled(true);
    // The choices reach the shared state but are not written to the file here, unlike with START.
    takeSelectionsFromLists();
    MIDI_x_DEACTIVATE();
    // Clears the frame title too, which would otherwise go on naming the model found while the
    // ports were open.
    TEST_I_O();
}

void MIDI_IOI::Exit_IO_Click() {
    hideForm();
}

void MIDI_IOI::ChKbd_Click() {
    // While the controls are being filled the change is not the user's, and the ports must not
    // restart.
    if (state().X3UpdatingControls == 1) return;
    // The notes off have to go out before the restart closes the output: a key held down now may
    // have its release lost while the keyboard port is closed.
    X3SendAllNotesOff();
    Enable_IO_Click();
}

void MIDI_IOI::CheckThru_Click() {
    // Takes effect with the next keyboard message, without a restart. Greyed is stored as 2 and
    // works as on, since the routing asks only whether the value is 0. Notes already held still
    // end on the channel they began on.
    state().KeyboardChannelThru = checkValue(CheckThru);
}

void MIDI_IOI::vap_Click() {
    vat->setVisible(!vat->isVisible());
    // The bar hides when it loses the focus, so it has to be given the focus first.
    if (vat->isVisible()) vat->setFocus();
}

void MIDI_IOI::vat_Change() {
    const int step = vat->value();
    vap->setText(X3BufferSizeCaption(step));
    state().MidiInBufferStep = step;
    // The caption and the shared step are up to date by now; only the ports are left alone while
    // ReadIni fills the bar, and it sets the buffer size itself.
    if (state().X3UpdatingControls == 1) return;
    // Open ports release their buffers: they close, and START opens them with the new size.
    if (Disable_IO->isEnabled()) Disable_IO_Click();
    MidiInX.setBufferSize(X3MidiInBufferSize(step));
}

void MIDI_IOI::MIDIkbd_MessagesArrived() {
    HalvaneState& s = state();
    // The last message passed on, with its status as the keyboard sent it: the zone learning below
    // asks for a note on the X3's global channel, not on the channel it was moved to.
    std::optional<MidiioLib::MidiMessage> last;
    // One signal may stand for several messages, so the queue is emptied each time.
    while (MIDIkbd.queuedCount() > 0) {
        MidiioLib::MidiMessage in;
        in.status = MIDIkbd.currentStatus();
        in.data1 = MIDIkbd.currentData1();
        in.data2 = MIDIkbd.currentData2();
        if (in.isSysex()) in.sysex = MIDIkbd.currentSysex();
        // Nothing comes back for a System Exclusive message: it is neither sent nor remembered as
        // the last one, only dropped from the queue.
        const std::optional<MidiioLib::MidiMessage> out =
            m_keyboardThru.route(in, s.KeyboardChannelThru, s.X3PlayChannel);
        if (out) {
            last = out;
            last->status = in.status;
            // The main window's bar shows how hard the keyboard plays.
            s.KeyboardThruLevel = out->data2;
            stateChanges().changed(X3StateChange::KeyboardLevel);
            // While the drum key window is the active one it sees every message, with the channel
            // the pass-through gives it.
            if (s.DrumCalibrationActive && forms().DrmCal.isLoaded())
                forms().DrmCal->Calib(out->data1, out->data2, out->status);
            MidiOutX.sendShort(out->status, out->data1, out->data2);
        }
        // Dropped whether or not it was passed on; otherwise the loop would meet the same message
        // again and never end.
        MIDIkbd.dropCurrent();
    }
    // A note-on on the X3's global channel teaches the zones window its next bound.
    if (last) X3TeachZones(last->status, last->data1, last->data2);
}

void MIDI_IOI::MidiInX_MessagesArrived() {
    X3DrainSysexInput(MidiInX);
}

void MIDI_IOI::portError(const QString& tag, const QString& text) {
    X3ShowMessage(tag + LineBreak + text);
}

// The ports are the MIDI window's controls: reaching one loads the window, whose load opens them.
MidiioLib::MIDIOutput& X3Output() {
    return forms().MIDI_IOI->MidiOutX;
}

MidiioLib::MIDIInput& X3SysexInput() {
    return forms().MIDI_IOI->MidiInX;
}

MidiioLib::MIDIInput& X3KeyboardInput() {
    return forms().MIDI_IOI->MIDIkbd;
}

// Lets a caller ask about the ports without loading the window, which the three functions above
// would do.
bool X3PortsSetUp() {
    return forms().MIDI_IOI.isLoaded();
}

void X3NamePortsAfterInquiry(const X3DeviceInquiryInfo& info) {
    // Asked first because X3SysexInput and X3Output load the window, and loading can open the
    // ports and send another inquiry.
    if (!X3PortsSetUp()) return;
    HalvaneState::X3PortLabels& labels = state().PortLabels;
    // An answer without a channel label leaves the earlier one standing, while the model text
    // always replaces the title.
    if (info.channelLabel) labels.channelLabel = *info.channelLabel;
    labels.frameTitle = info.modelText;
    const X3PortNames names = X3PortNamesForModel(info.modelText);
    labels.labelIn = names.labelIn;
    labels.labelOut = names.labelOut;
    // The tags change along with the labels, so later port messages use the same model's names as
    // the window.
    X3SysexInput().Tag = names.tagIn;
    X3Output().Tag = names.tagOut;
    // Announced once, after every label is set, so that a listener does not show old and new names
    // together.
    stateChanges().changed(X3StateChange::PortLabels);
}

} // namespace halvane
