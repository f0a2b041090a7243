#pragma once

#include "platform/forms/CommonDialog.h"

namespace velmora {

// The program-wide file dialog (`md.wfm`): every dialog stores the folder of the file chosen in
// FileDialogFolder.
class CommonDialog : public forms::CommonDialog {
protected:
    void afterChoice() override;
};

} // namespace velmora
