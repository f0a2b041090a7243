#pragma once

// The entries of the patch editors' drop-down lists. A stored value is its entry's position, so the
// lists are filled in this order and a position goes to the synthesizer as it is.

#include <QStringList>

namespace velmora {

// "KBD" .. "PEDAL" at 0 .. 12, then three single blanks (13, 14, 15).
const QStringList& ModulationSourceNames();
// "TRIANGLE" .. "RANDOM" at 0 .. 4, a single blank at 5.
const QStringList& LfoShapeNames();
// "OFF", "1" .. "12", "GLB" at 13, two single blanks (14, 15).
const QStringList& BendRangeNames();

} // namespace velmora
