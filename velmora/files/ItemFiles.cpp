/*
 * Checks, opens and saves dump files through the program-wide dialog. A save keeps copies of its
 * data and texts and sets the dialog up only when afterInputHandling runs it, while an open shows
 * the dialog and reads the file before it returns. Because the dialog is shared, each showing sets
 * its own filter, title and flags.
 */
#include "velmora/files/ItemFiles.h"

#include "platform/forms/FileDialogSeam.h"
#include "platform/forms/InputHandling.h"
#include "platform/midi/WholeSysex.h"
#include "velmora/State.h"
#include "velmora/files/CommonDialog.h"
#include "velmora/files/FileAccess.h"
#include "velmora/Message.h"
#include "velmora/StatusLine.h"

#include <QDir>
#include <QFileInfo>

namespace velmora {

namespace {

constexpr int ItemFilesSaveDialogFlags = 4098;

} // namespace

bool isLoadableDump(const QByteArray& file, quint8 function) {
    // The header bytes are read by index below, so the file must reach past the function byte.
    if (file.size() <= FunctionByteOffset + 1) return false;
    // The casts are needed because char may be signed, and a byte such as F0 would then compare as
    // a negative number.
    if (quint8(file[0]) != SysexStart || quint8(file[1]) != KorgId ||
        quint8(file[ModelByteOffset]) != WavestationModel || quint8(file[FunctionByteOffset]) != function)
        return false;
    return MidiioLib::isOneWholeSysex(file);
}

void startInFolderOfLastFile() {
    const QString folder = state().FileDialogFolder;
    // The save dialogs clear InitDir and depend on the current folder, so both are set here. A
    // remembered folder that no longer exists leaves the current one unchanged.
    if (!folder.isEmpty() && QDir(folder).exists()) QDir::setCurrent(folder);
    programFileDialog().startInLastFolder();
}

void saveThroughDialog(const SaveDialogSetup& setup, QByteArray data) {
    // An answer asked for saving opens its dialog once the input's handling has returned, with the
    // bytes and the names it had when it came.
    forms::afterInputHandling([setup, data = std::move(data)] {
        // Fetched when the save runs and not captured earlier, since the dialog may have been
        // released and made anew in between.
        CommonDialog& dialog = programFileDialog();
        dialog.InitDir.clear(); // the save dialogs open in the current folder
        dialog.DefaultExt = setup.defaultExt;
        if (!setup.fileName.isEmpty()) dialog.FileName = setup.fileName;
        dialog.Filter = setup.filter;
        dialog.DialogTitle = setup.title;
        dialog.Flags = ItemFilesSaveDialogFlags;
        // On Cancel nothing is written. The result of the write is not needed, as writeChosenFile
        // tells the user of a failure.
        if (dialog.ShowSave()) dialog.writeChosenFile(data);
    });
}

std::optional<OpenedFile> openThroughDialog(const SaveDialogSetup& setup, qint64 maxBytes) {
    CommonDialog& dialog = programFileDialog();
    dialog.DefaultExt = setup.defaultExt;
    dialog.FileName = setup.fileName;
    dialog.Filter = setup.filter;
    dialog.DialogTitle = setup.title;
    dialog.Flags = forms::FileMustExist;
    if (!dialog.ShowOpen()) return std::nullopt;
    // A failed read still returns the path, with empty content, so the caller can tell it from
    // Cancel.
    return OpenedFile{dialog.FileName, dialog.readChosenFile(maxBytes)};
}

void SavePatchFile() {
    SavePatchFileOf(state().PatchDumpData);
}

void SavePatchFileOf(const QByteArray& dump) {
    saveThroughDialog({"wph", "*.wph", PatchFile::Filter, "Save Single Patch - " + state().spat}, dump);
}

void SavePerformanceFile() {
    SavePerformanceFileOf(state().PerformanceDumpData);
}

void SavePerformanceFileOf(const QByteArray& dump) {
    saveThroughDialog({"wpr", "*.wpr", PerformanceFile::Filter, "Save Performance - " + state().sper},
                      dump);
}

} // namespace velmora
