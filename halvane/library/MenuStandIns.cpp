#include "halvane/library/MenuStandIns.h"

#include "halvane/State.h"

#include <QListWidget>

namespace halvane {

AOrg::AOrg() : X3StandInWindow(-1, QStringLiteral("Combi Organizer")) {}

PatchView::PatchView() : X3StandInWindow(-1, QStringLiteral("Patch View")) {}

FileL::FileL() : X3StandInWindow(-1, QStringLiteral("File List")) {
    FileList = new QListWidget(this);
    setCentralWidget(FileList);
}

void FileL::onActivate() {
    FileL_Activate();
}

void FileL::FileL_Activate() {
    FileList->clear();
    // The libraries' own lists come with the libraries.
    if (Tag == QLatin1String("ALL")) FileList->addItems(state().AllDataFileList);
}

std::function<void(QString& text)>& x3CubaseScriptWriter() {
    static std::function<void(QString & text)> writer;
    return writer;
}

void UpdateCubaseScriptFile(QString& text) {
    text.clear();
    if (x3CubaseScriptWriter()) x3CubaseScriptWriter()(text);
}

} // namespace halvane
