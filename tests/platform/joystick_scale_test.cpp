#include "platform/joystick/Joystick.h"

#include <algorithm>
#include <climits>
#include <gtest/gtest.h>
#include <vector>

using JoystkLib::scaleAxis;
using JoystkLib::scaleAxisReversed;

namespace {

struct ScaleCase {
    int value, min, max, steps;
    int expected;         // scaleAxis
    int expectedReversed; // scaleAxisReversed
};

} // namespace

TEST(JoystickScale, MapsPositionsToSteps) {
    const ScaleCase cases[] = {
        // the joystick's own range onto the 0..127 of a controller
        {0, 0, 65534, 127, 0, 127},
        {65534, 0, 65534, 127, 127, 0},
        {32767, 0, 65534, 127, 63, 63},
        {511, 0, 65534, 127, 0, 126},
        {512, 0, 65534, 127, 1, 126},
        {65023, 0, 65534, 127, 126, 0},
        {65024, 0, 65534, 127, 127, 0},
        // beyond the ends: taken as the nearer end
        {-5, 0, 65534, 127, 0, 127},
        {70000, 0, 65534, 127, 127, 0},
        // the upper half alone, as a fine-control quarter uses it
        {32768, 32767, 65534, 127, 0, 127},
        {65534, 32767, 65534, 127, 127, 0},
        // ranges that do not start at 0
        {-100, -100, 100, 127, 0, 127},
        {100, -100, 100, 127, 127, 0},
        // fewer positions than values: both ends still reached
        {0, 0, 1, 127, 0, 127},
        {1, 0, 1, 127, 127, 0},
        {50, 0, 100, 127, 63, 63},
        {100, 0, 100, 127, 127, 0},
        // nothing to scale: never a division by zero
        {5, 5, 5, 127, 0, 0},
        {3, 10, 0, 127, 0, 0},
        {10, 0, 20, 0, 0, 0},
        {10, 0, 20, -1, 0, 0},
        // the widest range and the most steps stay within 64 bits
        {INT_MAX, INT_MIN, INT_MAX, INT_MAX, INT_MAX, 0},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, INT_MAX},
        {0, INT_MIN, INT_MAX, 127, 64, 63},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value << " in " << c.min << ".." << c.max << " to "
                                        << c.steps << " steps");
        EXPECT_EQ(scaleAxis(c.value, c.min, c.max, c.steps), c.expected);
        EXPECT_EQ(scaleAxisReversed(c.value, c.min, c.max, c.steps), c.expectedReversed);
    }
}

// Every controller value gets the same share of the stick's travel (to one position), and the
// values never step back as the stick moves on.
TEST(JoystickScale, SharesTheTravelEquallyAndInOrder) {
    struct Range {
        int min, max, steps;
    };
    for (const Range r : {Range{0, 65534, 127}, Range{0, 1000, 127}, Range{-3, 3, 3}, Range{0, 20, 127}}) {
        SCOPED_TRACE(testing::Message() << r.min << ".." << r.max << " to " << r.steps);
        std::vector<int> share(r.steps + 1, 0);
        int previous = 0;
        for (int value = r.min; value <= r.max; ++value) {
            const int scaled = scaleAxis(value, r.min, r.max, r.steps);
            ASSERT_GE(scaled, previous);
            ASSERT_LE(scaled, r.steps);
            ++share[scaled];
            previous = scaled;
        }
        EXPECT_EQ(previous, r.steps);
        if (r.max - r.min >= r.steps) {
            const auto [least, most] = std::minmax_element(share.begin(), share.end());
            EXPECT_LE(*most - *least, 1);
        }
    }
}
