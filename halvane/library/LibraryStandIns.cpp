/*
 * Records the path without opening the file and reports success.
 */
#include "halvane/library/LibraryStandIns.h"

#include "halvane/State.h"

namespace halvane {

bool X3LibraryStandIn::Load_Lib_Files(const QString& path) {
    LibraryFilePath = path;
    return true;
}

} // namespace halvane
