/*
 * Computes the window's layout by arithmetic alone, touching no widget: heights are measured up
 * from the bottom edge, and left positions are chained from the file panel rightwards.
 */
#include "halvane/library/LibraryLayout.h"

#include <algorithm>

namespace halvane {

X3LibraryLayout layOutLibraryWindow(const X3LibraryLayoutInput& input) {
    X3LibraryLayout layout;
    // A lower window springs back, and the layout is that of the raised height.
    layout.windowHeight = std::max(input.windowHeight, kLeastLibraryWindowHeight);
    layout.libraryGridHeight = layout.windowHeight - input.libraryGridTop - 1065;
    layout.bankPanelTop = layout.windowHeight - input.bankPanelHeight - 1090;
    layout.sourceGridHeight = layout.bankPanelTop - input.sourceGridTop - 30;
    layout.filePanelHeight = layout.windowHeight - 1065;
    layout.nameListHeight = layout.filePanelHeight - input.nameListTop;
    // With a shown panel 2400 wide the library grid starts at 2620, with a hidden one at 15. The
    // source grid, the bank panel, both labels and the window's width follow from this value.
    layout.libraryGridLeft = input.filePanelShown ? input.filePanelWidth + 220 : 15;
    layout.sourceGridLeft = layout.libraryGridLeft + input.libraryGridWidth + 220;
    layout.windowWidth = layout.sourceGridLeft + input.sourceGridWidth + 180;
    layout.bankPanelLeft = layout.sourceGridLeft;
    layout.labelBKLeft = layout.sourceGridLeft;
    layout.labelPLLeft = layout.libraryGridLeft;
    return layout;
}

int folderListHeightAfterSplitter(int barTop, int folderListTop) {
    return std::max(barTop - folderListTop, kLeastFolderListHeight);
}

} // namespace halvane
