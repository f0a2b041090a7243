#include "velmora/files/CommonDialog.h"

#include "velmora/State.h"
#include "velmora/files/FileAccess.h"

namespace velmora {

void CommonDialog::afterChoice() {
    state().FileDialogFolder = folderOf(FileName);
}

} // namespace velmora
