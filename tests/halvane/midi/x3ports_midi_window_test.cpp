#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/midi/X3Senders.h"
#include "halvane/midi/x3ports_fixture.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/MidiTestSupport.h"
#include "support/halvane/SimulatedX3.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace halvane;
using namespace x3ports;

namespace {

using x3test::DeviceInquiry;

using X3PortsMidiWindowTest = X3PortsTest;

TEST_F(X3PortsMidiWindowTest, TestAndActivationSendTheDeviceInquiry) {
    addX3();
    MIDI_IOI* window = loadMidiWindowQuietly();
    window->Frame->setTitle("Korg X3-Series: X3");

    window->Test_IO->click();
    EXPECT_EQ(sentToDefaultOutput(), QList<QByteArray>{DeviceInquiry});
    EXPECT_EQ(window->Frame->title(), "");

    midi->defaultOutput()->clearReceived();
    window->showForm();
    EXPECT_EQ(sentToDefaultOutput(), QList<QByteArray>{DeviceInquiry});
}

TEST_F(X3PortsMidiWindowTest, APortThatCannotBeOpenedNamesItsTag) {
    struct Case {
        const char* what;
        MidiioLib::VirtualMidiDevice::Role failing;
        bool defaultOutputFails;
        QString message;
    };
    const Case cases[] = {
        {"SysEx input", MidiioLib::VirtualMidiDevice::Input, false,
         "MIDI IN - Sysex\r\nInterface could not be set!"},
        {"output", MidiioLib::VirtualMidiDevice::Output, true,
         "MIDI OUT -  Sysex\r\nInterface could not be set!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto x3 = addX3();
        if (c.defaultOutputFails)
            midi->defaultOutput()->setFailToOpen(true, c.failing);
        else
            x3->setFailToOpen(true, c.failing);

        x3Ports();

        EXPECT_EQ(messages.texts(), QStringList{c.message});
        // The other port is still handled.
        if (c.defaultOutputFails)
            EXPECT_EQ(x3->openInputCount(), 1);
        else
            EXPECT_EQ(x3Ports().MidiOutX.state(), 2);

        halvane::forms().MIDI_IOI.unload();
        halvane::X3ReleasePorts();
        testsupport::processPendingEvents();
        midi->clear();
        messages.requests.clear();
        state() = HalvaneState{};
    }
}

// A first start where no input exists and the default output cannot be opened, as on a machine
// without a sequencer: the three messages the README lists, in this order.
TEST_F(X3PortsMidiWindowTest, AFirstStartWithoutInputsAndWithADeadDefaultOutputShowsThreeMessages) {
    midi->defaultOutput()->setFailToOpen(true, MidiioLib::VirtualMidiDevice::Output);

    halvane::forms().MIDI_IOI.get();

    EXPECT_EQ(messages.texts(), (QStringList{"MIDI IN - Sysex\r\nMidi IN Interface not set! Default to ",
                                             "MIDI IN - Sysex\r\nInterface could not be set!",
                                             "MIDI OUT -  Sysex\r\nInterface could not be set!"}));
}

TEST_F(X3PortsMidiWindowTest, TheKeyboardInputFailingNamesItsOwnTag) {
    addX3();
    auto keys = midi->addDevice("Keys", MidiioLib::VirtualMidiDevice::Input);
    keys->setFailToOpen(true);
    writeSettings(settingsWith({{5, " 1 "}, {6, " 1 "}}));

    halvane::forms().MIDI_IOI.get();

    EXPECT_EQ(messages.texts(), QStringList{"MIDI IN - Keyboard Contr.\r\nInterface could not be set!"});
}

TEST_F(X3PortsMidiWindowTest, ASavedDeviceThatIsGoneFallsBackToTheFirstWithAMessage) {
    addX3();
    writeSettings(settingsWith({{3, " 4 "}, {4, " 7 "}, {5, " 3 "}, {6, " 1 "}}));

    MIDI_IOI* window = halvane::forms().MIDI_IOI.get();

    EXPECT_EQ(messages.texts(), (QStringList{"MIDI IN - Sysex\r\nMidi IN Interface not set! Default to X3",
                                             "MIDI OUT -  Sysex\r\nMidi OUT Interface not set! Default to "
                                             "Virtual default output"}));
    EXPECT_EQ(window->cbi->currentIndex(), 0);
    EXPECT_EQ(window->cbo->currentIndex(), 0);
    EXPECT_EQ(state().X3MidiInSelection, 0);
    EXPECT_EQ(state().X3MidiOutSelection, 0);
    // The keyboard input gets no message: its box is cleared.
    EXPECT_FALSE(window->ChKbd->isChecked());
}

TEST_F(X3PortsMidiWindowTest, TheKeyboardCannotUseTheSysexInputsDevice) {
    auto x3 = addX3();
    writeSettings(settingsWith({{3, " 0 "}, {5, " 0 "}, {6, " 1 "}}));

    x3Ports();

    // Clearing the keyboard's box is a click on it: every channel silenced, the ports started and
    // the X3 asked, then asked again as every start does.
    QList<QByteArray> expected;
    for (int channel = 0; channel < 16; ++channel)
        expected.append(bytes({0xB0 + channel, 123, 0}));
    expected.append(DeviceInquiry);
    expected.append(DeviceInquiry);
    EXPECT_EQ(sentToDefaultOutput(), expected);
    EXPECT_EQ(readSettings(), firstRunSettings());
    EXPECT_EQ(x3->openInputCount(), 1);
    EXPECT_EQ(x3Ports().MIDIkbd.state(), 0);
    MIDI_IOI* window = halvane::forms().MIDI_IOI.get();
    EXPECT_FALSE(window->ChKbd->isChecked());
    EXPECT_FALSE(window->Enable_IO->isEnabled());
    EXPECT_TRUE(window->Disable_IO->isEnabled());
}

TEST_F(X3PortsMidiWindowTest, TickingTheKeyboardSilencesEveryChannelThenStarts) {
    addX3();
    midi->addDevice("Keys", MidiioLib::VirtualMidiDevice::Input);
    MIDI_IOI* window = loadMidiWindowQuietly();
    window->cbk->setCurrentIndex(1);

    window->ChKbd->setChecked(true);

    QList<QByteArray> expected;
    for (int channel = 0; channel < 16; ++channel)
        expected.append(bytes({0xB0 + channel, 123, 0}));
    expected.append(DeviceInquiry);
    EXPECT_EQ(sentToDefaultOutput(), expected);
    EXPECT_EQ(x3Ports().MIDIkbd.state(), 2);
    EXPECT_EQ(readSettings(), settingsWith({{5, " 1 "}, {6, " 1 "}}));
}

// START with the keyboard's box ticked and its list on the SysEx input's device: the box is
// cleared, which silences every channel as a click on it does; its START is the one under way, so
// the ports open once and the X3 is asked once.
TEST_F(X3PortsMidiWindowTest, StartWithTheKeyboardOnTheSysexInputsDeviceClearsItsBoxAndStartsOnce) {
    auto x3 = addX3();
    midi->addDevice("Keys", MidiioLib::VirtualMidiDevice::Input);
    writeSettings(settingsWith({{5, " 1 "}, {6, " 1 "}}));
    MIDI_IOI* window = loadMidiWindowQuietly();
    window->showForm();
    ASSERT_EQ(x3Ports().MIDIkbd.state(), 2);
    window->Disable_IO->click();
    testsupport::chooseComboRow(window->cbk, 0);
    midi->defaultOutput()->clearReceived();
    const int closedBefore = x3->inputsClosed();

    window->Enable_IO->click();

    QList<QByteArray> expected;
    for (int channel = 0; channel < 16; ++channel)
        expected.append(bytes({0xB0 + channel, 123, 0}));
    expected.append(DeviceInquiry);
    EXPECT_EQ(sentToDefaultOutput(), expected);
    EXPECT_EQ(x3->openInputCount(), 1);
    EXPECT_EQ(x3->inputsClosed(), closedBefore) << "the SysEx input opened once";
    EXPECT_EQ(x3Ports().MIDIkbd.state(), 0);
    EXPECT_FALSE(window->ChKbd->isChecked());
    EXPECT_EQ(readSettings(), firstRunSettings());
    EXPECT_EQ(messages.texts(), QStringList{});
}

TEST_F(X3PortsMidiWindowTest, MovingTheBufferBarWhileOpenClosesThePortsAndSetsTheSize) {
    auto x3 = addX3();
    MIDI_IOI* window = loadMidiWindowQuietly();
    ASSERT_EQ(x3->openInputCount(), 1);

    window->vat->setValue(18);

    EXPECT_EQ(window->vap->text(), " Buffer Size: 100000");
    EXPECT_EQ(state().MidiInBufferStep, 18);
    EXPECT_EQ(x3Ports().MidiInX.bufferSize(), 100000);
    EXPECT_EQ(x3->openInputCount(), 0);
    EXPECT_EQ(x3Ports().MidiOutX.state(), 0);
    EXPECT_TRUE(window->Enable_IO->isEnabled());
    EXPECT_FALSE(window->Disable_IO->isEnabled());

    // Closed now: another move only changes the size.
    window->vat->setValue(-1);
    EXPECT_EQ(window->vap->text(), " Buffer Size: 5000");
    EXPECT_EQ(x3Ports().MidiInX.bufferSize(), 5000);

    window->Enable_IO->click();
    EXPECT_EQ(x3->openInputCount(), 1);
    EXPECT_EQ(readSettings(), settingsWith({{16, "-1 "}}));
}

// The user picks the X3's output and starts: the ports open there, the choice is saved, and the
// X3 is asked who it is on its own port only; after STOP nothing reaches any port.
TEST_F(X3PortsMidiWindowTest, StartOpensTheChosenOutputAndAsksTheX3ThereOnly) {
    auto x3 = addX3();
    MIDI_IOI* window = loadMidiWindowQuietly();
    window->showForm();
    testsupport::processPendingEvents();
    midi->defaultOutput()->clearReceived(); // the activation's inquiry
    testsupport::chooseComboRow(window->cbo, 1);
    EXPECT_EQ(state().X3MidiOutSelection, 0); // taken at START

    QTest::mouseClick(window->Enable_IO, Qt::LeftButton);

    EXPECT_EQ(x3->received(), QList<QByteArray>{DeviceInquiry});
    EXPECT_TRUE(sentToDefaultOutput().isEmpty());
    EXPECT_EQ(x3Ports().MidiOutX.deviceId(), 0);
    EXPECT_EQ(readSettings(), settingsWith({{4, " 1 "}}));
    EXPECT_FALSE(window->Enable_IO->isEnabled());

    QTest::mouseClick(window->Disable_IO, Qt::LeftButton);

    EXPECT_EQ(x3->received(), QList<QByteArray>{DeviceInquiry});
    EXPECT_TRUE(sentToDefaultOutput().isEmpty());
    EXPECT_EQ(x3Ports().MidiOutX.state(), 0);
    EXPECT_TRUE(window->Enable_IO->isEnabled());
    EXPECT_FALSE(window->Disable_IO->isEnabled());
}

TEST_F(X3PortsMidiWindowTest, StopClosesEveryPort) {
    auto x3 = addX3();
    MIDI_IOI* window = loadMidiWindowQuietly();

    window->Disable_IO->click();

    EXPECT_EQ(x3->openInputCount(), 0);
    EXPECT_EQ(x3Ports().MidiOutX.state(), 0);
    EXPECT_TRUE(sentToDefaultOutput().isEmpty()); // the inquiry after STOP finds the output closed
}

TEST_F(X3PortsMidiWindowTest, TheKeyboardPlaysOnThePlayChannelUnlessThruIsTicked) {
    struct Case {
        int thru;
        QByteArray in;
        QByteArray out;
    };
    const Case cases[] = {
        {0, bytes({0x93, 0x3C, 0x64}), bytes({0x95, 0x3C, 0x64})},
        {1, bytes({0x93, 0x3C, 0x64}), bytes({0x93, 0x3C, 0x64})},
        {0, bytes({0xE3, 0x00, 0x40}), bytes({0xE5, 0x00, 0x40})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.thru);
        addX3();
        auto keys = midi->addDevice("Keys", MidiioLib::VirtualMidiDevice::Input);
        writeSettings(settingsWith({{5, " 1 "}, {6, " 1 "}, {7, c.thru ? " 1 " : " 0 "}}));
        loadMidiWindowQuietly();
        state().X3PlayChannel = 5;
        ASSERT_EQ(x3Ports().MIDIkbd.state(), 2);

        keys->sendToProgram(c.in);
        ASSERT_TRUE(testsupport::waitUntil([&] { return !sentToDefaultOutput().isEmpty(); }));

        EXPECT_EQ(sentToDefaultOutput(), QList<QByteArray>{c.out});
        EXPECT_EQ(halvane::forms().AMAIN->Progress->value(), quint8(c.in[2]));
        EXPECT_EQ(x3Ports().MIDIkbd.queuedCount(), 0);

        halvane::forms().MIDI_IOI.unload();
        halvane::X3ReleasePorts();
        testsupport::processPendingEvents();
        midi->clear();
        state() = HalvaneState{};
    }
}

TEST_F(X3PortsMidiWindowTest, AnErrorAPortReportsIsShownUnderItsTag) {
    auto x3 = addX3();
    loadMidiWindowQuietly();

    x3->raiseError("Buffer overflow");
    ASSERT_TRUE(testsupport::waitUntil([&] { return !messages.requests.empty(); }));

    EXPECT_EQ(messages.texts(), QStringList{"MIDI IN - Sysex\r\nBuffer overflow"});
    EXPECT_EQ(messages.requests.front().title, "Halvane");
}

// A port that fails over and over brings up one window to click, not one per failure; a failure
// after that window was clicked away is said again.
TEST_F(X3PortsMidiWindowTest, APortFailingOverAndOverIsOneMessage) {
    auto x3 = addX3();
    loadMidiWindowQuietly();
    int shown = 0;
    messages.onShown = [&](const forms::MessageRequest&) {
        if (shown++ > 0) return;
        // More failures while the first window is up.
        for (int error = 0; error < 150; ++error)
            x3->raiseError("Buffer overflow");
        testsupport::drainEvents();
    };

    for (int error = 0; error < 150; ++error)
        x3->raiseError("Buffer overflow");
    testsupport::drainEvents();
    EXPECT_EQ(messages.texts(), QStringList{"MIDI IN - Sysex\r\nBuffer overflow"});

    x3->raiseError("Buffer overflow");
    testsupport::drainEvents();
    EXPECT_EQ(messages.texts(), QStringList(2, "MIDI IN - Sysex\r\nBuffer overflow"));
}

TEST_F(X3PortsMidiWindowTest, ExitHidesTheWindowAndTheEndOfTheRunClosesThePortsForGood) {
    auto x3 = addX3();
    MIDI_IOI* window = loadMidiWindowQuietly();
    window->showForm();

    window->Exit_IO->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(halvane::forms().MIDI_IOI.isLoaded());

    // The window goes; the ports are the program's and stay open.
    halvane::forms().MIDI_IOI.unload();
    EXPECT_EQ(x3->openInputCount(), 1);
    EXPECT_EQ(x3Ports().MidiOutX.state(), 2);

    halvane::X3EndPorts();
    EXPECT_EQ(x3->openInputCount(), 0);
    // A sender late after the end sets nothing up again and sends nothing.
    midi->defaultOutput()->clearReceived();
    X3SendDeviceInquiry();
    X3Output().sendShort(0x90, 60, 100);
    testsupport::processPendingEvents();
    EXPECT_TRUE(sentToDefaultOutput().isEmpty());
    EXPECT_EQ(x3->openInputCount(), 0);
    EXPECT_FALSE(X3PortsSetUp());
    EXPECT_TRUE(messages.requests.empty());
}

// The program ends while a dump it sent is still on the cable (an all-data dump takes seconds):
// the X3 gets it whole, and then the output lets go.
TEST_F(X3PortsMidiWindowTest, ADumpStillOnTheCableWhenTheProgramEndsReachesTheX3Whole) {
    addX3();
    loadMidiWindowQuietly();
    ASSERT_EQ(x3Ports().MidiOutX.state(), 2);
    midi->defaultOutput()->setWirePaced(true);
    midi->defaultOutput()->clearReceived();
    QByteArray dump = QByteArray::fromHex("F0423035");
    dump.append(QByteArray(3000, char(0x15)));
    dump.append(char(0xF7));
    X3Output().sendSysex(dump);
    ASSERT_FALSE(midi->defaultOutput()->cableFromProgramIdle());

    halvane::X3EndPorts();
    EXPECT_FALSE(X3PortsSetUp());
    EXPECT_TRUE(MidiioLib::outputsStillSending());
    midi->defaultOutput()->carryEverythingNow();
    EXPECT_EQ(sentToDefaultOutput(), QList<QByteArray>{dump});
    EXPECT_FALSE(MidiioLib::outputsStillSending());
}

} // namespace
