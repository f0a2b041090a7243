#pragma once

#include "platform/midi/MidiPorts.h"

// The X3's MIDI ports as a service of the program: the senders, the receive path, the transfers and
// the file dialogs reach them here, not through the windows. The MIDI window sets them up and shows
// them; reaching a port opens the ports as the settings say when they are not open yet, as the
// first message the program sends always did.
namespace halvane {

struct X3DeviceInquiryInfo;

// The output every message to the X3 goes through.
MidiioLib::MIDIOutput& X3Output();
// The input the X3's System Exclusive replies arrive at.
MidiioLib::MIDIInput& X3SysexInput();
// The input an external keyboard plays the X3 through.
MidiioLib::MIDIInput& X3KeyboardInput();
// Whether the ports are set up (the MIDI window is loaded); nothing is opened to ask.
bool X3PortsSetUp();

// The ports set up take the names of the X3 that answered the device inquiry: their tags, and the
// labels and caption the MIDI window shows (the state's PortLabels); ports not set up are left alone.
void X3NamePortsAfterInquiry(const X3DeviceInquiryInfo& info);

} // namespace halvane
