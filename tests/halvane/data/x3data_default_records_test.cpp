/*
 * Pins down the default records byte by byte. Init programs and combinations are put together from
 * a name, fixed bytes and the effect block handed in, so each is checked for its full length and
 * for the place of that block: at the end of a program, but ahead of the timbres in a combination.
 */
#include "halvane/data/DefaultRecords.h"

#include <gtest/gtest.h>

namespace {

using namespace halvane;

TEST(DefaultRecords, DefaultEffectBlockBytes) {
    EXPECT_EQ(
        X3MakeDefaultEffectBlock().toHex(' '),
        QByteArray("01 13 64 64 64 64 65 01 00 12 00 1f 3c 3e 00 ff fd 00 00 63 0a 03 00 1a 00 04 04 00 00"));
}

TEST(DefaultRecords, InitProgramEmbedsTheEffectBlockItIsGiven) {
    // 1 + 27 + 1 = 29 bytes, with first and last bytes that differ from the rest, so that a block
    // shifted or cut by one would show.
    const QByteArray edited = QByteArray::fromHex("2F") + QByteArray(27, '\x11') + QByteArray::fromHex("80");
    const QByteArray program = MakeInitProgram(edited);
    ASSERT_EQ(program.size(), 164);
    EXPECT_EQ(program.left(10), QByteArray("INIT PROG "));
    EXPECT_EQ(program.mid(10, 125), QByteArray(125, '\0'));
    EXPECT_EQ(program.mid(X3ProgramRecord::EffectBlockOffset), edited);
    EXPECT_EQ(MakeInitProgram(X3MakeDefaultEffectBlock()).mid(135), X3MakeDefaultEffectBlock());
}

TEST(DefaultRecords, InitCombinationHasEightSwitchedOffTimbres) {
    const QByteArray combination = MakeInitCombination(X3MakeDefaultEffectBlock());
    ASSERT_EQ(combination.size(), 136);
    // The name has ten characters; the added zero is byte 10, just ahead of the effect block at
    // 11.
    EXPECT_EQ(combination.left(11), QByteArray("INIT COMBI") + '\0');
    EXPECT_EQ(combination.mid(X3CombinationRecord::EffectBlockOffset, 29), X3MakeDefaultEffectBlock());
    for (int t = 0; t < X3CombinationRecord::TimbreCount; ++t) {
        SCOPED_TRACE(t);
        // Eight blocks of 12 bytes from offset 40 fill the record to its end: 40 + 96 = 136.
        EXPECT_EQ(combination.mid(X3CombinationRecord::timbreOffset(t), 12).toHex(' '),
                  QByteArray("00 64 00 00 05 02 7f 00 7f 01 00 10"));
        EXPECT_TRUE(combination[X3CombinationRecord::timbreOffset(t) + X3TimbreBlock::ChannelOffset] & X3TimbreBlock::OffBit);
    }
}

TEST(DefaultRecords, AnEffectBlockOfAnotherLengthStillGivesFullRecords) {
    const QByteArray shortBlock = QByteArray::fromHex("0513");
    const QByteArray program = MakeInitProgram(shortBlock);
    ASSERT_EQ(program.size(), 164);
    // Two bytes were given, so 27 zeros make up the 29.
    EXPECT_EQ(program.mid(135), shortBlock + QByteArray(27, '\0'));
    const QByteArray combination = MakeInitCombination(QByteArray(40, '\x22'));
    ASSERT_EQ(combination.size(), 136);
    EXPECT_EQ(combination.mid(11, 29), QByteArray(29, '\x22'));
    // Only 29 of the 40 bytes are used: here the first timbre begins with its own 00 64 and not
    // with 22, so the surplus did not spill over.
    EXPECT_EQ(combination.mid(40, 2).toHex(), QByteArray("0064"));
}

TEST(DefaultRecords, EmptyDrumEntryAndDefaultGlobal) {
    EXPECT_EQ(MakeEmptyDrumEntry(), QByteArray(7, '\0'));
    EXPECT_EQ(
        MakeDefaultGlobal().toHex(' '),
        QByteArray("00 00 00 00 00 00 00 00 00 00 00 cc 00 00 00 00 00 00 cc 02 02 0a 00 00 00 00 00 00"));
}

} // namespace
