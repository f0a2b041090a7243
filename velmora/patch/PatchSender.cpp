#include "velmora/patch/PatchSender.h"

#include "velmora/State.h"
#include "velmora/data/PatchParameterMap.h"
#include "velmora/midi/SysexMessages.h"
#include "velmora/midi/SysexSender.h"


namespace velmora {

namespace {

void sendSelect(const QByteArray& valueBytes, int oscillator) {
    SendParameterChange(ParameterChangeMessage::Function, OscillatorSelectParameter, valueBytes);
    state().LastOscillatorSelect = oscillator;
}

bool patchSenderSend(const PatchParameter& parameter, const QByteArray& valueBytes, int index) {
    VelmoraState& s = state();
    if (s.WsUpdatingControls == 1) return false;
    if (parameter.group == PatchParameterGroup::Selected) {
        if (index < 0 || index > 3) return false;
        if (s.LastOscillatorSelect != index) SendOscillatorSelectWindowForm(index);
    }
    SendParameterChange(parameter.function, parameter.number, valueBytes);
    return true;
}

} // namespace

bool SendPatchParameter(const QObject* origin, int number, int value, int index) {
    const auto parameter = patchParameter(number);
    if (!parameter) return false;
    const auto valueBytes = patchValueBytes(*parameter, value);
    if (!valueBytes || !patchSenderSend(*parameter, *valueBytes, index)) return false;
    if (parameter->store) {
        const int element = parameter->group == PatchParameterGroup::Numbered ? parameter->oscillator : index;
        parameter->store(state(), element, parameter->slot, value);
        // The other open patch windows show the value too; the window the edit was made in shows
        // it already, and its handler may still be running.
        stateChanges().changed(StateChange::Patch, origin);
    }
    return true;
}

bool SendPatchParameterBytes(int number, const QByteArray& valueBytes, int index) {
    const auto parameter = patchParameter(number);
    return parameter && patchSenderSend(*parameter, valueBytes, index);
}

void SendOscillatorSelectWindowForm(int oscillator) {
    sendSelect(oscillatorSelectWindowForm(oscillator), oscillator);
}

void SendOscillatorSelectEnvelopeForm(int oscillator) {
    sendSelect(oscillatorSelectEnvelopeForm(oscillator), oscillator);
}

void SendOscillatorSelectSequenceForm() {
    sendSelect(oscillatorSelectSequenceForm(), 0);
}

} // namespace velmora
