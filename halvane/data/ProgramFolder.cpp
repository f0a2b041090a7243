/*
 * Delegates both path lookups to the forms helpers, passing the name of the overriding variable.
 */
#include "halvane/data/ProgramFolder.h"

#include "platform/forms/ProgramFolder.h"

namespace halvane {

QString X3ProgramFolder() {
    return forms::programFolder(X3HomeVariable);
}

QString X3ProgramFile(const QString& name) {
    return forms::programFile(X3HomeVariable, name);
}

} // namespace halvane
