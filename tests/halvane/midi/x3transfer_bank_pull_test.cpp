#include "halvane/main/BankPull.h"

#include "halvane/data/BankLists.h"
#include "halvane/data/CardCaches.h"
#include "halvane/data/DefaultRecords.h"
#include "halvane/editors/EffectsEditorWindow.h"
#include "halvane/midi/Selection.h"
#include "halvane/midi/X3BankPullRun.h"
#include "halvane/midi/X3Gate.h"
#include "halvane/midi/X3Messages.h"
#include "halvane/midi/x3transfer_fixture.h"
#include "support/common/FullDisk.h"

#include <QElapsedTimer>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QLabel>
#include <QScrollBar>
#include <QSlider>
#include <algorithm>
#include <vector>

namespace {

using halvane::state;
using halvane::X3CombinationBanks;
using halvane::X3ProgramBanks;
using x3transfer::hex;
using x3transfer::joined;

// Records the program holds before a pull, different from the simulated X3's.
// The bank pull in flight; null when none is.
const halvane::X3BankPullRun* pullInFlight() {
    return state().InFlight.find<halvane::X3BankPullRun>();
}
// The items the pull in flight took; -1 when none is in flight.
int itemsPulled() {
    return pullInFlight() ? pullInFlight()->Pull_T : -1;
}

QByteArray heldProgram(int bank, int n) {
    return x3test::fixtureRecord("HELD", bank * 1000 + n, 164, 50000 + bank * 1000 + n);
}
QByteArray heldCombination(int bank, int n) {
    return x3test::fixtureRecord("HELD", bank * 1000 + n, 136, 60000 + bank * 1000 + n);
}

class X3BankPull : public x3transfer::X3TransferTest {
protected:
    void SetUp() override {
        X3TransferTest::SetUp();
        halvane::HalvaneState& s = state();
        for (int bank = 0; bank < s.programBanks.bankCount(); ++bank)
            for (int n = 0; n < s.programBanks.bankSize(bank); ++n)
                s.programBanks.setRecord(bank, n, heldProgram(bank, n));
        for (int bank = 0; bank < s.combinationBanks.bankCount(); ++bank)
            for (int n = 0; n < s.combinationBanks.bankSize(bank); ++n)
                s.combinationBanks.setRecord(bank, n, heldCombination(bank, n));
    }

    // The program's caches as they were written from the banks it holds now.
    void writeCaches() {
        ASSERT_TRUE(halvane::WriteProgramCardCache(state().programBanks));
        ASSERT_TRUE(halvane::WriteCombinationCardCache(state().combinationBanks));
        programCache = readHomeFile("prgcard.dat");
        combinationCache = readHomeFile("cmbcard.dat");
        ASSERT_EQ(programCache.size(), 55104);
    }

    // A program pull of the bank the main window lists: the X3 stays silent and the test answers
    // each selection the list makes with the program the X3 holds at that number.
    halvane::PullB* openProgramPull(int bank) {
        state().X3EditMode = halvane::X3EditModes::Program;
        state().CurrentProgramBank = bank;
        halvane::FillProgramList(state().programBanks, bank, *halvane::forms().AMAIN->ProgList);
        x3->silent = true;
        return halvane::forms().PullB.get();
    }

    // The answer goes out once the list's selection has asked for the program, as the X3 answers.
    void answerProgram(int bank, int n) {
        ASSERT_TRUE(testsupport::waitUntil([&] { return x3->receivedSysex().contains(hex("F042303510F7")); }));
        x3->clearReceived();
        x3->silent = false;
        x3->send(x3->programDump(x3->programs[bank][n]));
        x3->silent = true;
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return !halvane::forms().PullB.isLoaded() || !pullInFlight() || itemsPulled() == n + 1; }));
    }

    // A pull of program bank C or combination bank D that the simulated X3 answers by itself; the
    // test ticks the timers that ask for each item.
    struct PullCase {
        const char* what;
        int editMode;
        int bank;
    };
    static constexpr PullCase ProgramBankC{"program bank C", halvane::X3EditModes::Program, X3ProgramBanks::C};
    static constexpr PullCase CombinationBankD{"combination bank D", halvane::X3EditModes::Combination,
                                               X3CombinationBanks::D};

    halvane::PullB* startPull(const PullCase& c) {
        state().X3EditMode = c.editMode;
        if (c.editMode == halvane::X3EditModes::Program) {
            state().CurrentProgramBank = c.bank;
            halvane::FillProgramList(state().programBanks, c.bank, *halvane::forms().AMAIN->ProgList);
        } else {
            state().CurrentCombinationBank = c.bank;
            x3->mode = 0; // "Pull Current Bank" put the X3 into combination play
        }
        halvane::PullB* pull = halvane::forms().PullB.get();
        timers.hold(halvane::x3TransferTimers().Timer2);
        timers.hold(halvane::x3TransferTimers().Timer1);
        timers.hold(halvane::x3TransferTimers().ReplyTm);
        pull->SSPanel1->click();
        return pull;
    }

    // The next item asked for as the timers do (the list's selection sequence for a program, the
    // delay for a combination) and answered by the X3.
    void pullNextItem() {
        const int before = itemsPulled();
        if (halvane::x3TransferTimers().Timer1->isActive()) {
            halvane::x3TransferTimers().Timer1_Timer();
        } else {
            while (halvane::x3TransferTimers().Timer2->isActive())
                halvane::x3TransferTimers().Timer2_Timer();
        }
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return !halvane::forms().PullB.isLoaded() || !pullInFlight() || itemsPulled() > before; }));
    }

    QByteArray heldBank(const PullCase& c) const {
        return c.editMode == halvane::X3EditModes::Program ? state().programBanks.bankBytes(c.bank)
                                                           : state().combinationBanks.bankBytes(c.bank);
    }

    // The main window lists the pulled bank again and chooses its item there as a click on the
    // bank's button does: the X3 received its play mode, then the bank select and program change of
    // the item at the current number of that bank.
    void expectBankChosenAgain(int editMode, int bank) {
        const halvane::HalvaneState& s = state();
        const bool program = editMode == halvane::X3EditModes::Program;
        EXPECT_EQ(program ? s.CurrentProgramBank : s.CurrentCombinationBank, bank);
        QList<QByteArray> expected{halvane::X3ModeChangeMessage(
            s.X3GlobalChannel, program ? halvane::X3ModeByte::ProgramPlay : halvane::X3ModeByte::CombinationPlay)};
        const QList<MidiioLib::MidiMessage> selection =
            program ? halvane::X3ProgramSelectionMessages(s.X3GlobalChannel, bank, s.CurrentProgramNumber)
                    : halvane::X3CombinationSelectionMessages(s.X3GlobalChannel, bank, s.CurrentCombinationNumber);
        ASSERT_FALSE(selection.isEmpty());
        for (const MidiioLib::MidiMessage& message : selection)
            expected.append(QByteArray().append(char(message.status)).append(char(message.data1)).append(char(message.data2)));
        const QList<QByteArray> sent = x3->received();
        EXPECT_NE(std::search(sent.begin(), sent.end(), expected.begin(), expected.end()), sent.end())
            << "not sent: " << expected.join(' ').toHex(' ').toStdString();
    }

    testsupport::HandTickedTimers timers;
    QByteArray programCache;
    QByteArray combinationCache;
};

TEST_F(X3BankPull, AGmPullOf136ProgramsRewritesTheCacheWithBanksCAndDUnchanged) {
    writeCaches();
    halvane::PullB* pull = openProgramPull(X3ProgramBanks::GM);
    EXPECT_EQ(pull->windowTitle(), "Pull Program GM Bank");
    QListWidget* list = halvane::forms().AMAIN->ProgList;
    // The windows that list the banks hear of the bank pulled, once, when it is whole.
    QObject bankWindow;
    int told = 0;
    halvane::stateChanges().listen(&bankWindow, halvane::X3StateChange::ProgramBanks, [&](auto) { ++told; });

    pull->SSPanel1->click();
    EXPECT_EQ(pull->SSPanel1->text(), "Cancel");
    EXPECT_TRUE(halvane::X3TransferRuns(halvane::X3TransferKind::BankPull));

    // Neither a status reply nor a combination dump is taken as the item.
    x3->silent = false;
    x3->send(hex("F042303523F7"));
    x3->send(x3->combinationDump(x3->combinations[0][0]));
    settle();
    x3->silent = true;
    EXPECT_EQ(itemsPulled(), 0);

    for (int n = 0; n < 136; ++n) {
        SCOPED_TRACE(n);
        ASSERT_EQ(list->currentRow(), n);
        ASSERT_TRUE(halvane::x3TransferTimers().ReplyTm->isActive());
        answerProgram(X3ProgramBanks::GM, n);
        if (n == 99) {
            EXPECT_EQ(pull->Progress->maximum(), 100);
        }
        if (n == 100) {
            EXPECT_EQ(pull->Progress->maximum(), 140);
            EXPECT_EQ(pull->Progress->value(), 101);
            EXPECT_EQ(pull->SSRec->text(), "100 GM 100    ");
        }
    }
    testsupport::processPendingEvents();

    EXPECT_FALSE(halvane::forms().PullB.isLoaded());
    EXPECT_FALSE(halvane::X3TransferRuns(halvane::X3TransferKind::BankPull));
    EXPECT_EQ(state().programBanks.bankBytes(X3ProgramBanks::GM), joined(x3->programs[X3ProgramBanks::GM]));
    const QByteArray cache = readHomeFile("prgcard.dat");
    ASSERT_EQ(cache.size(), 55104);
    EXPECT_EQ(cache.left(32800), programCache.left(32800)); // banks C and D
    EXPECT_EQ(cache.mid(32800), joined(x3->programs[X3ProgramBanks::GM]));
    EXPECT_EQ(readHomeFile("cmbcard.dat"), combinationCache);
    EXPECT_EQ(state().programBanks.record(X3ProgramBanks::A, 0), heldProgram(0, 0));
    expectBankChosenAgain(halvane::X3EditModes::Program, X3ProgramBanks::GM);
    EXPECT_EQ(told, 1);
}

TEST_F(X3BankPull, CombinationBankDIsSelectedAndAskedForItemByItemAfterTheDelay) {
    writeCaches();
    state().X3EditMode = halvane::X3EditModes::Combination;
    state().CurrentCombinationBank = X3CombinationBanks::D;
    x3->mode = 0; // "Pull Current Bank" put the X3 into combination play
    halvane::PullB* pull = halvane::forms().PullB.get();
    EXPECT_EQ(pull->windowTitle(), "Pull Program Bank D");
    pull->TimeInV->setValue(5);
    EXPECT_EQ(pull->TimeInP->text(), "50 mS");
    EXPECT_EQ(halvane::x3TransferTimers().Timer1->interval(), 50);
    testsupport::HandTickedTimers delayAndWatchdog{halvane::x3TransferTimers().Timer1, halvane::x3TransferTimers().ReplyTm};

    pull->SSPanel1->click();
    for (int n = 0; n < 100; ++n) {
        SCOPED_TRACE(n);
        // The selection: bank select (controller 32) and program change on the global channel.
        const QList<QByteArray> sent = x3->received();
        ASSERT_GE(sent.size(), 2);
        EXPECT_EQ(sent[sent.size() - 2], hex("B02003"));
        EXPECT_EQ(sent.back(), hex("C0") + QByteArray(1, char(n)) + QByteArray(1, 0));
        ASSERT_TRUE(halvane::x3TransferTimers().Timer1->isActive());
        x3->clearReceived();
        // The request follows at the delay's tick.
        halvane::x3TransferTimers().Timer1_Timer();
        EXPECT_EQ(x3->received(), QList<QByteArray>{hex("F042303519F7")});
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return !halvane::forms().PullB.isLoaded() || !pullInFlight() || itemsPulled() == n + 1; }));
    }
    testsupport::processPendingEvents();

    EXPECT_FALSE(halvane::forms().PullB.isLoaded());
    EXPECT_EQ(state().combinationBanks.bankBytes(X3CombinationBanks::D), joined(x3->combinations[3]));
    EXPECT_EQ(state().combinationBanks.record(X3CombinationBanks::C, 7), heldCombination(2, 7));
    const QByteArray cache = readHomeFile("cmbcard.dat");
    ASSERT_EQ(cache.size(), 27200);
    EXPECT_EQ(cache.left(13600), combinationCache.left(13600));
    EXPECT_EQ(cache.mid(13600), joined(x3->combinations[3]));
    EXPECT_EQ(readHomeFile("prgcard.dat"), programCache);
    expectBankChosenAgain(halvane::X3EditModes::Combination, X3CombinationBanks::D);
}

// Banks C, D and GM live only in the card caches from one run to the next. On a full disk the
// pull ends as always and the bank pulled is this run's, but the cache keeps the bank it held (the
// next start lists that one): the pull says so once it is done.
// The pull takes the X3's answers itself: each still ends the wait of its request. After the pull
// the user moves FX2's first slot in the effects editor, and the X3's panel then puts PA 7 into its
// edit buffer and sends it: PA 7 replaced the edit there, and Halvane takes PA 7 as it came, with
// no edit made before it applied again.
TEST_F(X3BankPull, ADumpFromThePanelAfterThePullCarriesNoEditMadeBeforeIt) {
    const QByteArray block = halvane::X3MakeDefaultEffectBlock();
    x3->programs[0][7].replace(135, 29, block);
    startPull(ProgramBankC);
    for (int n = 0; n < 100 && halvane::forms().PullB.isLoaded(); ++n)
        pullNextItem();
    settle();
    ASSERT_FALSE(halvane::forms().PullB.isLoaded());

    state().X3CurrentEffectBlock = block;
    halvane::FX_K* fx = halvane::forms().FX_K.get();
    fx->showForm();
    settle();
    fx->YS[0]->triggerAction(QAbstractSlider::SliderSingleStepAdd); // chorus time 26 -> 27
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return x3->receivedSysex().contains(hex("F04230354133011B00F7")) && x3->device()->everythingDelivered();
    }));
    settle();
    x3->editProgram = x3->programs[0][7];
    x3->send(x3->programDump(x3->editProgram));
    ASSERT_TRUE(testsupport::waitUntil([&] { return state().X3CurrentProgram.startsWith("PA 7 "); }));
    settle();

    EXPECT_EQ(state().X3CurrentProgram, x3->programs[0][7]);
    EXPECT_EQ(fx->SY[0]->text(), "26 ms");
}

TEST_F(X3BankPull, ACacheThatCannotBeWrittenKeepsItsBankAndIsSaid) {
    writeCaches();
    const struct {
        PullCase pull;
        const char* cacheFile;
        QByteArray pulled;
    } cases[] = {
        {ProgramBankC, "prgcard.dat", joined(x3->programs[X3ProgramBanks::C])},
        {CombinationBankD, "cmbcard.dat", joined(x3->combinations[X3CombinationBanks::D])},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pull.what);
        messages.requests.clear();
        const QByteArray cacheBefore = readHomeFile(c.cacheFile);
        {
            const testsupport::FullDisk full(0);
            startPull(c.pull);
            for (int n = 0; n < 100 && halvane::forms().PullB.isLoaded(); ++n)
                pullNextItem();
            testsupport::processPendingEvents();
        }

        EXPECT_FALSE(halvane::forms().PullB.isLoaded());
        EXPECT_EQ(state().BankPullProgress.received, "Done...");
        EXPECT_EQ(heldBank(c.pull), c.pulled);
        EXPECT_EQ(readHomeFile(c.cacheFile), cacheBefore);
        EXPECT_EQ(messages.texts(),
                  QStringList{homeFile(c.cacheFile) + QStringLiteral("\r\nFile could not be written!")});
    }
}

// The user presses the X3's PROG (COMBI) button during a combination (program) pull: from then on
// the X3 answers with items of another mode. The pull stops with the bank and both caches as they
// were, the program follows the X3 into its mode, and the pull window goes: its Start would pull a
// bank of the new mode. Nothing more is asked of the X3, whatever was still to ask for an item.
TEST_F(X3BankPull, TheX3ReportingAnotherModeStopsThePullWithTheBankAndCachesUnchanged) {
    const struct {
        PullCase pull;
        int itemsBefore;
        const char* modeReport;
        int modeAfter;
        int editModeAfter;
    } cases[] = {
        {CombinationBankD, 5, "F04230354E0200F7", 2, halvane::X3EditModes::Program},
        {ProgramBankC, 1, "F04230354E0000F7", 0, halvane::X3EditModes::Combination},
    };
    writeCaches();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pull.what);
        const QByteArray bank = heldBank(c.pull);
        startPull(c.pull);
        for (int n = 0; n < c.itemsBefore; ++n)
            pullNextItem();
        ASSERT_EQ(itemsPulled(), c.itemsBefore);
        x3->clearReceived();
        x3->mode = c.modeAfter;
        x3->send(hex(c.modeReport));
        settle();
        // The clock goes on: the main list's selection sequence ticks while it runs.
        while (halvane::x3TransferTimers().Timer2->isActive())
            halvane::x3TransferTimers().Timer2_Timer();
        settle();

        EXPECT_FALSE(halvane::forms().PullB.isLoaded());
        // The main window lists the new mode's bank; the pulled bank's is not selected again.
        EXPECT_EQ(x3->received(), QList<QByteArray>{});
        EXPECT_FALSE(halvane::X3TransferRuns(halvane::X3TransferKind::BankPull));
        EXPECT_EQ(heldBank(c.pull), bank);
        EXPECT_EQ(readHomeFile("prgcard.dat"), programCache);
        EXPECT_EQ(readHomeFile("cmbcard.dat"), combinationCache);
        EXPECT_EQ(state().X3EditMode, c.editModeAfter);
        // A window opened now works in the new mode: a report of that mode (its edit side) leaves it.
        halvane::PullB* next = halvane::forms().PullB.get();
        x3->send(hex(c.modeAfter == 0 ? "F04230354E0100F7" : "F04230354E0300F7"));
        settle();
        EXPECT_TRUE(halvane::forms().PullB.isLoaded());
        next->SSExit->click();
        testsupport::processPendingEvents();
    }
}

// While a pull runs, the user clicks item 7 in the main window's list: the choice waits behind the
// pull. When the X3's PROG (COMBI) button ends the pull, Halvane follows the X3 into the other mode
// and the choice, made in the mode left, is dropped: the X3 gets nothing and stays where its button
// put it. A choice whose pull runs to its end is made once, in its own mode, after the pull's last
// request (the pull window, going, chooses nothing again), and the X3 and Halvane then hold the item
// chosen, also after a program pull whose own choices moved the list on to its last item. The pull
// window's Exit during the pull makes the choice once as well.
TEST_F(X3BankPull, AChoiceDuringThePullWaitsAndIsDroppedWhenTheX3LeftItsMode) {
    const struct {
        const char* what;
        PullCase pull;
        const char* modeReport; // none: the pull runs to its end
        int x3ModeAfter;
        QList<QByteArray> afterTheChoice;
        int bankClicked = -1; // the bank button clicked before the item, if any
        bool exitDuringThePull = false;
    } cases[] = {
        {"the X3 leaves combination mode", CombinationBankD, "F04230354E0200F7", 2, {}},
        {"the X3 leaves program mode", ProgramBankC, "F04230354E0000F7", 0, {}},
        {"the combination pull ends", CombinationBankD, nullptr, 1,
         // The pull's last request; the choice; its selection's steps (combination edit, the
         // request, edit again).
         {hex("F042303519F7"), hex("F04230354E0000F7"), hex("B00000"), hex("B02003"), hex("C00700"),
          hex("F04230354E0100F7"), hex("F042303519F7"), hex("F04230354E0100F7")}},
        {"the program pull ends", ProgramBankC, nullptr, 3,
         // The last item's selection steps (program edit, the request, edit again); the choice of
         // program C:07; its steps.
         {hex("F04230354E0300F7"), hex("F042303510F7"), hex("F04230354E0300F7"), hex("F04230354E0200F7"),
          hex("B00000"), hex("B02002"), hex("C00700"), hex("F04230354E0300F7"), hex("F042303510F7"),
          hex("F04230354E0300F7")}},
        // The pull goes on choosing bank C's programs, and stores them in bank C.
        {"the program pull ends after bank B was listed", ProgramBankC, nullptr, 3,
         {hex("F04230354E0300F7"), hex("F042303510F7"), hex("F04230354E0300F7"), hex("F04230354E0200F7"),
          hex("B00000"), hex("B02001"), hex("C00700"), hex("F04230354E0300F7"), hex("F042303510F7"),
          hex("F04230354E0300F7")},
         X3ProgramBanks::B},
        // The pull's window goes with the pull: the choice is made, once, and the pulled items dropped.
        {"the pull window's Exit during a combination pull", CombinationBankD, nullptr, 1,
         {hex("F04230354E0000F7"), hex("B00000"), hex("B02003"), hex("C00700"), hex("F04230354E0100F7"),
          hex("F042303519F7"), hex("F04230354E0100F7")},
         -1, true},
    };
    halvane::AMAIN* main = halvane::forms().AMAIN.get();
    main->showForm();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool programs = c.pull.editMode == halvane::X3EditModes::Program;
        startPull(c.pull);
        QListWidget* list = programs ? main->ProgList : main->CombList;
        if (!programs) halvane::FillCombinationList(state().combinationBanks, c.pull.bank, *list);
        pullNextItem();
        pullNextItem();
        x3->clearReceived();
        if (c.bankClicked >= 0) main->BankCom[std::size_t(c.bankClicked)]->click();
        ASSERT_TRUE(testsupport::clickListRow(list, 7));
        settle();
        EXPECT_EQ(x3->received(), QList<QByteArray>{}) << "the choice went out during the pull";
        if (c.modeReport) {
            x3->mode = c.x3ModeAfter;
            x3->send(hex(c.modeReport));
            settle();
        } else if (c.exitDuringThePull) {
            halvane::forms().PullB->SSExit->click();
            testsupport::processPendingEvents();
        } else {
            while (halvane::X3TransferRuns(halvane::X3TransferKind::BankPull)) {
                x3->clearReceived();
                pullNextItem();
            }
            testsupport::processPendingEvents();
        }
        for (int tick = 0; tick < 4 && halvane::x3TransferTimers().Timer2->isActive(); ++tick)
            halvane::x3TransferTimers().Timer2_Timer();
        settle();

        EXPECT_FALSE(halvane::X3TransferRuns(halvane::X3TransferKind::BankPull));
        EXPECT_FALSE(halvane::forms().PullB.isLoaded());
        EXPECT_EQ(x3->received(), c.afterTheChoice);
        EXPECT_EQ(x3->mode, c.x3ModeAfter);
        if (!c.modeReport && programs) {
            const int bank = c.bankClicked >= 0 ? c.bankClicked : X3ProgramBanks::C;
            EXPECT_EQ(state().programBanks.bankBytes(X3ProgramBanks::C), joined(x3->programs[2]));
            EXPECT_EQ(state().CurrentProgramBank, bank);
            EXPECT_EQ(state().CurrentProgramNumber, 7);
            EXPECT_EQ(list->currentRow(), 7);
            EXPECT_EQ(x3->editProgram, x3->programs[std::size_t(bank)][7]);
            EXPECT_EQ(state().X3CurrentProgram, x3->programs[std::size_t(bank)][7]);
        } else if (!c.modeReport) {
            EXPECT_EQ(state().CurrentCombinationNumber, 7);
            EXPECT_EQ(x3->editCombination, x3->combinations[3][7]);
            EXPECT_EQ(state().X3CurrentCombination, x3->combinations[3][7]);
        }
    }
}

// The user clicks item 7 in the main window's list while the pull's own timers run by themselves
// and the X3 answers each request. The pull goes on and stores the X3's bank; after its last item
// the X3 gets the user's choice once, as the last it receives, and plays it; Halvane's place and
// current item are that choice, not the pull's last item.
TEST_F(X3BankPull, AChoiceClickedWhileThePullRunsByItselfIsMadeOnceAfterIt) {
    const struct {
        PullCase pull;
        QByteArray itemRequest;
        QList<QByteArray> choice;
    } cases[] = {
        {ProgramBankC, hex("F042303510F7"),
         {hex("F04230354E0200F7"), hex("B00000"), hex("B02002"), hex("C00700"), hex("F04230354E0300F7"),
          hex("F042303510F7"), hex("F04230354E0300F7")}},
        {CombinationBankD, hex("F042303519F7"),
         {hex("F04230354E0000F7"), hex("B00000"), hex("B02003"), hex("C00700"), hex("F04230354E0100F7"),
          hex("F042303519F7"), hex("F04230354E0100F7")}},
    };
    halvane::AMAIN* main = halvane::forms().AMAIN.get();
    main->showForm();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pull.what);
        const bool programs = c.pull.editMode == halvane::X3EditModes::Program;
        QListWidget* list = programs ? main->ProgList : main->CombList;
        state().X3EditMode = c.pull.editMode;
        if (programs) {
            state().CurrentProgramBank = c.pull.bank;
            halvane::FillProgramList(state().programBanks, c.pull.bank, *list);
        } else {
            state().CurrentCombinationBank = c.pull.bank;
            halvane::FillCombinationList(state().combinationBanks, c.pull.bank, *list);
            x3->mode = 0;
        }
        x3->clearReceived();
        halvane::forms().PullB->SSPanel1->click();
        ASSERT_TRUE(testsupport::waitUntil([] { return itemsPulled() >= 3; }));
        ASSERT_TRUE(testsupport::clickListRow(list, 7));
        ASSERT_TRUE(testsupport::waitUntil(
            [] {
                return !halvane::X3TransferRuns(halvane::X3TransferKind::BankPull) &&
                       !halvane::x3TransferTimers().Timer2->isActive();
            },
            30000));
        settle();

        EXPECT_FALSE(halvane::forms().PullB.isLoaded());
        const QList<QByteArray> sent = x3->received();
        // Every item asked for once, and the user's choice once more.
        EXPECT_EQ(sent.count(c.itemRequest), 101);
        EXPECT_EQ(sent.count(hex("C00700")), 2); // the pull's item 7, the choice
        ASSERT_GE(sent.size(), c.choice.size());
        EXPECT_EQ(sent.mid(sent.size() - c.choice.size()), c.choice);
        const std::size_t bank = std::size_t(c.pull.bank);
        if (programs) {
            EXPECT_EQ(state().programBanks.bankBytes(c.pull.bank), joined(x3->programs[bank]));
            EXPECT_EQ(state().CurrentProgramNumber, 7);
            EXPECT_EQ(x3->editProgram, x3->programs[bank][7]);
            EXPECT_EQ(state().X3CurrentProgram, x3->programs[bank][7]);
        } else {
            EXPECT_EQ(state().combinationBanks.bankBytes(c.pull.bank), joined(x3->combinations[bank]));
            EXPECT_EQ(state().CurrentCombinationNumber, 7);
            EXPECT_EQ(x3->editCombination, x3->combinations[bank][7]);
            EXPECT_EQ(state().X3CurrentCombination, x3->combinations[bank][7]);
        }
        EXPECT_EQ(list->currentRow(), 7);
    }
}

// The pull window is open and idle when the X3 reports combination mode: it goes, so that Start
// cannot pull combination bank A in place of program bank C.
TEST_F(X3BankPull, AnIdlePullWindowGoesWhenTheX3LeavesItsMode) {
    writeCaches();
    openProgramPull(X3ProgramBanks::C);
    const QByteArray combinationsA = state().combinationBanks.bankBytes(X3CombinationBanks::A);
    x3->send(hex("F04230354E0300F7")); // program edit: still the window's mode
    settle();
    ASSERT_TRUE(halvane::forms().PullB.isLoaded());

    x3->send(hex("F04230354E0000F7"));
    settle();
    EXPECT_FALSE(halvane::forms().PullB.isLoaded());
    EXPECT_EQ(state().X3EditMode, halvane::X3EditModes::Combination);
    EXPECT_TRUE(x3->received().isEmpty());
    EXPECT_EQ(state().combinationBanks.bankBytes(X3CombinationBanks::A), combinationsA);
    EXPECT_EQ(readHomeFile("cmbcard.dat"), combinationCache);
}

// The X3 sends a program (combination) by itself after item 4 is taken and before item 5 is asked
// for: it is not item 5. The bank and the cache get the X3's own item 5, and every other.
TEST_F(X3BankPull, AnItemTheX3SendsByItselfBetweenTwoRequestsIsNotTaken) {
    writeCaches();
    for (const PullCase& c : {ProgramBankC, CombinationBankD}) {
        SCOPED_TRACE(c.what);
        const bool programs = c.editMode == halvane::X3EditModes::Program;
        startPull(c);
        for (int n = 0; n < 100; ++n) {
            if (n == 5) {
                x3->send(programs ? x3->programDump(x3->programs[0][77]) : x3->combinationDump(x3->combinations[0][77]));
                settle();
                ASSERT_EQ(itemsPulled(), 5);
                // It is taken as outside a pull: the item the X3 sent is the current one.
                EXPECT_EQ(programs ? state().X3CurrentProgram : state().X3CurrentCombination,
                          programs ? x3->programs[0][77] : x3->combinations[0][77]);
            }
            pullNextItem();
        }
        testsupport::processPendingEvents();

        EXPECT_FALSE(halvane::forms().PullB.isLoaded());
        if (programs) {
            EXPECT_EQ(state().programBanks.bankBytes(c.bank), joined(x3->programs[std::size_t(c.bank)]));
            EXPECT_EQ(readHomeFile("prgcard.dat").left(16400), joined(x3->programs[std::size_t(c.bank)]));
        } else {
            EXPECT_EQ(state().combinationBanks.bankBytes(c.bank), joined(x3->combinations[std::size_t(c.bank)]));
            EXPECT_EQ(readHomeFile("cmbcard.dat").mid(13600), joined(x3->combinations[std::size_t(c.bank)]));
        }
    }
}

// An answer of the X3's is still owed when Start is clicked: the pull begins once that answer came,
// so that it is not taken for the first item, and every item after it one place on.
TEST_F(X3BankPull, AnAnswerOwedToAnEarlierRequestIsNotTakenForAnItem) {
    const struct {
        const char* what;
        int owedNumber; // the program of bank C whose answer is owed
    } cases[] = {
        {"the main list's choice asked for its program", 7},
        {"a pull cancelled while its item was on its way", 3},
    };
    writeCaches();
    halvane::forms().AMAIN->showForm();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        halvane::PullB* pull = openProgramPull(X3ProgramBanks::C);
        if (c.owedNumber == 7) {
            // The X3 has not answered the request the choice of C 7 made yet.
            ASSERT_TRUE(testsupport::clickListRow(halvane::forms().AMAIN->ProgList, 7));
            ASSERT_TRUE(testsupport::waitUntil([&] { return x3->receivedSysex().contains(hex("F042303510F7")); }));
        } else {
            pull->SSPanel1->click();
            for (int n = 0; n < 3; ++n)
                answerProgram(X3ProgramBanks::C, n);
            ASSERT_TRUE(testsupport::waitUntil([&] { return x3->receivedSysex().contains(hex("F042303510F7")); }));
            pull->SSPanel1->click(); // Cancel, with item 3 asked for
            ASSERT_FALSE(halvane::X3TransferRuns(halvane::X3TransferKind::BankPull));
        }
        x3->clearReceived();

        pull->SSPanel1->click();
        settle();
        EXPECT_FALSE(halvane::X3TransferRuns(halvane::X3TransferKind::BankPull));
        EXPECT_EQ(pull->SSPanel1->text(), "Start");

        // The answer comes, and the pull begins.
        x3->silent = false;
        x3->send(x3->programDump(x3->programs[2][std::size_t(c.owedNumber)]));
        x3->silent = true;
        ASSERT_TRUE(
            testsupport::waitUntil([] { return halvane::X3TransferRuns(halvane::X3TransferKind::BankPull); }));
        for (int n = 0; n < 100; ++n)
            answerProgram(X3ProgramBanks::C, n);
        testsupport::processPendingEvents();

        EXPECT_EQ(state().programBanks.bankBytes(X3ProgramBanks::C),
                  joined(x3->programs[std::size_t(X3ProgramBanks::C)]));
        EXPECT_EQ(readHomeFile("prgcard.dat").left(16400), joined(x3->programs[std::size_t(X3ProgramBanks::C)]));
    }
}

// At the cable's pace the X3 is sending a long message of its own (3.2 s) when the main list's
// choice of C 07 asks for its program: the answer waits behind it on the X3's cable. Start, clicked
// more than the reply limit after the request left but while that message still arrives, waits for
// the answer; the bank then holds every item in its place.
TEST_F(X3BankPull, AnAnswerBehindALongMessageOfTheX3sOwnIsStillOwed) {
    writeCaches();
    halvane::forms().AMAIN->showForm();
    halvane::PullB* pull = openProgramPull(X3ProgramBanks::C);
    const std::shared_ptr<MidiioLib::VirtualMidiDevice> device = x3->device();
    device->setWirePaced(true);
    x3->chunkSize = 256;
    x3->send(hex("F07D") + QByteArray(10000, '\0') + hex("F7"));
    x3->chunkSize = 0;
    ASSERT_TRUE(testsupport::clickListRow(halvane::forms().AMAIN->ProgList, 7));
    ASSERT_TRUE(testsupport::waitUntil([&] { return x3->receivedSysex().contains(hex("F042303510F7")); }));
    QElapsedTimer sinceTheRequest;
    sinceTheRequest.start();
    ASSERT_TRUE(testsupport::waitUntil([&] { return sinceTheRequest.elapsed() > halvane::kX3PullReplyLimitMs + 300; },
                                       halvane::kX3PullReplyLimitMs + 5000));
    x3->clearReceived();

    pull->SSPanel1->click();
    settle();
    EXPECT_FALSE(halvane::X3TransferRuns(halvane::X3TransferKind::BankPull));

    // The answer comes behind the long message, and the pull begins.
    x3->silent = false;
    x3->send(x3->programDump(x3->programs[2][7]));
    x3->silent = true;
    ASSERT_TRUE(testsupport::waitUntil([] { return halvane::X3TransferRuns(halvane::X3TransferKind::BankPull); },
                                       10000));
    device->setWirePaced(false);
    for (int n = 0; n < 100; ++n)
        answerProgram(X3ProgramBanks::C, n);
    testsupport::processPendingEvents();
    EXPECT_EQ(state().programBanks.bankBytes(X3ProgramBanks::C), joined(x3->programs[std::size_t(X3ProgramBanks::C)]));
}

// At the cable's pace the X3 begins a dump of its own sent as two messages back to back (0.3 s, then
// 3.2 s, longer than the reply limit) just as the pull asks for C 01. The answer queues behind both:
// the limit waits through the second message too, and the item taken after it is C 01.
TEST_F(X3BankPull, AnItemBehindTwoMessagesTheX3SendsBackToBackIsWaitedFor) {
    writeCaches();
    halvane::forms().AMAIN->showForm();
    halvane::PullB* pull = openProgramPull(X3ProgramBanks::C);
    pull->SSPanel1->click();
    answerProgram(X3ProgramBanks::C, 0);
    const std::shared_ptr<MidiioLib::VirtualMidiDevice> device = x3->device();
    device->keepItsSchedule();
    device->setWirePaced(true);
    x3->chunkSize = 256;
    x3->send(hex("F07D") + QByteArray(1000, '\0') + hex("F7"));
    x3->send(hex("F07D") + QByteArray(10000, '\0') + hex("F7"));
    x3->chunkSize = 0;
    ASSERT_TRUE(testsupport::waitUntil([&] { return x3->receivedSysex().contains(hex("F042303510F7")); }));
    constexpr int DumpOnTheWireMs = 20000; // 3.5 s, more on a busy machine
    ASSERT_TRUE(testsupport::waitUntil([&] { return device->everythingDelivered(); }, DumpOnTheWireMs));
    x3->silent = false;
    x3->send(x3->programDump(x3->programs[2][1]));
    x3->silent = true;
    ASSERT_TRUE(testsupport::waitUntil([] { return itemsPulled() == 2; }, DumpOnTheWireMs));
    EXPECT_EQ(messages.texts(), QStringList{});
    EXPECT_TRUE(halvane::X3TransferRuns(halvane::X3TransferKind::BankPull));
    ASSERT_NE(pullInFlight(), nullptr);
    EXPECT_EQ(pullInFlight()->pulledItems.value(1), x3->programs[2][1]);
}

// The user chose a combination just before Start: its request for the combination waits behind the
// combination pull and goes out as the pull ends. Its answer is owed then, and a pull started next
// begins once it came; taken for that pull's first item, it would put every item one place on.
TEST_F(X3BankPull, ARequestHeldBehindAPullIsOwedItsAnswerOnceItWentOut) {
    writeCaches();
    halvane::AMAIN& main = *halvane::forms().AMAIN.get();
    main.showForm();
    state().X3EditMode = halvane::X3EditModes::Combination;
    state().CurrentCombinationBank = X3CombinationBanks::D;
    x3->mode = 0;
    halvane::FillCombinationList(state().combinationBanks, X3CombinationBanks::D, *main.CombList);
    halvane::X3TransferTimers& t = halvane::x3TransferTimers();
    timers.hold(t.Timer2);
    timers.hold(t.Timer1);
    timers.hold(t.ReplyTm);
    ASSERT_TRUE(testsupport::clickListRow(main.CombList, 7));
    halvane::PullB* pull = halvane::forms().PullB.get();
    pull->SSPanel1->click();
    ASSERT_TRUE(halvane::X3TransferRuns(halvane::X3TransferKind::BankPull));
    // The choice's steps come round while the pull runs: its request waits at the gate.
    while (t.Timer2->isActive())
        t.Timer2_Timer();
    const QList<const halvane::X3HeldUnit*> held = std::as_const(state().InFlight).all<halvane::X3HeldUnit>();
    ASSERT_EQ(std::count_if(held.begin(), held.end(),
                            [](const halvane::X3HeldUnit* unit) {
                                return unit->messages.size() == 1 &&
                                       unit->messages[0].bytes == hex("F042303519F7");
                            }),
              1);
    for (int n = 0; n < 99; ++n)
        pullNextItem();
    // The last item is answered; the X3 then falls silent, and the held request goes out.
    x3->silent = true;
    x3->clearReceived();
    t.Timer1_Timer();
    ASSERT_TRUE(testsupport::waitUntil([&] { return x3->receivedSysex().contains(hex("F042303519F7")); }));
    x3->clearReceived();
    x3->silent = false;
    x3->send(x3->combinationDump(x3->combinations[3][99]));
    x3->silent = true;
    ASSERT_TRUE(
        testsupport::waitUntil([] { return !halvane::X3TransferRuns(halvane::X3TransferKind::BankPull); }));
    ASSERT_TRUE(testsupport::waitUntil([&] { return x3->receivedSysex().contains(hex("F042303519F7")); }));
    ASSERT_EQ(state().combinationBanks.bankBytes(X3CombinationBanks::D), joined(x3->combinations[3]));

    // The X3 changes the bank on its own meanwhile: the next pull must read what it holds now.
    for (int n = 0; n < 100; ++n)
        x3->combinations[3][std::size_t(n)] = x3->combinations[2][std::size_t(n)];
    ASSERT_FALSE(halvane::forms().PullB.isLoaded());
    pull = halvane::forms().PullB.get();
    pull->SSPanel1->click();
    settle();
    EXPECT_FALSE(halvane::X3TransferRuns(halvane::X3TransferKind::BankPull));

    // The answer comes, and the pull begins.
    x3->silent = false;
    x3->send(x3->combinationDump(x3->editCombination));
    ASSERT_TRUE(
        testsupport::waitUntil([] { return halvane::X3TransferRuns(halvane::X3TransferKind::BankPull); }));
    for (int n = 0; n < 100; ++n)
        pullNextItem();
    testsupport::processPendingEvents();
    EXPECT_EQ(state().combinationBanks.bankBytes(X3CombinationBanks::D), joined(x3->combinations[3]));
    EXPECT_EQ(readHomeFile("cmbcard.dat").mid(13600), joined(x3->combinations[3]));
}

TEST_F(X3BankPull, CancelAfter40ProgramsLeavesTheBankAndTheCachesUnchanged) {
    writeCaches();
    halvane::PullB* pull = openProgramPull(X3ProgramBanks::C);
    const QByteArray bankC = state().programBanks.bankBytes(X3ProgramBanks::C);
    pull->SSPanel1->click();
    for (int n = 0; n < 40; ++n)
        answerProgram(X3ProgramBanks::C, n);
    EXPECT_EQ(pull->Progress->value(), 40);
    ASSERT_NE(pullInFlight(), nullptr);
    EXPECT_EQ(pullInFlight()->pulledItems.size(), 40);

    pull->SSPanel1->click();

    EXPECT_EQ(pull->SSPanel1->text(), "Start");
    EXPECT_FALSE(halvane::X3TransferRuns(halvane::X3TransferKind::BankPull));
    EXPECT_EQ(pull->Progress->value(), 0);
    EXPECT_EQ(pullInFlight(), nullptr);
    EXPECT_FALSE(halvane::x3TransferTimers().ReplyTm->isActive());
    EXPECT_EQ(state().programBanks.bankBytes(X3ProgramBanks::C), bankC);
    EXPECT_EQ(readHomeFile("prgcard.dat"), programCache);
    // What arrives now goes to the dispatcher again.
    x3->silent = false;
    x3->send(x3->programDump(x3->programs[2][41]));
    ASSERT_TRUE(testsupport::waitUntil([&] { return state().X3CurrentProgram == x3->programs[2][41]; }));
    EXPECT_EQ(pullInFlight(), nullptr);
    EXPECT_EQ(state().programBanks.bankBytes(X3ProgramBanks::C), bankC);
}

// The pull's progress is state the window draws: after each item, after Cancel, and in a window
// opened again, which starts from a pull not begun.
TEST_F(X3BankPull, TheWindowShowsThePullAsTheStateHoldsIt) {
    halvane::PullB* pull = startPull(CombinationBankD);
    const auto shown = [&] {
        return halvane::X3BankPullProgress{X3CombinationBanks::D, pull->SSRec->text(), pull->Progress->value(),
                                           pull->Progress->maximum(), pull->SSPanel1->text() == "Cancel"};
    };
    pullNextItem();
    pullNextItem();
    const QString second = "1 " + QString::fromLatin1(x3->combinations[3][1].left(10));
    EXPECT_EQ(state().BankPullProgress, (halvane::X3BankPullProgress{X3CombinationBanks::D, second, 2, 100, true}));
    EXPECT_EQ(shown(), state().BankPullProgress);
    EXPECT_EQ(pull->windowTitle(), "Pull Program Bank D");

    pull->SSPanel1->click(); // Cancel
    EXPECT_EQ(state().BankPullProgress, (halvane::X3BankPullProgress{X3CombinationBanks::D, second, 0, 100, false}));
    EXPECT_EQ(shown(), state().BankPullProgress);

    pull->SSExit->click();
    testsupport::processPendingEvents();
    ASSERT_FALSE(halvane::forms().PullB.isLoaded());
    state().CurrentCombinationBank = X3CombinationBanks::C;
    pull = halvane::forms().PullB.get();
    EXPECT_EQ(state().BankPullProgress, (halvane::X3BankPullProgress{X3CombinationBanks::C, "", 0, 100, false}));
    EXPECT_EQ(pull->SSRec->text(), "");
    EXPECT_EQ(pull->Progress->value(), 0);
    EXPECT_EQ(pull->SSPanel1->text(), "Start");
    EXPECT_EQ(pull->windowTitle(), "Pull Program Bank C");
}

TEST_F(X3BankPull, AnItemThatDoesNotComeWithinTwoSecondsStopsThePullWithAMessage) {
    writeCaches();
    halvane::PullB* pull = openProgramPull(X3ProgramBanks::D);
    const QByteArray bankD = state().programBanks.bankBytes(X3ProgramBanks::D);
    testsupport::HandTickedTimers watchdog{halvane::x3TransferTimers().ReplyTm};
    pull->SSPanel1->click();
    answerProgram(X3ProgramBanks::D, 0);
    ASSERT_TRUE(halvane::x3TransferTimers().ReplyTm->isActive());
    EXPECT_EQ(halvane::x3TransferTimers().ReplyTm->interval(), 2000);

    halvane::x3TransferTimers().ReplyTm_Timer();

    EXPECT_EQ(messages.texts(), QStringList{"NO REPLY FROM X3!\r\nBank Pull stopped."});
    EXPECT_FALSE(halvane::X3TransferRuns(halvane::X3TransferKind::BankPull));
    EXPECT_EQ(pull->SSPanel1->text(), "Start");
    EXPECT_EQ(pullInFlight(), nullptr);
    EXPECT_EQ(state().programBanks.bankBytes(X3ProgramBanks::D), bankD);
    EXPECT_EQ(readHomeFile("prgcard.dat"), programCache);
    EXPECT_TRUE(halvane::forms().PullB.isLoaded());
}

TEST_F(X3BankPull, StartOutsideProgramAndCombinationModeDoesNothing) {
    for (int mode : {halvane::X3EditModes::None, halvane::X3EditModes::DrumKit}) {
        SCOPED_TRACE(mode);
        state().X3EditMode = mode;
        halvane::PullB* pull = halvane::forms().PullB.get();
        pull->SSPanel1->click();
        EXPECT_FALSE(halvane::X3TransferRuns(halvane::X3TransferKind::BankPull));
        EXPECT_EQ(pull->SSPanel1->text(), "Start");
        EXPECT_FALSE(halvane::x3TransferTimers().ReplyTm->isActive());
    }
    settle();
    EXPECT_TRUE(x3->received().isEmpty());
}

TEST_F(X3BankPull, ExitDuringAPullDropsItAndShowsTheBankAgain) {
    halvane::PullB* pull = openProgramPull(X3ProgramBanks::B);
    EXPECT_EQ(pull->windowTitle(), "Pull Program Bank B");
    const QByteArray bankB = state().programBanks.bankBytes(X3ProgramBanks::B);
    pull->SSPanel1->click();
    answerProgram(X3ProgramBanks::B, 0);
    pull->SSExit->click();
    testsupport::processPendingEvents();
    EXPECT_FALSE(halvane::forms().PullB.isLoaded());
    EXPECT_FALSE(halvane::X3TransferRuns(halvane::X3TransferKind::BankPull));
    // A message after the exit reaches no pull and brings no window back.
    halvane::x3ReceiveHooks().bankPull();
    EXPECT_FALSE(halvane::forms().PullB.isLoaded());
    EXPECT_EQ(state().programBanks.bankBytes(X3ProgramBanks::B), bankB);
    expectBankChosenAgain(halvane::X3EditModes::Program, X3ProgramBanks::B);
    EXPECT_EQ(readHomeFile("prgcard.dat"), "(missing)");
}

} // namespace
