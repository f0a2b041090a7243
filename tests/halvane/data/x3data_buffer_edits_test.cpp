/*
 * Applies edit messages to a copy of a program, a combination or the drum kits and compares the
 * result with the expected bytes. A whole dump replaces what is held, while a parameter change
 * alters one slot; a message that does not fit the buffer is turned down and leaves the record as
 * it was. The record cases come from a table, and each runs on a fresh copy of the init record.
 */
#include "halvane/data/DefaultRecords.h"
#include "halvane/data/DrumKitEntry.h"
#include "halvane/data/ProgramParameterChange.h"
#include "halvane/data/X3Banks.h"
#include "halvane/data/X3Dumps.h"

#include <gtest/gtest.h>

// An edit that crossed the X3's dump of its buffer, applied again to what arrived: the record (or
// the kits) afterwards is what the X3's buffer holds.
namespace {

using namespace halvane;

// A 164-byte program ends with its 29-byte effect block, hence 135; in a combination the block
// follows the first 11 bytes. The same slot therefore lies at 135 + 23 = 158 or at 11 + 23 = 34.
constexpr qsizetype kProgramEffects = 135;
constexpr qsizetype kCombinationEffects = 11;
constexpr qsizetype kChorusTimeInBlock = 23; // FX2's first slot under the default types

// F0 42 30 35 41 pL pH vL vH F7 on channel 1.
QByteArray parameterChangeOnChannel1(int number, int value) {
    // The mask keeps 14 bits, so a negative value wraps: -1 travels as 7F 7F.
    const int n = number & 0x3FFF, v = value & 0x3FFF;
    QByteArray message = QByteArray::fromHex("F042303541");
    // The low seven bits go first: number 179 becomes 33 01 and value 27 becomes 1B 00.
    return message.append(char(n & 0x7F)).append(char(n >> 7)).append(char(v & 0x7F)).append(char(v >> 7)).append(char(0xF7));
}

TEST(X3BufferEdits, AnEffectEditSetsItsSlotAndADumpSentIntoTheBufferReplacesIt) {
    const QByteArray program = MakeInitProgram(X3MakeDefaultEffectBlock());
    const QByteArray combination = MakeInitCombination(X3MakeDefaultEffectBlock());
    // Must not be 27 already, or the edits below would pass without changing anything.
    ASSERT_EQ(quint8(program[kProgramEffects + kChorusTimeInBlock]), 26);
    QByteArray otherProgram = program;
    otherProgram.replace(0, 10, "Sent      ");
    QByteArray otherCombination = combination;
    otherCombination.replace(0, 10, "Sent      ");
    // The record is taken by value, so the init records stay unchanged for the other cases.
    const auto with = [](QByteArray record, qsizetype offset, char byte) {
        record[offset] = byte;
        return record;
    };
    const struct {
        const char* edit;
        bool isProgram;
        QByteArray message;
        bool applied;
        QByteArray expected;
    } cases[] = {
        {"FX2's chorus time 27, program numbering", true, parameterChangeOnChannel1(179, 27), true,
         with(program, kProgramEffects + kChorusTimeInBlock, 27)},
        {"FX2's chorus time 27, nineteen lower in combination edit", false, parameterChangeOnChannel1(160, 27),
         true, with(combination, kCombinationEffects + kChorusTimeInBlock, 27)},
        {"a program sent into the buffer", true, X3PackProgramDump(otherProgram, 0), true, otherProgram},
        {"a combination sent into the buffer", false, X3PackCombinationDump(otherCombination, 0), true,
         otherCombination},
        {"a mode change", true, QByteArray::fromHex("F04230354E0200F7"), false, program},
        {"a combination dump in the program's buffer", true, X3PackCombinationDump(otherCombination, 0), false,
         program},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        QByteArray record = c.isProgram ? program : combination;
        EXPECT_EQ(c.isProgram ? X3ApplyProgramEdit(record, c.message) : X3ApplyCombinationEdit(record, c.message),
                  c.applied);
        EXPECT_EQ(record.toHex(), c.expected.toHex());
    }
}

TEST(X3BufferEdits, TheKitsSentReplaceTheKitsAndAKitNotesChangeSetsItsNote) {
    X3DrumEntries arrived;
    X3DrumEntries sent;
    QByteArray note = sent.entry(5);
    note[4] = char(0xF6);
    ASSERT_TRUE(sent.setEntry(5, note));
    X3DrumEntries kits = arrived;
    EXPECT_TRUE(X3ApplyDrumKitsEdit(kits, X3PackDrumKitsDump(sent, 0)));
    EXPECT_EQ(kits.bytes(), sent.bytes());

    // Starts over from the untouched kits, as the dump has already put the change into these. The
    // value 76 7F in the message is 3FF6 in 14 bits, and its low byte F6 is what lands in entry 5.
    kits = arrived;
    EXPECT_TRUE(X3ApplyDrumKitsEdit(kits, QByteArray::fromHex("F04230355300050376" "7FF7")));
    EXPECT_EQ(kits.bytes(), sent.bytes());
}

} // namespace
