#include "platform/forms/ScreenPlacement.h"

#include "support/common/QtGtestPrinters.h"

#include <gtest/gtest.h>

namespace {

// A screen 1,280 by 1,000 pixels whose top 30 are a desktop's panel: the free area below it.
const QRect kRoom(0, 30, 1280, 970);
// A window of 760 by 560 in a frame of a 1-pixel border and a 20-pixel title bar.
const QSize kFramed(762, 581);

} // namespace

// A frame that crosses an edge of the free area moves in from it, and stays where it is otherwise;
// one larger than the area keeps its title bar's corner on it.
TEST(ScreenPlacement, AFrameStaysInTheScreensFreeArea) {
    const struct {
        const char* name;
        QRect frame;
        QPoint topLeft;
    } cases[] = {
        {"inside", {QPoint(100, 100), kFramed}, {100, 100}},
        {"its bottom 15 pixels below the screen", {QPoint(100, 434), kFramed}, {100, 419}},
        {"past the right edge", {QPoint(1000, 100), kFramed}, {518, 100}},
        {"under the panel and left of the screen", {QPoint(-40, 10), kFramed}, {0, 30}},
        {"larger than the area", {QPoint(200, 200), QSize(1400, 1100)}, {0, 30}},
        {"as high as the area, one pixel low", {QPoint(0, 31), QSize(400, 970)}, {0, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(forms::frameTopLeftInRoom(c.frame, kRoom), c.topLeft);
    }
}

TEST(ScreenPlacement, ACentredFrameIsCentredInTheFreeAreaAndKeptInIt) {
    EXPECT_EQ(forms::centredFrameTopLeft(kFramed, kRoom), QPoint(259, 224));
    EXPECT_EQ(forms::centredFrameTopLeft(QSize(1400, 1100), kRoom), QPoint(0, 30));
    EXPECT_EQ(forms::centredFrameTopLeft(QSize(1280, 970), kRoom), QPoint(0, 30));
}
