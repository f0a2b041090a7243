/*
 * Checks the byte layout of an effect library in both directions: file bytes to entries and back,
 * and entry data to numbers and back. An entry takes 227 bytes, an 80-byte description followed by
 * 147 bytes of data, with no header or separator between entries. The data is 49 fields of 3
 * characters, so a field is found by its position alone. Expected bytes are mostly spelled out, so
 * a matching error in reader and writer cannot cancel out.
 */
#include "velmora/data/EffectLibraryFile.h"

#include "support/common/QtGtestPrinters.h"

#include <gtest/gtest.h>

namespace {

using velmora::EffectLibraryEntry;

// Entry n: the description "Entry n" padded to 80, and data whose fields all read n.
QByteArray effectLibraryFileTestEntryBytes(int n) {
    QByteArray data;
    // Padding to 3 keeps later fields in place: for n = 1 each field is "1  ".
    for (int f = 0; f < EffectLibraryEntry::FieldCount; ++f)
        data += QByteArray::number(n).leftJustified(3, ' ');
    return ("Entry " + QByteArray::number(n)).leftJustified(80, ' ') + data;
}

TEST(EffectLibraryFile, ReadsWholeEntriesAndDropsATrailingPart) {
    const QByteArray two = effectLibraryFileTestEntryBytes(1) + effectLibraryFileTestEntryBytes(2);
    ASSERT_EQ(two.size(), 454);
    // 226 bytes is one short of an entry and gives none; 500 is two entries plus 46 bytes that
    // must be ignored.
    const struct {
        const char* name;
        QByteArray file;
        int entries;
    } cases[] = {
        {"0 bytes", {}, 0},
        {"226 bytes", two.left(226), 0},
        {"454 bytes", two, 2},
        {"500 bytes", two + QByteArray(46, 'z'), 2},
    };
    for (const auto& c : cases) {
        const QList<EffectLibraryEntry> entries = velmora::readEffectLibrary(c.file);
        // Stops the test on a wrong count, since the loop below indexes entries up to c.entries.
        ASSERT_EQ(entries.size(), c.entries) << c.name;
        for (int k = 0; k < c.entries; ++k) {
            EXPECT_EQ(entries[k].description, effectLibraryFileTestEntryBytes(k + 1).left(80)) << c.name;
            EXPECT_EQ(entries[k].data, effectLibraryFileTestEntryBytes(k + 1).mid(80)) << c.name;
        }
        // Writing back restores the whole entries byte for byte, but not the dropped tail.
        EXPECT_EQ(velmora::effectLibraryFile(entries), c.file.left(c.entries * 227)) << c.name;
    }
}

TEST(EffectLibraryFile, WritesFieldsPaddedOrCut) {
    // The second entry is too long in both parts (90 over 80, 150 over 147), so an uncut part
    // would shift what follows.
    const QList<EffectLibraryEntry> entries{{"Short", "5"}, {QByteArray(90, 'd'), QByteArray(150, '1')}};
    const QByteArray file = velmora::effectLibraryFile(entries);
    ASSERT_EQ(file.size(), 454);
    EXPECT_EQ(file.left(80), "Short" + QByteArray(75, ' '));
    EXPECT_EQ(file.mid(80, 147), "5" + QByteArray(146, ' '));
    EXPECT_EQ(file.mid(227, 80), QByteArray(80, 'd'));
    EXPECT_EQ(file.mid(307), QByteArray(147, '1'));
}

// The data of a capture: every value left-aligned in 3 characters; values beyond -99 .. 999 are
// brought to the nearer end, never cut to another number.
TEST(EffectLibraryFile, EntryDataHoldsEachValueInThreeCharacters) {
    velmora::EffectEntryValueLists values;
    // 999 fills all three characters, so neighbouring values touch without a space.
    values.effect1.fill(999);
    values.effect1[0] = 5;
    values.effect1[1] = -10;
    values.effect1[2] = -100;
    values.effect1[3] = 1000;
    values.effect1[4] = 0;
    values.effect1[20] = 24;
    values.effect2.fill(7);
    values.mix = {1, 11, 0, -99, 42, -1, 14};
    const QByteArray data = velmora::effectEntryData(values);
    ASSERT_EQ(data.size(), 147);
    EXPECT_EQ(data.left(18), "5  -10-99999"
                             "0  999");
    // effect1[20] is the last of 21 values, at 20 * 3 = 60; effect2 starts at 63 and mix at 126.
    EXPECT_EQ(data.mid(60, 3), "24 ");
    EXPECT_EQ(data.mid(63, 63), QByteArray("7  ").repeated(21));
    EXPECT_EQ(data.mid(126), "1  11 0  -9942 -1 14 ");

    // Only the two out-of-range values change on the way back: -100 returns as -99 and 1000 as
    // 999.
    velmora::EffectEntryValueLists back = values;
    back.effect1[2] = -99;
    back.effect1[3] = 999;
    EXPECT_EQ(velmora::effectEntryValuesOf(data), back);
}

TEST(EffectLibraryFile, FieldsReadTheNumberTheirTextStartsWith) {
    // Leading spaces are skipped and reading stops at the first non-digit; a minus must touch its
    // digit, and a plus gives 0.
    const struct {
        QByteArray text;
        int value;
    } cases[] = {
        {"5  ", 5}, {"-10", -10}, {"999", 999}, {" 7 ", 7}, {"  3", 3}, {"   ", 0},
        {"abc", 0}, {"-  ", 0},   {"12x", 12},  {"4 5", 4}, {"- 5", 0}, {"+5 ", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(velmora::effectEntryField(c.text, 0), c.value) << c.text.constData();
    // Past the end of the data, and fields that are no fields.
    EXPECT_EQ(velmora::effectEntryField("1  2", 1), 2);
    // Field 2 would start at byte 6, past these 4 bytes; field 1 above is read from its single
    // remaining character.
    EXPECT_EQ(velmora::effectEntryField("1  2", 2), 0);
    // 147 bytes hold fields 0 to 48, so 49 is the first index outside.
    EXPECT_EQ(velmora::effectEntryField(QByteArray(147, '9'), 49), 0);
    EXPECT_EQ(velmora::effectEntryField(QByteArray(147, '9'), -1), 0);
    const velmora::EffectEntryValueLists none = velmora::effectEntryValuesOf({});
    EXPECT_EQ(none, velmora::EffectEntryValueLists{});
}

} // namespace
