#include "velmora/CallPoints.h"

#include "velmora/Forms.h"
#include "velmora/librarian/MicroTuneScale.h"
#include "velmora/librarian/MultisetBankProcedures.h"
#include "velmora/midi/ReceivePath.h"
#include "velmora/midi/SystemSetupDump.h"

namespace velmora {

// The registry stays out of midi/: the receive path reaches these windows through its call points.
void installRequestWindowCallPoints() {
    RequestWindowCallPoints& receive = requestWindowCallPoints();
    receive.ShowDumpWait = [](const Request& request) { forms().state->waitFor(request); };
    receive.CloseDumpWait = [] { forms().state.unload(); };
    receive.CloseWriteHint = [] { forms().srmess.unload(); };
    receive.DumpWaitShown = [] { return forms().state.isLoaded(); };
}

void installCallPoints() {
    receiveCallPoints().DecodeSystemSetupDump = DecodeSystemSetupDump;
    installMicroTuneCallPoints();
    installMultisetCallPoints();
}

} // namespace velmora
