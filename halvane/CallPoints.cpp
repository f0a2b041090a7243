/*
 * Installs the call points of the main window, procedure calls, bank pull, receive window and
 * zones, in that order, through one call.
 */
#include "halvane/CallPoints.h"

#include "halvane/editors/ZonesWindow.h"
#include "halvane/main/BankPull.h"
#include "halvane/main/MainWindow.h"
#include "halvane/main/ProcedureCalls.h"
#include "halvane/main/ReceiveWindow.h"

namespace halvane {

void installCallPoints() {
    installMainWindowCallPoints();
    installProcedureCalls();
    installBankPullCallPoints();
    installReceiveWindowCallPoints();
    installZonesCallPoints();
}

} // namespace halvane
