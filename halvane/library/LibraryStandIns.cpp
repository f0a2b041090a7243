#include "halvane/library/LibraryStandIns.h"

#include "halvane/State.h"

namespace halvane {

bool X3LibraryStandIn::Load_Lib_Files(const QString& path) {
    LibraryFilePath = path;
    return true;
}

void Lib_FX::Load_FX_Files(const QString& path) {
    SourceFilePath = path;
}

Lib_FX::Lib_FX() : X3LibraryStandIn(X3WindowEntry::Lib_FX, QStringLiteral("Effect Library")) {}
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

} // namespace halvane
