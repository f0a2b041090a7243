/*
 * Tests the library windows, above all the one for programs: their layout, the file panel with its
 * name list, the keys that play the X3, renaming and drops. The tests load a window through the
 * shared forms, act on its widgets and compare positions, the shared library contents and the
 * messages sent. What the window reads while loading, such as pr_lib.ini, the files of its folder
 * or the library contents, is set up before show(). Positions are given in twips and turned into
 * pixels for the comparison.
 */
#include "halvane/library/EffectLibraryWindow.h"

#include "halvane/library/LibraryWindow.h"
#include "halvane/library/RecordLibraryWindows.h"
#include "halvane/play/x3play_fixture.h"
#include "support/common/HandTickedTimers.h"
#include "support/common/PictureChecks.h"

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFontMetrics>
#include <QMimeData>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

using forms::twipsToPixelsRounded;
using halvane::forms;
using halvane::state;
using x3play::hexList;

// The program library window, loaded as the main window's menu loads it.
class X3LibraryWindowTest : public x3play::X3PlayTest {
protected:
    // The call to sent() hands over the messages so far and empties the list, so what loading and
    // activating the window sent doesn't count in the test that follows.
    halvane::Lib_PR* show() {
        halvane::Lib_PR* window = forms().Lib_PR.get();
        window->showForm();
        testsupport::activateAndWait(window);
        sent();
        return window;
    }
    // The file stays empty, as the tests using it look at names and open none of them. It is
    // closed on return, when `file` goes out of scope.
    QString makeFile(const QString& name) {
        QFile file(QDir(folder.path()).filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return file.fileName();
    }
    // Each test gets a folder of its own, which is deleted with its content when the fixture goes.
    QTemporaryDir folder;
};

// The narrow "Send" and "W" columns keep their widths; their headings show whole in them.
TEST_F(X3LibraryWindowTest, EveryColumnHeadingShowsWhole) {
    halvane::Lib_PR* window = show();
    halvane::Lib_FX* effects = forms().Lib_FX.get();
    effects->showForm();
    for (halvane::X3LibraryGrid* grid : {window->GridX, window->GridY, effects->GridX, effects->GridY})
        for (int column = 0; column < grid->columnCount(); ++column) {
            // The headings are ordinary cells in row 0 of the grid, so the library's records start
            // at row 1. The text is measured with the cell's own font and has to fit in the
            // column's width less 8 pixels.
            const QTableWidgetItem* heading = grid->item(0, column);
            ASSERT_NE(heading, nullptr);
            EXPECT_LE(QFontMetrics(heading->font()).horizontalAdvance(heading->text()),
                      grid->columnWidth(column) - 8)
                << heading->text().toStdString();
        }
}

TEST_F(X3LibraryWindowTest, HiddenFilePanelMovesTheGridsToTheEdge) {
    halvane::Lib_PR* window = show();
    ASSERT_TRUE(window->FilePanelShown) << "the panel starts shown";
    const int shownWidth = window->width();
    EXPECT_EQ(window->GridX->x(), twipsToPixelsRounded(2400 + 220));
    window->mnuSF->trigger();
    EXPECT_FALSE(window->FilePanel->isVisible());
    EXPECT_EQ(window->GridX->x(), twipsToPixelsRounded(15));
    // Both widths are rounded to pixels before they are subtracted, as the window's two widths
    // are. Rounding the difference of 2605 twips once could come out a pixel off.
    EXPECT_EQ(shownWidth - window->width(),
              twipsToPixelsRounded(2620 + 5790 + 180) - twipsToPixelsRounded(15 + 5790 + 180))
        << "narrower by the panel's width + 205 twips";
    EXPECT_EQ(window->GridY->x(), twipsToPixelsRounded(15 + 2910 + 220));
}

TEST_F(X3LibraryWindowTest, LowWindowSpringsBackAndTheSplitterKeepsTheFolderList) {
    halvane::Lib_PR* window = show();
    // The test ticks Timer1 by calling Timer1_Timer itself, so it decides when the delayed work
    // happens and depends on no waiting time.
    testsupport::HandTickedTimers springBack{window->Timer1};
    window->resize(window->width(), 20);
    // This is checked before the tick: the lowest height is enforced by the resize itself, not by
    // the timer.
    EXPECT_EQ(window->outerHeightTwips(), 2610) << "measured from the outer edges";
    window->moveSplitterTo(0);
    window->Timer1_Timer();
    // The splitter was asked for position 0, but the folder list keeps at least 990 twips. The bar
    // and the name list then follow without gaps, each starting where the part above ends.
    EXPECT_EQ(window->Dir1->height(), twipsToPixelsRounded(990)) << "dragged to the very top";
    EXPECT_EQ(window->MoveBar->y(), window->Dir1->y() + window->Dir1->height());
    EXPECT_EQ(window->List1->y(), window->MoveBar->y() + window->MoveBar->height());
    // The tick ends the timer; left running, it would go on arranging the window over and over.
    EXPECT_FALSE(window->Timer1->isActive());
}

// The rules measure the window from its outer edges: the library grid ends just above the status
// bar, the bank panel over it, and the source grid above the panel, in every library window.
TEST_F(X3LibraryWindowTest, TheGridsReachDownToTheStatusBar) {
    show();
    // Brings the three windows to one shape, since the panel between the grids has another name in
    // the effect library than in the other two.
    struct Parts {
        halvane::X3LibraryFrame* window;
        QWidget* library;
        QWidget* source;
        QWidget* panel;
    };
    halvane::Lib_PR* programs = forms().Lib_PR.get();
    halvane::Lib_CB* combinations = forms().Lib_CB.get();
    halvane::Lib_FX* effects = forms().Lib_FX.get();
    const Parts windows[] = {
        {programs, programs->GridX, programs->GridY, programs->BkPanel},
        {combinations, combinations->GridX, combinations->GridY, combinations->BkPanel},
        {effects, effects->GridX, effects->GridY, effects->Panel},
    };
    for (const Parts& parts : windows) {
        SCOPED_TRACE(parts.window->windowTitle().toStdString());
        parts.window->showForm();
        // Two heights show that the distances hold while the window grows, and don't just happen
        // to fit one size.
        for (int height : {520, 700}) {
            parts.window->resize(parts.window->width(), height);
            testsupport::processPendingEvents();
            // The parts may sit in different parents, and y() counts from the parent. Mapping to
            // the window gives values that can be compared with each other.
            auto top = [&](QWidget* part) { return part->mapTo(parts.window, QPoint(0, 0)).y(); };
            auto bottom = [&](QWidget* part) { return top(part) + part->height(); };
            const int statusTop = parts.window->statusBar()->y();
            EXPECT_EQ(statusTop - bottom(parts.library), 1) << height;
            EXPECT_GE(statusTop - bottom(parts.panel), 0) << height;
            EXPECT_LE(statusTop - bottom(parts.panel), 4) << height;
            EXPECT_EQ(top(parts.panel) - bottom(parts.source), 2) << height;
        }
    }
}

// Arrow, Home, End and Page keys move in the name list, with the window's keys playing or not;
// moving chooses no file.
TEST_F(X3LibraryWindowTest, NavigationKeysMoveInTheNameList) {
    for (const char* name : {"a.npl", "b.npl", "c.npl", "d.npl", "e.npl"})
        makeFile(QString::fromLatin1(name));
    // The file names the start folder and is read when the window loads, so it has to be written
    // before show().
    writeHomeFile(QStringLiteral("pr_lib.ini"), folder.path().toLatin1() + "\r\n");
    halvane::Lib_PR* window = show();
    ASSERT_EQ(window->List1->count(), 5);
    // The box starts ticked, so the first pass uses it as it is and the second unticks it. The
    // order can't be turned round without changing the click below.
    for (bool ticked : {true, false}) {
        SCOPED_TRACE(ticked ? "keys play" : "keys do not play");
        if (!ticked)
            QTest::mouseClick(window->Check4, Qt::LeftButton, {}, QPoint(8, window->Check4->height() / 2));
        ASSERT_EQ(window->Check4->isChecked(), ticked);
        window->List1->setFocus();
        const struct {
            Qt::Key key;
            int row;
        } steps[] = {{Qt::Key_Home, 0}, {Qt::Key_Down, 1},   {Qt::Key_End, 4},
                     {Qt::Key_Up, 3},   {Qt::Key_PageUp, 0}, {Qt::Key_PageDown, 4}};
        for (const auto& step : steps) {
            QTest::keyClick(window->List1, step.key);
            EXPECT_EQ(window->List1->currentRow(), step.row) << step.key;
        }
        EXPECT_EQ(sent(), QList<QByteArray>{});
        EXPECT_TRUE(window->LibraryFilePath.isEmpty());
        EXPECT_TRUE(state().ProgramLibraryContents.isEmpty());
    }
}

TEST_F(X3LibraryWindowTest, NameListShowsTheStartFolderFilesWithoutExtension) {
    makeFile(QStringLiteral("alpha.npl"));
    makeFile(QStringLiteral("beta.npl"));
    makeFile(QStringLiteral("other.ncl"));
    writeHomeFile(QStringLiteral("pr_lib.ini"), folder.path().toLatin1() + "\r\n");
    halvane::Lib_PR* window = show();
    // The window keeps the folder in Qt's cleaned form, so the expected path is cleaned as well
    // before comparing, here and in the file written on unload.
    EXPECT_EQ(window->Dir1->path(), QDir::cleanPath(folder.path()));
    QStringList names;
    for (int row = 0; row < window->List1->count(); ++row)
        names.append(window->List1->item(row)->text());
    EXPECT_EQ(names, (QStringList{"alpha", "beta"}));
    window->unloadForm();
    EXPECT_EQ(readHomeFile(QStringLiteral("pr_lib.ini")), QDir::cleanPath(folder.path()).toLatin1() + "\r\n")
        << "the folder of the panel is remembered";
}

TEST_F(X3LibraryWindowTest, StartFolderThatIsGoneLeavesThePanelQuietly) {
    writeHomeFile(QStringLiteral("pr_lib.ini"), "/no/such/folder\r\n");
    halvane::Lib_PR* window = show();
    // A folder that can't be found is not taken over. The panel stays on some other folder, and
    // the file list has to name the same one, or the two would show different places.
    EXPECT_NE(window->Dir1->path(), QStringLiteral("/no/such/folder"));
    EXPECT_EQ(window->File1->path(), window->Dir1->path());
}

TEST_F(X3LibraryWindowTest, KeysPlayTheX3AsTheBoxSays) {
    halvane::Lib_PR* window = show();
    window->GridX->setFocus();
    QTest::keyClick(window->GridX, Qt::Key_X);
    // One key click is a press and a release, so it gives two messages: note 0x30 on with velocity
    // 0x64, then the same note off.
    EXPECT_EQ(sent(), hexList({"903064", "803000"})) << "ticked: the note key plays";

    QTest::mouseClick(window->Check4, Qt::LeftButton, {}, QPoint(8, window->Check4->height() / 2));
    ASSERT_FALSE(window->Check4->isChecked());
    // Unticking turns off the window's preview of keys, which is how keys typed in the grid reach
    // the X3. The name list plays without it, as the last check shows.
    EXPECT_FALSE(window->keyPreview());
    QTest::keyClick(window->GridX, Qt::Key_X);
    EXPECT_EQ(sent(), QList<QByteArray>{}) << "unticked: the grid keys play nothing";
    window->List1->setFocus();
    QTest::keyClick(window->List1, Qt::Key_X);
    EXPECT_EQ(sent(), hexList({"903064", "803000"})) << "the name list always plays";
}

TEST_F(X3LibraryWindowTest, RenameBoxTakesLettersAndPlaysNothing) {
    // A record has 164 bytes and starts with the ten characters of the name. The record is in
    // place before show(), so row 1, the first below the heading, exists when the box opens on it.
    state().ProgramLibraryContents = {QByteArray("Old       ").leftJustified(164, '\0')};
    halvane::Lib_PR* window = show();
    window->editing->openRenameBox(window->GridX, 1);
    QTest::keyClicks(window->editing->ReText, QStringLiteral("xz"));
    // The name with its padding already fills the ten characters, so the typed letters are refused
    // and the old text stays.
    EXPECT_EQ(window->editing->ReText->text(), QStringLiteral("Old       xz").left(10)) << "the box holds 10";
    window->editing->ReText->selectAll();
    QTest::keyClicks(window->editing->ReText, QStringLiteral("xz"));
    QTest::keyClick(window->editing->ReText, Qt::Key_Return);
    EXPECT_EQ(sent(), QList<QByteArray>{});
    // Return stores the name padded with blanks to ten characters again, so the bytes behind it
    // keep their places in the record.
    EXPECT_EQ(state().ProgramLibraryContents[0].left(10), QByteArray("xz        "));
    EXPECT_TRUE(window->keyPreview()) << "the keys play again once the box closes";
}

TEST_F(X3LibraryWindowTest, ScreenshotWithProgramsInBothGrids) {
    QList<QByteArray> records;
    for (const char* name : {"Piano 1", "Strings", "Brass Sect", "Synth Pad"})
        records.append(QByteArray(name).leftJustified(10, ' ').leftJustified(164, '\0'));
    state().ProgramLibraryContents = records;
    halvane::Lib_PR* window = show();
    QList<QByteArray> bankA;
    // The name is "Bank A " with 7 characters plus the position padded to 3, and 154 zero bytes
    // bring the record to the full 164.
    for (int position = 0; position < 100; ++position)
        bankA.append(QByteArray("Bank A ") + QByteArray::number(position).leftJustified(3, ' ') +
                     QByteArray(154, '\0'));
    window->editing->showSource(0, bankA);
    testsupport::processPendingEvents();
    const QString shots = QCoreApplication::applicationDirPath() + QStringLiteral("/x3library-screenshots");
    QDir().mkpath(shots);
    testsupport::expectPicture(window, shots + QStringLiteral("/frame.png"), {"Piano 1", "Synth Pad", "Bank A 0"});
}

TEST_F(X3LibraryWindowTest, DropsHandTheTextOrThePathsToTheWindow) {
    halvane::Lib_PR* window = show();
    struct Drop {
        halvane::X3LibraryGrid* grid;
        QMimeData* data;
        QString text;
        QStringList paths;
    };
    // The drag events don't take over their data, so the test keeps both objects until the events
    // are done and deletes them at the end.
    auto* control = new QMimeData;
    control->setText(QStringLiteral("alpha"));
    auto* files = new QMimeData;
    files->setUrls({QUrl::fromLocalFile(QStringLiteral("/x/one.npl")),
                    QUrl::fromLocalFile(QStringLiteral("/x/two.ncl"))});
    // The second drop expects an empty text although the first left "alpha", so a drop has to
    // replace both the text and the paths and not just the one it brings.
    const Drop drops[] = {
        {window->GridY, control, QStringLiteral("alpha"), {}},
        {window->GridX, files, QString(), {QStringLiteral("/x/one.npl"), QStringLiteral("/x/two.ncl")}},
    };
    for (const Drop& drop : drops) {
        const QPoint at = drop.grid->viewport()->rect().center();
        // The events go to the viewport, as Qt's scrolling views receive drags there and not on
        // the widget around it. The drop follows an accepted enter, as in a real drag.
        QDragEnterEvent enter(at, Qt::CopyAction, drop.data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(drop.grid->viewport(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent dropped(at, Qt::CopyAction, drop.data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(drop.grid->viewport(), &dropped);
        EXPECT_EQ(window->lastDropText, drop.text);
        EXPECT_EQ(window->lastDropPaths, drop.paths);
    }
    delete control;
    delete files;
}

} // namespace
