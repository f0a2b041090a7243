#pragma once

#include "platform/forms/Form.h"
#include "platform/midi/MidiPorts.h"

namespace velmora {

// The hidden window that holds the three MIDI port controls. Loading it lists the devices in the
// MIDI setup window, selects the saved choices and opens the enabled ports; unloading it closes them.
class mj : public forms::Form {
    Q_OBJECT
public:
    mj();

    MidiioLib::MIDIOutput moutc;  // to the synthesizer
    MidiioLib::MIDIInput miins;   // from the synthesizer (System Exclusive replies)
    MidiioLib::MIDIInput miin[1]; // from the external keyboard

    void onLoad() override;
    void onUnload() override;

    // Messages-arrived handlers of the two inputs.
    void ReceiveSysexMessages();
    void PassKeyboardThru();

private:
    void listDevices();
    void selectSavedChoices();
};

} // namespace velmora
