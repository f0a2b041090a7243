#include "halvane/midi/X3Ports.h"

#include "halvane/Messages.h"
#include "halvane/State.h"
#include "halvane/data/ProgramFolder.h"
#include "halvane/files/FileWriter.h"
#include "halvane/files/SettingsFile.h"
#include "halvane/midi/ComputerKeyboard.h"
#include "halvane/midi/CrossingEdits.h"
#include "halvane/midi/ReceivePath.h"
#include "halvane/midi/X3Gate.h"
#include "halvane/midi/X3Senders.h"
#include "halvane/midi/X3TransferRuns.h"
#include "halvane/midi/X3Transfers.h"
#include "halvane/midi/X3Transmission.h"
#include "platform/forms/InputHandling.h"
#include "platform/forms/OutputWaitWindow.h"
#include "platform/midi/MidiSystemCheck.h"
#include "platform/midi/ProceduresUnderWay.h"

#include <QCoreApplication>
#include <QPointer>

namespace halvane {

namespace {

const QString X3PortsLineBreak = QStringLiteral("\r\n");

// Status bytes the inputs drop on arrival, in the order they are set.
constexpr uint8_t X3PortsFilteredStatuses[] = {0xF9, 0xFE, 0xF8};

QPointer<X3MidiPorts>& heldPorts() {
    static QPointer<X3MidiPorts> held;
    return held;
}

bool ticked(int checkValue) {
    return checkValue != 0;
}

void showPortsChanged() {
    stateChanges().changed(X3StateChange::PortLabels);
}

// A saved choice beyond its list: say so, and take the first entry.
void checkSavedChoice(const QStringList& entries, int& selection, const QString& tag, const QString& text) {
    if (selection >= 0 && selection < entries.size()) return;
    X3ShowMessage(tag + X3PortsLineBreak + text + entries.value(0) + MidiioLib::missingMidiSystemNote());
    selection = 0;
}

void openInput(MidiioLib::MIDIInput& input, int entry) {
    for (uint8_t status : X3PortsFilteredStatuses)
        input.setFilter(status, true);
    if (!input.open(entry)) X3ShowMessage(input.Tag + X3PortsLineBreak + X3InterfaceNotSetText);
}

void closeInput(MidiioLib::MIDIInput& input) {
    if (input.state() < 1) return;
    input.close();
    for (uint8_t status : X3PortsFilteredStatuses)
        input.setFilter(status, false);
}

void openOutput(MidiioLib::MIDIOutput& output, int entry) {
    // Entry 0 of the output list is the system's default output, device -1.
    if (!output.open(entry - 1)) X3ShowMessage(output.Tag + X3PortsLineBreak + X3InterfaceNotSetText);
}

void closeOutput(MidiioLib::MIDIOutput& output) {
    if (output.deviceId() == -1 || output.state() >= 1) output.close();
}

void closeAll(X3MidiPorts& ports) {
    closeInput(ports.MIDIkbd);
    closeInput(ports.MidiInX);
    closeOutput(ports.MidiOutX);
}

// The first use: the settings, the saved choices checked, and with "Start Midi on Start-Up" the
// ports opened and the X3 asked.
void setUpPorts(X3MidiPorts& ports) {
    HalvaneState& s = state();
    // Ports set up anew name themselves as fresh ones do, until the X3 answers again.
    s.PortLabels = HalvaneState::X3PortLabels();
    showPortsChanged();
    X3ReadSettings();
    const QStringList inputs = ports.inputEntries();
    checkSavedChoice(inputs, s.X3MidiInSelection, ports.MidiInX.Tag, X3MidiInNotSetText);
    checkSavedChoice(ports.outputEntries(), s.X3MidiOutSelection, ports.MidiOutX.Tag, X3MidiOutNotSetText);
    // A keyboard input that is gone gets no message: its "Activate" is cleared, which is no click.
    if (s.X3KeyboardInSelection < 0 || s.X3KeyboardInSelection >= inputs.size()) s.KeyboardActivate = 0;
    showPortsChanged();
    if (ticked(s.StartMidiOnStartUp)) {
        X3ActivatePorts();
        X3AskTheX3();
    }
}

} // namespace

QString X3SettingsFilePath() {
    return X3ProgramFile(X3SettingsFileName(X3ApplicationTitle));
}

X3MidiPorts::X3MidiPorts() : QObject(QCoreApplication::instance()) {
    MidiOutX.Tag = X3MidiOutTag;
    MidiInX.Tag = X3MidiInTag;
    MIDIkbd.Tag = X3KeyboardInTag;

    connect(&MIDIkbd, &MidiioLib::MIDIInput::messagesArrived, this, &X3MidiPorts::MIDIkbd_MessagesArrived);
    connect(&MidiInX, &MidiioLib::MIDIInput::messagesArrived, this, &X3MidiPorts::MidiInX_MessagesArrived);
    connect(&MidiInX, &MidiioLib::MIDIInput::sysexBytesArrived, this, &X3HandleSysexProgress);
    // A message of the X3's that fell silent and was cut holds no limit any more.
    connect(&MidiInX, &MidiioLib::MIDIInput::silentMessageCut, this, [] { answerLimitsSeeTheCable(); });
    // The selection sequence's steps (a place chosen, then its request) and the drum library's dump
    // still hand messages to the output on their timers: a port control waits for their last.
    static const bool waitedFor = (MidiioLib::addProcedureUnderWay([] {
                                       const X3RunningExchanges running = X3WhatRuns();
                                       return running.selectionSteps || running.drumDump;
                                   }),
                                   true);
    (void)waitedFor;
    // A port's error is shown under the tag the port has then.
    connect(&MidiOutX, &MidiioLib::MIDIOutput::error, this,
            [this](const QString& text) { X3ShowMessage(MidiOutX.Tag + X3PortsLineBreak + text); });
    connect(&MidiInX, &MidiioLib::MIDIInput::error, this,
            [this](const QString& text) { X3ShowMessage(MidiInX.Tag + X3PortsLineBreak + text); });
    connect(&MIDIkbd, &MidiioLib::MIDIInput::error, this,
            [this](const QString& text) { X3ShowMessage(MIDIkbd.Tag + X3PortsLineBreak + text); });
}

QStringList X3MidiPorts::outputEntries() const {
    QStringList entries;
    for (int device = -1; device < MidiOutX.deviceCount(); ++device)
        entries.append(MidiOutX.deviceName(device));
    return entries;
}

QStringList X3MidiPorts::inputEntries() const {
    QStringList entries;
    for (int device = 0; device < MidiInX.deviceCount(); ++device)
        entries.append(MidiInX.deviceName(device));
    return entries;
}

void X3MidiPorts::MIDIkbd_MessagesArrived() {
    const forms::InputHandling handling;
    HalvaneState& s = state();
    // The last message passed on, with its status as the keyboard sent it: the zone learning below
    // asks for a note on the X3's global channel, not on the channel it was moved to.
    std::optional<MidiioLib::MidiMessage> last;
    while (MIDIkbd.queuedCount() > 0) {
        MidiioLib::MidiMessage in;
        in.status = MIDIkbd.currentStatus();
        in.data1 = MIDIkbd.currentData1();
        in.data2 = MIDIkbd.currentData2();
        if (in.isSysex()) in.sysex = MIDIkbd.currentSysex();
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
            if (s.DrumCalibrationActive && x3PortHooks().drumKeysHear)
                x3PortHooks().drumKeysHear(out->data1, out->data2, out->status);
            // A bank select or program change chooses the X3's edit buffer: it waits behind a
            // transfer that holds it; what plays passes, and so do system messages.
            if (out->status >= 0xF0)
                MidiOutX.sendShort(out->status, out->data1, out->data2);
            else
                X3SendChannelMessage(X3ChannelMessage{out->status, out->data1, out->data2},
                                     X3ChoosesAnItem(out->status, out->data1) ? X3Sender::PassThroughProgram
                                                                              : X3Sender::Play);
        }
        MIDIkbd.dropCurrent();
    }
    // A note-on on the X3's global channel teaches the zones window its next bound.
    if (last) X3TeachZones(last->status, last->data1, last->data2);
}

void X3MidiPorts::MidiInX_MessagesArrived() {
    X3DrainSysexInput(MidiInX);
}

X3MidiPorts& x3Ports() {
    QPointer<X3MidiPorts>& held = heldPorts();
    if (!held) {
        held = new X3MidiPorts;
        // Set up only once a run: after its end the ports stay closed and silent.
        if (!state().PortsReleased) {
            held->setUp = true;
            setUpPorts(*held);
        }
    }
    return *held;
}

bool X3PortsSetUp() {
    const QPointer<X3MidiPorts>& held = heldPorts();
    return held && held->setUp;
}

void X3EndPorts() {
    state().PortsReleased = true;
    // The program ends: a dump it sent (a bank, all data) still reaches the X3 whole.
    if (X3MidiPorts* ending = heldPorts()) ending->MidiOutX.closeAfterSending();
    X3TransmissionCountEnds();
    X3ReleasePorts();
}

void X3ReleasePorts() {
    QPointer<X3MidiPorts>& held = heldPorts();
    if (!held) return;
    X3MidiPorts* leaving = held;
    held = nullptr;
    closeAll(*leaving);
    leaving->deleteLater();
}

MidiioLib::MIDIOutput& X3Output() {
    return x3Ports().MidiOutX;
}

MidiioLib::MIDIInput& X3SysexInput() {
    return x3Ports().MidiInX;
}

MidiioLib::MIDIInput& X3KeyboardInput() {
    return x3Ports().MIDIkbd;
}

void X3SetMidiInputEvents(bool on) {
    if (!X3PortsSetUp()) return;
    X3SysexInput().setEventsEnabled(on);
    X3KeyboardInput().setEventsEnabled(on);
}

X3MidiInputsHeldOff::X3MidiInputsHeldOff() {
    if (!X3PortsSetUp()) return;
    m_sysexWasOn = X3SysexInput().eventsEnabled();
    m_keyboardWasOn = X3KeyboardInput().eventsEnabled();
    X3SetMidiInputEvents(false);
}

X3MidiInputsHeldOff::~X3MidiInputsHeldOff() {
    if (!X3PortsSetUp()) return;
    X3SysexInput().setEventsEnabled(m_sysexWasOn);
    X3KeyboardInput().setEventsEnabled(m_keyboardWasOn);
}

void X3ReadSettings() {
    const QString path = X3SettingsFilePath();
    HalvaneState& s = state();
    const auto apply = [&s](const X3Settings& settings) {
        s.settings = settings;
        s.X3MidiInSelection = settings.midiInSelection;
        s.X3MidiOutSelection = settings.midiOutSelection;
        s.X3KeyboardInSelection = settings.keyboardInSelection;
        s.KeyboardActivate = settings.keyboardActivate;
        s.KeyboardChannelThru = settings.channelThru;
        s.SysexActivate = settings.sysexActivate;
        s.StartMidiOnStartUp = settings.startMidiOnStartUp;
        s.X3GlobalChannel = settings.globalChannel;
        s.X3JoystickXController = settings.joystickXController;
        s.X3JoystickYController = settings.joystickYController;
        s.X3KeyboardLayout = settings.keyboardLayout;
        s.No3DGraphics = settings.no3DGraphics;
        s.NoEditorPreload = settings.noEditorPreload;
        s.MidiInBufferStep = settings.midiInBufferStep;
        // The ports being set up are reached without setting them up again.
        if (heldPorts()) heldPorts()->MidiInX.setBufferSize(X3MidiInBufferSize(settings.midiInBufferStep));
    };

    X3SettingsRead read = ReadX3SettingsFile(path);
    apply(read.settings);
    if (read.needsRewrite) {
        // A missing file, or a value that could not be read (it took its default): the file is
        // written with good values and read once more. A file that still cannot be read is not
        // tried again.
        X3WriteSettings();
        read = ReadX3SettingsFile(path);
        apply(read.settings);
    }
    showPortsChanged();
}

void X3WriteSettings() {
    HalvaneState& s = state();
    X3Settings settings = s.settings; // the text lines and the lines of other parts of the program
    settings.midiInSelection = s.X3MidiInSelection;
    settings.midiOutSelection = s.X3MidiOutSelection;
    settings.keyboardInSelection = s.X3KeyboardInSelection;
    settings.keyboardActivate = s.KeyboardActivate;
    settings.channelThru = s.KeyboardChannelThru;
    settings.sysexActivate = s.SysexActivate;
    settings.startMidiOnStartUp = s.StartMidiOnStartUp;
    settings.globalChannel = s.X3GlobalChannel;
    settings.joystickXController = s.X3JoystickXController;
    settings.joystickYController = s.X3JoystickYController;
    settings.keyboardLayout = s.X3KeyboardLayout;
    settings.no3DGraphics = s.No3DGraphics;
    settings.noEditorPreload = s.NoEditorPreload;
    settings.midiInBufferStep = s.MidiInBufferStep;
    // A failed write keeps the previous file whole and is said once; the program goes on with its
    // values.
    if (!WriteX3SettingsFile(X3SettingsFilePath(), settings)) X3ShowOwnFileNotWritten(X3SettingsFilePath());
    s.settings = settings;
}

namespace {

// What brings the ports up: the start-up on its own, or a START, whose click may have silenced
// every channel just before.
enum class X3Activation { OnItsOwn, InAStart, InAStartAfterItsSilence };

void activatePorts(X3Activation activation) {
    X3DeactivatePorts();
    HalvaneState& s = state();
    X3MidiPorts& ports = x3Ports();
    if (ticked(s.SysexActivate)) {
        openInput(ports.MidiInX, s.X3MidiInSelection);
        openOutput(ports.MidiOutX, s.X3MidiOutSelection);
    }
    // One device cannot serve both inputs. Clearing the box acts as a click on it: every channel
    // silenced, then START. Within a START the ports start once, as that START; and the channels
    // the keyboard's own click silenced just now are not silenced a second time.
    if (s.X3KeyboardInSelection == s.X3MidiInSelection && ticked(s.KeyboardActivate)) {
        s.KeyboardActivate = 0;
        showPortsChanged();
        switch (activation) {
        case X3Activation::OnItsOwn: X3KeyboardActivateClicked(); break;
        case X3Activation::InAStart: X3SendAllNotesOff(); break;
        case X3Activation::InAStartAfterItsSilence: break;
        }
    }
    if (ticked(s.KeyboardActivate)) openInput(ports.MIDIkbd, s.X3KeyboardInSelection);
}

} // namespace

void X3ActivatePorts() {
    activatePorts(X3Activation::OnItsOwn);
}

void X3DeactivatePorts() {
    closeAll(x3Ports());
    X3CrossingEditsForgotten();
}

void X3AskTheX3() {
    state().PortLabels.frameTitle.clear();
    showPortsChanged();
    X3SendDeviceInquiry();
}

void X3StartPorts(X3ChannelsSilenced silenced) {
    HalvaneState& s = state();
    s.SysexActivate = 1;
    s.PortsStartEnabled = false;
    s.PortsStopEnabled = true;
    showPortsChanged();
    activatePorts(silenced == X3ChannelsSilenced::Yes ? X3Activation::InAStartAfterItsSilence
                                                      : X3Activation::InAStart);
    X3WriteSettings();
    X3AskTheX3();
}

void X3StopPorts() {
    HalvaneState& s = state();
    s.PortsStopEnabled = false;
    s.PortsStartEnabled = true;
    showPortsChanged();
    X3DeactivatePorts();
    X3AskTheX3();
}

void X3WhenPortControlMayAct(const QString& control, bool silenceFirst, std::function<void()> act,
                             std::function<void()> gaveUp, const QList<QWidget*>& controls) {
    const QString refused = X3PortControlRefusedText(control);
    if (!refused.isEmpty()) {
        X3ShowMessage(refused);
        if (gaveUp) gaveUp();
        return;
    }
    if (!silenceFirst)
        return forms::whenOutputHasSent(X3Output(), X3SynthesizerName, std::move(act), std::move(gaveUp), controls);
    // The silence reaches the X3 before the ports close: starting them closes the output.
    forms::whenOutputHasSent(
        X3Output(), X3SynthesizerName,
        [act = std::move(act), gaveUp, controls] {
            X3SendAllNotesOff();
            forms::whenOutputHasSent(X3Output(), X3SynthesizerName, act, gaveUp, controls);
        },
        gaveUp, controls);
}

void X3KeyboardActivateClicked() {
    X3SendAllNotesOff();
    // The silence reaches the X3 before the ports close: starting them closes the output.
    forms::whenOutputHasSent(X3Output(), X3SynthesizerName, [] { X3StartPorts(X3ChannelsSilenced::Yes); });
}

void X3SetBufferStep(int step) {
    HalvaneState& s = state();
    s.MidiInBufferStep = step;
    showPortsChanged();
    // Open ports release their buffers: they close, and START opens them with the new size.
    if (s.PortsStopEnabled) X3StopPorts();
    x3Ports().MidiInX.setBufferSize(X3MidiInBufferSize(step));
}

void X3NamePortsAfterInquiry(const X3DeviceInquiryInfo& info) {
    if (!X3PortsSetUp()) return;
    HalvaneState::X3PortLabels& labels = state().PortLabels;
    if (info.channelLabel) labels.channelLabel = *info.channelLabel;
    labels.frameTitle = info.modelText;
    const X3PortNames names = X3PortNamesForModel(info.modelText);
    labels.labelIn = names.labelIn;
    labels.labelOut = names.labelOut;
    X3SysexInput().Tag = names.tagIn;
    X3Output().Tag = names.tagOut;
    showPortsChanged();
}

X3PortHooks& x3PortHooks() {
    static X3PortHooks hooks;
    return hooks;
}

} // namespace halvane
