#include "halvane/library/LibraryStandIns.h"

#include "halvane/State.h"
#include "halvane/midi/X3Messages.h"
#include "halvane/midi/X3Senders.h"

namespace halvane {

bool X3LibraryStandIn::Load_Lib_Files(const QString& path) {
    LibraryFilePath = path;
    return true;
}

void Lib_FX::Load_FX_Files(const QString& path) {
    SourceFilePath = path;
}

Lib_FX::Lib_FX() : X3LibraryStandIn(X3WindowEntry::Lib_FX, QStringLiteral("Effect Library")) {}

SeQe::SeQe() : X3StandInWindow(-1, QStringLiteral("Song Setup")) {}

void SeQe::onActivate() {
    X3SendModeChange(X3ModeByte::Sequencer);
}

} // namespace halvane
