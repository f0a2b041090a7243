/*
 * Lets the user pick the MIDI output and the two inputs, start and stop the ports, and test the
 * connection. Ticks go into the state at once, while the lists' choices wait until startPorts or
 * stopPorts takes them over. Start and Stop first give way to a running wave sequence upload, then
 * wait in whenPortControlMayAct until the output has sent its messages. Both end in Test, which
 * resets the caption and sends an inquiry. Closing the window only hides it; the ports end when it
 * is unloaded.
 */
#include "velmora/librarian/MidiSetupWindow.h"

#include "velmora/State.h"
#include "velmora/procedures/SettingsFile.h"
#include "velmora/PointerHints.h"
#include "velmora/midi/MidiPortProcedures.h"
#include "velmora/midi/MidiPorts.h"
#include "velmora/midi/ReceivePath.h"
#include "velmora/midi/SysexMessages.h"
#include "velmora/play/ComputerKeyboard.h"
#include "velmora/midi/WaveSequenceUploads.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

md::md() {
    // The title bar comes without a close button or window menu; a close request that still
    // arrives from the window system is handled in closeEvent.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    // The window takes the size its contents ask for and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* lists = new QGridLayout;
    Label1 = new QLabel("MIDI Out (WS) ", central);
    Label2 = new QLabel("MIDI In (WS)", central);
    Label3 = new QLabel("MIDI In (External Controller Keyboard - Do not connect WS KBD or WS EX)", central);
    cbo[0] = new QComboBox(central);
    cbi[1] = new QComboBox(central);
    cbi[0] = new QComboBox(central);
    // The boxes show the ports' enables (the state's), and a tick changes them there.
    chea[0] = new QCheckBox(central);
    che[1] = new QCheckBox(central);
    che[0] = new QCheckBox(central);
    const std::pair<QCheckBox*, std::size_t> enables[3] = {
        {chea[0], PortEnable::Output}, {che[0], PortEnable::KeyboardInput}, {che[1], PortEnable::SynthInput}};
    for (const auto& enable : enables) {
        const std::size_t port = enable.second;
        // A tick records the wish and opens or closes nothing by itself; Start is what reopens the
        // ports.
        connect(enable.first, &QCheckBox::toggled, this, [port](bool on) { state().PortEnabled[port] = on; });
    }
    lists->addWidget(Label1, 0, 0);
    lists->addWidget(cbo[0], 1, 0);
    lists->addWidget(chea[0], 1, 1);
    lists->addWidget(Label2, 2, 0);
    lists->addWidget(cbi[1], 3, 0);
    lists->addWidget(che[1], 3, 1);
    lists->addWidget(Label3, 4, 0);
    lists->addWidget(cbi[0], 5, 0);
    lists->addWidget(che[0], 5, 1);
    layout->addLayout(lists);

    Check1 = new QCheckBox("Midi Channel Thru", central);
    layout->addWidget(Check1);
    Label4 = new QLabel(central);
    layout->addWidget(Label4);

    auto* buttons = new QHBoxLayout;
    comtst = new QPushButton("Test", central);
    okwc = new QPushButton("Start", central);
    cex2 = new QPushButton("Stop", central);
    welcl = new QPushButton("Exit", central);
    for (QPushButton* button : {comtst, okwc, cex2, welcl})
        buttons->addWidget(button);
    layout->addLayout(buttons);

    Label5 = new QLabel(central);
    layout->addWidget(Label5);
    setCentralWidget(central);

    connect(comtst, &QPushButton::clicked, this, &md::Test);
    connect(okwc, &QPushButton::clicked, this, &md::Start);
    connect(cex2, &QPushButton::clicked, this, &md::Stop);
    connect(welcl, &QPushButton::clicked, this, &md::hideForm);
    connect(Check1, &QCheckBox::toggled, this, [](bool on) { state().ChannelThru = on ? 1 : 0; });

    auto* hints = new PointerHints([this](const QString& text) { Label5->setText(text); }, this);
    hints->add(Label5, "Press F1 for Help");
    hints->add(Label2, "Interface that Receives sysex data from WS");
    hints->add(Label1, "Interface that Transmits sysex data to WS");
    hints->add(Label3, "Interface used for playing notes - routed to MidiOut");
    hints->add(che[0], "Mark to enable Interface");
    hints->add(che[1], "Mark to enable Interface");
    // Given as a function rather than a fixed text, so the hint can follow a change of the global
    // channel. The state counts channels from 0: a GlobalChannel of 0 reads as 1, and 15 as 16.
    hints->add(comtst, [] {
        return QString("The WS Basic Chn has to be the same as Velmora's global channel (now set to %1 )")
            .arg(state().GlobalChannel + 1);
    });
    stateChanges().showDataOn(this, *this, StateChange::MidiSetup);
    showData();

}

void md::onLoad() {
    // The ports set themselves up first (their saved choices checked, the enabled ones opened);
    // the lists then show the devices there are and the choices taken.
    const MidiPorts& midi = ports();
    cbo[0]->clear();
    cbi[0]->clear();
    cbi[1]->clear();
    cbo[0]->addItems(midi.outputEntries());
    const QStringList inputs = midi.inputEntries();
    cbi[0]->addItems(inputs);
    cbi[1]->addItems(inputs);
    const auto select = [](QComboBox* list, int entry) {
        // A saved entry beyond the devices present selects nothing: entry 3 in a list of two gives
        // -1. takeChoices then leaves the saved 3 alone.
        list->setCurrentIndex(entry >= 0 && entry < list->count() ? entry : -1);
    };
    const PortState& s = state();
    select(cbi[0], s.MidiInSelection[0]);
    select(cbi[1], s.MidiInSelection[1]);
    select(cbo[0], s.MidiOutSelection);
    showPortEnables();
}

// A box that changes here fires toggled, which writes the same value back into the state, so the
// drawing alters nothing.
void md::showPortEnables() {
    const std::array<bool, 3>& enabled = state().PortEnabled;
    chea[0]->setChecked(enabled[PortEnable::Output]);
    che[0]->setChecked(enabled[PortEnable::KeyboardInput]);
    che[1]->setChecked(enabled[PortEnable::SynthInput]);
}

void md::setVisible(bool visible) {
    // The place is noted just before the window hides and restored just before it shows again, so
    // the window comes back where the user left it. The first showing has no place to restore.
    if (visible && !isVisible() && m_placeWhenHidden) move(*m_placeWhenHidden);
    if (!visible && isVisible()) m_placeWhenHidden = pos();
    PlayingForm::setVisible(visible);
}

void md::onActivate() {
    // With no input entry to choose, Start, Stop and Test are switched off. The inquiry below is
    // made all the same.
    if (cbi[1]->count() == 0) {
        cex2->setEnabled(false);
        okwc->setEnabled(false);
        comtst->setEnabled(false);
    }
    Test();
}

void md::showData() {
    const PortState& s = state();
    setWindowTitle(s.MidiSetupCaption);
    Label4->setText(s.MidiSetupCommunication);
    comtst->setVisible(s.MidiSetupTestOffered);
}

void md::onUnload() {
    endPorts();
    releaseProgramFileDialog();
}

void md::Test() {
    // The caption assumes silence before the inquiry goes out. Setting it afterwards could
    // overwrite what a quick answer had brought about.
    state().MidiSetupCaption = QStringLiteral(" NO MIDI COMMUNICATION");
    stateChanges().changed(StateChange::MidiSetup);
    ports().moutc.sendSysex(DeviceInquiry::message());
}

void md::Start() {
    // An upload sends the rest of its messages to the output it began with.
    if (RefusedWhileWaveSequenceUploads()) return ShowSavedChoices();
    whenPortControlMayAct([this] { startPorts(); });
}

void md::Stop() {
    if (RefusedWhileWaveSequenceUploads()) return ShowSavedChoices();
    whenPortControlMayAct([this] { stopPorts(); });
}

// The window stays loaded for the whole run (its close box hides it): the control acts on it after
// its wait, hidden or not, unless the wait is given up.
void md::whenPortControlMayAct(const std::function<void()>& act) {
    // The wait can outlast this call. The guarded pointer turns null if the window is destroyed
    // meanwhile, and then neither callback touches it.
    const QPointer<md> window(this);
    WhenOutputHasSent(
        [window, act] {
            if (window) act();
        },
        [window] {
            if (window) window->ShowSavedChoices();
        },
        {okwc, cex2, cbo[0], cbi[0], cbi[1], chea[0], che[0], che[1]});
}

void md::startPorts() {
    // Kept from before takeChoices, which overwrites it. With 0 here and 2 picked in the list, the
    // comparison after the reopening finds a new output and reports the changed address; picking 0
    // again reports nothing.
    const int output = state().MidiOutSelection;
    cex2->setEnabled(true);
    okwc->setEnabled(false);
    // The choices must be in the state before the ports reopen and before the settings file is
    // saved.
    takeChoices();
    ReopenMidiPorts();
    if (state().MidiOutSelection != output) MidiAddressChanged();
    SaveSettingsFile();
    Test();
}

void md::stopPorts() {
    cex2->setEnabled(false);
    okwc->setEnabled(true);
    // The choices are kept in the state for the next Start, but stopping does not write the
    // settings file.
    takeChoices();
    CloseKeyboardMidiIn();
    CloseSynthMidiIn();
    CloseMidiOut();
    // Nothing asked before can be answered now.
    MidiAddressChanged();
    // With the ports closed, this leaves the caption reading that there is no MIDI communication.
    Test();
}

void md::closeEvent(QCloseEvent* event) {
    // Refusing the event keeps the window loaded, so onUnload does not run and the ports stay
    // open.
    event->ignore();
    hideForm();
}

// Unlike the selection in onLoad, a saved entry outside the list leaves the list as it stands
// instead of clearing it. An empty input list ends the method before the output list is touched.
void md::ShowSavedChoices() {
    if (cbi[0]->count() < 1) return;
    const auto select = [](QComboBox* list, int entry) {
        if (entry >= 0 && entry < list->count()) list->setCurrentIndex(entry);
    };
    select(cbi[0], state().MidiInSelection[0]);
    select(cbi[1], state().MidiInSelection[1]);
    select(cbo[0], state().MidiOutSelection);
}

void md::takeChoices() {
    // A list with nothing selected keeps the choice it had.
    const auto take = [](QComboBox* list, int& selection) {
        // Index 0 is a real choice; -1 is the value for no selection.
        if (list->currentIndex() >= 0) selection = list->currentIndex();
    };
    take(cbi[0], state().MidiInSelection[0]);
    take(cbi[1], state().MidiInSelection[1]);
    take(cbo[0], state().MidiOutSelection);
}

} // namespace velmora
