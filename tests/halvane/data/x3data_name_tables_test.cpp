/*
 * Checks the lists of display names that effect, program and sound values are looked up in. The
 * sound lists start with built-in ROM entries and go on with names read from two optional card
 * files, so the first tests write such files into a temporary folder and look at the joined lists.
 * The remaining tests fix the size of each list and sample entries where a text rule changes.
 * Blanks and upper or lower case are part of the expected texts.
 */
#include "halvane/data/NameTables.h"
#include "halvane/data/X3Banks.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace halvane;

// A program folder with optional card name files.
struct CardFiles : ::testing::Test {
    // A new folder for each test, removed with its contents when the fixture is destroyed, so no
    // card file carries over into the next test.
    QTemporaryDir dir;
    QString multisounds() const { return dir.filePath("multicrd.nam"); }
    QString drumSounds() const { return dir.filePath("drumcrd.nam"); }
    // ASSERT_TRUE returns from this helper only. A failed write marks the test as failed, but its
    // body still goes on.
    void write(const QString& path, const QByteArray& content) { ASSERT_TRUE(writeWholeFile(path, content)); }
};

// The two counts are the highest index, not the list size: multisounds run from 0 to 339, which is
// 340 entries. Drum sounds have "No Assign" at index 0, so the number in a drum name is its index
// minus 1, as in index 164 for 163.
TEST_F(CardFiles, WithoutCardFilesOnlyTheRomEntries) {
    const X3NameTables tables = BuildX3NameTables(multisounds(), drumSounds());
    EXPECT_EQ(tables.MultisoundCount(), 339);
    EXPECT_EQ(tables.DrumSoundCount(), 164);
    EXPECT_EQ(tables.MultisoundNames[0], " 000 A.Piano");
    EXPECT_EQ(tables.MultisoundNames[4], " 004 E. Piano1LP");
    EXPECT_EQ(tables.MultisoundNames[199], " 199 TheleponNT");
    EXPECT_EQ(tables.MultisoundNames[334], " 334 Pulse  8%");
    EXPECT_EQ(tables.MultisoundNames[335], " 335 Pulse  4%");
    EXPECT_EQ(tables.MultisoundNames[339], " 339 DJ Kit 2");
    EXPECT_EQ(tables.DrumSoundNames[0], " --- No Assign");
    EXPECT_EQ(tables.DrumSoundNames[1], " 000 Fat Kick");
    EXPECT_EQ(tables.DrumSoundNames[19], " 018 PicloSnare");
    EXPECT_EQ(tables.DrumSoundNames[164], " 163 Metronome 2");
}

// Card names continue right after the ROM entries: twelve lines raise 339 to 351, and index 340 is
// C00. Three drum lines raise 164 to 167. Both CR LF and plain LF end a line, a last line without
// a break still counts, and the blank after "Card Kick" is kept. Byte E9 becomes the character
// U+00E9.
TEST_F(CardFiles, CardLinesFollowTheRomEntriesWithTheirMarks) {
    QByteArray lines;
    for (int i = 0; i < 12; ++i)
        lines += QByteArray("CardSound") + char('A' + i) + "\r\n";
    write(multisounds(), lines);
    write(drumSounds(), "Card Kick \nCard Snare\nLast\xE9 one"); // LF only, no final line break
    const X3NameTables tables = BuildX3NameTables(multisounds(), drumSounds());
    EXPECT_EQ(tables.MultisoundCount(), 351);
    EXPECT_EQ(tables.MultisoundNames[340], " C00  CardSoundA");
    EXPECT_EQ(tables.MultisoundNames[349], " C09  CardSoundJ");
    EXPECT_EQ(tables.MultisoundNames[351], " C11  CardSoundL");
    EXPECT_EQ(tables.DrumSoundCount(), 167);
    EXPECT_EQ(tables.DrumSoundNames[165], " C00  Card Kick ");
    EXPECT_EQ(tables.DrumSoundNames[167], QString(" C02  Last") + QChar(0xE9) + " one");
    // The card number is padded to two digits but not cut, so 100 takes three.
    EXPECT_EQ(cardNameEntry(100, "X"), " C100  X");
}

// The line break counts towards the size. The same nine characters are ignored alone, leaving the
// 340 ROM names, and accepted with a break, which makes ten bytes and adds one entry to the 165
// drum names.
TEST_F(CardFiles, FilesOfNineBytesOrLessAreIgnored) {
    write(multisounds(), "123456789");
    write(drumSounds(), "123456789\n");
    EXPECT_EQ(BuildMultisoundNames(multisounds()).size(), 340);
    const QStringList drums = BuildDrumSoundNames(drumSounds());
    ASSERT_EQ(drums.size(), 166);
    EXPECT_EQ(drums.last(), " C00  123456789");
}

TEST_F(CardFiles, LongerFilesAreReadUpToTheTablesRoom) {
    QByteArray lines;
    for (int i = 0; i < 400; ++i)
        lines += QByteArray::number(i) + "\r\n";
    write(multisounds(), lines);
    write(drumSounds(), lines);
    const X3NameTables tables = BuildX3NameTables(multisounds(), drumSounds());
    ASSERT_EQ(tables.MultisoundNames.size(), 501);
    EXPECT_EQ(tables.MultisoundNames[500], " C160  160");
    ASSERT_EQ(tables.DrumSoundNames.size(), 301);
    EXPECT_EQ(tables.DrumSoundNames[300], " C135  135");
}

TEST_F(CardFiles, CardNameFileIsWrittenOneNamePerCrLfLine) {
    // A CR or LF inside a name is written as a blank. Left as it is, it would split the name into
    // two lines and shift the numbers of the names after it.
    ASSERT_TRUE(X3WriteCardNameFile(multisounds(), {"Card Pno 1", "Bad\rName\n!", "CardBrass3"}));
    QFile file(multisounds());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("Card Pno 1\r\nBad Name !\r\nCardBrass3\r\n"));
    EXPECT_EQ(X3ReadCardNameFile(multisounds(), 161),
              (QList<QByteArray>{"Card Pno 1", "Bad Name !", "CardBrass3"}));
    // An empty list is written successfully too and reads back as no names.
    ASSERT_TRUE(X3WriteCardNameFile(drumSounds(), {}));
    EXPECT_TRUE(X3ReadCardNameFile(drumSounds(), 136).isEmpty());
}

TEST(NameTables, CountsOfEveryList) {
    const X3NameTables tables = BuildX3NameTables(QString(), QString());
    // The rows hold references into tables, so tables must stay alive as long as they do.
    const struct {
        const char* name;
        const QStringList& list;
        qsizetype count;
    } cases[] = {
        {"X3EffectTypeNames", tables.X3EffectTypeNames, 48},
        {"X3EffectModSpeedNames", tables.X3EffectModSpeedNames, 217},
        {"X3EffectModShapeNames", tables.X3EffectModShapeNames, 42},
        {"X3EffectPlacementNames", tables.X3EffectPlacementNames, 6},
        {"OscModeNames", tables.OscModeNames, 3},
        {"AssignModeNames", tables.AssignModeNames, 2},
        {"OctaveNames", tables.OctaveNames, 4},
        {"SignNames", tables.SignNames, 3},
        {"LowHighAllNames", tables.LowHighAllNames, 4},
        {"NoteNamesFromC0", tables.NoteNamesFromC0, 132},
        {"LfoWaveNames", tables.LfoWaveNames, 6},
        {"OffOnNames", tables.OffOnNames, 2},
        {"OscSelectNames", tables.OscSelectNames, 4},
        {"NoteNamesFromCm1", tables.NoteNamesFromCm1, 132},
        {"NoteNamesFromCm2", tables.NoteNamesFromCm2, 132},
        {"PanNames", tables.PanNames, 33},
        {"MultisoundNames", tables.MultisoundNames, 340},
        {"DrumSoundNames", tables.DrumSoundNames, 165},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.list.size(), c.count) << c.name;
}

// The labels name the value and the brackets hold the index: speed 1 is index 0, and shape -21 is
// index 0 because the index is value + 21. Speeds rise by 0.03 up to 3.00 at index 99, by 0.1 up
// to 13.0 at index 199, then by 1 up to 30.0 at index 216. Index 60 is C5, C4 or C3, depending on
// the octave in which the note list starts.
TEST(NameTables, ExactEntries) {
    const X3NameTables tables = BuildX3NameTables(QString(), QString());
    // Made from its code point, so the expected text does not depend on the encoding of the source
    // file.
    const QString superscriptOne(QChar(0x00B9));
    const struct {
        const char* what;
        QString actual;
        QString expected;
    } cases[] = {
        {"effect type 0", tables.X3EffectTypeNames[0], "     OFF"},
        {"effect type 1", tables.X3EffectTypeNames[1], " 01  Hall"},
        {"effect type 19", tables.X3EffectTypeNames[19], " 19  Chorus 1"},
        {"effect type 47", tables.X3EffectTypeNames[47], " 47  Delay/RotSpk"},
        {"speed 1", tables.X3EffectModSpeedNames[0], "0.03hz"},
        {"speed 32", tables.X3EffectModSpeedNames[31], "0.96hz"},
        {"speed 33", tables.X3EffectModSpeedNames[32], "0.99Hz"},
        {"speed 100", tables.X3EffectModSpeedNames[99], "3.00Hz"},
        {"speed 101", tables.X3EffectModSpeedNames[100], "3.1 Hz"},
        {"speed 102", tables.X3EffectModSpeedNames[101], "3.2 hz"},
        {"speed 169", tables.X3EffectModSpeedNames[168], "9.9 hz"},
        {"speed 170", tables.X3EffectModSpeedNames[169], "10.0hz"},
        {"speed 200", tables.X3EffectModSpeedNames[199], "13.0hz"},
        {"speed 201", tables.X3EffectModSpeedNames[200], "14.0hz"},
        {"speed 217", tables.X3EffectModSpeedNames[216], "30.0hz"},
        {"shape -21", tables.X3EffectModShapeNames[0], "TRI+10"},
        {"shape -11", tables.X3EffectModShapeNames[10], "TRI 0"},
        {"shape -1", tables.X3EffectModShapeNames[20], "TRI-10"},
        {"shape 0", tables.X3EffectModShapeNames[21], "SIN-10"},
        {"shape 10", tables.X3EffectModShapeNames[31], "SIN 0"},
        {"shape 20", tables.X3EffectModShapeNames[41], "SIN+10"},
        {"placement 5", tables.X3EffectPlacementNames[5], "PARAL SUB"},
        {"osc mode 2", tables.OscModeNames[2], "DRUMS"},
        {"assign 1", tables.AssignModeNames[1], "MONO"},
        {"octave -2", tables.OctaveNames[0], "32 " + superscriptOne},
        {"octave 1", tables.OctaveNames[3], "4 " + superscriptOne},
        {"sign 0", tables.SignNames[0], " "},
        {"low high all 3", tables.LowHighAllNames[3], "ALL"},
        {"lfo wave 5", tables.LfoWaveNames[5], "SQUARE2"},
        {"off on 1", tables.OffOnNames[1], "ON"},
        {"osc select 3", tables.OscSelectNames[3], "BOTH"},
        {"pan 0", tables.PanNames[0], "A15"},
        {"pan 6", tables.PanNames[6], "A 9"},
        {"pan 15", tables.PanNames[15], "CNT"},
        {"pan 31", tables.PanNames[31], "PRG"},
        {"pan 32", tables.PanNames[32], "OFF"},
        {"note 60 from C0", tables.NoteNamesFromC0[60], "C5"},
        {"note 131 from C0", tables.NoteNamesFromC0[131], "B10"},
        {"note 60 from C-1", tables.NoteNamesFromCm1[60], "C4"},
        {"note 127 from C-1", tables.NoteNamesFromCm1[127], "G9"},
        {"note 0 from C-2", tables.NoteNamesFromCm2[0], "C-2"},
        {"note 13 from C-2", tables.NoteNamesFromCm2[13], "C#-1"},
        {"note 60 from C-2", tables.NoteNamesFromCm2[60], "C3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.what;
}

// Shorter numbers are filled with a blank before the unit, as in "3.1 Hz" beside "10.0hz".
TEST(NameTables, EverySpeedTextIsSixCharacters) {
    for (const QString& name : BuildEffectModSpeedNames())
        EXPECT_EQ(name.size(), 6) << name.toStdString();
}

} // namespace
