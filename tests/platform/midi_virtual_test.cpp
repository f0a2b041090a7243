#include "platform/midi/MidiPorts.h"
#include "platform/midi/PacedSender.h"
#include "platform/midi/VirtualMidi.h"
#include "platform/midi/WirePacer.h"
#include "support/common/MidiTestSupport.h"
#include "support/common/HexBytes.h"

#include <gtest/gtest.h>

using namespace MidiioLib;
using testsupport::drainEvents;

namespace {

using testsupport::hex;

TEST(MidiVirtual, DevicesAppearInTheListsOfTheirRolesInTheOrderAdded) {
    VirtualMidiBackend backend("Default Out");
    backend.addDevice("Synth");
    backend.addDevice("Sound module", VirtualMidiDevice::Output);
    backend.addDevice("Keyboard", VirtualMidiDevice::Input);
    EXPECT_EQ(backend.outputDeviceNames(), QStringList({"Synth", "Sound module"}));
    EXPECT_EQ(backend.inputDeviceNames(), QStringList({"Synth", "Keyboard"}));
    EXPECT_EQ(backend.defaultOutputName(), "Default Out");
    EXPECT_EQ(backend.device("Keyboard")->role(), VirtualMidiDevice::Input);
    EXPECT_EQ(backend.device("Nothing"), nullptr);

    backend.clear();
    EXPECT_TRUE(backend.outputDeviceNames().isEmpty());
    EXPECT_TRUE(backend.inputDeviceNames().isEmpty());
    EXPECT_EQ(backend.defaultOutputName(), "Default Out");
}

TEST(MidiVirtual, OpeningCanFailForOneRoleOnly) {
    VirtualMidiBackend backend;
    auto synth = backend.addDevice("Synth");
    synth->setFailToOpen(true, VirtualMidiDevice::Input, "No input.");
    QString error;
    auto output = backend.openOutput(0, "out", &error);
    EXPECT_NE(output, nullptr);
    EXPECT_EQ(backend.openInput(0, "in", {}, &error), nullptr);
    EXPECT_EQ(error, "No input.");
    EXPECT_EQ(synth->openOutputCount(), 1);
    EXPECT_EQ(synth->openInputCount(), 0);

    synth->setFailToOpen(false, VirtualMidiDevice::Input);
    EXPECT_NE(backend.openInput(0, "in", {}, &error), nullptr);
}

TEST(MidiVirtual, RecordsWhatTheProgramSentAndCallsTheResponderAfterRecording) {
    VirtualMidiBackend backend;
    auto synth = backend.addDevice("Synth");
    QList<int> seenCounts;
    synth->setOnReceive([&](const QByteArray&) { seenCounts.append(int(synth->received().size())); });
    auto output = backend.openOutput(0, "out", nullptr);
    output->sendShort(0xB0, 0x7B, 0x00);
    output->sendSysex(hex("F0 42 30 28 10 F7"));
    EXPECT_EQ(synth->received(), QList<QByteArray>({hex("B0 7B 00"), hex("F0 42 30 28 10 F7")}));
    EXPECT_EQ(seenCounts, QList<int>({1, 2}));
    synth->clearReceived();
    EXPECT_TRUE(synth->received().isEmpty());
}

// A device "Synth" and the program's input opened on it, which keeps every message that reaches it.
struct SynthAndInput {
    VirtualMidiBackend backend;
    std::shared_ptr<VirtualMidiDevice> synth = backend.addDevice("Synth");
    std::vector<MidiMessage> got;
    std::unique_ptr<InputConnection> input =
        backend.openInput(0, "in", [this](const MidiMessage& m) { got.push_back(m); }, nullptr);
};

TEST(MidiVirtual, SendsShortMessagesAndSysexToTheProgramAsGiven) {
    SynthAndInput link;
    auto& synth = link.synth;
    auto& got = link.got;
    synth->sendToProgram(hex("C2 05"));
    synth->sendToProgram(hex("F0 42 30 28 F7"));
    synth->sendToProgram(QByteArray());
    EXPECT_TRUE(got.empty());
    drainEvents();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].status, 0xC2);
    EXPECT_EQ(got[0].data1, 0x05);
    EXPECT_EQ(got[0].data2, 0x00);
    EXPECT_TRUE(got[0].sysex.isEmpty());
    EXPECT_TRUE(got[1].isSysex());
    EXPECT_EQ(got[1].sysex, hex("F0 42 30 28 F7"));
}

// Off the cable is not yet at the program: a message waits in the event loop for its delivery, and
// whoever waits for the program to have what was sent (a check of what it says the synthesizer
// holds) waits until everything is delivered, whole messages and pieces alike.
TEST(MidiVirtual, EverythingSentIsDeliveredOnlyOnceTheEventLoopHandedItOver) {
    SynthAndInput link;
    auto& synth = link.synth;
    auto& got = link.got;
    EXPECT_TRUE(synth->everythingDelivered());
    synth->sendToProgram(hex("F0 42 30 28 F7"));
    synth->sendSysexPieceToProgram(hex("F0 42 30"));
    EXPECT_TRUE(synth->cableToProgramIdle());
    EXPECT_FALSE(synth->everythingDelivered());
    drainEvents();
    EXPECT_TRUE(synth->everythingDelivered());
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].sysex, hex("F0 42 30 28 F7"));
}

// The device hears which of its messages reached the program: whole ones an open input took, a
// message reassembled from pieces once its last piece is in; nothing while no input was open, nor a
// message whose input closed before it was whole.
TEST(MidiVirtual, TheDeviceHearsOfEachWholeMessageThatReachedAnOpenInput) {
    VirtualMidiBackend backend;
    auto synth = backend.addDevice("Synth");
    QList<QByteArray> delivered;
    synth->setOnDelivered([&](const MidiMessage& m, const QString& port) {
        delivered.append(m.sysex);
        EXPECT_EQ(port, "in");
    });
    synth->sendToProgram(hex("F0 42 30 28 01 F7"));
    drainEvents();
    auto input = backend.openInput(0, "in", [](const MidiMessage&) {}, nullptr);
    synth->sendToProgram(hex("F0 42 30 28 02 F7"));
    synth->sendSysexPieceToProgram(hex("F0 42 30"));
    synth->sendSysexPieceToProgram(hex("28 03 F7"));
    synth->sendSysexPieceToProgram(hex("F0 42 30 28"));
    drainEvents();
    input.reset();
    synth->sendSysexPieceToProgram(hex("04 F7"));
    drainEvents();
    EXPECT_EQ(delivered, (QList<QByteArray>{hex("F0 42 30 28 02 F7"), hex("F0 42 30 28 03 F7")}));
}

// The device hears once of each message it sent, when its delivery is over, with the inputs it
// reached whole: none while none was open, and not one that closed before the message's last piece
// came. At the cable's pace a long message comes in pieces, and its first piece to "in" closes
// "keys" here; at once it comes whole. Pieces handed over as pieces are no message of its own.
TEST(MidiVirtual, TheDeviceHearsWhichInputsEachOfItsMessagesReachedWhole) {
    const struct {
        bool paced;
        const char* longMessageReached;
    } cases[] = {{false, "600 bytes: in,keys"}, {true, "600 bytes: in"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paced ? "at the cable's pace" : "at once");
        VirtualMidiBackend backend;
        auto synth = backend.addDevice("Synth");
        synth->setWirePaced(c.paced);
        QStringList ended;
        synth->setOnDeliveryEnded([&](const MidiMessage& m, const QStringList& ports) {
            ended.append((m.isSysex() ? QStringLiteral("%1 bytes").arg(m.sysex.size())
                                      : QStringLiteral("%1 %2").arg(m.status, 0, 16).arg(m.data1)) +
                         QStringLiteral(": ") + ports.join(u','));
        });
        synth->sendToProgram(hex("F0 42 30 28 21 F7"));
        synth->carryEverythingNow();
        drainEvents();
        std::unique_ptr<InputConnection> keys;
        const MessageSink ignore = [](const MidiMessage&) {};
        auto in = backend.openInput(0, "in", ignore, nullptr);
        in->setProgressSink([&](qsizetype) { keys.reset(); });
        keys = backend.openInput(0, "keys", ignore, nullptr);
        synth->sendToProgram(hex("C0 05"));
        synth->sendToProgram(testsupport::sysexOfLength(600));
        synth->sendSysexPieceToProgram(hex("F0 42 30 28 22 F7"));
        synth->carryEverythingNow();
        drainEvents();
        EXPECT_EQ(ended, (QStringList{"6 bytes: ", "c0 5: in,keys", c.longMessageReached}));
    }
}

// Pieces reach an input port as the sequencer hands them over: reassembled into whole messages,
// with the bytes of a message still arriving reported before its F7.
TEST(MidiVirtual, SysexInPiecesReportsItsBytesBeforeTheWholeMessageIsQueued) {
    VirtualMidiBackend& backend = installVirtualMidiBackend();
    auto synth = backend.addDevice("Synth");
    MIDIInput input;
    ASSERT_TRUE(input.open(0));
    QList<QByteArray> events; // "+n" for a report, the message for an arrival
    QObject::connect(&input, &MIDIInput::sysexBytesArrived,
                     [&](qsizetype bytes) { events.append("+" + QByteArray::number(bytes)); });
    QObject::connect(&input, &MIDIInput::messagesArrived, [&] {
        while (input.queuedCount() > 0) {
            events.append(input.currentSysex().toHex(' '));
            input.dropCurrent();
        }
    });

    const struct {
        QList<QByteArray> pieces;
        QList<QByteArray> events;
    } cases[] = {
        // Taken one piece at a time: every piece but the last is reported.
        {{hex("F0 42 30"), hex("35 4C"), hex("01 F7")}, {"+3", "+2", "f0 42 30 35 4c 01 f7"}},
        // A piece that ends one message and begins the next reports only the new one's bytes.
        {{hex("F0 01"), hex("F7 F0 02 03"), hex("F7")}, {"+2", "f0 01 f7", "+3", "f0 02 03 f7"}},
        // A stray byte outside any message is not reported.
        {{hex("05"), hex("F0 F7")}, {"f0 f7"}},
    };
    for (const auto& c : cases) {
        events.clear();
        for (const QByteArray& piece : c.pieces) {
            synth->sendSysexPieceToProgram(piece);
            drainEvents();
        }
        EXPECT_EQ(events, c.events);
    }

    // A burst: a message queued before, then one whose pieces all come before the queue is
    // read. It is whole and taken before the report of its first piece runs, which stays silent.
    events.clear();
    synth->sendSysexPieceToProgram(hex("F0 20 F7"));
    synth->sendSysexPieceToProgram(hex("F0 10 11"));
    synth->sendSysexPieceToProgram(hex("12 F7"));
    drainEvents();
    EXPECT_EQ(events, (QList<QByteArray>{"f0 20 f7", "f0 10 11 12 f7"}));
    input.close();
}

// Whoever waits for an answer asks the input what is arriving: from the piece that brings a
// message's F0 to the one that brings its F7, with when it began and its first bytes.
TEST(MidiVirtual, TheInputSaysWhichMessageIsArrivingAndWhenItBegan) {
    VirtualMidiBackend& backend = installVirtualMidiBackend();
    auto synth = backend.addDevice("Synth");
    MIDIInput input;
    ASSERT_TRUE(input.open(0));
    EXPECT_FALSE(input.messageArriving());
    EXPECT_TRUE(input.arrivingMessageHead().isEmpty());

    const struct {
        const char* piece;
        const char* head; // "" while nothing arrives
        bool beganWithIt;
    } pieces[] = {
        {"F0 42 30", "F0 42 30", true},
        {"28", "F0 42 30 28", false},
        // The head stops at eight bytes however long the message grows.
        {"21 01 02 03 04 05 06", "F0 42 30 28 21 01 02 03", false},
        // Ends one message and begins the next: the new one began with this piece.
        {"07 F7 F0 42", "F0 42", true},
        {"31 28 40 01 02 03 04 05", "F0 42 31 28 40 01 02 03", false},
        {"F7", "", false},
        // A stray byte outside a message begins nothing.
        {"05", "", false},
        // A message cut by a status byte is no longer arriving.
        {"F0 11 22", "F0 11 22", true},
        {"90", "", false},
    };
    int64_t began = 0;
    for (const auto& p : pieces) {
        SCOPED_TRACE(p.piece);
        const int64_t before = steadyMicros();
        synth->sendSysexPieceToProgram(hex(p.piece));
        drainEvents();
        const int64_t after = steadyMicros();
        EXPECT_EQ(input.arrivingMessageHead(), hex(p.head));
        EXPECT_EQ(input.messageArriving(), !QByteArray(p.head).isEmpty());
        if (!input.messageArriving()) continue;
        if (p.beganWithIt) {
            // The message began as many bytes' time before its piece was taken as it has bytes.
            const int64_t crossing = hex(p.head).size() * kWireMicrosPerByte;
            EXPECT_GE(input.arrivingMessageBeganMicros(), before - crossing);
            EXPECT_LE(input.arrivingMessageBeganMicros(), after - crossing);
            began = input.arrivingMessageBeganMicros();
        } else {
            EXPECT_EQ(input.arrivingMessageBeganMicros(), began);
        }
    }

    // Closing forgets the message arriving; the input opened again waits for a new F0.
    synth->sendSysexPieceToProgram(hex("F0 42 30 28"));
    drainEvents();
    ASSERT_TRUE(input.messageArriving());
    input.close();
    EXPECT_FALSE(input.messageArriving());
    EXPECT_TRUE(input.arrivingMessageHead().isEmpty());
    ASSERT_TRUE(input.open(0));
    synth->sendSysexPieceToProgram(hex("21 F7"));
    drainEvents();
    EXPECT_FALSE(input.messageArriving());
    EXPECT_EQ(input.queuedCount(), 0);
    input.close();
}

// Each queued message keeps when it began, however many pieces came after it before it is taken: a
// message that ends in the piece that begins the next one never takes the next one's beginning. One
// that comes whole within a piece began as many bytes' time before the piece was taken as the piece
// holds from its F0 on.
TEST(MidiVirtual, EachQueuedMessageKeepsWhenItBegan) {
    VirtualMidiBackend& backend = installVirtualMidiBackend();
    auto synth = backend.addDevice("Synth");
    MIDIInput input;
    ASSERT_TRUE(input.open(0));
    EXPECT_EQ(input.currentBeganMicros(), -1);
    const auto piece = [&](const char* bytes, int64_t& before, int64_t& after) {
        // Far enough apart that no two messages could share a beginning.
        const int64_t last = steadyMicros();
        EXPECT_TRUE(testsupport::waitUntil([&] { return steadyMicros() > last + 20 * kWireMicrosPerByte; }));
        before = steadyMicros();
        synth->sendSysexPieceToProgram(hex(bytes));
        drainEvents();
        after = steadyMicros();
    };
    int64_t before = 0, after = 0;
    piece("F0 01 02", before, after);
    const int64_t first = input.arrivingMessageBeganMicros();
    EXPECT_GE(first, before - 3 * kWireMicrosPerByte);
    EXPECT_LE(first, after - 3 * kWireMicrosPerByte);
    piece("03 F7 F0 11 12", before, after); // the first ends, the second begins
    const int64_t second = input.arrivingMessageBeganMicros();
    EXPECT_GE(second, before - 3 * kWireMicrosPerByte);
    EXPECT_LE(second, after - 3 * kWireMicrosPerByte);
    piece("F7 F0 21 F7 F0", before, after); // the second ends, a third comes whole, a fourth begins

    ASSERT_EQ(input.queuedCount(), 3);
    EXPECT_EQ(input.currentSysex(), hex("F0 01 02 03 F7"));
    EXPECT_EQ(input.currentBeganMicros(), first);
    input.dropCurrent();
    EXPECT_EQ(input.currentSysex(), hex("F0 11 12 F7"));
    EXPECT_EQ(input.currentBeganMicros(), second);
    input.dropCurrent();
    EXPECT_EQ(input.currentSysex(), hex("F0 21 F7"));
    EXPECT_GE(input.currentBeganMicros(), before - 4 * kWireMicrosPerByte);
    EXPECT_LE(input.currentBeganMicros(), after - 4 * kWireMicrosPerByte);
    input.dropCurrent();
    EXPECT_EQ(input.currentBeganMicros(), -1);

    // A message handed over whole began as it came.
    before = steadyMicros();
    synth->sendToProgram(hex("F0 31 F7"));
    drainEvents();
    ASSERT_EQ(input.queuedCount(), 1);
    EXPECT_GE(input.currentBeganMicros(), before);
    EXPECT_LE(input.currentBeganMicros(), steadyMicros());
    input.close();
}

TEST(MidiVirtual, ADeviceDroppedWithADeliveryOnItsWayDeliversNothing) {
    auto backend = std::make_unique<VirtualMidiBackend>();
    auto synth = backend->addDevice("Synth");
    synth->sendToProgram(hex("90 3C 64"));
    backend.reset();
    synth.reset();
    drainEvents(); // the queued delivery died with the device
    SUCCEED();
}

} // namespace
