/*
 * Converts envelope times and levels to graph points and back, and lists the parameters to send
 * when a point is dropped. Times are distances between neighbouring points, so x positions are
 * running sums and a change to one moves those after it. In EnvelopeGraphModel, placeFromValues
 * must run before the first drag, because drag measures from the points already placed.
 */
#include "velmora/data/EnvelopeGeometry.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

constexpr int StepTwips = 10;

// Nearest integer with a half to the even neighbour (the default rounding mode).
int envelopeGeometryRoundHalfEven(double value) {
    // 4.5 becomes 4 and 5.5 becomes 6, so a span of 45 reads as time 4 and one of 55 as time 6.
    return static_cast<int>(std::nearbyint(value));
}

bool endPointHasLevel(EnvelopeKind kind) {
    return kind == EnvelopeKind::Envelope1;
}

} // namespace

int envelopeLevelCount(EnvelopeKind kind) {
    return endPointHasLevel(kind) ? 5 : 4;
}

EnvelopePoints envelopePointsFromValues(EnvelopeKind kind, const EnvelopeValues& values) {
    EnvelopePoints points{};
    const auto levelY = [](int level) { return EnvelopeAxisY - StepTwips * level; };
    // Each x needs the one before it, so the order matters. Times 10, 20, 5, 30 give x 100, 200,
    // 400, 450 and 450 + 1000 + 300 = 1750.
    points[0].x = EnvelopeStartX;
    points[1].x = points[0].x + StepTwips * values.times[0];
    points[2].x = points[1].x + StepTwips * values.times[1];
    points[3].x = points[2].x + StepTwips * values.times[2];
    points[4].x = points[3].x + EnvelopeSustainWidth + StepTwips * values.times[3];
    for (int j = 0; j < 4; ++j)
        points[j].y = levelY(values.levels[j]);
    points[4].y = endPointHasLevel(kind) ? levelY(values.levels[4]) : EnvelopeAxisY;
    return points;
}

std::array<EnvelopeLine, 5> envelopeLines(const EnvelopePoints& p) {
    const int sustainEnd = p[3].x + EnvelopeSustainWidth;
    return {EnvelopeLine{p[0].x, p[0].y, p[1].x, p[1].y}, EnvelopeLine{p[1].x, p[1].y, p[2].x, p[2].y},
            EnvelopeLine{p[2].x, p[2].y, p[3].x, p[3].y}, EnvelopeLine{p[3].x, p[3].y, sustainEnd, p[3].y},
            EnvelopeLine{sustainEnd, p[3].y, p[4].x, p[4].y}};
}

int envelopeLevelFromTop(int top) {
    return envelopeGeometryRoundHalfEven((EnvelopeAxisY - top) / double(StepTwips));
}

int envelopeTimeFromSpan(int span) {
    return envelopeGeometryRoundHalfEven(span / double(StepTwips));
}

void EnvelopeGraphModel::placeFromValues() {
    points = envelopePointsFromValues(kind, values);
}

void EnvelopeGraphModel::drag(int point, int x, int y) {
    if (point < 1 || point > 5) return;
    const int j = point - 1;
    if (point < 5 || endPointHasLevel(kind)) {
        points[j].y = std::clamp(y, EnvelopeTopY, EnvelopeAxisY);
        values.levels[j] = envelopeLevelFromTop(points[j].y);
    }
    // The first point has no time, so its x stays fixed and the later points need no move.
    if (point == 1) return;
    // The point's time runs from the point before it (from the sustain's end for the end point).
    const int from = point == 5 ? points[3].x + EnvelopeSustainWidth : points[j - 1].x;
    // Limiting the position before reading it keeps the time within 0 .. 99. The handle is not
    // snapped to a step: with `from` 100 and x 347 it stays at 347 while the time becomes 25.
    points[j].x = std::clamp(x, from, from + EnvelopeSegmentSpan);
    values.times[j - 1] = envelopeTimeFromSpan(points[j].x - from);
    // The later points keep their own times and move with this one.
    for (int k = j + 1; k < 5; ++k) {
        const int gap = k == 4 ? EnvelopeSustainWidth : 0;
        points[k].x = points[k - 1].x + gap + StepTwips * values.times[k - 1];
    }
}

int envelopeLevelParameter(EnvelopeKind kind, int level) {
    // `level` counts from 1: amplitude levels 1 .. 4 are 110 .. 113 and its times follow at 114. A
    // fifth amplitude level would collide with time 1, which is why envelopeDropSends skips it.
    return (kind == EnvelopeKind::Amplitude ? 109 : 99) + level;
}

int envelopeTimeParameter(EnvelopeKind kind, int time) {
    return (kind == EnvelopeKind::Amplitude ? 113 : 104) + time;
}

std::vector<EnvelopeSend> envelopeDropSends(EnvelopeKind kind, int point, const EnvelopeValues& values) {
    std::vector<EnvelopeSend> sends;
    if (point < 1 || point > 5) return sends;
    if (point < 5 || endPointHasLevel(kind))
        sends.push_back({envelopeLevelParameter(kind, point), values.levels[point - 1]});
    // Point n ends time n - 1, stored at index n - 2. Dropping point 5 of Envelope1 sends
    // parameter 104 from levels[4], then 108 from times[3].
    if (point > 1) sends.push_back({envelopeTimeParameter(kind, point - 1), values.times[point - 2]});
    return sends;
}

} // namespace velmora
