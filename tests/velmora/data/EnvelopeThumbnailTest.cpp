/*
 * Checks the line segments of the small envelope pictures and, separately, the entry lists of a
 * patch. Both thumbnail functions chain their segments, so an error in an early time moves the
 * strokes after it. The amplitude picture has five strokes and falls back to the baseline, while
 * Envelope 1 has six and runs on to the right edge.
 */
#include "velmora/data/EnvelopeThumbnail.h"
#include "velmora/data/PatchEntryLists.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

using Stroke = ThumbnailSegment;

TEST(EnvelopeThumbnail, AmplitudeEnvelopeEachSegmentFromTheEndOfTheOneBefore) {
    const auto segments = amplitudeThumbnail({10, 20, 30, 40}, {0, 99, 50, 20});
    // The baseline is Y 720 and a step of time or level is 5 units. The first stroke ends at 60 +
    // 10 * 5 = 110 and 720 - 99 * 5 = 225, and the sustain adds a fixed 280, from 360 to 640.
    const std::array<Stroke, 5> expected{Stroke{0, 720, 110, 225}, Stroke{110, 225, 210, 470},
                                         Stroke{210, 470, 360, 620}, Stroke{360, 620, 640, 620},
                                         Stroke{640, 620, 840, 720}};
    EXPECT_EQ(segments, expected);
}

TEST(EnvelopeThumbnail, Envelope1OfZerosCollapsesOntoTheBaselineThenRunsToTheRightEdge) {
    const auto segments = envelope1Thumbnail({0, 0, 0, 0}, {0, 0, 0, 0, 0});
    const std::array<Stroke, 6> expected{Stroke{0, 720, 60, 720},    Stroke{60, 720, 60, 720},
                                         Stroke{60, 720, 60, 720},   Stroke{60, 720, 340, 720},
                                         Stroke{340, 720, 340, 720}, Stroke{340, 720, 6900, 720}};
    EXPECT_EQ(segments, expected);
}

TEST(EnvelopeThumbnail, Envelope1ReleasesToItsReleaseLevelAndStaysThere) {
    // Negative levels (below the baseline) come through as they are.
    const auto segments = envelope1Thumbnail({2, 4, 6, 8}, {10, 20, -30, 40, -50});
    // Level -30 gives 720 + 150 = 870, below the baseline. The release ends at 400 + 8 * 5 = 440
    // with level -50 at 970, and the last stroke holds that height up to 6900.
    const std::array<Stroke, 6> expected{Stroke{0, 670, 70, 620},    Stroke{70, 620, 90, 870},
                                         Stroke{90, 870, 120, 520},  Stroke{120, 520, 400, 520},
                                         Stroke{400, 520, 440, 970}, Stroke{440, 970, 6900, 970}};
    EXPECT_EQ(segments, expected);
}

TEST(PatchEntryLists, PositionsAreTheStoredValues) {
    const struct {
        const QStringList& list;
        int size;
        int position;
        const char* entry;
    } cases[] = {
        {ModulationSourceNames(), 16, 0, "KBD"},
        {ModulationSourceNames(), 16, 4, "LFO 1"},
        {ModulationSourceNames(), 16, 12, "PEDAL"},
        {ModulationSourceNames(), 16, 15, " "},
        {LfoShapeNames(), 6, 0, "TRIANGLE"},
        {LfoShapeNames(), 6, 4, "RANDOM"},
        {LfoShapeNames(), 6, 5, " "},
        {BendRangeNames(), 16, 0, "OFF"},
        {BendRangeNames(), 16, 12, "12"},
        {BendRangeNames(), 16, 13, "GLB"},
        {BendRangeNames(), 16, 14, " "},
    };
    for (const auto& c : cases) {
        // The size has to hold before the position is used as an index.
        ASSERT_EQ(c.list.size(), c.size);
        EXPECT_EQ(c.list[c.position], c.entry) << c.position;
    }
}

} // namespace
