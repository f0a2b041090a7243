/*
 * Checks that GeneticsGenerator gives a repeatable sequence of draws from 0 up to but not
 * including 1, and that a draw source can take its place for a while.
 */
#include "halvane/data/GeneticsGenerator.h"

#include <gtest/gtest.h>

#include <vector>

using halvane::GeneticsGenerator;

namespace {

// Takes the generator by reference so that the draws move the caller's own sequence on; a copy
// would leave it where it was.
std::vector<float> firstDraws(GeneticsGenerator& generator, int count) {
    std::vector<float> draws;
    for (int i = 0; i < count; ++i)
        draws.push_back(generator.draw());
    return draws;
}

} // namespace

TEST(X3GeneticsGenerator, EveryRunStartsTheSameSequenceAndDrawsStayBelowOne) {
    GeneticsGenerator first, second;
    const std::vector<float> drawn = firstDraws(first, 10000);
    EXPECT_EQ(drawn, firstDraws(second, 10000));
    for (float r : drawn) {
        EXPECT_GE(r, 0.0f);
        EXPECT_LT(r, 1.0f);
    }
    // The sequence goes on: the next draws are not the first ones again.
    EXPECT_NE(firstDraws(first, 10), std::vector<float>(drawn.begin(), drawn.begin() + 10));
}

TEST(X3GeneticsGenerator, AReseedRepeatsAndADrawSourceOverridesUntilCleared) {
    GeneticsGenerator generator;
    generator.reseed(42);
    const std::vector<float> fromSeed = firstDraws(generator, 5);
    generator.reseed(42);
    EXPECT_EQ(fromSeed, firstDraws(generator, 5));

    generator.setDrawSource([] { return 0.25f; });
    EXPECT_EQ(generator.draw(), 0.25f);
    generator.setDrawSource({});
    // Starting again from the seed makes the next draw comparable with fromSeed[0], whatever the
    // draws before it did to the sequence.
    generator.reseed(42);
    EXPECT_EQ(generator.draw(), fromSeed[0]);
}
