#include "halvane/CallPoints.h"

#include "halvane/editors/ZonesWindow.h"
#include "halvane/main/MainWindow.h"
#include "halvane/midi/BankPull.h"
#include "halvane/midi/ReceiveWindow.h"
#include "halvane/midi/TransmitWindow.h"

namespace halvane {

void installCallPoints() {
    installMainWindowCallPoints();
    installBankPullCallPoints();
    installTransmitWindowCallPoints();
    installReceiveWindowCallPoints();
    installZonesCallPoints();
}

} // namespace halvane
