/*
 * Checks the conversions between twips and pixels at 15 twips to the pixel: whole pixels cut or
 * rounded, fractional pixels, and rectangles.
 */
#include "platform/forms/Twips.h"

#include <gtest/gtest.h>

namespace {

struct TwipsCase {
    int twips;
    // The cut goes toward zero, so -14 gives 0, not -1.
    int cut;     // twipsToPixels
    int rounded; // twipsToPixelsRounded
};

} // namespace

// The two roundings part at the half pixel: 7 twips are less than half of one, 8 are more.
TEST(Twips, ToPixelsCutOrRounded) {
    const TwipsCase cases[] = {
        {0, 0, 0},   {7, 0, 0},    {8, 0, 1},        {14, 0, 1},       {15, 1, 1},
        {22, 1, 1},  {23, 1, 2},   {2620, 174, 175}, {6465, 431, 431}, {8220, 548, 548},
        {-14, 0, 0}, {-15, -1, 0}, {-30, -2, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.twips);
        EXPECT_EQ(forms::twipsToPixels(c.twips), c.cut);
        EXPECT_EQ(forms::twipsToPixelsRounded(c.twips), c.rounded);
    }
}

TEST(Twips, FractionalPixelsAndBack) {
    EXPECT_DOUBLE_EQ(forms::twipsToFractionalPixels(105), 7.0);
    EXPECT_DOUBLE_EQ(forms::twipsToFractionalPixels(120), 8.0);
    EXPECT_DOUBLE_EQ(forms::twipsToFractionalPixels(22.5), 1.5);
    EXPECT_DOUBLE_EQ(forms::twipsToFractionalPixels(-7.5), -0.5);
    EXPECT_EQ(forms::pixelsToTwips(0), 0);
    EXPECT_EQ(forms::pixelsToTwips(431), 6465);
    EXPECT_EQ(forms::pixelsToTwips(-2), -30);
    // The compiler evaluates this, so both functions must stay constexpr: 548 pixels become 8220
    // twips and come back whole.
    static_assert(forms::twipsToPixels(forms::pixelsToTwips(548)) == 548);
}

TEST(Twips, RectanglesCutOrRoundEveryEdge) {
    EXPECT_EQ(forms::twipRect(2325, 1440, 6465, 4245), QRect(155, 96, 431, 283));
    // Width and height are converted on their own, not as the distance between converted edges:
    // width 8 cuts to 0, though the right edge at 14 + 8 = 22 would cut to 1.
    EXPECT_EQ(forms::twipRect(14, 29, 8, 22), QRect(0, 1, 0, 1));
    EXPECT_EQ(forms::twipRectRounded(14, 29, 8, 22), QRect(1, 2, 1, 1));
    EXPECT_EQ(forms::twipRectRounded(120, 120, 1800, 330), QRect(8, 8, 120, 22));
}
