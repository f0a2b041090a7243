/*
 * Drives the program and combination library windows over a simulated X3: loading, saving,
 * dragging, sending, renaming and closing. Both kinds share one window class, so many tests run
 * twice and pick the state list, file ending and record size (164 bytes for a program, 136 for a
 * combination) by a flag. Library files go into a temporary folder, queued dialog answers lead the
 * commands to them, and results are read from state(), the two grids, the files and the messages
 * the simulated X3 received. Answers must be queued before the command that asks, and the recorded
 * requests belong to the whole test, so they are cleared or counted before the step being checked.
 * State survives from one loop pass to the next, so a pass that leaves its library changed must
 * not let the next one meet an unexpected question.
 */
#include "halvane/library/ConfirmWindow.h"
#include "halvane/library/RecordLibraryWindows.h"
#include "halvane/library/SongSetupWindow.h"
#include "halvane/main/GlobalEditorWindow.h"
#include "halvane/library/x3library_fixture.h"
#include "halvane/main/MessageWindow.h"
#include "halvane/main/WriteDialog.h"
#include "support/common/FullDisk.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/MenuClicks.h"
#include "support/common/PictureChecks.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

using halvane::forms;
using halvane::state;
using halvane::X3LibraryGrid;
using halvane::X3RecordLibraryWindow;
using namespace x3edit;
using testsupport::runLater;

// The program and combination libraries, opened from the main window's librarian button in their
// mode, over the simulated X3's banks; library files live in a temporary folder.
class X3RecordLibraryTest : public x3library::X3LibraryWindowTest {
protected:
    // Picks the mode on the main window's toolbar and then presses the librarian button, which
    // opens the library of that mode; calling it again shows a hidden library once more. What the
    // X3 received meanwhile is dropped, so a test sees just the messages it causes itself. The
    // pointer is borrowed from the form holder.
    X3RecordLibraryWindow* open(bool programs) {
        (programs ? window->tbarPrograms : window->tbarCombis)->trigger();
        window->SSCommand1_Click(0);
        // The two forms have different classes, so one branch is cast to give the conditional
        // expression a common type.
        X3RecordLibraryWindow* library =
            programs ? static_cast<X3RecordLibraryWindow*>(forms().Lib_PR.get()) : forms().Lib_CB.get();
        EXPECT_TRUE(library->isVisible());
        testsupport::processPendingEvents();
        x3->clearReceived();
        return library;
    }
    // Records of the X3's bank A renamed "name 0", "name 1", ...
    QList<QByteArray> records(bool programs, int count, const QByteArray& name) const {
        QList<QByteArray> list;
        // The records come from the simulated X3's bank A, so `count` may not exceed the size of
        // that bank; the largest count used here is 100.
        for (int i = 0; i < count; ++i)
            list.append(renamed(programs ? x3->programs[0][i] : x3->combinations[0][i],
                                name + " " + QByteArray::number(i)));
        return list;
    }
    // Row 0 is the heading, so record i is on row i + 1. Names are trimmed because the grid shows
    // them padded to ten characters.
    static QStringList names(const X3LibraryGrid* grid) {
        QStringList shown;
        for (int row = 1; row < grid->rowCount(); ++row)
            shown.append(grid->cellText(row, 1).trimmed());
        return shown;
    }
    // The name is the first ten bytes of a record. It is trimmed as in names(), so the two lists
    // can be compared directly.
    static QStringList namesOf(const QList<QByteArray>& list) {
        QStringList shown;
        for (const QByteArray& record : list)
            shown.append(QString::fromLatin1(record.left(10)).trimmed());
        return shown;
    }
    // Gives a reference into the shared state, for replacing the library as well as reading it.
    // After an assignment, tests that look at the grid open the window or call refillLibrary().
    QList<QByteArray>& library(bool programs) {
        return programs ? state().ProgramLibraryContents : state().CombinationLibraryContents;
    }
    // A library loaded from `name`, changed (bank A dragged in), whose file has then become a folder
    // as a removed stick leaves it: "Save" cannot write there. Gives the file's path.
    QString changedLibraryWhoseFileIsGone(X3RecordLibraryWindow* lib, bool programs, const QString& name) {
        const QString gone = writeFile(name, records(programs, 2, "Kept").join());
        files.queueChoice(gone);
        lib->mnuLoad->trigger();
        EXPECT_EQ(lib->LibraryFilePath, gone);
        // Dropping the source label's text adds the whole bank on show. This is what marks the
        // library as changed while the file on disk still has two records.
        drop(lib->GridX->viewport(), textData(lib->labelBK->text()));
        EXPECT_EQ(lib->LibraryChanged(), 1);
        EXPECT_TRUE(QFile::remove(gone));
        // Removing the file would not be enough, since a save could simply create it again. A
        // folder of the same name makes the write fail.
        EXPECT_TRUE(QDir().mkdir(gone));
        return gone;
    }
    // The X3 sends its banks A and B, bank A's first record now named "Arrived"; they are in memory.
    const halvane::X3RecordBanks& sendBanksWithAFirstRecordArrived(bool programs) {
        // A reference into the simulated X3's own bank: the new name goes out with the dump, and
        // the wait below compares the stored record with the same bytes.
        QByteArray& first = programs ? x3->programs[0][0] : x3->combinations[0][0];
        first = renamed(first, "Arrived");
        x3->send(programs ? x3->programBanksDump() : x3->combinationBanksDump());
        const halvane::X3RecordBanks& banks =
            programs ? static_cast<halvane::X3RecordBanks&>(state().programBanks) : state().combinationBanks;
        EXPECT_TRUE(testsupport::waitUntil([&] { return banks.record(0, 0) == first; }));
        // Lets windows that follow the bank catch up before the caller looks at them.
        testsupport::processPendingEvents();
        return banks;
    }
    static QString notWritten(const QString& path) {
        return path + QStringLiteral("\r\nFile could not be written!");
    }
};

// The file has no header to go by: a length that is a whole number of records loads, an empty file
// or one with a remainder is refused. A refusal must leave the records, the caption and the path
// as they were.
TEST_F(X3RecordLibraryTest, LoadLibraryTakesAFileByItsLengthAlone) {
    const QByteArray programs = records(true, 100, "P").join();
    const QByteArray combinations = records(false, 100, "C").join();
    // 328 is 2 × 164 and 272 is 2 × 136, so both load two records. 165 leaves one byte over and
    // 164 is no multiple of 136. 22304 is 136 × 164, a length that fits both kinds, and the
    // program library reads it as 136 programs.
    const struct {
        bool programs;
        qsizetype length;
        int loaded; // -1: refused
    } cases[] = {
        {true, 328, 2},    {true, 0, -1},      {true, 165, -1}, {true, 22304, 136},
        {false, 272, 2},   {false, 164, -1},   {false, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.programs ? "programs " : "combinations ") << c.length);
        X3RecordLibraryWindow* lib = open(c.programs);
        const QList<QByteArray> before = records(c.programs, 1, "Kept");
        library(c.programs) = before;
        // "New" clears the path and caption left by the previous case but empties the library too,
        // so the kept record is put back afterwards and the grid refilled.
        lib->mnuNew->trigger();
        library(c.programs) = before;
        lib->editing->refillLibrary();
        const QByteArray source = c.programs ? programs : combinations;
        // 100 programs are 16400 bytes, too few for the 22304-byte case, so the bytes are repeated
        // once before being cut to length.
        const QString file = writeFile(QStringLiteral("lib%1.bin").arg(c.length),
                                       source.repeated(2).left(c.length));
        messages.requests.clear();
        files.queueChoice(file);
        lib->mnuLoad->trigger();

        const forms::FileDialogRequest& asked = files.requests.back();
        EXPECT_EQ(asked.title, c.programs ? "Load Program Library" : "Load Combination Library");
        EXPECT_EQ(asked.defaultExt, c.programs ? "npl" : "ncl");
        // The record put in beforehand must still be there, and the caption must carry no file
        // name.
        if (c.loaded < 0) {
            EXPECT_EQ(messages.texts(), QStringList{c.programs ? "No Programs Loaded!" : "No Combinations Loaded!"});
            EXPECT_EQ(library(c.programs), before);
            EXPECT_EQ(lib->windowTitle(), c.programs ? "Program Library" : "Combination Library");
            EXPECT_TRUE(lib->LibraryFilePath.isEmpty());
            continue;
        }
        EXPECT_TRUE(messages.requests.empty());
        const qsizetype size = c.programs ? 164 : 136;
        ASSERT_EQ(library(c.programs).size(), c.loaded);
        // Record i has to be the bytes from i × size onwards, compared in full and not just by
        // name.
        for (int i = 0; i < c.loaded; ++i)
            ASSERT_EQ(library(c.programs)[i], source.repeated(2).mid(i * size, size)) << i;
        // One row more than there are records, for the heading. With 136 records the last row is
        // 136 and its number column reads 135, since numbering starts at 0.
        EXPECT_EQ(lib->GridX->rowCount(), c.loaded + 1);
        EXPECT_EQ(lib->GridX->cellText(c.loaded, 0), QString::number(c.loaded - 1));
        EXPECT_EQ(lib->windowTitle(), (c.programs ? "Program Library - " : "Combination Library - ") + file);
        EXPECT_EQ(lib->LibraryFilePath, file);
        EXPECT_EQ((c.programs ? state().ProgramLibraryFileList : state().CombinationLibraryFileList).first(), file);
    }
}

// An all-data file holds both kinds of record, so one image serves both libraries. Loading it must
// not make it the file that "Save" writes to, because a bare list of records would destroy the
// rest of the image.
TEST_F(X3RecordLibraryTest, AnAllDataFileGivesBanksAAndBAndSaveThenAsksForANewName) {
    halvane::HalvaneState& s = state();
    const QByteArray image = halvane::X3BuildAllDataImage(s.programBanks, s.combinationBanks, s.drumEntries,
                                                          s.X3CurrentGlobal);
    const QString file = writeFile(QStringLiteral("all._x3"), image);
    for (bool programs : {true, false}) {
        SCOPED_TRACE(programs ? "programs" : "combinations");
        X3RecordLibraryWindow* lib = open(programs);
        files.queueChoice(file);
        lib->mnuLoad->trigger();
        ASSERT_EQ(library(programs).size(), 200);
        halvane::X3RecordBanks& banks =
            programs ? static_cast<halvane::X3RecordBanks&>(s.programBanks) : s.combinationBanks;
        // Banks A and B follow one another in the library, 200 records in all.
        EXPECT_EQ(library(programs).join(), banks.bankBytes(0) + banks.bankBytes(1));
        // In the image the programs come first and the combinations start after them, at 200 × 164
        // = 32800.
        EXPECT_EQ(library(programs).first(), image.mid(programs ? 0 : 32800, programs ? 164 : 136));

        // Requests from the load and from the previous pass are still recorded, so the new dialog
        // is found by the increase.
        const size_t dialogs = files.requests.size();
        files.queueCancel();
        lib->mnuSave->trigger();
        ASSERT_EQ(files.requests.size(), dialogs + 1) << "an all-data file is never saved over";
        EXPECT_EQ(files.requests.back().kind, forms::FileDialogRequest::Save);
        EXPECT_EQ(files.requests.back().title, programs ? "Save Program Library" : "Save Combination Library");
        EXPECT_EQ(files.requests.back().filter,
                  programs ? " Program Library (*.npl)|*.npl|" : " Combination Library (*.ncl)|*.ncl|");
        // Read back after the cancelled save, to show that the image was not touched.
        EXPECT_EQ(readFile(file), image);
    }
}

TEST_F(X3RecordLibraryTest, SavingWritesTheRecordsAsHeld) {
    X3RecordLibraryWindow* lib = open(true);
    const QString empty = path(QStringLiteral("empty.npl"));
    // An empty library can be saved and produces a file of zero bytes, although loading such a
    // file is refused.
    files.queueChoice(empty);
    lib->mnuSaveAs->trigger();
    EXPECT_EQ(readFile(empty), QByteArray()) << "an empty library is an empty file";
    EXPECT_EQ(lib->statusBar()->currentMessage(), QStringLiteral(" Saved: ") + empty);

    const QList<QByteArray> three = records(true, 3, "Three");
    // Assigned without refilling the grid: the save takes its records from the state, not from the
    // rows on show.
    state().ProgramLibraryContents = three;
    const QString outputs = QCoreApplication::applicationDirPath() + QStringLiteral("/x3library-output");
    QDir().mkpath(outputs);
    const QString kept = outputs + QStringLiteral("/three-programs.npl");
    QFile::remove(kept);
    files.queueChoice(kept);
    lib->mnuSaveAs->trigger();
    const QByteArray written = readFile(kept);
    // Three records of 164 bytes with nothing before, between or after them.
    EXPECT_EQ(written.size(), 492);
    EXPECT_EQ(written, three.join());
    EXPECT_EQ(lib->windowTitle(), QStringLiteral("Program Library - ") + kept);
    EXPECT_EQ(lib->LibraryChanged(), 0);

    // A name of another kind saves nothing and asks again.
    const size_t dialogs = files.requests.size();
    // The first answer has the wrong ending, so a second dialog follows and takes the queued
    // cancel. Both answers have to be queued before the trigger.
    files.queueChoice(path(QStringLiteral("x.txt")));
    files.queueCancel();
    lib->mnuSaveAs->trigger();
    EXPECT_EQ(files.requests.size(), dialogs + 2);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("x.txt"))));

    // A write that fails (a full disk) keeps the old file and the caption, and says so.
    const QString keptFile = path(QStringLiteral("kept.npl"));
    writeFile(QFileInfo(keptFile).fileName(), "previous content");
    // The caption and the changed mark are set by hand as starting point: the save above cleared
    // the mark, and a failed save must leave it at 1.
    lib->setWindowTitle(QStringLiteral("Program Library - ") + kept);
    lib->LibraryChanged() = 1;
    messages.requests.clear();
    files.queueChoice(keptFile);
    {
        // Writing fails only within this block, so the old content is read back under normal
        // conditions.
        const testsupport::FullDisk full(0);
        lib->mnuSaveAs->trigger();
    }
    EXPECT_EQ(readFile(keptFile), "previous content");
    EXPECT_EQ(messages.texts(), QStringList{keptFile + QStringLiteral("\r\nFile could not be written!")});
    EXPECT_EQ(lib->windowTitle(), QStringLiteral("Program Library - ") + kept);
    EXPECT_EQ(lib->LibraryChanged(), 1);
}

// The shared file dialog remembers the program library just saved; the saves of other kinds after
// it offer no library file to replace (Enter would write a song setup over the library), only its
// folder; the program file offers the program's name.
TEST_F(X3RecordLibraryTest, AfterALibrarySaveTheSavesOfOtherKindsOfferNoLibraryFile) {
    // The library save comes first because the dialogs share what was chosen last. The checks
    // below look for its folder in the later dialogs, and for its file name not turning up there.
    X3RecordLibraryWindow* lib = open(true);
    state().ProgramLibraryContents = records(true, 3, "Three");
    const QString saved = path(QStringLiteral("three-programs.npl"));
    // Saved twice: the second dialog starts at the file of the first.
    files.queueChoice(saved);
    lib->mnuSaveAs->trigger();
    files.queueChoice(saved);
    lib->mnuSaveAs->trigger();
    // After a save the starting place of the next library dialog is the full path of the file, not
    // just its folder.
    ASSERT_EQ(files.requests.back().initialDir, saved);
    ASSERT_EQ(readFile(saved).size(), 492);
    const QString folder = QFileInfo(saved).path();

    // Each entry has the action that opens a save dialog, the title that identifies the dialog,
    // and the file name it should offer. The program's name is read when the table is built,
    // before the first action runs.
    const struct {
        const char* what;
        std::function<void()> press;
        QString title, offeredName;
    } saves[] = {
        {"Song Setup Save",
         [&] {
             window->tbarMulti->trigger();
             QTest::mouseClick(forms().SeQe->SaveC, Qt::LeftButton);
         },
         "Save Sequencer Setup", ""},
        {"Global Setup Save as",
         [] {
             halvane::X3ShowGlobalEditor();
             QTest::mouseClick(forms().glbKorg->gsav, Qt::LeftButton);
         },
         "Save Global Settings", ""},
        {"the main window's Save of the program", [&] { window->mnuss->trigger(); }, "Save Single Program",
         state().X3CurrentProgramName},
    };
    for (const auto& save : saves) {
        SCOPED_TRACE(save.what);
        // Cleared so that request 0 is the dialog opened by this action. No choice is queued, so
        // the dialog counts as cancelled.
        files.requests.clear();
        save.press(); // cancelled
        ASSERT_EQ(files.requests.size(), 1u);
        EXPECT_EQ(files.requests[0].title, save.title);
        EXPECT_EQ(files.requests[0].fileName, save.offeredName);
        EXPECT_EQ(files.requests[0].initialDir, folder);
        // Still 3 × 164 bytes: the library file was not written over by a save of another kind.
        EXPECT_EQ(readFile(saved).size(), 492);
    }
}

// "&Save Library As..." that writes nothing leaves the library with the file it had: the caption,
// the path "Save" writes to and the changed mark stay, and "Save" then writes the old file. A failed
// write is told in the program's own message window (programs) or the scripted one.
TEST_F(X3RecordLibraryTest, ASaveAsThatWritesNothingKeepsTheLibrarysFile) {
    // Covers the failed write for both kinds, once with the program's own message window, and the
    // name with a wrong ending for both kinds.
    const struct {
        bool programs;
        bool failedWrite; // else a name of another kind, its second dialog cancelled
        bool ownWindow;
    } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}, {false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.programs ? "programs" : "combinations")
                                        << (c.failedWrite ? ", failed write" : ", other kind"));
        X3RecordLibraryWindow* lib = open(c.programs);
        const QString extension = c.programs ? QStringLiteral(".npl") : QStringLiteral(".ncl");
        // The flag goes into the name as 1 or 0, so the two cases of one kind use separate files.
        const QString old = writeFile(QStringLiteral("old%1%2").arg(c.failedWrite).arg(extension),
                                      records(c.programs, 2, "Old").join());
        files.queueChoice(old);
        lib->mnuLoad->trigger();
        // Adds bank A, so the library differs from its file and a lost changed mark would be
        // noticed.
        drop(lib->GridX->viewport(), textData(lib->labelBK->text()));
        ASSERT_EQ(lib->LibraryChanged(), 1);
        const QList<QByteArray> changed = library(c.programs);
        const QString title = lib->windowTitle();
        ASSERT_EQ(title, (c.programs ? "Program Library - " : "Combination Library - ") + old);

        // A folder with the right ending passes the check of the name, and the failure comes when
        // the file is written.
        const QString chosen = path(QStringLiteral("folder%1").arg(extension));
        ASSERT_TRUE(QDir().mkpath(chosen));
        messages.requests.clear();
        QString told;
        // Setting a presenter gives back the one installed before, which is the way to get hold of
        // the scripted one. It is put back right after the command, so the next load can use it
        // again.
        const forms::MessagePresenter scripted = forms::setMessagePresenter({});
        forms::setMessagePresenter(c.ownWindow ? halvane::messageWindowPresenter(scripted) : scripted);
        // The message window waits for its button inside the trigger below, so the reading and the
        // click must be scheduled beforehand. The text is copied first because the click closes
        // the window.
        if (c.ownWindow)
            runLater([&] {
                told = forms().MeSBOX->Label->text();
                forms().MeSBOX->cmdOK->click();
            });
        if (c.failedWrite) {
            files.queueChoice(chosen);
        } else {
            files.queueChoice(path(QStringLiteral("other.txt")));
            files.queueCancel();
        }
        lib->mnuSaveAs->trigger();
        forms::setMessagePresenter(scripted);
        // Removes an answer that was not used up, which would otherwise be taken by the load of
        // the next pass.
        files.choices.clear();

        if (!c.failedWrite)
            EXPECT_TRUE(messages.requests.empty());
        else if (c.ownWindow)
            EXPECT_EQ(told, notWritten(chosen));
        else
            EXPECT_EQ(messages.texts(), QStringList{notWritten(chosen)});
        EXPECT_EQ(lib->LibraryFilePath, old);
        EXPECT_EQ(lib->windowTitle(), title);
        EXPECT_EQ(lib->LibraryChanged(), 1);
        EXPECT_EQ(library(c.programs), changed);

        const size_t dialogs = files.requests.size();
        // The library still has its old file, so "Save" opens no dialog and writes the changed
        // records there. It also clears the changed mark, so the library is left saved at the end
        // of the pass.
        lib->mnuSave->trigger();
        EXPECT_EQ(files.requests.size(), dialogs) << "Save writes to the file the library has";
        EXPECT_EQ(readFile(old), changed.join());
        EXPECT_EQ(lib->LibraryChanged(), 0);
    }
}

// The channel is counted from 0 in the code: global channel 6 is the value 5 passed to the helpers
// below.
TEST_F(X3RecordLibraryTest, OnGlobalChannel6SendGoesOutOnThatChannel) {
    // A fatal check inside the helper would return from the helper alone; this wrapper ends the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(moveX3ToGlobalChannel(5));
    const QByteArray program = records(true, 1, "Sent").first();
    const QByteArray combination = records(false, 1, "Sent").first();
    state().ProgramLibraryContents = {program};
    state().CombinationLibraryContents = {combination};

    // The record is in the state before the window opens, so the grid has a row 1 to click. Column
    // 2 is the one that sends.
    clickCell(open(true)->GridX, 1, 2);
    testsupport::drainEvents();
    // A program is followed by a mode change on the same channel, while a combination below goes
    // out alone.
    EXPECT_EQ(sysexSent(), (QList<QByteArray>{x3test::buildDump(0x40, false, program, 5), hex("F04235354E0300F7")}));
    EXPECT_EQ(x3->editProgram, program);

    x3->clearReceived();
    clickCell(open(false)->GridX, 1, 2);
    testsupport::drainEvents();
    EXPECT_EQ(sysexSent(), QList<QByteArray>{x3test::buildDump(0x49, false, combination, 5)});
    EXPECT_EQ(x3->editCombination, combination);
}

TEST_F(X3RecordLibraryTest, SendPutsTheRecordInTheEditBufferWithTheEditorHidden) {
    const QByteArray program = records(true, 1, "Sent").first();
    const QByteArray combination = records(false, 1, "Sent").first();
    state().ProgramLibraryContents = {program};
    state().CombinationLibraryContents = {combination};

    X3RecordLibraryWindow* programs = open(true);
    // Asks whether the form is loaded before looking at its visibility, so the arrow access is not
    // made on an editor that has not been opened.
    ASSERT_FALSE(forms().Prg.isLoaded() && forms().Prg->isVisible());
    // Column 1 has the name and must send nothing. Clicking it first also shows that the messages
    // counted below come from column 2.
    clickCell(programs->GridX, 1, 1);
    testsupport::drainEvents();
    EXPECT_TRUE(sysexSent().isEmpty()) << "the name column sends nothing";
    clickCell(programs->GridX, 1, 2);
    testsupport::drainEvents();
    const QList<QByteArray> programMessages = sysexSent();
    ASSERT_EQ(programMessages.size(), 2);
    EXPECT_EQ(programMessages[0], programDump(program));
    // Packed data carries seven bits in a byte, so one extra byte goes with each group of up to
    // seven: 164 bytes need 24 more, 188 together, and six are left for the frame. For a
    // combination it is 136 + 20 + 6 = 162, as checked below.
    EXPECT_EQ(programMessages[0].size(), 194);
    EXPECT_EQ(programMessages[1], modeChange(3));
    EXPECT_EQ(state().X3CurrentProgram, program);
    EXPECT_EQ(x3->editProgram, program);

    X3RecordLibraryWindow* combinations = open(false);
    clickCell(combinations->GridX, 1, 2);
    testsupport::drainEvents();
    const QList<QByteArray> combinationMessages = sysexSent();
    ASSERT_EQ(combinationMessages.size(), 1) << "no mode change";
    EXPECT_EQ(combinationMessages[0], combinationDump(combination));
    EXPECT_EQ(combinationMessages[0].size(), 162);
    EXPECT_EQ(state().X3CurrentCombination, combination);

    // The source grid sends its own records.
    x3->clearReceived();
    // Row 4 of the source grid is record 3 of the bank on show, since row 0 is the heading.
    clickCell(combinations->GridY, 4, 2);
    testsupport::drainEvents();
    EXPECT_EQ(sysexSent(), QList<QByteArray>{combinationDump(x3->combinations[0][3])});
}

TEST_F(X3RecordLibraryTest, ForeignRecordsLoadedByLengthAreSentAndShownSafely) {
    // 164 combinations' bytes read as 136 programs: every byte lands somewhere a table index is read.
    QByteArray bytes;
    // 37 is odd, so the values modulo 256 run through all 256 byte values before they repeat. The
    // length 22304 equals 136 × 164, which is why the file passes as a program library.
    for (int i = 0; i < 22304; ++i)
        bytes.append(char((i * 37 + 11) & 0xFF));
    const QString file = writeFile(QStringLiteral("combis.npl"), bytes);
    X3RecordLibraryWindow* lib = open(true);
    lib->Load_Lib_Files(file);
    ASSERT_EQ(state().ProgramLibraryContents.size(), 136);
    // First, middle and last record. Row r is the record that starts at (r − 1) × 164, so row 68
    // is taken from byte 10988 onwards.
    for (int row : {1, 68, 136}) {
        x3->clearReceived();
        clickCell(lib->GridX, row, 2);
        testsupport::drainEvents();
        const QList<QByteArray> messages = sysexSent();
        ASSERT_EQ(messages.size(), 2) << row;
        EXPECT_EQ(messages[0], halvane::X3PackProgramDump(bytes.mid((row - 1) * 164, 164), 0)) << row;
        // The program that becomes current has to be the loaded bytes unchanged, even where they
        // are out of range for a program.
        EXPECT_EQ(state().X3CurrentProgram, bytes.mid((row - 1) * 164, 164));
    }
}

TEST_F(X3RecordLibraryTest, WriteColumnOpensTheWriteWindowAndTheBankShowsTheWrittenProgram) {
    const QByteArray program = records(true, 1, "Written").first();
    state().ProgramLibraryContents = {program};
    X3RecordLibraryWindow* lib = open(true);
    // The source grid must already show bank A, the bank written to below; otherwise its rows
    // would not show the result.
    ASSERT_EQ(lib->SourceIndex(), 0);
    bool opened = false;
    // The write window runs inside the click on column 3, so its operation is scheduled before
    // that click. A failed ASSERT in here leaves just the lambda, and `opened` tells the test
    // whether it got past the first check.
    runLater([&] {
        ASSERT_TRUE(forms().writec.isLoaded());
        opened = true;
        halvane::writec& dialog = *forms().writec.get();
        dialog.SSBnk[0]->click();
        ASSERT_TRUE(testsupport::clickListRow(dialog.Combo1, 7));
        dialog.Command2->click();
    });
    clickCell(lib->GridX, 1, 3);
    EXPECT_TRUE(opened);
    testsupport::drainEvents();
    // List row 7 in the dialog is record 7 of the bank, shown on grid row 8 below the heading.
    // SourceList has no heading, so the same record is at index 7 there.
    EXPECT_EQ(lib->GridY->cellText(8, 1), QStringLiteral("Written 0 "));
    EXPECT_EQ(lib->editing->SourceList[7].left(10), QByteArray("Written 0 "));
}

// An item written with the write dialog shows in the library's bank grid: when the library is
// opened again after the write, and at once when it is up meanwhile.
TEST_F(X3RecordLibraryTest, TheBankGridShowsAnItemWrittenFromTheMainWindow) {
    for (const bool programs : {true, false}) {
        SCOPED_TRACE(programs ? "programs" : "combinations");
        QListWidget* list = programs ? window->ProgList : window->CombList;
        // Makes an item current in the main window first, because the write dialog used below
        // writes the current item.
        if (programs)
            selectProgram(0, 3);
        else
            selectCombination(0, 4);
        X3RecordLibraryWindow* lib = open(programs);
        ASSERT_EQ(lib->SourceIndex(), 0);
        // Hiding keeps the form loaded, so the next opening meets a window that was filled before
        // the write.
        lib->SSCommand1->click(); // "Exit" hides it
        ASSERT_FALSE(lib->isVisible());

        writeToBankAWithTheDialog(QStringLiteral("MyProg"));
        // Checks that the write reached item 0 of bank A before the library is judged by it.
        ASSERT_EQ(list->item(0)->text(), "00  MyProg    ");
        lib = open(programs);
        EXPECT_EQ(lib->labelBK->text(), programs ? "Programs Bank A:" : "Combination Bank A:");
        EXPECT_EQ(lib->GridY->cellText(1, 1), "MyProg    ");

        // Up, and not the active window: the next write shows as well.
        window->showForm();
        ASSERT_TRUE(testsupport::activateAndWait(window));
        writeToBankAWithTheDialog(QStringLiteral("Later"));
        ASSERT_EQ(list->item(0)->text(), "00  Later     ");
        ASSERT_TRUE(lib->isVisible());
        // The refresh may need further events, so the check waits for it; on failure the text on
        // show is printed.
        EXPECT_TRUE(testsupport::waitUntil([&] { return lib->GridY->cellText(1, 1) == "Later     "; }))
            << lib->GridY->cellText(1, 1).toStdString();
        lib->hideForm();
    }
}

// Bank A arriving from the X3 while a name is typed in the library grid shows once the name is
// entered: the bank grid names what the bank holds, and a drag from it takes the records that arrived.
TEST_F(X3RecordLibraryTest, ABankArrivingWhileANameIsTypedShowsAfterEnter) {
    for (const bool programs : {true, false}) {
        SCOPED_TRACE(programs ? "programs" : "combinations");
        X3RecordLibraryWindow* lib = open(programs);
        lib->Load_Lib_Files(writeFile(programs ? "kept.npl" : "kept.ncl", records(programs, 2, "Kept").join()));
        // Selects bank A explicitly, since it is the bank that arrives below. The window must be
        // active for the typed keys to reach the rename box.
        QTest::mouseClick(lib->BnCom[0], Qt::LeftButton);
        ASSERT_TRUE(testsupport::activateAndWait(lib));
        doubleClickCell(lib->GridX, 1, 1);
        ASSERT_TRUE(lib->editing->renameBoxShown());
        // The old name is selected as a whole, so the typing replaces it and is not added to it.
        lib->editing->ReText->selectAll();
        QTest::keyClicks(lib->editing->ReText, QStringLiteral("Typed"));

        // Bank A arrives between typing and Return. The box must stay open, and the bank grid may
        // fall behind until the name is entered.
        const halvane::X3RecordBanks& banks = sendBanksWithAFirstRecordArrived(programs);
        ASSERT_TRUE(lib->editing->renameBoxShown()) << "the typing goes on";

        QTest::keyClick(lib->editing->ReText, Qt::Key_Return);
        EXPECT_EQ(lib->GridX->cellText(1, 1), "Typed     ");
        EXPECT_EQ(lib->GridY->cellText(1, 1), "Arrived   ");
        // Drags and sends use this list, so checking the visible name alone would miss a grid that
        // shows new names over old records.
        EXPECT_EQ(lib->editing->SourceList, banks.records(0));
        lib->hideForm();
    }
}

// Hidden while the X3 sends bank A, the library shows the bank that arrived when it is shown again.
TEST_F(X3RecordLibraryTest, ShownAgainTheLibraryShowsTheBankAsItIsNow) {
    for (const bool programs : {true, false}) {
        SCOPED_TRACE(programs ? "programs" : "combinations");
        X3RecordLibraryWindow* lib = open(programs);
        ASSERT_EQ(lib->SourceIndex(), 0);
        lib->SSCommand1->click(); // "Exit" hides it
        ASSERT_FALSE(lib->isVisible());

        // The state takes in the bank while the library is hidden, so the window's own list is out
        // of date until it is shown again.
        const halvane::X3RecordBanks& banks = sendBanksWithAFirstRecordArrived(programs);

        lib = open(programs);
        EXPECT_EQ(lib->GridY->cellText(1, 1), "Arrived   ");
        // The records behind the rows have to be fetched again on showing, not just the names in
        // the cells.
        EXPECT_EQ(lib->editing->SourceList, banks.records(0));
        lib->hideForm();
    }
}

// A file the "File" button could not show leaves the source grid on bank A, and the grid goes on
// following that bank: the X3 sending it renames the rows at once, and a row clicked sends the
// record that arrived, not the one the grid held before.
TEST_F(X3RecordLibraryTest, AFileTheSourceGridCouldNotShowLeavesItFollowingItsBank) {
    for (const bool programs : {true, false}) {
        SCOPED_TRACE(programs ? "programs" : "combinations");
        X3RecordLibraryWindow* lib = open(programs);
        QTest::mouseClick(lib->BnCom[0], Qt::LeftButton);
        ASSERT_TRUE(testsupport::activateAndWait(lib));
        messages.requests.clear();
        // 100 bytes are fewer than one record of either kind (164 or 136), so the file is refused
        // with the usual message.
        files.queueChoice(writeFile(QStringLiteral("short.bin"), QByteArray(100, 'x')));
        QTest::mouseClick(lib->BfCom, Qt::LeftButton);
        ASSERT_EQ(messages.texts(), QStringList{programs ? "No Programs Loaded!" : "No Combinations Loaded!"});
        ASSERT_EQ(lib->labelBK->text(), programs ? "Programs Bank A:" : "Combination Bank A:");

        // The failed file must not have switched the grid to showing a file, as it would then stop
        // following the bank. The helper handles the pending events, so the rows can be checked
        // directly.
        const halvane::X3RecordBanks& banks = sendBanksWithAFirstRecordArrived(programs);
        EXPECT_EQ(lib->GridY->cellText(1, 1), "Arrived   ");
        EXPECT_EQ(lib->editing->SourceList, banks.records(0));
        x3->clearReceived();
        clickCell(lib->GridY, 1, 2);
        testsupport::drainEvents();
        // A program is followed by a mode change, so just the first message is compared. value(0)
        // gives empty bytes if nothing was sent, which fails the check without ending the run.
        EXPECT_EQ(sysexSent().value(0),
                  programs ? programDump(banks.record(0, 0)) : combinationDump(banks.record(0, 0)));
        lib->hideForm();
    }
}

TEST_F(X3RecordLibraryTest, BankButtonsFillTheSourceGridAndItsLabel) {
    X3RecordLibraryWindow* programs = open(true);
    EXPECT_EQ(programs->labelBK->text(), QStringLiteral("Programs Bank A:")) << "bank A at load";
    // The fifth button is the GM bank, with 136 programs: 137 rows with the heading, and record
    // 135 on row 136.
    QTest::mouseClick(programs->BnCom[4], Qt::LeftButton);
    EXPECT_EQ(programs->labelBK->text(), QStringLiteral("Programs Bank GM:"));
    EXPECT_EQ(programs->GridY->rowCount(), 137);
    EXPECT_EQ(programs->GridY->cellText(1, 0), QStringLiteral("0")) << "GM rows count from 0";
    EXPECT_EQ(programs->GridY->cellText(136, 1), QString::fromLatin1(x3->programs[4][135].left(10)));
    EXPECT_EQ(programs->SourceIndex(), 4);

    X3RecordLibraryWindow* combinations = open(false);
    QTest::mouseClick(combinations->BnCom[1], Qt::LeftButton);
    EXPECT_EQ(combinations->labelBK->text(), QStringLiteral("Combination Bank B:"));
    EXPECT_EQ(combinations->GridY->cellText(100, 1), QString::fromLatin1(x3->combinations[1][99].left(10)));
    // Combinations have no GM bank, hence four buttons where the program library has a fifth.
    EXPECT_EQ(combinations->BnCom.size(), 4u);
}

TEST_F(X3RecordLibraryTest, DroppedControlsAddRecordsByTheirText) {
    X3RecordLibraryWindow* lib = open(true);
    state().ProgramLibraryContents = records(true, 3, "Lib");
    lib->editing->refillLibrary();
    const QList<QByteArray> source = records(true, 4, "Src");
    // Puts a list of its own into the source grid under bank index 0, so the source records can be
    // told from the library's by name.
    lib->editing->showSource(0, source);
    // The current row decides where dropped records go: they are inserted before it. With row 2
    // current, the four source records land between "Lib 0" and "Lib 1".
    lib->GridX->setCurrentCell(2, 1);

    drop(lib->GridX->viewport(), textData(lib->labelBK->text()));
    EXPECT_EQ(namesOf(state().ProgramLibraryContents),
              (QStringList{"Lib 0", "Src 0", "Src 1", "Src 2", "Src 3", "Lib 1", "Lib 2"}));
    EXPECT_EQ(names(lib->GridX), namesOf(state().ProgramLibraryContents));
    EXPECT_EQ(lib->LibraryChanged(), 1);

    // A source row dragged by its number.
    lib->GridY->setCurrentCell(3, 0);
    lib->GridX->setCurrentCell(1, 1);
    // The dragged text is the row's number, and the record added is the one on that row: row 3 is
    // source[2]. With row 1 current it becomes the first record of the library.
    drop(lib->GridX->viewport(), textData(lib->GridY->cellText(3, 0)));
    EXPECT_EQ(state().ProgramLibraryContents.first(), source[2]);

    // A kid of the genetics window: the kid chosen names it, the kid last pressed is added.
    halvane::SndMut* genetics = forms().SndMut.get();
    // The kids are set before the window is shown, so that its list has two entries to choose
    // from.
    genetics->Mutants = records(true, 2, "Mutant");
    genetics->showForm();
    ASSERT_EQ(genetics->Kids->count(), 2);
    const qsizetype before = state().ProgramLibraryContents.size();
    drop(lib->GridX->viewport(), textData(QString()));
    EXPECT_EQ(state().ProgramLibraryContents.size(), before) << "no kid chosen: nothing added";
    // The click makes kid 1 the one last pressed; the Up key then moves the choice to kid 0
    // without pressing it. From here the chosen kid and the pressed kid differ.
    ASSERT_TRUE(testsupport::clickListRow(genetics->Kids, 1));
    QTest::keyClick(genetics->Kids, Qt::Key_Up);
    ASSERT_EQ(genetics->Kids->currentRow(), 0);
    lib->GridX->setCurrentCell(1, 1);
    drop(lib->GridX->viewport(), textData(genetics->Kids->item(1)->text()));
    EXPECT_EQ(state().ProgramLibraryContents.size(), before) << "not the kid chosen: nothing added";
    // The text of kid 0 matches the choice and lets the drop through, but the record added is
    // Mutants[1], the one pressed last. In the usual case, a click and then a drag, both are the
    // same kid.
    drop(lib->GridX->viewport(), textData(genetics->Kids->item(0)->text()));
    ASSERT_EQ(state().ProgramLibraryContents.size(), before + 1);
    EXPECT_EQ(state().ProgramLibraryContents.first(), genetics->Mutants[1]) << "the kid last pressed";
}

TEST_F(X3RecordLibraryTest, FilesDroppedOnTheCombinationBackgroundLoadByTheirEnding) {
    const QByteArray two = records(false, 2, "Drop").join();
    // The ending is written with a capital letter here and has to be accepted; the same bytes
    // under .ncl are refused on the background.
    const QString ending05w = writeFile(QStringLiteral("two.05W"), two);
    const QString ncl = writeFile(QStringLiteral("two.ncl"), two);
    X3RecordLibraryWindow* lib = open(false);

    drop(lib, fileData(ncl));
    EXPECT_TRUE(state().CombinationLibraryContents.isEmpty()) << ".ncl on the background is ignored";
    drop(lib, fileData(ending05w));
    EXPECT_EQ(namesOf(state().CombinationLibraryContents), (QStringList{"Drop 0", "Drop 1"}));
    EXPECT_EQ(lib->windowTitle(), QStringLiteral("Combination Library - ") + ending05w);

    // Empties the library first, so the two records counted afterwards can only come from the
    // second drop.
    lib->mnuNew->trigger();
    drop(lib->GridX->viewport(), fileData(ncl));
    EXPECT_EQ(state().CombinationLibraryContents.size(), 2) << "the library grid takes any library file";

    X3RecordLibraryWindow* programs = open(true);
    // The file holds two whole program records, so its content would load. It is the drop on this
    // window's background that is not accepted.
    drop(programs, fileData(writeFile(QStringLiteral("p.05w"), records(true, 2, "P").join())));
    EXPECT_TRUE(state().ProgramLibraryContents.isEmpty()) << "the program library's background takes nothing";
}

TEST_F(X3RecordLibraryTest, AChangedLibraryAsksBeforeItIsReplacedAndOkSavesFirst) {
    const QString first = writeFile(QStringLiteral("first.npl"), records(true, 2, "First").join());
    const QString second = writeFile(QStringLiteral("second.npl"), records(true, 3, "Second").join());
    X3RecordLibraryWindow* lib = open(true);
    lib->Load_Lib_Files(first);
    ASSERT_EQ(lib->LibraryChanged(), 0);
    // Two records from the file plus 100 from bank A make the 102 found in the saved file.
    drop(lib->GridX->viewport(), textData(lib->labelBK->text())); // bank A joins the library
    ASSERT_EQ(lib->LibraryChanged(), 1);

    messages.requests.clear();
    // OK first saves the changed library to its own file and then lets the dropped file replace
    // it. The order matters: loading first would put the new records into the old file or lose the
    // old ones.
    messages.queueAnswer(forms::Answer::Ok);
    drop(lib->GridX->viewport(), fileData(second));
    ASSERT_EQ(messages.requests.size(), 1u);
    EXPECT_EQ(messages.requests[0].title, QStringLiteral("Program Library"));
    EXPECT_EQ(messages.requests[0].text, QStringLiteral("Save? Program Library - ") + first);
    EXPECT_EQ(readFile(first).size(), 102 * 164) << "saved before it was replaced";
    EXPECT_EQ(state().ProgramLibraryContents.size(), 3);
    EXPECT_EQ(lib->LibraryChanged(), 0);

    // "X3 File List" asks with a line break and opens the file list of the kind.
    lib->LibraryChanged() = 1;
    messages.requests.clear();
    messages.queueAnswer(forms::Answer::Cancel);
    lib->mnuFileList->trigger();
    ASSERT_EQ(messages.requests.size(), 1u);
    EXPECT_EQ(messages.requests[0].text, QStringLiteral("Save? \r\nProgram Library - ") + second);
    EXPECT_EQ(forms().FileL->Tag, QStringLiteral("PRG"));
    // Still three records: Cancel gives up the changes and writes nothing, and the command goes on
    // to open the file list.
    EXPECT_EQ(readFile(second).size(), 3 * 164) << "Cancel saves nothing";
}

// The highlighted name is the file shown: a right or middle press on another name moves nothing.
TEST_F(X3RecordLibraryTest, TheOtherButtonsLeaveTheHighlightOnTheFileShown) {
    const QString good = writeFile(QStringLiteral("good.npl"), records(true, 2, "Good").join());
    writeFile(QStringLiteral("other.npl"), records(true, 3, "Other").join());
    // Names the folder whose files the panel lists. It has to be there before the library window
    // is opened.
    writeHomeFile(QStringLiteral("pr_lib.ini"), folder.path().toLatin1() + "\r\n");
    X3RecordLibraryWindow* lib = open(true);
    ASSERT_EQ(lib->List1->count(), 2);
    const auto centre = [&](int row) { return lib->List1->visualItemRect(lib->List1->item(row)).center(); };
    // A left click loads the file of row 0. The presses with the other buttons then land on row 1,
    // where a moved highlight would no longer name the loaded file.
    QTest::mouseClick(lib->List1->viewport(), Qt::LeftButton, {}, centre(0));
    ASSERT_EQ(lib->LibraryFilePath, good);
    QTest::mouseClick(lib->List1->viewport(), Qt::RightButton, {}, centre(1));
    QTest::mouseClick(lib->List1->viewport(), Qt::MiddleButton, {}, centre(1));
    EXPECT_EQ(lib->List1->currentRow(), 0);
    // Fatal, because the next line takes the first selected item.
    ASSERT_EQ(lib->List1->selectedItems().size(), 1);
    EXPECT_EQ(lib->List1->selectedItems().first()->text(), QStringLiteral("good"));
    EXPECT_EQ(lib->LibraryFilePath, good);
    // Unloads the window while the folder list it remembers is still the one set by this test.
    lib->unloadForm();
}

TEST_F(X3RecordLibraryTest, TheFilePanelLoadsTheChosenNameAndRefusedFilesLeaveThePath) {
    const QString good = writeFile(QStringLiteral("good.npl"), records(true, 2, "Good").join());
    // 100 bytes are less than one program, so this name is listed in the panel but refused when
    // chosen.
    writeFile(QStringLiteral("odd.npl"), QByteArray(100, 'x'));
    writeHomeFile(QStringLiteral("pr_lib.ini"), folder.path().toLatin1() + "\r\n");
    X3RecordLibraryWindow* lib = open(true);
    ASSERT_EQ(lib->List1->count(), 2);
    auto choose = [&](int row) {
        QTest::mouseClick(lib->List1->viewport(), Qt::LeftButton, {},
                          lib->List1->visualItemRect(lib->List1->item(row)).center());
    };
    choose(0);
    EXPECT_EQ(lib->LibraryFilePath, good);
    EXPECT_EQ(state().ProgramLibraryContents.size(), 2);
    // The size shown is that of the file, two records of 164 bytes.
    EXPECT_TRUE(lib->statusBar()->currentMessage().endsWith(QStringLiteral("  Size: 328 bytes")));
    messages.requests.clear();
    choose(1);
    EXPECT_EQ(messages.texts(), QStringList{"No Programs Loaded!"});
    EXPECT_EQ(lib->LibraryFilePath, good) << "a refused file is not the library's file";
    EXPECT_EQ(lib->windowTitle(), QStringLiteral("Program Library - ") + good);

    // The chosen name dragged onto the source grid shows the library's file there.
    choose(0);
    drop(lib->GridY->viewport(), textData(QStringLiteral("good")));
    EXPECT_EQ(lib->labelBK->text(), QStringLiteral("Programs From File:"));
    EXPECT_EQ(lib->labelBK->toolTip(), good);
    EXPECT_EQ(names(lib->GridY), (QStringList{"Good 0", "Good 1"}));
    // While the source grid shows a file its index is 4, as it is after pressing the fifth bank
    // button, so the index alone does not tell the two apart; the label does.
    EXPECT_EQ(lib->SourceIndex(), 4);

    lib->unloadForm();
    // The folder list is written when the window is unloaded, with the path in cleaned form and a
    // line break after it.
    EXPECT_EQ(readHomeFile(QStringLiteral("pr_lib.ini")), QDir::cleanPath(folder.path()).toLatin1() + "\r\n");
}

TEST_F(X3RecordLibraryTest, ANameDraggedFromTheFilePanelShowsItsOwnFileInTheSourceGrid) {
    // The user presses on entry `row` of the name list and drags it onto the source grid, where the
    // drag lets the button go.
    const auto dragName = [](X3RecordLibraryWindow* lib, int row) {
        QWidget* grid = lib->GridY->viewport();
        // Supplies the outcome of the drag, which runs inside the mouse move below, so the object
        // has to exist for as long as the mouse events are sent.
        const x3library::ScriptedDrag dropsOnTheGrid([grid] { return grid; });
        QWidget* names = lib->List1->viewport();
        const QPoint at = lib->List1->visualItemRect(lib->List1->item(row)).center();
        // Four times the distance Qt asks for before a press with movement counts as a drag.
        const QPoint away = at + QPoint(0, 4 * QApplication::startDragDistance());
        QTest::mousePress(names, Qt::LeftButton, {}, at);
        QTest::mouseMove(names, away);
        // The list still needs a release to match the press, since the drag ended over another
        // widget.
        QTest::mouseRelease(names, Qt::LeftButton, {}, away);
    };
    const struct {
        bool programs;
        const char* extension;
        const char* listFile;
        const char* fromFile;
    } cases[] = {
        {true, ".npl", "pr_lib.ini", "Programs From File:"},
        {false, ".ncl", "cb_lib.ini", "Combinations From File:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extension);
        const QString bass =
            writeFile(QStringLiteral("bass") + c.extension, records(c.programs, 2, "Bass").join());
        const QString pads =
            writeFile(QStringLiteral("pads") + c.extension, records(c.programs, 3, "Pads").join());
        writeHomeFile(QString::fromLatin1(c.listFile), folder.path().toLatin1() + "\r\n");
        X3RecordLibraryWindow* lib = open(c.programs);
        ASSERT_EQ(lib->List1->count(), 2);
        ASSERT_EQ(lib->List1->item(0)->text(), QStringLiteral("bass"));
        ASSERT_EQ(lib->List1->item(1)->text(), QStringLiteral("pads"));
        // Leaves the library empty and without a file. A drag must therefore find the file from
        // the name pressed and not from the library's own path.
        lib->mnuNew->trigger();

        // No library file yet.
        dragName(lib, 1);
        EXPECT_EQ(lib->labelBK->text(), QString::fromLatin1(c.fromFile));
        EXPECT_EQ(lib->labelBK->toolTip(), pads);
        EXPECT_EQ(names(lib->GridY), (QStringList{"Pads 0", "Pads 1", "Pads 2"}));
        // The file is on show in the source grid alone; the library's path and records are checked
        // next and must still be empty.
        EXPECT_EQ(lib->SourceIndex(), 4);
        EXPECT_TRUE(lib->LibraryFilePath.isEmpty());
        EXPECT_TRUE(library(c.programs).isEmpty()) << "the drag loads nothing into the library";

        // "bass" clicked into the library, bank A shown, then "pads" dragged.
        ASSERT_TRUE(testsupport::clickListRow(lib->List1, 0));
        ASSERT_EQ(lib->LibraryFilePath, bass);
        // Puts bank A back into the source grid, so the file label and names found below must come
        // from the second drag.
        QTest::mouseClick(lib->BnCom[0], Qt::LeftButton);
        // The library's file is still "bass" while "pads" is the name pressed. The source grid has
        // to follow the name dragged.
        dragName(lib, 1);
        EXPECT_EQ(lib->labelBK->toolTip(), pads);
        EXPECT_EQ(names(lib->GridY), (QStringList{"Pads 0", "Pads 1", "Pads 2"}));
        EXPECT_EQ(lib->LibraryFilePath, bass);
        EXPECT_EQ(namesOf(library(c.programs)), (QStringList{"Bass 0", "Bass 1"}));

        // The label dragged on into the library adds the dragged file's records (before the
        // selected first row).
        drop(lib->GridX->viewport(), textData(lib->labelBK->text()));
        EXPECT_EQ(namesOf(library(c.programs)),
                  (QStringList{"Pads 0", "Pads 1", "Pads 2", "Bass 0", "Bass 1"}));
        lib->hideForm();
    }
}

TEST_F(X3RecordLibraryTest, ALibraryUnloadedWhileItsDragRunsIsDestroyedOnlyAfterTheDrag) {
    writeFile(QStringLiteral("bass.npl"), records(true, 2, "Bass").join());
    writeHomeFile(QStringLiteral("pr_lib.ini"), folder.path().toLatin1() + "\r\n");
    X3RecordLibraryWindow* lib = open(true);
    ASSERT_EQ(lib->List1->count(), 1);
    // Becomes null when the window is destroyed, so the moment of destruction can be seen without
    // touching a dead object.
    const QPointer<X3RecordLibraryWindow> library(lib);
    bool keptDuringTheDrag = false;
    {
        // While the name is dragged, a queued call (as a message from the X3 brings) unloads the
        // library; the drag is let go over nothing.
        const auto unloadTheLibrary = [&] {
            // The unload is queued and then run by the event processing within the drag. The form
            // holder lets go of the window at once, but the window's own mouse handler is still
            // running further up the call stack, so destroying it there would break that handler.
            runLater([] { forms().Lib_PR.unload(); });
            testsupport::processPendingEvents();
            keptDuringTheDrag = !forms().Lib_PR.isLoaded() && !library.isNull();
        };
        // The first function names the widget dropped on, here none; the second one runs while the
        // drag is under way.
        const x3library::ScriptedDrag overNothing([]() -> QWidget* { return nullptr; }, unloadTheLibrary);
        QWidget* names = lib->List1->viewport();
        const QPoint at = lib->List1->visualItemRect(lib->List1->item(0)).center();
        QTest::mousePress(names, Qt::LeftButton, {}, at);
        // The whole drag, with the unload in it, takes place inside this call. Afterwards neither
        // `lib` nor `names` may be used.
        QTest::mouseMove(names, at + QPoint(0, 4 * QApplication::startDragDistance()));
    }
    EXPECT_TRUE(keptDuringTheDrag);
    testsupport::processPendingEvents();
    EXPECT_TRUE(library.isNull()) << "destroyed once the drag's handler has returned";
    // The list that got the press is gone, so the release is sent to the main window, which ends
    // the pressed state.
    QTest::mouseRelease(window, Qt::LeftButton);
}

TEST_F(X3RecordLibraryTest, CloseBoxHidesWhileActiveAndProgramEndAsksForAChangedLibrary) {
    X3RecordLibraryWindow* lib = open(true);
    // Being active decides what the close box does: an active library is hidden and stays loaded,
    // one that is not active is unloaded.
    ASSERT_EQ(lib->WindowActive, 1);
    lib->close();
    EXPECT_TRUE(forms().Lib_PR.isLoaded());
    EXPECT_FALSE(lib->isVisible());
    EXPECT_EQ(lib->WindowActive, 0);

    state().ProgramLibraryContents = records(true, 1, "Unsaved");
    // The change is made while the library window is hidden. Ending the program must still ask
    // about it.
    lib->LibraryChanged() = 1;
    messages.requests.clear();
    messages.queueAnswer(forms::Answer::Cancel);
    window->close();
    ASSERT_FALSE(messages.requests.empty());
    // No file was loaded or saved, so the question names the library without a path.
    EXPECT_EQ(messages.requests[0].text, QStringLiteral("Save? Program Library"));
}

TEST_F(X3RecordLibraryTest, TopOffspringIsOfferedOnlyWhenThereIsSome) {
    X3RecordLibraryWindow* lib = open(true);
    // The menu sets its entries when it is about to open. Emitting the signal does the same
    // without opening it.
    emit lib->mnuF->aboutToShow();
    EXPECT_FALSE(lib->mnuTop->isEnabled());
    state().ProgramTopOffspring = records(true, 2, "Top");
    emit lib->mnuF->aboutToShow();
    // Fatal because triggering a disabled action does nothing, and the checks below would then
    // fail for the wrong reason.
    ASSERT_TRUE(lib->mnuTop->isEnabled());
    lib->mnuTop->trigger();
    EXPECT_EQ(names(lib->GridX), (QStringList{"Top 0", "Top 1"}));
    // The offspring exist in memory only, so taking them over leaves the library in need of
    // saving.
    EXPECT_EQ(lib->LibraryChanged(), 1);
}

// "Save?" comes before every command that replaces a changed library. With the library's file
// become a folder, OK tells that the write failed and stops the command: the library stays as it
// was, still changed, and no dialog or window opens. Cancel gives the changes up and the command
// goes on.
TEST_F(X3RecordLibraryTest, AFailedSaveAtTheQuestionStopsEveryReplacingCommand) {
    // Both folder lists are written before a library opens, because one of the commands picks a
    // name in the file panel.
    writeHomeFile(QStringLiteral("pr_lib.ini"), folder.path().toLatin1() + "\r\n");
    writeHomeFile(QStringLiteral("cb_lib.ini"), folder.path().toLatin1() + "\r\n");
    // `run` is carried out twice for each entry, once answered with OK and once with Cancel.
    // `wentOn` tells from the outside whether the command did its work: false is expected after
    // the first run, true after the second.
    struct Command {
        const char* what;
        bool programsToo;
        bool lineBreak;
        const char* otherEnding; // the file the command loads; empty: the library's own ending
        std::function<void(X3RecordLibraryWindow*, const QString& other)> run;
        std::function<bool(X3RecordLibraryWindow*, bool programs, const QList<QByteArray>& other)> wentOn;
    };
    // Shared by the commands that load a file: the library must then equal the records written to
    // that file.
    auto loaded = [this](X3RecordLibraryWindow*, bool programs, const QList<QByteArray>& other) {
        return library(programs) == other;
    };
    const Command commands[] = {
        {"New", true, false, "", [](X3RecordLibraryWindow* lib, const QString&) { lib->mnuNew->trigger(); },
         [this](X3RecordLibraryWindow*, bool programs, const QList<QByteArray>&) {
             return library(programs).isEmpty();
         }},
        {"Load Library", true, false, "",
         [this](X3RecordLibraryWindow* lib, const QString& other) {
             // In the first run no dialog opens, so this choice stays in the queue; the loop
             // clears it before the second run queues its own.
             files.queueChoice(other);
             lib->mnuLoad->trigger();
         },
         loaded},
        {"Load From Bank B", true, false, "",
         [](X3RecordLibraryWindow* lib, const QString&) { lib->mnuBank[1]->trigger(); },
         [this](X3RecordLibraryWindow*, bool programs, const QList<QByteArray>&) {
             const halvane::X3RecordBanks& banks =
                 programs ? static_cast<halvane::X3RecordBanks&>(state().programBanks)
                          : state().combinationBanks;
             return library(programs).join() == banks.bankBytes(1);
         }},
        {"a name chosen in the file panel", true, false, "",
         [](X3RecordLibraryWindow* lib, const QString&) {
             // Looked up by its text because the files of earlier passes change what the panel
             // lists, and with it the row.
             const QList<QListWidgetItem*> found =
                 lib->List1->findItems(QStringLiteral("other"), Qt::MatchExactly);
             ASSERT_EQ(found.size(), 1);
             QTest::mouseClick(lib->List1->viewport(), Qt::LeftButton, {},
                               lib->List1->visualItemRect(found.first()).center());
         },
         loaded},
        {"X3 File List", true, true, "",
         [](X3RecordLibraryWindow* lib, const QString&) { lib->mnuFileList->trigger(); },
         [](X3RecordLibraryWindow*, bool, const QList<QByteArray>&) {
             // This command replaces nothing by itself, so its success is seen from the file list
             // being up. The loop hides that window at the end of the pass for the same reason.
             return forms().FileL.isLoaded() && forms().FileL->isVisible();
         }},
        {"the file list's Load", true, false, "",
         [](X3RecordLibraryWindow* lib, const QString& other) {
             // The tag and the list of remembered files come from the window's description, so the
             // same entry works for both kinds.
             loadFromFileList(lib->description().fileListTag, *lib->description().remembered, other);
         },
         loaded},
        {"a file dropped on the library grid", true, false, "",
         [](X3RecordLibraryWindow* lib, const QString& other) {
             drop(lib->GridX->viewport(), fileData(other));
         },
         loaded},
        {"a file dropped on the window", false, false, "05w",
         [](X3RecordLibraryWindow* lib, const QString& other) { drop(lib, fileData(other)); }, loaded},
    };
    // Counts the passes to give each one a file name of its own: the earlier files have been
    // turned into folders, and nothing could be written under their names again.
    int made = 0;
    for (bool programs : {true, false}) {
        const QString ending = programs ? QStringLiteral("npl") : QStringLiteral("ncl");
        const QList<QByteArray> other = records(programs, 3, "Other");
        for (const Command& command : commands) {
            // The drop on the window's background works for combinations alone, so that entry is
            // left out for programs.
            if (programs && !command.programsToo) continue;
            SCOPED_TRACE(std::string(programs ? "programs, " : "combinations, ") + command.what);
            // The file is written before the library is opened, with three records, a number that
            // a changed library of two records plus a bank cannot have.
            const QString otherFile =
                writeFile(QStringLiteral("other.") +
                              (*command.otherEnding ? QString::fromLatin1(command.otherEnding) : ending),
                          other.join());
            X3RecordLibraryWindow* lib = open(programs);
            const QString gone =
                changedLibraryWhoseFileIsGone(lib, programs, QStringLiteral("gone%1.").arg(++made) + ending);
            const QList<QByteArray> changed = library(programs);
            const QString title = lib->windowTitle();
            const QString question =
                QStringLiteral("Save? ") + (command.lineBreak ? QStringLiteral("\r\n") : QString()) + title;

            messages.requests.clear();
            files.requests.clear();
            // First run: OK tries to save, the folder in the file's place makes that fail, and the
            // command must stop. Two messages in this order are expected, the question and then
            // the failure.
            messages.queueAnswer(forms::Answer::Ok);
            command.run(lib, otherFile);
            files.choices.clear();
            EXPECT_EQ(messages.texts(), (QStringList{question, notWritten(gone)}));
            EXPECT_TRUE(files.requests.empty()) << "no dialog opens";
            EXPECT_FALSE(command.wentOn(lib, programs, other));
            // The records, rows, mark, caption and path are compared one by one, since a command
            // stopped halfway could have reset some of them already.
            EXPECT_EQ(library(programs), changed);
            EXPECT_EQ(names(lib->GridX), namesOf(changed));
            EXPECT_EQ(lib->LibraryChanged(), 1);
            EXPECT_EQ(lib->windowTitle(), title);
            EXPECT_EQ(lib->LibraryFilePath, gone);

            messages.requests.clear();
            // Second run on the same changed library: Cancel gives the changes up and the command
            // must do its work.
            messages.queueAnswer(forms::Answer::Cancel);
            command.run(lib, otherFile);
            files.choices.clear();
            ASSERT_FALSE(messages.requests.empty());
            EXPECT_EQ(messages.requests[0].text, question);
            EXPECT_TRUE(command.wentOn(lib, programs, other));

            if (forms().FileL.isLoaded()) forms().FileL->hideForm();
            // Opening the file list leaves the library changed, so "New" will ask once more. The
            // answer is queued only in that case; an unused one would be taken by the first
            // question of the next pass.
            if (lib->LibraryChanged() == 1) messages.queueAnswer(forms::Answer::Cancel);
            lib->mnuNew->trigger();
            // The next pass writes a file of the same name again, and just one file called "other"
            // may be in the panel for the lookup to succeed.
            QFile::remove(otherFile);
        }
    }
}

// The same with the program's own confirm and message windows: OK in the confirm window, the
// message window tells the write failed, and "&New" leaves the library as it was.
TEST_F(X3RecordLibraryTest, TheProgramsOwnWindowsTellAFailedSaveAndNewKeepsTheLibrary) {
    X3RecordLibraryWindow* lib = open(true);
    const QString gone = changedLibraryWhoseFileIsGone(lib, true, QStringLiteral("gone.npl"));
    const QList<QByteArray> changed = library(true);
    const QString title = lib->windowTitle();
    const forms::MessagePresenter scripted = forms::setMessagePresenter({});
    // The presenters are nested: the confirm window takes the question, the message window takes
    // the notice, and the scripted presenter gets what neither of them handles.
    forms::setMessagePresenter(halvane::confirmWindowPresenter(halvane::messageWindowPresenter(scripted)));
    QString asked, told;
    // Runs while the confirm window waits for an answer. The inner call is queued before OK is
    // pressed, because the press leads on to the failing save, whose message window waits in turn
    // for its own button.
    runLater([&] {
        halvane::MsOK* confirm = forms().MsOK.get();
        asked = confirm->label->text();
        runLater([&] {
            told = forms().MeSBOX->Label->text();
            forms().MeSBOX->cmdOK->click();
        });
        QTest::mouseClick(confirm->cmdOK[1], Qt::LeftButton);
    });
    lib->mnuNew->trigger();
    // Restored before the checks, so a later message is scripted again and does not wait for a
    // click.
    forms::setMessagePresenter(scripted);
    EXPECT_EQ(asked, QStringLiteral("Save? ") + title);
    EXPECT_EQ(told, notWritten(gone));
    EXPECT_TRUE(messages.requests.empty()) << "both went to the program's own windows";
    EXPECT_EQ(library(true), changed);
    EXPECT_EQ(lib->LibraryChanged(), 1);
    EXPECT_EQ(lib->windowTitle(), title);
}

// Program end asks every changed library first; a save that fails there ends nothing: the main
// window, the ports and the library stay, and the library is still changed.
TEST_F(X3RecordLibraryTest, AFailedSaveAtProgramEndKeepsTheProgramRunning) {
    for (bool programs : {true, false}) {
        SCOPED_TRACE(programs ? "programs" : "combinations");
        X3RecordLibraryWindow* lib = open(programs);
        const QString gone = changedLibraryWhoseFileIsGone(lib, programs, programs ? "gone.npl" : "gone.ncl");
        const QList<QByteArray> changed = library(programs);
        const QString title = lib->windowTitle();
        messages.requests.clear();
        // OK leads to a save that fails, and closing is called off at that point. The library's
        // folder in place of its file is the cause, as in the tests above.
        messages.queueAnswer(forms::Answer::Ok);
        window->close();
        EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("Save? ") + title, notWritten(gone)}));
        EXPECT_TRUE(window->isVisible());
        // The ports are checked too, because closing them before the question was settled would
        // leave a running program that cannot reach the X3.
        EXPECT_TRUE(halvane::X3PortsSetUp());
        EXPECT_TRUE(programs ? forms().Lib_PR.isLoaded() : forms().Lib_CB.isLoaded());
        EXPECT_EQ(lib->LibraryChanged(), 1);
        EXPECT_EQ(library(programs), changed);
        // Gives up this library's changes, so the next pass and the final close find no other
        // changed library to ask about.
        messages.queueAnswer(forms::Answer::Cancel);
        lib->mnuNew->trigger();
    }
    // With nothing left to save the program ends.
    messages.requests.clear();
    window->close();
    EXPECT_TRUE(messages.requests.empty());
    // Both libraries were loaded by the loop, so this shows that a successful end unloads them.
    EXPECT_FALSE(forms().Lib_PR.isLoaded());
    EXPECT_FALSE(forms().Lib_CB.isLoaded());
}

// Closed while another window is active, the library window goes, so a changed library asks first;
// a failed save keeps the window and its library.
TEST_F(X3RecordLibraryTest, ClosedWhileNotActiveAChangedLibraryAsksFirst) {
    for (bool programs : {true, false}) {
        SCOPED_TRACE(programs ? "programs" : "combinations");
        X3RecordLibraryWindow* lib = open(programs);
        const QString gone = changedLibraryWhoseFileIsGone(lib, programs, programs ? "gone.npl" : "gone.ncl");
        const QString title = lib->windowTitle();
        // Activating the main window makes the library inactive, which selects the closing that
        // unloads; while active it would just be hidden, without a question.
        window->showForm();
        testsupport::activateAndWait(window);
        ASSERT_EQ(lib->WindowActive, 0);

        messages.requests.clear();
        messages.queueAnswer(forms::Answer::Ok);
        lib->close();
        EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("Save? ") + title, notWritten(gone)}));
        ASSERT_TRUE(programs ? forms().Lib_PR.isLoaded() : forms().Lib_CB.isLoaded());
        EXPECT_EQ(lib->LibraryChanged(), 1);

        messages.requests.clear();
        messages.queueAnswer(forms::Answer::Cancel);
        // Copied before closing, because `lib` must not be used once the form is unloaded; the
        // checks after it read the shared state.
        const QList<QByteArray> changed = library(programs);
        lib->close();
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Save? ") + title});
        EXPECT_FALSE(programs ? forms().Lib_PR.isLoaded() : forms().Lib_CB.isLoaded());
        EXPECT_EQ(library(programs), changed) << "the library lives on for the next showing";
    }
}

// A rename box left open while the source grid shows something else commits into the bank record
// it was opened on; one left open in the library grid while records are dragged in commits into
// its own record.
TEST_F(X3RecordLibraryTest, AnOpenRenameBoxCommitsIntoTheRecordItWasOpenedOn) {
    for (bool programs : {true, false}) {
        SCOPED_TRACE(programs ? "programs" : "combinations");
        halvane::X3RecordBanks& banks =
            programs ? static_cast<halvane::X3RecordBanks&>(state().programBanks) : state().combinationBanks;
        const QString file =
            writeFile(programs ? "three.npl" : "three.ncl", records(programs, 3, "File").join());
        X3RecordLibraryWindow* lib = open(programs);
        // A copy of bank C taken before the renames, used both as the rows expected in the source
        // grid and to prove that the bank was not written to.
        QList<QByteArray> bankC;
        for (int number = 0; number < banks.bankSize(2); ++number)
            bankC.append(banks.record(2, number));
        // Two ways to change what the source grid shows while the rename box is open, each with
        // the records expected in the grid afterwards.
        const struct {
            const char* what;
            std::function<void()> change;
            QList<QByteArray> shown; // what the source grid shows then
        } changes[] = {
            {"bank C pressed", [&] { QTest::mouseClick(lib->BnCom[2], Qt::LeftButton); }, bankC},
            {"a file dropped on the source grid", [&] { drop(lib->GridY->viewport(), fileData(file)); },
             records(programs, 3, "File")},
        };
        for (const auto& change : changes) {
            SCOPED_TRACE(change.what);
            QTest::mouseClick(lib->BnCom[0], Qt::LeftButton);
            // Record 1 of bank A is on grid row 2, the row double-clicked next. The copy keeps its
            // bytes so the renamed record can be compared in full.
            const QByteArray recordA = banks.record(0, 1);
            doubleClickCell(lib->GridY, 2, 1);
            ASSERT_TRUE(lib->editing->renameBoxShown());
            lib->editing->ReText->selectAll();
            QTest::keyClicks(lib->editing->ReText, QStringLiteral("Renamed"));
            // The grid moves on while the typed name is not yet entered. Return must then write to
            // the record the box was opened on, not to whatever row 2 shows by now.
            change.change();
            QTest::keyClick(lib->editing->ReText, Qt::Key_Return);
            EXPECT_FALSE(lib->editing->renameBoxShown());
            EXPECT_EQ(banks.record(0, 1), renamed(recordA, "Renamed"));
            EXPECT_EQ(banks.bankBytes(2), bankC.join());

            // The source grid shows what it moved on to, on the row the box was opened on too, and
            // that row drags its own record into the library.
            EXPECT_EQ(names(lib->GridY), namesOf(change.shown));
            const QList<QByteArray> before = library(programs);
            // Clicking the number column makes row 2 current, and dropping its number adds that
            // row's record, which is shown[1]. An old record left behind the new name would be
            // found here.
            clickCell(lib->GridY, 2, 0);
            drop(lib->GridX->viewport(), textData(lib->GridY->cellText(2, 0)));
            const QList<QByteArray>& after = library(programs);
            ASSERT_EQ(after.size(), before.size() + 1);
            qsizetype added = 0;
            // Finds the added record without knowing where it was inserted: the first place where
            // the two lists differ, or the end if the rest is equal.
            while (added < before.size() && after[added] == before[added])
                ++added;
            EXPECT_EQ(after[added], change.shown[1]);
        }
        // The records dragged in are not kept: the next library replaces them without a save.
        messages.queueAnswer(forms::Answer::Cancel);

        QTest::mouseClick(lib->BnCom[0], Qt::LeftButton);
        const QList<QByteArray> kept = records(programs, 3, "Kept");
        // The library is changed by the records just dragged in, so this load asks and takes the
        // Cancel queued above.
        lib->Load_Lib_Files(writeFile(programs ? "kept.npl" : "kept.ncl", kept.join()));
        // Opened on row 2, which is kept[1]. The drop that follows inserts the bank before that
        // row, so with 100 records kept[1] moves from index 1 to 101, and the typed name has to
        // follow it there.
        doubleClickCell(lib->GridX, 2, 1);
        ASSERT_TRUE(lib->editing->renameBoxShown());
        lib->editing->ReText->selectAll();
        QTest::keyClicks(lib->editing->ReText, QStringLiteral("Renamed"));
        drop(lib->GridX->viewport(), textData(lib->labelBK->text()));
        QTest::keyClick(lib->editing->ReText, Qt::Key_Return);
        const QList<QByteArray> bankA = lib->editing->SourceList;
        QList<QByteArray> expected{kept[0]};
        expected += bankA;
        // Only the record that moved takes the name; a commit by the old row number would have
        // renamed the first record of bank A instead.
        expected += {renamed(kept[1], "Renamed"), kept[2]};
        EXPECT_EQ(library(programs), expected) << "the bank's records keep their names";
        EXPECT_EQ(names(lib->GridX), namesOf(expected));
    }
}

// After a multi-row copy in the library, a copy made in the main window is the latest: Paste Add
// inserts that one record. A multi-row copy pasted at once still inserts its rows.
TEST_F(X3RecordLibraryTest, PasteAddTakesTheLatestCopyFromAnyWindow) {
    for (bool programs : {true, false}) {
        SCOPED_TRACE(programs ? "programs" : "combinations");
        X3RecordLibraryWindow* lib = open(programs);
        const QList<QByteArray> four = records(programs, 4, "Lib");
        lib->Load_Lib_Files(writeFile(programs ? "four.npl" : "four.ncl", four.join()));
        // Rows 1 to 3 are selected by a click and a click with Shift, then copied, which fills the
        // clipboard for several records.
        auto copyRowsOneToThree = [&] {
            clickCell(lib->GridX, 1, 1);
            clickCell(lib->GridX, 3, 1, Qt::ShiftModifier);
            lib->editing->mnuC->trigger();
        };
        copyRowsOneToThree();
        ASSERT_EQ((programs ? state().ProgramMultiClipboard : state().CombinationMultiClipboard).size(), 3);

        // The Edit menu sets its entries when it is about to open, so the signal is needed before
        // the copy entry can be relied on.
        emit window->mnuEdit->aboutToShow();
        ASSERT_TRUE(window->mnuCopy->isEnabled());
        window->mnuCopy->trigger();
        const QByteArray copied = programs ? state().ProgramClipboard : state().CombinationClipboard;
        // Paste Add inserts before the current row, so with row 1 current the pasted record comes
        // first. One record plus four makes five; inserting the older three-row copy would have
        // given seven.
        clickCell(lib->GridX, 1, 1);
        lib->editing->mnuPA->trigger();
        QList<QByteArray> expected{copied};
        expected += four;
        EXPECT_EQ(library(programs), expected);

        // The first three rows are now the pasted record and the first two library records.
        // Copying them and inserting them before row 1 gives 5 + 3 = 8, again with those three in
        // front.
        copyRowsOneToThree();
        clickCell(lib->GridX, 1, 1);
        lib->editing->mnuPA->trigger();
        EXPECT_EQ(library(programs).size(), 8);
        EXPECT_EQ(library(programs).mid(0, 3), expected.mid(0, 3));
    }
}

// A right press in the source grid opens the Edit menu for the source grid, as one in the library
// grid does for the library.
TEST_F(X3RecordLibraryTest, ARightPressInTheSourceGridOpensTheEditMenu) {
    for (bool programs : {true, false}) {
        SCOPED_TRACE(programs ? "programs" : "combinations");
        X3RecordLibraryWindow* lib = open(programs);
        const QPoint at = cellCentre(lib->GridY, 3, 1);
        QTest::mousePress(lib->GridY->viewport(), Qt::RightButton, {}, at);
        EXPECT_TRUE(lib->editing->mnuEd->isVisible());
        // 1 stands for the source grid: the Edit commands act on the grid that got the press.
        EXPECT_EQ(lib->editing->FocusGrid, 1);
        EXPECT_EQ(lib->GridY->currentRow(), 3);
        // Copying is offered for the source grid, while adding, deleting and sorting, which would
        // change the list on show, are switched off.
        EXPECT_TRUE(lib->editing->mnuC->isEnabled());
        EXPECT_FALSE(lib->editing->mnuPA->isEnabled());
        EXPECT_FALSE(lib->editing->mnuDel->isEnabled());
        EXPECT_FALSE(lib->editing->mnuSort->isEnabled());
        // The menu is closed before the button is released, so the release goes to the grid that
        // got the press.
        lib->editing->mnuEd->hide();
        QTest::mouseRelease(lib->GridY->viewport(), Qt::RightButton, {}, at);
    }
}

TEST_F(X3RecordLibraryTest, Screenshots) {
    const QString shots = QCoreApplication::applicationDirPath() + QStringLiteral("/x3library-screenshots");
    QDir().mkpath(shots);
    state().ProgramLibraryContents = records(true, 12, "Program");
    state().CombinationLibraryContents = records(false, 12, "Combi");
    for (bool programs : {true, false}) {
        X3RecordLibraryWindow* lib = open(programs);
        // The lists were assigned directly to the state, so the grid is drawn from them explicitly
        // before the picture is taken.
        lib->editing->refillLibrary();
        testsupport::processPendingEvents();
        testsupport::expectPicture(lib, shots + (programs ? "/lib_pr.png" : "/lib_cb.png"),
                                   {programs ? "Program" : "Combi"});
    }
}

} // namespace
