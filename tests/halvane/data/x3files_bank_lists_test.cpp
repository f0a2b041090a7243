/*
 * Checks the text lines that list the programs and combinations of a bank, and the functions that
 * put them into widgets. X3ProgramListLines and X3CombinationListLines turn a bank of the
 * fixture's state into strings, and FillProgramList and FillCombinationList show the same lines in
 * a list or combo box. Tests that need distinct names call fillEveryBank first; without it the
 * records carry their initial names.
 */
#include "halvane/data/BankLists.h"
#include "halvane/files/x3files_fixture.h"

#include <QComboBox>
#include <QListWidget>
#include <QWidget>

using namespace halvane;
namespace {
// Adds nothing to the fixture and only gives these tests a suite name of their own.
class X3BankListsTest : public x3files::X3FilesTest {};
} // namespace

namespace {

QStringList itemsOf(const QListWidget& list) {
    QStringList items;
    // The row stays below count(), so item(row) is never null.
    for (int row = 0; row < list.count(); ++row)
        items << list.item(row)->text();
    return items;
}

} // namespace

TEST_F(X3BankListsTest, InitBankListsOneHundredInitProgLinesFromZero) {
    const QStringList lines = X3ProgramListLines(state().programBanks, X3ProgramBanks::A);
    ASSERT_EQ(lines.size(), 100);
    EXPECT_EQ(lines[0], "00  INIT PROG ");
    EXPECT_EQ(lines[7], "07  INIT PROG ");
    EXPECT_EQ(lines[99], "99  INIT PROG ");
}

// The position takes four characters, filled with spaces, so names line up for two and three
// digits alike. GM counts from 1 and the other banks from 0: position 6 reads 07 in GM, position 7
// reads 07 in bank B.
TEST_F(X3BankListsTest, EveryLineIsThePositionAndTheFirstTenCharactersOfTheRecord) {
    fillEveryBank();
    struct Case {
        bool programs;
        int bank;
        int position;
        QString line;
    };
    // Records are named "PRG b-p", padded to 10; the pattern bytes after the name never show.
    const Case cases[] = {
        {true, X3ProgramBanks::B, 7, "07  PRG 1-7   "},
        {true, X3ProgramBanks::D, 99, "99  PRG 3-99  "},
        {true, X3ProgramBanks::GM, 0, "01  PRG 4-0   "},
        {true, X3ProgramBanks::GM, 6, "07  PRG 4-6   "},
        {true, X3ProgramBanks::GM, 9, "10  PRG 4-9   "},
        {true, X3ProgramBanks::GM, 98, "99  PRG 4-98  "},
        {true, X3ProgramBanks::GM, 99, "100 PRG 4-99  "},
        {true, X3ProgramBanks::GM, 135, "136 PRG 4-135 "},
        {false, X3CombinationBanks::A, 0, "00  CMB 0-0   "},
        {false, X3CombinationBanks::C, 42, "42  CMB 2-42  "},
    };
    for (const Case& c : cases) {
        const QStringList lines = c.programs ? X3ProgramListLines(state().programBanks, c.bank) : X3CombinationListLines(state().combinationBanks, c.bank);
        // Stops the test before a list that is too short is indexed.
        ASSERT_GT(lines.size(), c.position) << c.bank;
        EXPECT_EQ(lines[c.position], c.line)
            << (c.programs ? "program" : "combination") << " bank " << c.bank;
        // Every name starts in the fifth character.
        EXPECT_EQ(lines[c.position].mid(4), c.line.mid(4));
    }
}

// The two kinds treat an index past the last bank differently: programs fall back to the 136 GM
// lines, combinations give an empty list. A negative index is empty for both.
TEST_F(X3BankListsTest, BankSizesAndIndexesWithoutABank) {
    struct Case {
        bool programs;
        int bank;
        qsizetype lines;
    };
    const Case cases[] = {
        {true, 0, 100}, {true, 3, 100},  {true, 4, 136},  {true, 9, 136}, // every index above 3 is GM
        {true, -1, 0},  {false, 0, 100}, {false, 3, 100}, {false, 4, 0},
        {false, -1, 0}, // no GM bank of combinations
    };
    for (const Case& c : cases) {
        const QStringList lines = c.programs ? X3ProgramListLines(state().programBanks, c.bank) : X3CombinationListLines(state().combinationBanks, c.bank);
        EXPECT_EQ(lines.size(), c.lines) << (c.programs ? "program" : "combination") << " bank " << c.bank;
    }
}

TEST_F(X3BankListsTest, FillingAListReplacesItsLinesAndShowsIt) {
    fillEveryBank();
    // The window is declared before its children so that they are destroyed first and leave it; in
    // the reverse order the window would delete objects that live on the stack.
    QWidget window;
    QListWidget list(&window);
    QComboBox combo(&window);
    // A child counts as visible only while its window is shown, so without this the isVisible
    // checks below would fail.
    window.show();
    list.addItems({"old 1", "old 2"});
    // A selected row, old lines and a hidden widget give the fill something to undo: afterwards no
    // row is current and the widget shows.
    list.setCurrentRow(1);
    list.setVisible(false);
    combo.addItem("old");
    combo.setVisible(false);

    FillProgramList(state().programBanks, X3ProgramBanks::GM, list);
    FillCombinationList(state().combinationBanks, X3CombinationBanks::B, combo);

    EXPECT_EQ(itemsOf(list), X3ProgramListLines(state().programBanks, X3ProgramBanks::GM));
    EXPECT_EQ(list.count(), 136);
    EXPECT_EQ(list.currentRow(), -1);
    EXPECT_TRUE(list.isVisible());
    ASSERT_EQ(combo.count(), 100);
    EXPECT_EQ(combo.itemText(0), "00  CMB 1-0   ");
    EXPECT_EQ(combo.itemText(99), "99  CMB 1-99  ");
    EXPECT_TRUE(combo.isVisible());
}
