#include "platform/midi/SysexReassembler.h"
#include "platform/midi/WirePacer.h"
#include "support/common/MidiTestSupport.h"
#include "support/common/HexBytes.h"

#include <gtest/gtest.h>

using namespace MidiioLib;

namespace {

using testsupport::hex;

struct Departure {
    int64_t at;
    WireItem item;
};

// Runs the pacer as a timer that fires exactly when asked would.
std::vector<Departure> runOnTime(WirePacer& pacer, int64_t start) {
    std::vector<Departure> departures;
    int64_t now = start;
    while (!pacer.idle()) {
        for (WireItem& item : pacer.takeDue(now))
            departures.push_back({now, std::move(item)});
        now = pacer.nextDueMicros();
    }
    return departures;
}

struct ShortCase {
    uint8_t status, data1, data2;
    const char* wire;
};

TEST(MidiWirePacer, ShortMessagesTakeTheLengthOfTheirStatus) {
    const ShortCase cases[] = {
        {0x90, 0x3C, 0x64, "90 3C 64"}, {0x8F, 0x3C, 0x00, "8F 3C 00"}, {0xB0, 0x7B, 0x00, "B0 7B 00"},
        {0xC3, 0x05, 0x63, "C3 05"},    {0xD0, 0x40, 0x11, "D0 40"},    {0xE0, 0x00, 0x40, "E0 00 40"},
        {0xF2, 0x01, 0x02, "F2 01 02"}, {0xF3, 0x07, 0x09, "F3 07"},    {0xF8, 0x01, 0x02, "F8"},
        {0xFE, 0x00, 0x00, "FE"},       {0x90, 0xBC, 0xFF, "90 3C 7F"}, // data masked to seven bits
        {0x3C, 0x64, 0x00, ""},         {0xF0, 0x42, 0x30, ""},         {0xF7, 0x00, 0x00, ""},
    };
    for (const ShortCase& c : cases)
        EXPECT_EQ(shortMessageBytes(c.status, c.data1, c.data2), hex(c.wire)) << "status " << int(c.status);
}

TEST(MidiWirePacer, ChunksAreConsecutivePiecesOfAtMost256Bytes) {
    const QByteArray message = testsupport::sysexOfLength(600);
    const QList<QByteArray> chunks = sysexChunks(message);
    ASSERT_EQ(chunks.size(), 3);
    EXPECT_EQ(chunks[0], message.left(256));
    EXPECT_EQ(chunks[1], message.mid(256, 256));
    EXPECT_EQ(chunks[2], message.mid(512));
    EXPECT_TRUE(sysexChunks(QByteArray()).isEmpty());
}

TEST(MidiWirePacer, ALargestBankDumpLeavesInChunksAtTheWireRateAndArrivesWhole) {
    const QByteArray dump = testsupport::sysexOfLength(37493);
    WirePacer pacer;
    pacer.pushSysex(dump);
    const std::vector<Departure> departures = runOnTime(pacer, 1000);

    ASSERT_EQ(departures.size(), 147u); // 146 full chunks and one of 117 bytes
    SysexReassembler receiver;
    QList<QByteArray> arrived;
    for (size_t i = 0; i < departures.size(); ++i) {
        const WireItem& item = departures[i].item;
        EXPECT_TRUE(item.sysexChunk);
        EXPECT_LE(item.bytes.size(), 256);
        if (i > 0) {
            // 3,125 bytes a second: a chunk leaves only when the one before it has gone out.
            const int64_t gap = departures[i].at - departures[i - 1].at;
            EXPECT_EQ(gap, departures[i - 1].item.bytes.size() * 320) << "chunk " << i;
        }
        arrived += receiver.feed(item.bytes);
    }
    EXPECT_EQ(departures.front().at, 1000);
    EXPECT_EQ(departures.back().item.bytes.size(), 117);
    EXPECT_EQ(departures.back().at, 1000 + (37493 - 117) * 320);
    EXPECT_EQ(pacer.nextDueMicros(), 1000 + 37493 * 320); // about 12 seconds of wire
    ASSERT_EQ(arrived.size(), 1);
    EXPECT_EQ(arrived.front(), dump);
}

TEST(MidiWirePacer, NothingLeavesBeforeTheWireIsFree) {
    WirePacer pacer;
    pacer.pushSysex(testsupport::sysexOfLength(600));
    EXPECT_EQ(pacer.takeDue(0).size(), 1u);
    EXPECT_TRUE(pacer.takeDue(256 * 320 - 1).empty());
    EXPECT_EQ(pacer.takeDue(256 * 320).size(), 1u);
}

TEST(MidiWirePacer, ALateTimerDoesNotLetChunksCatchUp) {
    WirePacer pacer;
    pacer.pushSysex(testsupport::sysexOfLength(600));
    pacer.takeDue(0);
    EXPECT_EQ(pacer.takeDue(5'000'000).size(), 1u); // one chunk, however late
    EXPECT_EQ(pacer.nextDueMicros(), 5'000'000 + 256 * 320);
}

TEST(MidiWirePacer, AShortMessageLeavesAtOnceOnAFreeWireAndWaitsBehindSysexOtherwise) {
    WirePacer pacer;
    pacer.pushShort(hex("90 3C 64"));
    const std::vector<WireItem> first = pacer.takeDue(0);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first.front(), (WireItem{hex("90 3C 64"), false}));

    const QByteArray dump = testsupport::sysexOfLength(600);
    pacer.pushSysex(dump);
    pacer.pushShort(hex("80 3C 00"));
    const std::vector<Departure> departures = runOnTime(pacer, 3 * 320);
    ASSERT_EQ(departures.size(), 4u);
    EXPECT_EQ(departures[3].item, (WireItem{hex("80 3C 00"), false}));
    EXPECT_EQ(departures[3].at, (3 + 600) * 320);
}

TEST(MidiWirePacer, KnowsWhenASysexMessageIsHalfSentAndClearDropsTheRest) {
    WirePacer pacer;
    pacer.pushSysex(testsupport::sysexOfLength(600));
    pacer.takeDue(0);
    EXPECT_TRUE(pacer.insideSysex());
    pacer.clear();
    EXPECT_TRUE(pacer.idle());
    EXPECT_FALSE(pacer.insideSysex());

    pacer.pushSysex(hex("F0 7E 7F 06 01 F7"));
    pacer.takeDue(pacer.nextDueMicros());
    EXPECT_FALSE(pacer.insideSysex());
}

} // namespace

namespace {
// A message leaves the wire with its last byte: the end of the wire time booked for its last piece.
TEST(MidiWirePacer, AMessageLeavesWithItsLastByteAndMessagesLeaveInOrder) {
    WirePacer pacer;
    pacer.pushSysex(testsupport::sysexOfLength(600)); // pieces of 256, 256 and 88 bytes
    pacer.pushShort(hex("90 3C 64"));
    EXPECT_EQ(pacer.microsUntilAllLeft(0), (600 + 3) * kWireMicrosPerByte);
    EXPECT_EQ(pacer.takeDue(0).size(), 1u);
    EXPECT_EQ(pacer.takeMessagesLeft(256 * kWireMicrosPerByte), 0); // the dump is only begun
    runOnTime(pacer, 256 * kWireMicrosPerByte);
    ASSERT_TRUE(pacer.messageOnTheWire());
    EXPECT_EQ(pacer.nextMessageLeavesMicros(), 600 * kWireMicrosPerByte);
    EXPECT_EQ(pacer.microsUntilAllLeft(600 * kWireMicrosPerByte), 3 * kWireMicrosPerByte);
    EXPECT_EQ(pacer.takeMessagesLeft(600 * kWireMicrosPerByte - 1), 0);
    EXPECT_EQ(pacer.takeMessagesLeft(600 * kWireMicrosPerByte), 1);
    EXPECT_EQ(pacer.takeMessagesLeft(603 * kWireMicrosPerByte), 1);
    EXPECT_FALSE(pacer.messageOnTheWire());
    EXPECT_EQ(pacer.microsUntilAllLeft(603 * kWireMicrosPerByte), 0);
}

// Taken late, several messages are counted at once: each keeps its own departure by the schedule,
// so a request reported with a later message is not dated by that message's departure.
TEST(MidiWirePacer, MessagesCountedTogetherKeepTheirOwnDepartures) {
    WirePacer pacer;
    pacer.pushShort(hex("C0 05"));
    pacer.pushSysex(testsupport::sysexOfLength(10));
    pacer.pushShort(hex("90 3C 64"));
    runOnTime(pacer, 0);
    EXPECT_EQ(pacer.takeMessagesLeft(INT64_MAX), 3);
    EXPECT_EQ(pacer.lastMessagesLeftEachMicros(),
              (std::vector<int64_t>{2 * kWireMicrosPerByte, 12 * kWireMicrosPerByte, 15 * kWireMicrosPerByte}));
    EXPECT_EQ(pacer.lastMessageLeftMicros(), 15 * kWireMicrosPerByte);
    EXPECT_EQ(pacer.takeMessagesLeft(INT64_MAX), 0);
    EXPECT_TRUE(pacer.lastMessagesLeftEachMicros().empty());
}

// Clearing drops what waits: the messages it ends are counted, a half-sent one among them, while
// a message wholly on the wire still leaves as booked.
TEST(MidiWirePacer, ClearingCountsTheMessagesItDrops) {
    WirePacer pacer;
    pacer.pushShort(hex("C0 05"));
    pacer.pushSysex(testsupport::sysexOfLength(600));
    pacer.pushShort(hex("90 3C 64"));
    EXPECT_EQ(pacer.takeDue(0).size(), 1u);                      // the program change
    EXPECT_EQ(pacer.takeDue(2 * kWireMicrosPerByte).size(), 1u); // the dump's first piece
    EXPECT_EQ(pacer.clear(), 2);
    EXPECT_EQ(pacer.takeMessagesLeft(INT64_MAX), 1);
    EXPECT_EQ(pacer.microsUntilAllLeft(INT64_MAX), 0);
}
} // namespace
