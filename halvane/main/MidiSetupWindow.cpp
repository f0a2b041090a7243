#include "halvane/main/MidiSetupWindow.h"

#include "halvane/ControlHelpers.h"
#include "halvane/State.h"
#include "halvane/midi/X3Ports.h"
#include "platform/forms/FillingControls.h"
#include "platform/forms/OutputWaitWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPointer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace halvane {

namespace {

constexpr int BufferStepMinimum = -1;
constexpr int BufferStepMaximum = 18;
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
    return 0;
}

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

QString X3BufferSizeCaption(int step) {
    return QStringLiteral(" Buffer Size: ") + QString::number(X3MidiInBufferSize(step));
}

MIDI_IOI::MIDI_IOI() {
    setWindowTitle(QStringLiteral(" Midi Setup "));
    // No close box: "Exit" hides the window, which stays loaded for the whole run.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setKeyPreview(true);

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

    connect(Enable_IO, &QPushButton::clicked, this, &MIDI_IOI::Enable_IO_Click);
    connect(Disable_IO, &QPushButton::clicked, this, &MIDI_IOI::Disable_IO_Click);
    connect(Test_IO, &QPushButton::clicked, this, &MIDI_IOI::TEST_I_O);
    connect(Exit_IO, &QPushButton::clicked, this, &MIDI_IOI::Exit_IO_Click);
    // A box set by the user changes the state; the display fills them without a click.
    connect(ChKbd, &QCheckBox::stateChanged, this, &MIDI_IOI::ChKbd_Click);
    connect(CheckThru, &QCheckBox::stateChanged, this, &MIDI_IOI::CheckThru_Click);
    connect(CheKK, &QCheckBox::stateChanged, this, [this] {
        state().SysexActivate = checkValue(CheKK);
    });
    connect(ChekStart, &QCheckBox::stateChanged, this, [this] {
        state().StartMidiOnStartUp = checkValue(ChekStart);
    });
    connect(vap, &QPushButton::clicked, this, &MIDI_IOI::vap_Click);
    connect(vat, &QScrollBar::valueChanged, this, &MIDI_IOI::vat_Change);
}

void MIDI_IOI::onLoad() {
    // The ports set themselves up first (the start-up did, as a rule); the lists then show the
    // devices there are and the choices taken.
    x3Ports();
    stateChanges().showDataOn(this, *this, X3StateChange::PortLabels);
    listDevices();
    selectSavedEntries();
    showData();
}

void MIDI_IOI::onActivate() {
    TEST_I_O();
}

bool MIDI_IOI::onKeyPress(int character) {
    Q_UNUSED(character);
    return true; // typed characters are dropped: the window's keys play notes, not text
}

void MIDI_IOI::listDevices() {
    const X3MidiPorts& ports = x3Ports();
    cbo->clear();
    cbi->clear();
    cbk->clear();
    cbo->addItems(ports.outputEntries());
    const QStringList inputs = ports.inputEntries();
    cbk->addItems(inputs);
    cbi->addItems(inputs);
}

void MIDI_IOI::selectSavedEntries() {
    const HalvaneState& s = state();
    const auto select = [](QComboBox* list, int entry) {
        if (entry >= 0 && entry < list->count()) list->setCurrentIndex(entry);
    };
    select(cbi, s.X3MidiInSelection);
    select(cbo, s.X3MidiOutSelection);
    select(cbk, s.X3KeyboardInSelection);
}

std::function<void()> MIDI_IOI::selectionsFromLists() const {
    return [in = cbi->currentIndex(), out = cbo->currentIndex(), keyboard = cbk->currentIndex()] {
        HalvaneState& s = state();
        s.X3MidiInSelection = in;
        s.X3MidiOutSelection = out;
        s.X3KeyboardInSelection = keyboard;
    };
}

void MIDI_IOI::showData() {
    const forms::WindowFill filling(this);
    const HalvaneState& s = state();
    const HalvaneState::X3PortLabels& labels = s.PortLabels;
    Frame->setTitle(labels.frameTitle);
    Labelin->setText(labels.labelIn);
    Labelout->setText(labels.labelOut);
    LabelGlb->setText(labels.channelLabel);
    setCheckValue(CheKK, s.SysexActivate);
    if (!holdsUntakenTyping(ChKbd)) setCheckValue(ChKbd, s.KeyboardActivate);
    setCheckValue(CheckThru, s.KeyboardChannelThru);
    setCheckValue(ChekStart, s.StartMidiOnStartUp);
    vat->setValue(s.MidiInBufferStep);
    vap->setText(X3BufferSizeCaption(s.MidiInBufferStep));
    Enable_IO->setEnabled(s.PortsStartEnabled);
    Disable_IO->setEnabled(s.PortsStopEnabled);
}

void MIDI_IOI::TEST_I_O() {
    X3AskTheX3();
}

void MIDI_IOI::showAgain() {
    selectSavedEntries();
    showData();
}

// A port control acts once the output has sent what it holds, by a call-back, with the lists as the
// press found them: the window may be hidden meanwhile (its close box, Exit) and the control still
// acts. Refused or given up, the window shows again what it showed, the ports as they were.
void MIDI_IOI::whenPortControlMayAct(const QString& control, bool silenceFirst, std::function<void()> act,
                                     std::function<void()> gaveUp) {
    const QPointer<MIDI_IOI> window(this);
    X3WhenPortControlMayAct(control, silenceFirst, std::move(act),
                            [window, gaveUp = std::move(gaveUp)] {
                                if (gaveUp) gaveUp();
                                if (window) window->showAgain();
                            },
                            {Enable_IO, Disable_IO, ChKbd, CheKK, vat, vap, cbi, cbo, cbk});
}

void MIDI_IOI::closeEvent(QCloseEvent* event) {
    if (!forms::aPortControlWaits()) return X3KeyPlayingForm::closeEvent(event);
    // The control that waits still acts on the ports: the window only hides.
    event->ignore();
    hideForm();
}

void MIDI_IOI::Enable_IO_Click() {
    whenPortControlMayAct(QStringLiteral("START"), false, [takeSelections = selectionsFromLists()] {
        takeSelections();
        X3StartPorts();
    });
}

void MIDI_IOI::Disable_IO_Click() {
    whenPortControlMayAct(QStringLiteral("STOP"), false, [takeSelections = selectionsFromLists()] {
        takeSelections();
        X3StopPorts();
    });
}

void MIDI_IOI::Exit_IO_Click() {
    hideForm();
}

bool MIDI_IOI::holdsUntakenTyping(const QObject* control) const {
    return control == ChKbd && m_activateClickWaits;
}

void MIDI_IOI::ChKbd_Click() {
    // The box as the click left it. The window may be filled again meanwhile from the state the
    // click has not changed yet (the X3's answer to an inquiry renames the ports): the box keeps the
    // click while it waits, and the click acts with the value it had.
    const int activate = checkValue(ChKbd);
    m_activateClickWaits = true;
    const QPointer<MIDI_IOI> window(this);
    const auto clickOver = [window] {
        if (window) window->m_activateClickWaits = false;
    };
    // Both waits come before anything changes: a wait given up leaves the ports, the box and the
    // lists as they were.
    whenPortControlMayAct(
        QStringLiteral("Activate"), true,
        [clickOver, activate, takeSelections = selectionsFromLists()] {
            clickOver();
            state().KeyboardActivate = activate;
            takeSelections();
            X3StartPorts(X3ChannelsSilenced::Yes);
        },
        clickOver);
}

void MIDI_IOI::CheckThru_Click() {
    state().KeyboardChannelThru = checkValue(CheckThru);
}

void MIDI_IOI::vap_Click() {
    vat->setVisible(!vat->isVisible());
    if (vat->isVisible()) vat->setFocus();
}

void MIDI_IOI::vat_Change() {
    const int step = vat->value();
    // The caption follows the state (showData); STOP, should the ports stop, takes the lists as its
    // click does.
    const auto setStep = [step, takeSelections = selectionsFromLists()] {
        if (state().PortsStopEnabled) takeSelections();
        X3SetBufferStep(step);
    };
    // A new size stops started ports. While that waits, the bar shows the size the ports have.
    if (!state().PortsStopEnabled) return setStep();
    showData();
    whenPortControlMayAct(QStringLiteral("Buffer Size"), false, setStep);
}

} // namespace halvane
