#include "halvane/library/MenuStandIns.h"

namespace halvane {

AOrg::AOrg() : X3StandInWindow(-1, QStringLiteral("Combi Organizer")) {}

PatchView::PatchView() : X3StandInWindow(-1, QStringLiteral("Patch View")) {}

std::function<void(QString& text)>& x3CubaseScriptWriter() {
    static std::function<void(QString & text)> writer;
    return writer;
}

void UpdateCubaseScriptFile(QString& text) {
    text.clear();
    if (x3CubaseScriptWriter()) x3CubaseScriptWriter()(text);
}

} // namespace halvane
