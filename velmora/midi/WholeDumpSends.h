#pragma once

// A whole buffer of the Wavestation's (its micro-tune scales, its multisets) sent back from what
// Velmora holds: it replaces what the Wavestation held, so a request still waiting for that buffer
// takes the dump sent for its answer (its own answer carries what the Wavestation held before), and
// only the edits sent after it are done again to that answer (midi/CrossingEdits.h).

#include "velmora/midi/CrossingEdits.h"

#include <QByteArray>

namespace velmora {

// Hands the stored whole dump `stored` (as SendWholeDump does) to the output as the whole of `buffer`.
void SendWholeBuffer(const QByteArray& stored, BufferKey buffer);

} // namespace velmora
