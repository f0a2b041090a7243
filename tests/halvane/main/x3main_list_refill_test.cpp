// A bank list refilled by the program (a received bank, New Bank) and then given the focus again
// sends nothing: only the user's own click or arrow key selects on the X3.
#include "halvane/main/ReceiveWindow.h"

#include "halvane/main/x3main_fixture.h"
#include "halvane/midi/X3Gate.h"
#include "support/common/HandTickedTimers.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/MenuClicks.h"

#include <QAbstractButton>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace {

using halvane::state;
using testsupport::waitUntil;
using x3main::hex;
using x3main::modeChange;
using x3main::shortMessage;

class X3ListRefill : public x3main::X3MainTest {
protected:
    // The list gets the focus back as after a closed window: Qt makes row 0 of an emptied list
    // current.
    void focusTheListAgain() {
        ASSERT_TRUE(testsupport::activateAndWait(window));
        window->WriComC->setFocus(Qt::OtherFocusReason);
        window->ProgList->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([this] { return window->ProgList->hasFocus(); }));
        testsupport::processPendingEvents();
    }

    QList<QByteArray> selectionOf(int bank, int number) const {
        return {modeChange(2), shortMessage(0xB0, 0, 0), shortMessage(0xB0, 32, bank),
                shortMessage(0xC0, number)};
    }
};

TEST_F(X3ListRefill, ReceivedBankAndNewBankSendNothingWhileAClickStillSelects) {
    window->tbarPrograms->trigger();
    window->BankCom[1]->click();
    runSelectionSequence();
    x3->clearReceived();
    ASSERT_TRUE(testsupport::clickListRow(window->ProgList, 42));
    EXPECT_EQ(sent(), selectionOf(1, 42));
    EXPECT_EQ(window->BnkLab->text(), "B: 42");
    runSelectionSequence();
    ASSERT_TRUE(waitUntil([this] { return state().X3CurrentProgram == x3->programs[1][42]; }));

    // The receive window brings the program banks and closes.
    halvane::MidiRec* receive = halvane::forms().MidiRec.get();
    const halvane::X3TransferTimers& timers = halvane::x3TransferTimers();
    const testsupport::HandTickedTimers handshake{timers.MidiStart, timers.MidiOKTm};
    receive->showForm();
    ASSERT_TRUE(testsupport::clickOption(receive->CheckMidi[2]));
    receive->SStart->click();
    ASSERT_TRUE(waitUntil([&] { return halvane::x3TransferTimers().MidiStart->isActive(); }));
    halvane::x3TransferTimers().MidiStart_Timer();
    ASSERT_TRUE(waitUntil([] { return !halvane::X3TransferRuns(halvane::X3TransferKind::ReceiveRun); }, 5000));
    x3->clearReceived();
    receive->SSExit->click();
    testsupport::processPendingEvents();
    ASSERT_FALSE(halvane::forms().MidiRec.isLoaded());
    focusTheListAgain();
    EXPECT_TRUE(sent().isEmpty());

    // File > New Bank lists the new entries with the current item's entry still selected; the focus
    // coming back keeps it, quietly.
    ASSERT_TRUE(testsupport::chooseMenuItem(window->mnuFile, window->mnuNewBank));
    EXPECT_EQ(window->ProgList->item(0)->text(), "00  INIT PROG ");
    focusTheListAgain();
    EXPECT_EQ(window->ProgList->currentRow(), 42);
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_FALSE(halvane::x3TransferTimers().Timer2->isActive());
    EXPECT_EQ(state().CurrentProgramNumber, 42);

    // The user's click and arrow key select and send as ever.
    x3->silent = true;
    ASSERT_TRUE(testsupport::clickListRow(window->ProgList, 7));
    EXPECT_EQ(sent(), selectionOf(1, 7));
    runSelectionSequence();
    const QList<QByteArray> sequence{modeChange(3), hex("F042303510F7"), modeChange(3)};
    EXPECT_EQ(sent(), selectionOf(1, 7) + sequence);
    x3->clearReceived();
    QTest::keyClick(window->ProgList, Qt::Key_Down);
    EXPECT_EQ(window->ProgList->currentRow(), 8);
    EXPECT_EQ(sent(), selectionOf(1, 8));
}

} // namespace
