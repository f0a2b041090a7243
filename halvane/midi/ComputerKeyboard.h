#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

// The computer keyboard plays the X3 from every window of the program: thirteen letter keys play
// an octave and one note, nine letter keys choose the octave, the digits play the drum keys, the
// numeric pad sets the play channel and the velocity, and the space bar silences every channel.
// Every action reports itself on the main window's left status field.
namespace halvane {

enum class X3Sender;

struct HalvaneState;

// The old platform's key codes the player knows.
namespace X3PlayKey {
constexpr int Space = 32;
constexpr int FirstDrumKey = 49; // the digit 1: drum key 0
constexpr int LastDrumKey = 58;  // drum key 9 (no key of today's keyboards gives it)
constexpr int Y = 89, Z = 90;    // exchanged for the QWERTZ layout
constexpr int KeypadMultiply = 106, KeypadAdd = 107, KeypadSubtract = 109, KeypadDivide = 111;
} // namespace X3PlayKey

constexpr int X3NoteKeyCount = 13;
constexpr int X3DrumKeyCount = 16;
constexpr int X3KeyboardLayoutQwertz = 1;

// The note key of a code: its offset 0 .. 12 above the base note; nothing for other codes.
std::optional<int> X3NoteKeyOffset(int keyCode);
// The base note an octave key sets (0 .. 96); nothing for other codes.
std::optional<int> X3OctaveKeyBaseNote(int keyCode);
// " Octave -2" .. " Octave 6" for base notes 0 .. 96.
QString X3OctaveText(int baseNote);
// "C-2" for note 0 .. "G8" for note 127; empty outside 0 .. 127.
QString X3NoteName(int note);

// The velocity a note on carries: never 0 (which would be a note off) and never above 127.
int X3NoteOnVelocity(int velocity);

struct X3ChannelMessage {
    uint8_t status = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;
    friend bool operator==(const X3ChannelMessage&, const X3ChannelMessage&) = default;
};

// What one key does: the messages to send in order (after All Notes Off on every channel when
// `allNotesOff` is set), the text for the left status field, and whether the key was used to
// play, so that the focused control does not get it.
struct X3KeyAction {
    bool allNotesOff = false;
    QList<X3ChannelMessage> messages;
    std::optional<QString> status;
    bool consumed = false;
};

// The decisions of a key going down or up, applied to the play state in `s`.
X3KeyAction X3ComputerKeyDownAction(HalvaneState& s, int keyCode);
X3KeyAction X3ComputerKeyUpAction(HalvaneState& s, int keyCode);

// Every window passes its key-down and key-up events here. `keyCode` is set to 0 when the key was
// used to play (space, a note key that starts a note, a drum key); the key-up leaves it unchanged.
void X3PlayComputerKeyDown(int& keyCode);
void X3PlayComputerKeyUp(int& keyCode);

// A short message on the MIDI window's output, played (it passes the transfers' gate). A status
// below 80 hex or a data byte outside 0 .. 127 is not sent: nothing out of range reaches the X3.
void X3SendChannelMessage(const X3ChannelMessage& message);
void X3SendChannelMessage(int status, int data1, int data2);
// The same of `sender` (the song setup, the pass-through's program choice), through the gate: it
// may wait behind a transfer that holds the X3 (X3GateRules).
void X3SendChannelMessage(const X3ChannelMessage& message, X3Sender sender);

// A note on (its velocity through X3NoteOnVelocity); a note off 80 hex with velocity 0; the end of
// a note as the on-screen piano sends it, a note on with velocity 0. Channel 0 .. 15, note 0 .. 127.
X3ChannelMessage X3NoteOn(int channel, int note, int velocity);
X3ChannelMessage X3NoteOff(int channel, int note);
X3ChannelMessage X3NoteOnVelocityZero(int channel, int note);

// Shows `text` on the main window's left status field.
void X3ShowPlayStatus(const QString& text);

} // namespace halvane
