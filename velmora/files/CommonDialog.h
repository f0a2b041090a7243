#pragma once

#include "platform/files/WholeFile.h"
#include "platform/forms/CallPoint.h"
#include "platform/forms/CommonDialog.h"

#include <QByteArray>
#include <memory>
#include <optional>

namespace velmora {

// What a file dialog asks of the MIDI layer around it: the files never reach the ports themselves.
struct FileDialogCalls {
    // The synthesizer input's message events go off while a dialog is open: what comes back holds
    // them off until it goes, and then puts them back as they were (SynthesizerInputHeldOff).
    forms::CallPoint<std::shared_ptr<void>()> holdMidiInputOff{"holdMidiInputOff"};
};
FileDialogCalls& fileDialogCalls();

// The program-wide file dialog (`wfm`). The folder of the file chosen becomes FileDialogFolder
// once that file was read or written, so a choice that came to nothing leaves the folder where the
// next open dialog starts as it was. While it is open no message from the synthesizer is handled
// behind it: those that arrive wait in the input and are handled in order once it has closed.
class CommonDialog : public forms::CommonDialog {
public:
    // The next showing starts in the folder of the last file read or written (FileDialogFolder).
    void startInLastFolder();
    // The whole file chosen last; nothing when it cannot be read.
    std::optional<QByteArray> readChosenFile(qint64 maxBytes = files::WholeFileReadLimit) const;
    // Writes `bytes` as the whole file chosen last; a failed write keeps the previous file, tells
    // the user, and gives false.
    bool writeChosenFile(const QByteArray& bytes) const;

protected:
    // The synthesizer input off while the showing is up. A save that runs once the input's
    // handling is over may show this dialog over itself, from the event loop of its open showing.
    std::shared_ptr<void> holdWhileShown() override;
};

// The program's one file dialog, for the whole run: its file name, filter and folder carry over from
// one use to the next. Made on first use; it goes with the MIDI setup window that carried it, at
// the end of a run.
CommonDialog& programFileDialog();
void releaseProgramFileDialog();

} // namespace velmora
