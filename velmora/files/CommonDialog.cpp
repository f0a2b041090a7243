/*
 * Connects the program's file dialog to the shared state: a successful read or write of the chosen
 * file stores its folder, and startInLastFolder hands that folder to the next showing. One dialog
 * object, made on demand, serves its callers, so what one use sets is still there for the next.
 */
#include "velmora/files/CommonDialog.h"

#include "velmora/State.h"
#include "velmora/files/FileAccess.h"
#include "velmora/files/ItemFiles.h"
#include "velmora/Message.h"

#include <memory>

namespace velmora {

FileDialogCalls& fileDialogCalls() {
    static FileDialogCalls calls;
    return calls;
}

std::shared_ptr<void> CommonDialog::holdWhileShown() {
    return fileDialogCalls().holdMidiInputOff();
}

void CommonDialog::startInLastFolder() {
    InitDir = state().FileDialogFolder;
}

std::optional<QByteArray> CommonDialog::readChosenFile(qint64 maxBytes) const {
    std::optional<QByteArray> content = readWholeFile(FileName, maxBytes);
    if (content) state().FileDialogFolder = folderOf(FileName);
    return content;
}

bool CommonDialog::writeChosenFile(const QByteArray& bytes) const {
    if (!writeWholeFile(FileName, bytes)) {
        ShowMessage(FileName + "\n" + FileNotWrittenText, "Velmora");
        return false;
    }
    state().FileDialogFolder = folderOf(FileName);
    return true;
}

namespace {
std::unique_ptr<CommonDialog>& heldFileDialog() {
    static std::unique_ptr<CommonDialog> held;
    return held;
}
} // namespace

CommonDialog& programFileDialog() {
    std::unique_ptr<CommonDialog>& held = heldFileDialog();
    if (!held) held = std::make_unique<CommonDialog>();
    return *held;
}

// References taken from programFileDialog() are invalid after this. A later call makes a new
// dialog without the earlier name, filter or folder.
void releaseProgramFileDialog() {
    heldFileDialog().reset();
}

} // namespace velmora
