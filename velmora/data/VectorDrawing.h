#pragma once

// The vector editor's pseudo-3-D drawing of the mix envelope as line segments in the drawing panel's
// twips (y grows downward), and the loop mode cycle of its Loop button. No widgets: the window paints
// what these give.
//
// Lane k (A, B, C, D) has its base at y 2600 - 300k and is shifted 300 right per lane. Column j sits at
// time position Tj (0, then 10 per time step, the sustain a fixed 500 wide); columns 0 .. 3 and 5 show
// the points Begin .. Sustain and Release, column 4 repeats the Sustain. A bar's height is how much of
// its oscillator is heard there: 635 -/+ 5 x mix, so A and C, and B and D, always add up to 1270.

#include "velmora/data/PatchDumpDecoder.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace velmora {

enum class VectorPen {
    Bar,      // white
    Diagonal, // white, dotted
    AcLane,   // blue: the contours of lanes A and C
    BdLane,   // orange: the contours of lanes B and D
    AcCross,  // green: top of C to top of A
    BdCross,  // red: top of D to top of B
    Base,     // teal
};

struct VectorSegment {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    VectorPen pen = VectorPen::Bar;
    friend bool operator==(const VectorSegment&, const VectorSegment&) = default;
};

struct VectorDrawing {
    std::array<std::array<VectorSegment, 4>, 6> bars{};     // [column][lane], base to top
    std::array<VectorSegment, 6> diagonals{};               // per column, lane D's base to lane A's
    std::array<std::array<VectorSegment, 4>, 5> contours{}; // [column j to j + 1][lane]
    std::array<VectorSegment, 6> acCross{};                 // per column
    std::array<VectorSegment, 6> bdCross{};                 // per column
    std::array<VectorSegment, 2> baseLines{};               // lane A's, lane D's

    // Every segment in the order they are drawn: bars, diagonals, contours, cross lines, base lines.
    std::vector<VectorSegment> segments() const;
};

// The drawing for the mix tables and the four times the time scroll bars show; none for
// OscillatorCountMode 0 (one oscillator), where the drawing keeps what it showed. Mode 1 flattens
// lanes B and D; every other mode fills all four lanes.
std::optional<VectorDrawing> vectorDrawing(const VectorEnvelope& vector, const std::array<int, 4>& times,
                                           int oscillatorCountMode);

// The drawing before any redraw: what never changes (column 0's bars at their bases, diagonal 0).
VectorDrawing vectorDrawingAtLoad();

// Loop modes 0 .. 5 and 6 for off: the label text, and the mode a click of Loop makes.
QString vectorLoopLabel(int mode); // empty outside 0 .. 6
std::optional<int> nextVectorLoopMode(int mode);

} // namespace velmora
