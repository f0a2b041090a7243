#include "halvane/CallPoints.h"

#include "halvane/editors/ZonesWindow.h"
#include "halvane/main/MainWindow.h"
#include "halvane/main/ProcedureCalls.h"
#include "halvane/midi/BankPull.h"
#include "halvane/midi/ReceiveWindow.h"

namespace halvane {

void installCallPoints() {
    installMainWindowCallPoints();
    installProcedureCalls();
    installBankPullCallPoints();
    installReceiveWindowCallPoints();
    installZonesCallPoints();
}

} // namespace halvane
