#include "halvane/files/FileDialogs.h"

#include "halvane/Forms.h"
#include "halvane/files/X3FileTypes.h"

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
    if (!forms().MIDI_IOI.isLoaded()) return;
    forms().MIDI_IOI->MidiInX.setEventsEnabled(on);
    forms().MIDI_IOI->MIDIkbd.setEventsEnabled(on);
}

X3MidiInputsHeldOff::X3MidiInputsHeldOff() {
    if (!forms().MIDI_IOI.isLoaded()) return;
    m_sysexWasOn = forms().MIDI_IOI->MidiInX.eventsEnabled();
    m_keyboardWasOn = forms().MIDI_IOI->MIDIkbd.eventsEnabled();
    X3SetMidiInputEvents(false);
}

X3MidiInputsHeldOff::~X3MidiInputsHeldOff() {
    if (!forms().MIDI_IOI.isLoaded()) return;
    forms().MIDI_IOI->MidiInX.setEventsEnabled(m_sysexWasOn);
    forms().MIDI_IOI->MIDIkbd.setEventsEnabled(m_keyboardWasOn);
}

} // namespace halvane
