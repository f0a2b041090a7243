#include "velmora/CallPoints.h"

#include "velmora/files/WaveSequenceBankFile.h"
#include "velmora/librarian/MicroTuneWindow.h"
#include "velmora/librarian/MultisetBankProcedures.h"
#include "velmora/librarian/OrganiserWindow.h"
#include "velmora/midi/ReceivePath.h"
#include "velmora/midi/RequestCallPoints.h"
#include "velmora/play/ControllerWindow.h"

namespace velmora {

namespace {

// The replies whose windows are not built yet: the wave sequences are received and kept, and go no
// further.
void installStandInCallPoints() {
    ReceiveCallPoints& receive = receiveCallPoints();
    receive.SaveWaveSequenceBankFile = SaveWaveSequenceBankFile;
    for (forms::CallPoint<void()>* point : {&receive.DecodeWaveSequence}) {
        if (!*point) *point = [] {};
    }
}

} // namespace

void installCallPoints() {
    installRequestCallPoints();
    installControllerWindowCallPoints();
    installMicroTuneWindowCallPoints();
    installMultisetCallPoints();
    installOrganiserCallPoints();
    installStandInCallPoints();
}

} // namespace velmora
