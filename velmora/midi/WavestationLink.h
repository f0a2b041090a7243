#pragma once

// The program's link to the Wavestation: the channel every System Exclusive message's header
// carries, the output that takes the messages, what the program remembers the Wavestation has
// selected, and the spacing of the sends a procedure paces (midi/PacedSendTimer.h).
//
// The selects: the oscillator (LastOscillatorSelect), the wave-sequence step (SynthWaveStep) and
// the part (PartSelectedLast), so that an edit sends its select only when the synthesizer has
// another one. The state keeps them, and only the link writes them. A select counts as known to
// the synthesizer from when it is handed to an open output on the current global channel: the
// output keeps the order, so the edit follows it. One handed to a closed output reached nothing; a
// change of the global channel or of the output (closed, reopened, another port) leaves the
// synthesizer's selects unknown, so the next edit sends its select first.

#include <QByteArray>
#include <cstdint>
#include <optional>

namespace MidiioLib {
class MIDIOutput;
} // namespace MidiioLib

namespace velmora {

// The part select is known to have reached nothing (it was forgotten): the next part edit selects
// its part first. -1 stays "before the first", when no part edit sends a select of its own.
inline constexpr int PartSelectForgotten = -2;

class WavestationLink {
public:
    // The header's channel byte: 30h and the global channel.
    uint8_t channelByte() const;
    // The output to the synthesizer (the ports are set up on first use).
    MidiioLib::MIDIOutput& output() const;

    // Whether a select handed to the output now reaches the synthesizer: the output is open.
    bool selectsReachTheSynthesizer() const;
    // A select of oscillator `oscillator` (0 .. 3) was handed to the output.
    void oscillatorSelectSent(int oscillator);
    // A select of part `part` (0 .. 7) was handed to the output.
    void partSelectSent(int part);
    // A step select naming `step` (counted from 1) was handed to the output; none: a select whose
    // value names no step.
    void waveStepSelectSent(std::optional<int> step);
    // Something was sent after which the synthesizer's step is not known (a sequence chosen or
    // copied, a step deleted, a reset).
    void waveStepUnknown();
    // The three selects are no longer known to the synthesizer.
    void forgetSelects();
};

// The link of the run.
WavestationLink& link();

} // namespace velmora
