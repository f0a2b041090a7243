/*
 * Drives the real main window against the fixture's X3 and checks both directions: what user
 * actions send, and what arriving records and mode reports change on the screen. An action goes
 * through a tool bar button, bank button or list row to the shared editor state and out as MIDI; a
 * selection then continues on a timer that requests the record, and the reply fills the panel.
 * Tests usually let earlier traffic finish and clear the received messages before the step they
 * measure. A recurring rule is that controls set by the program, not the user, send nothing.
 */
#include "halvane/data/DefaultRecords.h"
#include "halvane/main/MidiSetupWindow.h"
#include "halvane/main/x3main_fixture.h"
#include "halvane/midi/ReceivePath.h"
#include "halvane/midi/X3Gate.h"
#include "halvane/models/CombinationModel.h"
#include "halvane/models/ProgramModel.h"
#include "halvane/procedures/BankChoice.h"
#include "platform/forms/FillingControls.h"
#include "support/common/HeadlessWindow.h"
#include "support/halvane/X3DumpBuilder.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

using halvane::forms;
using halvane::state;
using namespace x3main;
using testsupport::waitUntil;

// ---- The mode tool bar ----

TEST_F(X3MainTest, ModeButtonsSendTheModeChangesOfTheirModes) {
    // The buttons are held as member pointers, so the table does not need the window. Programs
    // come first and last, so the switch from drum kits back to programs is covered too.
    const struct {
        QAction* halvane::AMAIN::*button;
        int editMode;
        QByteArray sent;
    } cases[] = {
        {&halvane::AMAIN::tbarPrograms, 0, modeChange(2)},
        {&halvane::AMAIN::tbarCombis, 1, modeChange(0)},
        // The switch itself sends nothing: the drum kit editor does when it activates.
        {&halvane::AMAIN::tbarDrumkit, 3, modeChange(6)},
        {&halvane::AMAIN::tbarPrograms, 0, modeChange(2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.editMode);
        // Clears what the previous row sent, so that exactly one mode change is expected below.
        x3->clearReceived();
        (window->*c.button)->trigger();
        EXPECT_EQ(state().X3EditMode, c.editMode);
        EXPECT_EQ(sent(), QList<QByteArray>{c.sent});
        EXPECT_TRUE((window->*c.button)->isChecked());
    }
    EXPECT_FALSE(window->tbarCombis->isChecked());
    EXPECT_FALSE(window->tbarDrumkit->isChecked());
}

// Choosing a mode twice must repeat its message but not rebuild the window: bank label, list and
// current row stay as the user left them.
TEST_F(X3MainTest, ChoosingTheCurrentModeAgainOnlyResendsIt) {
    x3->silent = true;
    for (const auto& [button, again] :
         {std::pair{window->tbarPrograms, modeChange(2)}, std::pair{window->tbarCombis, modeChange(0)},
          std::pair{window->tbarDrumkit, modeChange(6)}}) {
        button->trigger();
        // Drum kit mode has no list in this window, so only the other two modes get a selected row
        // to keep.
        if (button != window->tbarDrumkit) {
            QListWidget* list = state().X3EditMode == 0 ? window->ProgList : window->CombList;
            ASSERT_TRUE(testsupport::clickListRow(list, 7));
            runSelectionSequence();
        }
        const QString label = window->BnkLab->text();
        x3->clearReceived();

        button->trigger();

        EXPECT_EQ(sent(), QList<QByteArray>{again});
        EXPECT_EQ(window->BnkLab->text(), label);
        if (button != window->tbarDrumkit) {
            QListWidget* list = state().X3EditMode == 0 ? window->ProgList : window->CombList;
            EXPECT_EQ(list->currentRow(), 7); // the list was not refilled
        }
    }
    // The drum kit editor comes back when drum kit mode is chosen again.
    forms().DrumS->hideForm();
    x3->clearReceived();
    window->tbarDrumkit->trigger();
    EXPECT_TRUE(forms().DrumS->isVisible());
}

TEST_F(X3MainTest, TheDrumKitEditorSendsDrumKitModeWheneverItActivates) {
    halvane::DrumS* drums = forms().DrumS.get();
    drums->showForm();
    // Showing the editor is enough: no mode button is pressed, and the message comes from the
    // window's activation.
    EXPECT_EQ(sent(), QList<QByteArray>{modeChange(6)});
}

TEST_F(X3MainTest, AModeReportFromTheX3SwitchesTheWindowWithoutAnswering) {
    window->tbarPrograms->trigger();
    x3->clearReceived();

    x3->send(hex("F04230354E0100F7")); // the X3 is in combination edit
    ASSERT_TRUE(waitUntil([] { return state().X3EditMode == 1; }));
    // The mode has already changed by now. The remaining events are run so that a wrongly sent
    // answer would be on record before the check for silence.
    testsupport::drainEvents();

    EXPECT_TRUE(sent().isEmpty());
    EXPECT_TRUE(window->tbarCombis->isChecked());
    EXPECT_TRUE(window->CombList->isVisibleTo(window));
    EXPECT_FALSE(window->ProgList->isVisibleTo(window));
    EXPECT_FALSE(forms::isBeingFilled(window));

    // A fill of the window holds its mode buttons: a press meanwhile sends nothing and leaves the
    // mode the X3's.
    {
        // The fill lasts as long as this object, so the closing brace ends it and the buttons work
        // again.
        const forms::WindowFill fill(window);
        window->tbarPrograms->trigger();
        window->tbarPrograms->trigger();
    }
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(state().X3EditMode, 1);
}

// Handling the report may fill controls itself. When that inner work ends, the outer fill must
// still be in force, or the controls set afterwards would send as if the user had chosen them.
TEST_F(X3MainTest, AModeReportArrivingDuringAFillLeavesTheControlsFilledAfterItSilent) {
    window->tbarPrograms->trigger();
    x3->clearReceived();
    {
        // A fill that lets the X3's messages in while it runs (a window it opens, a wait).
        const forms::WindowFill outerFill(window);
        x3->send(hex("F04230354E0100F7")); // the X3 is in combination edit
        ASSERT_TRUE(waitUntil([] { return state().X3EditMode == 1; }));
        testsupport::drainEvents();
        EXPECT_TRUE(forms::isBeingFilled(window));

        // What the fill sets after the message is still no choice of the user's.
        window->tbarPrograms->trigger();
        window->tbarCombis->trigger();
        EXPECT_TRUE(sent().isEmpty());
    }
    EXPECT_FALSE(forms::isBeingFilled(window));
    // Shows that the hold is really released: the press that was silent inside the fill now sends
    // its mode change.
    window->tbarPrograms->trigger();
    EXPECT_EQ(sent(), QList<QByteArray>{modeChange(2)});
}

TEST_F(X3MainTest, MultiOpensTheSongSetupAndChangesNoMode) {
    window->tbarPrograms->trigger();
    x3->clearReceived();

    // The song setup is a window on top of the current mode, not a mode of this window, so the
    // program button must stay checked while the X3 itself is told to change.
    window->tbarMulti->trigger();

    EXPECT_EQ(state().X3EditMode, 0);
    EXPECT_TRUE(forms().SeQe->isVisible());
    EXPECT_EQ(sent(), QList<QByteArray>{modeChange(4)}); // the song setup's own activation
    EXPECT_TRUE(window->tbarPrograms->isChecked());
    EXPECT_FALSE(window->tbarMulti->isChecked());
}

// ---- What each mode shows ----

TEST_F(X3MainTest, EachModeShowsItsPanelListAndBankButtons) {
    EXPECT_FALSE(window->SSPanel->isVisibleTo(window));
    EXPECT_FALSE(window->Toolbar1->isVisibleTo(window));
    EXPECT_FALSE(window->ProgList->isVisibleTo(window));

    // The bank is put into the state before the switch, which lists whatever bank it finds there:
    // bank 2 gives the entries named "PC".
    state().CurrentProgramBank = 2;
    window->tbarPrograms->trigger();
    EXPECT_TRUE(window->SSPanel->isVisibleTo(window));
    EXPECT_TRUE(window->Toolbar1->isVisibleTo(window));
    EXPECT_TRUE(window->BankCom[4]->isVisibleTo(window));
    EXPECT_TRUE(window->YTY.at(100)->isVisibleTo(window));
    EXPECT_FALSE(window->CombiPan->isVisibleTo(window));
    ASSERT_EQ(window->ProgList->count(), 100);
    EXPECT_EQ(window->ProgList->item(3)->text(), "03  PC 3      ");
    EXPECT_EQ(window->ProgList->currentRow(), state().CurrentProgramNumber); // the current item's entry
    EXPECT_EQ(window->mnuOpenBank->text(), "&Load Program Bank");
    EXPECT_EQ(window->mnuSaveBank->text(), "&Save Program Bank");
    // Blue button text marks the current bank, and the others stay black.
    EXPECT_EQ(window->BankCom[2]->palette().color(QPalette::ButtonText), QColor(Qt::blue));
    EXPECT_EQ(window->BankCom[0]->palette().color(QPalette::ButtonText), QColor(Qt::black));

    // Each mode remembers its own bank: 3 here does not disturb program bank 2, whose entries are
    // back in the list at the end.
    state().CurrentCombinationBank = 3;
    window->tbarCombis->trigger();
    EXPECT_FALSE(window->BankCom[4]->isVisibleTo(window));
    EXPECT_FALSE(window->YTY.at(100)->isVisibleTo(window));
    EXPECT_TRUE(window->CombiPan->isVisibleTo(window));
    EXPECT_TRUE(window->InsVol[0]->isVisibleTo(window));
    EXPECT_FALSE(window->ProgList->isVisibleTo(window));
    ASSERT_EQ(window->CombList->count(), 100);
    EXPECT_EQ(window->CombList->item(99)->text(), "99  CD 99     ");
    EXPECT_EQ(window->mnuOpenBank->text(), "&Load Combi Bank");
    EXPECT_EQ(window->mnuSaveBank->text(), "&Save Combi Bank");
    EXPECT_EQ(window->BankCom[3]->palette().color(QPalette::ButtonText), QColor(Qt::blue));

    // Drum kits: panel and side bar go, the list stays as it was.
    window->tbarDrumkit->trigger();
    EXPECT_FALSE(window->SSPanel->isVisibleTo(window));
    EXPECT_FALSE(window->Toolbar1->isVisibleTo(window));
    EXPECT_TRUE(window->CombList->isVisibleTo(window));
    EXPECT_EQ(window->CombList->count(), 100);
    EXPECT_TRUE(forms().DrumS->isVisible());

    // Back to programs: the GM button returns and the list shows the program bank again.
    window->tbarPrograms->trigger();
    EXPECT_TRUE(window->BankCom[4]->isVisibleTo(window));
    EXPECT_TRUE(window->ProgList->isVisibleTo(window));
    EXPECT_FALSE(window->CombList->isVisibleTo(window));
    EXPECT_EQ(window->ProgList->item(0)->text(), "00  PC 0      ");
    EXPECT_FALSE(forms().DrumS->isVisible());
}

// Leaving a mode either hides a window, which keeps it loaded, or unloads it. The choice depends
// on the target mode: FX_K is only hidden on the way to combinations but unloaded on the way to
// drum kits.
TEST_F(X3MainTest, AModeSwitchHidesTheWindowsOfTheOtherModesAndLoadsNone) {
    window->tbarPrograms->trigger();
    forms().Prg->showForm();
    forms().Lib_PR->showForm();
    forms().FX_K->showForm();
    forms().PrgSel->showForm();
    forms().Lib_FX->showForm();

    window->tbarCombis->trigger();
    EXPECT_FALSE(forms().Prg->isVisible());
    EXPECT_FALSE(forms().Lib_PR->isVisible());
    EXPECT_FALSE(forms().FX_K->isVisible());
    EXPECT_TRUE(forms().FX_K.isLoaded());
    EXPECT_FALSE(forms().PrgSel.isLoaded());
    // The loaded flag must be cleared together with the window, or the state would report a window
    // that is gone.
    EXPECT_EQ(state().WindowLoadedFlags[halvane::X3WindowEntry::PrgSel], 0);
    EXPECT_TRUE(forms().Lib_FX->isVisible()); // the effect library stays in combination mode
    forms().Combi->showForm();
    forms().CmbMut->showForm();

    window->tbarDrumkit->trigger();
    EXPECT_FALSE(forms().FX_K.isLoaded());
    EXPECT_EQ(state().WindowLoadedFlags[halvane::X3WindowEntry::FX_K], 0);
    EXPECT_FALSE(forms().Combi->isVisible());
    EXPECT_FALSE(forms().CmbMut->isVisible());
    EXPECT_FALSE(forms().Lib_FX->isVisible());

    // Windows that were never loaded are not loaded to be hidden.
    for (bool loaded : {forms().osl.isLoaded(), forms().VDF.isLoaded(), forms().SndMut.isLoaded(),
                        forms().DrLib.isLoaded(), forms().DrumSel.isLoaded(), forms().CombiLoad.isLoaded()})
        EXPECT_FALSE(loaded);
}

// ---- Selecting programs ----

TEST_F(X3MainTest, AProgramListClickSelectsPlaysRequestsAndShowsTheReply) {
    window->tbarPrograms->trigger();
    window->BankCom[1]->click();
    // The bank button has started a selection of its own. It is run to its end and its reply taken
    // in, so that only the click on row 42 is measured.
    runSelectionSequence();
    testsupport::drainEvents();
    x3->clearReceived();

    state().EditorRefreshPending = 0;
    QListWidget* list = window->ProgList;
    QListWidgetItem* entry = list->item(42);
    // The click position is in viewport coordinates, so the entry has to be scrolled into view
    // before its rectangle can be hit.
    list->scrollToItem(entry);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(entry).center());

    EXPECT_EQ(window->BnkLab->text(), "B: 42");
    EXPECT_EQ(state().CurrentProgramNumber, 42);
    // The choice goes out at once and in this order: program play mode, the bank select pair with
    // 1 for bank B, then the program change. The request for the record is left to the timer.
    EXPECT_EQ(sent(), (QList<QByteArray>{modeChange(2), shortMessage(0xB0, 0, 0), shortMessage(0xB0, 32, 1),
                                         shortMessage(0xC0, 42)}));
    EXPECT_TRUE(halvane::x3TransferTimers().Timer2->isActive());
    EXPECT_EQ(state().EditorRefreshPending, 0); // only a combination click asks the editor to redisplay

    // The sequence: nothing on the first tick, then program edit, the request and program edit.
    const QList<QByteArray> afterClick = sent();
    runSelectionSequence();
    EXPECT_EQ(sent().mid(afterClick.size()),
              (QList<QByteArray>{modeChange(3), hex("F042303510F7"), modeChange(3)}));
    EXPECT_FALSE(halvane::x3TransferTimers().Timer2->isActive());

    // The X3 answers with program B 42; it is applied without sending anything.
    const qsizetype beforeReply = sent().size();
    ASSERT_TRUE(waitUntil([this] { return stat0() == " PRG : PB 42      - received!"; }));
    testsupport::drainEvents();
    EXPECT_EQ(sent().size(), beforeReply);
    EXPECT_EQ(state().X3CurrentProgram, x3->programs[1][42]);
    EXPECT_EQ(state().X3CurrentProgramName, "PB 42     ");
    EXPECT_EQ(window->scnam->text(), "PB 42     ");
    EXPECT_FALSE(forms::isBeingFilled(window));
}

// At the cable's pace the user clicks program B 42, and presses the keyboard's "Activate" in the MIDI
// setup before the selection's steps have gone out; the steps' time comes while Activate waits for its
// silence. Activate waits for the steps too, up to the request: the X3 gets the choice, the edit mode
// and the request, and the program takes the X3's answer, before and after the ports restart.
TEST_F(X3MainTest, ActivatePressedBetweenASelectionsChoiceAndItsRequestWaitsForTheRequest) {
    window->tbarPrograms->trigger();
    window->BankCom[1]->click();
    runSelectionSequence();
    halvane::MIDI_IOI* setup = halvane::forms().MIDI_IOI.get();
    setup->showForm();
    // Pacing is switched on only after the setup above. The wait that follows lets everything
    // already on the cable arrive, so that the received list starts empty.
    x3->device()->setWirePaced(true);
    ASSERT_TRUE(waitUntil([this] { return x3->device()->everythingDelivered() && x3->device()->cableFromProgramIdle(); }));
    testsupport::drainEvents();
    x3->clearReceived();

    ASSERT_TRUE(testsupport::clickListRow(window->ProgList, 42));
    ASSERT_TRUE(halvane::x3TransferTimers().Timer2->isActive());
    ASSERT_TRUE(waitUntil([this] { return x3->device()->cableFromProgramIdle(); })); // the choice is in
    // Queued before the button is clicked, so that the selection's steps fall due while Activate
    // is still waiting.
    testsupport::runLater([this] { runSelectionSequence(); });
    setup->ChKbd->click();
    ASSERT_TRUE(testsupport::portControlWaitOver());
    EXPECT_EQ(halvane::X3Output().state(), 2);
    ASSERT_TRUE(waitUntil([this] { return x3->device()->cableFromProgramIdle(); }));
    const QList<QByteArray> received = x3->receivedSysex();
    // Only the presence of the request is checked, since other system exclusive messages may be
    // received around it.
    EXPECT_TRUE(received.contains(hex("F042303510F7"))) << "the selection's request reached the X3";
    ASSERT_TRUE(waitUntil([this] { return stat0() == " PRG : PB 42      - received!"; }));
    EXPECT_EQ(state().X3CurrentProgram, x3->programs[1][42]);
}

TEST_F(X3MainTest, GmProgramsAndDrumKitsAreSelectedWithTheirOwnBankAndNumbers) {
    window->tbarPrograms->trigger();
    window->BankCom[4]->click();
    // 128 programs and 8 drum kits.
    ASSERT_EQ(window->ProgList->count(), 136);

    // Labels count from 1 while messages count from 0: position 5 sends program 5 and reads "G:
    // 06". Kits start at position 128 and use their own numbers, so 130 sends 25 under bank 62.
    // Position 99 needs three digits in the label.
    const struct {
        int position;
        QList<QByteArray> selection;
        const char* label;
    } cases[] = {
        {5, {shortMessage(0xB0, 0, 56), shortMessage(0xC0, 5)}, "G: 06"},
        {130, {shortMessage(0xB0, 0, 62), shortMessage(0xC0, 25)}, "G: 131"},
        {99, {shortMessage(0xB0, 0, 56), shortMessage(0xC0, 99)}, "G: 100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        x3->clearReceived();
        ASSERT_TRUE(testsupport::clickListRow(window->ProgList, c.position));
        // No timer step has run yet, so the play mode and the selection itself are all that may
        // have been sent.
        EXPECT_EQ(sent(), QList<QByteArray>{modeChange(2)} + c.selection);
        EXPECT_EQ(state().CurrentProgramNumber, c.position);
        EXPECT_EQ(window->BnkLab->text(), c.label);
    }
}

// Unlike a program click, which empties the name box at once, a combination click leaves the old
// name standing until the X3's record arrives.
TEST_F(X3MainTest, ACombinationClickAsksTheEditorToRedisplayAndKeepsTheNameBox) {
    window->tbarCombis->trigger();
    window->BankCom[2]->click();
    runSelectionSequence();
    testsupport::drainEvents();
    window->scnam->setText("Kept");
    state().EditorRefreshPending = 0;
    x3->clearReceived();

    ASSERT_TRUE(testsupport::clickListRow(window->CombList, 17));

    EXPECT_EQ(state().EditorRefreshPending, 1);
    EXPECT_EQ(window->scnam->text(), "Kept");
    EXPECT_EQ(window->BnkLab->text(), "C: 17");
    EXPECT_EQ(state().CurrentCombinationNumber, 17);
    runSelectionSequence();
    // The same pattern as for programs with the combination modes: 0 to play, 2 for bank C, number
    // 17, then edit mode 1 before and after the request.
    EXPECT_EQ(sent(),
              (QList<QByteArray>{modeChange(0), shortMessage(0xB0, 0, 0), shortMessage(0xB0, 32, 2),
                                 shortMessage(0xC0, 17), modeChange(1), hex("F042303519F7"), modeChange(1)}));
    ASSERT_TRUE(waitUntil([this] { return stat0() == " CMB : CC 17      - received!"; }));
    EXPECT_EQ(state().X3CurrentCombination, x3->combinations[2][17]);
    // The name set by hand gives way only now, when the received combination is applied.
    EXPECT_EQ(window->scnam->text(), "CC 17     ");
}

// A click on the entry already selected selects it on the X3 again (it may play another one since).
TEST_F(X3MainTest, AClickOnTheSelectedEntrySelectsItAgain) {
    const struct {
        bool programs;
        int bank;
        int row;
        QList<QByteArray> selection;
    } cases[] = {
        {true, 1, 7, {modeChange(2), shortMessage(0xB0, 0, 0), shortMessage(0xB0, 32, 1), shortMessage(0xC0, 7)}},
        {false, 2, 17, {modeChange(0), shortMessage(0xB0, 0, 0), shortMessage(0xB0, 32, 2), shortMessage(0xC0, 17)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.programs ? "programs" : "combinations");
        (c.programs ? window->tbarPrograms : window->tbarCombis)->trigger();
        window->BankCom[std::size_t(c.bank)]->click();
        QListWidget* list = c.programs ? window->ProgList : window->CombList;
        ASSERT_TRUE(testsupport::clickListRow(list, c.row));
        runSelectionSequence();
        testsupport::drainEvents();
        x3->clearReceived();

        // The current row does not change here, so the list's row change signal stays quiet; the
        // selection has to come from the click itself.
        ASSERT_TRUE(testsupport::clickListRow(list, c.row));
        EXPECT_EQ(list->currentRow(), c.row);
        EXPECT_EQ(sent(), c.selection);
        // The run is looked up anew because the earlier one has finished. A tag of 0 means the new
        // run has not taken a step yet.
        ASSERT_NE(halvane::state().InFlight.find<halvane::X3SelectionRun>(), nullptr);
        EXPECT_EQ(halvane::state().InFlight.find<halvane::X3SelectionRun>()->Timer2Tag, 0);
        EXPECT_TRUE(halvane::x3TransferTimers().Timer2->isActive());
        // Finishes the run, so that its steps do not reach into the next case, which switches the
        // mode.
        runSelectionSequence();
    }
}

TEST_F(X3MainTest, ASelectionMadeWhileControlsAreFilledSendsNothing) {
    window->tbarPrograms->trigger();
    x3->clearReceived();
    {
        // While the fill lasts, a changed row counts as the program's doing: it does not become
        // the current program, starts no run and leaves the timer stopped.
        const forms::WindowFill fill(window);
        ASSERT_TRUE(testsupport::clickListRow(window->ProgList, 9));
    }
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_FALSE(halvane::x3TransferTimers().Timer2->isActive());
    EXPECT_EQ(state().CurrentProgramNumber, 0);
}

TEST_F(X3MainTest, ANewClickRestartsTheSequenceAndASwitchedModeEndsIt) {
    window->tbarPrograms->trigger();
    ASSERT_TRUE(testsupport::clickListRow(window->ProgList, 1));
    // The timer's handler is called directly, so the test decides how many steps have passed: two
    // calls bring the tag to 2, and the next click must put it back to 0.
    halvane::x3TransferTimers().Timer2_Timer();
    halvane::x3TransferTimers().Timer2_Timer();
    ASSERT_NE(halvane::state().InFlight.find<halvane::X3SelectionRun>(), nullptr);
    EXPECT_EQ(halvane::state().InFlight.find<halvane::X3SelectionRun>()->Timer2Tag, 2);
    ASSERT_TRUE(testsupport::clickListRow(window->ProgList, 2));
    ASSERT_NE(halvane::state().InFlight.find<halvane::X3SelectionRun>(), nullptr);
    EXPECT_EQ(halvane::state().InFlight.find<halvane::X3SelectionRun>()->Timer2Tag, 0);

    // Drum kit mode before the request: the sequence ends without sending.
    window->tbarDrumkit->trigger();
    // Cleared after the switch, because the drum kit editor sends a mode change of its own when it
    // opens.
    x3->clearReceived();
    halvane::x3TransferTimers().Timer2_Timer();
    EXPECT_FALSE(halvane::x3TransferTimers().Timer2->isActive());
    // A second step after the run has ended must be harmless too, in case one comes late.
    halvane::x3TransferTimers().Timer2_Timer();
    EXPECT_TRUE(sent().isEmpty());
}

// ---- Bank buttons ----

TEST_F(X3MainTest, ABankButtonSelectsAndSendsTheSameNumberInItsBank) {
    window->tbarPrograms->trigger();
    ASSERT_TRUE(testsupport::clickListRow(window->ProgList, 42));
    runSelectionSequence();
    testsupport::drainEvents();
    x3->clearReceived();

    window->BankCom[3]->click();

    EXPECT_EQ(state().CurrentProgramBank, 3);
    EXPECT_EQ(window->ProgList->currentRow(), 42);
    EXPECT_EQ(window->ProgList->item(42)->text(), "42  PD 42     ");
    EXPECT_EQ(sent(), (QList<QByteArray>{modeChange(2), shortMessage(0xB0, 0, 0), shortMessage(0xB0, 32, 3),
                                         shortMessage(0xC0, 42)}));
    EXPECT_EQ(window->BankCom[3]->palette().color(QPalette::ButtonText), QColor(Qt::blue));
    // Ends the first selection before the received messages are cleared, so that its request
    // cannot mix with the second press.
    runSelectionSequence();

    // The bank already shown: refilled, and the same entry selected and sent again.
    x3->clearReceived();
    window->BankCom[3]->click();
    EXPECT_EQ(sent(), (QList<QByteArray>{modeChange(2), shortMessage(0xB0, 0, 0), shortMessage(0xB0, 32, 3),
                                         shortMessage(0xC0, 42)}));
}

// Number 120 exists only in the GM bank. The bank still changes and its 100 entries are listed,
// but with no matching row there is nothing to send and no run to start.
TEST_F(X3MainTest, AGmNumberFrom100OnSelectsNothingInBanksAToD) {
    window->tbarPrograms->trigger();
    window->BankCom[4]->click();
    ASSERT_TRUE(testsupport::clickListRow(window->ProgList, 120));
    runSelectionSequence();
    x3->clearReceived();

    window->BankCom[0]->click();

    EXPECT_EQ(state().CurrentProgramBank, 0);
    EXPECT_EQ(window->ProgList->count(), 100);
    EXPECT_EQ(window->ProgList->currentRow(), -1);
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_FALSE(halvane::x3TransferTimers().Timer2->isActive());
    EXPECT_EQ(window->BankCom[0]->palette().color(QPalette::ButtonText), QColor(Qt::blue));
}

// The bank number goes to the mode in force. In program mode it replaces program bank 2; in
// combination mode it replaces combination bank 3, while programs return to their own bank 1.
TEST_F(X3MainTest, ALoadedBankIsListedWithoutSendingAndEndsInProgramMode) {
    window->tbarPrograms->trigger();
    window->BankCom[2]->click();
    runSelectionSequence();
    x3->clearReceived();

    // Called directly, as after loading a file. The fill must be over when it returns, or the
    // window's buttons would stay silent.
    halvane::X3ListLoadedBank(0);
    EXPECT_EQ(state().CurrentProgramBank, 0);
    EXPECT_EQ(window->ProgList->item(5)->text(), "05  PA 5      ");
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_FALSE(forms::isBeingFilled(window));

    // From combination mode: combination bank A becomes current, programs show their own bank.
    window->BankCom[1]->click();
    runSelectionSequence();
    window->tbarCombis->trigger();
    window->BankCom[3]->click();
    runSelectionSequence();
    x3->clearReceived();
    halvane::X3ListLoadedBank(0);
    EXPECT_EQ(state().CurrentCombinationBank, 0);
    EXPECT_EQ(state().X3EditMode, 0);
    EXPECT_EQ(state().CurrentProgramBank, 1);
    EXPECT_EQ(window->ProgList->item(5)->text(), "05  PB 5      ");
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(X3MainTest, AnAllDataFileLoadedListsProgramBankAThroughTheMainWindow) {
    window->tbarCombis->trigger();
    x3->clearReceived();
    state().X3AllDataImage = QByteArray(61708, '\0');
    // The image begins with program bank A, so ten bytes written at offset 0 become the name of
    // entry 00.
    state().X3AllDataImage.replace(0, 10, "From File ");
    // Splitting must come before listing: the list is filled from the program banks, and the split
    // is what moves the image into them.
    ASSERT_TRUE(halvane::X3SplitAllDataImage());
    halvane::X3ListLoadedBank(0);
    EXPECT_EQ(state().X3EditMode, 0);
    EXPECT_EQ(window->ProgList->item(0)->text(), "00  From File ");
    EXPECT_TRUE(sent().isEmpty());
}

// ---- The name box ----

TEST_F(X3MainTest, EmptyingTheNameBoxNeverRenamesTheCurrentRecord) {
    window->tbarPrograms->trigger();
    // The record is put into the state and applied directly, so the box holds its name without a
    // selection being in progress.
    state().X3CurrentProgram = x3->programs[0][3];
    halvane::ApplyProgramRecord(state().X3CurrentProgram);
    ASSERT_EQ(window->scnam->text(), "PA 3      ");

    // A list click empties the box; the program keeps its name until the item arrives.
    x3->silent = true;
    ASSERT_TRUE(testsupport::clickListRow(window->ProgList, 4));
    EXPECT_EQ(window->scnam->text(), "");
    // The emptied box would look like a typed blank name. The record and the stored name must
    // therefore both be untouched while the reply is outstanding.
    EXPECT_EQ(state().X3CurrentProgram, x3->programs[0][3]);
    EXPECT_EQ(state().X3CurrentProgramName, "PA 3      ");

    // A switch to combinations and back: the box shows the program's own name again.
    window->tbarCombis->trigger();
    EXPECT_EQ(window->scnam->text(), "");
    window->tbarPrograms->trigger();
    EXPECT_EQ(state().X3CurrentProgram, x3test::asEdited(x3->programs[0][3]));
    EXPECT_EQ(window->scnam->text(), "PA 3      ");
}

TEST_F(X3MainTest, TypingANameRenamesTheCurrentRecordOfTheMode) {
    window->tbarCombis->trigger();
    state().X3CurrentCombination = x3->combinations[0][0];
    // Key events reach the box as the user's typing only with keyboard focus, and focus needs an
    // active window.
    ASSERT_TRUE(testsupport::activateAndWait(window));
    window->scnam->setFocus();
    ASSERT_TRUE(waitUntil([this] { return window->scnam->hasFocus(); }));
    QTest::keyClicks(window->scnam, "Dark");
    // The name is padded with blanks to its ten bytes, so that the record keeps its length and
    // everything from offset 10 on stays the same.
    EXPECT_EQ(state().X3CurrentCombinationName, "Dark      ");
    EXPECT_EQ(state().X3CurrentCombination.left(10), "Dark      ");
    EXPECT_EQ(state().X3CurrentCombination.mid(10), x3->combinations[0][0].mid(10));

    // Typed away to nothing: the user's own blank name.
    window->scnam->selectAll();
    QTest::keyClick(window->scnam, Qt::Key_Backspace);
    // Here the user emptied the box, so unlike a box emptied by the program this does rename the
    // record, to ten blanks.
    EXPECT_EQ(state().X3CurrentCombination.left(10), "          ");

    // Over ten characters are cut.
    window->tbarPrograms->trigger();
    // Text set from code outside a fill renames the record as typing does, which also makes it a
    // short way to test the limit.
    window->scnam->setText("A Long Program Name");
    EXPECT_EQ(state().X3CurrentProgram.left(10), "A Long Pro");
}

TEST_F(X3MainTest, TheNameBoxTakesTypingAndEnterGivesTheKeysBackToTheWindow) {
    window->tbarPrograms->trigger();
    ASSERT_TRUE(testsupport::activateAndWait(window));
    // With key preview on, the window takes the keys first, before the focused control. It has to
    // be off while the name box has the focus, or typed letters would not get there.
    EXPECT_TRUE(window->keyPreview());

    window->scnam->setFocus();
    ASSERT_TRUE(waitUntil([this] { return window->scnam->hasFocus(); }));
    EXPECT_FALSE(window->keyPreview());
    window->scnam->clear();
    QTest::keyClicks(window->scnam, "Abc");
    EXPECT_TRUE(window->scnam->text().startsWith("Abc"));

    QTest::keyClick(window->scnam, Qt::Key_Return);
    // Return moves the focus on to another control, and leaving the box is what turns the preview
    // on again.
    ASSERT_TRUE(waitUntil([this] { return window->WriComC->hasFocus(); }));
    EXPECT_TRUE(window->keyPreview());
}

TEST_F(X3MainTest, KeysPlayTheX3ExceptWhileTheNameBoxHasTheFocus) {
    x3->silent = true;
    window->tbarPrograms->trigger();
    ASSERT_TRUE(testsupport::clickListRow(window->ProgList, 3));
    ASSERT_TRUE(testsupport::activateAndWait(window));
    // The list is given the focus on purpose: it would normally handle letter keys itself by
    // searching its entries.
    window->ProgList->setFocus();
    ASSERT_TRUE(waitUntil([this] { return window->ProgList->hasFocus(); }));
    x3->clearReceived();

    QTest::keyClick(window->ProgList, Qt::Key_X);
    // One key click is a note on for note 0x30 (48) with velocity 0x64 (100), then the note off
    // when the key is released.
    EXPECT_EQ(sent(), (QList<QByteArray>{hex("903064"), hex("803000")}));
    EXPECT_EQ(window->ProgList->currentRow(), 3); // the list never saw the key

    window->scnam->setFocus();
    ASSERT_TRUE(waitUntil([this] { return window->scnam->hasFocus(); }));
    window->scnam->clear();
    // Cleared after the box has the focus and is empty, so that only the typed letter is measured.
    x3->clearReceived();
    QTest::keyClicks(window->scnam, "x");
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(window->scnam->text(), "x");

    // The windows the main window opens play as well.
    halvane::Lib_FX* library = forms().Lib_FX.get();
    // The library takes its keys as its own window, so it is shown and activated before the key is
    // sent.
    library->showForm();
    ASSERT_TRUE(testsupport::activateAndWait(library));
    x3->clearReceived();
    QTest::keyClick(library, Qt::Key_X);
    EXPECT_EQ(sent(), (QList<QByteArray>{hex("903064"), hex("803000")}));
}

// ---- The main panel ----

TEST_F(X3MainTest, ThePanelButtonsOpenTheWindowsOfTheMode) {
    // The same panel buttons serve both modes, and the mode decides which editor or library they
    // open; the second button of the row opens the effect library in combination mode.
    window->tbarPrograms->trigger();
    state().EditorRefreshPending = 0;
    x3->clearReceived();
    window->EditA->click();
    EXPECT_TRUE(forms().Prg->isVisible());
    // The editor's redisplay and then its activation each put the X3 into program edit.
    EXPECT_EQ(sent(), (QList<QByteArray>{modeChange(3), modeChange(3)}));
    window->SSCommand1[0]->click();
    EXPECT_TRUE(forms().Lib_PR->isVisible());
    x3->clearReceived();
    window->SSCommand2->click();
    // SSCommand2 returns the X3 from edit to play: mode 2 for programs here, and mode 0 for
    // combinations below.
    EXPECT_EQ(sent(), QList<QByteArray>{modeChange(2)});

    window->tbarCombis->trigger();
    // Set in the state without applying it, so the name in the editor's title proves that opening
    // the editor reads the current record.
    state().X3CurrentCombination = x3->combinations[1][8];
    x3->clearReceived();
    window->EditA->click();
    EXPECT_TRUE(forms().Combi->isVisible());
    EXPECT_EQ(forms().Combi->windowTitle(), "Combination [ CB 8       ]");
    // Opening the editor has carried out any redisplay still waiting, so the mark is cleared.
    EXPECT_EQ(state().EditorRefreshPending, 0);
    window->SSCommand1[0]->click();
    EXPECT_TRUE(forms().Lib_CB->isVisible());
    window->SSCommand1[1]->click();
    EXPECT_TRUE(forms().Lib_FX->isVisible());
    window->SSCommand2->click();
    // The editor's activation put the X3 into combination edit.
    EXPECT_EQ(sent(), (QList<QByteArray>{modeChange(1), modeChange(0)}));

    // The effect heading lights up while the mouse is down on an effect label.
    const QColor heading(0x00, 0xC0, 0xC0);
    EXPECT_EQ(window->FXLabel->palette().color(QPalette::WindowText), heading);
    // Press and release are sent separately, because a whole click would end before the lit colour
    // could be checked.
    QTest::mousePress(window->FXLab[2], Qt::LeftButton);
    EXPECT_EQ(window->FXLabel->palette().color(QPalette::WindowText), QColor(Qt::cyan));
    QTest::mouseRelease(window->FXLab[2], Qt::LeftButton);
    EXPECT_EQ(window->FXLabel->palette().color(QPalette::WindowText), heading);
    EXPECT_TRUE(forms().FX_K->isVisible());
}

TEST_F(X3MainTest, AppliedRecordsFillTheProgramSummaryAndTheCombinationPanel) {
    window->tbarPrograms->trigger();
    // The changed bytes are mode (10), first sound (12), first level (65), first sends (82) and
    // the flags at 8 in the effect block that starts at 135. Sound 9 reads "ROM D.Kit 2", 0x52
    // reads "5 : 2", and 0x11 is the parallel placement with effect 1 on.
    QByteArray program = halvane::MakeInitProgram(halvane::X3MakeDefaultEffectBlock());
    program.replace(0, 10, "Summary   ");
    program[10] = char(2); // DRUMS
    program[12] = char(9);
    program[65] = char(77);
    program[82] = char(0x52);
    program[135 + 8] = char(0x11); // parallel, effect 1 on
    state().X3CurrentProgram = program;
    halvane::ApplyProgramRecord(program);

    EXPECT_EQ(window->QXQ.at(0)->text(), "DRUMS");
    EXPECT_EQ(window->YTY.at(100)->text(), "ROM D.Kit 2");
    EXPECT_EQ(window->YTY.at(26)->text(), "77");
    EXPECT_EQ(window->YTY.at(62)->text(), "5 : 2");
    // A drums program has no second oscillator in use, so its field is disabled.
    EXPECT_FALSE(window->YTV.at(100)->isEnabled());
    EXPECT_EQ(window->FXLab[2]->text(), "PARALLEL");
    // Pixmaps cannot be compared directly, so their images are: effect 1 must show the lit lamp
    // and effect 2 the dark one.
    EXPECT_EQ(window->FXLabI[0]->pixmap().toImage(), window->IledR[1]->pixmap().toImage());
    EXPECT_EQ(window->FXLabI[1]->pixmap().toImage(), window->IledR[0]->pixmap().toImage());
    EXPECT_EQ(state().X3CurrentEffectBlock, program.mid(135));

    window->tbarCombis->trigger();
    // Timbre data starts at offset 40 with 12 bytes for each timbre, and byte 11 of each holds the
    // off bit. That byte is at 51 for timbre 1 and at 40 + 12 + 11 = 63 for timbre 2.
    QByteArray combination = x3->combinations[0][1];
    combination[40] = char(5);              // timbre 1: program A 05
    combination[41] = char(90);             // volume
    combination[44] = char(0);              // pan A15
    combination[50] = char(0);              // RAM bank group
    combination[51] = char(0);              // on
    combination[40 + 12 + 11] = char(0x10); // timbre 2 off
    state().X3CurrentCombination = combination;
    halvane::ApplyCombinationRecord(combination);
    EXPECT_EQ(window->scnam->text(), "CA 1      ");
    EXPECT_EQ(window->InsNam[0]->text(), " A:05   PA 5      ");
    EXPECT_EQ(window->InsVol[0]->text(), "90");
    EXPECT_EQ(window->InsPan[0]->text(), "A15");
    EXPECT_EQ(window->InsNam[1]->text(), " OFF");
    // In a combination the effect block lies before the timbres: 29 bytes from offset 11 end just
    // before 40.
    EXPECT_EQ(state().X3CurrentEffectBlock, combination.mid(11, 29));
    EXPECT_FALSE(forms::isBeingFilled(window));
}

TEST_F(X3MainTest, ApplyingAProgramRedisplaysAVisibleProgramEditor) {
    const QByteArray program = x3->programs[0][12];
    halvane::ApplyProgramRecord(program); // the editor is loaded (preloaded) but hidden
    // A hidden editor is not redrawn; the pending mark tells it to do so when it is next opened.
    EXPECT_EQ(state().EditorRefreshPending, 1);
    EXPECT_TRUE(sent().isEmpty());

    forms().Prg->showForm();
    x3->clearReceived();
    halvane::ApplyProgramRecord(program);
    // With the editor visible the redisplay happens at once. It puts the X3 into program edit and
    // leaves no mark pending.
    EXPECT_EQ(sent(), QList<QByteArray>{modeChange(3)});
    EXPECT_EQ(forms().Prg->windowTitle(), "Program [ PA 12      ]");
    EXPECT_EQ(state().EditorRefreshPending, 0);

    // A record under 100 bytes gives its name only.
    x3->clearReceived();
    const QByteArray block = state().X3CurrentEffectBlock;
    // 99 bytes is one short of the limit. The name is cut to ten characters, and the effect block
    // of the previous program stays current.
    halvane::ApplyProgramRecord(QByteArray("Short one and more").leftJustified(99, 'x'));
    EXPECT_EQ(state().X3CurrentProgramName, "Short one ");
    EXPECT_EQ(state().X3CurrentEffectBlock, block);
    EXPECT_FALSE(forms::isBeingFilled(window));
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(X3MainTest, AReceivedProgramBankIsListedOnlyWhereTheProgramListIsShown) {
    // The record is changed in the X3's own bank first, so the dump sent below carries it.
    x3->programs[0][4] = x3test::fixtureRecord("New", 4, 164, 77);
    window->tbarCombis->trigger();

    x3->send(x3->programBanksDump());
    ASSERT_TRUE(waitUntil([this] { return state().programBanks.record(0, 4) == x3->programs[0][4]; }));
    ASSERT_EQ(window->ProgList->count(), 100);
    // The hidden program list is refilled as well, so it is up to date when programs are chosen
    // again, but it must not come to the front.
    EXPECT_EQ(window->ProgList->item(4)->text(), "04  New 4     ");
    EXPECT_FALSE(window->ProgList->isVisibleTo(window)); // combination mode keeps its own list
    EXPECT_TRUE(window->CombList->isVisibleTo(window));

    window->tbarPrograms->trigger();
    // A different name from the first dump, so that the wait below cannot be satisfied by the text
    // already in the list.
    x3->programs[0][4] = x3test::fixtureRecord("Newer", 4, 164, 78);
    x3->send(x3->programBanksDump());
    ASSERT_TRUE(waitUntil([this] { return window->ProgList->item(4)->text() == "04  Newer 4   "; }));
    EXPECT_TRUE(window->ProgList->isVisibleTo(window));
    EXPECT_EQ(state().X3EditMode, 0);
}

// ---- Options and sizing ----

TEST_F(X3MainTest, ThreeDGraphicsClearsOrRebuildsTheEditorsPictures) {
    ASSERT_TRUE(forms().Prg.isLoaded());
    ASSERT_TRUE(forms().Prg->tilesShown());
    window->mnu3D->trigger();
    // The state holds the opposite of the menu's check mark: 1 means no pictures and an unchecked
    // entry.
    EXPECT_EQ(state().No3DGraphics, 1);
    EXPECT_FALSE(window->mnu3D->isChecked());
    EXPECT_FALSE(forms().Prg->tilesShown());
    EXPECT_FALSE(forms().Combi->tilesShown());

    window->mnu3D->trigger();
    EXPECT_EQ(state().No3DGraphics, 0);
    EXPECT_TRUE(window->mnu3D->isChecked());
    // Handles what the menu action may have left queued before the editors are examined.
    testsupport::processPendingEvents();
    ASSERT_TRUE(forms().Prg.isLoaded());
    EXPECT_TRUE(forms().Prg->tilesShown());
    EXPECT_TRUE(forms().Combi->tilesShown());
    // Rebuilding the pictures must not bring a hidden editor onto the screen.
    EXPECT_FALSE(forms().Prg->isVisible());
}

TEST_F(X3MainTest, TheListsTakeAColumnPer1660TwipsAndTheWindowNoMoreThan8940) {
    window->tbarPrograms->trigger();
    window->resize(800, 500);
    testsupport::processPendingEvents();
    // At 15 twips to the pixel the limit of 8940 is 596 pixels, so the 800 asked for above are cut
    // down.
    EXPECT_EQ(window->width(), 8940 / 15);
    EXPECT_EQ(window->Toolbar1->mapTo(window, QPoint(0, 0)).x(), 0);
    EXPECT_EQ(window->SSPanel->mapTo(window, QPoint(0, 0)).x() * 15, 705); // beside the side bar
    // The side bar takes 705 twips, leaving 8235; 8235 / 1660 is 4 whole columns, plus one makes
    // 5. The count is read back from the list by dividing its width without scroll bars by the
    // width of a grid cell.
    const int columns =
        window->ProgList->maximumViewportSize().width() / window->ProgList->gridSize().width();
    EXPECT_EQ(columns, 5);
}

} // namespace
