/*
 * Checks how a loader set tells where the programs of a combination's timbres lie, how its list
 * lines look and how it is written to and read from a file. The tests fill a set with made-up
 * records, call one function and compare the result. DescribeTimbreSource reads the combination
 * and stores text, bank and number for one timbre, which X3IsLoaderRamTimbre is then checked
 * against.
 */
#include "halvane/data/CombinationLoaderSet.h"
#include "halvane/data/DefaultRecords.h"

#include <gtest/gtest.h>

namespace {

using halvane::X3CombinationLoaderSet;

// A combination whose timbre 1 carries program byte `program`, byte 11 `group` and byte 12 `mode`.
QByteArray combinationWithTimbre(int program, int group, int mode) {
    QByteArray record(halvane::X3CombinationRecord::Length, '\0');
    // The block of timbre 1 starts at offset 40. Its bytes are counted from 1, so byte 11 lies at
    // 40 + 10 = 50 and byte 12 at 51.
    record[40] = char(program);
    record[50] = char(group);
    record[51] = char(mode);
    return record;
}

TEST(X3CombinationLoaderSetTest, DescribeTimbreSourceNamesWhereEachProgramLies) {
    // The top two bits of group choose the kind of bank, and its low bits 0x0F change nothing. In
    // mode, 0x20 means external and 0x10 off. RAM programs from 100 on lie in bank B, so 199
    // becomes number 99 in bank 1.
    const struct {
        int program, group, mode;
        const char* text;
        int bank, number; // -1: left as it was (7, 77)
        bool ram;
    } cases[] = {
        {0, 0x00, 0x00, "RAM A", 0, 0, true},
        {99, 0x0F, 0x03, "RAM A", 0, 99, true},
        {100, 0x00, 0x00, "RAM B", 1, 0, true},
        {199, 0x00, 0x00, "RAM B", 1, 99, true},
        {5, 0x40, 0x00, " ROM C", -1, -1, false},
        {105, 0x40, 0x00, " ROM D", -1, -1, false},
        {127, 0x80, 0x00, " ROM G", -1, -1, false},
        {5, 0x00, 0x20, " EXT", 5, -1, false},
        {5, 0x00, 0x10, " OFF", 0, 5, false},   // an off RAM timbre keeps its place but is never moved
        {5, 0x00, 0x30, " OFF", 5, -1, false},  // external and off: off wins the text
        {5, 0xC0, 0x00, "", -1, -1, false},     // bank group 3: no text, no place
        {200, 0x00, 0x00, "", -1, -1, false},   // a RAM program byte past B:99 (damaged data)
        {255, 0x00, 0x00, "", -1, -1, false},
        {255, 0xC0, 0x10, " OFF", -1, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.program << " group " << c.group << " mode " << c.mode);
        X3CombinationLoaderSet set;
        set.Combination = combinationWithTimbre(c.program, c.group, c.mode);
        // No case yields these start values, so a field that was left alone can be told from one
        // that was written. An empty text must still replace the old one.
        set.SourceText[0] = QStringLiteral("previous");
        set.DestinationBank[0] = 7;
        set.DestinationNumber[0] = 77;
        halvane::DescribeTimbreSource(set, 0);
        EXPECT_EQ(set.SourceText[0], QString::fromLatin1(c.text));
        EXPECT_EQ(set.DestinationBank[0], c.bank < 0 ? 7 : c.bank);
        EXPECT_EQ(set.DestinationNumber[0], c.number < 0 ? 77 : c.number);
        EXPECT_EQ(halvane::X3IsLoaderRamTimbre(set, 0), c.ram);
    }
}

TEST(X3CombinationLoaderSetTest, AShortCombinationReadsAsZeroBytesAndBadTimbresAreIgnored) {
    X3CombinationLoaderSet set;
    // Offsets 0 to 44 exist, so timbre 0 has its program byte at 40 while 50 and 51 read as 0, a
    // RAM timbre that is on: 127 - 100 = 27 in bank B. Timbre 7 lies wholly past the end and reads
    // as program 0.
    set.Combination = QByteArray(45, '\x7F');
    halvane::DescribeTimbreSource(set, 0); // the block is cut after its program byte 127
    EXPECT_EQ(set.SourceText[0], "RAM B");
    EXPECT_EQ(set.DestinationNumber[0], 27);
    halvane::DescribeTimbreSource(set, 7);
    EXPECT_EQ(set.SourceText[7], "RAM A");
    // The timbres are 0 to 7; an index on either side must return before it reaches the arrays of
    // the set.
    halvane::DescribeTimbreSource(set, -1);
    halvane::DescribeTimbreSource(set, 8);
    EXPECT_FALSE(halvane::X3IsLoaderRamTimbre(set, 8));
}

TEST(X3CombinationLoaderSetTest, ListLinesShowBankNumberAndName) {
    // The name is the first 10 bytes, here ending in a blank. Program lines start with a blank
    // too, combination lines do not.
    const QByteArray record = QByteArray("Pad Sweep X and more");
    EXPECT_EQ(halvane::X3LoaderProgramLine(5, record), " A:05  Pad Sweep ");
    EXPECT_EQ(halvane::X3LoaderProgramLine(199, record), " B:99  Pad Sweep ");
    EXPECT_EQ(halvane::X3LoaderCombinationLine(105, record), "B:05  Pad Sweep ");
}

TEST(X3CombinationLoaderSetTest, TheFileIsTheCombinationThenEightProgramsAndOnlyThatLengthReads) {
    X3CombinationLoaderSet set;
    set.ShownCombination = QByteArray(136, 'C');
    set.Combination = QByteArray(136, 'X'); // never the one written
    for (int t = 0; t < 8; ++t)
        set.TimbrePrograms[std::size_t(t)] = QByteArray(164, char('0' + t));
    set.TimbrePrograms[7] = QByteArray("short"); // padded with blanks
    const QByteArray bytes = halvane::X3CombinationWithProgramsBytes(set);
    // 136 + 8 * 164 = 1448. Padding the short last program keeps this length, without which the
    // file could not be read back.
    ASSERT_EQ(bytes.size(), 1448);
    EXPECT_EQ(bytes.left(136), QByteArray(136, 'C'));
    EXPECT_EQ(bytes.mid(136, 164), QByteArray(164, '0'));
    EXPECT_EQ(bytes.mid(136 + 164 * 6, 164), QByteArray(164, '6'));
    EXPECT_EQ(bytes.mid(136 + 164 * 7), QByteArray("short").leftJustified(164, ' '));

    const auto read = halvane::X3ReadCombinationWithPrograms(bytes);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->combination, bytes.left(136));
    for (int t = 0; t < 8; ++t)
        EXPECT_EQ(read->programs[std::size_t(t)], bytes.mid(136 + 164 * t, 164)) << t;
    // 136 is a combination without programs, 1447 and 1449 miss by one byte and 2896 is twice the
    // right length.
    for (qsizetype length : {0, 136, 1447, 1449, 2896})
        EXPECT_FALSE(halvane::X3ReadCombinationWithPrograms(QByteArray(length, 'x')).has_value()) << length;
}

} // namespace
