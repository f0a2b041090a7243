#include "velmora/link/CommonDialog.h"

#include "platform/forms/FileDialogSeam.h"
#include "velmora/State.h"
#include "velmora/link/FileAccess.h"

#include <QDir>

namespace velmora {

bool CommonDialog::ShowOpen() {
    return show(false);
}

bool CommonDialog::ShowSave() {
    return show(true);
}

bool CommonDialog::show(bool save) {
    forms::FileDialogRequest request;
    request.kind = save ? forms::FileDialogRequest::Save : forms::FileDialogRequest::Open;
    request.title = DialogTitle;
    request.filter = Filter;
    request.defaultExt = DefaultExt;
    request.fileName = FileName;
    request.initialDir = InitDir.isEmpty() ? QDir::currentPath() : InitDir;
    request.flags = save ? (Flags & ~forms::FileMustExist) | forms::OverwritePrompt : Flags;
    const std::optional<QString> chosen = forms::runFileDialog(request);
    if (!chosen) return false;
    FileName = *chosen;
    state().FileDialogFolder = folderOf(FileName);
    return true;
}

} // namespace velmora
