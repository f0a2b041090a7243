/*
 * Tells whether a select can count as sent, and drops the three remembered selects together.
 */
#include "velmora/midi/SelectMemory.h"

#include "velmora/State.h"
#include "velmora/midi/MidiPorts.h"

namespace velmora {

bool SelectsReachTheSynthesizer() {
    return portsSetUp() && ports().moutc.state() > 0;
}

void ForgetSynthesizerSelects() {
    VelmoraState& s = state();
    s.LastOscillatorSelect = -1;
    s.SynthWaveStep = 0;
    // Before any part select there is nothing to forget, so -1 stays.
    if (s.PartSelectedLast != -1) s.PartSelectedLast = PartSelectForgotten;
}

} // namespace velmora
