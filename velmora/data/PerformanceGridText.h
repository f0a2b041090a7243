#pragma once

// The texts of the main window's 8-part grid that follow from the part tables alone.

#include "velmora/data/PerformanceDumpDecoder.h"

#include <QString>

namespace velmora {

// The FX text of the grid, the part controls and the multiset routing: below 1 "BUS-A", v of
// 1 .. 99 "(100 - v)/v" (30 shows "70/30"), 100 "BUS-B", 101 "BUS-C", 102 "C + D", 103 "BUS-D",
// 104 "ALL", 105 "PATCH"; a value above 105 as its number (the grid leaves its cell instead).
QString effectMixText(int fxMix);

// A stored transpose or detune of 128 and above stands for value - 256.
constexpr int signedPartValue(int stored) {
    return stored >= 128 ? stored - 256 : stored;
}

// The grid turns the transpose and detune tables into their signed values in place.
void makePartTransposeDetuneSigned(PartTables& parts);

constexpr int LastFxMixValue = 105;

// The sustain box is ticked unless the value is 1; a tick sends 0, as the synthesizer then holds.
constexpr int PartSustainOn = 0;
constexpr int PartSustainOff = 1;
constexpr bool sustainTicked(int partSustain) {
    return partSustain != PartSustainOff;
}

} // namespace velmora
