#include "halvane/files/FileDialogs.h"

#include "halvane/files/X3FileTypes.h"
#include "halvane/midi/X3Ports.h"

namespace halvane {

void X3CommonDialog::beforeDialog() {
    m_heldOff = std::make_shared<X3MidiInputsHeldOff>();
}

void X3CommonDialog::afterDialog() {
    m_heldOff.reset();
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

X3FileDialogs& FileX() {
    static X3FileDialogs dialogs;
    return dialogs;
}

void X3SetMidiInputEvents(bool on) {
    if (!X3PortsSetUp()) return;
    X3SysexInput().setEventsEnabled(on);
    X3KeyboardInput().setEventsEnabled(on);
}

X3MidiInputsHeldOff::X3MidiInputsHeldOff() {
    if (!X3PortsSetUp()) return;
    m_sysexWasOn = X3SysexInput().eventsEnabled();
    m_keyboardWasOn = X3KeyboardInput().eventsEnabled();
    X3SetMidiInputEvents(false);
}

X3MidiInputsHeldOff::~X3MidiInputsHeldOff() {
    if (!X3PortsSetUp()) return;
    X3SysexInput().setEventsEnabled(m_sysexWasOn);
    X3KeyboardInput().setEventsEnabled(m_keyboardWasOn);
}

} // namespace halvane
