#include "halvane/midi/ComputerKeyboard.h"
#include "halvane/midi/KeyboardThru.h"

#include "halvane/Messages.h"
#include "halvane/State.h"
#include "halvane/WindowCalls.h"
#include "halvane/data/NameTables.h"
#include "halvane/midi/X3Gate.h"
#include "halvane/midi/X3Ports.h"
#include "halvane/midi/X3Senders.h"

#include <QLabel>
#include <algorithm>

namespace halvane {

namespace {

constexpr uint8_t NoteOffStatus = 0x80;
constexpr uint8_t NoteOnStatus = 0x90;
constexpr int ComputerKeyboardHighestChannel = 15;
constexpr int HighestDataValue = 127;
constexpr int VelocityStep = 5;
// Keypad + adds a step only up to here, so the velocity stays a data byte.
constexpr int HighestVelocityBeforeStep = 121;
// Keypad - takes a step only above here.
constexpr int LowestVelocityBeforeStep = 4;

// The note keys in offset order: X D C F V B H N J M K, comma, period.
constexpr int NoteKeyCodes[X3NoteKeyCount] = {88, 68, 67, 70, 86, 66, 72, 78, 74, 77, 75, 188, 190};
// The octave keys in order Q W E R T Y U I O; each sets the base note 12 higher than the one before.
constexpr int OctaveKeyCodes[] = {81, 87, 69, 82, 84, 89, 85, 73, 79};
constexpr int OctaveOfNoteZero = -2;

int channelOf(int channel) {
    return std::clamp(channel, 0, ComputerKeyboardHighestChannel);
}

int dataOf(int value) {
    return std::clamp(value, 0, HighestDataValue);
}

bool isNote(int note) {
    return note >= 0 && note <= HighestDataValue;
}

std::optional<int> drumKeyIndex(int keyCode) {
    if (keyCode < X3PlayKey::FirstDrumKey || keyCode > X3PlayKey::LastDrumKey) return std::nullopt;
    return keyCode - X3PlayKey::FirstDrumKey;
}

int layoutCode(int keyCode, int keyboardLayout) {
    if (keyboardLayout != X3KeyboardLayoutQwertz) return keyCode;
    if (keyCode == X3PlayKey::Y) return X3PlayKey::Z;
    if (keyCode == X3PlayKey::Z) return X3PlayKey::Y;
    return keyCode;
}

QString playText(int channel, int note, int velocity) {
    return QStringLiteral(" Play Chn. %1 Key: %2 Vel: %3")
        .arg(channel + 1)
        .arg(X3NoteName(note))
        .arg(velocity);
}

// A note key going down: its note starts unless the key's own note still sounds (a key repeat).
bool startNoteKey(HalvaneState& s, int offset, X3KeyAction& action) {
    X3SoundingNote& held = s.HeldNoteKeys[offset];
    if (held.sounding()) return false;
    const int note = s.X3PlayBaseNote + offset;
    if (!isNote(note)) return false;
    const int channel = channelOf(s.X3PlayChannel);
    const int velocity = X3NoteOnVelocity(s.X3PlayVelocity);
    action.messages.append(X3NoteOn(channel, note, velocity));
    held = {channel, note};
    action.status = playText(channel, note, velocity);
    action.consumed = true;
    return true;
}

// A drum key going down: every key repeat sounds the drum again. When the key's note or channel
// was changed while the key was held, the note it started before ends first, so none is left on.
void playDrumKey(HalvaneState& s, int key, X3KeyAction& action) {
    const int channel = channelOf(s.DrumKeyChannels[key]);
    const int note = dataOf(s.DrumKeyNotes[key]);
    const int velocity = X3NoteOnVelocity(s.X3PlayVelocity);
    X3SoundingNote& held = s.HeldDrumKeys[key];
    if (held.sounding() && (held.channel != channel || held.note != note))
        action.messages.append(X3NoteOff(held.channel, held.note));
    action.messages.append(X3NoteOn(channel, note, velocity));
    held = {channel, note};
    action.status = QStringLiteral(" Play Drum Chn. %1 Key: %2 Vel: %3 / %4")
                        .arg(channel + 1)
                        .arg(X3NoteName(note))
                        .arg(velocity)
                        .arg(s.DrumKeyNames[key]);
    action.consumed = true;
}

// Ends the note a key's own key-down started. A key-up without one (its key went down in a box that
// takes typed text, or outside the program) has nothing to end and sends nothing.
void endKeyNote(X3SoundingNote& held, X3KeyAction& action) {
    if (held.sounding()) action.messages.append(X3NoteOff(held.channel, held.note));
    held = {};
}

} // namespace

std::optional<int> X3NoteKeyOffset(int keyCode) {
    const auto* found = std::find(std::begin(NoteKeyCodes), std::end(NoteKeyCodes), keyCode);
    if (found == std::end(NoteKeyCodes)) return std::nullopt;
    return int(found - std::begin(NoteKeyCodes));
}

std::optional<int> X3OctaveKeyBaseNote(int keyCode) {
    const auto* found = std::find(std::begin(OctaveKeyCodes), std::end(OctaveKeyCodes), keyCode);
    if (found == std::end(OctaveKeyCodes)) return std::nullopt;
    return int(found - std::begin(OctaveKeyCodes)) * 12;
}

QString X3OctaveText(int baseNote) {
    return QStringLiteral(" Octave %1").arg(baseNote / 12 + OctaveOfNoteZero);
}

QString X3NoteName(int note) {
    static const QStringList names = noteNames(OctaveOfNoteZero);
    return isNote(note) ? names[note] : QString();
}

int X3NoteOnVelocity(int velocity) {
    return std::clamp(velocity, 1, HighestDataValue);
}

X3ChannelMessage X3NoteOn(int channel, int note, int velocity) {
    return {uint8_t(NoteOnStatus | channelOf(channel)), uint8_t(dataOf(note)),
            uint8_t(X3NoteOnVelocity(velocity))};
}

X3ChannelMessage X3NoteOff(int channel, int note) {
    return {uint8_t(NoteOffStatus | channelOf(channel)), uint8_t(dataOf(note)), 0};
}

X3ChannelMessage X3NoteOnVelocityZero(int channel, int note) {
    return {uint8_t(NoteOnStatus | channelOf(channel)), uint8_t(dataOf(note)), 0};
}

X3KeyAction X3ComputerKeyDownAction(HalvaneState& s, int keyCode) {
    X3KeyAction action;
    if (keyCode == X3PlayKey::Space) {
        action.allNotesOff = true;
        action.consumed = true;
        return action;
    }
    const int code = layoutCode(keyCode, s.X3KeyboardLayout);
    if (const std::optional<int> offset = X3NoteKeyOffset(code); offset && startNoteKey(s, *offset, action))
        return action;

    if (const std::optional<int> key = drumKeyIndex(code)) {
        playDrumKey(s, *key, action);
    } else if (const std::optional<int> baseNote = X3OctaveKeyBaseNote(code)) {
        s.X3PlayBaseNote = *baseNote;
        action.status = X3OctaveText(*baseNote);
    } else if (code == X3PlayKey::KeypadMultiply || code == X3PlayKey::KeypadDivide) {
        const int step = code == X3PlayKey::KeypadMultiply ? 1 : -1;
        s.X3PlayChannel = channelOf(s.X3PlayChannel + step);
        action.status = QStringLiteral(" Play Channel: %1").arg(s.X3PlayChannel + 1);
    } else if (code == X3PlayKey::KeypadSubtract && s.X3PlayVelocity > LowestVelocityBeforeStep) {
        // The lowest step lands on 1, not 0: a note on with velocity 0 would be a note off.
        s.X3PlayVelocity = std::max(1, s.X3PlayVelocity - VelocityStep);
        action.status = QStringLiteral(" Note Velocity: %1").arg(s.X3PlayVelocity);
    } else if (code == X3PlayKey::KeypadAdd && s.X3PlayVelocity <= HighestVelocityBeforeStep) {
        s.X3PlayVelocity += VelocityStep;
        action.status = QStringLiteral(" Note Velocity: %1").arg(s.X3PlayVelocity);
    }
    return action;
}

X3KeyAction X3ComputerKeyUpAction(HalvaneState& s, int keyCode) {
    X3KeyAction action;
    if (const std::optional<int> key = drumKeyIndex(keyCode)) {
        endKeyNote(s.HeldDrumKeys[*key], action);
    } else if (const std::optional<int> offset = X3NoteKeyOffset(keyCode)) {
        // Y and Z are no note keys, so the layout plays no part here.
        endKeyNote(s.HeldNoteKeys[*offset], action);
    }
    return action;
}

namespace {

void apply(const X3KeyAction& action) {
    if (action.allNotesOff) X3SendAllNotesOff();
    for (const X3ChannelMessage& message : action.messages)
        X3SendChannelMessage(message);
    if (action.status) X3ShowPlayStatus(*action.status);
}

} // namespace

void X3PlayComputerKeyDown(int& keyCode) {
    const X3KeyAction action = X3ComputerKeyDownAction(state(), keyCode);
    apply(action);
    if (action.consumed) keyCode = 0;
}

void X3PlayComputerKeyUp(int& keyCode) {
    apply(X3ComputerKeyUpAction(state(), keyCode));
}

void X3SendChannelMessage(const X3ChannelMessage& message) {
    X3SendChannelMessage(message, X3Sender::Play);
}

void X3SendChannelMessage(int status, int data1, int data2) {
    if (status < NoteOffStatus || status > 0xEF || data1 != dataOf(data1) || data2 != dataOf(data2)) return;
    X3SendChannelMessage(X3ChannelMessage{uint8_t(status), uint8_t(data1), uint8_t(data2)}, X3Sender::Play);
}

void X3SendChannelMessage(const X3ChannelMessage& message, X3Sender sender) {
    if (message.status < NoteOffStatus || message.status > 0xEF || message.data1 > 0x7F ||
        message.data2 > 0x7F)
        return;
    // The ports are set up from the start-up to the end of the run. A window ending its notes
    // while the program closes must not set them up again: they are closed then.
    if (!X3PortsSetUp()) return;
    const char bytes[] = {char(message.status), char(message.data1), char(message.data2)};
    // A bank select or program change chooses the X3's edit buffer from whichever window it
    // comes (the joystick's pad, sliders and axes can be set to controller 0 or 32): it keeps
    // the pass-through's rule at the gate.
    if (sender == X3Sender::Play && X3ChoosesAnItem(message.status, message.data1))
        sender = X3Sender::PassThroughProgram;
    X3SendOrHold(QByteArray(bytes, sizeof bytes), sender);
}

void X3ShowPlayStatus(const QString& text) {
    if (x3WindowCalls().mainWindowLoaded()) X3ShowStatus(0, text);
}

} // namespace halvane
