#pragma once

#include "halvane/play/ComputerKeyboardForm.h"

#include <QString>

namespace halvane {

// What the program, combination and effect libraries share as the main window and the file list
// reach them: the window keeps its entry of WindowLoadedFlags while it is loaded, so the main
// window can show and hide it by mode, and it remembers the library file "Save" writes to. Its keys
// play the X3 as every window's do.
class X3LibraryFrame : public X3KeyPlayingForm {
    Q_OBJECT
public:
    X3LibraryFrame(int loadedEntry, const QString& caption);

    void onLoad() override;
    void onUnload() override;

    int loadedEntry() const { return m_loadedEntry; }

    // The library windows lay themselves out by rules that measure the window from its outer
    // edges (title, menu bar, status bar and border included). Here the grids sit in the area
    // between the menu bar and the status bar; these give that area's height as the rules'
    // outer height, and size the window for an outer height, in twips.
    int outerHeightTwips() const;
    void resizeToOuterHeight(int widthPixels, int outerTwips);

    QString LibraryFilePath; // the file "Save" writes to
    // The caption: the library's name, followed by its file once it has one.
    QString captionForFile() const;

private:
    int m_loadedEntry;
    QString m_caption;
};

} // namespace halvane
