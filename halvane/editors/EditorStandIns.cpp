#include "halvane/editors/EditorStandIns.h"

#include "halvane/State.h"
#include "halvane/editors/CombinationModel.h"
#include "halvane/midi/X3Messages.h"
#include "halvane/midi/ReceivePath.h"
#include "halvane/midi/X3Senders.h"

namespace halvane {

// Until the combination editor's zones window is built, the notes the receive path hands it go
// nowhere.
void installEditorStandInCallPoints() {
    X3ReceiveHooks& receive = x3ReceiveHooks();
    if (!receive.zonesLearn) receive.zonesLearn = [](int, int) {};
}

FX_K::FX_K() : X3StandInWindow(X3WindowEntry::FX_K, QStringLiteral("Effects")) {}

Combi::Combi() : X3StandInWindow(X3WindowEntry::Combi, QStringLiteral("Combination")) {}

void Combi::onLoad() {
    X3StandInWindow::onLoad();
    m_tilesShown = state().No3DGraphics == 0;
}

void Combi::onActivate() {
    Combi_Activate();
}

void Combi::Combi_Activate() {
    HalvaneState& s = state();
    if (s.EditorRefreshPending == 1) {
        ApplyCombinationRecord(s.X3CurrentCombination);
        s.EditorRefreshPending = 0;
    }
    setWindowTitle(QStringLiteral("Combination [ ") + s.X3CurrentCombinationName + QStringLiteral(" ]"));
}

PEG::PEG() : X3StandInWindow(X3WindowEntry::PEG, QStringLiteral("Pitch EG")) {}
VDF::VDF() : X3StandInWindow(X3WindowEntry::VDF, QStringLiteral("VDF")) {}
VDA::VDA() : X3StandInWindow(X3WindowEntry::VDA, QStringLiteral("VDA")) {}
PrgSel::PrgSel() : X3StandInWindow(X3WindowEntry::PrgSel, QStringLiteral("Programs")) {}

} // namespace halvane
