/*
 * Opens the combination organiser over in-memory banks with known timbres and checks what its
 * grids, usage list and menu commands show, and that its edits stay in its own copies. SetUp()
 * writes default timbres and then the table's exceptions into state(). A test calls open() after
 * that, because the window copies the banks while it loads, then drives it with mouse and key
 * events and compares cells, copies, banks and messages. Row 0 of both grids is the header, so row
 * r stands for copy r - 1; timbre t of a combination sits in column t + 2, after the label and the
 * name.
 */
#include "halvane/library/CombinationOrganizerWindow.h"
#include "halvane/library/PatchViewWindow.h"
#include "halvane/main/x3edit_fixture.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/PictureChecks.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSet>
#include <QStatusBar>
#include <QTest>

namespace {

using halvane::AOrg;
using halvane::forms;
using halvane::state;
using namespace x3edit;

// Combination `c` (0..199) of the fixture banks with timbre `t` set to program byte, byte 11, byte 12.
struct TimbreSetting {
    // A RAM program byte counts through both banks, so 42 is A:42 and 110 is B:10. The top two
    // bits of `group` choose the bank group: 0 RAM, 0x40 ROM, 0x80 GM. In `mode`, 0x10 turns the
    // timbre off and 0x20 makes it external.
    int combination, timbre, program, group, mode;
};

// The fixture banks: every timbre of every RAM combination plays GM program 0 (no RAM program),
// except the timbres of the table. Program A:42 is played by 12 timbres.
const TimbreSetting kSettings[] = {
    {0, 0, 42, 0, 0}, {0, 1, 42, 0, 0}, {0, 2, 42, 0, 0}, {0, 3, 42, 0, 0},
    {0, 4, 42, 0, 0}, {0, 5, 42, 0, 0}, {0, 6, 42, 0, 0}, {0, 7, 42, 0, 0},
    {1, 0, 42, 0, 0}, {1, 1, 42, 0, 0}, {1, 2, 42, 0, 0}, {1, 7, 42, 0, 0},
    {1, 3, 42, 0, 0x10},    // off: counts for nothing
    {2, 2, 110, 0, 0},      // A:02 ch 3 plays B:10
    {5, 1, 5, 0, 0x20},     // external program 5
    {5, 2, 5, 0, 0x30},     // external and off
    {6, 0, 105, 0x40, 0},   // ROM D:05
    {6, 1, 120, 0x80, 0},   // GM 120
    {6, 2, 7, 0xC0, 0},     // bank group 3: the cell keeps its text
    {99, 0, 0, 0, 0},       // A:99 ch 1 plays A:00
    {100, 7, 199, 0, 0},    // B:00 ch 8 plays B:99
    {101, 0, 230, 0, 0},    // a RAM program byte past B:99 counts for no program
};

class X3CombinationOrganizerTest : public X3EditTest {
protected:
    // The base SetUp() runs first, since the records changed here are the ones it leaves in
    // state(). The organiser must not be open yet, or it would hold copies from before these
    // changes.
    void SetUp() override {
        X3EditTest::SetUp();
        halvane::HalvaneState& s = state();
        for (int c = 0; c < 200; ++c) {
            // c / 100 is the bank and c % 100 the number in it: c = 137 is bank 1, number 37. The
            // record is a local value, so changes reach the bank through setRecord() below.
            QByteArray record = s.combinationBanks.record(c / 100, c % 100);
            for (int t = 0; t < 8; ++t) {
                record[40 + 12 * t] = 0;
                // The GM group keeps the default timbres out of the RAM program counts. With 0
                // here, program byte 0 would mean A:00, and nearly all 1600 timbres would be
                // listed as its users.
                record[50 + 12 * t] = char(0x80);
                record[51 + 12 * t] = char(t);
            }
            s.combinationBanks.setRecord(c / 100, c % 100, record);
        }
        // Runs after the defaults, as it overwrites them. It stores all three bytes whole, so
        // `mode` also replaces the timbre number put in the low bits of byte 51 + 12 * t.
        for (const TimbreSetting& setting : kSettings) {
            const int c = setting.combination;
            QByteArray record = s.combinationBanks.record(c / 100, c % 100);
            record[40 + 12 * setting.timbre] = char(setting.program);
            record[50 + 12 * setting.timbre] = char(setting.group);
            record[51 + 12 * setting.timbre] = char(setting.mode);
            s.combinationBanks.setRecord(c / 100, c % 100, record);
        }
    }
    // Opens the organiser through its menu entry, as a user does, and returns the window that the
    // forms registry holds. After a close, call it again: the earlier pointer belongs to the
    // unloaded window.
    AOrg* open() {
        window->mnuOrganizer->trigger();
        AOrg* organizer = forms().AOrg.get();
        EXPECT_TRUE(organizer->isVisible());
        testsupport::processPendingEvents();
        // Drops what reached the simulated X3 during opening, so that a later check for silence
        // covers just the test's own actions.
        x3->clearReceived();
        return organizer;
    }
    // Gives a cell's centre in viewport coordinates, where mouse events are aimed. The cell is
    // scrolled into view first, because the rectangle of a row such as 200 can otherwise lie
    // outside the viewport and the click would miss. A point goes stale once the grid scrolls
    // again, so the tests ask for it anew for each event.
    static QPoint cellCentre(halvane::X3LibraryGrid* grid, int row, int column) {
        grid->scrollToItem(grid->item(row, column));
        return grid->visualItemRect(grid->item(row, column)).center();
    }
    static void clickCell(halvane::X3LibraryGrid* grid, int row, int column) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, row, column));
    }
    static QStringList items(const QListWidget* list) {
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            shown.append(list->item(i)->text());
        return shown;
    }
};

TEST_F(X3CombinationOrganizerTest, EveryLoadSaysItIsInDesignStageAndTakesFreshCopies) {
    AOrg* organizer = open();
    const QStringList expected = {" Organizer is in design stage.\r\nRight now, you can only view program usage in combi bank."};
    EXPECT_EQ(messages.texts(), expected);
    EXPECT_EQ(organizer->windowTitle(), "Organize Combinations");
    EXPECT_FALSE(organizer->mnuUpdate->isEnabled());
    EXPECT_EQ(organizer->OrganizerCombinations.size(), 200);
    EXPECT_EQ(organizer->OrganizerPrograms.size(), 200);
    EXPECT_EQ(organizer->GridC->rowCount(), 201);
    EXPECT_EQ(organizer->GridC->cellText(0, 1), "  Combination");
    EXPECT_EQ(organizer->GridC->cellText(0, 9), "Ch8");
    EXPECT_EQ(organizer->GridP->cellText(0, 2), "Used in COMBI");
    // Row 101 is index 100, the first combination of bank B; row 200 below is index 199, the last
    // program.
    EXPECT_EQ(organizer->GridC->cellText(101, 0), "B:00");
    EXPECT_EQ(organizer->GridP->cellText(200, 0), "B:99");
    // The name is the first ten bytes of a record. Comparing with the simulated X3's own data
    // shows that the program banks were copied from what it holds.
    EXPECT_EQ(organizer->GridP->cellText(200, 1), QString::fromLatin1(x3->programs[1][99].left(10)));

    // Closing has to unload the window, not merely hide it, because copies are taken at load. The
    // bank is renamed while no organiser exists, so the new name can appear in row 1 only through
    // a second copy.
    organizer->close();
    testsupport::processPendingEvents();
    EXPECT_FALSE(forms().AOrg.isLoaded());
    state().combinationBanks.setRecord(0, 0, renamed(state().combinationBanks.record(0, 0), "Fresh"));
    organizer = open();
    // The notice comes with each load, so two openings leave it in the record twice.
    EXPECT_EQ(messages.texts(), expected + expected);
    EXPECT_EQ(organizer->GridC->cellText(1, 1), "Fresh     ");
}

TEST_F(X3CombinationOrganizerTest, CellsCountsAndUsageListsFollowTheTimbres) {
    AOrg* organizer = open();
    // Combination 5 has an external timbre in column 3 and one both external and off in column 4;
    // both read " P:05", so external wins over off in the text. In row 2, column 5 is timbre 3 of
    // A:01, which is merely off and reads "OFF".
    const struct {
        int row, column;
        const char* text;
    } cells[] = {
        {1, 2, " A:42"}, {3, 4, " B:10"}, {6, 3, " P:05"}, {6, 4, " P:05"}, {2, 5, "OFF"},
        {7, 2, " D:05"}, {7, 3, " G:120"}, {7, 4, ""}, {7, 5, " G:00"}, {100, 2, " A:00"}, {101, 9, " B:99"},
    };
    for (const auto& c : cells)
        EXPECT_EQ(organizer->GridC->cellText(c.row, c.column), c.text) << c.row << " " << c.column;
    // Program n is in row n + 1, so row 43 is A:42. Its count is 8 timbres of A:00 plus 4 of A:01;
    // the fifth entry for A:01 is off and left out. Row 1 counts one user although the default
    // timbres also hold program byte 0, because those are GM. An unused program shows an empty
    // count, not "0".
    const struct {
        int row;
        const char* count;
        QStringList usage;
    } programs[] = {
        {43, "12", {"A:00 ch 1", "A:00 ch 2", "A:00 ch 3", "A:00 ch 4", "A:00 ch 5", "A:00 ch 6", "A:00 ch 7",
                    "A:00 ch 8", "A:01 ch 1", "A:01 ch 2", "A:01 ch 3", "A:01 ch 8"}},
        {1, "1", {"A:99 ch 1"}},
        {200, "1", {"B:00 ch 8"}},
        {111, "1", {"A:02 ch 3"}},
        {6, "", {}}, // the external timbre's program 5
    };
    for (const auto& p : programs) {
        SCOPED_TRACE(p.row);
        EXPECT_EQ(organizer->GridP->cellText(p.row, 2), p.count);
        clickCell(organizer->GridP, p.row, 1);
        EXPECT_EQ(items(organizer->ListP), p.usage);
    }
    // The usage is kept as one string with a ten-character piece for each timbre, such as "A:00 ch
    // 1,": 12 pieces make 120 characters.
    EXPECT_EQ(organizer->ProgramUsage[42].size(), 120);
}

TEST_F(X3CombinationOrganizerTest, DraggingRowThreeOntoRowSevenSwapsTheCombinationsButNotTheLabels) {
    AOrg* organizer = open();
    halvane::X3LibraryGrid* grid = organizer->GridC;
    // Names and copy are taken before the drag, as the swap replaces them in the grid and the
    // list.
    const QString name3 = grid->cellText(3, 1), name7 = grid->cellText(7, 1);
    const QByteArray copy3 = organizer->OrganizerCombinations[2];
    // The drag runs in column 0, the label column. Rows 3 and 7 are combinations A:02 and A:06.
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, 3, 0));
    QTest::mouseMove(grid->viewport(), cellCentre(grid, 7, 0));
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, 7, 0));
    EXPECT_EQ(grid->cellText(3, 0), "A:02");
    EXPECT_EQ(grid->cellText(7, 0), "A:06");
    EXPECT_EQ(grid->cellText(3, 1), name7);
    EXPECT_EQ(grid->cellText(7, 1), name3);
    EXPECT_EQ(grid->cellText(7, 4), " B:10");
    EXPECT_EQ(grid->cellText(3, 2), " D:05");
    EXPECT_EQ(organizer->OrganizerCombinations[6], copy3);
    // The usage has to be rebuilt after a swap: the timbre playing B:10 was listed under A:02 and
    // now belongs to A:06.
    EXPECT_EQ(organizer->ProgramUsage[110], "A:06 ch 3,");
    EXPECT_EQ(state().combinationBanks.record(0, 2).left(10), name3.toLatin1()); // the banks are untouched

    // A drag onto the same row changes nothing.
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, 4, 0));
    // Released where it was pressed, so there is no second row to swap with; the checks below find
    // the result of the first drag still in place.
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, 4, 0));
    EXPECT_EQ(grid->cellText(3, 1), name7);
    EXPECT_EQ(organizer->ProgramUsage[110], "A:06 ch 3,");
}

// What a grid shows highlighted is the row whose usage or combination is shown: a right or middle
// press, also a double one, moves nothing and opens no rename box.
TEST_F(X3CombinationOrganizerTest, TheOtherButtonsLeaveTheChosenRowHighlighted) {
    AOrg* organizer = open();
    halvane::X3LibraryGrid* grid = organizer->GridP;
    clickCell(grid, 43, 1);
    const QStringList usage = items(organizer->ListP);
    ASSERT_EQ(usage.size(), 12);
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, cellCentre(grid, 1, 1));
    QTest::mouseClick(grid->viewport(), Qt::MiddleButton, {}, cellCentre(grid, 200, 1));
    QTest::mousePress(grid->viewport(), Qt::RightButton, {}, cellCentre(grid, 5, 1));
    QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, cellCentre(grid, 5, 1));
    testsupport::doubleClick(grid->viewport(), Qt::RightButton, {}, cellCentre(grid, 5, 1));
    EXPECT_EQ(grid->currentRow(), 43);
    // The selection lists cells, not rows, so several cells of one row are gathered into a set
    // before comparing.
    QSet<int> selectedRows;
    for (const QModelIndex& cell : grid->selectionModel()->selectedIndexes())
        selectedRows.insert(cell.row());
    EXPECT_EQ(selectedRows, QSet<int>{43});
    EXPECT_EQ(items(organizer->ListP), usage);
    EXPECT_FALSE(organizer->ReText->isVisible());
}

TEST_F(X3CombinationOrganizerTest, ARenameStaysInTheCopy) {
    AOrg* organizer = open();
    // Both grids share the one edit box ReText, so the same steps run on each. Row 5 is index 4 in
    // either list.
    for (halvane::X3LibraryGrid* grid : {organizer->GridC, organizer->GridP}) {
        SCOPED_TRACE(grid == organizer->GridC ? "combinations" : "programs");
        const QByteArray before = grid == organizer->GridC ? state().combinationBanks.record(0, 4)
                                                          : state().programBanks.record(0, 4);
        // A double-click is a press, a release and a second press that is a double-click.
        QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, 5, 1));
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, 5, 1));
        testsupport::doubleClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, 5, 1));
        ASSERT_TRUE(organizer->ReText->isVisible());
        // Selecting the old name makes the typed text replace it instead of being added to it.
        organizer->ReText->selectAll();
        QTest::keyClicks(organizer->ReText, "Pad");
        QTest::keyClick(organizer->ReText, Qt::Key_Return);
        EXPECT_FALSE(organizer->ReText->isVisible());
        EXPECT_EQ(grid->cellText(5, 1), "Pad       ");
        const QList<QByteArray>& copies =
            grid == organizer->GridC ? organizer->OrganizerCombinations : organizer->OrganizerPrograms;
        // A name fills exactly ten bytes, so "Pad" is stored with seven spaces after it. The bytes
        // from 10 on are the rest of the record and must not move or change.
        EXPECT_EQ(copies[4].left(10), "Pad       ");
        EXPECT_EQ(copies[4].mid(10), before.mid(10));
        EXPECT_EQ(grid == organizer->GridC ? state().combinationBanks.record(0, 4) : state().programBanks.record(0, 4),
                  before);
    }
}

// Banks the X3 sends by itself while the organiser is open replace the banks in memory, not the
// copies the organiser took at its load: its rows keep the names of its copies, a rename included,
// and its activation draws the same. Nothing goes out.
TEST_F(X3CombinationOrganizerTest, BanksTheX3SendsLeaveTheCopiesAndWhatTheyShow) {
    AOrg* organizer = open();
    QTest::mousePress(organizer->GridC->viewport(), Qt::LeftButton, {}, cellCentre(organizer->GridC, 5, 1));
    QTest::mouseRelease(organizer->GridC->viewport(), Qt::LeftButton, {}, cellCentre(organizer->GridC, 5, 1));
    testsupport::doubleClick(organizer->GridC->viewport(), Qt::LeftButton, {}, cellCentre(organizer->GridC, 5, 1));
    ASSERT_TRUE(organizer->ReText->isVisible());
    organizer->ReText->selectAll();
    QTest::keyClicks(organizer->ReText, "Pad");
    QTest::keyClick(organizer->ReText, Qt::Key_Return);
    // Row 8 is program A:07, the one renamed on the simulated X3 below.
    const QString programName = organizer->GridP->cellText(8, 1);

    // Each new name is ten characters long, so the replacement keeps the record's length and the
    // bytes after the name stay in their places.
    x3->combinations[0][4].replace(0, 10, "Fresh CA04");
    x3->programs[0][7].replace(0, 10, "Fresh PA07");
    x3->send(x3->combinationBanksDump());
    x3->send(x3->programBanksDump());
    // Waits for the program banks because they are sent last; the combination banks must have
    // arrived by then and are checked without a wait.
    ASSERT_TRUE(testsupport::waitUntil([&] { return state().programBanks.record(0, 7).startsWith("Fresh PA07"); }));
    ASSERT_TRUE(state().combinationBanks.record(0, 4).startsWith("Fresh CA04"));
    // Activating the window gives it the chance to redraw from the banks, so the checks that
    // follow would notice new names leaking in.
    ASSERT_TRUE(testsupport::activateAndWait(organizer));
    EXPECT_EQ(organizer->GridC->cellText(5, 1), "Pad       ");
    EXPECT_EQ(organizer->GridP->cellText(8, 1), programName);
    EXPECT_EQ(organizer->OrganizerPrograms[7].left(10), programName.toLatin1());
    EXPECT_TRUE(x3->received().isEmpty());
}

TEST_F(X3CombinationOrganizerTest, ATimbreCellLoadsItsCombinationIntoTheEditorAndScrollsThePrograms) {
    AOrg* organizer = open();
    // `topRow` is the program row the click should bring up: B:99 is index 199, so row 200, and
    // B:10 is row 111. The third cell holds ROM program D:05, which has no row, and the list goes
    // back to row 0.
    const struct {
        int row, column, topRow;
    } cases[] = {{101, 9, 200}, {3, 4, 111}, {7, 2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        clickCell(organizer->GridC, c.row, c.column);
        EXPECT_EQ(state().X3CurrentCombination, organizer->OrganizerCombinations[c.row - 1]);
        EXPECT_EQ(state().X3CurrentCombinationName, QString::fromLatin1(organizer->OrganizerCombinations[c.row - 1].left(10)));
        // Row 200 is the last row, and the scroll range ends before it could reach the top edge of
        // a view several rows high. Exact top rows are therefore compared just for the lower
        // targets.
        if (c.topRow < 190)
            EXPECT_EQ(organizer->GridP->rowAt(0), c.topRow);
        else
            EXPECT_TRUE(organizer->GridP->visualItemRect(organizer->GridP->item(c.topRow, 0)).isValid());
    }
    testsupport::processPendingEvents();
    EXPECT_TRUE(x3->receivedSysex().isEmpty());
}

TEST_F(X3CombinationOrganizerTest, DisplayInPatchViewListsEveryRowAndTheHeightSpringsBack) {
    AOrg* organizer = open();
    organizer->mnuPatchView->trigger();
    const QStringList lines = forms().PatchView->Text1->toPlainText().split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 203);
    const auto line = [&](int n) { return QString(lines[n]).remove(QLatin1Char('\r')); };
    EXPECT_EQ(line(0), "Organize Combinations");
    EXPECT_EQ(line(2), "   Combination Ch1 Ch2 Ch3 Ch4 Ch5 Ch6 Ch7 Ch8");
    EXPECT_EQ(line(3), "A:00 " + organizer->GridC->cellText(1, 1) + "  A:42  A:42  A:42  A:42  A:42  A:42  A:42  A:42");
    EXPECT_EQ(line(202), "B:99 " + organizer->GridC->cellText(200, 1) + "  G:00  G:00  G:00  G:00  G:00  G:00  G:00  G:00");

    // Asks for a window too wide and too low. At 15 twips a pixel the height must return to 2610 /
    // 15 = 174, and the width must shrink to 12 pixels past the usage list.
    organizer->resize(organizer->width() + 300, 50);
    testsupport::processPendingEvents();
    EXPECT_EQ(organizer->height(), forms::twipsToPixelsRounded(2610));
    // QRect::right() is the last column inside the rectangle, so 1 is added to get the list's
    // outer edge.
    EXPECT_EQ(organizer->width(),
              organizer->ListP->geometry().right() + 1 + forms::twipsToPixelsRounded(180));
    EXPECT_EQ(organizer->GridP->x(), organizer->GridC->width() + forms::twipsToPixelsRounded(30));
}

TEST_F(X3CombinationOrganizerTest, Screenshot) {
    AOrg* organizer = open();
    organizer->resize(organizer->width(), 520);
    // Choosing A:42 fills the usage list with its twelve lines, so the picture shows that list in
    // use.
    clickCell(organizer->GridP, 43, 1);
    const QString shots = QCoreApplication::applicationDirPath() + QStringLiteral("/x3library-screenshots");
    // Creates the picture folder beside the test program when it is not there yet; an existing one
    // is no error.
    QDir().mkpath(shots);
    testsupport::processPendingEvents();
    testsupport::expectPicture(organizer, shots + QStringLiteral("/aorg.png"), {});
}

} // namespace
