#include "velmora/CallPoints.h"

#include "velmora/Forms.h"
#include "velmora/files/CommonDialog.h"
#include "velmora/midi/MidiPorts.h"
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
    // No reply is handled behind a file dialog: it waits in the input until the dialog has closed.
    fileDialogCalls().holdMidiInputOff = [] { return std::make_shared<SynthesizerInputHeldOff>(); };
}

void installCallPoints() {
    receiveCallPoints().DecodeSystemSetupDump = DecodeSystemSetupDump;
    installMicroTuneCallPoints();
    installMultisetCallPoints();
}

} // namespace velmora
