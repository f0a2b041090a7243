#include "velmora/midi/PortHostWindow.h"

#include "platform/midi/MidiSystemCheck.h"
#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/files/ItemFiles.h"
#include "velmora/librarian/MessageWindow.h"
#include "velmora/midi/MidiPortProcedures.h"
#include "velmora/midi/ReceivePath.h"

#include <QCheckBox>
#include <QComboBox>

namespace velmora {

namespace {

bool selectEntry(QComboBox* list, int entry) {
    if (list->count() == 0 || entry < 0 || entry >= list->count()) return false;
    list->setCurrentIndex(entry);
    return true;
}

// A saved choice beyond the list: say so, and take the first entry (or none when the list is empty).
void fallBackToFirstEntry(QComboBox* list, const QString& message, int& selection) {
    ShowMessage(message + list->itemText(0) + MidiioLib::missingMidiSystemNote(), "Midi Setup");
    list->setCurrentIndex(list->count() > 0 ? 0 : -1);
    selection = 0;
}

} // namespace

mj::mj() {
    setWindowTitle("mj");
    moutc.Tag = "Midi OUT - WS Sysex";
    miins.Tag = "Midi In - WS Sysex";
    miin[0].Tag = "Midi In External Keyboard";

    connect(&miins, &MidiioLib::MIDIInput::messagesArrived, this, &mj::ReceiveSysexMessages);
    // A dump awaited is still coming while its bytes arrive: no request's silence runs meanwhile.
    connect(&miins, &MidiioLib::MIDIInput::sysexBytesArrived, this, [] { RequestsHeard(); });
    connect(&miin[0], &MidiioLib::MIDIInput::messagesArrived, this, &mj::PassKeyboardThru);
    // A port's error event is shown with the port's Tag as the title.
    connect(&moutc, &MidiioLib::MIDIOutput::error, this,
            [this](const QString& text) { ShowMessage(text, moutc.Tag); });
    // The output keeps every message handed to it as the last one sent: told where it keeps it.
    connect(&moutc, &MidiioLib::MIDIOutput::lastSysexKept, this, [this] {
        state().LastSysexSent = moutc.lastSysex();
        stateChanges().changed(StateChange::SysexSent);
    });
    connect(&miins, &MidiioLib::MIDIInput::error, this,
            [this](const QString& text) { ShowMessage(text, miins.Tag); });
    connect(&miin[0], &MidiioLib::MIDIInput::error, this,
            [this](const QString& text) { ShowMessage(text, miin[0].Tag); });
}

void mj::onLoad() {
    listDevices();
    selectSavedChoices();
    ReopenMidiPorts();
}

void mj::onUnload() {
    closeAllMidiPorts(*this);
}

void mj::listDevices() {
    md& setup = *forms().md.get();
    setup.cbo[0]->clear();
    setup.cbi[0]->clear();
    setup.cbi[1]->clear();
    // Entry 0 of the output list is the system's default output (device -1).
    const int outputs = moutc.deviceCount();
    for (int device = -1; device < outputs; ++device)
        setup.cbo[0]->addItem(moutc.deviceName(device));
    const int inputs = miin[0].deviceCount();
    for (int device = 0; device < inputs; ++device) {
        const QString name = miin[0].deviceName(device);
        setup.cbi[0]->addItem(name);
        setup.cbi[1]->addItem(name);
    }
}

void mj::selectSavedChoices() {
    md& setup = *forms().md.get();
    VelmoraState& s = state();
    if (!selectEntry(setup.cbi[0], s.MidiInSelection[0]))
        fallBackToFirstEntry(setup.cbi[0], "Midi IN Interface not set! Default to ", s.MidiInSelection[0]);
    // An invalid synthesizer input falls back like the other lists, and its own enable box is
    // cleared, so no port is opened on a device the user never chose.
    if (!selectEntry(setup.cbi[1], s.MidiInSelection[1])) {
        fallBackToFirstEntry(setup.cbi[1], "Midi IN Interface not set! Default to ", s.MidiInSelection[1]);
        setup.che[1]->setChecked(false);
    }
    if (!selectEntry(setup.cbo[0], s.MidiOutSelection))
        fallBackToFirstEntry(setup.cbo[0], "Midi OUT Interface not set! Default to ", s.MidiOutSelection);
}

void mj::ReceiveSysexMessages() {
    velmora::ReceiveSysexMessages(miins);
}

void mj::PassKeyboardThru() {
    velmora::PassKeyboardThru(miin[0], moutc);
}

} // namespace velmora
