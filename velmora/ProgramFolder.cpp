/*
 * Answers both folder questions through the platform helpers, giving them HomeVariable as the
 * override.
 */
#include "velmora/ProgramFolder.h"

#include "platform/forms/ProgramFolder.h"

namespace velmora {

QString programFolder() {
    return forms::programFolder(HomeVariable);
}

QString programFile(const QString& name) {
    return forms::programFile(HomeVariable, name);
}

} // namespace velmora
