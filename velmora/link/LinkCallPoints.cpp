/*
 * Connects the receive path and the dump handlers to the bank, item file and setup functions,
 * which they reach through two shared tables of call points.
 */
#include "velmora/link/LinkCallPoints.h"

#include "velmora/link/BankFiles.h"
#include "velmora/link/DumpHandlers.h"
#include "velmora/link/ItemFiles.h"
#include "velmora/link/ReceivePath.h"
#include "velmora/link/RequestChains.h"
#include "velmora/link/SystemSetupDump.h"

namespace velmora {

void installRequestCallPoints() {
    // Held by reference: a copy would take the assignments and leave the shared table unchanged.
    ReceiveCallPoints& receive = receiveCallPoints();
    receive.PreloadNextBank = PreloadNextBank;
    receive.SavePatchBankFile = SavePatchBankFile;
    receive.SavePerformanceBankFile = SavePerformanceBankFile;
    receive.DecodeSystemSetupDump = DecodeSystemSetupDump;
    DumpHandlerCallPoints& handlers = dumpHandlerCallPoints();
    handlers.SavePatchFile = SavePatchFile;
    handlers.SavePerformanceFile = SavePerformanceFile;
}

} // namespace velmora
