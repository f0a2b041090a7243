#include "halvane/library/LibraryFrame.h"

#include "halvane/State.h"
#include "platform/forms/Twips.h"

#include <QStatusBar>

namespace halvane {

namespace {

// What the rules' outer height adds to the area between the menu bar and the status bar: so much
// that a grid reaching down to 1065 twips above the outer bottom edge ends one pixel above the
// status bar.
constexpr int kOuterFrameTwips = 1050;

void libraryFrameSetLoadedFlag(int entry, int value) {
    auto& flags = state().WindowLoadedFlags;
    if (entry >= 0 && entry < int(flags.size())) flags[std::size_t(entry)] = value;
}

} // namespace

X3LibraryFrame::X3LibraryFrame(int loadedEntry, const QString& caption)
    : m_loadedEntry(loadedEntry), m_caption(caption) {
    setWindowTitle(caption);
}

QString X3LibraryFrame::captionForFile() const {
    return LibraryFilePath.isEmpty() ? m_caption : m_caption + QStringLiteral(" - ") + LibraryFilePath;
}

int X3LibraryFrame::outerHeightTwips() const {
    // The area between the bars for the window's height as it is now: a resize reaches the window
    // before its layout has resized that area, while the bars keep their heights.
    int area = height();
    if (const QWidget* menu = menuWidget(); menu && !menu->isHidden()) area -= menu->height();
    const auto* status = findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (status && !status->isHidden()) area -= status->height();
    return forms::pixelsToTwips(area) + kOuterFrameTwips;
}

void X3LibraryFrame::resizeToOuterHeight(int widthPixels, int outerTwips) {
    const int change = forms::twipsToPixels(outerTwips) - forms::twipsToPixels(outerHeightTwips());
    if (widthPixels != width() || change != 0) resize(widthPixels, height() + change);
}

void X3LibraryFrame::onLoad() {
    libraryFrameSetLoadedFlag(m_loadedEntry, 1);
}

void X3LibraryFrame::onUnload() {
    libraryFrameSetLoadedFlag(m_loadedEntry, 0);
}

} // namespace halvane
