/*
 * Checks the arithmetic that places the parts of a library window, with plain numbers in twips and
 * no widgets. One helper supplies the same measures each time, varying only the height and whether
 * the file panel is shown. Expected values are written as sums so that each margin stays visible.
 */
#include "halvane/library/LibraryLayout.h"

#include <gtest/gtest.h>

namespace {

using halvane::layOutLibraryWindow;
using halvane::X3LibraryLayoutInput;

// A program library window: grids of 2910 and 2660 twips, a file panel 2400 wide.
X3LibraryLayoutInput window(int height, bool panelShown) {
    X3LibraryLayoutInput input;
    input.windowHeight = height;
    input.filePanelShown = panelShown;
    input.filePanelWidth = 2400;
    input.libraryGridTop = 360;
    input.libraryGridWidth = 390 + 1400 + 510 + 250 + 360;
    input.sourceGridTop = 360;
    input.sourceGridWidth = 390 + 1400 + 510 + 360;
    input.bankPanelHeight = 1200;
    input.nameListTop = 2100;
    return input;
}

TEST(LibraryLayout, ShownPanelPlacesEverything) {
    const auto layout = layOutLibraryWindow(window(6000, true));
    EXPECT_EQ(layout.windowHeight, 6000);
    // 6000 - 360 - 1065 leaves 4575 for the grid.
    EXPECT_EQ(layout.libraryGridHeight, 6000 - 360 - 1065);
    EXPECT_EQ(layout.bankPanelTop, 6000 - 1200 - 1090);
    EXPECT_EQ(layout.sourceGridHeight, 6000 - 1200 - 1090 - 360 - 30);
    EXPECT_EQ(layout.filePanelHeight, 6000 - 1065);
    EXPECT_EQ(layout.nameListHeight, 6000 - 1065 - 2100);
    // The panel's 2400 plus a gap of 220.
    EXPECT_EQ(layout.libraryGridLeft, 2620);
    EXPECT_EQ(layout.sourceGridLeft, 2620 + 2910 + 220);
    EXPECT_EQ(layout.windowWidth, 2620 + 2910 + 220 + 2660 + 180);
    EXPECT_EQ(layout.bankPanelLeft, layout.sourceGridLeft);
    EXPECT_EQ(layout.labelBKLeft, layout.sourceGridLeft);
    EXPECT_EQ(layout.labelPLLeft, layout.libraryGridLeft);
}

TEST(LibraryLayout, HiddenPanelMovesTheGridsLeft) {
    const auto shown = layOutLibraryWindow(window(6000, true));
    const auto hidden = layOutLibraryWindow(window(6000, false));
    EXPECT_EQ(hidden.libraryGridLeft, 15);
    // The left edge moves from 2620 to 15, and the window narrows by the same 2605.
    EXPECT_EQ(shown.windowWidth - hidden.windowWidth, 2400 + 205);
}

TEST(LibraryLayout, LowWindowSpringsBackTo2610) {
    // 2609 lies just under the minimum; 2611 below is kept as given.
    for (int height : {0, 1000, 2609}) {
        const auto layout = layOutLibraryWindow(window(height, true));
        EXPECT_EQ(layout.windowHeight, 2610) << height;
        EXPECT_EQ(layout.libraryGridHeight, 2610 - 360 - 1065) << height;
    }
    EXPECT_EQ(layOutLibraryWindow(window(2611, true)).windowHeight, 2611);
}

TEST(LibraryLayout, SplitterKeepsTheFolderListAtLeast990High) {
    EXPECT_EQ(halvane::folderListHeightAfterSplitter(0, 400), 990) << "dragged to the very top";
    // 1300 - 400 is only 900, so the minimum applies; 2000 - 400 exceeds it and stands.
    EXPECT_EQ(halvane::folderListHeightAfterSplitter(1300, 400), 990);
    EXPECT_EQ(halvane::folderListHeightAfterSplitter(2000, 400), 1600);
}

} // namespace
