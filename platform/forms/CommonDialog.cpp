#include "platform/forms/CommonDialog.h"

#include "platform/forms/FileDialogSeam.h"

#include <QDir>

namespace forms {

bool CommonDialog::show(bool save) {
    FileDialogRequest request;
    request.kind = save ? FileDialogRequest::Save : FileDialogRequest::Open;
    request.title = DialogTitle;
    request.filter = Filter;
    request.defaultExt = DefaultExt;
    request.fileName = FileName;
    request.initialDir = InitDir.isEmpty() ? QDir::currentPath() : InitDir;
    request.flags = save ? Flags | OverwritePrompt : Flags;
    beforeDialog();
    const std::optional<QString> chosen = runFileDialog(request);
    afterDialog();
    if (!chosen) return false;
    FileName = *chosen;
    afterChoice();
    return true;
}

} // namespace forms
