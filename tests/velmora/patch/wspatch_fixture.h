#pragma once

#include "support/common/MidiTestSupport.h"
#include "support/velmora/VelmoraFixture.h"
#include "velmora/Forms.h"
#include "velmora/State.h"
#include "support/common/HexBytes.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QWidget>

#include <memory>

namespace wspatch {

using testsupport::hex;
using testsupport::hover;

// A parameter change on channel 0: the address bytes, then the value text.
inline QByteArray change(const char* address, const char* value) {
    return hex("F0423028") + hex(address) + QByteArray(value) + hex("00F7");
}

// A Velmora whose output is open on a virtual synthesizer on `GlobalChannel` (0 unless a test sets
// it before SetUp runs); the main window is left to each test.
class PatchFixture : public testsupport::VelmoraFixture {
protected:
    void SetUp() override {
        VelmoraFixture::SetUp();
        synth = addSynth();
        if (!otherDevice.isEmpty()) other = addSynth(otherDevice);
        velmora::VelmoraState& s = velmora::state();
        s.MidiOutSelection = 1; // entry 0 is the system's default output
        if (listensToSynth) {
            s.MidiInSelection = {0, 0};
            s.SavedPortEnables = {true, false, true}; // output, keyboard, synthesizer
        }
        velmora::forms().md.get();
        ASSERT_EQ(synth->openOutputCount(), 1);
        if (listensToSynth) ASSERT_EQ(synth->openInputCount(), 1);
    }

    // The synthesizer sends `message` by itself (its front panel, a dump started on it): it reaches
    // the program through the synthesizer input and is handled before this returns.
    void synthSends(const QByteArray& message) {
        MidiioLib::MidiMessage sysex;
        sysex.status = 0xF0;
        sysex.sysex = message;
        synth->sendToProgram(sysex);
        testsupport::drainEvents();
    }

    // Set by a test's fixture before SetUp: the synthesizer input is open too.
    bool listensToSynth = false;
    // Set by a test's fixture before SetUp: a second device of that name, entry 2 of the outputs.
    QString otherDevice;
    std::shared_ptr<MidiioLib::VirtualMidiDevice> other;

    // What reached the synthesizer since the last call.
    QList<QByteArray> sent() {
        testsupport::drainEvents();
        const QList<QByteArray> messages = synth->received();
        synth->clearReceived();
        return messages;
    }

    std::shared_ptr<MidiioLib::VirtualMidiDevice> synth;
};

} // namespace wspatch
