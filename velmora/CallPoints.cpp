#include "velmora/CallPoints.h"

#include "velmora/files/WaveSequenceBankFile.h"
#include "velmora/librarian/MicroTuneScale.h"
#include "velmora/librarian/MultisetBankProcedures.h"
#include "velmora/librarian/OrganiserWindow.h"
#include "velmora/midi/ReceivePath.h"
#include "velmora/midi/RequestCallPoints.h"
#include "velmora/patch/WaveSequenceWindow.h"

namespace velmora {

namespace {

void installWaveSequenceBankCallPoints() {
    receiveCallPoints().SaveWaveSequenceBankFile = SaveWaveSequenceBankFile;
}

} // namespace

void installCallPoints() {
    installRequestCallPoints();
    installMicroTuneCallPoints();
    installMultisetCallPoints();
    installOrganiserCallPoints();
    installWaveSequenceBankCallPoints();
    installWaveSequenceEditorCallPoints();
}

} // namespace velmora
