#pragma once

#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/files/SettingsFile.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/HexBytes.h"
#include "support/common/MidiTestSupport.h"
#include "support/halvane/SimulatedX3.h"

#include <QByteArray>
#include <QLabel>
#include <QList>
#include <memory>

namespace x3play {

// Short messages as they reach the X3: "90 30 64".
using testsupport::hexList;

// Halvane with its ports open on the simulated X3 (and, for the tests that need one, an external
// keyboard on the keyboard input), the main window loaded for the status texts, and nothing sent
// yet as far as the tests see.
class X3PlayTest : public x3test::HalvaneTest {
protected:
    void SetUp() override {
        x3test::HalvaneTest::SetUp();
        openPorts(withKeyboard());
    }

    // Whether the settings name the keyboard input: a device of its own, its messages passed on
    // with their own channel ("Midi Channel Thru").
    virtual bool withKeyboard() const { return false; }

    void openPorts(bool withKeyboard) {
        halvane::X3Settings settings;
        settings.midiOutSelection = 1; // entry 0 is the system's default output
        if (withKeyboard) {
            keyboard = midi->addDevice(QStringLiteral("Keyboard"), MidiioLib::VirtualMidiDevice::Input);
            settings.keyboardInSelection = 1;
            settings.keyboardActivate = 1;
            settings.channelThru = 1;
        }
        writeHomeFile(QStringLiteral("Halvane.ini"), halvane::SerializeX3Settings(settings));
        halvane::forms().AMAIN.get();
        halvane::x3Ports();
        ASSERT_TRUE(testsupport::waitUntil([] { return !halvane::state().X3ModelName.isEmpty(); }));
        x3->clearReceived();
    }

    // What reached the X3 since the last look, once everything on its way has arrived.
    QList<QByteArray> sent() {
        testsupport::drainEvents();
        const QList<QByteArray> received = x3->received();
        x3->clearReceived();
        return received;
    }

    QString status() { return halvane::forms().AMAIN->Stat[0]->text(); }

    std::shared_ptr<MidiioLib::VirtualMidiDevice> keyboard;
};

} // namespace x3play
