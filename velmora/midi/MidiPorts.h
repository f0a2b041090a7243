#pragma once

#include "platform/midi/MidiPorts.h"

#include <QObject>
#include <QStringList>

namespace velmora {

// The program's three MIDI ports, a service of their own: the windows and the MIDI code reach the
// synthesizer through them without any window. They are set up on first use: the saved choices
// are checked against the devices there are (a choice beyond the list falls back to the first
// entry, and says so), and the enabled ports are opened. The MIDI setup window shows and changes
// the choices; its unloading, at the end of a run, releases the ports.
class MidiPorts : public QObject {
    Q_OBJECT
public:
    MidiPorts();

    MidiioLib::MIDIOutput moutc;  // to the synthesizer
    MidiioLib::MIDIInput miins;   // from the synthesizer (System Exclusive replies)
    MidiioLib::MIDIInput miin[1]; // from the external keyboard

    // The entries of the setup window's lists: outputs (entry 0 the system's default output, entry k
    // device k - 1) and inputs (entry k device k).
    QStringList outputEntries() const;
    QStringList inputEntries() const;

    // The first use: the saved choices are checked against the devices there are (a choice beyond
    // its list falls back to the first entry, and says so), and the enabled ports are opened.
    void setUp();
};

// Holds the synthesizer input's message events off for its lifetime, and puts them back as they
// were (while a file dialog is open: no reply is handled behind it; it waits in the input).
class SynthesizerInputHeldOff {
public:
    SynthesizerInputHeldOff();
    ~SynthesizerInputHeldOff();
    SynthesizerInputHeldOff(const SynthesizerInputHeldOff&) = delete;
    SynthesizerInputHeldOff& operator=(const SynthesizerInputHeldOff&) = delete;

private:
    bool m_wasOn = true;
};

// The ports of the run, set up and opened on first use.
MidiPorts& ports();
// Whether the ports are set up, without setting them up.
bool portsSetUp();
// Closes the ports and lets them go; the next use sets them up anew.
void releasePorts();
// The ports at the program's end: the keyboard input closes and the output closes after sending.
// While a write still waits for its confirmation (also one still on its way out) the synthesizer's
// input stays open for it, and the ports stay the run's until the end is over (`EndOfTheRun` lets
// them go); otherwise they go at once.
void endPorts();

} // namespace velmora
