#pragma once

// What the program remembers the Wavestation has selected: the oscillator (LastOscillatorSelect),
// the wave-sequence step (SynthWaveStep) and the part (PartSelectedLast), so that an edit sends its
// select only when the synthesizer has another one. A select counts as known to the synthesizer from
// when it is handed to an open output on the current global channel: the output keeps the order, so
// the edit follows it. One handed to a closed output reached nothing; a change of the global channel
// or of the output (closed, reopened, another port) leaves the synthesizer's selects unknown, so the
// next edit sends its select first.

namespace velmora {

// The part select is known to have reached nothing (it was forgotten): the next part edit selects
// its part first. -1 stays "before the first", when no part edit sends a select of its own.
inline constexpr int PartSelectForgotten = -2;

// Whether a select handed to the output now reaches the synthesizer: the output is open.
bool SelectsReachTheSynthesizer();
// The three selects are no longer known to the synthesizer.
void ForgetSynthesizerSelects();

} // namespace velmora
