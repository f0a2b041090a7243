#pragma once

// The global channel: the channel every System Exclusive message's header carries, chosen from the
// main window's Global Channel menu or taken from the synthesizer's device-inquiry reply.

namespace velmora {

// Makes `channel` (0 .. 15) the global channel: GlobalChannel and the header's channel byte (glb).
// A change ends the dump requests asked on the old channel; while a wave sequence is uploaded a
// change is refused with the upload's message. The main window draws the channel (the menu's tick,
// the status bar) from the state, a refused choice too. A channel outside 0 .. 15 changes nothing.
void ChangeGlobalChannel(int channel);

} // namespace velmora
