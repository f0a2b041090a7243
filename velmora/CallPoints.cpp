#include "velmora/CallPoints.h"

#include "velmora/Forms.h"
#include "velmora/files/WaveSequenceBankFile.h"
#include "velmora/librarian/MicroTuneScale.h"
#include "velmora/librarian/MultisetBankProcedures.h"
#include "velmora/midi/ReceivePath.h"
#include "velmora/midi/RequestCallPoints.h"
#include "velmora/midi/WaveSequenceBank.h"

namespace velmora {

namespace {

void installWaveSequenceBankCallPoints() {
    receiveCallPoints().SaveWaveSequenceBankFile = SaveWaveSequenceBankFile;
}

} // namespace

// The registry stays out of midi/: the receive path reaches these windows through its call points.
void installRequestWindowCallPoints() {
    RequestWindowCallPoints& receive = requestWindowCallPoints();
    receive.ShowDumpWait = [](const Request& request) { forms().state->waitFor(request); };
    receive.CloseDumpWait = [] { forms().state.unload(); };
    receive.CloseWriteHint = [] { forms().srmess.unload(); };
    receive.DumpWaitShown = [] { return forms().state.isLoaded(); };
}

void installCallPoints() {
    installRequestCallPoints();
    installMicroTuneCallPoints();
    installMultisetCallPoints();
    installWaveSequenceBankCallPoints();
    installWaveSequenceDecodeCallPoint();
}

} // namespace velmora
