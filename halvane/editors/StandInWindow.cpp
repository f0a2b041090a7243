/*
 * Gives a window a centred caption as its whole content and records in WindowLoadedFlags whether
 * it is loaded.
 */
#include "halvane/editors/StandInWindow.h"

#include "halvane/State.h"

#include <QLabel>

namespace halvane {

namespace {

void setLoadedFlag(int entry, int value) {
    auto& flags = state().WindowLoadedFlags;
    // The range test makes -1, or a number past the end, a call without effect.
    if (entry >= 0 && entry < int(flags.size())) flags[std::size_t(entry)] = value;
}

} // namespace

X3StandInWindow::X3StandInWindow(int loadedEntry, const QString& caption) : m_loadedEntry(loadedEntry) {
    setWindowTitle(caption);
    auto* placeholder = new QLabel(caption, this);
    placeholder->setAlignment(Qt::AlignCenter);
    setCentralWidget(placeholder);
    resize(320, 160);
}

void X3StandInWindow::onLoad() {
    setLoadedFlag(m_loadedEntry, 1);
}

void X3StandInWindow::onUnload() {
    setLoadedFlag(m_loadedEntry, 0);
}

} // namespace halvane
