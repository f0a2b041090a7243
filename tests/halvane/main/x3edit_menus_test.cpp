/*
 * Drives the main window's menus and side tool bar against the simulated X3 and checks item
 * states, captions, opened windows and SysEx messages. Menus are not popped up: a test emits
 * aboutToShow by hand where it needs the states and captions that the signal refreshes, then
 * triggers the actions directly. Windows that hold up the triggering call are inspected from a
 * callback queued with runLater beforehand, which also closes them. The selection helpers forget
 * earlier traffic, so a later comparison sees what the tested command itself sent.
 */
#include "halvane/data/DefaultRecords.h"
#include "halvane/main/MainMenus.h"
#include "halvane/main/x3edit_fixture.h"
#include "halvane/midi/X3Gate.h"
#include "support/common/HeadlessWindow.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

namespace {

using halvane::forms;
using halvane::state;
using namespace x3edit;
using testsupport::runLater;

using ModeButton = QAction* halvane::AMAIN::*;

TEST_F(X3EditTest, TheFileMenuOffersItsItemCommandsOnlyInProgramAndCombinationMode) {
    // The rows run in order on one window, so the row without a mode has to stay first: after any
    // other row a mode is already chosen.
    const struct {
        ModeButton mode; // none: no mode chosen yet
        bool items;
        bool loader;
        const char* openCaption;
    } cases[] = {
        {nullptr, false, false, "&Open  Program Banks"},
        {&halvane::AMAIN::tbarPrograms, true, false, "&Load Program Bank"},
        {&halvane::AMAIN::tbarCombis, true, true, "&Load Combi Bank"},
        {&halvane::AMAIN::tbarDrumkit, false, false, "&Load Combi Bank"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.openCaption);
        if (c.mode) (window->*c.mode)->trigger();
        emit window->mnuFile->aboutToShow();
        for (QAction* item :
             {window->mnuNewBank, window->mnuEffectLib, window->mnuOpenBank, window->mnuSaveBank})
            EXPECT_EQ(item->isEnabled(), c.items) << item->text().toStdString();
        EXPECT_EQ(window->mnuCombiLoader->isEnabled(), c.loader);
        EXPECT_EQ(window->mnuOpenBank->text(), QString::fromLatin1(c.openCaption));
        // These items do not depend on the mode and must be enabled even before one is chosen.
        for (QAction* always :
             {window->mnuOpenAll, window->mnuFileList, window->mnuSaveAll, window->mnuOrganizer,
              window->mnuPatchView, window->mnuCubase, window->mnuExit})
            EXPECT_TRUE(always->isEnabled());
    }
}

// The modes put the item's name in different captions: program mode in the Send caption,
// combination mode in the Get caption. The name keeps its fill blanks, hence the wide gap after
// "PA 5".
TEST_F(X3EditTest, TheMidiMenuNamesTheItemOfTheModeAndIsOffWithoutOne) {
    selectProgram(0, 5);
    emit window->mnuMidi->aboutToShow();
    EXPECT_EQ(window->mnuGetCurrent->text(), QStringLiteral("&Get Current Program from X3"));
    EXPECT_EQ(window->mnuSendCurrent->text(), QStringLiteral("&Send PA 5        Program to X3"));

    selectCombination(1, 3);
    emit window->mnuMidi->aboutToShow();
    EXPECT_EQ(window->mnuSendCurrent->text(), QStringLiteral("&Send Current Combi to X3"));
    EXPECT_EQ(window->mnuGetCurrent->text(), QStringLiteral("&Get CB 3       Combi from X3"));
    for (QAction* item : {window->mnuWrite, window->mnuSendCurrent, window->mnuGetCurrent})
        EXPECT_TRUE(item->isEnabled());

    // Drum kits: off, the captions left from before.
    window->tbarDrumkit->trigger();
    emit window->mnuMidi->aboutToShow();
    for (QAction* item : {window->mnuWrite, window->mnuSendCurrent, window->mnuGetCurrent})
        EXPECT_FALSE(item->isEnabled());
    EXPECT_EQ(window->mnuGetCurrent->text(), QStringLiteral("&Get CB 3       Combi from X3"));
    // The shortcut stays assigned although the item is disabled in this mode.
    EXPECT_EQ(window->mnuWrite->shortcut(), QKeySequence(QStringLiteral("Ctrl+W")));
}

TEST_F(X3EditTest, NewBankFillsEveryPlaceOfTheShownBankWithInitRecordsAndSendsNothing) {
    const struct {
        bool program;
        int bank;
        int places;
        // The number column takes four characters, so "99" is followed by two blanks and "136" by
        // one. Bank 4 counts from 1, so its last position, 135, reads 136; the other banks count
        // from 0 and end at 99.
        QString lastLine;
        int fx1Type; // chosen in the open effects editor; -1: the editor is not open
    } cases[] = {
        {true, 1, 100, QStringLiteral("99  INIT PROG "), -1},
        {true, 4, 136, QStringLiteral("136 INIT PROG "), -1}, // the GM bank keeps all its places
        {false, 3, 100, QStringLiteral("99  INIT COMBI"), -1},
        {true, 2, 100, QStringLiteral("99  INIT PROG "), 5},
        {false, 1, 100, QStringLiteral("99  INIT COMBI"), 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastLine.toStdString() + " of bank " + std::to_string(c.bank) + ", FX1 type " +
                     std::to_string(c.fx1Type));
        // INIT records take the effect block of the item being edited at the moment.
        if (c.program)
            selectProgram(0, 7);
        else
            selectCombination(0, 7);
        // This changes the bank shown, not the item edited: the new bank must land in the bank of
        // the case while the effect block still comes from item 7 of bank 0.
        window->BankCom[std::size_t(c.bank)]->click();
        // The timer is stopped before the log is cleared, so nothing it could still set off after
        // the bank click counts against the check that nothing was sent.
        halvane::x3TransferTimers().Timer2->stop();
        x3->clearReceived();
        // A program holds its effect block from byte 135 to its end, a combination in the 29 bytes
        // from byte 11.
        QByteArray effect = c.program ? x3->programs[0][7].mid(135) : x3->combinations[0][7].mid(11, 29);
        if (c.fx1Type >= 0) openEffectsEditorWithFx1Type(c.fx1Type);
        // No case fills bank 0, so this copy shows whether the command touched a bank other than
        // the one shown.
        const QByteArray bankA =
            c.program ? state().programBanks.bankBytes(0) : state().combinationBanks.bankBytes(0);

        // The effects editor, if open, is still active here. Leaving it first would write its
        // block into the item, and the test would no longer show that the command takes unsaved
        // edits into account.
        window->mnuNewBank->trigger();

        if (c.fx1Type >= 0) {
            // The block the effects editor shows, as it writes it back into the item when left.
            leaveEffectsEditor();
            // The block read earlier predates the change of FX1, so it is read again now that the
            // editor has written its controls back.
            effect = c.program ? state().X3CurrentProgram.mid(135) : state().X3CurrentCombination.mid(11, 29);
            // The first byte of the block is the FX1 type, 5 or 9 in these cases.
            EXPECT_EQ(quint8(effect[0]), c.fx1Type);
            forms().FX_K->hideForm();
        }
        const QByteArray init =
            c.program ? halvane::MakeInitProgram(effect) : halvane::MakeInitCombination(effect);

        // The cast gives both branches the common base type, which the conditional operator would
        // not find by itself; the reference then binds to the banks without copying them.
        const halvane::X3RecordBanks& banks =
            c.program ? static_cast<const halvane::X3RecordBanks&>(state().programBanks)
                      : state().combinationBanks;
        EXPECT_EQ(banks.bankSize(c.bank), c.places);
        EXPECT_EQ(banks.bankBytes(c.bank), init.repeated(c.places));
        EXPECT_EQ(banks.bankBytes(0), bankA);
        QListWidget* list = c.program ? window->ProgList : window->CombList;
        // A wrong count must end the test here, since the next line dereferences the last entry.
        ASSERT_EQ(list->count(), c.places);
        EXPECT_EQ(list->item(c.places - 1)->text(), c.lastLine);
        EXPECT_TRUE(x3->received().isEmpty());
    }
}

TEST_F(X3EditTest, RequestPcmNamesDropsTheChoosersAndAsksForTheCardsDrumNames) {
    state().X3GlobalChannel = 5;
    // Both choosers are fetched beforehand so that finding them not loaded afterwards means the
    // command dropped them.
    forms().osl.get();
    forms().DrumSel.get();

    window->mnuPcmNames->trigger();

    EXPECT_FALSE(forms().osl.isLoaded());
    EXPECT_FALSE(forms().DrumSel.isLoaded());
    EXPECT_EQ(window->Stat[0]->text(), QStringLiteral(" Requesting CARD PCM Drum Names..."));
    ASSERT_TRUE(halvane::X3PortsSetUp());
    // The third byte carries the channel in its low half: 0x30 plus channel 5 gives 0x35. The 0x35
    // after it is fixed and also appears in the requests sent on channel 0.
    EXPECT_EQ(halvane::x3Ports().MidiOutX.lastSysex(), hex("F04235351F00F7"));
}

TEST_F(X3EditTest, PullCurrentBankPutsTheX3BackIntoPlayModeBeforeThePullWindowOpens) {
    selectCombination(2, 4);
    QList<QByteArray> sentBeforeThePull;
    // Queued before the trigger, because the callback has to run while the pull window is up. It
    // copies the traffic at that moment, so the mode change must already have gone out, and then
    // unloads the window.
    runLater([&] {
        sentBeforeThePull = sysexSent();
        EXPECT_TRUE(forms().PullB.isLoaded() && forms().PullB->isVisible());
        forms().PullB->unloadForm();
    });
    window->mnuPullBank->trigger();
    EXPECT_EQ(sentBeforeThePull, QList<QByteArray>{modeChange(0)});
    EXPECT_FALSE(forms().PullB.isLoaded());
}

TEST_F(X3EditTest, TheFileListOfAllDataFilesIsReadOnceAndShownInTheFileListWindow) {
    writeHomeFile(QStringLiteral("all_lib.ini"), "/music/x3/one._x3\r\n/music/x3/two._x3\r\n");
    window->mnuFileList->trigger();
    halvane::FileL* fileList = forms().FileL.get();
    EXPECT_TRUE(fileList->isVisible());
    EXPECT_EQ(fileList->Tag, QStringLiteral("ALL"));
    ASSERT_EQ(fileList->List1->count(), 2);
    EXPECT_EQ(fileList->List1->item(1)->text(), QStringLiteral("/music/x3/two._x3"));
    EXPECT_TRUE(state().AllDataFileListLoaded);

    // The list in memory is what counts from now on.
    writeHomeFile(QStringLiteral("all_lib.ini"), "/elsewhere._x3\r\n");
    // With the window hidden, the second trigger has to show the list anew. Reading the changed
    // file again would give one entry instead of two.
    fileList->hideForm();
    window->mnuFileList->trigger();
    EXPECT_EQ(state().AllDataFileList, (QStringList{"/music/x3/one._x3", "/music/x3/two._x3"}));
    EXPECT_EQ(fileList->List1->count(), 2);
}

TEST_F(X3EditTest, TheOptionsMenuKeepsItsValuesForTheSettingsFile) {
    window->tbarPrograms->trigger();
    emit window->mnuOptions->aboutToShow();
    EXPECT_TRUE(window->mnuQwerty->isChecked());
    EXPECT_FALSE(window->mnuQwertz->isChecked());
    EXPECT_TRUE(window->mnuPreload->isChecked());
    EXPECT_TRUE(window->mnuGenetics->isEnabled());

    window->mnuQwertz->trigger();
    // Layout 1 is Qwertz, and choosing it must also take the check mark off Qwerty.
    EXPECT_EQ(state().X3KeyboardLayout, 1);
    EXPECT_FALSE(window->mnuQwerty->isChecked());
    EXPECT_TRUE(window->mnuQwertz->isChecked());

    // "Preload Editing Windows" is for the next start: no editor is loaded or unloaded now.
    const bool programEditorLoaded = forms().Prg.isLoaded();
    const bool combinationEditorLoaded = forms().Combi.isLoaded();
    window->mnuPreload->trigger();
    // The stored flag is the reverse of the check mark: unchecking the item gives 1, checking it
    // again gives 0.
    EXPECT_EQ(state().NoEditorPreload, 1);
    EXPECT_EQ(forms().Prg.isLoaded(), programEditorLoaded);
    EXPECT_EQ(forms().Combi.isLoaded(), combinationEditorLoaded);
    window->mnuPreload->trigger();
    EXPECT_EQ(state().NoEditorPreload, 0);

    window->tbarDrumkit->trigger();
    emit window->mnuOptions->aboutToShow();
    EXPECT_FALSE(window->mnuGenetics->isEnabled());
    EXPECT_EQ(window->mnuPiano->shortcut(), QKeySequence(Qt::Key_F4));
}

TEST_F(X3EditTest, GeneticsOpensTheGeneticsWindowOfTheMode) {
    window->tbarPrograms->trigger();
    window->mnuGenetics->trigger();
    EXPECT_TRUE(forms().SndMut->isVisible());
    window->tbarCombis->trigger();
    window->mnuGenetics->trigger();
    EXPECT_TRUE(forms().CmbMut->isVisible());
    // After the change of mode the program window must be gone, leaving the combination one in its
    // place.
    EXPECT_FALSE(forms().SndMut->isVisible());
}

TEST_F(X3EditTest, TheSideToolBarsButtonsDoWhatTheirMenuItemsDo) {
    selectProgram(0, 8);
    const QByteArray current = state().X3CurrentProgram;
    // Each condition is polled after its button is triggered. Windows opened by earlier rows stay
    // up, so every row tests its own window or message. The saveF row must look at the kind of the
    // last request, as the one made by openF is still in the list.
    const struct {
        const char* key;
        std::function<bool()> done;
    } cases[] = {
        {"dumpout", [&] { return sysexSent() == QList<QByteArray>{programDump(x3test::asEdited(current))}; }},
        {"dumpin", [&] { return sysexSent() == QList<QByteArray>{hex("F042303510F7")}; }},
        {"effect", [] { return forms().FX_K.isLoaded() && forms().FX_K->isVisible(); }},
        {"globals", [] { return forms().glbKorg.isLoaded() && forms().glbKorg->isVisible(); }},
        {"midiset", [] { return forms().MIDI_IOI->isVisible(); }},
        {"joystick", [] { return forms().jsk.isLoaded() && forms().jsk->isVisible(); }},
        {"piano", [] { return forms().piano.isLoaded() && forms().piano->isVisible(); }},
        {"openF",
         [&] { return !files.requests.empty() && files.requests.back().title == "Load X3 ALL Data"; }},
        {"saveF",
         [&] {
             return !files.requests.empty() && files.requests.back().kind == forms::FileDialogRequest::Save;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        x3->clearReceived();
        // Looking the button up with at() makes an unknown key throw instead of yielding a null
        // action.
        window->Toolbar1Buttons.at(QString::fromLatin1(c.key))->trigger();
        EXPECT_TRUE(testsupport::waitUntil(c.done, 500));
    }
}

TEST_F(X3EditTest, TheHelpMenuTellsOfAMissingHelpFileAndNamesTheProgram) {
    window->mnuContents->trigger();
    window->mnuAbout->trigger();
    // The texts are indexed in the order of the two triggers, so both must have arrived before
    // either is read.
    ASSERT_EQ(messages.texts().size(), 2);
    EXPECT_EQ(messages.texts()[0],
              homeFile(QStringLiteral("Halvane.hlp")) + QStringLiteral("\r\nHelp file not found!"));
    EXPECT_TRUE(messages.texts()[1].startsWith(QStringLiteral("Halvane  -  Ver.1.0 Rev.0\r\n")));
}

TEST_F(X3EditTest, ReceiveAndTransmitOpenTheirWindowsModally) {
    // The lambdas are wrapped in std::function because each has a type of its own, while the
    // entries of the braced list must all have the same type.
    for (const auto& [item, isUp] :
         {std::pair{window->mnuReceive, std::function<bool()>([] {
                        return forms().MidiRec.isLoaded() && forms().MidiRec->isShownModally();
                    })},
          std::pair{window->mnuTransmit, std::function<bool()>([] {
                        return forms().MidiTran.isLoaded() && forms().MidiTran->isShownModally();
                    })}}) {
        bool shown = false;
        const std::function<bool()>& windowIsUp = isUp; // clang 14 cannot capture a structured binding
        runLater([&] {
            shown = windowIsUp();
            // Unloading the window ends its modal state and lets trigger() return. Both are
            // unloaded, so the same callback serves either item.
            forms().MidiRec.unload();
            forms().MidiTran.unload();
        });
        item->trigger();
        EXPECT_TRUE(shown) << item->text().toStdString();
    }
}

} // namespace
