#include "halvane/main/MidiSetupWindow.h"
#include "halvane/main/ReceiveWindow.h"

#include "halvane/midi/X3Gate.h"
#include "halvane/midi/X3Handshake.h"
#include "halvane/midi/x3transfer_fixture.h"

#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using halvane::state;
using x3transfer::DeviceInquiry;
using x3transfer::hex;

class X3Receive : public x3transfer::X3TransferTest {
protected:
    void SetUp() override {
        X3TransferTest::SetUp();
        window = halvane::forms().MidiRec.get();
        tickByHand();
        window->showForm();
    }

    void choose(int option) { ASSERT_TRUE(testsupport::clickOption(window->CheckMidi[option])); }

    // Start, the X3's reply to the inquiry, then the start timer's tick, which sends the request.
    void startAndRequest() {
        window->SStart->click();
        ASSERT_TRUE(testsupport::waitUntil([&] { return halvane::x3TransferTimers().MidiStart->isActive(); }));
        halvane::x3TransferTimers().MidiStart_Timer();
    }

    halvane::MidiRec* window = nullptr;
};

TEST_F(X3Receive, AllProgramBankDataEndsWithTheOptionsCaptionReceived) {
    choose(2);
    EXPECT_EQ(state().BankRequestKind, 2);
    EXPECT_TRUE(window->SStart->isEnabled());

    window->SStart->click();
    EXPECT_TRUE(halvane::X3TransferRuns(halvane::X3TransferKind::ReceiveRun));
    EXPECT_FALSE(state().ReceiveChainAll);
    EXPECT_FALSE(window->SSExit->isEnabled());
    ASSERT_TRUE(testsupport::waitUntil([&] { return halvane::x3TransferTimers().MidiStart->isActive(); }));
    EXPECT_EQ(x3->receivedSysex(), QList<QByteArray>{DeviceInquiry});
    halvane::x3TransferTimers().MidiStart_Timer();
    EXPECT_EQ(window->RecBar->maximum(), 380);
    EXPECT_EQ(window->Stat->text(), " Requesting Program Banks...");
    EXPECT_TRUE(halvane::x3TransferTimers().RecLimit->isActive());

    ASSERT_TRUE(testsupport::waitUntil([] { return !halvane::X3TransferRuns(halvane::X3TransferKind::ReceiveRun); }, 5000));
    EXPECT_EQ(window->Stat->text(), "All Program Bank Data received!");
    EXPECT_EQ(window->SSRec->text(), "37493 OK");
    EXPECT_EQ(window->RecBar->value(), 0);
    EXPECT_TRUE(window->SSExit->isEnabled());
    EXPECT_FALSE(halvane::x3TransferTimers().RecLimit->isActive());
    EXPECT_EQ(x3->receivedSysex(), (QList<QByteArray>{DeviceInquiry, hex("F04230351C00F7")}));
    for (int n : {0, 63, 99}) {
        EXPECT_EQ(state().programBanks.record(0, n), x3->programs[0][n]);
        EXPECT_EQ(state().programBanks.record(1, n), x3->programs[1][n]);
    }

    // Opened again, Start at once repeats the kind asked for last.
    window->SSExit->click();
    testsupport::processPendingEvents();
    ASSERT_FALSE(halvane::forms().MidiRec.isLoaded());
    window = halvane::forms().MidiRec.get();
    x3->clearReceived();
    startAndRequest();
    ASSERT_TRUE(testsupport::waitUntil([] { return !halvane::X3TransferRuns(halvane::X3TransferKind::ReceiveRun); }, 5000));
    EXPECT_EQ(x3->receivedSysex(), (QList<QByteArray>{DeviceInquiry, hex("F04230351C00F7")}));
    EXPECT_EQ(window->Stat->text(), "All Program Bank Data received!");
}

TEST_F(X3Receive, AClickOnTheKindAlreadySetEnablesStartToReceiveItAgain) {
    choose(3);
    startAndRequest();
    ASSERT_TRUE(testsupport::waitUntil([] { return !halvane::X3TransferRuns(halvane::X3TransferKind::ReceiveRun); }, 5000));
    ASSERT_EQ(window->Stat->text(), "All Combination Bank Data received!");
    ASSERT_FALSE(window->SStart->isEnabled());

    choose(3); // still ticked
    EXPECT_TRUE(window->SStart->isEnabled());
    EXPECT_EQ(window->Stat->text(), " ");
    x3->clearReceived();
    startAndRequest();
    ASSERT_TRUE(testsupport::waitUntil([] { return !halvane::X3TransferRuns(halvane::X3TransferKind::ReceiveRun); }, 5000));
    EXPECT_EQ(x3->receivedSysex(), (QList<QByteArray>{DeviceInquiry, hex("F04230351D00F7")}));
    EXPECT_EQ(window->Stat->text(), "All Combination Bank Data received!");
}

TEST_F(X3Receive, ABankArrivingInPiecesMovesTheBarAndTheCounterBeforeItsEnd) {
    x3->chunkSize = 10000;
    // What the window shows after each report of the input, while the dump is still arriving.
    QList<int> bar;
    QStringList counter;
    QObject::connect(&halvane::x3Ports().MidiInX, &MidiioLib::MIDIInput::sysexBytesArrived, window,
                     [&] {
                         bar.append(window->RecBar->value());
                         counter.append(window->SSRec->text());
                     });
    choose(2);
    startAndRequest();
    ASSERT_TRUE(testsupport::waitUntil([] { return !halvane::X3TransferRuns(halvane::X3TransferKind::ReceiveRun); }, 5000));

    // Three pieces of 10,000 bytes are counted as they come; the fourth ends the dump.
    EXPECT_EQ(bar, (QList<int>{100, 200, 300}));
    EXPECT_EQ(counter, (QStringList{"10000", "20000", "30000"}));
    EXPECT_EQ(window->SSRec->text(), "37493 OK");
    EXPECT_EQ(window->RecBar->value(), 0);
    EXPECT_EQ(window->Stat->text(), "All Program Bank Data received!");
    EXPECT_EQ(state().programBanks.record(1, 99), x3->programs[1][99]);
}

// The dispatcher tells the run's progress as a change of the state; the window draws what the state
// holds at every report, and a window opened again shows a run not begun.
TEST_F(X3Receive, TheWindowShowsTheRunAsTheStateHoldsIt) {
    x3->chunkSize = 10000;
    const auto shown = [&] {
        return halvane::X3TransferProgress{window->Stat->text(),          window->SSRec->text(),
                                           window->RecBar->value(),       window->RecBar->maximum(),
                                           window->SStart->isEnabled(),   window->SSExit->isEnabled()};
    };
    QList<halvane::X3TransferProgress> shownAtReports;
    QList<halvane::X3TransferProgress> heldAtReports;
    QObject::connect(&halvane::x3Ports().MidiInX, &MidiioLib::MIDIInput::sysexBytesArrived, window, [&] {
        shownAtReports.append(shown());
        heldAtReports.append(state().ReceiveProgress);
    });
    choose(3);
    startAndRequest();
    ASSERT_TRUE(testsupport::waitUntil([] { return !halvane::X3TransferRuns(halvane::X3TransferKind::ReceiveRun); }, 5000));

    EXPECT_EQ(shownAtReports, heldAtReports);
    ASSERT_EQ(heldAtReports.size(), 3);
    EXPECT_EQ(heldAtReports[2].counter, "30000");
    EXPECT_EQ(heldAtReports[2].barValue, 300);
    const halvane::X3TransferProgress ended{"All Combination Bank Data received!", "31093 OK", 0, 320, false, true};
    EXPECT_EQ(state().ReceiveProgress, ended);
    EXPECT_EQ(shown(), ended);

    window->SSExit->click();
    testsupport::processPendingEvents();
    ASSERT_FALSE(halvane::forms().MidiRec.isLoaded());
    window = halvane::forms().MidiRec.get();
    window->showForm();
    EXPECT_EQ(shown(), halvane::X3TransferProgress());
    EXPECT_EQ(state().ReceiveProgress, halvane::X3TransferProgress());
}

TEST_F(X3Receive, TheChainedReceiveAsksForProgramsCombinationsAndTheGlobalSetup) {
    x3->chunkSize = 10000;
    choose(1);
    startAndRequest();
    EXPECT_TRUE(state().ReceiveChainAll);
    EXPECT_EQ(window->RecBar->maximum(), 720);
    ASSERT_TRUE(testsupport::waitUntil([] { return !halvane::X3TransferRuns(halvane::X3TransferKind::ReceiveRun); }, 5000));

    EXPECT_EQ(x3->receivedSysex(), (QList<QByteArray>{DeviceInquiry, hex("F04230351C00F7"),
                                                      hex("F04230351D00F7"), hex("F04230350E00F7")}));
    EXPECT_EQ(window->Stat->text(), "All Global, Drums, Combis, Programs. received!");
    EXPECT_TRUE(window->SSExit->isEnabled());
    EXPECT_EQ(state().combinationBanks.record(1, 99), x3->combinations[1][99]);
    EXPECT_EQ(state().X3CurrentGlobal.bytes(), x3->global);
    EXPECT_EQ(state().BankRequestKind, 8);
}

// The X3 sends a dump by itself (one started on its panel) after the run asked for its first
// kind and before the answer. That dump is taken as one sent outside a run: it neither reports the
// run's success nor ends it nor asks for the next step; the run goes on and ends on its own answers.
TEST_F(X3Receive, ADumpTheX3SendsByItselfDuringTheRunNeitherReportsNorEndsIt) {
    struct Step {
        QByteArray (x3test::SimulatedX3::*dump)() const;
        const char* status;  // the window's status afterwards
        const char* counter; // its byte counter
        const char* request; // what the program asks for next ("": nothing)
        bool runOver;        // Exit enabled, the run ended
    };
    using X3 = x3test::SimulatedX3;
    const struct {
        const char* what;
        int option;
        const char* firstRequest;
        QList<Step> steps; // the first one is the dump the X3 sends by itself
    } cases[] = {
        {"everything, a global setup first",
         1,
         "F04230351C00F7",
         {{&X3::globalDump, " Requesting Program Banks...", "0", "", false},
          {&X3::programBanksDump, " Requesting Combi Banks...", "37493 OK", "F04230351D00F7", false},
          {&X3::combinationBanksDump, "All Combination Bank Data received!", "31093 OK", "F04230350E00F7", false},
          {&X3::globalDump, "All Global, Drums, Combis, Programs. received!", "", "", true}}},
        {"combination banks, program banks first",
         3,
         "F04230351D00F7",
         {{&X3::programBanksDump, " Requesting Combi Banks...", "0", "", false},
          {&X3::combinationBanksDump, "All Combination Bank Data received!", "31093 OK", "", true}}},
        {"program banks, combination banks first",
         2,
         "F04230351C00F7",
         {{&X3::combinationBanksDump, " Requesting Program Banks...", "0", "", false},
          {&X3::programBanksDump, "All Program Bank Data received!", "37493 OK", "", true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        x3->silent = false;
        x3->clearReceived();
        halvane::forms().AMAIN->Stat[0]->clear();
        choose(c.option);
        window->SStart->click();
        ASSERT_TRUE(testsupport::waitUntil([&] { return halvane::x3TransferTimers().MidiStart->isActive(); }));
        // The inquiry was answered; the test sends every dump from now on.
        x3->silent = true;
        halvane::x3TransferTimers().MidiStart_Timer();
        settle();
        QList<QByteArray> sent{DeviceInquiry, hex(c.firstRequest)};
        ASSERT_EQ(x3->receivedSysex(), sent);

        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.status);
            x3->send((x3.get()->*step.dump)());
            settle();
            if (*step.request) sent.append(hex(step.request));
            EXPECT_EQ(x3->receivedSysex(), sent);
            EXPECT_EQ(window->Stat->text(), QString::fromLatin1(step.status));
            EXPECT_EQ(window->SSRec->text(), QString::fromLatin1(step.counter));
            EXPECT_EQ(window->SSExit->isEnabled(), step.runOver);
            EXPECT_EQ(halvane::X3TransferRuns(halvane::X3TransferKind::ReceiveRun), !step.runOver);
        }
        // What the X3 sent by itself was taken as it is outside a run.
        EXPECT_EQ(state().programBanks.record(1, 99), x3->programs[1][99]);
        EXPECT_EQ(state().combinationBanks.record(1, 99), x3->combinations[1][99]);
        if (c.option == 1) {
            EXPECT_EQ(state().X3CurrentGlobal.bytes(), x3->global);
            EXPECT_EQ(mainStatus(0), " Global Setup received!");
        }
        window->SSExit->click();
        testsupport::processPendingEvents();
        ASSERT_FALSE(halvane::forms().MidiRec.isLoaded());
        window = halvane::forms().MidiRec.get();
        tickByHand();
        window->showForm();
    }
}

// The X3 sends its program banks by itself while Start waits for its answer to the inquiry: the
// run has asked for nothing yet, so the banks are no answer; the request goes out and its answer
// ends the run.
TEST_F(X3Receive, ABankArrivingBeforeTheRequestIsNoAnswerToIt) {
    choose(2);
    window->SStart->click();
    ASSERT_TRUE(testsupport::waitUntil([&] { return halvane::x3TransferTimers().MidiStart->isActive(); }));
    x3->send(x3->programBanksDump());
    settle();
    EXPECT_EQ(window->Stat->text(), " ");
    EXPECT_FALSE(window->SSExit->isEnabled());
    EXPECT_TRUE(halvane::X3TransferRuns(halvane::X3TransferKind::ReceiveRun));

    x3->clearReceived();
    halvane::x3TransferTimers().MidiStart_Timer();
    EXPECT_TRUE(halvane::x3TransferTimers().RecLimit->isActive());
    ASSERT_TRUE(testsupport::waitUntil([] { return !halvane::X3TransferRuns(halvane::X3TransferKind::ReceiveRun); }, 5000));
    EXPECT_EQ(x3->receivedSysex(), QList<QByteArray>{hex("F04230351C00F7")});
    EXPECT_EQ(window->Stat->text(), "All Program Bank Data received!");
    EXPECT_EQ(window->SSRec->text(), "37493 OK");
    EXPECT_TRUE(window->SSExit->isEnabled());
}

TEST_F(X3Receive, StartWithoutAChosenKindDoesNothing) {
    ASSERT_EQ(state().BankRequestKind, 0);
    window->SStart_Click();
    settle();
    EXPECT_TRUE(x3->received().isEmpty());
    EXPECT_FALSE(halvane::X3TransferRuns(halvane::X3TransferKind::ReceiveRun));
    EXPECT_FALSE(halvane::x3TransferTimers().MidiOKTm->isActive());
}

// Another kind clicked while Start waits for the X3's answer: the kind Start was pressed for is
// asked for.
TEST_F(X3Receive, AKindClickedDuringTheHandshakeLeavesTheStartedRequest) {
    choose(2); // program banks
    window->SStart->click();
    ASSERT_TRUE(testsupport::waitUntil([&] { return halvane::x3TransferTimers().MidiStart->isActive(); }));
    x3->silent = true; // the inquiry was answered; the request will not be
    choose(3);
    halvane::x3TransferTimers().MidiStart_Timer();
    settle();
    EXPECT_EQ(x3->receivedSysex(), (QList<QByteArray>{DeviceInquiry, hex("F04230351C00F7")}));
}

// Another kind clicked while the program banks arrive: Start stays disabled and a click on it asks
// for nothing; the run's counter and the part of the dump already arrived stay, so the banks are
// taken whole. Start comes back with the run's end, for the kind clicked.
TEST_F(X3Receive, StartStaysDisabledWhileTheRunReceivesWhateverKindIsClicked) {
    choose(2);
    window->SStart->click();
    ASSERT_TRUE(testsupport::waitUntil([&] { return halvane::x3TransferTimers().MidiStart->isActive(); }));
    x3->silent = true; // the test sends the banks itself, in two parts
    halvane::x3TransferTimers().MidiStart_Timer();
    settle();
    ASSERT_EQ(x3->receivedSysex(), (QList<QByteArray>{DeviceInquiry, hex("F04230351C00F7")}));
    const QByteArray dump = x3->programBanksDump();
    x3->chunkSize = 20000;
    x3->send(dump.left(20000));
    ASSERT_TRUE(testsupport::waitUntil([&] { return window->SSRec->text() == "20000"; }));

    choose(3);
    EXPECT_FALSE(window->SStart->isEnabled());
    EXPECT_FALSE(window->SSExit->isEnabled());
    EXPECT_EQ(window->SSRec->text(), "20000");
    QTest::mouseClick(window->SStart, Qt::LeftButton);
    settle();
    EXPECT_FALSE(halvane::x3TransferTimers().MidiOKTm->isActive());
    x3->send(dump.mid(20000));
    ASSERT_TRUE(testsupport::waitUntil([] { return !halvane::X3TransferRuns(halvane::X3TransferKind::ReceiveRun); }, 5000));
    settle();

    EXPECT_EQ(x3->receivedSysex(), (QList<QByteArray>{DeviceInquiry, hex("F04230351C00F7")}));
    EXPECT_EQ(window->Stat->text(), "All Program Bank Data received!");
    EXPECT_EQ(state().programBanks.record(1, 99), x3->programs[1][99]);
    EXPECT_TRUE(window->SStart->isEnabled());
    EXPECT_EQ(state().BankRequestKind, 3);
}

// The X3's sequencer data end the run and ask where to save them: while the save dialog waits for
// the user, the window already shows the run's end as the state holds it.
TEST_F(X3Receive, TheWindowShowsTheRunsEndWhileTheSaveDialogWaits) {
    QStringList shownAtTheDialog;
    files.onShown = [&](const forms::FileDialogRequest&) {
        const halvane::X3TransferProgress& held = state().ReceiveProgress;
        shownAtTheDialog << window->Stat->text() << held.status << window->SSRec->text() << held.counter;
    };
    files.queueCancel();
    choose(5);
    startAndRequest();
    ASSERT_TRUE(testsupport::waitUntil([] { return !halvane::X3TransferRuns(halvane::X3TransferKind::ReceiveRun); }, 5000));
    settle();

    ASSERT_EQ(shownAtTheDialog.size(), 4);
    EXPECT_EQ(shownAtTheDialog[0], shownAtTheDialog[1]);
    EXPECT_EQ(shownAtTheDialog[2], shownAtTheDialog[3]);
    EXPECT_NE(shownAtTheDialog[2], "0");
}

// The run asks for the program banks it was started for; the next Start asks for the combination
// banks ticked meanwhile, and says what came.
TEST_F(X3Receive, StartAfterARunAsksForTheKindTickedDuringItsHandshake) {
    choose(2); // program banks
    window->SStart->click();
    ASSERT_TRUE(testsupport::waitUntil([&] { return halvane::x3TransferTimers().MidiStart->isActive(); }));
    choose(3); // combination banks
    halvane::x3TransferTimers().MidiStart_Timer();
    ASSERT_TRUE(testsupport::waitUntil([] { return !halvane::X3TransferRuns(halvane::X3TransferKind::ReceiveRun); }, 5000));
    EXPECT_EQ(x3->receivedSysex(), (QList<QByteArray>{DeviceInquiry, hex("F04230351C00F7")}));
    EXPECT_EQ(window->Stat->text(), "All Program Bank Data received!");
    ASSERT_TRUE(window->CheckMidi[3]->isChecked());

    x3->clearReceived();
    startAndRequest();
    ASSERT_TRUE(testsupport::waitUntil([] { return !halvane::X3TransferRuns(halvane::X3TransferKind::ReceiveRun); }, 5000));
    EXPECT_EQ(x3->receivedSysex(), (QList<QByteArray>{DeviceInquiry, hex("F04230351D00F7")}));
    EXPECT_EQ(window->Stat->text(), "All Combination Bank Data received!");
    EXPECT_EQ(state().combinationBanks.record(1, 99), x3->combinations[1][99]);
}

// The X3 does not answer the inquiry, but sends its program banks while "NO MIDI COMMUNICATION!"
// is up: the run has ended, so nothing more is asked for.
TEST_F(X3Receive, ADumpArrivingBehindNoMidiCommunicationIsNoPartOfTheRun) {
    choose(1); // everything, one kind after the other
    x3->silent = true;
    window->SStart->click();
    ASSERT_TRUE(halvane::x3TransferTimers().MidiOKTm->isActive());
    bool arrived = false;
    messages.onShown = [&](const forms::MessageRequest&) {
        x3->send(x3->programBanksDump());
        arrived = testsupport::waitUntil(
            [&] { return state().programBanks.record(0, 99) == x3->programs[0][99]; }, 5000);
    };
    halvane::x3TransferTimers().MidiOKTm_Timer();
    settle();
    EXPECT_TRUE(arrived);
    EXPECT_EQ(messages.texts(), QStringList{"NO MIDI COMMUNICATION!\r\nCheck Midi Setup!"});
    EXPECT_EQ(x3->receivedSysex(), QList<QByteArray>{DeviceInquiry});
    EXPECT_FALSE(halvane::X3TransferRuns(halvane::X3TransferKind::ReceiveRun));
}

TEST_F(X3Receive, ARequestWithoutAnswerEndsTheRunAfterItsTimeLimit) {
    choose(1);
    window->SStart->click();
    ASSERT_TRUE(testsupport::waitUntil([&] { return halvane::x3TransferTimers().MidiStart->isActive(); }));
    x3->silent = true; // the inquiry was answered; the request will not be
    halvane::x3TransferTimers().MidiStart_Timer();
    settle();
    EXPECT_EQ(x3->receivedSysex().back(), hex("F04230351C00F7"));
    ASSERT_TRUE(halvane::x3TransferTimers().RecLimit->isActive());
    EXPECT_EQ(halvane::x3TransferTimers().RecLimit->interval(), 15000);
    EXPECT_FALSE(window->SSExit->isEnabled());

    halvane::x3TransferTimers().RecLimit_Timer();

    EXPECT_EQ(window->Stat->text(), " Data not received!");
    EXPECT_TRUE(window->SSExit->isEnabled());
    EXPECT_FALSE(halvane::X3TransferRuns(halvane::X3TransferKind::ReceiveRun));
    EXPECT_FALSE(state().ReceiveChainAll);

    // A bank that arrives afterwards is taken, but asks for nothing more and reports nothing here.
    x3->silent = false;
    x3->clearReceived();
    x3->send(x3->programBanksDump());
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return state().programBanks.record(1, 5) == x3->programs[1][5]; }));
    settle();
    EXPECT_TRUE(x3->receivedSysex().isEmpty());
    EXPECT_EQ(window->Stat->text(), " Data not received!");
}

// The X3 answers the run's first request, then stays silent: the run has asked for the next kind,
// and its limit ends it there. What came before stays; a dump that comes late asks for nothing.
TEST_F(X3Receive, TheLimitEndsARunWhoseX3FallsSilentHalfWay) {
    halvane::X3TransferTimers& timers = halvane::x3TransferTimers();
    choose(1);
    window->SStart->click();
    ASSERT_TRUE(testsupport::waitUntil([&] { return timers.MidiStart->isActive(); }));
    x3->silent = true; // from now on the test sends what the X3 sends
    timers.MidiStart_Timer();
    settle();
    x3->send(x3->programBanksDump());
    settle();
    ASSERT_EQ(x3->receivedSysex(), (QList<QByteArray>{DeviceInquiry, hex("F04230351C00F7"), hex("F04230351D00F7")}));
    EXPECT_EQ(window->Stat->text(), " Requesting Combi Banks...");
    ASSERT_TRUE(timers.RecLimit->isActive());

    timers.RecLimit_Timer();

    EXPECT_FALSE(timers.RecLimit->isActive());
    EXPECT_EQ(window->Stat->text(), " Data not received!");
    EXPECT_TRUE(window->SSExit->isEnabled());
    EXPECT_FALSE(halvane::X3TransferRuns(halvane::X3TransferKind::ReceiveRun));
    EXPECT_FALSE(state().ReceiveChainAll);
    EXPECT_EQ(state().programBanks.record(1, 99), x3->programs[1][99]);

    x3->clearReceived();
    x3->send(x3->combinationBanksDump());
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return state().combinationBanks.record(1, 99) == x3->combinations[1][99]; }));
    settle();
    EXPECT_TRUE(x3->receivedSysex().isEmpty());
    EXPECT_EQ(window->Stat->text(), " Data not received!");
}

// Closing the window ends its run where it is: its handshake and its limit stop, and a tick that
// was already due says and asks nothing.
TEST_F(X3Receive, ClosingTheWindowStopsTheHandshakeAndTheLimit) {
    halvane::X3TransferTimers& timers = halvane::x3TransferTimers();
    x3->silent = true;
    choose(2);
    window->SStart->click();
    ASSERT_TRUE(timers.MidiOKTm->isActive());
    window->close();
    testsupport::processPendingEvents();
    ASSERT_FALSE(halvane::forms().MidiRec.isLoaded());
    EXPECT_FALSE(timers.MidiOKTm->isActive());
    timers.MidiOKTm_Timer();
    EXPECT_TRUE(messages.requests.empty());

    window = halvane::forms().MidiRec.get();
    window->showForm();
    x3->silent = false;
    choose(2);
    window->SStart->click();
    ASSERT_TRUE(testsupport::waitUntil([&] { return timers.MidiStart->isActive(); }));
    x3->silent = true;
    timers.MidiStart_Timer();
    ASSERT_TRUE(timers.RecLimit->isActive());
    window->close();
    testsupport::processPendingEvents();
    EXPECT_FALSE(timers.RecLimit->isActive());
    const halvane::X3TransferProgress left = state().ReceiveProgress;
    timers.RecLimit_Timer();
    timers.MidiStart_Timer();
    settle();
    EXPECT_EQ(state().ReceiveProgress, left);
    EXPECT_EQ(x3->receivedSysex(), (QList<QByteArray>{DeviceInquiry, DeviceInquiry, hex("F04230351C00F7")}));
    EXPECT_TRUE(messages.requests.empty());
}

TEST(X3ReceiveReplyLimit, CoversTheWireTimeOfTheLargestReplyOfEachKind) {
    struct Case {
        int kind;
        int limitMs;
    };
    // All data: a bar of 2200 hundreds, 220,000 bytes at 3,125 bytes a second; sequencer 2000.
    for (const Case& c :
         {Case{1, 15000}, Case{2, 15000}, Case{3, 15000}, Case{8, 15000}, Case{4, 85400}, Case{5, 79000}}) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(halvane::X3ReceiveReplyLimitMs(c.kind), c.limitMs);
    }
}

TEST_F(X3Receive, ChoosingAnOptionResetsTheWindowAndClosingEndsTheRun) {
    choose(5);
    EXPECT_EQ(state().BankRequestKind, 5);
    window->Stat->setText("old");
    window->SSRec->setText("123");
    state().X3PendingSysex = hex("F042");
    choose(4);
    EXPECT_EQ(state().BankRequestKind, 4);
    EXPECT_EQ(window->Stat->text(), " ");
    EXPECT_EQ(window->SSRec->text(), "0");
    EXPECT_TRUE(state().X3PendingSysex.isEmpty());
    EXPECT_TRUE(halvane::x3ReceiveHooks().receiveWindowLoaded);

    x3->silent = true;
    window->SStart->click();
    EXPECT_TRUE(halvane::X3TransferRuns(halvane::X3TransferKind::ReceiveRun));
    window->close();
    testsupport::processPendingEvents();
    EXPECT_FALSE(halvane::forms().MidiRec.isLoaded());
    EXPECT_FALSE(halvane::X3TransferRuns(halvane::X3TransferKind::ReceiveRun));
    EXPECT_FALSE(halvane::x3ReceiveHooks().receiveWindowLoaded);
    EXPECT_FALSE(halvane::x3TransferTimers().MidiOKTm->isActive());
    halvane::x3SenderHooks().prepareReceiveWindow(100, QStringLiteral("late"));
    EXPECT_FALSE(halvane::forms().MidiRec.isLoaded());
}

} // namespace
