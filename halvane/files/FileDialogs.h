#pragma once

#include "platform/forms/CommonDialog.h"

#include <QString>
#include <memory>

namespace halvane {

class X3MidiInputsHeldOff;

// A file dialog control: what it shows, and afterwards the name chosen. While it is open the
// message events of the two MIDI inputs are off, so no reply is handled behind the dialog; they are
// on again as soon as it closes, whatever the outcome.
class X3CommonDialog : public forms::CommonDialog {
public:
protected:
    void beforeDialog() override;
    void afterDialog() override;

private:
    std::shared_ptr<X3MidiInputsHeldOff> m_heldOff; // only while the dialog is open
};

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

// Switches the message events of the MIDI window's SysEx and keyboard inputs on or off; nothing
// when the MIDI window is not loaded (it is never loaded just for this).
void X3SetMidiInputEvents(bool on);

// Holds the MIDI inputs' message events off for its lifetime, and puts them back as they were.
class X3MidiInputsHeldOff {
public:
    X3MidiInputsHeldOff();
    ~X3MidiInputsHeldOff();
    X3MidiInputsHeldOff(const X3MidiInputsHeldOff&) = delete;
    X3MidiInputsHeldOff& operator=(const X3MidiInputsHeldOff&) = delete;

private:
    bool m_sysexWasOn = true;
    bool m_keyboardWasOn = true;
};

} // namespace halvane
