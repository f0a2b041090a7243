/*
 * Checks the grid's value conversions: effect mix numbers to bus or ratio texts, unsigned bytes to
 * signed transpose and detune values, and the sustain tick.
 */
#include "velmora/data/PerformanceGridText.h"

#include <gtest/gtest.h>

using namespace velmora;

TEST(PerformanceGridText, EffectMixTexts) {
    const struct {
        int value;
        // From 1 to 99 the text is 100 - value, then value, so 30 gives 70/30.
        const char* text;
    } cases[] = {{0, "BUS-A"},   {-3, "BUS-A"},  {1, "99/1"},    {30, "70/30"},  {50, "50/50"},  {99, "1/99"},
                 {100, "BUS-B"}, {101, "BUS-C"}, {102, "C + D"}, {103, "BUS-D"},
                 {104, "ALL"},   {105, "PATCH"}, {106, "106"},   {255, "255"}};
    for (const auto& c : cases)
        EXPECT_EQ(effectMixText(c.value), c.text) << c.value;
}

TEST(PerformanceGridText, TransposeAndDetuneFrom128AreNegative) {
    PartTables parts;
    // From 128 up, 256 is subtracted, so 232 becomes -24; -12 is already signed and stays.
    parts.PartTranspose = {0, 24, 127, 128, 232, 255, -12, 5};
    parts.PartDetune = {255, 0, 128, 127, 1, 200, 0, 0};
    makePartTransposeDetuneSigned(parts);
    EXPECT_EQ(parts.PartTranspose, (std::array<int, 8>{0, 24, 127, -128, -24, -1, -12, 5}));
    EXPECT_EQ(parts.PartDetune, (std::array<int, 8>{-1, 0, -128, 127, 1, -56, 0, 0}));
    // Running it again on the shown values changes nothing.
    makePartTransposeDetuneSigned(parts);
    EXPECT_EQ(parts.PartTranspose[4], -24);

    EXPECT_TRUE(sustainTicked(0));
    EXPECT_FALSE(sustainTicked(1));
    EXPECT_TRUE(sustainTicked(2));
}
