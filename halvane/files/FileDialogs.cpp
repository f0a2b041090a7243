#include "halvane/files/FileDialogs.h"

#include "halvane/Forms.h"

namespace halvane {

void X3CommonDialog::beforeDialog() {
    m_heldOff = std::make_shared<X3MidiInputsHeldOff>();
}

void X3CommonDialog::afterDialog() {
    m_heldOff.reset();
}

X3FileDialogs::X3FileDialogs() {
    FileDialB.DefaultExt = QStringLiteral("x_b");
    FileDialB.Filter =
        QStringLiteral("Program Bank  (*.x_b)|*.x_b|Sysex Prg Bank (*.syx)|*.syx|All files (*.*)|*.*|");
    FileDialA.DefaultExt = QStringLiteral("x_a");
    FileDialA.Filter =
        QStringLiteral("Combi Bank  (*.x_a)|*.x_a|Sysex Prg Bank (*.syx)|*.syx|All files (*.*)|*.*|");
    FileDialAll.DefaultExt = QStringLiteral("_x3");
    FileDialAll.Filter = QStringLiteral("X3 All Data File  (*._x3)|*._x3|");
    DrumFileDial.DialogTitle = QStringLiteral("Load Drum Kits");
    DrumFileDial.DefaultExt = QStringLiteral("drk");
    DrumFileDial.Filter =
        QStringLiteral("Single Drum Kit (*.drk)|*.drk|All Drum Kits (*.x_d)|*.x_d|Sysex (*.syx)|*.syx|");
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
