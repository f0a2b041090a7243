/*
 * Checks the effect library's entries of 109 bytes, an 80-character description followed by a
 * 29-byte effect block. Labels are read back from an entry's block, and new entries are made from
 * a text and a block or from a program or combination record. Whole files are split by their
 * length: an all-data image yields an entry for each of its programs and combinations, a library
 * file yields the entries it holds. Results that can fail are tested with ok() before their value
 * is used.
 */
#include "halvane/data/EffectLibraryEntries.h"
#include "halvane/data/X3Banks.h"
#include "support/halvane/X3DumpBuilder.h"

#include <gtest/gtest.h>

namespace {

using namespace halvane;

const X3NameTables& names() {
    // Built on the first call and then shared, so the references handed out stay valid for all
    // tests.
    static const X3NameTables tables = BuildX3NameTables(QString(), QString());
    return tables;
}

// An entry whose block holds the two types and the flags byte.
QByteArray entryWith(int effect1, int effect2, int flags) {
    // Only the two types and the flags are replaced; the rest of the default block stays, as the
    // labels do not depend on it.
    QByteArray block = X3MakeDefaultEffectBlock();
    block[0] = char(effect1);
    block[1] = char(effect2);
    block[8] = char(flags);
    return X3MakeEffectLibraryEntry("Some effect", block);
}

TEST(X3EffectEntries, LabelsReadTypesAndPlacementFromTheBlock) {
    // Types 1 to 47 have names, 0 is OFF and from 48 on the bare number is shown. The upper four
    // bits of the flags give the placement modulo 6: 0x50 is 5 and 0x3F is 3, its low bits
    // ignored. The bytes must be read as unsigned, or 255 and 0xF0 would turn negative.
    const struct {
        int effect1, effect2, flags;
        const char *label1, *label2, *placement;
    } cases[] = {
        {1, 19, 0x50, " 01  Hall", " 19  Chorus 1", "PARAL SUB"},
        {0, 47, 0x00, "     OFF", " 47  Delay/RotSpk", "SERIAL"},
        {52, 255, 0x40, "52", "255", "SERIAL SUB"},
        {48, 2, 0x3F, "48", " 02  Ensemble Hall", "PARALLEL3"},
        {1, 1, 0x60, " 01  Hall", " 01  Hall", "SERIAL"},    // placement 6 wraps to 0
        {1, 1, 0xF0, " 01  Hall", " 01  Hall", "PARALLEL3"}, // 15 mod 6
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.effect1 << " " << c.effect2 << " " << c.flags);
        const X3EffectLabels labels = X3EffectEntryLabels(entryWith(c.effect1, c.effect2, c.flags), names());
        EXPECT_EQ(labels.effect1, c.label1);
        EXPECT_EQ(labels.effect2, c.label2);
        EXPECT_EQ(labels.placement, c.placement);
    }
    // A short entry reads the bytes it lacks as 0.
    const X3EffectLabels shortEntry = X3EffectEntryLabels(QByteArray(81, '\x05'), names());
    // Of the 81 bytes, 80 are description, so the block has just its first byte, the type 5. The
    // second type and the flags read as 0.
    EXPECT_EQ(shortEntry.effect1, " 05  Large Room");
    EXPECT_EQ(shortEntry.effect2, "     OFF");
    EXPECT_EQ(shortEntry.placement, "SERIAL");
}

TEST(X3EffectEntries, EntriesAreDescriptionAndBlockAtTheirFixedLengths) {
    const QByteArray block = x3test::patternBytes(29, 3);
    const QByteArray entry = X3MakeEffectLibraryEntry("Hall", block);
    ASSERT_EQ(entry.size(), 109);
    EXPECT_EQ(entry, QByteArray("Hall").leftJustified(80, ' ') + block);
    // Both parts are cut to their own length, so an overlong description cannot push the block
    // away from offset 80.
    EXPECT_EQ(X3MakeEffectLibraryEntry(QByteArray(90, 'x'), block + "more"), QByteArray(80, 'x') + block);
    // A short description is filled with blanks but a short block with zero bytes, 2 + 27 = 29.
    EXPECT_EQ(X3MakeEffectLibraryEntry("", "\x01\x02"),
              QByteArray(80, ' ') + QByteArray("\x01\x02") + QByteArray(27, 0));
}

TEST(X3EffectEntries, SourceEntriesComposeNumberNameAndEffects) {
    const QByteArray program = MakeInitProgram(X3MakeDefaultEffectBlock());
    const QByteArray entry = X3EffectSourceEntry(X3EffectSourceKind::Program, 7, program, names());
    ASSERT_EQ(entry.size(), 109);
    EXPECT_EQ(
        entry.left(80),
        QByteArray("FXP: 07  INIT PROG  SERIAL FX1: 01  Hall FX2: 19  Chorus 1").leftJustified(80, ' '));
    // The 5 characters of the prefix, 4 of the number and 10 of the name make 19, so the placement
    // starts at the same column in every entry.
    EXPECT_EQ(entry.left(19), "FXP: 07  INIT PROG ");
    EXPECT_EQ(entry.mid(80), program.mid(135, 29));

    QByteArray combination = MakeInitCombination(X3MakeDefaultEffectBlock());
    // A combination's block starts at offset 11, which makes 11 the first type and 11 + 8 = 19 the
    // flags. A program's block starts at 135.
    combination[11] = char(52); // FX1 type: damaged
    combination[19] = char(0x50);
    const QByteArray combined =
        X3EffectSourceEntry(X3EffectSourceKind::Combination, 123, combination, names());
    EXPECT_EQ(combined.left(80),
              QByteArray("FXC: 123 INIT COMBI PARAL SUB FX1:52 FX2: 19  Chorus 1").leftJustified(80, ' '));
    EXPECT_EQ(combined.mid(80), combination.mid(11, 29));

    // The number part is always 4 characters.
    const struct {
        int number;
        const char* text;
    } numbers[] = {{0, "00  "}, {9, "09  "}, {10, "10  "}, {99, "99  "}, {100, "100 "}, {199, "199 "}};
    // Numbers have at least two digits and are filled up with blanks, so a third digit uses up a
    // blank and does not move the name.
    for (const auto& n : numbers)
        EXPECT_EQ(X3EffectSourceNumber(n.number), n.text) << n.number;

    // A record too short for its block reads as if filled with zero bytes.
    const QByteArray shortRecord = X3EffectSourceEntry(X3EffectSourceKind::Program, 0, "Short", names());
    // The name keeps its 10 bytes with zeros after Short, so 19 + 61 still makes 80. The missing
    // block gives OFF for both effects and SERIAL.
    EXPECT_EQ(shortRecord.left(80),
              QByteArray("FXP: 00  Short") + QByteArray(5, 0) +
                  QByteArray(" SERIAL FX1:     OFF FX2:     OFF").leftJustified(61, ' '));
    EXPECT_EQ(shortRecord.mid(80), QByteArray(29, 0));
}

TEST(X3EffectEntries, LibraryFilesAreTakenByTheirLengthAlone) {
    const QByteArray three = x3test::patternBytes(327, 11);
    // An empty file is accepted and has no entries, which is why a refusal needs the count -1 and
    // not 0. One byte more or less than 109 is refused.
    const struct {
        qsizetype length;
        int count; // -1: refused
    } cases[] = {{0, 0}, {109, 1}, {110, -1}, {108, -1}, {327, 3}, {kX3AllDataImageLength, -1}};
    for (const auto& c : cases) {
        const QByteArray bytes = x3test::patternBytes(c.length, 5);
        const X3Result<QList<QByteArray>> entries = X3SplitEffectLibraryFile(bytes);
        if (c.count < 0) {
            EXPECT_FALSE(entries.ok()) << c.length;
            continue;
        }
        ASSERT_TRUE(entries.ok()) << c.length;
        EXPECT_EQ(entries->size(), c.count);
        EXPECT_EQ(entries->join(), bytes);
    }
    const X3Result<QList<QByteArray>> entries = X3SplitEffectLibraryFile(three);
    ASSERT_TRUE(entries.ok());
    EXPECT_EQ(*entries, (QList<QByteArray>{three.left(109), three.mid(109, 109), three.mid(218)}));
}

TEST(X3EffectEntries, AnAllDataFileListsItsProgramsThenItsCombinations) {
    const QByteArray image = x3test::patternBytes(kX3AllDataImageLength, 9);
    const X3Result<X3EffectSourceListing> listing = X3EffectSourceFromFile(image, names());
    ASSERT_TRUE(listing.ok());
    EXPECT_TRUE(listing->allData);
    ASSERT_EQ(listing->entries.size(), 400);
    // Programs take the indexes 0 to 199 and combinations 200 to 399, where the number starts
    // again at 00. Index 399 is combination 199, found 199 * 136 bytes after the first one.
    const struct {
        int index;
        const char* start;
        qsizetype record;
    } cases[] = {
        {0, "FXP: 00  ", 0},
        {99, "FXP: 99  ", 99 * 164},
        {100, "FXP: 100 ", 100 * 164},
        {199, "FXP: 199 ", 199 * 164},
        {200, "FXC: 00  ", kX3AllDataCombinationBankAOffset},
        {399, "FXC: 199 ", kX3AllDataCombinationBankAOffset + 199 * 136},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        const QByteArray& entry = listing->entries[c.index];
        ASSERT_EQ(entry.size(), 109);
        EXPECT_TRUE(entry.startsWith(c.start)) << entry.left(20).toHex(' ').constData();
        // The name follows the 5 characters of the prefix and the 4 of the number, and is copied
        // from the record byte for byte.
        EXPECT_EQ(entry.mid(9, 10), image.mid(c.record, 10));
        const qsizetype blockOffset = c.index < 200 ? 135 : 11;
        EXPECT_EQ(entry.mid(80), image.mid(c.record + blockOffset, 29));
    }

    // 218 = 2 * 109 bytes cut from the same image are taken as a library with two entries, so the
    // length decides and not the content.
    const X3Result<X3EffectSourceListing> library = X3EffectSourceFromFile(image.left(218), names());
    ASSERT_TRUE(library.ok());
    EXPECT_FALSE(library->allData);
    EXPECT_EQ(library->entries, (QList<QByteArray>{image.left(109), image.mid(109, 109)}));
    // None of these is the length of an image or a multiple of 109; 1000 lies between 9 * 109 =
    // 981 and 1090.
    for (qsizetype length : {qsizetype(1000), kX3AllDataImageLength - 1, qsizetype(1)})
        EXPECT_FALSE(X3EffectSourceFromFile(image.left(length), names()).ok()) << length;
}

} // namespace
