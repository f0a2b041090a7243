/*
 * Builds the program's shared data-file dialogs, taking each preset extension and filter from the
 * same file type so the two agree, and ties the opening of a dialog to the call point that holds
 * the MIDI inputs off.
 */
#include "halvane/files/FileDialogs.h"

#include "halvane/files/X3FileTypes.h"

namespace halvane {

std::shared_ptr<void> X3CommonDialog::holdWhileShown() {
    return x3FileDialogCalls().holdMidiInputsOff();
}

X3FileDialogs::X3FileDialogs() {
    FileDialB.DefaultExt = X3ProgramBankFile::Extension;
    FileDialB.Filter = X3ProgramBankFile::Filter;
    FileDialA.DefaultExt = X3CombinationBankFile::Extension;
    FileDialA.Filter = X3CombinationBankFile::Filter;
    FileDialAll.DefaultExt = X3AllDataFile::Extension;
    FileDialAll.Filter = X3AllDataFile::Filter;
    DrumFileDial.DialogTitle = QStringLiteral("Load Drum Kits");
    DrumFileDial.DefaultExt = X3DrumKitsFile::Extension;
    DrumFileDial.Filter = X3DrumKitsFile::Filter;
}

X3FileDialogCalls& x3FileDialogCalls() {
    static X3FileDialogCalls calls;
    return calls;
}

X3FileDialogs& FileX() {
    // Built on the first call, so the constructor's settings are in place before a loader or saver
    // shows a dialog.
    static X3FileDialogs dialogs;
    return dialogs;
}

} // namespace halvane
