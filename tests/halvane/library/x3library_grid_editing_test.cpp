/*
 * Drives the editing commands of a library window with mouse clicks, key strokes and menu actions,
 * then checks the records, the grid text and the change flag. The fixture builds two grids and an
 * editing object that works on the fixture's own lists through pointers, so a test may alter
 * `contents` directly but must call refillLibrary before the grid agrees. Grid row 0 is the
 * header, so row r shows entry r - 1. Commands act on the grid that has the focus, which is why
 * the window is shown and activated first. Copy, cut, paste and delete run as a table through one
 * parameterized test; the others stand alone.
 */
#include "halvane/data/X3Banks.h"
#include "halvane/library/LibraryEditing.h"
#include "support/common/HeadlessWindow.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QTest>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using halvane::X3LibraryEditing;
using halvane::X3LibraryGrid;

// A 164-byte program record named `name`, its last byte telling records of equal names apart.
QByteArray record(const QByteArray& name, char tag = 0) {
    // The last argument cuts a longer name, so the name field is 10 bytes whatever is passed. 10 +
    // 154 then gives 164, and byte 163 is the last one.
    QByteArray bytes = name.leftJustified(10, ' ', true);
    bytes.append(QByteArray(154, '\x11'));
    bytes[163] = tag;
    return bytes;
}

QList<QByteArray> named(const QList<QByteArray>& names) {
    QList<QByteArray> records;
    for (const QByteArray& name : names)
        records.append(record(name));
    return records;
}

// The blank filling is trimmed so that expected lists can hold bare names. Tests about the filling
// itself compare the first 10 bytes instead.
QList<QByteArray> namesOf(const QList<QByteArray>& records) {
    QList<QByteArray> names;
    for (const QByteArray& bytes : records)
        names.append(bytes.left(10).trimmed());
    return names;
}

// A library window's two grids over a small library: N0..N5 in the library, S0..S3 in the source.
class LibraryEditingTest : public ::testing::Test {
public:
    void SetUp() override {
        window = std::make_unique<QWidget>();
        auto* layout = new QHBoxLayout(window.get());
        // The window is the parent of both grids and of the editing object, so it deletes them and
        // the raw pointers stay valid as long as it lives.
        gridX = new X3LibraryGrid({}, window.get());
        gridY = new X3LibraryGrid({}, window.get());
        layout->addWidget(gridX);
        layout->addWidget(gridY);
        gridX->Set_Bar();
        gridY->Set_BarBk();
        window->resize(800, 600);
        contents = named({"N0", "N1", "N2", "N3", "N4", "N5"});
        // Every position gets a name of its own, A0 to A99 and B0 to B99, so a record taken from
        // the wrong bank or position shows in a comparison.
        for (int position = 0; position < 100; ++position) {
            banks.setRecord(0, position, record("A" + QByteArray::number(position)));
            banks.setRecord(1, position, record("B" + QByteArray::number(position)));
        }
        // The addresses of the fixture's lists are handed over, so a command's effect can be read
        // straight from `contents` and `clipboard`. The callback only counts how often a bank
        // change is told.
        editing = new X3LibraryEditing(gridX, gridY, {&contents, &clipboard, &multiClipboard},
                                       {&banks, [this](const QObject*) { ++bankChangesTold; }}, window.get());
        editing->refillLibrary();
        // Source 5 is one of those whose rows refuse the rename box; tests that rename a bank
        // record show source 1 first.
        editing->showSource(5, named({"S0", "S1", "S2", "S3"}));
        window->show();
        // A window that is not active gives its children no keyboard focus, and the commands
        // depend on which grid is focused.
        testsupport::activateAndWait(window.get());
    }

    QPoint cellCentre(X3LibraryGrid* grid, int row, int column = 1) {
        // Scrolling comes before measuring, because visualItemRect answers in viewport coordinates
        // and a later scroll would make the point stale.
        grid->scrollToItem(grid->item(row, column));
        return grid->visualItemRect(grid->item(row, column)).center();
    }
    // The event goes to the viewport, since that is the widget which receives the mouse in an item
    // view and the one the cell coordinates refer to.
    void click(X3LibraryGrid* grid, int row, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, cellCentre(grid, row));
    }
    // A click on `row` and a shift-click on `selectionRow`.
    void select(X3LibraryGrid* grid, int row, int selectionRow) {
        // The far end is clicked first: select(gridX, 3, 5) clicks row 5, then shift-clicks row 3,
        // which leaves Row() at 3 and RowSel() at 5.
        click(grid, selectionRow);
        click(grid, row, Qt::ShiftModifier);
        // The shift-click moves the current row; the first click set the other end.
        ASSERT_EQ(grid->Row(), row);
        // A failed ASSERT here returns from this helper only; the calling test goes on with its
        // remaining steps.
        ASSERT_EQ(grid->RowSel(), selectionRow);
    }
    void doubleClick(X3LibraryGrid* grid, int row) {
        // A double-click is a press, a release and a second press that is a double-click.
        QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, row));
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, row));
        testsupport::doubleClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, row));
    }
    QStringList column(X3LibraryGrid* grid, int col) {
        QStringList texts;
        // Starts below the header row, so an empty library gives an empty list.
        for (int row = 1; row <= grid->lastRow(); ++row)
            texts.append(grid->cellText(row, col).trimmed());
        return texts;
    }
    // The expected texts of the number column: numbers(3) gives "0", "1", "2", each one less than
    // its grid row.
    QStringList numbers(int count) {
        QStringList texts;
        for (int n = 0; n < count; ++n)
            texts.append(QString::number(n));
        return texts;
    }

    std::unique_ptr<QWidget> window;
    X3LibraryGrid* gridX = nullptr;
    X3LibraryGrid* gridY = nullptr;
    X3LibraryEditing* editing = nullptr;
    QList<QByteArray> contents;
    QByteArray clipboard;
    QList<QByteArray> multiClipboard;
    halvane::X3ProgramBanks banks{record("INIT")};
    int bankChangesTold = 0;
};

// One row of the table: the steps to run on a fresh fixture and the state expected after them.
struct EditCase {
    const char* what;
    // The steps are lambdas outside the class and get the fixture as an argument, so the members
    // they use have to be public.
    std::function<void(LibraryEditingTest&)> steps;
    QList<QByteArray> library; // names in the library afterwards
    // Expected as a flag, not a count: a case with two changing commands still ends with 1, and
    // one whose commands are refused ends with 0.
    int libraryChanged;
};

class LibraryEditCases : public LibraryEditingTest, public ::testing::WithParamInterface<EditCase> {};

// Compares the list and the grid with the same expected names, so a command that changes one
// without the other fails.
TEST_P(LibraryEditCases, LibraryAfterTheCommands) {
    const EditCase& edit = GetParam();
    edit.steps(*this);
    EXPECT_EQ(namesOf(contents), edit.library);
    QStringList names;
    for (const QByteArray& name : edit.library)
        names.append(QString::fromLatin1(name));
    EXPECT_EQ(column(gridX, 1), names) << "the grid shows the library";
    EXPECT_EQ(column(gridX, 0), numbers(int(edit.library.size()))) << "the rows are numbered from 0";
    EXPECT_EQ(editing->LibraryChanged, edit.libraryChanged);
}

// `what` becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Edits, LibraryEditCases,
                         ::testing::Values(EditCase{"CopyThreeRowsThenPasteBeforeRowTwo",
                                                    [](LibraryEditingTest& t) {
                                                        // Rows 3 to 5 hold N2, N3 and N4. Pasting at row 2
                                                        // puts them before N1.
                                                        t.select(t.gridX, 3, 5);
                                                        t.editing->mnuC->trigger();
                                                        t.click(t.gridX, 2);
                                                        t.editing->mnuPA->trigger();
                                                        // Three rows went in above N1, the current record,
                                                        // so it moved from row 2 to row 2 + 3 = 5 and the
                                                        // current row moved with it.
                                                        EXPECT_EQ(t.gridX->Row(), 5)
                                                            << "the row that was current stays current";
                                                    },
                                                    {"N0", "N2", "N3", "N4", "N1", "N2", "N3", "N4", "N5"},
                                                    1},
                                           EditCase{"UpwardCopyKeepsTheRowsInOrder",
                                                    [](LibraryEditingTest& t) {
                                                        // The same three rows as in the case above, but with
                                                        // Row() greater than RowSel(). The copy has to
                                                        // follow the order of the list, not the direction of
                                                        // the selection.
                                                        t.select(t.gridX, 5, 3);
                                                        t.editing->mnuC->trigger();
                                                        t.click(t.gridX, 1);
                                                        t.editing->mnuPA->trigger();
                                                    },
                                                    {"N2", "N3", "N4", "N0", "N1", "N2", "N3", "N4", "N5"},
                                                    1},
                                           EditCase{"SingleCopyAfterMultiCopyPastesOneRecord",
                                                    [](LibraryEditingTest& t) {
                                                        t.select(t.gridX, 3, 5);
                                                        t.editing->mnuC->trigger();
                                                        // The second copy takes N5 alone. It must replace
                                                        // the three records copied before, or the paste
                                                        // would bring N2 to N4 back.
                                                        t.click(t.gridX, 6);
                                                        t.editing->mnuC->trigger();
                                                        t.click(t.gridX, 1);
                                                        t.editing->mnuPA->trigger();
                                                    },
                                                    {"N5", "N0", "N1", "N2", "N3", "N4", "N5"},
                                                    1},
                                           EditCase{"SingleCopyFromTheSourceAfterMultiCopy",
                                                    [](LibraryEditingTest& t) {
                                                        t.select(t.gridX, 3, 5);
                                                        t.editing->mnuC->trigger();
                                                        // The single copy now comes from the other grid,
                                                        // whose row 2 holds S1; it too must take the place
                                                        // of the earlier multiple copy.
                                                        t.click(t.gridY, 2);
                                                        t.editing->mnuC->trigger();
                                                        t.click(t.gridX, 1);
                                                        t.editing->mnuPA->trigger();
                                                    },
                                                    {"S1", "N0", "N1", "N2", "N3", "N4", "N5"},
                                                    1},
                                           EditCase{"PasteWithAnEmptyClipboardDoesNothing",
                                                    [](LibraryEditingTest& t) {
                                                        // A row is current but nothing has been copied, so
                                                        // only the empty clipboard can stop the paste.
                                                        t.click(t.gridX, 2);
                                                        t.editing->mnuPA->trigger();
                                                    },
                                                    {"N0", "N1", "N2", "N3", "N4", "N5"},
                                                    0},
                                           EditCase{"PasteWhileTheSourceIsFocusedDoesNothing",
                                                    [](LibraryEditingTest& t) {
                                                        // Copying from the source is allowed and fills the
                                                        // clipboard, so it is the focus on gridY that keeps
                                                        // the paste out of the library.
                                                        t.click(t.gridY, 1);
                                                        t.editing->mnuC->trigger();
                                                        t.editing->mnuPA->trigger();
                                                    },
                                                    {"N0", "N1", "N2", "N3", "N4", "N5"},
                                                    0},
                                           EditCase{"DeleteOfRowsFourToTwoSelectedUpwards",
                                                    [](LibraryEditingTest& t) {
                                                        // Row() is 2 and RowSel() is 4, so the range has to
                                                        // be put in order before N1, N2 and N3 are removed.
                                                        t.select(t.gridX, 2, 4);
                                                        t.editing->mnuDel->trigger();
                                                    },
                                                    {"N0", "N4", "N5"},
                                                    1},
                                           EditCase{"CutCopiesThenDeletes",
                                                    [](LibraryEditingTest& t) {
                                                        t.select(t.gridX, 2, 3);
                                                        t.editing->mnuCut->trigger();
                                                        // The cut leaves N0, N3, N4, N5, so row 4 is now N5
                                                        // and the two cut records land before it.
                                                        t.click(t.gridX, 4);
                                                        t.editing->mnuPA->trigger();
                                                    },
                                                    {"N0", "N3", "N4", "N1", "N2", "N5"},
                                                    1},
                                           EditCase{"DeleteWhileTheSourceIsFocusedDoesNothing",
                                                    [](LibraryEditingTest& t) {
                                                        // Gives the library a current row first, so that a
                                                        // missing row cannot be the reason why the delete
                                                        // and the cut do nothing.
                                                        t.click(t.gridX, 2);
                                                        t.click(t.gridY, 2);
                                                        t.editing->mnuDel->trigger();
                                                        t.editing->mnuCut->trigger();
                                                    },
                                                    {"N0", "N1", "N2", "N3", "N4", "N5"},
                                                    0},
                                           EditCase{"PasteIntoAnEmptyLibraryAppends",
                                                    [](LibraryEditingTest& t) {
                                                        t.contents.clear();
                                                        t.editing->refillLibrary();
                                                        t.click(t.gridY, 3);
                                                        t.editing->mnuC->trigger();
                                                        // An empty library has no row to click, so the focus
                                                        // is set directly. The first paste has no row to go
                                                        // before; the second finds one record there.
                                                        t.gridX->setFocus();
                                                        t.editing->mnuPA->trigger();
                                                        t.editing->mnuPA->trigger();
                                                    },
                                                    {"S2", "S2"},
                                                    1}),
                         [](const ::testing::TestParamInfo<EditCase>& info) { return info.param.what; });

TEST_F(LibraryEditingTest, SortIgnoresCaseAndOrdersEqualNamesByTheirPositionsAsText) {
    // Eleven records are needed for a position with two digits: the two equal names stand at
    // positions 2 and 10.
    contents = named(
        {"delta", "Bravo", "same", "alpha", "Charlie", "echo", "foxtrot", "golf", "hotel", "india", "same"});
    // The last byte marks each of the equal records with its old position, since their names
    // cannot tell them apart after the sort.
    contents[2][163] = 2;
    contents[10][163] = 10;
    editing->refillLibrary();
    editing->mnuSort->trigger();
    EXPECT_EQ(namesOf(contents), (QList<QByteArray>{"alpha", "Bravo", "Charlie", "delta", "echo", "foxtrot",
                                                    "golf", "hotel", "india", "same", "same"}));
    // "10" comes before "2" because the character '1' is less than '2', so the record from
    // position 10 ends up at 9 and the other at 10.
    EXPECT_EQ(int(contents[9][163]), 10) << "position 10 compares before position 2 as text";
    EXPECT_EQ(int(contents[10][163]), 2);
    EXPECT_EQ(gridX->cellText(1, 1), QStringLiteral("alpha     "));
    EXPECT_EQ(gridX->cellText(11, 0), QStringLiteral("10"));
    EXPECT_EQ(editing->LibraryChanged, 1) << "a sorted library is asked about before it is replaced";
}

// A drag in the number column from one row to another.
void dragNumbers(LibraryEditingTest& t, int from, int to) {
    QWidget* viewport = t.gridX->viewport();
    // Both points are used after both were measured, so the two rows must fit in the view
    // together; scrolling to the second would shift the first.
    const QPoint start = t.cellCentre(t.gridX, from, 0);
    const QPoint end = t.cellCentre(t.gridX, to, 0);
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    QTest::mouseMove(viewport, end);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, end);
}

TEST_F(LibraryEditingTest, DragInTheNumberColumnSwapsTwoRecords) {
    QString status;
    QObject::connect(editing, &X3LibraryEditing::statusText, [&](const QString& text) { status = text; });
    click(gridX, 1);
    // Rows 1 and 3 are entries 0 and 2. The records change places, while the number column keeps
    // counting from 0.
    dragNumbers(*this, 1, 3);
    EXPECT_EQ(namesOf(contents), (QList<QByteArray>{"N2", "N1", "N0", "N3", "N4", "N5"}));
    EXPECT_EQ(column(gridX, 1), (QStringList{"N2", "N1", "N0", "N3", "N4", "N5"}));
    EXPECT_EQ(column(gridX, 0), numbers(6)) << "the numbers stay";
    EXPECT_EQ(editing->LibraryChanged, 1);
    // Each name appears with its blanks up to 10 characters, which explains the wide gap before
    // the arrow and the blanks at the end.
    EXPECT_EQ(status, QStringLiteral(" N0         <-> N2        "));
}

TEST_F(LibraryEditingTest, SwapInAOneRecordLibraryChangesNothing) {
    contents = named({"ONLY"});
    editing->refillLibrary();
    // First a row swapped with itself, then with row 2, which lies past the only record. Neither
    // may touch the list or set the change flag.
    editing->SwapLibraryRows(1, 1);
    editing->SwapLibraryRows(1, 2);
    EXPECT_EQ(namesOf(contents), QList<QByteArray>{"ONLY"});
    EXPECT_EQ(editing->LibraryChanged, 0);
}

TEST_F(LibraryEditingTest, RenameStoresTheNameBlankFilledToTenCharacters) {
    bool closed = false;
    QObject::connect(editing, &X3LibraryEditing::renameBoxClosed, [&] { closed = true; });
    doubleClick(gridX, 2);
    // The box has to survive the rest of the double-click that opened it; closing at once would
    // commit before anything is typed.
    ASSERT_FALSE(closed);
    ASSERT_TRUE(editing->renameBoxShown());
    editing->ReText->selectAll();
    QTest::keyClicks(editing->ReText, QStringLiteral("Ab"));
    QTest::keyClick(editing->ReText, Qt::Key_Return);
    EXPECT_FALSE(editing->renameBoxShown());
    // Compares all 164 bytes, so a rename that disturbed anything behind the name would fail.
    EXPECT_EQ(contents[1], record("Ab"));
    EXPECT_EQ(contents[1].left(10), QByteArray("Ab        "));
    EXPECT_EQ(gridX->cellText(2, 1), QStringLiteral("Ab        "));
    EXPECT_EQ(editing->LibraryChanged, 1);

    doubleClick(gridX, 3);
    editing->ReText->selectAll();
    QTest::keyClicks(editing->ReText, QStringLiteral("ElevenChars"));
    EXPECT_EQ(editing->ReText->text(), QStringLiteral("ElevenChar")) << "the box takes 10 characters";
    gridY->setFocus(); // losing the focus commits
    EXPECT_EQ(contents[2].left(10), QByteArray("ElevenChar"));
}

// The box loses the focus as its window closes, and that commits the name typed so far; a box opened
// on another row by the program keeps what was typed on the first.
TEST_F(LibraryEditingTest, ClosingTheWindowOrOpeningAnotherRowCommitsTheNameTyped) {
    doubleClick(gridX, 2);
    editing->ReText->selectAll();
    QTest::keyClicks(editing->ReText, QStringLiteral("First"));
    // Opened by a call, so no click takes the focus from the box beforehand. The name typed for
    // row 2 must be stored in entry 1 before the box is filled with N3.
    editing->openRenameBox(gridX, 4);
    EXPECT_EQ(contents[1].left(10), QByteArray("First     "));
    EXPECT_EQ(editing->ReText->text(), QStringLiteral("N3        "));
    editing->ReText->selectAll();
    QTest::keyClicks(editing->ReText, QStringLiteral("Kept"));
    window->hide();
    // isVisible would already be false because the window is hidden. isVisibleTo looks only as far
    // up as the grid, so it turns false when the box itself has been closed.
    EXPECT_TRUE(testsupport::processEventsUntil([&] { return !editing->ReText->isVisibleTo(gridX); }));
    EXPECT_EQ(contents[3].left(10), QByteArray("Kept      "));
    EXPECT_EQ(gridX->cellText(4, 1), QStringLiteral("Kept      "));
}

TEST_F(LibraryEditingTest, RenameBoxOnlyForTheLibraryAndTheRamBanks) {
    // These sources refuse the box on a row that does hold a record; source 1, used in the next
    // test, accepts it.
    for (int source : {2, 3, 4, 5}) {
        editing->showSource(source, named({"S0", "S1"}));
        doubleClick(gridY, 1);
        EXPECT_FALSE(editing->renameBoxShown()) << "source " << source;
    }
    doubleClick(gridX, 0);
    EXPECT_FALSE(editing->renameBoxShown()) << "the header row holds no record";
}

// A renamed bank record is told each time, so every window that lists the bank (the main window's
// list, whichever bank it shows) follows it.
TEST_F(LibraryEditingTest, ABankRecordRenamedIsToldForTheWindowsThatListTheBank) {
    const QByteArray bankA = banks.bankBytes(0);
    // The second round reads bank B again after the first rename, so it starts from "Shown" and
    // must be told as a change of its own.
    for (const QString& name : {QStringLiteral("Shown"), QStringLiteral("Hidden")}) {
        QList<QByteArray> bankB;
        for (int position = 0; position < 100; ++position)
            bankB.append(banks.record(1, position));
        editing->showSource(1, bankB);
        doubleClick(gridY, 4);
        ASSERT_TRUE(editing->renameBoxShown());
        editing->ReText->selectAll();
        QTest::keyClicks(editing->ReText, name);
        QTest::keyClick(editing->ReText, Qt::Key_Return);
    }
    // Row 4 is position 3. The new name has to reach both the bank and the list the source grid
    // was filled from.
    EXPECT_EQ(banks.record(1, 3).left(10), QByteArray("Hidden    "));
    EXPECT_EQ(editing->SourceList[3], banks.record(1, 3));
    EXPECT_EQ(bankChangesTold, 2);
    EXPECT_EQ(banks.bankBytes(0), bankA) << "bank A is untouched";
    EXPECT_EQ(editing->LibraryChanged, 0) << "renaming a bank record leaves the library as it was";
}

TEST_F(LibraryEditingTest, EditMenuFollowsTheFocusedGrid) {
    struct Expect {
        bool paste, copy, cut, del, sort;
    };
    // Recomputes the state before reading it, because the test never opens the menu.
    auto state = [this] {
        editing->setEditMenuState();
        return Expect{editing->mnuPA->isEnabled(), editing->mnuC->isEnabled(), editing->mnuCut->isEnabled(),
                      editing->mnuDel->isEnabled(), editing->mnuSort->isEnabled()};
    };
    auto same = [](Expect a, Expect b) {
        return a.paste == b.paste && a.copy == b.copy && a.cut == b.cut && a.del == b.del && a.sort == b.sort;
    };
    // Focus without a click leaves the grid with no current row. Sort works on the whole list, so
    // it alone is enabled.
    gridX->setFocus();
    const Expect first = state();
    EXPECT_TRUE(same(first, {false, false, false, false, true}))
        << "no row, no clipboard " << first.paste << first.copy << first.cut << first.del << first.sort
        << gridX->Row();
    click(gridX, 2);
    // The commands are enabled as the menu opens, as they are shown.
    EXPECT_TRUE(same(state(), {false, true, true, true, true})) << "a row, no clipboard";
    editing->mnuC->trigger();
    EXPECT_TRUE(same(state(), {true, true, true, true, true}));
    // Takes one byte off the copied record, leaving 163 of 164, which must count as nothing to
    // paste.
    clipboard.chop(1);
    EXPECT_TRUE(same(state(), {false, true, true, true, true})) << "a clipboard shorter than a record";
    click(gridY, 1);
    EXPECT_TRUE(same(state(), {false, true, false, false, false}));
    // The frame marks the focused grid, so it has to leave gridX as it appears on gridY.
    EXPECT_EQ(gridY->frameShape(), QFrame::Box);
    EXPECT_EQ(gridX->frameShape(), QFrame::NoFrame);
}

TEST_F(LibraryEditingTest, CellsShowNumbersPicturesAndColours) {
    EXPECT_EQ(gridX->cellText(0, 1), QStringLiteral("  Program"));
    EXPECT_EQ(gridX->cellText(0, 2), QStringLiteral("Send"));
    EXPECT_EQ(gridX->cellText(0, 3), QStringLiteral("W"));
    // The library grid comes to 2910 twips and the source grid to 2660; the sum for the library
    // has an extra 250.
    EXPECT_EQ(gridX->widthTwips(), 390 + 1400 + 510 + 250 + 360);
    EXPECT_EQ(gridY->widthTwips(), 390 + 1400 + 510 + 360);
    EXPECT_TRUE(gridX->hasCellPicture(3, 2));
    EXPECT_TRUE(gridX->hasCellPicture(3, 3));
    EXPECT_EQ(gridX->item(3, 0)->foreground().color(), QColor(0, 0, 192));
    EXPECT_EQ(gridX->item(3, 2)->foreground().color(), QColor(128, 128, 128));
    click(gridX, 3);
    EXPECT_EQ(gridX->cellBackground(3, 1), QColor(128, 128, 128)) << "the current cell";
    // Leaving a cell gives it the light grey of a visited cell, so its background depends on the
    // clicks before.
    click(gridX, 4);
    EXPECT_EQ(gridX->cellBackground(3, 1), QColor(192, 192, 192)) << "a cell that was left";
}

TEST(LibraryRows, RemoveGridRowsKeepsRowAndEntryTogether) {
    X3LibraryGrid grid({});
    grid.Set_Bar();
    QList<QByteArray> list = named({"a", "b", "c", "d", "e"});
    // Five records and the header row.
    grid.setRowCount(6);
    for (int row = 1; row <= 5; ++row)
        grid.FillLibraryRow(list[row - 1], row);
    // First and last row are both 3, which removes entry 2, "c", and moves "d" up into row 3.
    halvane::RemoveGridRows(3, 3, grid, list);
    EXPECT_EQ(namesOf(list), (QList<QByteArray>{"a", "b", "d", "e"}));
    EXPECT_EQ(grid.cellText(3, 1).trimmed(), QStringLiteral("d"));
    // A stale range never removes the header or reads past the list.
    halvane::RemoveGridRows(0, 9, grid, list);
    // Four records are left here, so the range 0 to 9 has to shrink to rows 1 to 4, and the header
    // remains as the one row.
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(grid.rowCount(), 1);
}

} // namespace
