#include "halvane/library/LibraryStandIns.h"

#include "halvane/State.h"
#include "halvane/midi/X3Messages.h"
#include "halvane/midi/X3Senders.h"

namespace halvane {

bool X3LibraryStandIn::Load_Lib_Files(const QString& path) {
    LibraryFilePath = path;
    return true;
}

DrLib::DrLib() : X3StandInWindow(X3WindowEntry::DrLib, QStringLiteral("Drum Sound Library")) {}
SndMut::SndMut() : X3StandInWindow(X3WindowEntry::SndMut, QStringLiteral("Program Genetics")) {
    Kids = new QListWidget(this);
    Kids->hide();
}
CmbMut::CmbMut() : X3StandInWindow(X3WindowEntry::CmbMut, QStringLiteral("Combination Genetics")) {
    Kids = new QListWidget(this);
    Kids->hide();
}
CombiLoad::CombiLoad() : X3StandInWindow(X3WindowEntry::CombiLoad, QStringLiteral("Combination Loader")) {}

SeQe::SeQe() : X3StandInWindow(-1, QStringLiteral("Song Setup")) {}

void SeQe::onActivate() {
    X3SendModeChange(X3ModeByte::Sequencer);
}

} // namespace halvane
