#include "halvane/library/MenuStandIns.h"

namespace halvane {

AOrg::AOrg() : X3StandInWindow(-1, QStringLiteral("Combi Organizer")) {}

} // namespace halvane
