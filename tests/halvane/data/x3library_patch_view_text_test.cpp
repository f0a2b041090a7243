/*
 * Checks the plain texts made from the banks: a Cubase script, a DOP file, the lists behind the
 * patch view's buttons and lists given by kind. The two exports are compared whole with golden
 * files and then probed at chosen lines, which shows where a difference lies. Lines end with CR
 * LF, NUL bytes in names come out as blanks, and drum codes are translated to sound names through
 * a table.
 */
#include "halvane/data/PatchViewText.h"
#include "support/common/QtGtestPrinters.h"
#include "support/halvane/X3PatchViewFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using namespace halvane;

// Text that ends with CR LF leaves one empty piece after the split. It is removed, so the size of
// the result is the number of lines.
QStringList linesOf(const QString& text) {
    QStringList lines = text.split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.last().isEmpty()) << "the text must end with CR LF";
    lines.removeLast();
    return lines;
}

// A small table of drum sound names: the codes that matter here, the rest left empty.
QStringList drumSoundNames() {
    // An index is one above the number in its name, because index 0 is taken by No Assign: 000
    // stands at 1 and 161 at 162.
    QStringList names(301);
    names[0] = QStringLiteral(" --- No Assign");
    names[1] = QStringLiteral(" 000 Fat Kick");
    names[162] = QStringLiteral(" 161 Cowbell");
    names[163] = QStringLiteral(" 162 Metronome 1");
    names[164] = QStringLiteral(" 163 Metronome 2");
    names[165] = QStringLiteral(" C00  CardKick");
    return names;
}

// Writes `text` as the output file `name` and compares it byte for byte with the golden file.
void expectGolden(const QString& name, const QString& text) {
    // The output is written before the comparison, so after a mismatch it can be compared with the
    // golden file. A failing ASSERT leaves only this helper, and the calling test goes on.
    const QString output = QCoreApplication::applicationDirPath() + QStringLiteral("/x3library-output");
    ASSERT_TRUE(QDir().mkpath(output));
    QFile written(output + QLatin1Char('/') + name);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write(text.toLatin1());
    written.close();
    QFile golden(QStringLiteral(TESTS_SOURCE_DIR "/halvane/golden/") + name);
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << name.toStdString();
    // Comparing inside EXPECT_TRUE keeps a mismatch to one short message instead of printing both
    // texts.
    EXPECT_TRUE(golden.readAll() == text.toLatin1())
        << "differs from the golden file: " << name.toStdString();
}

TEST(X3PatchNameExports, TheCubaseScriptNamesEveryBankAndTheFixedGeneralMidiSet) {
    const QString script =
        BuildCubaseScript(x3test::patchViewProgramBanks(), x3test::patchViewCombinationBanks());
    expectGolden(QStringLiteral("x3_cubase_script.txt"), script);

    const QStringList lines = linesOf(script);
    ASSERT_EQ(lines.size(), 989);
    EXPECT_EQ(lines.first(), QStringLiteral("[cubase parse file]"));
    EXPECT_EQ(lines[4], QStringLiteral("[creators last name]"));
    EXPECT_EQ(lines[12], QStringLiteral("[mode] Combinations"));
    EXPECT_EQ(lines[13], QStringLiteral("[g1]        Combinations A1"));
    // A bank takes 104 lines: 100 entries and 4 others, the first being its heading. The heading
    // of A1 is at 13, so that of B is at 117 and B07 stands at 125.
    EXPECT_EQ(lines[13 + 1 + 104 + 7], QStringLiteral("[p2, 7, 0, 1] B07  CoB07 nm  "));
    const qsizetype programs = lines.indexOf(QStringLiteral("[g1]        Programs A1"));
    // indexOf gives -1 when the heading is absent, which would make the offsets below meaningless.
    ASSERT_GT(programs, 0);
    EXPECT_EQ(lines[programs - 1], QStringLiteral("[mode] Programs"));
    EXPECT_EQ(lines[programs - 2], QString());
    EXPECT_EQ(lines[programs + 1], QStringLiteral("[p2, 0, 0, 0] A00  PrA00 nm  "));
    EXPECT_EQ(lines[programs + 8], QStringLiteral("[p2, 7, 0, 0] A07  Nul A07   ")); // the NUL as a blank
    // Entry 99 is the last of the 104 lines of its bank, at offset 103, while entry 0 is at offset
    // 1.
    EXPECT_EQ(lines[programs + 3 * 104 + 103], QStringLiteral("[p2, 99, 0, 3] D99  PrD99 nm  "));
    EXPECT_EQ(lines[programs + 4 * 104], QStringLiteral("[g1]        GM 1"));
    EXPECT_EQ(lines[programs + 4 * 104 + 1], QStringLiteral("[p2, 0, 56, 0] Piano"));
    EXPECT_EQ(lines[lines.size() - 10], QStringLiteral("[g1]        Drum Kits"));
    EXPECT_EQ(lines[lines.size() - 2], QStringLiteral("[p2, 49, 62, 0] 136  Orch Kit"));
    EXPECT_EQ(lines.last(), QStringLiteral("[end]"));
    EXPECT_FALSE(script.contains(QChar(u'\0')));
}

TEST(X3PatchNameExports, TheDopFileHoldsBankAThenTheGeneralMidiFamiliesAndKits) {
    const QString dop = X3DopFileText(x3test::patchViewProgramBanks());
    expectGolden(QStringLiteral("x3_dop.ini"), dop);

    const QStringList lines = linesOf(dop);
    ASSERT_EQ(lines.size(), 350);
    EXPECT_EQ(lines.first(), QStringLiteral("[Korg N]"));
    const qsizetype bankA = lines.indexOf(QStringLiteral("[Bank A]"));
    ASSERT_EQ(lines[bankA + 2], QStringLiteral("data=3"));
    // 102 keys follow the data line: the 100 programs of bank A and two more with fixed names. Key
    // 99 therefore occurs twice, first with the bank's own name.
    const QStringList keys = lines.mid(bankA + 3, 102);
    EXPECT_EQ(keys.first(), QStringLiteral("00=PrA00 nm  "));
    EXPECT_EQ(keys[7], QStringLiteral("07=Nul A07   "));
    EXPECT_EQ(keys[99], QStringLiteral("99=PrA99 nm  "));
    EXPECT_EQ(keys[100], QStringLiteral("98=Bright Pad"));
    EXPECT_EQ(keys[101], QStringLiteral("99=HarpPluck"));
    EXPECT_EQ(lines[bankA + 3 + 102], QString());
    // The trailing blank belongs to the expected text here, unlike the data line of bank A.
    EXPECT_EQ(lines[lines.indexOf(QStringLiteral("[Ensembles]")) + 1], QStringLiteral("data=3 "));
    EXPECT_TRUE(lines.contains(QStringLiteral("57=Trombone ")));
    EXPECT_EQ(lines[lines.indexOf(QStringLiteral("[Pianos]")) + 1], QStringLiteral("; patch change"));
    EXPECT_EQ(lines.last(), QStringLiteral("64=Percussion"));
    EXPECT_TRUE(dop.endsWith(QStringLiteral("64=Percussion\r\n")));
}

// Codes up to 162 index the name table directly. 190 to 192 are lowered by 27, so 190 reads name
// 163. Above 192 the line is just C and the code less 192, without the note number: 255 gives C63.
// Code 163 finds no name and leaves the number alone.
TEST(X3PatchViewLists, BankButtonsNumberTheirLinesAndTheGeneralMidiBankCountsFromOne) {
    const X3ProgramBanks programs = x3test::patchViewProgramBanks();
    const X3CombinationBanks combinations = x3test::patchViewCombinationBanks();
    X3DrumEntries drums;
    const struct {
        int note;
        int code;
        const char* line;
    } notes[] = {
        {0, 0, "00   --- No Assign"},
        {1, 1, "01   000 Fat Kick"},
        {2, 162, "02   161 Cowbell"},
        {3, 190, "03   162 Metronome 1"}, // stored 27 higher from 163 on
        {4, 191, "04   163 Metronome 2"},
        {5, 192, "05   C00  CardKick"},
        {6, 193, "C1"},
        {7, 255, "C63"},
        {8, 163, "08  "}, // no sound of that number
    };
    // An entry is seven bytes with the code first. The notes go into the kit with index 2, which
    // button 11 shows as B1.
    for (const auto& n : notes)
        drums.setEntry(X3DrumEntries::kitFirstEntry(2) + n.note,
                       QByteArray(1, char(n.code)) + QByteArray(6, '\0'));

    const auto buttonLines = [&](int button) {
        return linesOf(X3PatchViewButtonText(button, programs, combinations, drums, drumSoundNames()));
    };
    const QStringList bankA = buttonLines(0);
    // A title, a blank line and 100 programs.
    ASSERT_EQ(bankA.size(), 102);
    EXPECT_EQ(bankA.mid(0, 3), (QStringList{"Program Bank A", "", "00  PrA00 nm  "}));
    EXPECT_EQ(bankA[9], QStringLiteral("07  Nul A07   "));
    EXPECT_EQ(bankA.last(), QStringLiteral("99  PrA99 nm  "));

    const QStringList bankG = buttonLines(4);
    ASSERT_EQ(bankG.size(), 138);
    EXPECT_EQ(bankG[0], QStringLiteral("Program Bank G"));
    // Numbers here are one above the record index and are padded to four characters, so 100 is
    // followed by one blank where 99 has two.
    EXPECT_EQ(bankG[2], QStringLiteral("01  PrG00 nm  "));
    EXPECT_EQ(bankG[100], QStringLiteral("99  PrG98 nm  "));
    EXPECT_EQ(bankG[101], QStringLiteral("100 PrG99 nm  "));
    EXPECT_EQ(bankG.last(), QStringLiteral("136 PrG135 nm "));

    const QStringList combis = buttonLines(6);
    EXPECT_EQ(combis.mid(0, 3), (QStringList{"Combination Bank B", "", "00  CoB00 nm  "}));
    EXPECT_EQ(combis.size(), 102);

    const QStringList kit = buttonLines(11);
    // A title, a blank line and 60 notes.
    ASSERT_EQ(kit.size(), 62);
    EXPECT_EQ(kit[0], QStringLiteral("Drum Kit B1"));
    for (const auto& n : notes)
        EXPECT_EQ(kit[2 + n.note], QString::fromLatin1(n.line)) << "code " << n.code;
    EXPECT_EQ(kit[2 + 9], QStringLiteral("09   --- No Assign")); // an untouched note

    // Every valid button has a caption; the first number past the end gives an empty text instead.
    for (int button = 0; button < kX3PatchViewButtons; ++button)
        EXPECT_FALSE(X3PatchViewButtonCaption(button).isEmpty());
    EXPECT_TRUE(X3PatchViewButtonCaption(kX3PatchViewButtons).isEmpty());
}

TEST(X3PatchViewLists, EachKindOfListGivenToThePatchView) {
    // 85 bytes, of which the list shows the first 80.
    const QByteArray effect = QByteArray(80, 'e').append("block");
    // The kind decides how an item becomes a line. P cuts the name to ten characters, O adds no
    // numbers, D reads the first byte as a drum code and skips an empty item, and the unknown kind
    // X leaves only the title. Byte arrays with a NUL inside need an explicit length, or they
    // would end at it.
    const struct {
        const char* kind;
        QList<QByteArray> list;
        QString text;
    } cases[] = {
        {"O", {"  line one", QByteArray("x\0y", 3)}, "T\r\n\r\n  line one\r\nx y\r\n"},
        {"P", {"ABCDEFGHIJKLMN", QByteArray("Nu\0l", 4)}, "T\r\n\r\n00  ABCDEFGHIJ\r\n01  Nu l\r\n"},
        {"C", {"Combi", "x"}, "T\r\n\r\n00  Combi\r\n01  x\r\n"},
        {"F", {effect}, "T\r\n\r\n00  " + QString(80, QLatin1Char('e')) + "\r\n"},
        {"D",
         {QByteArray(1, '\0'), QByteArray(), QByteArray(1, char(193))},
         "T\r\n\r\n00   --- No Assign\r\nC1\r\n"},
        {"X", {"anything"}, "T\r\n\r\n"},
        {"P", {}, "T\r\n\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(
            X3PatchViewListText(QString::fromLatin1(c.kind), QStringLiteral("T"), c.list, drumSoundNames()),
            c.text);
    }
}

} // namespace
