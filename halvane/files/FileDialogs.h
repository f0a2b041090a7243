#pragma once

#include "platform/forms/CallPoint.h"
#include "platform/forms/CommonDialog.h"

#include <QString>
#include <memory>

namespace halvane {

// A file dialog control: what it shows, and afterwards the name chosen. While it is open the
// message events of the two MIDI inputs are off, so no reply is handled behind the dialog; they are
// on again as soon as it closes, whatever the outcome.
class X3CommonDialog : public forms::CommonDialog {
protected:
    std::shared_ptr<void> holdWhileShown() override;
};

// What a file dialog asks of the MIDI layer around it: the files never reach the ports themselves.
// Installed as the program starts (installProcedureCalls).
struct X3FileDialogCalls {
    // The MIDI inputs' message events go off while a dialog is open: what comes back holds them
    // off until it goes, and then puts them back as they were (X3MidiInputsHeldOff).
    forms::CallPoint<std::shared_ptr<void>()> holdMidiInputsOff{"holdMidiInputsOff"};
};

X3FileDialogCalls& x3FileDialogCalls();

// The flags the loaders and savers give their dialogs: the file must exist (4096) and, for a save,
// ask before overwriting (4098).
constexpr int kX3OpenDialogFlags = 4096;
constexpr int kX3SaveDialogFlags = 4098;

// Every data-file dialog of the program. Each keeps its settings and the name chosen last for the
// whole run, also while the window that offers it is not loaded. The default extensions follow
// each dialog's own filter, so a name typed without extension gets the extension the filter shows.
struct X3FileDialogs {
    X3CommonDialog FileDialB;    // program banks
    X3CommonDialog FileDialA;    // combination banks
    X3CommonDialog FileDial;     // single items and raw files; shared, every user sets what it needs
    X3CommonDialog FileDialAll;  // the main window's all-data dialog
    X3CommonDialog DrumFileDial; // the drum kit window's dialog

    X3FileDialogs();
};

X3FileDialogs& FileX();

} // namespace halvane
