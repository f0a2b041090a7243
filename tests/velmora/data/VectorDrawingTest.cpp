/*
 * Checks the geometry that a vector envelope is drawn with, and the cycle of loop modes. Mix
 * levels become bar heights in four lanes, times become column positions, and the contours,
 * crosses and base lines join points of those bars. A mode without vector mixing gives no drawing
 * at all.
 */
#include "velmora/data/VectorDrawing.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

using Line = VectorSegment;

int height(const Line& bar) {
    // A bar stands on y1 and y decreases upwards, so the height is positive.
    return bar.y1 - bar.y2;
}

VectorEnvelope beginMix(int ac, int bd) {
    VectorEnvelope v;
    v.VectorAcMix[0] = ac;
    v.VectorBdMix[0] = bd;
    return v;
}

TEST(VectorDrawing, BarHeightsFollowTheMixesByTheOscillatorCount) {
    const struct {
        int mode, ac, bd;
        // Each mix shares 1270 units between two opposite lanes: A is 5 * (127 - ac) and C is 5 *
        // (127 + ac), B is 5 * (127 + bd) and D is 5 * (127 - bd). With ac 20, A gets 535 and C
        // gets 735.
        std::array<int, 4> heights; // lanes A, B, C, D
    } cases[] = {
        {2, -127, 0, {1270, 635, 0, 635}},
        {2, 127, 127, {0, 1270, 1270, 0}},
        {3, 20, -40, {535, 435, 735, 835}}, // any count but one and two fills all four lanes
        {1, -127, 127, {1270, 0, 0, 0}},    // two oscillators: B and D flat at their bases
    };
    for (const auto& c : cases) {
        const auto drawing = vectorDrawing(beginMix(c.ac, c.bd), {10, 10, 10, 10}, c.mode);
        ASSERT_TRUE(drawing) << c.mode;
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(height(drawing->bars[0][k]), c.heights[k]) << c.mode << " lane " << k;
    }
    EXPECT_FALSE(vectorDrawing(beginMix(-127, 0), {10, 10, 10, 10}, 0));
}

TEST(VectorDrawing, ColumnsSitAtTheTimesWithAFixedSustainAndLanesRecede) {
    VectorEnvelope v;
    v.VectorAcMix = {-127, 0, 0, 40, 127};
    const auto drawing = vectorDrawing(v, {10, 20, 30, 40}, 2);
    ASSERT_TRUE(drawing);
    // Each time unit is 10 wide and the sustain is a fixed 500: 10, 20 and 30 add up to 600, the
    // sustain ends at 1100, and the last time of 40 ends at 1500.
    const std::array<int, 6> positions{0, 100, 300, 600, 1100, 1500};
    for (int j = 0; j < 6; ++j) {
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(drawing->bars[j][k].x1, 100 + positions[j] + 300 * k) << j << "," << k;
            EXPECT_EQ(drawing->bars[j][k].y1, 2600 - 300 * k) << j << "," << k;
        }
        EXPECT_EQ(drawing->diagonals[j],
                  (Line{1000 + positions[j], 1700, 100 + positions[j], 2600, VectorPen::Diagonal}));
    }
    // Column 4 repeats the Sustain point, column 5 shows the Release.
    EXPECT_EQ(height(drawing->bars[4][0]), 435);
    EXPECT_EQ(height(drawing->bars[5][0]), 0);
    // Lane A runs level from column 3 to column 4, because both show the sustain mix of 40: 2600 -
    // 435 = 2165.
    EXPECT_EQ(drawing->contours[3][0], (Line{700, 2165, 1200, 2165, VectorPen::AcLane}));
    EXPECT_EQ(drawing->contours[3][1], (Line{1000, 1665, 1500, 1665, VectorPen::BdLane}));
    // The cross joins the tops of lanes C and A in one column: C has height 0 on its base at 2000,
    // A has 1270 on 2600.
    EXPECT_EQ(drawing->acCross[0], (Line{700, 2000, 100, 1330, VectorPen::AcCross}));
    EXPECT_EQ(drawing->bdCross[0], (Line{1000, 1065, 400, 1665, VectorPen::BdCross}));
    EXPECT_EQ(drawing->baseLines[0], (Line{100, 2600, 1600, 2600, VectorPen::Base}));
    EXPECT_EQ(drawing->baseLines[1], (Line{1000, 1700, 2500, 1700, VectorPen::Base}));
}

TEST(VectorDrawing, AllTimesZeroStackTheFirstFourColumns) {
    const auto drawing = vectorDrawing(VectorEnvelope{}, {0, 0, 0, 0}, 2);
    ASSERT_TRUE(drawing);
    for (int j = 1; j < 4; ++j)
        EXPECT_EQ(drawing->bars[j][0].x1, 100);
    // Only the fixed sustain width is left: 100 + 500.
    EXPECT_EQ(drawing->bars[4][0].x1, 600);
    EXPECT_EQ(drawing->bars[5][0].x1, 600);
}

TEST(VectorLoopMode, SevenClicksFromOffGoRoundTheCycle) {
    // 6 is the OFF mode, so the seventh step has to come back to it.
    int mode = 6;
    QStringList labels;
    for (int i = 0; i < 7; ++i) {
        mode = *nextVectorLoopMode(mode);
        labels << vectorLoopLabel(mode);
    }
    EXPECT_EQ(labels, (QStringList{"0->3", "1->3", "2->3", "0<->3", "1<->3", "2<->3", "OFF"}));
    EXPECT_FALSE(nextVectorLoopMode(7));
    EXPECT_FALSE(nextVectorLoopMode(-1));
    EXPECT_EQ(vectorLoopLabel(7), QString());
}

} // namespace
