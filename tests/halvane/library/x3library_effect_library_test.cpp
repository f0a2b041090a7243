/*
 * Drives the effect library window through its menus, buttons, grids and drops, and checks the
 * shared state, the files and the MIDI traffic that result. Library entries are 109 bytes, an
 * 80-character description and a 29-byte effect block, and are held in state() rather than in the
 * window. Each window test calls open(), usually fills the library with setLibrary(), acts, and
 * then compares what the simulated X3 received or what was written to disk. File choices and
 * message answers have to be queued before the action that asks for them, because the dialogs take
 * them from those queues.
 */
#include "halvane/data/EffectLibraryEntries.h"
#include "halvane/data/X3Dumps.h"
#include "halvane/editors/EffectsEditorWindow.h"
#include "halvane/library/EffectLibraryWindow.h"
#include "halvane/library/RecordLibraryWindows.h"
#include "halvane/library/x3library_fixture.h"
#include "halvane/models/CombinationModel.h"
#include "halvane/models/ProgramModel.h"
#include "halvane/play/ComputerKeyboardForm.h"
#include "support/common/FullDisk.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/PictureChecks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

using halvane::forms;
using halvane::Lib_FX;
using halvane::state;
using halvane::X3LibraryGrid;
using namespace x3edit;
using testsupport::runLater;

// The window title takes three forms: this caption followed by " Library" before a file is known,
// the caption and " - " and the path once there is one, and the bare caption after New.
const char kCaption[] = "Ai2 Effect Library";

// An effect library entry named `name` whose block holds the two types and the flags byte; the
// rest of the block tells entries apart.
QByteArray effectEntry(const QByteArray& name, int effect1 = 1, int effect2 = 19, int flags = 0) {
    // The pattern's seed is the name's length plus its first character, so "Hall" gives 4 + 72 =
    // 76. An empty name has no first character to read and gives 0. Names such as "E 1" and "E 2"
    // share a seed and differ in their blocks through the effect types.
    QByteArray block = x3test::patternBytes(29, name.size() + int(name.isEmpty() ? 0 : name[0]));
    block[0] = char(effect1);
    block[1] = char(effect2);
    block[8] = char(flags);
    return halvane::X3MakeEffectLibraryEntry(name, block);
}

// The names run from "prefix 0" and the first effect type from 1, so entry i has type 1 + i. The
// entries depend on the prefix and the index alone; tests call this again with another count to
// get the same leading entries for comparison.
QList<QByteArray> effectEntries(const QByteArray& prefix, int count) {
    QList<QByteArray> entries;
    for (int i = 0; i < count; ++i)
        entries.append(effectEntry(prefix + " " + QByteArray::number(i), 1 + i, 19));
    return entries;
}

// Takes the 80 description characters without their padding, which lets a test state the order of
// a library as a short list of names.
QStringList x3libraryEffectLibraryNamesOf(const QList<QByteArray>& entries) {
    QStringList names;
    for (const QByteArray& entry : entries)
        names.append(QString::fromLatin1(entry.left(80)).trimmed());
    return names;
}

// The effect library opened from the main window's "Effect Librarian"; files live in a temporary
// folder.
class X3EffectLibraryTest : public x3library::X3LibraryWindowTest {
protected:
    // Comes back with the window active and the traffic and messages of opening it cleared, so a
    // test counts what it causes itself. The file dialog requests are not cleared; tests look at
    // the last one or compare counts. The checks are EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    Lib_FX* open() {
        window->mnuEffectLib->trigger();
        Lib_FX* library = forms().Lib_FX.get();
        EXPECT_TRUE(library->isVisible());
        EXPECT_TRUE(testsupport::activateAndWait(library));
        testsupport::processPendingEvents();
        x3->clearReceived();
        messages.requests.clear();
        return library;
    }
    // The entries live in the global state, so they are still there after the window is hidden or
    // unloaded.
    static QList<QByteArray>& library() { return state().X3EffectLibraryContents; }
    // Puts entries in place without a file or an edit command, then has the grid redrawn from
    // them. Tests that need the library to count as changed set that mark themselves or run an
    // edit command.
    static void setLibrary(Lib_FX* lib, const QList<QByteArray>& entries) {
        library() = entries;
        lib->editing->refillLibrary();
    }
    // Row 0 is the heading, so entry i stands in row i + 1 and an empty library gives an empty
    // list.
    static QStringList column(X3LibraryGrid* grid, int col) {
        QStringList texts;
        for (int row = 1; row <= grid->lastRow(); ++row)
            texts.append(grid->cellText(row, col).trimmed());
        return texts;
    }
};

// The same click on the Send column is repeated in four edit modes; what differs is the record the
// block lands in and the dump that goes out.
TEST_F(X3EffectLibraryTest, SendingReplacesTheEffectOfTheItemOfTheEditMode) {
    const QByteArray entry = effectEntry("Sent", 7, 30, 0x20);
    const QByteArray block = entry.mid(80);

    // Program mode: only the effect block of the current program changes, and it goes out whole.
    // The program as the editor holds it is the one whose effect is replaced.
    selectProgram(0, 3);
    // Assembling the record from the editor's state and storing it as the current program gives a
    // baseline that later bytes can be compared with one by one.
    const QByteArray program = halvane::X3AssembleProgramRecord(state().X3CurrentProgramName);
    state().X3CurrentProgram = program;
    Lib_FX* lib = open();
    setLibrary(lib, {entry});
    // Column 1 is the description and column 2 is "Send". Clicking the first must not touch the
    // X3, since that is how a user picks a row.
    clickCell(lib->GridX, 1, 1);
    EXPECT_TRUE(sysexSent().isEmpty()) << "the description column sends nothing";
    clickCell(lib->GridX, 1, 2);
    testsupport::drainEvents();
    QByteArray expectedProgram = program;
    // The effect block fills the end of a program record: 135 + 29 = 164, the record's full
    // length.
    expectedProgram.replace(135, 29, block);
    ASSERT_EQ(state().X3CurrentProgram.size(), 164);
    // Comparing byte by byte stops at the first difference and names its position, counted from 1.
    for (int i = 0; i < 164; ++i)
        ASSERT_EQ(state().X3CurrentProgram[i], expectedProgram[i]) << "byte " << i + 1;
    const QList<QByteArray> programMessages = sysexSent();
    ASSERT_EQ(programMessages.size(), 1);
    // The size agrees with one extra byte for each started group of seven: 164 bytes make 24
    // groups, so 164 + 24 = 188, and the header and closing byte add 6.
    EXPECT_EQ(programMessages[0].size(), 194);
    EXPECT_EQ(programMessages[0], halvane::X3PackProgramDump(expectedProgram, 0));
    // The simulated X3 unpacks the message into its edit buffer, so this checks that the dump is
    // understood as well as sent.
    EXPECT_EQ(x3->editProgram, expectedProgram);
    EXPECT_EQ(state().X3CurrentEffectBlock, block);

    // Combination mode: bytes 12-40 of the current combination.
    lib->hideForm();
    // The item is selected before the library is opened again, because open() clears the traffic
    // that selecting causes. The entries need no second setLibrary(), as they outlast the hidden
    // window.
    selectCombination(1, 5);
    const QByteArray combination = halvane::X3AssembleCombinationRecord(state().X3CurrentCombinationName);
    state().X3CurrentCombination = combination;
    lib = open();
    clickCell(lib->GridX, 1, 2);
    testsupport::drainEvents();
    QByteArray expectedCombination = combination;
    // In a combination the block starts at offset 11, which is byte 12 counted from 1.
    expectedCombination.replace(11, 29, block);
    EXPECT_EQ(state().X3CurrentCombination, expectedCombination);
    const QList<QByteArray> combinationMessages = sysexSent();
    ASSERT_EQ(combinationMessages.size(), 1);
    EXPECT_EQ(combinationMessages[0].size(), 162);
    EXPECT_EQ(combinationMessages[0], halvane::X3PackCombinationDump(expectedCombination, 0));
    EXPECT_EQ(x3->editCombination, expectedCombination);

    // Drum-kit mode: nothing is sent, but the effects editor gets the block.
    state().X3EditMode = 3;
    // Emptying the block first makes the later comparison prove that this click filled it, since
    // the combination send had already left the same value there.
    state().X3CurrentEffectBlock.clear();
    x3->clearReceived();
    clickCell(lib->GridX, 1, 2);
    testsupport::drainEvents();
    EXPECT_TRUE(sysexSent().isEmpty());
    EXPECT_EQ(state().X3CurrentEffectBlock, block);
    EXPECT_EQ(state().X3CurrentCombination, expectedCombination);

    // Multi mode (the main window never sets it): the multi dump with the block.
    state().X3EditMode = 2;
    clickCell(lib->GridX, 1, 2);
    testsupport::drainEvents();
    const QList<QByteArray> multiMessages = sysexSent();
    ASSERT_EQ(multiMessages.size(), 1);
    // 41 bytes are 6 of header, 34 for the packed 29-byte block and the closing F7.
    EXPECT_EQ(multiMessages[0].size(), 41);
    // Header and end are spelled out by hand, and just the 34 packed bytes are taken from the
    // packing function, so a wrong header there would not hide itself.
    EXPECT_EQ(multiMessages[0],
              hex("F04230355500") + halvane::X3PackMultiDump(block, 0).mid(6, 34) + hex("F7"));
    EXPECT_EQ(state().X3MultiEffectBlock, block);
}

// Sending assembles the program from the editor's state at the moment of the click, so unsaved
// edits go out together with the new effect.
TEST_F(X3EffectLibraryTest, ProgramSendCarriesEditsMadeSinceTheProgramWasTaken) {
    selectProgram(0, 2);
    Lib_FX* lib = open();
    setLibrary(lib, {effectEntry("Hall", 1, 19, 0)});
    // A name typed into the editor since: the program sent is the one being edited, not the
    // one that was received.
    state().X3CurrentProgramName = QStringLiteral("Edited");
    clickCell(lib->GridX, 1, 2);
    testsupport::drainEvents();
    // The name field of a record is 10 characters wide, so "Edited" is followed by four spaces.
    EXPECT_EQ(state().X3CurrentProgram.left(10), "Edited    ");
    EXPECT_EQ(sysexSent(), QList<QByteArray>{halvane::X3PackProgramDump(state().X3CurrentProgram, 0)});
}

// Follows one entry through the send, the X3's edit buffer, an open effects editor and the next
// saved file, and expects the same bytes in each place.
TEST_F(X3EffectLibraryTest, ASentEntryIsTheItemsEffectAtOnceOnTheGlobalChannel) {
    const struct {
        bool program;
        int channel;            // the X3's global channel, 0 .. 15
        bool fromEffectsEditor; // the library opened from the effects editor, which stays open
    } cases[] = {{true, 0, false}, {false, 5, true}, {true, 5, true}, {false, 0, false}};
    // n gives each case its own record, name and effect types: case 0 uses program 40 with types
    // 10 and 20, case 1 combination 41 with types 11 and 21. A value left over from an earlier
    // case therefore cannot pass.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.program ? "program" : "combination") + " on channel " +
                     std::to_string(c.channel + 1) + (c.fromEffectsEditor ? " from the effects editor" : ""));
        // The channel is changed before the item is selected, so the selection already runs on the
        // channel that the expected dump names.
        moveX3ToGlobalChannel(c.channel);
        if (c.program)
            selectProgram(2, 40 + n);
        else
            selectCombination(3, 40 + n);
        const QByteArray entry = effectEntry("Sent " + QByteArray::number(n), 10 + n, 20 + n, 0x10);
        const QByteArray block = entry.mid(80);
        const qsizetype offset = c.program ? 135 : 11;
        // The expected record is built from what the X3 stores, not from the editor's state, so a
        // mistake in that state shows up as a difference.
        QByteArray expected =
            x3test::asEdited(c.program ? x3->programs[2][40 + n] : x3->combinations[3][40 + n]);
        expected.replace(offset, 29, block);
        // This one byte string serves twice, as the message expected on the wire and as the
        // content expected in the saved file.
        const QByteArray dump = x3test::buildDump(c.program ? 0x40 : 0x49, false, expected, c.channel);
        Lib_FX* lib = nullptr;
        halvane::FX_K* fx = forms().FX_K.get();
        if (c.fromEffectsEditor) {
            // Here the library is reached through the effects editor's own menu, so the waiting
            // and clearing that open() does is repeated by hand.
            QTest::mouseClick(window->FXLab[0], Qt::LeftButton);
            ASSERT_TRUE(fx->isActiveEditor());
            fx->mnuLibrary->trigger();
            lib = forms().Lib_FX.get();
            ASSERT_TRUE(testsupport::activateAndWait(lib));
            testsupport::processPendingEvents();
            // The editor must have lost the focus yet still be visible; otherwise the later check
            // that it follows the send would say nothing about an editor in the background.
            ASSERT_FALSE(fx->isActiveEditor());
            ASSERT_TRUE(fx->isVisible());
            x3->clearReceived();
        } else {
            lib = open();
        }
        setLibrary(lib, {entry});

        clickCell(lib->GridX, 1, 2);
        testsupport::drainEvents();

        EXPECT_EQ(sysexSent(), QList<QByteArray>{dump});
        EXPECT_EQ(c.program ? x3->editProgram : x3->editCombination, expected);
        // The open effects editor shows the entry at once.
        if (c.fromEffectsEditor) {
            // The list index equals the effect number, since index 0 stands for no effect.
            EXPECT_EQ(fx->fxf1[0]->currentIndex(), 10 + n);
            EXPECT_EQ(fx->fxf1[1]->currentIndex(), 20 + n);
        }
        // The item saved next carries the entry's block.
        const QString file = QStringLiteral("sent%1.%2").arg(n).arg(c.program ? "x_p" : "x_c");
        // The choice is queued first because the save command asks for a file name as soon as it
        // is triggered.
        files.queueChoice(homeFile(file));
        window->mnuss->trigger();
        // The saved file is the sysex dump itself, global channel included, so it must equal the
        // message that was sent.
        EXPECT_EQ(readHomeFile(file), dump);

        // Both windows are hidden so that the next case again starts from the main window,
        // whichever route this one took.
        lib->hideForm();
        fx->hideForm();
        ++n;
    }
}

// Entries may hold effect numbers that have no name, as a damaged file can. The labels must cope
// with them and clicking a row outside the Send column must send nothing.
TEST_F(X3EffectLibraryTest, LabelsShowTheClickedEntryAndOpenTheEffectsEditor) {
    Lib_FX* lib = open();
    EXPECT_EQ(lib->FXLab[2]->text(), "SERIAL") << "until an entry is clicked";
    // The flags byte picks the third label: 0x50 gives "PARAL SUB", 0x10 gives "PARALLEL" and,
    // further down, 0xFF gives "PARALLEL3".
    setLibrary(lib, {effectEntry("Hall", 1, 19, 0x50), effectEntry("Damaged", 52, 0, 0x10)});
    clickCell(lib->GridX, 1, 1);
    EXPECT_EQ(lib->FXLab[0]->text(), " 01  Hall");
    EXPECT_EQ(lib->FXLab[1]->text(), " 19  Chorus 1");
    EXPECT_EQ(lib->FXLab[2]->text(), "PARAL SUB");
    clickCell(lib->GridX, 2, 0);
    // Effect 52 has no name to show, so the label holds the bare number, while effect 0 reads
    // "OFF" without a number.
    EXPECT_EQ(lib->FXLab[0]->text(), "52");
    EXPECT_EQ(lib->FXLab[1]->text(), "     OFF");
    EXPECT_EQ(lib->FXLab[2]->text(), "PARALLEL");
    EXPECT_TRUE(sysexSent().isEmpty());

    // A file holding such an entry loads.
    const QString damaged = writeFile(QStringLiteral("damaged.kfx"), effectEntry("From file", 52, 52, 0xFF));
    // The file is one bare 109-byte entry with no header, so its length alone makes it a library
    // of one.
    drop(lib->GridX->viewport(), fileData(damaged));
    ASSERT_EQ(library().size(), 1);
    clickCell(lib->GridX, 1, 1);
    EXPECT_EQ(lib->FXLab[1]->text(), "52");
    EXPECT_EQ(lib->FXLab[2]->text(), "PARALLEL3");

    testsupport::doubleClick(lib->FXLab[1], Qt::LeftButton);
    EXPECT_TRUE(forms().FX_K.isLoaded() && forms().FX_K->isVisible());
}

TEST_F(X3EffectLibraryTest, BankButtonsListTheEffectsOfEveryRecord) {
    // An initialised program with the default effect is placed at number 7 so that the listing's
    // text can be written out in full below.
    const QByteArray init = halvane::MakeInitProgram(halvane::X3MakeDefaultEffectBlock());
    state().programBanks.setRecord(0, 7, init);
    Lib_FX* lib = open();
    EXPECT_EQ(lib->label->text(), "Ai2 Effects:");
    // One row means the heading alone.
    EXPECT_EQ(lib->GridY->rowCount(), 1) << "the source grid starts empty";

    QTest::mouseClick(lib->BnCom[0], Qt::LeftButton);
    EXPECT_EQ(lib->label->text(), "Ai2 Effect Prog Bank A:");
    ASSERT_EQ(lib->SourceList().size(), 100);
    // A source entry has the layout of a library entry, a description padded to 80 characters and
    // then the 29 bytes from offset 135 of the program, which is why it can be copied or sent like
    // one.
    EXPECT_EQ(
        lib->SourceList()[7],
        QByteArray("FXP: 07  INIT PROG  SERIAL FX1: 01  Hall FX2: 19  Chorus 1").leftJustified(80, ' ') +
            init.mid(135, 29));
    // Row 8 shows entry 7, cut to the first 19 characters: "FXP: " is 5, the number field 4 and
    // the name 10. The effect names after that stay out of the cell.
    EXPECT_EQ(lib->GridY->cellText(8, 0), "FXP: 07  INIT PROG ");
    EXPECT_TRUE(lib->GridY->hasCellPicture(8, 1));

    QTest::mouseClick(lib->BnCom[4], Qt::LeftButton);
    EXPECT_EQ(lib->label->text(), "Ai2 Effect Prog Bank GM:");
    // This bank has 136 programs instead of 100, so the numbers reach three digits. The number
    // field is wide enough for them and the name still starts at offset 9.
    ASSERT_EQ(lib->SourceList().size(), 136);
    EXPECT_TRUE(lib->SourceList()[100].startsWith("FXP: 100 " + x3->programs[4][100].left(10)));
    EXPECT_EQ(lib->GridY->rowCount(), 137);

    QTest::mouseClick(lib->BcCom[1], Qt::LeftButton);
    EXPECT_EQ(lib->label->text(), "Ai2 Effect Combi Bank B:");
    EXPECT_EQ(lib->SourceList()[42],
              halvane::X3EffectSourceEntry(halvane::X3EffectSourceKind::Combination, 42,
                                           x3->combinations[1][42], state().nameTables));
    EXPECT_EQ(lib->GridY->cellText(43, 0),
              "FXC: 42  " + QString::fromLatin1(x3->combinations[1][42].left(10)));

    // A source row's "Send" column sends its effect into the item of the mode.
    window->tbarCombis->trigger();
    // Switching to combination mode causes traffic of its own, which must not be counted as the
    // send.
    x3->clearReceived();
    // In the source grid "Send" is column 1, whereas it is column 2 in the library grid.
    clickCell(lib->GridY, 43, 1);
    testsupport::drainEvents();
    ASSERT_EQ(sysexSent().size(), 1);
    EXPECT_EQ(state().X3CurrentCombination.mid(11, 29), x3->combinations[1][42].mid(11, 29));
}

// A program or combination written while its bank is listed shows at once, beside the record
// library listing the same bank; a file's listing stays as it is.
TEST_F(X3EffectLibraryTest, TheListedBankShowsAnItemWrittenMeanwhile) {
    // Programs and combinations go through the same steps, with the mode deciding the bank button,
    // the prefix and the record library used.
    for (const bool programs : {true, false}) {
        SCOPED_TRACE(programs ? "programs" : "combinations");
        if (programs)
            selectProgram(0, 3);
        else
            selectCombination(0, 4);
        window->SSCommand1_Click(0); // the record library of the mode, at bank A
        Lib_FX* lib = open();
        QTest::mouseClick(programs ? lib->BnCom[0] : lib->BcCom[0], Qt::LeftButton);
        const QString prefix = programs ? QStringLiteral("FXP: 00  ") : QStringLiteral("FXC: 00  ");
        // If the record already had this name, the wait below would succeed without any refresh.
        ASSERT_NE(lib->GridY->cellText(1, 0), prefix + "Written   ");

        window->showForm();
        ASSERT_TRUE(testsupport::activateAndWait(window));
        writeToBankAWithTheDialog(QStringLiteral("Written"));
        // The grid is polled because the written item may reach the listing some events after the
        // dialog closes.
        EXPECT_TRUE(testsupport::waitUntil([&] { return lib->GridY->cellText(1, 0) == prefix + "Written   "; }))
            << lib->GridY->cellText(1, 0).toStdString();
        // The entry behind the row has to change too, since sending and copying take their bytes
        // from the source list and not from the cell.
        EXPECT_TRUE(lib->SourceList()[0].startsWith((prefix + "Written   ").toLatin1()));
        // The cast gives both branches the common base type, so that one pointer can serve either
        // record library.
        halvane::X3RecordLibraryWindow* records =
            programs ? static_cast<halvane::X3RecordLibraryWindow*>(forms().Lib_PR.get()) : forms().Lib_CB.get();
        EXPECT_TRUE(testsupport::waitUntil([&] { return records->GridY->cellText(1, 1) == "Written   "; }))
            << records->GridY->cellText(1, 1).toStdString();
        records->hideForm();

        // Hidden meanwhile, the window shows the written item as it comes up again.
        lib->hideForm();
        writeToBankAWithTheDialog(QStringLiteral("Hidden"));
        testsupport::drainEvents();
        lib = open();
        // A window that was hidden during the write must not come back with the old listing.
        EXPECT_EQ(lib->GridY->cellText(1, 0), prefix + "Hidden    ");
        lib->hideForm();
    }
}

// The source grid accepts files by length: an all-data image, or a whole number of library
// entries. Anything else is refused with a message and the listing is kept.
TEST_F(X3EffectLibraryTest, FilesListInTheSourceGridByTheirLength) {
    halvane::HalvaneState& s = state();
    const QByteArray image =
        halvane::X3BuildAllDataImage(s.programBanks, s.combinationBanks, s.drumEntries, s.X3CurrentGlobal);
    const QString allData = writeFile(QStringLiteral("all._x3"), image);
    Lib_FX* lib = open();
    files.queueChoice(allData);
    QTest::mouseClick(lib->BfCom, Qt::LeftButton);
    const forms::FileDialogRequest& asked = files.requests.back();
    EXPECT_EQ(asked.title, "Load File");
    EXPECT_EQ(asked.filter, "X3 All Data File  (*._x3)|*._x3|");
    EXPECT_EQ(asked.defaultExt, "_x3");
    // The image gives 200 programs followed by 200 combinations, two banks of 100 each.
    ASSERT_EQ(lib->SourceList().size(), 400);
    for (int i = 0; i < 200; ++i) {
        const QString number = halvane::X3EffectSourceNumber(i);
        ASSERT_TRUE(lib->SourceList()[i].startsWith(("FXP: " + number).toLatin1())) << i;
        ASSERT_TRUE(lib->SourceList()[200 + i].startsWith(("FXC: " + number).toLatin1())) << i;
    }
    // Entry 150 is bank 1, record 50, and its name starts at offset 9, after the 5-character
    // prefix and the 4-character number field.
    EXPECT_EQ(lib->SourceList()[150].mid(9, 10), x3->programs[1][50].left(10))
        << "bank B runs on from bank A";
    // Row 400 is entry 399, which is combination 199, the last record of the second bank.
    EXPECT_EQ(lib->GridY->cellText(400, 0),
              "FXC: 199 " + QString::fromLatin1(x3->combinations[1][99].left(10)));
    EXPECT_EQ(lib->label->text(), "Ai2 Effect From File:");
    EXPECT_EQ(lib->label->toolTip(), allData);
    EXPECT_TRUE(lib->FileDial.FileName.isEmpty()) << "the library's own file name is not disturbed";

    // Another length: a message, and the listing stays.
    const QString odd = writeFile(QStringLiteral("odd.bin"), QByteArray(1000, '\x01'));
    lib->Load_FX_Files(odd);
    EXPECT_EQ(messages.texts(), QStringList{"No Effects Loaded!"});
    EXPECT_EQ(lib->SourceList().size(), 400);
    EXPECT_EQ(lib->label->toolTip(), allData);

    // An effect library file dropped on the source grid: its entries unchanged, 80 characters shown.
    const QList<QByteArray> two = {effectEntry(QByteArray(85, 'L')), effectEntry("Short")};
    drop(lib->GridY->viewport(), fileData(writeFile(QStringLiteral("two.kfx"), two.join())));
    EXPECT_EQ(lib->SourceList(), two);
    EXPECT_EQ(lib->GridY->cellText(1, 0), QString(80, QLatin1Char('L')));
    EXPECT_EQ(lib->GridY->cellText(2, 0), QString::fromLatin1(QByteArray("Short").leftJustified(80, ' ')));
    EXPECT_TRUE(library().isEmpty()) << "the library is not touched";

    // "Search" looks for all-data files only.
    bool searched = false;
    // The check is scheduled before the click because the search window holds the click until it
    // is closed. The flag then proves that the scheduled part really ran.
    runLater([&] {
        halvane::WinSeek& seek = *forms().WinSeek.get();
        EXPECT_EQ(seek.Tag, "FXB");
        EXPECT_EQ(seek.txtSearchSpec->count(), 1);
        EXPECT_EQ(seek.txtSearchSpec->currentText(), "*._x3 X3 All Data File");
        searched = true;
        seek.cmdExit->click();
    });
    QTest::mouseClick(lib->SSPanel2, Qt::LeftButton);
    EXPECT_TRUE(searched);
}

TEST_F(X3EffectLibraryTest, LibraryFilesSaveAndLoadAsHeld) {
    Lib_FX* lib = open();
    // A library without a file has " Library" in place of a path, and the "Save?" question repeats
    // this title.
    EXPECT_EQ(lib->windowTitle(), "Ai2 Effect Library Library");

    // An empty library is an empty file, and an empty file an empty library.
    const QString empty = path(QStringLiteral("empty.kfx"));
    files.queueChoice(empty);
    lib->mnuSaveAs->trigger();
    const forms::FileDialogRequest& saveAsked = files.requests.back();
    EXPECT_EQ(saveAsked.kind, forms::FileDialogRequest::Save);
    EXPECT_EQ(saveAsked.title, "Save Ai2 Effect Library");
    EXPECT_EQ(saveAsked.filter, "Effect Library  (*.kfx)|*.kfx|");
    EXPECT_EQ(saveAsked.defaultExt, "kfx");
    EXPECT_EQ(readFile(empty), QByteArray());
    EXPECT_EQ(lib->windowTitle(), QString(kCaption) + " - " + empty);

    // Three entries round-trip byte for byte.
    const QList<QByteArray> three = effectEntries("Three", 3);
    setLibrary(lib, three);
    // This output goes beside the test program instead of into the temporary folder, so it remains
    // after the run. Any earlier copy is removed first so that it cannot pass for a fresh save.
    const QString outputs = QCoreApplication::applicationDirPath() + QStringLiteral("/x3library-output");
    QDir().mkpath(outputs);
    const QString kept = outputs + QStringLiteral("/three-effects.kfx");
    QFile::remove(kept);
    files.queueChoice(kept);
    lib->mnuSaveAs->trigger();
    // Three entries of 109 bytes make 327, with nothing before, between or after them.
    EXPECT_EQ(readFile(kept).size(), 327);
    EXPECT_EQ(readFile(kept), three.join());
    // The file used last stands first in the remembered list.
    EXPECT_EQ(state().X3EffectLibraryFileList.first(), kept);
    lib->mnuNew->trigger();
    EXPECT_TRUE(library().isEmpty());
    EXPECT_EQ(lib->windowTitle(), kCaption);
    EXPECT_EQ(lib->GridX->rowCount(), 1);
    files.queueChoice(kept);
    lib->mnuLoad->trigger();
    const forms::FileDialogRequest& loadAsked = files.requests.back();
    EXPECT_EQ(loadAsked.title, "Load Ai2 Effect Library");
    EXPECT_EQ(loadAsked.filter, "Effect Library  (*.kfx)|*.kfx|");
    EXPECT_EQ(library(), three);
    EXPECT_EQ(column(lib->GridX, 0), (QStringList{"0", "1", "2"}));
    EXPECT_EQ(column(lib->GridX, 1), (QStringList{"Three 0", "Three 1", "Three 2"}));
    EXPECT_EQ(lib->windowTitle(), QString(kCaption) + " - " + kept);

    // A file whose length is no multiple of 109 changes nothing and says nothing.
    files.queueChoice(writeFile(QStringLiteral("odd.kfx"), QByteArray(110, 'x')));
    lib->mnuLoad->trigger();
    EXPECT_EQ(library(), three);
    EXPECT_EQ(lib->windowTitle(), QString(kCaption) + " - " + kept);
    EXPECT_TRUE(messages.requests.empty());
    // Zero bytes are a whole number of entries, so this load is accepted and replaces the three
    // entries that the refused one left in place.
    files.queueChoice(empty);
    lib->mnuLoad->trigger();
    EXPECT_TRUE(library().isEmpty());
    EXPECT_EQ(lib->windowTitle(), QString(kCaption) + " - " + empty);
}

TEST_F(X3EffectLibraryTest, SaveWritesOnlyToAnEffectLibraryFileName) {
    Lib_FX* lib = open();
    setLibrary(lib, effectEntries("Upper", 1));
    // The extension is compared without regard to case, so ".KFX" counts as a library file.
    const QString upper = path(QStringLiteral("x.KFX"));
    files.queueChoice(upper);
    lib->mnuSaveAs->trigger();
    EXPECT_EQ(readFile(upper), library().join());
    const size_t dialogs = files.requests.size();
    lib->mnuSave->trigger();
    EXPECT_EQ(files.requests.size(), dialogs) << "Save writes to the file it has";

    // A name of another kind saves nothing and asks again.
    files.queueChoice(path(QStringLiteral("x.txt")));
    files.queueCancel();
    lib->mnuSaveAs->trigger();
    EXPECT_EQ(files.requests.size(), dialogs + 2);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("x.txt"))));

    // A write that fails (a full disk) keeps the old file, the caption, the remembered list and the
    // changed mark.
    const QString keptFile = path(QStringLiteral("kept.kfx"));
    writeFile(QFileInfo(keptFile).fileName(), "previous content");
    // Title and changed mark are set to known values so that the failed save has something it
    // could wrongly alter.
    lib->setWindowTitle(QString(kCaption) + " - " + upper);
    lib->LibraryChanged() = 1;
    const QStringList remembered = state().X3EffectLibraryFileList;
    messages.requests.clear();
    files.queueChoice(keptFile);
    {
        // The full disk lasts just for this block, so the file can be read back normally
        // afterwards.
        const testsupport::FullDisk full(0);
        lib->mnuSaveAs->trigger();
    }
    EXPECT_EQ(readFile(keptFile), "previous content");
    EXPECT_EQ(messages.texts(), QStringList{keptFile + QStringLiteral("\r\nFile could not be written!")});
    EXPECT_EQ(lib->windowTitle(), QString(kCaption) + " - " + upper);
    EXPECT_EQ(state().X3EffectLibraryFileList, remembered);
    EXPECT_EQ(lib->LibraryChanged(), 1);
}

// "&Save Library As..." that writes nothing leaves the library with the file it had: "Save" then
// writes the old file, without a dialog.
TEST_F(X3EffectLibraryTest, ASaveAsThatWritesNothingKeepsTheLibrarysFile) {
    for (bool failedWrite : {true, false}) {
        SCOPED_TRACE(failedWrite ? "failed write" : "a name of another kind, then Cancel");
        Lib_FX* lib = open();
        const QString old = writeFile(QStringLiteral("old%1.kfx").arg(failedWrite), effectEntries("Old", 2).join());
        files.queueChoice(old);
        lib->mnuLoad->trigger();
        // Pasting one entry is a quick way to a genuinely changed library: two entries from the
        // file become three in memory.
        state().X3EffectClipboard = effectEntry("Added");
        // Emitting this signal has the Edit menu set which of its items are enabled, as opening it
        // would. An action that is disabled ignores trigger().
        emit lib->editing->mnuEd->aboutToShow();
        lib->editing->mnuPA->trigger();
        ASSERT_EQ(lib->LibraryChanged(), 1);
        const QList<QByteArray> changed = library();
        ASSERT_EQ(changed.size(), 3);
        const QString title = lib->windowTitle();
        const QStringList remembered = state().X3EffectLibraryFileList;

        const QString chosen = path(QStringLiteral("folder.kfx"));
        // A folder that already has the chosen name cannot be written as a file, which makes the
        // save fail without a full disk.
        ASSERT_TRUE(QDir().mkpath(chosen));
        messages.requests.clear();
        if (failedWrite) {
            files.queueChoice(chosen);
        } else {
            files.queueChoice(path(QStringLiteral("other.txt")));
            files.queueCancel();
        }
        lib->mnuSaveAs->trigger();
        // A choice left in the queue would be taken by the next dialog, so leftovers are dropped
        // here.
        files.choices.clear();
        EXPECT_EQ(messages.texts(), failedWrite ? QStringList{chosen + QStringLiteral("\r\nFile could not be written!")}
                                                : QStringList{});
        EXPECT_EQ(lib->LibraryFilePath, old);
        EXPECT_EQ(lib->windowTitle(), title);
        EXPECT_EQ(lib->LibraryChanged(), 1);
        EXPECT_EQ(state().X3EffectLibraryFileList, remembered);

        const size_t dialogs = files.requests.size();
        lib->mnuSave->trigger();
        EXPECT_EQ(files.requests.size(), dialogs) << "Save writes to the file the library has";
        // The old file now holds all three entries, which shows that Save used the path kept
        // through the unsuccessful Save As.
        EXPECT_EQ(readFile(old), changed.join());
        EXPECT_EQ(lib->LibraryChanged(), 0);
    }
}

// A file "&Load Library" refuses changes nothing: a changed library stays marked changed, so the
// next command that replaces it still asks "Save?".
TEST_F(X3EffectLibraryTest, ARefusedLoadKeepsTheChangedMark) {
    Lib_FX* lib = open();
    setLibrary(lib, effectEntries("Kept", 2));
    state().X3EffectClipboard = effectEntry("Added");
    emit lib->editing->mnuEd->aboutToShow();
    lib->editing->mnuPA->trigger();
    ASSERT_EQ(lib->LibraryChanged(), 1);
    const QList<QByteArray> changed = library();

    // Cancel at "Save?" gives up the changes and lets the load go ahead, so it is the file's
    // length that stops it, not the answer.
    messages.queueAnswer(forms::Answer::Cancel);
    files.queueChoice(writeFile(QStringLiteral("odd.kfx"), QByteArray(110, 'x')));
    lib->mnuLoad->trigger();
    EXPECT_EQ(messages.texts(), QStringList{"Save? Ai2 Effect Library Library"});
    EXPECT_EQ(library(), changed);
    // Answering the question must not clear the mark by itself. It may go when the library is
    // really replaced, which has not happened here.
    EXPECT_EQ(lib->LibraryChanged(), 1);

    messages.requests.clear();
    messages.queueAnswer(forms::Answer::Cancel);
    lib->mnuNew->trigger();
    EXPECT_EQ(messages.texts(), QStringList{"Save? Ai2 Effect Library Library"});
    // With Cancel the changes are given up and New goes on, so the library ends empty.
    EXPECT_TRUE(library().isEmpty());
}

TEST_F(X3EffectLibraryTest, PasteAddInsertsCopiedRowsBeforeTheCurrentRowInOrder) {
    Lib_FX* lib = open();
    setLibrary(lib, effectEntries("E", 4));
    // The rows are selected from the bottom up, to show that the copy follows row order and not
    // the order of the clicks.
    clickCell(lib->GridX, 3, 1);
    clickCell(lib->GridX, 2, 1, Qt::ShiftModifier);
    lib->editing->mnuC->trigger();
    // The single clipboard takes the topmost copied row, row 2, which is entry 1; the multi
    // clipboard holds both rows.
    EXPECT_EQ(state().X3EffectClipboard, library()[1]);
    EXPECT_EQ(x3libraryEffectLibraryNamesOf(state().X3EffectMultiClipboard), (QStringList{"E 1", "E 2"}));
    clickCell(lib->GridX, 1, 1);
    emit lib->editing->mnuEd->aboutToShow();
    EXPECT_TRUE(lib->editing->mnuPA->isEnabled());
    lib->editing->mnuPA->trigger();
    EXPECT_EQ(x3libraryEffectLibraryNamesOf(library()), (QStringList{"E 1", "E 2", "E 0", "E 1", "E 2", "E 3"}));
    EXPECT_EQ(column(lib->GridX, 1), x3libraryEffectLibraryNamesOf(library()));
    EXPECT_EQ(column(lib->GridX, 0), (QStringList{"0", "1", "2", "3", "4", "5"}));
    // Two entries went in before row 1, so the entry that stood there is now in row 1 + 2 = 3.
    EXPECT_EQ(lib->GridX->Row(), 3) << "the entry that was current stays current";
    EXPECT_EQ(lib->LibraryChanged(), 1);

    // In the source grid only Copy is offered.
    QTest::mouseClick(lib->BnCom[1], Qt::LeftButton);
    clickCell(lib->GridY, 5, 0);
    // The menu decides by the grid clicked last, so it has to be brought up to date again after
    // the click in the source grid.
    emit lib->editing->mnuEd->aboutToShow();
    EXPECT_TRUE(lib->editing->mnuC->isEnabled());
    EXPECT_FALSE(lib->editing->mnuPA->isEnabled());
    EXPECT_FALSE(lib->editing->mnuDel->isEnabled());
    lib->editing->mnuC->trigger();
    EXPECT_EQ(state().X3EffectClipboard, lib->SourceList()[4]);
}

TEST_F(X3EffectLibraryTest, DroppingTheSourceLabelOrARowInsertsSourceEntries) {
    Lib_FX* lib = open();
    setLibrary(lib, effectEntries("Lib", 2));
    QTest::mouseClick(lib->BnCom[1], Qt::LeftButton);
    const QList<QByteArray> source = lib->SourceList();

    // Without a current source row nothing is taken.
    drop(lib->GridX->viewport(), textData(lib->label->text()));
    EXPECT_EQ(library().size(), 2);

    clickCell(lib->GridY, 3, 0);
    // Row 2 is current, so the 100 entries go between "Lib 0" and "Lib 1" and the library grows
    // from 2 to 102.
    clickCell(lib->GridX, 2, 1);
    drop(lib->GridX->viewport(), textData(lib->label->text()));
    ASSERT_EQ(library().size(), 102);
    EXPECT_EQ(library().first(), effectEntries("Lib", 1).first());
    EXPECT_EQ(library().mid(1, 100), source) << "every source entry, in source order";
    EXPECT_EQ(library().last().left(5), "Lib 1");
    EXPECT_EQ(lib->LibraryChanged(), 1);

    // A source row dragged by its edge carries its cell's text.
    clickCell(lib->GridX, 1, 1);
    // A cell's text stands for its own row: row 3 is source entry 2, and it goes in before the
    // current first row.
    drop(lib->GridX->viewport(), textData(lib->GridY->cellText(3, 0)));
    EXPECT_EQ(library().first(), source[2]);
    // Text that is neither the label nor a source row inserts nothing, so the count stays at 102 +
    // 1.
    drop(lib->GridX->viewport(), textData(QStringLiteral("something else")));
    EXPECT_EQ(library().size(), 103);
}

TEST_F(X3EffectLibraryTest, AChangedLibraryAsksBeforeItIsReplaced) {
    const QString first = writeFile(QStringLiteral("first.kfx"), effectEntries("First", 2).join());
    const QString second = writeFile(QStringLiteral("second.kfx"), effectEntries("Second", 3).join());
    Lib_FX* lib = open();
    lib->Load_Lib_Files(first);
    ASSERT_EQ(lib->LibraryChanged(), 0);
    // Sorting sets the changed mark even here, where the names were already in order.
    lib->editing->mnuSort->trigger();
    EXPECT_EQ(lib->LibraryChanged(), 1) << "a sorted library differs from its file";

    // A dropped file: "Save?", and OK saves before the library is replaced.
    messages.queueAnswer(forms::Answer::Ok);
    drop(lib->GridX->viewport(), fileData(second));
    ASSERT_EQ(messages.requests.size(), 1u);
    EXPECT_EQ(messages.requests[0].title, kCaption);
    EXPECT_EQ(messages.requests[0].text, QString("Save? ") + kCaption + " - " + first);
    EXPECT_EQ(x3libraryEffectLibraryNamesOf(library()), (QStringList{"Second 0", "Second 1", "Second 2"}));
    EXPECT_EQ(lib->LibraryChanged(), 0);
    EXPECT_EQ(readFile(first).size(), 218);

    // The file list: "Save?" with a line break, Cancel saves nothing.
    lib->LibraryChanged() = 1;
    messages.requests.clear();
    messages.queueAnswer(forms::Answer::Cancel);
    lib->mnuFileList->trigger();
    ASSERT_EQ(messages.requests.size(), 1u);
    // The question names the second file, since the drop made that the library's file, and this
    // command puts a line break after "Save?".
    EXPECT_EQ(messages.requests[0].text, QString("Save? \r\n") + kCaption + " - " + second);
    EXPECT_EQ(forms().FileL->Tag, "FX");
    forms().FileL->hideForm();

    // Renaming in place: the description is cut or filled to 80 characters.
    lib->LibraryChanged() = 0;
    const QPoint at = cellCentre(lib->GridX, 2, 1);
    // A click first makes the row current, and the double click then opens the text box over its
    // description.
    QTest::mousePress(lib->GridX->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(lib->GridX->viewport(), Qt::LeftButton, {}, at);
    testsupport::doubleClick(lib->GridX->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(lib->editing->ReText->isVisible());
    lib->editing->ReText->selectAll();
    QTest::keyClicks(lib->editing->ReText, "Renamed");
    QTest::keyClick(lib->editing->ReText, Qt::Key_Return);
    EXPECT_EQ(library()[1].left(80), QByteArray("Renamed").leftJustified(80, ' '));
    // Renaming replaces the first 80 characters and must leave the 29-byte effect block alone.
    EXPECT_EQ(library()[1].mid(80), effectEntries("Second", 2)[1].mid(80));
    EXPECT_EQ(lib->LibraryChanged(), 1);
    // The window also deals with playing notes from the computer keyboard, so keys typed into the
    // text box must not reach the X3 as notes.
    EXPECT_TRUE(sent().isEmpty()) << "typing a description plays nothing";

    // The close box asks too.
    messages.requests.clear();
    messages.queueAnswer(forms::Answer::Cancel);
    lib->close();
    // Closing unloads the form, so lib is not used from here on; the entries are read from the
    // state.
    EXPECT_FALSE(forms().Lib_FX.isLoaded());
    ASSERT_EQ(messages.requests.size(), 1u);
    EXPECT_EQ(messages.requests[0].text, QString("Save? ") + kCaption + " - " + second);
    EXPECT_EQ(library().size(), 3) << "the library outlives its window";
}

// "Save?" before every command that replaces a changed library, at the close box and at program
// end. With the library's file become a folder (a removed stick), OK tells that the write failed
// and stops the command: the library stays, still changed, no dialog opens and no window goes.
// Cancel gives the changes up and the command goes on.
TEST_F(X3EffectLibraryTest, AFailedSaveAtTheQuestionStopsTheCommand) {
    const QList<QByteArray> other = effectEntries("Other", 3);
    const QString otherFile = writeFile(QStringLiteral("other.kfx"), other.join());
    // Each row holds a command, whether its question has a line break, and a check that the
    // command was carried out. The commands run twice, first with a save that fails and then with
    // Cancel. Program end stands last because it closes the window whose menu open() uses.
    const struct {
        const char* what;
        bool lineBreak;
        std::function<void(Lib_FX*)> run;
        std::function<bool()> wentOn;
    } commands[] = {
        {"New", false, [](Lib_FX* lib) { lib->mnuNew->trigger(); }, [] { return library().isEmpty(); }},
        {"Load Library", false,
         [&](Lib_FX* lib) {
             // The file is queued on each run. When the failed save stops the command no dialog
             // takes it, which is why the loop clears the choices afterwards.
             files.queueChoice(otherFile);
             lib->mnuLoad->trigger();
         },
         [&] { return library() == other; }},
        {"X3 File List", true, [](Lib_FX* lib) { lib->mnuFileList->trigger(); },
         [] { return forms().FileL.isLoaded() && forms().FileL->isVisible(); }},
        {"the file list's Load", false,
         [&](Lib_FX*) { loadFromFileList(QStringLiteral("FX"), state().X3EffectLibraryFileList, otherFile); },
         [&] { return library() == other; }},
        {"a file dropped on the library grid", false,
         [&](Lib_FX* lib) { drop(lib->GridX->viewport(), fileData(otherFile)); },
         [&] { return library() == other; }},
        {"the close box", false, [](Lib_FX* lib) { lib->close(); },
         [] { return !forms().Lib_FX.isLoaded(); }},
        {"program end", false, [this](Lib_FX*) { window->close(); },
         [] { return !forms().Lib_FX.isLoaded(); }},
    };
    int made = 0;
    for (const auto& command : commands) {
        SCOPED_TRACE(command.what);
        Lib_FX* lib = open();
        // A new name for each command is needed because the file of the previous one has been
        // turned into a folder.
        const QString gone =
            writeFile(QStringLiteral("gone%1.kfx").arg(++made), effectEntries("Kept", 2).join());
        files.queueChoice(gone);
        lib->mnuLoad->trigger();
        // Sorting marks the library as changed without adding or removing an entry.
        lib->editing->mnuSort->trigger();
        ASSERT_EQ(lib->LibraryChanged(), 1);
        // The library keeps its path, but a folder now stands there, so the save that OK asks for
        // must fail.
        ASSERT_TRUE(QFile::remove(gone));
        ASSERT_TRUE(QDir().mkdir(gone));
        const QList<QByteArray> changed = library();
        const QString title = lib->windowTitle();
        const QString question = QStringLiteral("Save? ") + (command.lineBreak ? "\r\n" : "") + title;

        messages.requests.clear();
        files.requests.clear();
        messages.queueAnswer(forms::Answer::Ok);
        command.run(lib);
        files.choices.clear();
        // Exactly two messages are expected, the question and the failure, in that order; a third
        // would mean that the command had gone on.
        EXPECT_EQ(messages.texts(),
                  (QStringList{question, gone + QStringLiteral("\r\nFile could not be written!")}));
        EXPECT_TRUE(files.requests.empty());
        EXPECT_FALSE(command.wentOn());
        // This has to stop the test at once, because lib would point to a deleted window if the
        // command had unloaded it.
        ASSERT_TRUE(forms().Lib_FX.isLoaded());
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(library(), changed);
        EXPECT_EQ(lib->LibraryChanged(), 1);
        EXPECT_EQ(lib->windowTitle(), title);

        messages.requests.clear();
        // The library is still marked changed after the stopped run, so the same question comes
        // again, and Cancel now lets the command through.
        messages.queueAnswer(forms::Answer::Cancel);
        command.run(lib);
        files.choices.clear();
        ASSERT_FALSE(messages.requests.empty());
        EXPECT_EQ(messages.requests[0].text, question);
        EXPECT_TRUE(command.wentOn());
        if (forms().FileL.isLoaded()) forms().FileL->hideForm();
        // Opening the file list does not replace the library, so it is still changed here; New
        // with Cancel clears it so that the next round's load asks nothing. The loaded check comes
        // first because some commands have unloaded the window lib points to.
        if (forms().Lib_FX.isLoaded() && lib->LibraryChanged() == 1) {
            messages.queueAnswer(forms::Answer::Cancel);
            lib->mnuNew->trigger();
        }
    }
}

// After a multi-row copy in the library, the effects editor's "&Copy FX 1 and 2" is the latest
// copy, and Paste Add inserts that one entry.
TEST_F(X3EffectLibraryTest, PasteAddTakesTheEffectsEditorsLatestCopy) {
    Lib_FX* lib = open();
    setLibrary(lib, effectEntries("E", 4));
    clickCell(lib->GridX, 3, 1);
    // Row 3 to row 1 selects three rows, which fills the multi clipboard that the effects editor's
    // copy has to supersede.
    clickCell(lib->GridX, 1, 1, Qt::ShiftModifier);
    lib->editing->mnuC->trigger();
    ASSERT_EQ(state().X3EffectMultiClipboard.size(), 3);
    forms().FX_K->mnuCopy->trigger();
    const QByteArray copied = state().X3EffectClipboard;
    // The effects editor copies a complete library entry, description included, so it can be
    // pasted without conversion.
    ASSERT_EQ(copied.size(), 109);
    clickCell(lib->GridX, 1, 1);
    lib->editing->mnuPA->trigger();
    // One new entry before the old four: had the earlier multi-row copy still counted, three would
    // have been inserted.
    QList<QByteArray> expected{copied};
    expected += effectEntries("E", 4);
    EXPECT_EQ(library(), expected);
}

TEST_F(X3EffectLibraryTest, ProgramEndAsksForAChangedLibrary) {
    Lib_FX* lib = open();
    setLibrary(lib, effectEntries("Unsaved", 1));
    lib->LibraryChanged() = 1;
    messages.queueAnswer(forms::Answer::Cancel);
    window->close();
    ASSERT_FALSE(messages.requests.empty());
    EXPECT_EQ(messages.requests[0].text, QString("Save? ") + kCaption + " Library");
    EXPECT_FALSE(forms().Lib_FX.isLoaded());
}

TEST_F(X3EffectLibraryTest, RememberedFilesAreKeptInFxLibIni) {
    // The list is read when the window is loaded, so the file must exist before open().
    writeHomeFile(QStringLiteral("fx_lib.ini"), "/old/one.kfx\r\n/old/two.kfx\r\n");
    Lib_FX* lib = open();
    EXPECT_EQ(state().X3EffectLibraryFileList, (QStringList{"/old/one.kfx", "/old/two.kfx"}));
    const QString saved = path(QStringLiteral("saved.kfx"));
    files.queueChoice(saved);
    lib->mnuSaveAs->trigger();
    // Unloading writes the list back, with the newly saved file first and a CR LF after each name.
    lib->unloadForm();
    EXPECT_EQ(readHomeFile(QStringLiteral("fx_lib.ini")),
              (saved + "\r\n/old/one.kfx\r\n/old/two.kfx\r\n").toLatin1());

    // Emptying the list in memory makes sure that what appears after reopening came from the file.
    state().X3EffectLibraryFileList.clear();
    open();
    EXPECT_EQ(state().X3EffectLibraryFileList, (QStringList{saved, "/old/one.kfx", "/old/two.kfx"}));
}

TEST_F(X3EffectLibraryTest, TheDescriptionColumnFollowsTheWindowWidth) {
    const struct {
        int width, height;
        int description, gridHeight, panelTop, sourceHeight, windowHeight;
    } cases[] = {
        {8950, 6000, 4390, 4575, 3680, 3290, 6000},
        {12000, 9000, 7440, 7575, 6680, 6290, 9000},
        {5000, 2000, 2000, 1185, 290, 0, 2610},
    };
    for (const auto& c : cases) {
        const halvane::X3EffectLibraryLayout layout =
            halvane::layOutEffectLibraryWindow(c.width, c.height, 2660, 1230, 360);
        EXPECT_EQ(layout.descriptionWidth, c.description) << c.width;
        EXPECT_EQ(layout.gridWidth, c.description + 1260) << c.width;
        EXPECT_EQ(layout.gridHeight, c.gridHeight) << c.width;
        EXPECT_EQ(layout.panelTop, c.panelTop) << c.width;
        EXPECT_EQ(layout.panelLeft, 60 + c.description + 1260 + 45) << c.width;
        EXPECT_EQ(layout.sourceGridHeight, c.sourceHeight) << c.width;
        EXPECT_EQ(layout.windowHeight, c.windowHeight) << c.width;
    }
    Lib_FX* lib = open();
    // A pixel is 15 twips here, so this is 800 by 600 and must give the description width of the
    // 12000 case.
    lib->resize(12000 / 15, 9000 / 15);
    testsupport::processPendingEvents();
    EXPECT_EQ(lib->GridX->columnWidth(1), forms::twipsToPixelsRounded(7440));
    EXPECT_EQ(lib->GridY->x(), lib->Panel->x());
    // 100 pixels are 1500 twips, below the least height, so the window has to grow back to it.
    lib->resize(12000 / 15, 1500 / 15);
    testsupport::processPendingEvents();
    EXPECT_EQ(lib->outerHeightTwips(), halvane::kLeastEffectLibraryHeight) << "measured from the outer edges";
}

// The right-hand panel shows every control whole: inside the panel, apart from one another, and
// wide enough for its caption ("Play Computer Keyboard " and "GM" were cut off).
TEST_F(X3EffectLibraryTest, ThePanelShowsEveryCaptionWhole) {
    Lib_FX* lib = open();
    testsupport::processPendingEvents();
    const QList<QWidget*> controls = lib->Panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // A lower limit on the count keeps the loops below from passing on an empty or half-built
    // panel.
    ASSERT_GE(controls.size(), 16);
    for (QWidget* control : controls) {
        SCOPED_TRACE(control->metaObject()->className());
        EXPECT_TRUE(lib->Panel->rect().contains(control->geometry())) << control->geometry().x();
        // Each control is compared with the others by its rectangle, so even a partial overlap is
        // found.
        for (QWidget* other : controls)
            if (other != control) EXPECT_FALSE(control->geometry().intersects(other->geometry()));
    }
    EXPECT_GE(lib->Check4->width(), lib->Check4->sizeHint().width());
    // These buttons are labels, so the text is measured against the area inside the frame. The
    // casts give the list one element type.
    for (QLabel* button : {static_cast<QLabel*>(lib->BnCom[4]), static_cast<QLabel*>(lib->BfCom),
                           static_cast<QLabel*>(lib->SSPanel2)})
        EXPECT_GE(button->contentsRect().width(), button->fontMetrics().horizontalAdvance(button->text()))
            << button->text().toStdString();
}

TEST_F(X3EffectLibraryTest, PatchViewListsTheDescriptions) {
    Lib_FX* lib = open();
    // One short and one full-length description show that the padding is kept and that nothing is
    // cut at 80 characters.
    setLibrary(lib, {effectEntry("One"), effectEntry(QByteArray(80, 'W'))});
    lib->mnuPatchView->trigger();
    const QString text = forms().PatchView->Text1->toPlainText();
    EXPECT_TRUE(text.contains("00  " + QString::fromLatin1(QByteArray("One").leftJustified(80, ' '))))
        << text.toStdString();
    EXPECT_TRUE(text.contains("01  " + QString(80, QLatin1Char('W'))));
}

TEST_F(X3EffectLibraryTest, Screenshot) {
    const QString shots = QCoreApplication::applicationDirPath() + QStringLiteral("/x3library-screenshots");
    QDir().mkpath(shots);
    Lib_FX* lib = open();
    // Three entries taken from programs come before eight plain ones, so the picture shows
    // generated descriptions as well as simple names.
    setLibrary(lib, halvane::X3EffectSourceEntries(
                        halvane::X3EffectSourceKind::Program,
                        {x3->programs[0][0], x3->programs[0][1], x3->programs[2][5]}, state().nameTables) +
                        effectEntries("My effect", 8));
    QTest::mouseClick(lib->BnCom[0], Qt::LeftButton);
    clickCell(lib->GridX, 2, 1);
    testsupport::processPendingEvents();
    testsupport::expectPicture(lib, shots + QStringLiteral("/lib_fx.png"), {"My effect"});
}

} // namespace
