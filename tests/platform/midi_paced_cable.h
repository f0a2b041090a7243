#pragma once

#include "platform/midi/MidiPorts.h"
#include "platform/midi/VirtualMidi.h"

#include <gtest/gtest.h>

#include <memory>

// An output and an input, both open on one synthesizer whose cables carry at the wire's rate.
class PacedSynthesizerCable : public ::testing::Test {
protected:
    void SetUp() override {
        backend = &MidiioLib::installVirtualMidiBackend();
        synth = backend->addDevice("Synth");
        ASSERT_TRUE(output.open(0));
        ASSERT_TRUE(input.open(0));
        synth->setWirePaced(true); // ports already open are paced too
    }
    void TearDown() override {
        output.close();
        input.close();
    }

    MidiioLib::VirtualMidiBackend* backend = nullptr;
    std::shared_ptr<MidiioLib::VirtualMidiDevice> synth;
    MidiioLib::MIDIOutput output;
    MidiioLib::MIDIInput input;
};
