#pragma once

// The texts of the main window's 8-part grid that follow from the part tables alone.

#include "velmora/data/PerformanceDumpDecoder.h"

#include <QString>

namespace velmora {

// 0 "BUS-A", 1 .. 99 "n/100-n", 100 "BUS-B", 101 "BUS-C", 102 "C + D", 103 "BUS-D", 104 "ALL",
// 105 "PATCH"; any other value as its number, so that nothing the synthesizer sent is hidden.
QString effectMixText(int fxMix);

// A stored transpose or detune of 128 and above stands for value - 256.
constexpr int signedPartValue(int stored) {
    return stored >= 128 ? stored - 256 : stored;
}

// The grid turns the transpose and detune tables into their signed values in place.
void makePartTransposeDetuneSigned(PartTables& parts);

// The sustain box is ticked unless the value is 1.
constexpr bool sustainTicked(int partSustain) {
    return partSustain != 1;
}

} // namespace velmora
