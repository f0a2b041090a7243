#include "velmora/midi/MidiPorts.h"

#include "platform/midi/MidiSystemCheck.h"
#include "velmora/State.h"
#include "velmora/files/ItemFiles.h"
#include "velmora/midi/MidiPortProcedures.h"
#include "velmora/midi/ReceivePath.h"
#include "velmora/midi/WritesAtTheEnd.h"
#include "velmora/Message.h"

#include <QPointer>

namespace velmora {

namespace {

QPointer<MidiPorts>& runPorts() {
    static QPointer<MidiPorts> held;
    return held;
}

// A saved choice beyond the list: say so, and take the first entry.
void fallBackToFirstEntry(const QStringList& entries, const QString& message, int& selection) {
    ShowMessage(message + entries.value(0) + MidiioLib::missingMidiSystemNote(), "Midi Setup");
    selection = 0;
}

bool withinList(const QStringList& entries, int entry) {
    return !entries.isEmpty() && entry >= 0 && entry < entries.size();
}

} // namespace

MidiPorts::MidiPorts() {
    moutc.Tag = "Midi OUT - WS Sysex";
    miins.Tag = "Midi In - WS Sysex";
    miin[0].Tag = "Midi In External Keyboard";

    // The limits of the requests look at what arrives before it is handled: a message that held
    // one has ended, and its whole span counts from its last byte.
    connect(&miins, &MidiioLib::MIDIInput::messagesArrived, this, [this] {
        RequestsHeard();
        ReceiveSysexMessages(miins);
    });
    // A message that may be an answer is still coming while its bytes arrive: it holds the limits.
    connect(&miins, &MidiioLib::MIDIInput::sysexBytesArrived, this, [] { RequestsHeard(); });
    // One that fell silent and was cut holds them no longer.
    connect(&miins, &MidiioLib::MIDIInput::silentMessageCut, this, [] { RequestsHeard(); });
    // A request's limit starts when it has left on the cable.
    connect(&moutc, &MidiioLib::MIDIOutput::messagesLeft, this, [] { RequestsHeard(); });
    connect(&miin[0], &MidiioLib::MIDIInput::messagesArrived, this, [this] { PassKeyboardThru(miin[0], moutc); });
    // A port's error event is shown with the port's Tag as the title.
    connect(&moutc, &MidiioLib::MIDIOutput::error, this, [this](const QString& text) { ShowMessage(text, moutc.Tag); });
    // The output keeps every message handed to it as the last one sent: told where it keeps it.
    connect(&moutc, &MidiioLib::MIDIOutput::lastSysexKept, this, [this] {
        state().LastSysexSent = moutc.lastSysex();
        stateChanges().changed(StateChange::SysexSent);
    });
    connect(&miins, &MidiioLib::MIDIInput::error, this, [this](const QString& text) { ShowMessage(text, miins.Tag); });
    connect(&miin[0], &MidiioLib::MIDIInput::error, this,
            [this](const QString& text) { ShowMessage(text, miin[0].Tag); });
}

QStringList MidiPorts::outputEntries() const {
    QStringList entries;
    const int outputs = moutc.deviceCount();
    for (int device = -1; device < outputs; ++device)
        entries.append(moutc.deviceName(device));
    return entries;
}

QStringList MidiPorts::inputEntries() const {
    QStringList entries;
    const int inputs = miin[0].deviceCount();
    for (int device = 0; device < inputs; ++device)
        entries.append(miin[0].deviceName(device));
    return entries;
}

void MidiPorts::setUp() {
    PortState& s = state();
    // The enable lines of the settings file; a line that was not read leaves its choice as it is.
    for (std::size_t i = 0; i < s.PortEnabled.size(); ++i)
        if (s.SavedPortEnables[i]) s.PortEnabled[i] = *s.SavedPortEnables[i];
    const QStringList inputs = inputEntries();
    if (!withinList(inputs, s.MidiInSelection[0]))
        fallBackToFirstEntry(inputs, "Midi IN Interface not set! Default to ", s.MidiInSelection[0]);
    // An invalid synthesizer input falls back like the other lists, and its own enable is cleared,
    // so no port is opened on a device the user never chose.
    if (!withinList(inputs, s.MidiInSelection[1])) {
        fallBackToFirstEntry(inputs, "Midi IN Interface not set! Default to ", s.MidiInSelection[1]);
        s.PortEnabled[PortEnable::SynthInput] = false;
    }
    const QStringList outputs = outputEntries();
    if (!withinList(outputs, s.MidiOutSelection))
        fallBackToFirstEntry(outputs, "Midi OUT Interface not set! Default to ", s.MidiOutSelection);
    ReopenMidiPorts();
}

MidiPorts& ports() {
    QPointer<MidiPorts>& held = runPorts();
    if (!held) {
        held = new MidiPorts;
        held->setUp();
    }
    return *held;
}

bool portsSetUp() {
    return !runPorts().isNull();
}

SynthesizerInputHeldOff::SynthesizerInputHeldOff() {
    if (!portsSetUp()) return;
    m_wasOn = ports().miins.eventsEnabled();
    ports().miins.setEventsEnabled(false);
}

SynthesizerInputHeldOff::~SynthesizerInputHeldOff() {
    if (portsSetUp()) ports().miins.setEventsEnabled(m_wasOn);
}

void releasePorts() {
    QPointer<MidiPorts>& held = runPorts();
    if (!held) return;
    MidiPorts* leaving = held;
    held = nullptr;
    closeAllMidiPorts(*leaving);
    // A handler of one of its ports may be what releases them: they go once it has returned.
    leaving->deleteLater();
}

void endPorts() {
    MidiPorts* ending = runPorts();
    if (!ending) return;
    closeAllButTheSynthInput(*ending);
    if (!state().TakesOnlyWriteConfirmations || !WritesAwaitTheirConfirmation()) releasePorts();
}

} // namespace velmora
