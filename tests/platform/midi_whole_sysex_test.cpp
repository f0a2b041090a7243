/*
 * Checks the predicates that judge stored bytes as sysex against tables of hand-written byte
 * strings. The first test also holds the verdicts against a real SysexReassembler, so predicate
 * and output cannot drift apart unnoticed. The second gives an offset with each row, since there
 * only the tail of the bytes is judged.
 */
#include "platform/midi/SysexReassembler.h"
#include "platform/midi/WholeSysex.h"
#include "support/common/HexBytes.h"

#include <gtest/gtest.h>

using MidiioLib::holdsOnlyWholeSysex;
using MidiioLib::isOneWholeSysex;
using MidiioLib::isSysexRestUpToEnd;

namespace {

using testsupport::hex;

// The output's own rule: what of `bytes` reaches the other end.
QByteArray reachingTheWire(const QByteArray& bytes) {
    QByteArray sent;
    // A new reassembler for each call, so an unfinished message from one row cannot run into the
    // next.
    for (const QByteArray& message : MidiioLib::SysexReassembler().feed(bytes))
        sent += message;
    return sent;
}

} // namespace

// A message judged whole reaches the wire as it stands; one judged damaged does not.
TEST(MidiWholeSysex, AMessageIsWholeExactlyWhenTheOutputSendsItAsItStands) {
    const struct {
        const char* name;
        const char* bytes;
        bool one;  // isOneWholeSysex
        // True for one message too, and stray bytes between two messages are accepted, but a
        // single byte after the last F7 is not.
        bool only; // holdsOnlyWholeSysex
    } cases[] = {
        {"one message", "F0 42 30 28 49 00 01 7F F7", true, true},
        {"the shortest", "F0 F7", true, true},
        {"a status byte inside", "F0 42 30 28 49 90 01 F7", false, false},
        {"a real-time byte inside", "F0 42 30 28 F8 01 F7", false, false},
        {"an F0 inside", "F0 42 30 F0 42 30 28 F7", false, false},
        {"no F7", "F0 42 30 28 49 00", false, false},
        {"no F0", "42 30 28 49 00 F7", false, false},
        {"two messages", "F0 42 30 F7 F0 42 31 F7", false, true},
        {"bytes between two messages", "F0 42 F7 00 90 F0 43 F7", false, true},
        {"the second one damaged", "F0 42 30 F7 F0 42 B0 31 F7", false, false},
        {"bytes after the last F7", "F0 42 30 F7 00", false, false},
        {"empty", "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = hex(c.bytes);
        EXPECT_EQ(isOneWholeSysex(bytes), c.one);
        EXPECT_EQ(holdsOnlyWholeSysex(bytes), c.only);
        if (c.one) EXPECT_EQ(reachingTheWire(bytes), bytes);
        // Empty input is left out because nothing goes in and nothing comes out, so the two would
        // compare equal. Rows with only `only` set get neither wire check.
        if (!c.only && !bytes.isEmpty()) EXPECT_NE(reachingTheWire(bytes), bytes);
    }
}

// A stored dump whose first bytes are put back when it is sent: only what follows is judged.
TEST(MidiWholeSysex, TheRestOfAMessageIsJudgedFromWhereTheStoredBytesBegin) {
    const struct {
        const char* name;
        QByteArray bytes;
        // Index of the first byte judged: with 3, F0 42 30 A8 5A F7 fails on the A8, while the F0
        // at index 0 is ignored. In a four-byte message 3 still leaves the F7, and 4 leaves
        // nothing to judge.
        qsizetype from;
        bool whole;
    } cases[] = {
        {"wsr before the model byte", QByteArray("wsr") + hex("28 5A 01 02 F7"), 3, true},
        {"anything before where it counts", hex("90 91 92 28 5A F7"), 3, true},
        {"a status byte after it", hex("F0 42 30 28 5A 80 F7"), 3, false},
        {"a status byte at it", hex("F0 42 30 A8 5A F7"), 3, false},
        {"the last byte not F7", hex("F0 42 30 28 5A 00"), 3, false},
        {"only the F7 left", hex("F0 42 30 F7"), 3, true},
        {"past the end", hex("F0 42 30 F7"), 4, false},
        {"before the start", hex("F0 42 30 F7"), -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isSysexRestUpToEnd(c.bytes, c.from), c.whole);
    }
}
