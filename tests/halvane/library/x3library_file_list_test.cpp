/*
 * Drives the file list window, the file search and the confirm window with mouse and key events,
 * on files of chosen lengths in a temporary folder. Most tests fill one of the lists in the shared
 * state, open a window on it and then compare both the rows on screen and the state, since the two
 * must stay in step. Messages and file dialogs are answered by responders, so a dialog choice has
 * to be queued before the command that asks for it. The search and confirm windows hold up the
 * call that opens them, so their checks are queued with runLater before that call. One test at the
 * end of the folder part calls the path and listing functions directly, without any window.
 */
#include "halvane/files/FolderListing.h"
#include "halvane/library/ConfirmWindow.h"
#include "halvane/library/FileListWindows.h"
#include "halvane/library/FolderLists.h"
#include "halvane/library/RecordLibraryWindows.h"
#include "halvane/main/x3edit_fixture.h"
#include "support/common/HeadlessWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

using halvane::forms;
using halvane::state;
using namespace x3edit;
using testsupport::runLater;

// The file list window, and the file search it opens, on files in a temporary folder.
class X3FileListTest : public X3EditTest {
protected:
    // Creates the parent folders as needed and fills the file with `length` equal bytes, because
    // the tests using it depend on length and not on content. The QFile closes as the function
    // returns, so the caller finds the full length on disk.
    QString makeFile(const QString& relative, qsizetype length) const {
        const QString path = QDir(files_.path()).filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(length, '\x01'));
        return path;
    }
    // Only builds a path, so it also serves for files that must not exist or do not exist yet.
    // Without an argument it gives the temporary folder itself. The cleaned form lets it be
    // compared as text with the paths the windows show.
    QString folder(const QString& relative = QString()) const {
        return QDir::cleanPath(QDir(files_.path()).filePath(relative));
    }

    // Shows the file list of `tag`, as the library windows' "X3 File List" do.
    halvane::FileL* showFileList(const QString& tag) {
        // There is one file list window, shared by all tags, and the tag decides which list it
        // shows and which library it loads into. It is therefore set before the window is shown.
        halvane::FileL* window = forms().FileL.get();
        window->Tag = tag;
        window->showForm();
        testsupport::processPendingEvents();
        return window;
    }
    // Sends the click to the viewport, since visualItemRect gives its rectangle in viewport
    // coordinates. The row must exist.
    static void clickRow(QListWidget* list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                          list->visualItemRect(list->item(row)).center());
    }
    static QStringList rows(const QListWidget* list) {
        QStringList texts;
        for (int row = 0; row < list->count(); ++row)
            texts.append(list->item(row)->text());
        return texts;
    }

    // Opens the search from the file list's "&Search", runs `whileOpen` in it and closes it.
    void withSearch(halvane::FileL* fileList, const std::function<void(halvane::WinSeek&)>& whileOpen) {
        // Stays false if the callback never runs or the window is not loaded. An ASSERT in the
        // lambda leaves only the lambda, so this flag is what makes the outer test notice.
        bool ran = false;
        // Queued before the click below, which returns only after the search window has closed.
        // The references captured here stay valid for that reason.
        runLater([&] {
            ASSERT_TRUE(forms().WinSeek.isLoaded());
            whileOpen(*forms().WinSeek.get());
            ran = true;
            // Closes the window even when an ASSERT has ended `whileOpen` early; otherwise the
            // click that opened it would not return. `whileOpen` may also have closed it already,
            // hence the check.
            if (forms().WinSeek.isLoaded()) forms().WinSeek->cmdExit->click();
        });
        QTest::mouseClick(fileList->cmdSearch, Qt::LeftButton);
        EXPECT_TRUE(ran);
        // The window must be unloaded and not merely hidden, so that the next search starts with a
        // fresh one.
        EXPECT_FALSE(forms().WinSeek.isLoaded());
    }

    // A folder with the subfolders a and b, one "*.npl" file in each and one of its own, a file of
    // another kind, and a link back to itself that the search must not follow.
    void makeTree() {
        makeFile(QStringLiteral("top/a/one.npl"), 164);
        makeFile(QStringLiteral("top/b/two.npl"), 164);
        makeFile(QStringLiteral("top/own.npl"), 164);
        makeFile(QStringLiteral("top/b/other.ncl"), 164);
        // Comes last because top exists only once a file has been made in it. A search that
        // followed the link would meet the same files again under top/loop.
        QFile::link(folder(QStringLiteral("top")), folder(QStringLiteral("top/loop")));
    }
    // Starts the search in `start`, choosing the folder as the user does in the folder list.
    static void searchFrom(halvane::WinSeek& seek, const QString& start) {
        // After setPath no other folder is highlighted, so a single press starts the search. A
        // failing ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(seek.dirList->setPath(start));
        QTest::mouseClick(seek.cmdSearch, Qt::LeftButton);
    }

    // Each test gets its own fixture object and so its own empty folder, which is deleted with it.
    // This is not `files`, which holds the queued answers for file dialogs.
    QTemporaryDir files_;
};

// The cases run in order on one open window, and each starts from the list the one before it left:
// four entries, then three, then two. The file under test is therefore at row 0 each time.
TEST_F(X3FileListTest, LoadDropsAMissingOrShortFileAndHandsAnotherToItsLibrary) {
    const QString gone = folder(QStringLiteral("gone.npl"));
    // 79 and 80 lie on either side of the limit: at 79 bytes the list treats the file like a
    // missing one and drops it, at 80 it passes it on to the library.
    const QString short79 = makeFile(QStringLiteral("short.npl"), 79);
    const QString ok80 = makeFile(QStringLiteral("ok.npl"), 80);
    const QString one = makeFile(QStringLiteral("one.npl"), 164);
    forms().Lib_PR.get(); // the library reads its list file as it loads
    // Set after the library has loaded, so that reading its own list file cannot replace these
    // entries.
    state().ProgramLibraryFileList = {gone, short79, ok80, one};
    halvane::FileL* window = showFileList(QStringLiteral("PRG"));
    ASSERT_EQ(rows(window->List1), (QStringList{gone, short79, ok80, one}));
    EXPECT_FALSE(window->cmdLoad->isEnabled());

    const struct {
        QString path;
        QString message; // empty: loaded without a word
        // Expected in the state and in the rows alike, also for the refused file, whose entry
        // stays.
        QStringList left;
    } cases[] = {
        {gone, QStringLiteral("Can't Find\r\n") + gone, {short79, ok80, one}},
        {short79, QStringLiteral("Can't Find\r\n") + short79, {ok80, one}},
        // Long enough to hand over; the library itself refuses it and keeps its entry.
        {ok80, QStringLiteral("No Programs Loaded!"), {ok80, one}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        messages.requests.clear();
        clickRow(window->List1, 0);
        ASSERT_TRUE(window->cmdLoad->isEnabled());
        QTest::mouseClick(window->cmdLoad, Qt::LeftButton);
        EXPECT_EQ(messages.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(state().ProgramLibraryFileList, c.left);
        EXPECT_EQ(rows(window->List1), c.left);
        // The choice is gone after each attempt, whether the entry was dropped or kept, so the
        // next round has to click a row again.
        EXPECT_FALSE(window->cmdLoad->isEnabled());
    }
    EXPECT_TRUE(forms().Lib_PR->LibraryFilePath.isEmpty());
    messages.requests.clear();
    // Row 1, because the refused 80-byte file still holds row 0.
    clickRow(window->List1, 1);
    QTest::mouseClick(window->cmdLoad, Qt::LeftButton);
    EXPECT_TRUE(messages.requests.empty());
    EXPECT_EQ(forms().Lib_PR->LibraryFilePath, one);
    EXPECT_EQ(state().ProgramLibraryContents.size(), 1);
    EXPECT_TRUE(forms().Lib_CB->LibraryFilePath.isEmpty());
}

TEST_F(X3FileListTest, EachKindLoadsIntoItsOwnLibrary) {
    // The ending fits no library on purpose: the effect library still takes the file, because the
    // tag of the list decides where it goes.
    const QString file = makeFile(QStringLiteral("lib.any"), 109);
    const QString combinations = makeFile(QStringLiteral("two.ncl"), 272);
    forms().Lib_PR.get();
    forms().Lib_CB.get();
    state().CombinationLibraryFileList = {combinations};
    // The list has an entry but no row is chosen, so the press must not fall back on the first
    // one.
    QTest::mouseClick(showFileList(QStringLiteral("CMB"))->cmdLoad, Qt::LeftButton); // nothing chosen
    EXPECT_TRUE(forms().Lib_CB->LibraryFilePath.isEmpty());
    clickRow(forms().FileL->List1, 0);
    QTest::mouseClick(forms().FileL->cmdLoad, Qt::LeftButton);
    EXPECT_EQ(forms().Lib_CB->LibraryFilePath, combinations);

    state().X3EffectLibraryFileList = {file};
    // The same window is used again for another tag, so it is hidden first to make the next
    // showForm a real showing.
    forms().FileL->hideForm();
    clickRow(showFileList(QStringLiteral("FX"))->List1, 0);
    QTest::mouseClick(forms().FileL->cmdLoad, Qt::LeftButton);
    EXPECT_EQ(forms().Lib_FX->LibraryFilePath, file);
    EXPECT_TRUE(forms().Lib_PR->LibraryFilePath.isEmpty());
    EXPECT_TRUE(messages.requests.empty());
}

// The list open for the program library shows a library file that library loads or saves while the
// list is up, first, at once: the user can pick it without opening the list again.
TEST_F(X3FileListTest, TheListShowsAFileItsLibraryLoadsOrSavesMeanwhile) {
    const QString known = makeFile(QStringLiteral("known.npl"), 164);
    const QString loaded = makeFile(QStringLiteral("loaded.npl"), 328);
    const QString saved = folder(QStringLiteral("saved.npl"));
    halvane::Lib_PR* library = forms().Lib_PR.get();
    state().ProgramLibraryFileList = {known};
    halvane::FileL* fileList = showFileList(QStringLiteral("PRG"));
    ASSERT_EQ(rows(fileList->List1), QStringList{known});

    // The dialog's answer must be waiting before the menu command runs, as the command asks for
    // the file at once.
    files.queueChoice(loaded);
    library->mnuLoad->trigger();
    // The newest file goes in front: known becomes loaded, known, and the save below makes it
    // saved, loaded, known. The window is not shown again in between.
    EXPECT_EQ(rows(fileList->List1), (QStringList{loaded, known}));

    files.queueChoice(saved);
    library->mnuSaveAs->trigger();
    ASSERT_TRUE(QFileInfo::exists(saved));
    EXPECT_EQ(rows(fileList->List1), (QStringList{saved, loaded, known}));
    // Row 0 is the entry just added, so this shows that a row that arrived while the window was
    // open can be chosen like the others.
    clickRow(fileList->List1, 0);
    EXPECT_TRUE(fileList->cmdLoad->isEnabled());
    EXPECT_TRUE(messages.requests.empty());
}

TEST_F(X3FileListTest, AllDataFilesLoadOnlyAtTheirExactLength) {
    // One byte short of the length that is accepted. Unlike a short library file, it is passed
    // over without a message and its entry stays in the list.
    const QString tooShort = makeFile(QStringLiteral("short._x3"), 61707);
    const QString whole = makeFile(QStringLiteral("whole._x3"), 61708); // any content will do
    // This list comes from a file in the home folder, one path per line, so it has to be written
    // before the list is opened.
    writeHomeFile(QStringLiteral("all_lib.ini"), (tooShort + "\r\n" + whole + "\r\n").toLatin1());
    // `window` is the fixture's main window here. Tests that call their file list `window` hide it
    // with that local.
    window->mnuFileList->trigger();
    halvane::FileL* fileList = forms().FileL.get();
    ASSERT_EQ(rows(fileList->List1), (QStringList{tooShort, whole}));
    // A marker text: if it is still there after the first load, the status line was not touched.
    window->Stat[0]->setText(QStringLiteral("before"));

    clickRow(fileList->List1, 0);
    QTest::mouseClick(fileList->cmdLoad, Qt::LeftButton);
    EXPECT_EQ(stat0(), QStringLiteral("before"));
    EXPECT_TRUE(messages.requests.empty());
    EXPECT_EQ(state().AllDataFileList, (QStringList{tooShort, whole}));

    clickRow(fileList->List1, 1);
    QTest::mouseClick(fileList->cmdLoad, Qt::LeftButton);
    EXPECT_EQ(stat0(), QStringLiteral(" Loaded - ") + whole + QStringLiteral(" - All Data"));
    EXPECT_TRUE(messages.requests.empty());
}

TEST_F(X3FileListTest, DeleteDropsTheChosenEntryAndChoosesTheOneThatMovesUp) {
    forms().Lib_PR.get();
    // None of these files exists, which does not matter, since Delete works on the entries and not
    // on the files.
    state().ProgramLibraryFileList = {"/x/1.npl", "/x/2.npl", "/x/3.npl"};
    halvane::FileL* window = showFileList(QStringLiteral("PRG"));

    clickRow(window->List1, 1);
    QTest::keyClick(window->List1, Qt::Key_Delete);
    EXPECT_EQ(state().ProgramLibraryFileList, (QStringList{"/x/1.npl", "/x/3.npl"}));
    EXPECT_EQ(rows(window->List1), (QStringList{"/x/1.npl", "/x/3.npl"}));
    // The third entry has moved from row 2 to row 1 and is chosen there, so a second Delete needs
    // no click and removes it.
    EXPECT_EQ(window->List1->currentRow(), 1);
    EXPECT_TRUE(window->cmdLoad->isEnabled());

    // The last entry: nothing is chosen afterwards, and "Load" has nothing to load.
    QTest::keyClick(window->List1, Qt::Key_Delete);
    EXPECT_EQ(state().ProgramLibraryFileList, QStringList{"/x/1.npl"});
    EXPECT_EQ(window->List1->selectedItems().size(), 0);
    EXPECT_FALSE(window->cmdLoad->isEnabled());
    // With no row chosen the press must do nothing, and the library path stays empty.
    QTest::mouseClick(window->cmdLoad, Qt::LeftButton);
    EXPECT_TRUE(forms().Lib_PR->LibraryFilePath.isEmpty());

    // Other keys do nothing.
    clickRow(window->List1, 0);
    QTest::keyClick(window->List1, Qt::Key_Backspace);
    QTest::keyClick(window->List1, Qt::Key_A);
    EXPECT_EQ(state().ProgramLibraryFileList, QStringList{"/x/1.npl"});
}

TEST_F(X3FileListTest, TheListFillsTheWindowAboveARowOfButtons) {
    halvane::FileL* window = showFileList(QStringLiteral("ALL"));
    // The width asked for is 200, but the window's minimum holds it at 320.
    window->resize(200, 300); // narrower than the window may be
    testsupport::processPendingEvents();
    EXPECT_EQ(window->width(), 320);
    window->resize(600, 400);
    testsupport::processPendingEvents();
    const QRect list = window->List1->geometry();
    const QSize inner = window->centralWidget()->size();
    // With an inner width of 600, for example, the list is 588 wide, and 60 of the inner height
    // remain for the buttons and the gaps.
    EXPECT_EQ(list.width(), inner.width() - 12);
    EXPECT_EQ(list.height(), inner.height() - 60);
    EXPECT_EQ(window->cmdExit->geometry().right(), list.right());
    // QRect's bottom() and right() give the last pixel inside, so 1 is added before the gap of 6.
    // If the list ends at pixel 299, the buttons start at 306.
    EXPECT_EQ(window->cmdLoad->y(), list.bottom() + 1 + 6);
    EXPECT_EQ(window->cmdSearch->geometry().right() + 1 + 6, window->cmdExit->x());
    EXPECT_EQ(window->cmdLoad->geometry().right() + 1 + 6, window->cmdSearch->x());

    state().AllDataFileList = {"/music/x3/one._x3", "/music/x3/two._x3"};
    window->FileL_Activate();
    // The pictures are for people to look at; the test checks only that they can be written. They
    // lie beside the test program and so outlast the temporary folder.
    const QString shots = QCoreApplication::applicationDirPath() + QStringLiteral("/x3library-screenshots");
    ASSERT_TRUE(QDir().mkpath(shots));
    window->resize(480, 300);
    testsupport::processPendingEvents();
    EXPECT_TRUE(window->grab().save(shots + QStringLiteral("/filel.png")));
}

// The search goes through subfolders before a folder's own files and takes the subfolders from
// last to first. In the tree of makeTree that gives b, then a, then top itself. The file of the
// other kind and the link must not show up.
TEST_F(X3FileListTest, SearchListsDeeperFilesFirstSubfoldersFromTheLast) {
    makeTree();
    state().ProgramLibraryFileList.clear();
    halvane::FileL* fileList = showFileList(QStringLiteral("PRG"));
    const QString shots = QCoreApplication::applicationDirPath() + QStringLiteral("/x3library-screenshots");
    ASSERT_TRUE(QDir().mkpath(shots));
    withSearch(fileList, [&](halvane::WinSeek& seek) {
        EXPECT_EQ(seek.Tag, QStringLiteral("PRG"));
        EXPECT_EQ(seek.windowTitle(), QStringLiteral("Find: *.npl Program Library "));
        EXPECT_EQ(seek.txtSearchSpec->count(), 2);
        EXPECT_EQ(seek.txtSearchSpec->itemText(1), QStringLiteral("*._x3 X3 All Data File"));
        EXPECT_TRUE(seek.picCriteria->isVisible());
        EXPECT_FALSE(seek.picResults->isVisible());
        EXPECT_FALSE(seek.cmdAdd->isEnabled());
        ASSERT_TRUE(seek.dirList->setPath(folder(QStringLiteral("top"))));
        EXPECT_TRUE(seek.grab().save(shots + QStringLiteral("/winseek-criteria.png")));

        // A folder only highlighted is opened by "&Search", which searches at the next press.
        ASSERT_EQ(seek.dirList->item(2)->text(), QStringLiteral("b"));
        // Row 0 leads up, so a and b follow at rows 1 and 2. The click only highlights b, and the
        // path is still top.
        clickRow(seek.dirList, 2);
        QTest::mouseClick(seek.cmdSearch, Qt::LeftButton);
        EXPECT_EQ(seek.dirList->path(), folder(QStringLiteral("top/b")));
        EXPECT_EQ(seek.lstFoundFiles->count(), 0);
        EXPECT_TRUE(seek.picCriteria->isVisible());
        // The list beside the folders already applies the pattern, so other.ncl in the same folder
        // is left out.
        EXPECT_EQ(seek.filList->fileNames(), QStringList{"two.npl"});
        // A right double-click leads nowhere; a double-click on the first entry leads up (the
        // toolkit's double-click follows a press).
        const QPoint up = seek.dirList->visualItemRect(seek.dirList->item(0)).center();
        QTest::mouseClick(seek.dirList->viewport(), Qt::RightButton, Qt::NoModifier, up);
        testsupport::doubleClick(seek.dirList->viewport(), Qt::RightButton, Qt::NoModifier, up);
        EXPECT_EQ(seek.dirList->path(), folder(QStringLiteral("top/b")));
        clickRow(seek.dirList, 0);
        testsupport::doubleClick(seek.dirList->viewport(), Qt::LeftButton, Qt::NoModifier,
                           seek.dirList->visualItemRect(seek.dirList->item(0)).center());
        EXPECT_EQ(seek.dirList->path(), folder(QStringLiteral("top")));

        QTest::mouseClick(seek.cmdSearch, Qt::LeftButton);
        EXPECT_EQ(rows(seek.lstFoundFiles), (QStringList{folder(QStringLiteral("top/b/two.npl")),
                                                         folder(QStringLiteral("top/a/one.npl")),
                                                         folder(QStringLiteral("top/own.npl"))}));
        EXPECT_EQ(seek.lblCount->text(), QStringLiteral(" 3"));
        EXPECT_EQ(seek.SSPan->text(), QStringLiteral(" 3 Files Found."));
        // One button does both jobs: its text tells whether the next press searches or goes back
        // to choosing.
        EXPECT_EQ(seek.cmdSearch->text(), QStringLiteral("&Reset"));
        EXPECT_EQ(seek.cmdExit->text(), QStringLiteral("E&xit"));
        // The search moves the folder list along through the tree, so it has to put the starting
        // folder back at the end.
        EXPECT_EQ(seek.dirList->path(), folder(QStringLiteral("top")));
        EXPECT_TRUE(seek.picResults->isVisible());
        EXPECT_FALSE(seek.picCriteria->isVisible());
        EXPECT_TRUE(seek.grab().save(shots + QStringLiteral("/winseek-results.png")));

        // "&Reset" goes back to choosing; the status keeps the last result.
        QTest::mouseClick(seek.cmdSearch, Qt::LeftButton);
        EXPECT_EQ(seek.lstFoundFiles->count(), 0);
        // The empty count is a bare "0", while a count of found files has a space in front, as in
        // " 3".
        EXPECT_EQ(seek.lblCount->text(), QStringLiteral("0"));
        EXPECT_TRUE(seek.picCriteria->isVisible());
        EXPECT_EQ(seek.cmdSearch->text(), QStringLiteral("&Search"));
        // Reset returns to the program's current folder and not to the one last searched.
        EXPECT_EQ(seek.dirList->path(), QDir::cleanPath(QDir::currentPath()));
        EXPECT_EQ(seek.SSPan->text(), QStringLiteral(" 3 Files Found."));

        // Another search text, another pattern.
        seek.txtSearchSpec->setCurrentIndex(1);
        EXPECT_EQ(seek.windowTitle(), QStringLiteral("Find: *._x3 X3 All Data File"));
        EXPECT_EQ(seek.filList->pattern(), QStringLiteral("*._x3"));
    });
    EXPECT_TRUE(messages.requests.empty());
}

TEST_F(X3FileListTest, AFolderThatCannotBeOpenedIsPassedOverAndCancelStopsBeforeTheNextFolder) {
    makeTree();
    halvane::FileL* fileList = showFileList(QStringLiteral("PRG"));
    const QString b = folder(QStringLiteral("top/b"));
    const QString a = folder(QStringLiteral("top/a"));

    // At the folder's own turn, as the search enters it, something acts: once per turn.
    const auto atFolder = [](halvane::WinSeek& seek, const QString& path, std::function<void()> act) {
        // A timer with interval 0 fires whenever events are processed, so it can look at the
        // folder while the search is still running. The window owns it, so it cannot outlive the
        // search.
        auto* watch = new QTimer(&seek);
        watch->setInterval(0);
        // `path` and `act` are copied because atFolder has returned long before the timer fires.
        // The window may be captured by reference, as it owns the timer.
        QObject::connect(watch, &QTimer::timeout, watch, [&seek, path, act, watch] {
            if (seek.dirList->path() != path) return;
            // Stopped before acting, because the action may process events itself and would then
            // be entered a second time.
            watch->stop();
            act();
        });
        watch->start();
    };
    // All cases share one tree, so the one that deletes b has to be last: the second case still
    // needs the file in b. Cancel at a keeps what b gave, but neither a's file nor top's own.
    const struct {
        const char* name;
        QString folder;
        bool removeIt; // else "Cancel" is pressed
        QStringList found;
    } cases[] = {
        {"Cancel in the first folder", folder(QStringLiteral("top")), false, {}},
        {"Cancel as a is entered", a, false, {folder(QStringLiteral("top/b/two.npl"))}},
        // Removed as the search enters it: root meets this as any user does.
        {"b goes away",
         b,
         true,
         {folder(QStringLiteral("top/a/one.npl")), folder(QStringLiteral("top/own.npl"))}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        withSearch(fileList, [&](halvane::WinSeek& seek) {
            // Set up before the search starts, since the search runs entirely inside the press in
            // searchFrom. While it runs, the exit button is the one that cancels.
            atFolder(seek, c.folder, [&] {
                if (c.removeIt)
                    QDir(c.folder).removeRecursively();
                else
                    QTest::mouseClick(seek.cmdExit, Qt::LeftButton);
            });
            searchFrom(seek, folder(QStringLiteral("top")));
            EXPECT_EQ(rows(seek.lstFoundFiles), c.found);
            EXPECT_EQ(seek.SSPan->text(), QStringLiteral(" %1 Files Found.").arg(c.found.size()));
            EXPECT_EQ(seek.lblCount->text(),
                      c.found.isEmpty() ? QStringLiteral("0") : QStringLiteral(" %1").arg(c.found.size()));
            // A cancelled search ends like a full one, with its results shown and the button ready
            // to reset.
            EXPECT_EQ(seek.cmdSearch->text(), QStringLiteral("&Reset"));
        });
    }
    EXPECT_TRUE(messages.requests.empty());
}

TEST_F(X3FileListTest, AddPutsTheChosenFilesInFrontAndKeepsKnownOnesWhereTheyAre) {
    makeTree();
    const QString one = folder(QStringLiteral("top/a/one.npl"));
    const QString two = folder(QStringLiteral("top/b/two.npl"));
    const QString own = folder(QStringLiteral("top/own.npl"));
    // One of the files to be found is already in the list, in front of an entry the search will
    // not find.
    state().ProgramLibraryFileList = {one, "/old.npl"};
    halvane::FileL* fileList = showFileList(QStringLiteral("PRG"));
    withSearch(fileList, [&](halvane::WinSeek& seek) {
        searchFrom(seek, folder(QStringLiteral("top")));
        ASSERT_EQ(rows(seek.lstFoundFiles), (QStringList{two, one, own}));
        clickRow(seek.lstFoundFiles, 0);
        EXPECT_TRUE(seek.cmdAdd->isEnabled());
        // Control adds the row to the selection; a plain click would replace it.
        clickRow(seek.lstFoundFiles, 1, Qt::ControlModifier);
        clickRow(seek.lstFoundFiles, 2, Qt::ControlModifier);
        QTest::mouseClick(seek.cmdAdd, Qt::LeftButton);
        EXPECT_TRUE(forms().WinSeek->isVisible()); // the search stays open
    });
    // The files go in one at a time, each to the front: two gives two, one, old; one is known and
    // stays; own gives own, two, one, old. New files thus end up in reverse order of the results.
    EXPECT_EQ(state().ProgramLibraryFileList, (QStringList{own, two, one, "/old.npl"}));
    // The file list behind the search follows the change without being opened again.
    EXPECT_EQ(rows(fileList->List1), state().ProgramLibraryFileList);
}

TEST_F(X3FileListTest, AnAllDataFileFoundForTheEffectLibraryGoesToItsSourceList) {
    makeFile(QStringLiteral("fx/data._x3"), 61708);
    state().X3EffectLibraryFileList.clear();
    bool ran = false;
    // Done by hand and not with withSearch, because this search is opened directly and no file
    // list takes part.
    runLater([&] {
        halvane::WinSeek& seek = *forms().WinSeek.get();
        // This tag offers a single search text, where the program library offers two.
        EXPECT_EQ(seek.txtSearchSpec->count(), 1);
        searchFrom(seek, folder(QStringLiteral("fx")));
        clickRow(seek.lstFoundFiles, 0);
        QTest::mouseClick(seek.cmdAdd, Qt::LeftButton);
        ran = true;
        seek.cmdExit->click();
    });
    halvane::X3ShowFileSearch(QStringLiteral("FXB"));
    EXPECT_TRUE(ran);
    // The file becomes the library's source, shown by the label's tooltip and the 400 entries, and
    // must not land in the list of library files.
    EXPECT_EQ(forms().Lib_FX->label->toolTip(), folder(QStringLiteral("fx/data._x3")));
    EXPECT_EQ(forms().Lib_FX->SourceList().size(), 400);
    EXPECT_TRUE(state().X3EffectLibraryFileList.isEmpty());
}

// Needs no fixture, since these functions take their folder as an argument and open no window.
TEST(X3FolderListing, PathsJoinWithOneSlashAndListsLeaveLinksOut) {
    const struct {
        const char* folder;
        const char* name;
        const char* path;
    } joins[] = {
        {"/", "x.npl", "/x.npl"}, {"/music", "x.npl", "/music/x.npl"}, {"/music/", "x.npl", "/music/x.npl"}};
    for (const auto& j : joins)
        EXPECT_EQ(halvane::X3PathInFolder(j.folder, j.name), QString::fromLatin1(j.path));

    QTemporaryDir temp;
    const QDir top(temp.path());
    // Made out of order, so that the sorted result below cannot come from the order of creation.
    for (const char* sub : {"b", "A", "c"})
        ASSERT_TRUE(top.mkpath(QString::fromLatin1(sub)));
    for (const char* file : {"z.NPL", "y.npl", "x.ncl"}) {
        QFile made(top.filePath(QString::fromLatin1(file)));
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(temp.path(), top.filePath(QStringLiteral("loop"))));
    EXPECT_EQ(halvane::X3Subfolders(temp.path()), (QStringList{"A", "b", "c"}));
    // The pattern ignores case, so z.NPL matches "*.npl", while x.ncl does not.
    EXPECT_EQ(halvane::X3MatchingFiles(temp.path(), QStringLiteral("*.npl")),
              (QStringList{"y.npl", "z.NPL"}));
    // A folder that cannot be listed gives no value at all, which is different from an empty list.
    // A missing folder and a plain file used as a folder both count.
    EXPECT_FALSE(halvane::X3Subfolders(top.filePath(QStringLiteral("none"))).has_value());
    EXPECT_FALSE(
        halvane::X3MatchingFiles(top.filePath(QStringLiteral("y.npl")), QStringLiteral("*")).has_value());

    const QStringList roots = halvane::X3DriveRoots();
    ASSERT_FALSE(roots.isEmpty());
    EXPECT_EQ(roots.first(), QStringLiteral("/"));
    // The longest root that holds the path wins, and only whole folder names count. "/media/c" is
    // also the start of this text but not a folder above it; in the same way "/media/cardboard"
    // belongs to "/" and not to "/media/card".
    EXPECT_EQ(halvane::X3DriveOf(QStringLiteral("/media/card/x"), {"/", "/media/card", "/media/c"}),
              "/media/card");
    EXPECT_EQ(halvane::X3DriveOf(QStringLiteral("/media/cardboard"), {"/", "/media/card"}), "/");
}

// The confirm window itself, in front of the test's message responder.
class X3ConfirmTest : public X3FileListTest {
protected:
    // The base class goes first, as the presenter it leaves in place is the one to wrap. Setting
    // an empty presenter hands back the current one, which the confirm window's presenter then
    // needs for the messages it passes on.
    void SetUp() override {
        X3FileListTest::SetUp();
        m_previous = forms::setMessagePresenter({});
        forms::setMessagePresenter(halvane::confirmWindowPresenter(m_previous));
    }
    // The old presenter is put back before the base class tears down, so that it finds what it had
    // set up.
    void TearDown() override {
        forms::setMessagePresenter(m_previous);
        X3FileListTest::TearDown();
    }

private:
    forms::MessagePresenter m_previous;
};

TEST_F(X3ConfirmTest, CancelGivesZeroOkAndEnterGiveOne) {
    const struct {
        const char* name;
        std::function<void(halvane::MsOK&)> answer;
        int result;
    } cases[] = {
        {"Cancel", [](halvane::MsOK& w) { QTest::mouseClick(w.cmdOK[0], Qt::LeftButton); }, 0},
        {"OK", [](halvane::MsOK& w) { QTest::mouseClick(w.cmdOK[1], Qt::LeftButton); }, 1},
        {"Enter", [](halvane::MsOK&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from the opposite value, so 1 where 0 is expected, and a result left over from
        // before cannot pass for an answer.
        state().ConfirmDialogResult = 1 - c.result;
        bool shown = false;
        // X3Confirm returns only once the window is answered, so the answer has to be queued ahead
        // of it.
        runLater([&] {
            halvane::MsOK& window = *forms().MsOK.get();
            // Lets the showing finish first, as visibility and focus are checked next.
            testsupport::processPendingEvents();
            EXPECT_TRUE(window.isVisible());
            EXPECT_EQ(window.windowTitle(), QStringLiteral("Program Library"));
            EXPECT_EQ(window.label->text(), QStringLiteral("Save? Program Library - /x.npl"));
            EXPECT_EQ(QApplication::focusWidget(), window.cmdOK[1]);
            shown = true;
            c.answer(window);
        });
        EXPECT_EQ(halvane::X3Confirm(QStringLiteral("Program Library"),
                                     QStringLiteral("Save? Program Library - /x.npl")),
                  c.result);
        EXPECT_TRUE(shown);
        EXPECT_EQ(state().ConfirmDialogResult, c.result);
        EXPECT_FALSE(forms().MsOK->isVisible());
    }
    // A plain message still goes to the message window's presenter.
    halvane::X3ShowMessage(QStringLiteral("plain"));
    EXPECT_EQ(messages.texts(), QStringList{"plain"});
}

// The command goes on after Cancel and after a save that wrote the library, not after a failed one.
TEST_F(X3FileListTest, TheSaveQuestionSavesOnlyOnOk) {
    // Here the test's responder answers the question, so no confirm window opens. `saves` counts
    // calls of the save function, and `written` is what that function reports back.
    const struct {
        bool lineBreak;
        forms::Answer answer;
        bool written;
        QString text;
        int saves;
        bool goesOn;
    } cases[] = {
        {false, forms::Answer::Ok, true, QStringLiteral("Save? Program Library - /x.npl"), 1, true},
        {true, forms::Answer::Ok, true, QStringLiteral("Save? \r\nProgram Library - /x.npl"), 1, true},
        {false, forms::Answer::Ok, false, QStringLiteral("Save? Program Library - /x.npl"), 1, false},
        {false, forms::Answer::Cancel, false, QStringLiteral("Save? Program Library - /x.npl"), 0, true},
    };
    for (const auto& c : cases) {
        messages.requests.clear();
        messages.queueAnswer(c.answer);
        int saves = 0;
        const bool goesOn = halvane::X3AskToSaveLibrary(QStringLiteral("Program Library"),
                                                        QStringLiteral("Program Library - /x.npl"),
                                                        c.lineBreak, [&saves, &c] {
                                                            ++saves;
                                                            return c.written;
                                                        });
        EXPECT_EQ(saves, c.saves);
        EXPECT_EQ(goesOn, c.goesOn);
        // An ASSERT, because the lines below read the first request and must not run without one.
        ASSERT_EQ(messages.requests.size(), 1u);
        EXPECT_EQ(messages.requests[0].text, c.text);
        EXPECT_EQ(messages.requests[0].title, QStringLiteral("Program Library"));
        EXPECT_EQ(messages.requests[0].buttons, forms::Buttons::OkCancel);
        // The stored result is 1 for OK and 0 for Cancel, the same as the number of saves. It
        // stays 1 when the save itself fails.
        EXPECT_EQ(state().ConfirmDialogResult, c.saves);
    }
}

} // namespace
