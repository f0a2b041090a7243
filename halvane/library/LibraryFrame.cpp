#include "halvane/library/LibraryFrame.h"

#include "halvane/State.h"

namespace halvane {

namespace {

void setLoadedFlag(int entry, int value) {
    auto& flags = state().WindowLoadedFlags;
    if (entry >= 0 && entry < int(flags.size())) flags[std::size_t(entry)] = value;
}

} // namespace

X3LibraryFrame::X3LibraryFrame(int loadedEntry, const QString& caption) : m_loadedEntry(loadedEntry) {
    setWindowTitle(caption);
}

void X3LibraryFrame::onLoad() {
    setLoadedFlag(m_loadedEntry, 1);
}

void X3LibraryFrame::onUnload() {
    setLoadedFlag(m_loadedEntry, 0);
}

} // namespace halvane
