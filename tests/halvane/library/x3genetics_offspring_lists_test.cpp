/*
 * Runs the same kids list tests on both genetics windows: the right-button menu, auditions by
 * arrow key and the rename box. open() drives the window that the suite's parameter selects and
 * hands back its controls and data in a Genetics, so the test bodies need not know which window
 * they work on. The pointers in it reach the live window and the program's state, so a test reads
 * a change right after the event that made it. Tests start with 100 kids, kid 3 chosen and
 * auditions off, and one that needs auditions ticks the box itself.
 */
#include "halvane/data/X3Dumps.h"
#include "halvane/library/CombinationGeneticsWindow.h"
#include "halvane/library/ProgramGeneticsWindow.h"
#include "halvane/library/x3genetics_fixture.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/MenuClicks.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

namespace {

using halvane::forms;

// What the tests reach in either genetics window.
struct Genetics {
    halvane::X3OffspringList* Kids;
    QLineEdit* Text1;
    QMenu* kidsMenu;
    QAction* rename;
    QAction* renameAll;
    // Points at the window's own list and not at a copy, so name() sees a rename as soon as it is
    // made. It is good only while that window stays loaded.
    const QList<QByteArray>* kids;
    const halvane::X3KidChoice* kidChoice;
    QCheckBox* autoDump;
    QByteArray (*pack)(const QByteArray& record, int globalChannel);
};

// The program and the combination genetics window handle their kids alike.
class X3OffspringListsTest : public x3genetics::X3GeneticsTest,
                             public testing::WithParamInterface<const char*> {
protected:
    // The window opened from "&GENETICS" with bank A's records made the kids by "Transfer to Kids",
    // auditions off, and kid 3 chosen by a click.
    Genetics open() {
        Genetics g{};
        if (QByteArray(GetParam()) == "programs") {
            window->tbarPrograms->trigger();
            window->mnuGenetics->trigger();
            halvane::SndMut* w = forms().SndMut.get();
            // The program window needs bank A inserted in its parent list before the transfer; the
            // combination branch below transfers straight away.
            EXPECT_TRUE(testsupport::chooseMenuItem(w->mnuParent, w->mnuInsert[0]));
            EXPECT_TRUE(testsupport::chooseMenuItem(w->mnuParent, w->mnuTransfer));
            w->Check1->setChecked(false);
            w->Check2->setChecked(false);
            g = {w->Kids,
                 w->Text1,
                 w->mnuKids,
                 w->mnuKidRename,
                 w->mnuRenameAll,
                 &w->Mutants,
                 &halvane::state().ProgramKidChoice,
                 w->Check1,
                 halvane::X3PackProgramDump};
        } else {
            window->tbarCombis->trigger();
            window->mnuGenetics->trigger();
            halvane::CmbMut* w = forms().CmbMut.get();
            EXPECT_TRUE(testsupport::chooseMenuItem(w->mnuParent, w->mnuTransfer));
            w->Check1->setChecked(false);
            w->Check2->setChecked(false);
            g = {w->Kids,
                 w->Text1,
                 w->mnuKids,
                 w->mnuRename,
                 w->mnuRenameAll,
                 &w->Mutants,
                 &halvane::state().CombinationKidChoice,
                 w->Check1,
                 halvane::X3PackCombinationDump};
        }
        // Active, so that the focus moves as a user sees it.
        EXPECT_TRUE(testsupport::activateAndWait(g.Kids->window()));
        EXPECT_EQ(g.kids->size(), 100);
        EXPECT_TRUE(testsupport::clickListRow(g.Kids, 3));
        return g;
    }
    // The first ten bytes of a record are its name, padded with blanks.
    static QByteArray name(const Genetics& g, int kid) { return g.kids->at(kid).left(10); }
};

TEST_P(X3OffspringListsTest, TheRightButtonOpensTheKidsMenuAndLeavesTheChosenKid) {
    const Genetics g = open();
    // visualItemRect gives viewport coordinates, so the click goes to the viewport. Row 7 is not
    // the chosen row, so a right click that moved the choice would show up below.
    const QPoint kid7 = g.Kids->visualItemRect(g.Kids->item(7)).center();
    QTest::mouseClick(g.Kids->viewport(), Qt::RightButton, {}, kid7);
    EXPECT_TRUE(testsupport::waitUntil([&] { return g.kidsMenu->isVisible(); }));
    g.kidsMenu->hide();
    EXPECT_EQ(g.Kids->currentRow(), 3);
    EXPECT_EQ(g.kidChoice->pressed, 3);
}

TEST_P(X3OffspringListsTest, AnArrowKeyAuditionsTheKidItMovesToOnce) {
    const Genetics g = open();
    tickBox(g.autoDump);
    const struct {
        Qt::Key key;
        int kid;
    } cases[] = {{Qt::Key_Down, 4}, {Qt::Key_Up, 3}};
    // The cases depend on their order: Down goes from kid 3 to 4, and Up from there back to 3.
    // Received messages are cleared before each key, so exactly one dump in the list means one
    // audition for that move.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kid);
        x3->clearReceived();
        QTest::keyClick(g.Kids, c.key);
        ASSERT_EQ(g.Kids->currentRow(), c.kid);
        const QByteArray dump = g.pack(g.kids->at(c.kid), 0);
        QList<QByteArray> dumps;
        for (const QByteArray& message : sysexSent())
            if (message.size() == dump.size()) dumps.append(message);
        EXPECT_EQ(dumps, QList<QByteArray>{dump});
        EXPECT_EQ(g.kidChoice->pressed, 3); // the kid last pressed
    }
}

TEST_P(X3OffspringListsTest, TheRenameBoxClosesOnEscapeAndWhenTheFocusLeavesIt) {
    const Genetics g = open();
    const QByteArray third = name(g, 3);
    ASSERT_TRUE(testsupport::chooseMenuItem(g.kidsMenu, g.rename));
    ASSERT_TRUE(g.Text1->isVisible());
    EXPECT_EQ(g.Text1->text(), QString::fromLatin1(third).trimmed());
    QTest::keyClick(g.Text1, Qt::Key_Escape);
    EXPECT_FALSE(g.Text1->isVisible());
    EXPECT_EQ(name(g, 3), third);

    // A rename of one kid is in place as it is typed; a click on another kid ends it.
    ASSERT_TRUE(testsupport::chooseMenuItem(g.kidsMenu, g.rename));
    // Ctrl+A selects the old name, so the typing replaces it. "Ax" is then padded with eight
    // blanks to the ten characters of a name.
    QTest::keyClick(g.Text1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(g.Text1, QStringLiteral("Ax"));
    EXPECT_EQ(name(g, 3), QByteArray("Ax        "));
    // Noted before the click, because the text still in the box must not end up as the name of the
    // kid the click moves to.
    const QByteArray fifth = name(g, 5);
    ASSERT_TRUE(testsupport::clickListRow(g.Kids, 5));
    EXPECT_TRUE(testsupport::processEventsUntil([&] { return !g.Text1->isVisible(); }));
    EXPECT_EQ(name(g, 5), fifth);

    // "Rename All" stays open without the focus and renames every kid on Enter.
    ASSERT_TRUE(testsupport::chooseMenuItem(g.kidsMenu, g.renameAll));
    ASSERT_TRUE(testsupport::clickListRow(g.Kids, 6));
    // Lets a close caused by the lost focus happen before the check, which could otherwise pass
    // too early.
    testsupport::processPendingEvents();
    ASSERT_TRUE(g.Text1->isVisible());
    ASSERT_TRUE(testsupport::activateAndWait(g.Text1->window()));
    QTest::mouseClick(g.Text1, Qt::LeftButton);
    ASSERT_TRUE(testsupport::processEventsUntil([&] { return g.Text1->hasFocus(); }));
    QTest::keyClick(g.Text1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(g.Text1, QStringLiteral("Pad"));
    QTest::keyClick(g.Text1, Qt::Key_Return);
    EXPECT_FALSE(g.Text1->isVisible());
    // The typed name gets eight characters and the kid's number the last two: "Pad", five blanks,
    // "00".
    EXPECT_EQ(name(g, 0), QByteArray("Pad     00"));
    EXPECT_EQ(name(g, 99), QByteArray("Pad     99"));
    EXPECT_EQ(g.Kids->item(42)->text(), QStringLiteral("42  Pad     42"));
}

// The string picks the branch in open(): anything but "programs" opens the combination window.
INSTANTIATE_TEST_SUITE_P(BothWindows, X3OffspringListsTest, testing::Values("programs", "combinations"));

} // namespace
