/*
 * Checks how incoming sysex chunks are joined into whole X3 messages and how far each chunk moves
 * the receive bar. The caller owns the pending buffer: X3CollectChunk changes it in place and
 * returns the kind of the chunk and, once complete, the message. A dump is therefore joined only
 * when the same buffer is handed back for each chunk, in order of arrival.
 */
#include "halvane/midi/ReceivePath.h"

#include "support/common/QtGtestPrinters.h"
#include "support/halvane/X3DumpBuilder.h"
#include "support/common/HexBytes.h"

#include <gtest/gtest.h>

using namespace halvane;

namespace {

using Kind = X3ChunkResult::Kind;

using testsupport::hex;

TEST(X3CollectChunk, EachChunkIsPassedOverCollectedOrCompletesAMessage) {
    struct Case {
        const char* what;
        QByteArray pendingBefore;
        QByteArray chunk;
        Kind kind;
        QByteArray message;
        QByteArray pendingAfter;
    };
    // With nothing pending, F0423035F7 is too short and is passed over, while the 6 bytes of
    // F042303521F7 complete. Continuation pieces have no such minimum: a lone F7 still closes a
    // pending dump. A chunk that starts with F0 wins over whatever is pending, so two messages are
    // not glued together.
    const Case cases[] = {
        {"a short message gives no chunk", {}, {}, Kind::PassedOver, {}, {}},
        {"a complete 5-byte message with nothing pending", {}, hex("F0423035F7"), Kind::PassedOver, {}, {}},
        {"a complete 6-byte status reply", {}, hex("F0423035 21F7"), Kind::Complete, hex("F042303521F7"), {}},
        {"the start of a dump", {}, hex("F042303540 0102"), Kind::Collected, {}, hex("F0423035400102")},
        {"a middle piece",
         hex("F0423035400102"),
         hex("03040506 0708"),
         Kind::Collected,
         {},
         hex("F042303540010203040506 0708")},
        {"a middle piece of 2 bytes is not lost",
         hex("F0423035400102"),
         hex("0304"),
         Kind::Collected,
         {},
         hex("F04230354001020304")},
        {"an end of 1 byte completes the pending dump",
         hex("F0423035400102"),
         hex("F7"),
         Kind::Complete,
         hex("F0423035400102F7"),
         {}},
        {"an end of 3 bytes completes the pending dump",
         hex("F0423035400102"),
         hex("0304F7"),
         Kind::Complete,
         hex("F04230354001020304F7"),
         {}},
        {"a piece that belongs to no message", {}, hex("01020304050607"), Kind::PassedOver, {}, {}},
        {"a new message drops an unfinished one",
         hex("F0423035400102"),
         hex("F042303523F7"),
         Kind::Complete,
         hex("F042303523F7"),
         {}},
        {"a new dump start replaces an unfinished one",
         hex("F0423035400102"),
         hex("F04230354C000102"),
         Kind::Collected,
         {},
         hex("F04230354C000102")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // X3CollectChunk changes its first argument, so each case works on a copy of its const
        // starting bytes.
        QByteArray pending = c.pendingBefore;
        const X3ChunkResult result = X3CollectChunk(pending, c.chunk);
        EXPECT_EQ(result.kind, c.kind);
        EXPECT_EQ(result.message.toHex(' '), c.message.toHex(' '));
        EXPECT_EQ(pending.toHex(' '), c.pendingAfter.toHex(' '));
    }
}

TEST(X3CollectChunk, AProgramBankInFourChunksCompletesOnceWithEveryByte) {
    X3ProgramBanks banks(QByteArray(164, '\0'));
    for (int i = 0; i < 200; ++i)
        banks.setRecord(i / 100, i % 100, x3test::patternBytes(164, i));
    // 200 records of 164 bytes are 32800 bytes; packed seven to eight they take 37486, and 7
    // framing bytes bring the dump to 37493.
    const QByteArray dump = x3test::buildDump(0x4C, true, banks.bankBytes(0) + banks.bankBytes(1));
    ASSERT_EQ(dump.size(), 37493);

    QByteArray pending;
    QList<QByteArray> complete;
    for (const qsizetype at : {0, 10000, 20000, 30000}) {
        // The last piece is 37493 - 30000 = 7493 bytes and carries the closing F7, so only it may
        // complete the dump.
        const X3ChunkResult result = X3CollectChunk(pending, dump.mid(at, at == 30000 ? 7493 : 10000));
        if (result.kind == Kind::Complete)
            complete.append(result.message);
        else
            EXPECT_EQ(result.kind, Kind::Collected);
    }
    ASSERT_EQ(complete.size(), 1);
    EXPECT_EQ(complete.front(), dump);
    EXPECT_TRUE(pending.isEmpty());
}

TEST(X3AdvanceReceiveBar, CountsHundredsAndStaysWithinItsMaximum) {
    struct Case {
        int value;
        int maximum;
        qsizetype chunk;
        int expected;
    };
    // A chunk counts as its size divided by 100, rounded down. 2150 + 100 would pass 2200, so the
    // count restarts from 1500 and gives 1600. With a maximum of 100 it restarts from 0, and the
    // 374 of a whole bank dump is then cut to 100.
    const Case cases[] = {
        {0, 380, 10000, 100},                           // whole hundreds of the chunk
        {300, 380, 7493, 374},                          // 74 more
        {1990, 2000, 5000, 1550},                       // would pass 2000: again from 1500
        {2150, 2200, 10000, 1600}, {90, 100, 5000, 50}, // a small maximum starts again from 0
        {0, 100, 37493, 100},                           // never past the maximum
        {0, 0, 5000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " + " << c.chunk << " of " << c.maximum);
        EXPECT_EQ(X3AdvanceReceiveBar(c.value, c.maximum, c.chunk), c.expected);
    }
}

} // namespace
