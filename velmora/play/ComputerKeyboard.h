#pragma once

#include "platform/forms/Form.h"

#include <QString>

namespace velmora {

// The computer keyboard as a small MIDI keyboard that plays the synthesizer from every window.
// Thirteen keys of the two lower letter rows (X D C F V B H N J M K , .) play an octave and a note
// above PlayBaseNote, the top letter row Q .. O chooses the octave, the numeric pad's * and / step
// the play channel and + and - the velocity, and the space bar sends All Notes Off on all 16
// channels. Everything goes out on the output port at once; status texts go to the main window's
// message panel when the main window is open (a key press never opens it).

// `keyCode` is the old platform's virtual-key code; it is set to 0 when the key played a note or
// sent the All Notes Off (the key is consumed), and left as it was for every other key.
void PlayComputerKeyDown(int& keyCode);
// The release of a note key sends its note-off: to the note and channel its note-on used, or,
// when no note-on was seen for the key, to the note and channel current now.
void PlayComputerKeyUp(int& keyCode);

// The play channel the player sends on now, 0 .. 15.
int currentPlayChannel();

// One channel message of three bytes on the output port, at once.
void SendShortMessage(int status, int data1, int data2);
// The control change B0h + PlayChannel, controller, value. A controller number outside 0 .. 127
// (a hand-edited settings file) names no controller: nothing is sent.
void SendControlChange(int controller, int value);
// The same on `channel` (0 .. 15): every control change with a chosen controller goes through here.
void SendControlChangeOn(int channel, int controller, int value);

// For windows with key preview: passes a key to the player and tells the window whether to swallow
// it. While a text box has the focus keys type, as usual, and play nothing; otherwise a key that
// types a character is swallowed, so keys play notes instead of typing. A held key's auto-repeat
// never plays a note (`window` tells repeats apart; without it the window of the focus does).
bool previewKeyDown(const forms::Form& window, int virtualKey);
bool previewKeyDown(int virtualKey);
void previewKeyUp(int virtualKey);

// A window that plays from the computer keyboard: it previews every key and routes key-down and
// key-up to the player. It opens with the focus outside its text boxes, so keys play at once.
class PlayingForm : public forms::Form {
    Q_OBJECT
public:
    PlayingForm();
    bool onKeyDown(int virtualKey, int shift) override;
    bool onKeyUp(int virtualKey, int shift) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_focusPlaced = false;
};

// The status texts of the player.
QString playingText(int channel, const QString& noteName, int velocity);

} // namespace velmora
