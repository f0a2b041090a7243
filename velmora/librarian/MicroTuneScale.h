#pragma once

// The micro-tune scale the program holds: taken from the held micro-tune dump into the offsets the
// micro-tune window edits, and sent to the synthesizer.

namespace velmora {

// The offset of note k (C .. B) of the edited scale is parameter 244 + k.
inline constexpr int FirstOffsetParameter = 244;

// The chosen scale of the held dump becomes the offsets edited: each offset that differs from the
// one set before goes to the synthesizer (parameter 244 + note, ascending), as a bar moved there
// sends it. A held dump that is no micro-tune dump changes nothing. The caller tells the change.
void TakeHeldMicroTuneScale();

// The receive path's signal that a micro-tune dump of the full length arrived: while the window is
// open its chosen scale is taken (TakeHeldMicroTuneScale); a closed window stays closed.
void MicroTuneDumpArrived();

// The receive path hands every micro-tune dump to MicroTuneDumpArrived.
void installMicroTuneCallPoints();

} // namespace velmora
