/*
 * Keeps the last oscillator, part and wave step selects in the shared state, storing an unknown
 * value instead when the output is not open.
 */
#include "velmora/midi/WavestationLink.h"

#include "velmora/State.h"
#include "velmora/midi/MidiPorts.h"
#include "velmora/midi/SysexMessages.h"

namespace velmora {

uint8_t WavestationLink::channelByte() const {
    return headerChannelByte(state().GlobalChannel);
}

MidiioLib::MIDIOutput& WavestationLink::output() const {
    return ports().moutc;
}

bool WavestationLink::selectsReachTheSynthesizer() const {
    // Testing portsSetUp() first keeps this question from setting the ports up itself.
    return portsSetUp() && ports().moutc.state() > 0;
}

void WavestationLink::oscillatorSelectSent(int oscillator) {
    state().LastOscillatorSelect = selectsReachTheSynthesizer() ? oscillator : -1;
}

void WavestationLink::partSelectSent(int part) {
    state().PartSelectedLast = selectsReachTheSynthesizer() ? part : PartSelectForgotten;
}

void WavestationLink::waveStepSelectSent(std::optional<int> step) {
    // Steps count from 1, which leaves 0 free for unknown.
    state().SynthWaveStep = step && selectsReachTheSynthesizer() ? *step : 0;
}

void WavestationLink::waveStepUnknown() {
    state().SynthWaveStep = 0;
}

void WavestationLink::forgetSelects() {
    VelmoraState& s = state();
    s.LastOscillatorSelect = -1;
    s.SynthWaveStep = 0;
    // A remembered part 3 becomes -2, but -1 must stay: overwriting it would make the next part
    // edit send a select.
    if (s.PartSelectedLast != -1) s.PartSelectedLast = PartSelectForgotten;
}

WavestationLink& link() {
    static WavestationLink theLink;
    return theLink;
}

} // namespace velmora
