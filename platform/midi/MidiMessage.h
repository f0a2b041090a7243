#pragma once

#include <QByteArray>
#include <cstdint>

namespace MidiioLib {

// Channels 0 .. 15 of a MIDI cable.
inline constexpr int kMidiChannels = 16;

// One received message as an input port queues it: either a short channel/system message
// (status plus up to two data bytes) or one whole System Exclusive message (F0 .. F7).
struct MidiMessage {
    uint8_t status = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;
    QByteArray sysex; // whole message including F0 and F7; empty for short messages
    // When its first byte began to cross the cable, on steadyMicros() (platform/midi/PacedSender.h):
    // an input dates what it queues; -1 until then.
    int64_t beganMicros = -1;

    bool isSysex() const { return status == 0xF0; }
};

} // namespace MidiioLib
