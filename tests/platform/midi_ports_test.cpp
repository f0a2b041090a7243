/*
 * Tests MIDIOutput and MIDIInput against virtual devices: what a port sends is read back from the
 * device, and what a device sends is read from the port's queue. The fixture installs a fresh
 * backend for each test and keeps pointers to its devices, through which tests play the
 * synthesizer's part. An output's message is at the device when the send returns, but deliveries
 * to inputs, and the signals announcing them, pass through the event loop. Tests therefore drain
 * events or wait before checking those. Several input tests hand messages straight to receive and
 * need no open device.
 */
#include "platform/midi/MidiPorts.h"
#include "platform/midi/VirtualMidi.h"
#include "support/common/MidiTestSupport.h"
#include "support/common/HexBytes.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace MidiioLib;
using testsupport::drainEvents;
using testsupport::waitUntil;

namespace {

using testsupport::hex;
using testsupport::hexList;
using testsupport::midiMessage;

// A synthesizer on virtual device 0 ("WS"), and a keyboard that only sends (input device 1).
class MidiPorts : public ::testing::Test {
protected:
    // Outputs and inputs are numbered separately: the synthesizer is 0 in both lists, while the
    // keyboard takes input 1 and adds no output. Changing the order of the addDevice calls changes
    // the numbers the tests open.
    void SetUp() override {
        auto backend = std::make_unique<VirtualMidiBackend>();
        synth = backend->addDevice("WS");
        keyboard = backend->addDevice("Keys", VirtualMidiDevice::Input);
        // Fetched before the backend is moved away, as the local pointer is null afterwards.
        defaultOutput = backend->defaultOutput();
        installMidiBackend(std::move(backend));
    }
    void TearDown() override {
        // Runs deliveries still on their way before the test's backend is replaced, so they do not
        // spill into the next test.
        drainEvents();
        installMidiBackend(std::make_unique<VirtualMidiBackend>());
    }

    // Shared ownership keeps a device usable by the test even after its backend has been replaced.
    std::shared_ptr<VirtualMidiDevice> synth, keyboard, defaultOutput;
};

// ---- output ----

struct NormalisingCase {
    // Becomes part of the test's name, so it must be unique and hold only characters that
    // GoogleTest accepts there.
    const char* name;
    std::vector<const char*> handed; // one sendSysex call each
    // One entry for each complete message the device should get; empty when no message was
    // finished.
    std::vector<const char*> wire;
};

class MidiOutputNormalising : public MidiPorts, public ::testing::WithParamInterface<NormalisingCase> {};

// The wire and lastSysex deliberately differ. In PiecesJoinedUntilF7 three calls of 4, 5 and 2
// bytes reach the device as one message of 11 bytes, while lastSysex is just the final piece, "00
// F7".
TEST_P(MidiOutputNormalising, SendsWholeMessagesAndKeepsTheStringAsHanded) {
    MIDIOutput out;
    ASSERT_TRUE(out.open(0));
    for (const char* piece : GetParam().handed)
        out.sendSysex(hex(piece));
    // Read without draining events, because an unpaced device takes the message during sendSysex.
    EXPECT_EQ(synth->received(), hexList(GetParam().wire));
    EXPECT_EQ(out.lastSysex(), hex(GetParam().handed.back()));
}

INSTANTIATE_TEST_SUITE_P(
    MidiPorts, MidiOutputNormalising,
    ::testing::Values(
        NormalisingCase{"WholeMessage", {"F0 7E 7F 06 01 F7"}, {"F0 7E 7F 06 01 F7"}},
        NormalisingCase{"PiecesJoinedUntilF7",
                        {"F0 42 3F 28", "41 03 2D 31 34", "00 F7"},
                        {"F0 42 3F 28 41 03 2D 31 34 00 F7"}},
        NormalisingCase{"TwoMessagesInOneString",
                        {"F0 42 30 28 41 01 00 F7 F0 42 30 28 41 02 00 F7"},
                        {"F0 42 30 28 41 01 00 F7", "F0 42 30 28 41 02 00 F7"}},
        NormalisingCase{
            "7FAfterF7Dropped", {"F0 42 30 28 40 00 11 22 F7 7F"}, {"F0 42 30 28 40 00 11 22 F7"}},
        NormalisingCase{"StrayBytesBeforeF0Dropped", {"00 01 F0 42 30 28 12 F7"}, {"F0 42 30 28 12 F7"}},
        NormalisingCase{"UnfinishedStringSendsNothingYet", {"F0 42 30 28 41"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MidiPorts, OutputSendsShortMessagesAtOnceEvenWhileASysexWaitsForItsEnd) {
    MIDIOutput out;
    ASSERT_TRUE(out.open(0));
    out.sendSysex(hex("F0 42 30"));
    out.sendShort(0x90, 0x3C, 0x64);
    // The third byte goes out as well, though a program change has a single data byte; the device
    // records all three.
    out.sendShort(0xC0, 0x05, 0x00);
    out.sendShort(0x3C, 0x64, 0x00); // no status: nothing to send
    // Data bytes keep their low seven bits: 0xBC arrives as 0x3C and 0x80 as 0x00.
    out.sendShort(0x80, 0xBC, 0x80); // data kept within 0..127
    out.sendSysex(hex("28 12 F7"));
    // The SysEx comes last although its first piece was handed over first: it goes out once its F7
    // is in, and the short messages do not wait for it.
    EXPECT_EQ(synth->received(), hexList({"90 3C 64", "C0 05 00", "80 3C 00", "F0 42 30 28 12 F7"}));
}

// Without a cable between them, a message has left once the device took it: a send's number
// has left when the send returns. A piece still waiting for its F7 hands nothing on: its number is
// the message before, so nobody waits for a message that has not begun.
TEST_F(MidiPorts, AnUnpacedMessageHasLeftWhenItsSendReturns) {
    MIDIOutput out;
    ASSERT_TRUE(out.open(0));
    const MIDIOutput::MessageNumber first = out.sendShort(0x90, 0x3C, 0x64);
    EXPECT_TRUE(out.hasLeft(first));
    EXPECT_EQ(out.sendSysex(hex("F0 42 30")), first);
    // This string finishes the waiting message, number first + 1, and holds a second whole one,
    // first + 2. The send returns the number of the last message it completed.
    EXPECT_EQ(out.sendSysex(hex("28 12 F7 F0 42 30 28 13 F7")), first + 2);
    EXPECT_TRUE(out.hasLeft(first + 2));
    EXPECT_EQ(out.lastMessageNumber(), first + 2);
    EXPECT_EQ(out.microsUntilAllLeft(), 0);
}

TEST_F(MidiPorts, ClosedOutputSendsNothingRaisesNothingAndKeepsTheLastString) {
    MIDIOutput out;
    QSignalSpy errors(&out, &MIDIOutput::error);
    out.sendSysex(hex("F0 7E 7F 06 01 F7"));
    out.sendShort(0x90, 0x3C, 0x64);
    EXPECT_EQ(out.state(), 0);
    // The string is remembered even though the closed port sent nothing.
    EXPECT_EQ(out.lastSysex(), hex("F0 7E 7F 06 01 F7"));

    // An unfinished string handed before a close is not completed by what follows the reopening.
    ASSERT_TRUE(out.open(0));
    out.sendSysex(hex("F0 42 30"));
    out.close();
    ASSERT_TRUE(out.open(0));
    // Had the close kept "F0 42 30", this would complete a message. With that piece forgotten,
    // these bytes have no F0 before them and are dropped as stray.
    out.sendSysex(hex("28 12 F7"));
    drainEvents();
    EXPECT_TRUE(synth->received().isEmpty());
    EXPECT_EQ(errors.count(), 0);
}

TEST_F(MidiPorts, OutputDeviceMinusOneIsTheDefaultOutput) {
    MIDIOutput out;
    EXPECT_EQ(out.deviceCount(), 1); // the keyboard only sends
    EXPECT_EQ(out.deviceName(-1), "Virtual default output");
    EXPECT_EQ(out.deviceName(0), "WS");
    // A number past the last device gives an empty name, not an error.
    EXPECT_EQ(out.deviceName(1), "");
    ASSERT_TRUE(out.open(-1));
    EXPECT_EQ(out.deviceId(), -1);
    // An open port reports state 2; a closed one, or one whose open failed, reports 0.
    EXPECT_EQ(out.state(), 2);
    out.sendSysex(hex("F0 7E 7F 06 01 F7"));
    EXPECT_EQ(defaultOutput->received(), hexList({"F0 7E 7F 06 01 F7"}));
    EXPECT_TRUE(synth->received().isEmpty());
}

TEST_F(MidiPorts, AFailedOpenLeavesThePortClosedWithTheReason) {
    // One setting makes both directions fail, and its text is what each port must hand on as
    // errorText.
    synth->setFailToOpen(true, VirtualMidiDevice::OutputAndInput, "WS is busy.");
    MIDIOutput out;
    MIDIInput in;
    QSignalSpy outErrors(&out, &MIDIOutput::error);
    EXPECT_FALSE(out.open(0));
    EXPECT_FALSE(in.open(0));
    EXPECT_EQ(out.errorText(), "WS is busy.");
    EXPECT_EQ(in.errorText(), "WS is busy.");
    EXPECT_EQ(out.state(), 0);
    EXPECT_EQ(in.state(), 0);
    // The failed port still shows the device number it was asked to open.
    EXPECT_EQ(out.deviceId(), 0);

    EXPECT_FALSE(out.open(5));
    EXPECT_EQ(out.errorText(), "There is no MIDI output device 5.");
    // Only outputs have a default device at -1; an input refuses that number like any other that
    // does not exist.
    EXPECT_FALSE(in.open(-1));
    EXPECT_EQ(in.errorText(), "There is no MIDI input device -1.");
    drainEvents();
    EXPECT_EQ(outErrors.count(), 0); // the caller reports a failed open itself
}

// ---- input ----

TEST_F(MidiPorts, InputFiltersOnlyTheChosenStatusBytes) {
    struct FilterCase {
        uint8_t status;
        bool filterOn;
        bool kept;
    };
    // With the filter on, 0xF8, 0xF9 and 0xFE are dropped and, with it off, kept. 0xFA and 0x90
    // pass even when a filter is asked for them.
    const FilterCase cases[] = {
        {0xF8, true, false}, {0xF9, true, false}, {0xFE, true, false}, {0xF8, false, true},
        {0xF9, false, true}, {0xFE, false, true}, {0xFA, true, true},  {0x90, true, true},
    };
    for (const FilterCase& c : cases) {
        MIDIInput in;
        in.setFilter(c.status, c.filterOn);
        // For a status that cannot be filtered, setFilter has no effect: 0xFA with the filter on
        // is kept, so isFiltered must say false.
        EXPECT_EQ(in.isFiltered(c.status), c.filterOn && !c.kept);
        // Hands the message to the port as a delivery would; the port need not be open.
        in.receive(midiMessage(c.status, 0x3C, 0x40));
        EXPECT_EQ(in.queuedCount(), c.kept ? 1 : 0) << "status " << int(c.status) << " filter " << c.filterOn;
    }
}

TEST_F(MidiPorts, InputQueueGivesTheOldestMessageFirst) {
    MIDIInput in;
    // An empty queue reads as zeros and an empty SysEx, so callers must use queuedCount to tell
    // whether a message is there.
    EXPECT_EQ(in.currentStatus(), 0);
    EXPECT_EQ(in.currentData1(), 0);
    EXPECT_EQ(in.currentData2(), 0);
    EXPECT_TRUE(in.currentSysex().isEmpty());
    in.dropCurrent(); // harmless on an empty queue

    MidiMessage dump;
    // A SysEx carries its complete bytes, F0 and F7 included, in sysex, and its status is 0xF0.
    dump.status = 0xF0;
    dump.sysex = hex("F0 42 30 28 4C 01 F7");
    in.receive(midiMessage(0x91, 0x3C, 0x64));
    in.receive(dump);
    ASSERT_EQ(in.queuedCount(), 2);
    EXPECT_EQ(in.currentStatus(), 0x91);
    EXPECT_EQ(in.currentData1(), 0x3C);
    EXPECT_EQ(in.currentData2(), 0x64);
    // The dump is already queued behind the note, but the accessors look at the oldest message
    // alone.
    EXPECT_TRUE(in.currentSysex().isEmpty());
    in.dropCurrent();
    EXPECT_EQ(in.currentStatus(), 0xF0);
    EXPECT_EQ(in.currentSysex(), dump.sysex);
    in.dropCurrent();
    EXPECT_EQ(in.queuedCount(), 0);

    in.receive(dump);
    // Closing discards messages that were received but not yet read.
    in.close();
    EXPECT_EQ(in.queuedCount(), 0);
}

TEST_F(MidiPorts, ArrivalIsAnnouncedThroughTheEventLoopOncePerBatch) {
    MIDIInput in;
    QSignalSpy arrived(&in, &MIDIInput::messagesArrived);
    in.receive(midiMessage(0x90, 0x3C, 0x64));
    in.receive(midiMessage(0x80, 0x3C, 0x00));
    EXPECT_EQ(arrived.count(), 0); // never from inside the delivery
    drainEvents();
    // Two messages came before the loop ran, yet there is a single signal. A listener must
    // therefore read until the queue is empty rather than take one message per signal.
    EXPECT_EQ(arrived.count(), 1);
    EXPECT_EQ(in.queuedCount(), 2);
}

TEST_F(MidiPorts, WhileEventsAreOffMessagesWaitAndSwitchingOnAnnouncesThem) {
    MIDIInput in;
    QSignalSpy arrived(&in, &MIDIInput::messagesArrived);
    // Switching events off holds back the signal only; messages are still received and queued.
    in.setEventsEnabled(false);
    in.receive(midiMessage(0x90, 0x3C, 0x64));
    drainEvents();
    EXPECT_EQ(arrived.count(), 0);
    EXPECT_EQ(in.queuedCount(), 1);

    in.setEventsEnabled(true);
    EXPECT_TRUE(waitUntil([&] { return arrived.count() == 1; }));

    // Switching on with nothing waiting announces nothing; an announcement already on its way
    // is held back when the events are switched off before it runs.
    in.dropCurrent();
    // The queue was emptied just before, so this off and on has nothing to announce.
    in.setEventsEnabled(false);
    in.setEventsEnabled(true);
    in.receive(midiMessage(0x90, 0x3E, 0x64));
    // The message above has already posted its announcement; the switch is looked at again when
    // that runs, so it stays silent.
    in.setEventsEnabled(false);
    drainEvents();
    // The one signal counted is still that of the first switching on.
    EXPECT_EQ(arrived.count(), 1);
}

TEST_F(MidiPorts, SimulatedSynthesizerAnswersTheDeviceInquiry) {
    const QByteArray inquiry = hex("F0 7E 7F 06 01 F7");
    const QByteArray reply = hex("F0 7E 00 06 02 42 19 00 00 00 01 00 01 00 F7");
    // Plays the synthesizer: the handler runs while the program's message is being taken and sends
    // the reply from there. The reply must still wait for the event loop, so that a program is not
    // handed an answer in the middle of its own send.
    synth->setOnReceive([&](const QByteArray& message) {
        if (message == inquiry) synth->sendToProgram(reply);
    });
    MIDIOutput out;
    MIDIInput in;
    QSignalSpy arrived(&in, &MIDIInput::messagesArrived);
    ASSERT_TRUE(out.open(0));
    ASSERT_TRUE(in.open(0));
    out.sendSysex(inquiry);
    EXPECT_EQ(in.queuedCount(), 0); // delivered through the event loop, not during the send
    ASSERT_TRUE(waitUntil([&] { return arrived.count() == 1; }));
    EXPECT_EQ(in.queuedCount(), 1);
    EXPECT_EQ(in.currentStatus(), 0xF0);
    EXPECT_EQ(in.currentSysex(), reply);
}

TEST_F(MidiPorts, EveryOpenInputOnADeviceGetsItsMessagesAndAClosedOneNone) {
    MIDIInput first;
    MIDIInput second;
    MIDIInput other;
    ASSERT_TRUE(first.open(1));
    ASSERT_TRUE(second.open(1));
    ASSERT_TRUE(other.open(0));
    keyboard->sendToProgram(hex("90 3C 64"));
    // Closed after the keyboard sent but before the event loop delivers, so the message on its way
    // to this port must be dropped, while the first port still gets it.
    second.close();
    drainEvents();
    EXPECT_EQ(first.queuedCount(), 1);
    EXPECT_EQ(first.currentStatus(), 0x90);
    EXPECT_EQ(first.currentData1(), 0x3C);
    EXPECT_EQ(first.currentData2(), 0x64);
    EXPECT_EQ(second.queuedCount(), 0);
    EXPECT_EQ(other.queuedCount(), 0);
}

TEST_F(MidiPorts, ADeviceErrorReachesTheErrorEventOfItsPorts) {
    MIDIOutput out;
    MIDIInput in;
    QSignalSpy outErrors(&out, &MIDIOutput::error);
    QSignalSpy inErrors(&in, &MIDIInput::error);
    ASSERT_TRUE(out.open(0));
    ASSERT_TRUE(in.open(0));
    synth->raiseError("Cable pulled");
    // The error reaches each port's signal through the event loop, hence the wait; every open port
    // on the device gets its own.
    ASSERT_TRUE(waitUntil([&] { return outErrors.count() == 1 && inErrors.count() == 1; }));
    EXPECT_EQ(outErrors.front().front().toString(), "Cable pulled");
    EXPECT_EQ(inErrors.front().front().toString(), "Cable pulled");
}

TEST_F(MidiPorts, PortsOpenedBeforeABackendIsReplacedStaySafe) {
    MIDIOutput out;
    MIDIInput in;
    ASSERT_TRUE(out.open(0));
    ASSERT_TRUE(in.open(0));
    synth->sendToProgram(hex("F0 42 30 28 4C F7"));
    // Replaces the backend while both ports are open and a delivery is on its way. From here the
    // old device lives on only through those who still hold it.
    auto& fresh = installVirtualMidiBackend();
    fresh.addDevice("Other");
    synth.reset(); // the test lets go of the old device too

    // The port stays with the device it opened and does not look up number 0 again. "Other" is
    // device 0 of the new backend, and the check at the end shows that it received nothing.
    out.sendSysex(hex("F0 7E 7F 06 01 F7"));
    drainEvents();
    EXPECT_EQ(in.queuedCount(), 1); // the old device still delivers what it sent
    out.close();
    in.close();
    EXPECT_TRUE(fresh.device("Other")->received().isEmpty());
}

TEST_F(MidiPorts, AnInputDestroyedWithADeliveryOnItsWayIsNotReached) {
    auto in = std::make_unique<MIDIInput>();
    ASSERT_TRUE(in->open(0));
    synth->sendToProgram(hex("F0 42 30 28 4C F7"));
    // Two things are now pending for the port, the device's delivery and the port's own
    // announcement, and neither may touch it once it is gone.
    in->receive(midiMessage(0x90, 0x3C, 0x64)); // an announcement on its way as well
    in.reset();
    drainEvents(); // under the sanitizers this would catch a dangling port
    // Destroying the port is enough to take it off the device's list of open inputs; close was not
    // called.
    EXPECT_EQ(synth->openInputCount(), 0);
}

} // namespace
