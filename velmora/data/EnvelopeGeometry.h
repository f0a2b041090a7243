#pragma once

// The envelope graphs of the amplitude envelope and of Envelope 1 as positions and values, without
// widgets. A graph is five points in its panel's twips (y grows downward): the time axis at y 1300,
// 10 twips per step of time or level, the sustain a fixed 1000 twips wide. A point's position is its
// handle's top-left corner. Positions go back to values to the nearest integer, a half to the even
// neighbour, so a handle top of 1275 reads level 2 and 1265 reads 4.

#include <array>
#include <vector>

namespace velmora {

enum class EnvelopeKind {
    Amplitude, // four levels; the end point stays on the time axis (level 0)
    Envelope1, // five levels; the end point has its own level
};

inline constexpr int EnvelopeValueMaximum = 99; // times and levels run 0 .. 99
inline constexpr int EnvelopeAxisY = 1300;
inline constexpr int EnvelopeStartX = 100;
inline constexpr int EnvelopeTopY = 310; // the highest handle top a drag reaches (level 99)
inline constexpr int EnvelopeSustainWidth = 1000;
inline constexpr int EnvelopeSegmentSpan = 990; // the widest segment a drag gives (time 99)

struct EnvelopeValues {
    std::array<int, 4> times{};  // T1 .. T4
    std::array<int, 5> levels{}; // L1 .. L5; L5 unused (always 0) in the amplitude envelope
    friend bool operator==(const EnvelopeValues&, const EnvelopeValues&) = default;
};

struct EnvelopePoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const EnvelopePoint&, const EnvelopePoint&) = default;
};

struct EnvelopeLine {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    friend bool operator==(const EnvelopeLine&, const EnvelopeLine&) = default;
};

using EnvelopePoints = std::array<EnvelopePoint, 5>;

int envelopeLevelCount(EnvelopeKind kind);

// Where the values put the five points.
EnvelopePoints envelopePointsFromValues(EnvelopeKind kind, const EnvelopeValues& values);

// The lines e1 .. e5: three segments between the first four points, the sustain from point 4
// 1000 twips to the right, and from the sustain's end to point 5.
std::array<EnvelopeLine, 5> envelopeLines(const EnvelopePoints& points);

// A handle top read as a level, and a horizontal distance read as a time (nearest, half to even).
int envelopeLevelFromTop(int top);
int envelopeTimeFromSpan(int span);

// One graph while its point is dragged: the handles and the values the scroll bars show.
struct EnvelopeGraphModel {
    EnvelopeKind kind = EnvelopeKind::Amplitude;
    EnvelopePoints points{};
    EnvelopeValues values{};

    // Puts the handles where the values put them.
    void placeFromValues();
    // Moves point `point` (1 .. 5) towards the pointer at (x, y) within its limits, reads its level
    // and its time back into the values, and moves the later points with it.
    void drag(int point, int x, int y);
};

// The parameter numbers of level j and time j (1-based) in each window.
int envelopeLevelParameter(EnvelopeKind kind, int level);
int envelopeTimeParameter(EnvelopeKind kind, int time);

struct EnvelopeSend {
    int parameter = 0;
    int value = 0;
    friend bool operator==(const EnvelopeSend&, const EnvelopeSend&) = default;
};

// What a drop of point `point` sends after the oscillator select: its level (none for the
// amplitude envelope's end point, none for point 1's time) before its time.
std::vector<EnvelopeSend> envelopeDropSends(EnvelopeKind kind, int point, const EnvelopeValues& values);

} // namespace velmora
