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

} // namespace halvane
