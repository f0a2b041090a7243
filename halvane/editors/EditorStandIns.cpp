/*
 * Passes each effect and program detail window's entry and title to X3StandInWindow, which
 * supplies the rest of its behaviour.
 */
#include "halvane/editors/EditorStandIns.h"

#include "halvane/State.h"

namespace halvane {

FX_K::FX_K() : X3StandInWindow(X3WindowEntry::FX_K, QStringLiteral("Effects")) {}

PEG::PEG() : X3StandInWindow(X3WindowEntry::PEG, QStringLiteral("Pitch EG")) {}
VDF::VDF() : X3StandInWindow(X3WindowEntry::VDF, QStringLiteral("VDF")) {}
VDA::VDA() : X3StandInWindow(X3WindowEntry::VDA, QStringLiteral("VDA")) {}

} // namespace halvane
