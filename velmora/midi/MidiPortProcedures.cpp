#include "velmora/midi/MidiPortProcedures.h"

#include "velmora/State.h"
#include "velmora/midi/MidiPorts.h"
#include "velmora/midi/WavestationLink.h"
#include "velmora/Message.h"
#include "platform/forms/OutputWaitWindow.h"

namespace velmora {

namespace {

// Clock, the undefined F9 and active sensing never reach the receive path.
constexpr uint8_t FilteredStatuses[] = {0xF9, 0xFE, 0xF8};

void reportPortFailure(const QString& tag) {
    ShowMessage(tag + "\n" + "Interface could not be set!", "WS Midi Setup");
}

void openOutput(MidiPorts& host) {
    // Another device, or the same one again, may have another part, oscillator and step selected.
    link().forgetSelects();
    // Entry 0 of the output list is the system's default output, device -1.
    if (!host.moutc.open(state().MidiOutSelection - 1)) reportPortFailure(host.moutc.Tag);
}

void closeOutput(MidiPorts& host) {
    link().forgetSelects();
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
    openOutput(ports());
}

void CloseMidiOut() {
    closeOutput(ports());
}

void OpenSynthMidiIn() {
    openInput(ports().miins, state().MidiInSelection[1]);
}

void CloseSynthMidiIn() {
    closeInput(ports().miins);
}

void OpenKeyboardMidiIn() {
    openInput(ports().miin[0], state().MidiInSelection[0]);
}

void CloseKeyboardMidiIn() {
    closeInput(ports().miin[0]);
}

void ReopenMidiPorts() {
    CloseKeyboardMidiIn();
    CloseSynthMidiIn();
    CloseMidiOut();
    const std::array<bool, 3>& enabled = state().PortEnabled;
    if (enabled[PortEnable::KeyboardInput]) OpenKeyboardMidiIn();
    if (enabled[PortEnable::SynthInput]) OpenSynthMidiIn();
    if (enabled[PortEnable::Output]) OpenMidiOut();
}

void WhenOutputHasSent(std::function<void()> act, std::function<void()> gaveUp, const QList<QWidget*>& controls) {
    forms::whenOutputHasSent(ports().moutc, OutputSynthesizerName, std::move(act), std::move(gaveUp), controls);
}

void closeAllButTheSynthInput(MidiPorts& host) {
    closeInput(host.miin[0]);
    // The program ends: a bank it sent, and named in its lists and name caches as sent, still
    // reaches the Wavestation whole.
    host.moutc.closeAfterSending();
}

void closeAllMidiPorts(MidiPorts& host) {
    closeAllButTheSynthInput(host);
    closeInput(host.miins);
}

} // namespace velmora
