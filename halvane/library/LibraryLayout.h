#pragma once

// Where the parts of a program or combination library window go, in twips: the file panel on the
// left (when shown), the library grid, the source grid with the bank panel under it. The window's
// width always follows the grids; its height never goes below the least that shows them.
namespace halvane {

struct X3LibraryLayoutInput {
    int windowHeight = 0;
    bool filePanelShown = true;
    int filePanelWidth = 0;
    int libraryGridTop = 0;
    int libraryGridWidth = 0;
    int sourceGridTop = 0;
    int sourceGridWidth = 0;
    int bankPanelHeight = 0;
    int nameListTop = 0; // within the file panel
};

struct X3LibraryLayout {
    int windowHeight = 0;
    int windowWidth = 0;
    int libraryGridLeft = 0;
    int libraryGridHeight = 0;
    int sourceGridLeft = 0;
    int sourceGridHeight = 0;
    int bankPanelLeft = 0;
    int bankPanelTop = 0;
    int filePanelHeight = 0;
    int nameListHeight = 0;
    int labelPLLeft = 0;
    int labelBKLeft = 0;
};

constexpr int kLeastLibraryWindowHeight = 2610;
constexpr int kLeastFolderListHeight = 990;

X3LibraryLayout layOutLibraryWindow(const X3LibraryLayoutInput& input);

// The folder list's height after the splitter bar was released at `barTop`.
int folderListHeightAfterSplitter(int barTop, int folderListTop);

} // namespace halvane
