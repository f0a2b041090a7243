#pragma once

#include "platform/midi/MidiMessage.h"

#include <array>
#include <cstdint>
#include <optional>

// The external keyboard plays the X3 through the editor: its messages are passed on to the
// output, on the play channel unless "Midi Channel Thru" keeps their own channel.
namespace halvane {

// The status byte passed on for `status`: a channel message gets `playChannel` (0..15) in its low
// four bits while `keyboardChannelThru` is 0; with Thru on, and for every system message (whose
// low bits are not a channel), the status passes unchanged.
uint8_t X3KeyboardThruStatus(uint8_t status, int keyboardChannelThru, int playChannel);

// Whether the channel message chooses the item the X3 plays: a bank select (controller 0 or 32)
// or a program change.
bool X3ChoosesAnItem(uint8_t status, uint8_t data1);

// Passes the keyboard's messages on and remembers where each sounding note and each held sustain
// pedal went, so that its note-off or pedal release reaches the same channel even when the play
// channel or Thru changed while the key or pedal was held (otherwise the note would hang on the
// synthesizer).
class X3KeyboardThru {
public:
    X3KeyboardThru();

    // The short message to send for `in`, or nothing for a System Exclusive message, which the
    // keyboard pass-through does not forward as a three-byte message.
    std::optional<MidiioLib::MidiMessage> route(const MidiioLib::MidiMessage& in, int keyboardChannelThru,
                                                int playChannel);

private:
    static constexpr int NoChannel = -1;
    // Per input channel and note: the output channel of the note-on that is sounding, or NoChannel.
    std::array<int8_t, 16 * 128> m_soundingOn;
    // Per input channel: the output channel the sustain pedal was held down on, or NoChannel.
    std::array<int8_t, 16> m_pedalDownOn;
};

} // namespace halvane
