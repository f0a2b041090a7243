#include "velmora/midi/MidiPortProcedures.h"

#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/librarian/MessageWindow.h"

#include <QCheckBox>

namespace velmora {

namespace {

// Clock, the undefined F9 and active sensing never reach the receive path.
constexpr uint8_t FilteredStatuses[] = {0xF9, 0xFE, 0xF8};

void reportPortFailure(const QString& tag) {
    ShowMessage(tag + "\n" + "Interface could not be set!", "WS Midi Setup");
}

void openOutput(mj& host) {
    // Entry 0 of the output list is the system's default output, device -1.
    if (!host.moutc.open(state().MidiOutSelection - 1)) reportPortFailure(host.moutc.Tag);
}

void closeOutput(mj& host) {
    if (host.moutc.state() > 0 || host.moutc.deviceId() == -1) host.moutc.close();
}

void openInput(MidiioLib::MIDIInput& port, int device) {
    for (uint8_t status : FilteredStatuses)
        port.setFilter(status, true);
    if (!port.open(device)) reportPortFailure(port.Tag);
}

void closeInput(MidiioLib::MIDIInput& port) {
    if (port.state() <= 0) return;
    port.close();
    for (uint8_t status : FilteredStatuses)
        port.setFilter(status, false);
}

} // namespace

void OpenMidiOut() {
    openOutput(*forms().mj.get());
}

void CloseMidiOut() {
    closeOutput(*forms().mj.get());
}

void OpenSynthMidiIn() {
    openInput(forms().mj->miins, state().MidiInSelection[1]);
}

void CloseSynthMidiIn() {
    closeInput(forms().mj->miins);
}

void OpenKeyboardMidiIn() {
    openInput(forms().mj->miin[0], state().MidiInSelection[0]);
}

void CloseKeyboardMidiIn() {
    closeInput(forms().mj->miin[0]);
}

void ReopenMidiPorts() {
    CloseKeyboardMidiIn();
    CloseSynthMidiIn();
    CloseMidiOut();
    if (forms().md->che[0]->isChecked()) OpenKeyboardMidiIn();
    if (forms().md->che[1]->isChecked()) OpenSynthMidiIn();
    if (forms().md->chea[0]->isChecked()) OpenMidiOut();
}

void closeAllMidiPorts(mj& host) {
    closeInput(host.miin[0]);
    closeInput(host.miins);
    closeOutput(host);
}

} // namespace velmora
