/*
 * Derives the shared dialog folder from FileName, which must be set first.
 */
#include "velmora/link/CommonDialog.h"

#include "velmora/State.h"
#include "velmora/link/FileAccess.h"

namespace velmora {

void CommonDialog::afterChoice() {
    state().FileDialogFolder = folderOf(FileName);
}

} // namespace velmora
