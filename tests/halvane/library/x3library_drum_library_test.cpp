#include "halvane/data/DrumKitEntry.h"
#include "halvane/editors/DrumKitEditor.h"
#include "halvane/editors/DrumSoundChooser.h"
#include "halvane/library/DrumLibraryWindow.h"
#include "halvane/main/MidiSetupWindow.h"
#include "halvane/main/x3main_fixture.h"
#include "halvane/midi/X3Gate.h"
#include "platform/forms/DragSeam.h"
#include "support/common/FullDisk.h"
#include "support/common/HandTickedTimers.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/PictureChecks.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDrag>
#include <QDropEvent>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

using halvane::DrLib;
using halvane::forms;
using halvane::state;
using namespace x3main;

constexpr int kDumpColumn = halvane::X3DrumLibraryGrid::kDumpColumn;
constexpr int kAuditionColumn = halvane::X3DrumLibraryGrid::kAuditionColumn;

// The drum sound library opened from the drum kit editor's "&Instrument Lib" in drum kit mode,
// over kits that hold the simulated X3's drum entries.
class X3DrumLibraryTest : public X3MainTest {
protected:
    void SetUp() override {
        X3MainTest::SetUp();
        ASSERT_TRUE(state().drumEntries.setBytes(x3->drumEntries));
        window->tbarDrumkit->trigger();
        editor = forms().DrumS.get();
        editor->mnuInst->trigger();
        lib = forms().DrLib.get();
        dumpTimer.hold(halvane::x3TransferTimers().DumpTm);
        testsupport::processPendingEvents();
        sentNow();
    }

    QList<QByteArray> sentNow() {
        testsupport::drainEvents();
        const QList<QByteArray> messages = x3->received();
        x3->clearReceived();
        return messages;
    }

    // An entry put into the library as the user does: a copied note, then "&Paste Add".
    void paste(const QByteArray& entry) {
        state().DrumSoundClipboard = entry;
        emit lib->editing->mnuEd->aboutToShow();
        lib->editing->mnuPA->trigger();
    }
    QPoint cellCentre(int row, int column) const {
        lib->GridX->scrollToItem(lib->GridX->item(row, column));
        return lib->GridX->visualItemRect(lib->GridX->item(row, column)).center();
    }
    void clickCell(int row, int column) {
        QTest::mouseClick(lib->GridX->viewport(), Qt::LeftButton, {}, cellCentre(row, column));
    }
    // The dump's timer ticked by hand: every tick is the named handler.
    void runDumpTicks(int ticks) {
        for (int tick = 0; tick < ticks; ++tick)
            halvane::x3TransferTimers().DumpTm_Timer();
    }
    QStringList gridColumn(int column) const {
        QStringList texts;
        for (int row = 1; row < lib->GridX->rowCount(); ++row)
            texts.append(lib->GridX->cellText(row, column));
        return texts;
    }
    QString writeFile(const QString& name, const QByteArray& bytes) const {
        QFile file(QDir(folder.path()).filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    static QByteArray readFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    // A drum parameter change as it reaches the X3 on global channel `channel` (0 .. 15).
    static QByteArray drumChange(int channel, int note, int parameter, const char* value) {
        return hex("F042")
            .append(char(0x30 + channel))
            .append(hex("3553"))
            .append('\0')
            .append(char(note))
            .append(char(parameter))
            .append(hex(value))
            .append(hex("F7"));
    }
    static QByteArray withKey(QByteArray entry, char key) {
        entry[1] = key;
        return entry;
    }

    halvane::DrumS* editor = nullptr;
    DrLib* lib = nullptr;
    testsupport::HandTickedTimers dumpTimer;
    QTemporaryDir folder;
};

// Halvane says the drum library's dump runs from the click until its audition after the last step,
// and nothing afterwards.
TEST_F(X3DrumLibraryTest, WhatRunsNamesTheDumpUntilItsAudition) {
    paste(hex("BE2C4BF6800559"));
    QTest::mouseClick(lib->Check1, Qt::LeftButton);
    ASSERT_TRUE(halvane::X3WhatRuns().idle());
    clickCell(1, kAuditionColumn);
    for (int step = 0; step < 9; ++step) {
        const halvane::X3RunningExchanges running = halvane::X3WhatRuns();
        EXPECT_TRUE(running.drumDump) << step;
        EXPECT_FALSE(running.idle()) << step;
        EXPECT_TRUE(running.names().contains(QStringLiteral("the drum library's dump"))) << step;
        runDumpTicks(1);
        testsupport::drainEvents();
    }
    EXPECT_EQ(state().InFlight.find<halvane::X3DrumDumpRun>(), nullptr);
    EXPECT_TRUE(halvane::X3WhatRuns().idle()) << halvane::X3WhatRuns().names().join(QStringLiteral(", ")).toStdString();
}

TEST_F(X3DrumLibraryTest, AutoDumpSendsEightParameterChangesThenPlaysTheNote) {
    // Sound code 190, key 2C, group 2 and pan 11, tune F6, level 80, decay 05, sends 5 and 9.
    const QByteArray entry = hex("BE2C4BF6800559");
    ASSERT_TRUE(state().drumEntries.setEntry(0, hex("01240000000000")));
    paste(entry);
    ASSERT_EQ(state().DrumLibraryContents, QList<QByteArray>{entry});
    EXPECT_EQ(lib->GridX->cellText(1, 1), " 162 Metronome 1");
    EXPECT_EQ(lib->LibraryChanged(), 1);
    const QByteArray kitBefore = state().drumEntries.bytes();
    const char key = kitBefore[1];

    QTest::mouseClick(lib->Check1, Qt::LeftButton);
    ASSERT_TRUE(lib->Check1->isChecked());
    ASSERT_EQ(lib->Combo1->currentIndex(), 0);
    // The changes go out on the X3's global channel, whichever it is; the note on the play channel.
    for (const int g : {0, 5}) {
        SCOPED_TRACE("global channel " + std::to_string(g + 1));
        ASSERT_NO_FATAL_FAILURE(moveX3ToGlobalChannel(g));
        clickCell(1, kAuditionColumn);
        ASSERT_TRUE(halvane::x3TransferTimers().DumpTm->isActive());
        EXPECT_EQ(halvane::x3TransferTimers().DumpTm->interval(), 50);
        EXPECT_TRUE(sentNow().isEmpty()) << "the first step comes with the first tick";

        QList<QByteArray> sent;
        for (int step = 0; step < 8; ++step) {
            EXPECT_EQ(halvane::x3TransferTimers().DumpTm->interval(), 50) << step;
            runDumpTicks(1);
            sent += sentNow();
        }
        EXPECT_EQ(sent, (QList<QByteArray>{drumChange(g, 0, 0, "2301"), drumChange(g, 0, 3, "007F"),
                                           drumChange(g, 0, 2, "767F"), drumChange(g, 0, 4, "0500"),
                                           drumChange(g, 0, 6, "0B00"), drumChange(g, 0, 5, "0200"),
                                           drumChange(g, 0, 7, "0500"), drumChange(g, 0, 8, "0900")}));
        EXPECT_EQ(halvane::x3TransferTimers().DumpTm->interval(), 200);
        EXPECT_EQ(state().drumEntries.entry(0), withKey(entry, key)) << "the note keeps its key";
        EXPECT_EQ(state().drumEntries.bytes().mid(7), kitBefore.mid(7)) << "no other note changes";

        runDumpTicks(1);
        EXPECT_EQ(sentNow(), (QList<QByteArray>{shortMessage(0x90, key, 100), shortMessage(0x80, key, 0)}));
        EXPECT_EQ(state().InFlight.find<halvane::X3DrumDumpRun>(), nullptr);
        EXPECT_EQ(halvane::x3TransferTimers().DumpTm->interval(), 50);
        EXPECT_FALSE(halvane::x3TransferTimers().DumpTm->isActive());
    }

    // With "Edit OFF-LINE" ticked a dump into note 3 only changes the kit.
    window->mnuOL->trigger();
    ASSERT_TRUE(window->mnuOL->isChecked());
    sentNow();
    lib->Combo1->setCurrentIndex(3);
    clickCell(1, kDumpColumn);
    runDumpTicks(9);
    EXPECT_TRUE(sentNow().isEmpty());
    EXPECT_EQ(state().drumEntries.entry(3), withKey(entry, kitBefore[3 * 7 + 1]));
}

// With no MIDI output (STOP in "Midi Setup", then a key played into the closed port), a dump the
// user starts with "Edit OFF-LINE" ticked sends nothing: it copies every byte of the entry but the
// note's key into kit note 3 and says nothing, from "Dump" as from "A" with "Auto Dump". Not
// ticked, its first change is handed to the closed output and dropped: the dump ends there and
// says so.
TEST_F(X3DrumLibraryTest, WithTheOutputClosedADumpOffLineCopiesTheEntryAndOneOnLineSaysItDidNotArrive) {
    const QByteArray entry = hex("BE2C4BF6800559");
    paste(entry);
    halvane::MIDI_IOI* setup = forms().MIDI_IOI.get();
    window->mnuMidiSetup->trigger();
    testsupport::processPendingEvents();
    QTest::mouseClick(setup->Disable_IO, Qt::LeftButton);
    testsupport::drainEvents();
    ASSERT_EQ(halvane::X3Output().state(), 0);
    setup->Exit_IO->click();
    sentNow(); // the device inquiry the setup window asked as it opened, before STOP
    lib->Combo1->setCurrentIndex(3);
    const QByteArray kitBefore = state().drumEntries.bytes();
    const QByteArray noteBefore = kitBefore.mid(3 * 7, 7);
    QByteArray soundOnly = noteBefore;
    soundOnly[0] = entry[0];

    const struct {
        const char* name;
        bool offline;
        bool autoDump;
        QByteArray note;
        QStringList shown;
    } cases[] = {
        {"Dump, off-line", true, false, withKey(entry, noteBefore[1]), {}},
        {"A with Auto Dump, off-line", true, true, withKey(entry, noteBefore[1]), {}},
        {"Dump, on-line", false, false, soundOnly, {"Drum Library's dump into kit note 3 did not reach the X3!"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(state().drumEntries.setBytes(kitBefore));
        if (window->mnuOL->isChecked() != c.offline) window->mnuOL->trigger();
        // "A" without "Auto Dump" plays the note into the closed output: the newest message it
        // was handed never leaves.
        if (lib->Check1->isChecked()) QTest::mouseClick(lib->Check1, Qt::LeftButton);
        clickCell(1, kAuditionColumn);
        if (c.autoDump) QTest::mouseClick(lib->Check1, Qt::LeftButton);
        testsupport::drainEvents();
        messages.requests.clear();

        clickCell(1, c.autoDump ? kAuditionColumn : kDumpColumn);
        for (int tick = 0; halvane::x3TransferTimers().DumpTm->isActive() && tick < 20; ++tick) {
            runDumpTicks(1);
            testsupport::drainEvents();
        }
        EXPECT_FALSE(halvane::x3TransferTimers().DumpTm->isActive());
        EXPECT_EQ(state().drumEntries.entry(3).toHex(' ').toStdString(), c.note.toHex(' ').toStdString());
        EXPECT_EQ(state().drumEntries.bytes().left(3 * 7), kitBefore.left(3 * 7)) << "no other note changes";
        EXPECT_EQ(state().drumEntries.bytes().mid(4 * 7), kitBefore.mid(4 * 7)) << "no other note changes";
        EXPECT_EQ(messages.texts(), c.shown);
        EXPECT_TRUE(sentNow().isEmpty());
    }
}

// The audition belongs to the click that started the dump: a click elsewhere in the grid while the
// dump runs does not take it away.
TEST_F(X3DrumLibraryTest, ADumpStartedToAuditionPlaysTheNoteAfterAClickElsewhere) {
    paste(hex("BE2C4BF6800559"));
    QTest::mouseClick(lib->Check1, Qt::LeftButton);
    ASSERT_TRUE(lib->Check1->isChecked());
    clickCell(1, kAuditionColumn);
    runDumpTicks(1);
    clickCell(1, 1);
    runDumpTicks(8);
    const QList<QByteArray> sent = sentNow();
    const char key = state().drumEntries.entry(0).at(1);
    ASSERT_GE(sent.size(), 2);
    EXPECT_EQ(sent.mid(sent.size() - 2),
              (QList<QByteArray>{shortMessage(0x90, key, 100), shortMessage(0x80, key, 0)}));
    EXPECT_FALSE(halvane::x3TransferTimers().DumpTm->isActive());
}

TEST_F(X3DrumLibraryTest, ADumpKeepsTheEntryAndTheNoteItStartedWith) {
    const QByteArray first = hex("0A000101020304");
    const QByteArray second = hex("14000505050505");
    paste(first);
    paste(second);
    const QByteArray kitBefore = state().drumEntries.bytes();
    lib->Combo1->setCurrentIndex(2);
    clickCell(1, kDumpColumn);
    runDumpTicks(3);
    // The user moves to the other row and note while the dump runs; a second click goes on.
    clickCell(2, 1);
    lib->Combo1->setCurrentIndex(5);
    clickCell(2, kDumpColumn);
    ASSERT_NE(state().InFlight.find<halvane::X3DrumDumpRun>(), nullptr);
    EXPECT_EQ(state().InFlight.find<halvane::X3DrumDumpRun>()->DumpStep, 3);
    runDumpTicks(6);
    const QList<QByteArray> sent = sentNow();
    ASSERT_EQ(sent.size(), 8);
    for (const QByteArray& message : sent)
        EXPECT_EQ(int(message[6]), 2) << "every change goes to the note the dump started on";
    EXPECT_EQ(state().drumEntries.entry(2), withKey(first, kitBefore[2 * 7 + 1]));
    EXPECT_EQ(state().drumEntries.entry(5), kitBefore.mid(5 * 7, 7));
    // The kit editor beside it shows the note as the dump left it.
    EXPECT_EQ(editor->DrumList->item(2)->text(),
              halvane::X3DrumListLine(state().nameTables, 2, state().drumEntries.entry(2)));
    EXPECT_EQ(editor->DrumH[2]->Drnm->text(), editor->DrumList->item(2)->text().mid(4));
}

// "Current Sound:" lists the kit being edited: after the kit editor goes to another kit (the user's
// choice, or kit A1 after the X3 sent its drum kits) it lists that kit's notes, keeping the note
// chosen, so Dump writes the very note it shows.
// However a dump ends, the window that started it hears how, once, with the kit note it had taken
// (none when nothing was chosen): neither the timer's next tick nor a stop after the end is heard.
TEST_F(X3DrumLibraryTest, ADumpEndsOnceAndItsWindowHearsHowWithTheNoteItTook) {
    using halvane::X3DrumDumpEnd;
    const QByteArray entry = hex("BE2C4BF6800559");
    const struct {
        const char* name;
        bool chosen;
        std::function<void()> end;
        X3DrumDumpEnd heard;
        int note;
    } cases[] = {
        {"every parameter dumped", true, [&] { runDumpTicks(9); }, X3DrumDumpEnd::Dumped, 3},
        {"nothing chosen", false, [&] { runDumpTicks(1); }, X3DrumDumpEnd::NothingChosen, -1},
        {"stopped half way",
         true,
         [&] {
             runDumpTicks(2);
             halvane::X3StopDrumDump();
         },
         X3DrumDumpEnd::Stopped, 3},
        // Last: the failing device leaves its port reporting.
        {"a step dropped",
         true,
         [&] {
             x3->device()->setFailsToTake(true);
             runDumpTicks(1);
             testsupport::drainEvents();
             x3->device()->setFailsToTake(false);
         },
         X3DrumDumpEnd::StepDropped, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QObject window;
        QList<std::pair<X3DrumDumpEnd, int>> heard;
        halvane::X3DrumDumpDisplay display;
        display.choose = [&c, &entry]() -> std::optional<halvane::X3DrumDumpChoice> {
            if (!c.chosen) return std::nullopt;
            return halvane::X3DrumDumpChoice{entry, 3, true};
        };
        display.ended = [&heard](X3DrumDumpEnd how, const halvane::X3DrumDumpChoice& taken) {
            heard.append({how, taken.target});
        };
        halvane::X3StartDrumDump(&window, display);
        c.end();
        runDumpTicks(1);
        halvane::X3StopDrumDump();
        EXPECT_EQ(heard, (QList<std::pair<X3DrumDumpEnd, int>>{{c.heard, c.note}}));
    }
}

TEST_F(X3DrumLibraryTest, CurrentSoundFollowsTheKitBeingEdited) {
    paste(hex("0A000101020304"));
    QTest::mouseClick(editor->SSPanel1[1], Qt::LeftButton); // kit A2
    ASSERT_EQ(state().DrumKitOffset, 60);
    EXPECT_EQ(lib->Combo1->itemText(5), editor->DrumList->item(5)->text());
    ASSERT_TRUE(testsupport::activateAndWait(lib));
    testsupport::chooseComboRow(lib->Combo1, 5);

    x3->drumEntries[5 * 7] = char(0x0B); // A1's note 5 plays another sound now
    x3->send(x3->drumKitsDump());
    ASSERT_TRUE(testsupport::waitUntil([&] { return state().drumEntries.bytes() == x3->drumEntries; }));
    ASSERT_EQ(state().DrumKitOffset, 0);
    const QString a1Note5 = editor->DrumList->item(5)->text();
    EXPECT_EQ(lib->Combo1->itemText(5), a1Note5);
    EXPECT_EQ(lib->Combo1->currentText(), a1Note5);
    EXPECT_EQ(lib->Combo1->count(), 60);

    sentNow();
    const QByteArray a2Note5 = state().drumEntries.entry(65);
    clickCell(1, kDumpColumn);
    runDumpTicks(8);
    const QList<QByteArray> sent = sentNow();
    ASSERT_EQ(sent.size(), 8);
    for (const QByteArray& message : sent)
        EXPECT_EQ(int(message[6]), 5) << "every change goes to A1's note 5";
    EXPECT_EQ(state().drumEntries.entry(5).at(0), char(0x0A));
    EXPECT_EQ(state().drumEntries.entry(65), a2Note5);
}

// A sound chosen for a note in the sound chooser shows in "Current Sound:" at once, as it does in
// the kit editor's note list.
TEST_F(X3DrumLibraryTest, CurrentSoundShowsTheSoundChosenForANote) {
    const int note = editor->HS->value();
    QTest::mouseClick(editor->DrumH[0]->Drnm, Qt::LeftButton);
    halvane::DrumSel* chooser = forms().DrumSel.get();
    ASSERT_TRUE(testsupport::activateAndWait(chooser));
    ASSERT_TRUE(testsupport::clickListRow(chooser->ll, 163));

    const QString line = editor->DrumList->item(note)->text();
    EXPECT_TRUE(line.endsWith(" 162 Metronome 1")) << qPrintable(line);
    EXPECT_EQ(lib->Combo1->itemText(note), line);
}

TEST_F(X3DrumLibraryTest, ANoteAboveTheMessageRangeIsStoredOnlyAndAPlaysAtOnceWithoutAutoDump) {
    paste(hex("05000000000000"));
    // Kit B1 (program bank B): notes 120 and up cannot travel in the parameter change.
    window->tbarPrograms->trigger();
    window->BankCom[1]->click();
    window->tbarDrumkit->trigger();
    testsupport::processPendingEvents();
    ASSERT_EQ(state().DrumKitOffset, 120);
    ASSERT_TRUE(state().drumEntries.setEntry(130, hex("00300000000000")));
    lib->showForm();
    sentNow();
    lib->Combo1->setCurrentIndex(10);
    clickCell(1, kDumpColumn);
    runDumpTicks(9);
    EXPECT_TRUE(sentNow().isEmpty());
    EXPECT_EQ(state().drumEntries.entry(130).at(0), '\x05');

    // "A" without "Auto Dump": the kit note's own key at once, nothing stored.
    const QByteArray kit = state().drumEntries.bytes();
    const int key = 0x30;
    clickCell(1, kAuditionColumn);
    EXPECT_FALSE(halvane::x3TransferTimers().DumpTm->isActive());
    EXPECT_EQ(sentNow(), (QList<QByteArray>{shortMessage(0x90, key, 100), shortMessage(0x80, key, 0)}));
    EXPECT_EQ(state().drumEntries.bytes(), kit);
    clickCell(0, kAuditionColumn);
    clickCell(0, kDumpColumn);
    EXPECT_FALSE(halvane::x3TransferTimers().DumpTm->isActive()) << "the header row is no entry";
    EXPECT_TRUE(sentNow().isEmpty());
}

TEST_F(X3DrumLibraryTest, GridRowsShowTheFieldsAsTheDrumKitEditorReadsThem) {
    const halvane::X3NameTables& names = state().nameTables;
    const QList<QByteArray> entries = {hex("01244BF6800559"), hex("FF90E77F7F7FFF"), hex("00000000000000")};
    for (const QByteArray& entry : entries)
        paste(entry);
    EXPECT_EQ(gridColumn(0), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(gridColumn(1), (QStringList{names.DrumSoundNames[1], QString(), names.DrumSoundNames[0]}))
        << "code 255 is sound 228, which has no name";
    EXPECT_EQ(gridColumn(2),
              (QStringList{names.NoteNamesFromCm2[0x24], QString(), names.NoteNamesFromCm2[0]}));
    EXPECT_EQ(gridColumn(3), (QStringList{"-10", "127", "0"}));
    EXPECT_EQ(gridColumn(4), (QStringList{"-128", "127", "0"}));
    EXPECT_EQ(gridColumn(5), (QStringList{"5", "127", "0"}));
    EXPECT_EQ(gridColumn(6), (QStringList{names.PanNames[11], names.PanNames[7], names.PanNames[0]}));
    EXPECT_EQ(gridColumn(7), (QStringList{"EX 2 ", "SELF", "---"}));
    EXPECT_EQ(gridColumn(8), (QStringList{"5", "15", "0"}));
    EXPECT_EQ(gridColumn(9), (QStringList{"9", "15", "0"}));
    QStringList headers;
    for (int column = 0; column < 12; ++column)
        headers.append(lib->GridX->cellText(0, column));
    EXPECT_EQ(headers, (QStringList{"", "  Instrument", "Key", "Tune", "Level", "Decay", "Pan", "Exc",
                                    "SendC", "SendD", "Dump", "A"}));
    EXPECT_TRUE(lib->GridX->hasCellPicture(2, kDumpColumn));
    EXPECT_TRUE(lib->GridX->hasCellPicture(2, kAuditionColumn));
    EXPECT_EQ(lib->GridX->item(1, 2)->foreground().color(), QColor(128, 128, 128));
    EXPECT_EQ(lib->GridX->item(0, 5)->foreground().color(), QColor(0, 0, 192));
    EXPECT_EQ(lib->Combo1->count(), 60);
    EXPECT_EQ(lib->Combo1->itemText(7), editor->DrumList->item(7)->text());
}

TEST_F(X3DrumLibraryTest, EditCommandsCopyCutDeleteAndSwapOneEntryAtATime) {
    const QList<QByteArray> entries = {hex("01000000000000"), hex("02000000000000"), hex("03000000000000"),
                                       hex("04000000000000")};
    emit lib->editing->mnuEd->aboutToShow();
    EXPECT_FALSE(lib->editing->mnuPA->isEnabled());
    EXPECT_FALSE(lib->editing->mnuC->isEnabled());
    EXPECT_FALSE(lib->editing->mnuEd->actions().contains(lib->editing->mnuSort));
    for (const QByteArray& entry : entries)
        paste(entry);
    EXPECT_EQ(state().DrumLibraryContents, entries) << "every paste appends";

    clickCell(2, 1);
    emit lib->editing->mnuEd->aboutToShow();
    EXPECT_TRUE(lib->editing->mnuPA->isEnabled());
    EXPECT_TRUE(lib->editing->mnuDel->isEnabled());
    lib->editing->mnuCut->trigger();
    EXPECT_EQ(state().DrumSoundClipboard, entries[1]);
    EXPECT_EQ(state().DrumLibraryContents, (QList<QByteArray>{entries[0], entries[2], entries[3]}));
    EXPECT_EQ(gridColumn(0), (QStringList{"1", "2", "3"}));
    clickCell(1, 1);
    lib->editing->mnuPA->trigger();
    EXPECT_EQ(state().DrumLibraryContents.last(), entries[1]);

    // A drag in the number column from row 1 to row 3 swaps the two entries; there is no status text.
    lib->LibraryChanged() = 0;
    QWidget* viewport = lib->GridX->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, cellCentre(1, 0));
    QTest::mouseMove(viewport, cellCentre(3, 0));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, cellCentre(3, 0));
    EXPECT_EQ(state().DrumLibraryContents,
              (QList<QByteArray>{entries[3], entries[2], entries[0], entries[1]}));
    EXPECT_EQ(gridColumn(1).first(), state().nameTables.DrumSoundNames[4]);
    EXPECT_EQ(lib->LibraryChanged(), 1);
    EXPECT_EQ(lib->statusBar()->currentMessage(), QString());

    // "Paste To Librarian" of the drum kit editor appends the note it copied.
    editor->mnuList->trigger();
    const QPoint note = editor->GridX->visualItemRect(editor->GridX->item(6, 4)).center();
    QTest::mousePress(editor->GridX->viewport(), Qt::RightButton, {}, note);
    // Let go again, so no later test sees the right button still held.
    QTest::mouseRelease(editor->GridX->viewport(), Qt::RightButton, {}, note);
    editor->mnuE2->hide();
    editor->mnuPTL->trigger();
    EXPECT_EQ(state().DrumLibraryContents.last(), state().drumEntries.entry(5));
}

TEST_F(X3DrumLibraryTest, ANoteDraggedFromTheKitGridIsAppended) {
    window->tbarPrograms->trigger();
    window->BankCom[1]->click();
    window->tbarDrumkit->trigger();
    testsupport::processPendingEvents();
    ASSERT_EQ(state().DrumKitOffset, 120);
    editor->mnuList->trigger();
    // The press at the grid's left edge makes row 5 current and starts the drag: it carries the
    // note's entry, whatever the kit editor shows by the time it is dropped.
    QByteArray carried;
    const forms::DragRunner previous = forms::setDragRunner([&carried](QDrag& drag) {
        carried =
            drag.mimeData() ? drag.mimeData()->data(halvane::X3DrumNoteDragFormat) : QByteArray("(none)");
        return Qt::CopyAction;
    });
    QWidget* kitViewport = editor->GridX->viewport();
    const QPoint edge(5, editor->GridX->visualItemRect(editor->GridX->item(5, 0)).center().y());
    QTest::mousePress(kitViewport, Qt::LeftButton, {}, edge);
    QTest::mouseRelease(kitViewport, Qt::LeftButton, {}, edge);
    forms::setDragRunner(previous);
    ASSERT_EQ(editor->GridX->currentRow(), 5);
    EXPECT_EQ(carried, "124");
    lib->showForm();

    const auto drop = [&](const QByteArray& payload) {
        auto* data = new QMimeData;
        data->setData(halvane::X3DrumNoteDragFormat, payload);
        const QPoint at = lib->GridX->viewport()->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(lib->GridX->viewport(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent dropped(at, Qt::CopyAction, data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(lib->GridX->viewport(), &dropped);
        delete data;
    };
    // Data naming no entry of the drum kits adds nothing.
    for (const char* other : {"something else", "", "-1", "240", "0124", " 124", "+124", "124 "}) {
        SCOPED_TRACE(other);
        drop(other);
        EXPECT_TRUE(state().DrumLibraryContents.isEmpty());
    }
    // Another note made current in the kit editor.
    QTest::mouseClick(editor->GridX->viewport(), Qt::LeftButton, {},
                      editor->GridX->visualItemRect(editor->GridX->item(9, 1)).center());
    ASSERT_EQ(editor->GridX->currentRow(), 9);
    drop(carried);
    EXPECT_EQ(state().DrumLibraryContents, QList<QByteArray>{state().drumEntries.entry(124)});
    EXPECT_EQ(lib->LibraryChanged(), 1);
}

TEST_F(X3DrumLibraryTest, SavingWritesTheTagAndTheEntriesAndLoadingReadsThemBack) {
    const QList<QByteArray> three = {hex("0123F6000000FF"), hex("BE2C4BF6800559"), hex("05060708090A0B")};
    for (const QByteArray& entry : three)
        paste(entry);
    const QString outputs = QCoreApplication::applicationDirPath() + QStringLiteral("/x3library-output");
    ASSERT_TRUE(QDir().mkpath(outputs));
    const QString kept = outputs + QStringLiteral("/three-sounds.drl");
    QFile::remove(kept);
    files.queueChoice(kept);
    lib->mnuSave->trigger(); // no file yet: "Save" asks for one
    const forms::FileDialogRequest& asked = files.requests.back();
    EXPECT_EQ(asked.title, "Save Drum Instrument Library");
    EXPECT_EQ(asked.defaultExt, "drl");
    const QByteArray written = readFile(kept);
    EXPECT_EQ(written.size(), 27);
    EXPECT_EQ(written, "KorgX3" + three.join());
    EXPECT_EQ(lib->windowTitle(), QStringLiteral("Drum Sound Library - ") + kept);
    EXPECT_EQ(lib->LibraryChanged(), 0);

    // A write that fails (a full disk) is reported and changes nothing: file name, caption and the
    // changed mark.
    paste(three[0]);
    const QString keptFile = writeFile(QStringLiteral("other.drl"), "previous content");
    files.queueChoice(keptFile);
    messages.requests.clear();
    {
        const testsupport::FullDisk full(0);
        lib->mnuSaveAs->trigger();
    }
    EXPECT_EQ(messages.texts(), QStringList{keptFile + QStringLiteral("\r\nFile could not be written!")});
    EXPECT_EQ(readFile(keptFile), "previous content");
    EXPECT_EQ(lib->LibraryFilePath, kept);
    EXPECT_EQ(lib->windowTitle(), QStringLiteral("Drum Sound Library - ") + kept);
    EXPECT_EQ(lib->LibraryChanged(), 1);

    // "&New" names the new library's file in a save dialog and empties the library.
    lib->LibraryChanged() = 0;
    const QString fresh = QDir(folder.path()).filePath(QStringLiteral("fresh.drl"));
    files.queueChoice(fresh);
    lib->mnuNew->trigger();
    EXPECT_EQ(files.requests.back().title, "New Drum Instrument Library");
    EXPECT_TRUE(state().DrumLibraryContents.isEmpty());
    EXPECT_EQ(lib->GridX->rowCount(), 1);
    EXPECT_EQ(lib->windowTitle(), "Drum Sound Library");
    lib->mnuSave->trigger();
    EXPECT_EQ(readFile(fresh), QByteArray("KorgX3"));

    // "&Load Library" reads the three back and remembers the file first in the File menu.
    files.queueChoice(kept);
    lib->mnuOpen->trigger();
    EXPECT_EQ(files.requests.back().title, "Load Drum Instrument Library");
    EXPECT_EQ(state().DrumLibraryContents, three);
    EXPECT_EQ(gridColumn(0), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(lib->recentFiles(), QStringList{kept});
    ASSERT_EQ(lib->mnuLoad.size(), 1u);
    EXPECT_EQ(lib->mnuLoad[0]->text(), kept);
}

// A full disk takes the first 20 bytes of the file and no more: the file keeps the library it
// held, the failure is said and the library stays changed, so that closing still asks "Save?".
TEST_F(X3DrumLibraryTest, AFullDiskKeepsTheLibraryFileAndItsChangedMark) {
    const QByteArray saved = "KorgX3" + hex("0123F6000000FF") + hex("BE2C4BF6800559");
    const QString mine = writeFile(QStringLiteral("mine.drl"), saved);
    files.queueChoice(mine);
    lib->mnuOpen->trigger();
    paste(hex("05060708090A0B"));
    paste(hex("02000000000000"));
    ASSERT_EQ(lib->LibraryChanged(), 1);
    messages.requests.clear();

    {
        const testsupport::FullDisk full(20);
        lib->mnuSave->trigger();
    }

    EXPECT_EQ(messages.texts(), QStringList{mine + QStringLiteral("\r\nFile could not be written!")});
    EXPECT_EQ(readFile(mine), saved);
    EXPECT_EQ(lib->LibraryChanged(), 1);
    const QString question = QStringLiteral("Save? ") + lib->windowTitle();
    messages.requests.clear();
    messages.queueAnswer(forms::Answer::Cancel);
    lib->close();
    ASSERT_FALSE(messages.requests.empty());
    EXPECT_EQ(messages.requests[0].text, question);
}

TEST_F(X3DrumLibraryTest, ShortOrMissingFilesAreRefusedAndATagIsNeverLookedAt) {
    const QString six = writeFile(QStringLiteral("six.drl"), "KorgX3");
    const QString other =
        writeFile(QStringLiteral("other.drl"), "Other!" + hex("0102030405060711121314151617") + "xy");
    const QString missing = QDir(folder.path()).filePath(QStringLiteral("missing.drl"));
    paste(hex("09000000000000"));
    const QList<QByteArray> kept = state().DrumLibraryContents;
    lib->LibraryChanged() = 0;

    // Through "&Load Library" a short or missing file opens the dialog again.
    files.queueChoice(six);
    files.queueChoice(missing);
    files.queueCancel();
    const size_t dialogs = files.requests.size();
    lib->mnuOpen->trigger();
    EXPECT_EQ(files.requests.size(), dialogs + 3);
    EXPECT_EQ(state().DrumLibraryContents, kept);
    EXPECT_EQ(lib->windowTitle(), "Drum Sound Library");

    files.queueChoice(other);
    lib->mnuOpen->trigger();
    EXPECT_EQ(state().DrumLibraryContents, (QList<QByteArray>{hex("01020304050607"), hex("11121314151617")}));
    files.queueChoice(six);
    lib->mnuOpen->trigger(); // refused again: the list keeps its one entry
    EXPECT_EQ(lib->recentFiles(), QStringList{other});

    // Through a recent entry it is "Can't Find" and the entry goes; a changed library asks first.
    lib->unloadForm();
    writeHomeFile(QStringLiteral("drlib.ini"), (six + "\r\n" + other + "\r\n" + missing + "\r\n").toLatin1());
    lib = forms().DrLib.get();
    lib->showForm();
    ASSERT_EQ(lib->recentFiles(), (QStringList{six, other, missing}));
    lib->LibraryChanged() = 1;
    messages.requests.clear();
    messages.queueAnswer(forms::Answer::Cancel);
    lib->mnuLoad[0]->trigger();
    EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("Save? \r\nDrum Sound Library"),
                                             QStringLiteral("Can't Find\r\n") + six}));
    EXPECT_EQ(messages.requests[0].title, "Drum Library");
    EXPECT_EQ(lib->recentFiles(), (QStringList{other, missing}));
    EXPECT_EQ(lib->mnuLoad.size(), 2u);
    EXPECT_EQ(state().DrumLibraryContents.size(), 2) << "nothing loaded";
    messages.requests.clear();
    messages.queueAnswer(forms::Answer::Cancel);
    lib->mnuLoad[1]->trigger();
    EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("Save? \r\nDrum Sound Library"),
                                             QStringLiteral("Can't Find\r\n") + missing}));
    messages.queueAnswer(forms::Answer::Cancel);
    lib->mnuLoad[0]->trigger();
    EXPECT_EQ(lib->windowTitle(), QStringLiteral("Drum Sound Library - ") + other);
    EXPECT_EQ(lib->LibraryChanged(), 0);
    EXPECT_EQ(lib->recentFiles(), QStringList{other});
}

// "Save?" before every command that replaces a changed library, at the close box and at program
// end. With the library's file become a folder (a removed stick), OK tells that the write failed
// and stops the command: the library stays, still changed, no dialog opens and no window goes.
// Cancel gives the changes up and the command goes on.
TEST_F(X3DrumLibraryTest, AFailedSaveAtTheQuestionStopsTheCommand) {
    const QList<QByteArray> other = {hex("01020304050607"), hex("11121314151617")};
    const QString otherFile = writeFile(QStringLiteral("other.drl"), "KorgX3" + other.join());
    const struct {
        const char* what;
        bool lineBreak;
        std::function<void()> run;
        std::function<bool()> wentOn;
    } commands[] = {
        {"New", false,
         [&] {
             files.queueChoice(QDir(folder.path()).filePath(QStringLiteral("new.drl")));
             lib->mnuNew->trigger();
         },
         [] { return state().DrumLibraryContents.isEmpty(); }},
        {"Load Library", false,
         [&] {
             files.queueChoice(otherFile);
             lib->mnuOpen->trigger();
         },
         [&] { return state().DrumLibraryContents == other; }},
        {"a recent file", true,
         [&] { lib->mnuLoad[std::size_t(lib->recentFiles().indexOf(otherFile))]->trigger(); },
         [&] { return state().DrumLibraryContents == other; }},
        {"the close box", false, [&] { lib->close(); }, [] { return !forms().DrLib.isLoaded(); }},
        {"program end", false, [this] { window->close(); }, [] { return !forms().DrLib.isLoaded(); }},
    };
    int made = 0;
    for (const auto& command : commands) {
        SCOPED_TRACE(command.what);
        if (!forms().DrLib.isLoaded()) editor->mnuInst->trigger();
        lib = forms().DrLib.get();
        const QString gone =
            writeFile(QStringLiteral("gone%1.drl").arg(++made), "KorgX3" + hex("01000000000000"));
        files.queueChoice(otherFile);
        lib->mnuOpen->trigger();
        files.queueChoice(gone);
        lib->mnuOpen->trigger();
        ASSERT_GE(lib->recentFiles().indexOf(otherFile), 1);
        paste(hex("02000000000000"));
        ASSERT_EQ(lib->LibraryChanged(), 1);
        ASSERT_TRUE(QFile::remove(gone));
        ASSERT_TRUE(QDir().mkdir(gone));
        const QList<QByteArray> changed = state().DrumLibraryContents;
        const QString title = lib->windowTitle();
        const QString question = QStringLiteral("Save? ") + (command.lineBreak ? "\r\n" : "") + title;

        messages.requests.clear();
        files.requests.clear();
        messages.queueAnswer(forms::Answer::Ok);
        command.run();
        files.choices.clear();
        EXPECT_EQ(messages.texts(),
                  (QStringList{question, gone + QStringLiteral("\r\nFile could not be written!")}));
        EXPECT_TRUE(files.requests.empty());
        EXPECT_FALSE(command.wentOn());
        ASSERT_TRUE(forms().DrLib.isLoaded());
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(state().DrumLibraryContents, changed);
        EXPECT_EQ(lib->LibraryChanged(), 1);
        EXPECT_EQ(lib->windowTitle(), title);

        messages.requests.clear();
        messages.queueAnswer(forms::Answer::Cancel);
        command.run();
        files.choices.clear();
        ASSERT_FALSE(messages.requests.empty());
        EXPECT_EQ(messages.requests[0].text, question);
        EXPECT_TRUE(command.wentOn());
    }
}

// The close box writes the recent files, nine at the most; program end unloads the window without
// writing drlib.ini, which the user did not ask for.
TEST_F(X3DrumLibraryTest, TheRecentListKeepsNinePathsAndOnlyTheCloseBoxWritesIt) {
    QByteArray lines;
    for (int n = 1; n <= 12; ++n)
        lines += "C:\\drums\\kit" + QByteArray::number(n) + ".drl\r\n";
    lib->close();
    EXPECT_FALSE(forms().DrLib.isLoaded());
    EXPECT_EQ(state().WindowLoadedFlags[19], 0);
    EXPECT_EQ(readHomeFile(QStringLiteral("drlib.ini")), QByteArray()) << "no recent files yet";
    writeHomeFile(QStringLiteral("drlib.ini"), lines);
    editor->mnuInst->trigger();
    lib = forms().DrLib.get();
    EXPECT_EQ(lib->mnuLoad.size(), 12u);
    lib->close();
    QByteArray nine;
    for (int n = 1; n <= 9; ++n)
        nine += "C:\\drums\\kit" + QByteArray::number(n) + ".drl\r\n";
    EXPECT_EQ(readHomeFile(QStringLiteral("drlib.ini")), nine);

    // Program end asks for a changed library and leaves the file as it finds it.
    editor->mnuInst->trigger();
    lib = forms().DrLib.get();
    paste(hex("01000000000000"));
    writeHomeFile(QStringLiteral("drlib.ini"), "C:\\one.drl\r\n");
    messages.requests.clear();
    messages.queueAnswer(forms::Answer::Cancel);
    window->close();
    ASSERT_FALSE(messages.requests.empty());
    EXPECT_EQ(messages.requests[0].text, "Save? Drum Sound Library");
    EXPECT_EQ(messages.requests[0].title, "Drum Library");
    EXPECT_FALSE(forms().DrLib.isLoaded());
    EXPECT_EQ(readHomeFile(QStringLiteral("drlib.ini")), "C:\\one.drl\r\n");
}

// A drlib.ini the window could not read when it opened is left as it is when the close box goes.
TEST_F(X3DrumLibraryTest, TheCloseBoxLeavesARecentListItCouldNotRead) {
    const QByteArray oversized(4 * 1024 * 1024 + 1, 'C');
    lib->close();
    writeHomeFile(QStringLiteral("drlib.ini"), oversized);
    editor->mnuInst->trigger();
    lib = forms().DrLib.get();
    EXPECT_TRUE(lib->mnuLoad.empty());
    lib->close();
    EXPECT_FALSE(forms().DrLib.isLoaded());
    EXPECT_EQ(readHomeFile(QStringLiteral("drlib.ini")), oversized);
}

TEST_F(X3DrumLibraryTest, ResizingKeepsTheGridInsideTheWindowAndExitHides) {
    lib->resize(700, 500);
    testsupport::processPendingEvents();
    const QRect grid = lib->GridX->geometry();
    EXPECT_EQ(grid.width(), (700 * 15 - 180 + 7) / 15);
    const int gridBottom = lib->centralWidget()->mapTo(lib, QPoint(0, grid.y() + grid.height())).y();
    EXPECT_EQ(gridBottom, (500 * 15 - 750 + 7) / 15);
    EXPECT_GE(lib->Combo1->y(), grid.y() + grid.height());

    lib->mnuExit->trigger();
    EXPECT_FALSE(lib->isVisible());
    EXPECT_TRUE(forms().DrLib.isLoaded());
    EXPECT_EQ(state().WindowLoadedFlags[19], 1);
    // The close box asks for a changed library and unloads it; the library stays for the next showing.
    paste(hex("01000000000000"));
    lib->showForm();
    messages.requests.clear();
    messages.queueAnswer(forms::Answer::Cancel);
    lib->close();
    EXPECT_EQ(messages.texts(), QStringList{"Save? Drum Sound Library"});
    EXPECT_FALSE(forms().DrLib.isLoaded());
    editor->mnuInst->trigger();
    EXPECT_EQ(forms().DrLib->GridX->rowCount(), 2);
}

// A picture of the window with a few sounds in x3library-screenshots/ beside the test program.
TEST_F(X3DrumLibraryTest, Screenshot) {
    for (const char* entry :
         {"01244BF6800559", "0A2610000A0022", "BE2C4BF6800559", "2A2F0004FB0010", "45301F0A000000"})
        paste(hex(entry));
    clickCell(2, 1);
    QTest::mouseClick(lib->Check1, Qt::LeftButton);
    testsupport::processPendingEvents();
    const QString shots = QCoreApplication::applicationDirPath() + QStringLiteral("/x3library-screenshots");
    ASSERT_TRUE(QDir().mkpath(shots));
    testsupport::expectPicture(lib, shots + QStringLiteral("/drlib.png"), {});
}

} // namespace
