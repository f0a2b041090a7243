/*
 * Checks the conversion between envelope values (four times, five levels) and points on a graph,
 * in both directions. placeFromValues lays the points out from the values, and drag then moves one
 * point within its limits, carries the later ones along and reads the values back from the new
 * positions. envelopeDropSends lists what goes out once a point is dropped. The amplitude envelope
 * and Envelope 1 differ in their last point, which has a level in the latter alone.
 */
#include "velmora/data/EnvelopeGeometry.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

using P = EnvelopePoint;
using L = EnvelopeLine;

// The points start out empty, so they have to be placed from the values before a test drags one or
// compares positions.
EnvelopeGraphModel graph(EnvelopeKind kind, EnvelopeValues values) {
    EnvelopeGraphModel g{kind, {}, values};
    g.placeFromValues();
    return g;
}

TEST(EnvelopeGeometry, ValuesPlaceThePointsAndTheLinesJoinThemWithAFixedSustain) {
    // Point 1 stays at X 100 and a time step is 10 wide, so times 10, 20 and 30 give 200, 400 and
    // 700. The sustain adds a fixed 1000 up to 1700, and time 40 ends at 2100. Y is 1300 - 10 *
    // level: 99 is 310, and the fifth level, 60, is 700 on Envelope 1 but ignored for the
    // amplitude.
    const EnvelopeValues values{{10, 20, 30, 40}, {99, 50, 25, 0, 60}};
    const EnvelopePoints expectedAmp{P{100, 310}, P{200, 800}, P{400, 1050}, P{700, 1300}, P{2100, 1300}};
    const EnvelopePoints expectedEnv1{P{100, 310}, P{200, 800}, P{400, 1050}, P{700, 1300}, P{2100, 700}};
    EXPECT_EQ(envelopePointsFromValues(EnvelopeKind::Amplitude, values), expectedAmp);
    EXPECT_EQ(envelopePointsFromValues(EnvelopeKind::Envelope1, values), expectedEnv1);

    // The fourth line is the sustain. Its end at 1700 is no point of the graph but point 4's X
    // plus 1000, and the last line starts from there.
    const std::array<L, 5> lines{L{100, 310, 200, 800}, L{200, 800, 400, 1050}, L{400, 1050, 700, 1300},
                                 L{700, 1300, 1700, 1300}, L{1700, 1300, 2100, 700}};
    EXPECT_EQ(envelopeLines(expectedEnv1), lines);
}

TEST(EnvelopeGeometry, PositionsReadBackToTheNearestValueWithHalvesToEven) {
    // A level is (1300 - top) / 10. 1285 gives 1.5 and 1275 gives 2.5, and both become 2; rounding
    // halves up would turn the second into 3.
    const struct {
        int top;
        int level;
    } levels[] = {{1300, 0}, {1295, 0}, {1285, 2}, {1275, 2}, {1265, 4}, {1264, 4}, {310, 99}};
    for (const auto& c : levels)
        EXPECT_EQ(envelopeLevelFromTop(c.top), c.level) << c.top;
    const struct {
        int span;
        int time;
    } times[] = {{0, 0}, {5, 0}, {15, 2}, {25, 2}, {26, 3}, {990, 99}};
    for (const auto& c : times)
        EXPECT_EQ(envelopeTimeFromSpan(c.span), c.time) << c.span;
}

TEST(EnvelopeGeometry, DraggingPointTwoBeyondItsLimitGivesTime99AndCarriesTheLaterPoints) {
    auto g = graph(EnvelopeKind::Amplitude, {{10, 20, 30, 40}, {80, 50, 25, 10, 0}});
    const auto before = g.points;
    // Time 99 limits point 2 to 100 + 990 = 1090, so the drag to 1200 stops there.
    g.drag(2, 1200, 800);
    EXPECT_EQ(g.points[1], (P{1090, 800}));
    EXPECT_EQ(g.values.times[0], 99);
    EXPECT_EQ(g.values.levels[1], 50);
    // The later points shift by the same 890, which keeps their spans and so leaves the other
    // three times as they were.
    for (int k = 2; k < 5; ++k) {
        EXPECT_EQ(g.points[k].x - before[k].x, 1090 - 200) << k;
        EXPECT_EQ(g.points[k].y, before[k].y) << k;
    }
    EXPECT_EQ((std::array<int, 4>{99, 20, 30, 40}), g.values.times);
}

TEST(EnvelopeGeometry, EachPointStaysWithinItsLimits) {
    // Start: X 100, 200, 400, 700, 2100; the sustain ends at 1700.
    const EnvelopeValues start{{10, 20, 30, 40}, {50, 50, 50, 50, 50}};
    // A dragged point is not snapped to its value: point 4 at 655 lies 255 past point 3, which is
    // 25.5 and becomes time 26, yet it stays at 655. Point 5 is measured from the sustain's end,
    // so 1900 is 200 past 1700 and gives time 20.
    const struct {
        EnvelopeKind kind;
        int point, x, y;
        P position;
        EnvelopeValues values;
    } cases[] = {
        // Point 1 moves only up and down; above the graph is level 99, below the axis level 0.
        {EnvelopeKind::Amplitude, 1, 900, 100, P{100, 310}, {{10, 20, 30, 40}, {99, 50, 50, 50, 50}}},
        {EnvelopeKind::Amplitude, 1, 900, 1400, P{100, 1300}, {{10, 20, 30, 40}, {0, 50, 50, 50, 50}}},
        {EnvelopeKind::Amplitude, 2, 50, 1275, P{100, 1275}, {{0, 20, 30, 40}, {50, 2, 50, 50, 50}}},
        // Point 3 from X2 (200) to X2 + 990.
        {EnvelopeKind::Envelope1, 3, 150, 1265, P{200, 1265}, {{10, 0, 30, 40}, {50, 50, 4, 50, 50}}},
        {EnvelopeKind::Envelope1, 3, 1500, 800, P{1190, 800}, {{10, 99, 30, 40}, {50, 50, 50, 50, 50}}},
        {EnvelopeKind::Envelope1, 4, 655, 800, P{655, 800}, {{10, 20, 26, 40}, {50, 50, 50, 50, 50}}},
        // The amplitude envelope's end point stays on the axis; Envelope 1's has a level.
        {EnvelopeKind::Amplitude, 5, 1900, 400, P{1900, 1300}, {{10, 20, 30, 20}, {50, 50, 50, 50, 50}}},
        {EnvelopeKind::Envelope1, 5, 1000, 400, P{1700, 400}, {{10, 20, 30, 0}, {50, 50, 50, 50, 90}}},
        {EnvelopeKind::Envelope1, 5, 5000, 1300, P{2690, 1300}, {{10, 20, 30, 99}, {50, 50, 50, 50, 0}}},
    };
    for (const auto& c : cases) {
        auto g = graph(c.kind, start);
        g.drag(c.point, c.x, c.y);
        // Points are numbered from 1, the array from 0.
        EXPECT_EQ(g.points[c.point - 1], c.position) << c.point << " to " << c.x << "," << c.y;
        EXPECT_EQ(g.values, c.values) << c.point << " to " << c.x << "," << c.y;
    }
}

TEST(EnvelopeGeometry, ADropSendsThePointsLevelBeforeItsTime) {
    const EnvelopeValues values{{11, 12, 13, 14}, {21, 22, 23, 24, 25}};
    using S = std::vector<EnvelopeSend>;
    // The numbers run on within an envelope: amplitude levels from 110 and times from 114,
    // Envelope 1 levels from 100 and times from 105, one later because of its fifth level. Point 1
    // has no time and the amplitude's point 5 no level, so those drops send a single pair.
    const struct {
        int point;
        S amplitude, envelope1;
    } cases[] = {
        {1, S{{110, 21}}, S{{100, 21}}},
        {2, S{{111, 22}, {114, 11}}, S{{101, 22}, {105, 11}}},
        {3, S{{112, 23}, {115, 12}}, S{{102, 23}, {106, 12}}},
        {4, S{{113, 24}, {116, 13}}, S{{103, 24}, {107, 13}}},
        {5, S{{117, 14}}, S{{104, 25}, {108, 14}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(envelopeDropSends(EnvelopeKind::Amplitude, c.point, values), c.amplitude) << c.point;
        EXPECT_EQ(envelopeDropSends(EnvelopeKind::Envelope1, c.point, values), c.envelope1) << c.point;
    }
}

} // namespace
