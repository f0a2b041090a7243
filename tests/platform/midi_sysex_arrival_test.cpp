#include "platform/midi/AlsaBackend.h"
#include "platform/midi/AnswerLimitHold.h"
#include "platform/midi/MidiPorts.h"
#include "platform/midi/PacedSender.h"
#include "platform/midi/VirtualMidi.h"
#include "support/common/HexBytes.h"
#include "support/common/MidiTestSupport.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <vector>

using MidiioLib::AlsaInput;
using MidiioLib::AnswerLimitHold;
using MidiioLib::kSilentMessageCutMicros;
using MidiioLib::MidiMessage;
using testsupport::hex;

namespace {

// One event as the sequencer's dispatch hands it to an input: a piece of System Exclusive, or a
// short message (its bytes), reaching the port at `atMillis`.
struct SysexArrivalEvent {
    int64_t atMillis;
    const char* bytes;
    bool piece = true;
};

constexpr bool kSysexArrivalShort = false;

// What an input attached to no sequencer hands on when given `events`: each System Exclusive
// message whole, each short message as its status and data bytes.
std::vector<QByteArray> sysexArrivalDelivered(const std::vector<SysexArrivalEvent>& events) {
    std::vector<QByteArray> delivered;
    AlsaInput input(nullptr, 0, [&](const MidiMessage& message) {
        const char bytes[] = {char(message.status), char(message.data1), char(message.data2)};
        delivered.push_back(message.isSysex() ? message.sysex : QByteArray(bytes, 3));
    });
    for (const SysexArrivalEvent& event : events) {
        const QByteArray bytes = hex(event.bytes);
        const int64_t at = event.atMillis * 1000;
        if (event.piece)
            input.sysexPiece(bytes, at);
        else
            input.shortMessage(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size(), at);
    }
    return delivered;
}

} // namespace

// A System Exclusive message arrives only while its bytes keep coming, and ends as it would on the
// wire: at its F7 (whole), at the next F0, at a channel or system common status byte, whether that
// came inside a piece or as an event of its own; clock and active sensing pass through it. A pause
// longer than the span means the far end stopped sending: what follows does not continue it.
TEST(MidiSysexArrival, AMessageEndsAtItsF7AndIsCutBySilenceAStatusByteOrTheNextF0) {
    const struct {
        const char* what;
        std::vector<SysexArrivalEvent> events;
        std::vector<const char*> delivered;
    } cases[] = {
        {"pieces pausing for half the span: whole",
         {{0, "F0 42 30 28 4D 00 01"}, {500, "02 03"}, {1000, "04 F7"}},
         {"F0 42 30 28 4D 00 01 02 03 04 F7"}},
        {"silent for longer than the span: its rest is dropped, the next message is taken",
         {{0, "F0 42 30 28 4D 00 01"}, {1100, "02 03 F7"}, {1200, "F0 42 30 28 21 F7"}},
         {"F0 42 30 28 21 F7"}},
        {"a note-on of its own ends it; the note is taken",
         {{0, "F0 42 30 28 4D 00 01"}, {10, "90 3C 64", kSysexArrivalShort}, {20, "02 03 F7"}},
         {"90 3C 64"}},
        {"a status byte inside a piece ends it", {{0, "F0 42 30 28 4D 00"}, {10, "01 B0 07 64 02 F7"}}, {}},
        {"a song position (system common) ends it",
         {{0, "F0 42 30 28 4D 00"}, {10, "F2 10 20", kSysexArrivalShort}, {20, "02 F7"}},
         {"F2 10 20"}},
        {"a pitch bend ends it", {{0, "F0 42 30 28 4D 00"}, {10, "EF 00 40", kSysexArrivalShort}, {20, "F7"}}, {"EF 00 40"}},
        {"the next F0 ends it and begins its own",
         {{0, "F0 42 30 28 4D 00"}, {10, "F0 42 30 28 21 F7"}},
         {"F0 42 30 28 21 F7"}},
        {"clock and active sensing pass through it",
         {{0, "F0 42 30 28 4D 00"}, {10, "F8", kSysexArrivalShort}, {20, "01 FE 02"}, {30, "FE", kSysexArrivalShort}, {40, "03 F7"}},
         {"F8 00 00", "FE 00 00", "F0 42 30 28 4D 00 01 02 03 F7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<QByteArray> expected;
        for (const char* message : c.delivered)
            expected.push_back(hex(message));
        EXPECT_EQ(sysexArrivalDelivered(c.events), expected);
    }
}

// The input's own look at the clock cuts a message silent for longer than the span, not earlier.
TEST(MidiSysexArrival, AMessageSilentForLongerThanTheSpanIsCut) {
    std::vector<QByteArray> delivered;
    AlsaInput input(nullptr, 0, [&](const MidiMessage& message) { delivered.push_back(message.sysex); });
    QByteArray head;
    input.setArrivalSink([&](const MidiioLib::SysexArrival& arrival) { head = arrival.head; });
    input.sysexPiece(hex("F0 42 30 28 4D 00"), 5000);
    EXPECT_EQ(input.openMessageLastByteMicros(), 5000);
    EXPECT_FALSE(input.cutSilentMessage(5000 + kSilentMessageCutMicros));
    EXPECT_EQ(head, hex("F0 42 30 28 4D 00"));
    EXPECT_TRUE(input.cutSilentMessage(5001 + kSilentMessageCutMicros));
    EXPECT_EQ(head, QByteArray());
    EXPECT_EQ(input.openMessageLastByteMicros(), -1);
    input.sysexPiece(hex("01 F7"), 5002 + kSilentMessageCutMicros);
    EXPECT_TRUE(delivered.empty());
}

// Over an input port: a dump whose pieces pause for half the span still holds a limit and arrives
// whole; one that falls silent holds it until the span after its last byte, then the limit counts
// from that byte, and the rest of the message is never taken.
TEST(MidiSysexArrival, ALimitIsHeldWhileTheBytesKeepComingAndReleasedOnceTheMessageFellSilent) {
    MidiioLib::VirtualMidiBackend& backend = MidiioLib::installVirtualMidiBackend();
    auto synth = backend.addDevice("Synth");
    MidiioLib::MIDIInput input;
    ASSERT_TRUE(input.open(0));
    QSignalSpy cut(&input, &MidiioLib::MIDIInput::silentMessageCut);
    AnswerLimitHold hold;
    const auto mayBeA21 = [](const QByteArray& head) { return head.size() <= 4 || quint8(head[4]) == 0x21; };
    const auto send = [&](const char* piece) {
        synth->sendSysexPieceToProgram(hex(piece));
        testsupport::drainEvents();
        return hold.see(MidiioLib::arrivingMessage(input), mayBeA21);
    };
    const auto waitMillis = [](int millis) {
        const int64_t until = MidiioLib::steadyMicros() + int64_t(millis) * 1000;
        return testsupport::waitUntil([&] { return MidiioLib::steadyMicros() >= until; }, millis + 1000);
    };

    EXPECT_EQ(send("F0 42 30 28 4D 00"), AnswerLimitHold::Change::None);
    hold.requestLeft(MidiioLib::steadyMicros());
    EXPECT_EQ(send("01 02"), AnswerLimitHold::Change::Holds);
    for (const char* piece : {"03 04", "05 06"}) {
        ASSERT_TRUE(waitMillis(int(kSilentMessageCutMicros / 2000)));
        EXPECT_EQ(send(piece), AnswerLimitHold::Change::Holds) << piece;
    }
    EXPECT_EQ(cut.count(), 0);
    EXPECT_EQ(input.queuedCount(), 0);
    EXPECT_EQ(send("F7"), AnswerLimitHold::Change::Ended);
    ASSERT_EQ(input.queuedCount(), 1);
    EXPECT_EQ(input.currentSysex(), hex("F0 42 30 28 4D 00 01 02 03 04 05 06 F7"));
    input.dropCurrent();

    // A message that may be the answer: it holds however late after the request it began, which a
    // loaded machine moves.
    hold.requestLeft(MidiioLib::steadyMicros());
    EXPECT_EQ(send("F0 42 30 28 21 00 01"), AnswerLimitHold::Change::Holds);
    const int64_t lastByte = input.lastSysexByteMicros();
    ASSERT_TRUE(testsupport::waitUntil([&] { return cut.count() == 1; }, 3000));
    const int64_t seen = MidiioLib::steadyMicros();
    EXPECT_GT(seen - lastByte, kSilentMessageCutMicros);
    EXPECT_FALSE(input.messageArriving());
    EXPECT_EQ(hold.see(MidiioLib::arrivingMessage(input), mayBeA21), AnswerLimitHold::Change::Ended);
    EXPECT_EQ(input.lastSysexByteMicros(), lastByte);
    EXPECT_EQ(send("02 03 F7"), AnswerLimitHold::Change::None);
    EXPECT_EQ(input.queuedCount(), 0);
    input.close();
}
