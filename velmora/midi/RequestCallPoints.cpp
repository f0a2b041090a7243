/*
 * Stores the operations that carry on after a reply in the two tables the receive path and the
 * dump handlers call through. Each entry is plainly assigned, so a second run leaves the same
 * tables.
 */
#include "velmora/midi/RequestCallPoints.h"

#include "velmora/files/BankFiles.h"
#include "velmora/midi/DumpHandlers.h"
#include "velmora/files/ItemFiles.h"
#include "velmora/midi/ReceivePath.h"
#include "velmora/midi/RequestChains.h"
#include "velmora/midi/SystemSetupDump.h"

namespace velmora {

void installRequestCallPoints() {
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
