#pragma once

namespace velmora {

// The computer keyboard as a small MIDI keyboard, played from every window that previews its keys.
// `keyCode` is the old platform's virtual-key code; a key that played a note is set to 0 (consumed).
void PlayComputerKeyDown(int& keyCode);
void PlayComputerKeyUp(int& keyCode);

// For windows with key preview: passes the key on to the player and tells the window whether to
// swallow the key. Typed characters are always swallowed, so keys play notes instead of typing.
bool previewKeyDown(int virtualKey);
void previewKeyUp(int virtualKey);

} // namespace velmora
