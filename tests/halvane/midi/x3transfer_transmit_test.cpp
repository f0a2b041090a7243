#include "halvane/main/TransmitWindow.h"

#include "halvane/main/MidiSetupWindow.h"
#include "halvane/main/ReceiveWindow.h"
#include "halvane/midi/X3BankPullRun.h"
#include "halvane/midi/X3Gate.h"
#include "halvane/midi/X3Handshake.h"
#include "halvane/midi/X3Ports.h"
#include "halvane/midi/X3Transmission.h"
#include "halvane/midi/x3transfer_fixture.h"
#include "platform/forms/OutputWaitWindow.h"
#include "support/common/ScrollBarClicks.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

namespace {

using halvane::state;
using x3transfer::DeviceInquiry;
using x3transfer::hex;
using x3transfer::joined;

// A SysEx file of `length` bytes: F0, pattern data bytes, F7.
QByteArray sysexFile(qsizetype length) {
    QByteArray data = x3test::patternBytes(length - 2, 77);
    for (char& byte : data)
        byte = char(byte & 0x7F);
    return QByteArray(1, char(0xF0)) + data + QByteArray(1, char(0xF7));
}

TEST(X3TransmitPieces, AreFiveThousandBytesWhileMoreRemainThenTheRest) {
    struct Case {
        qsizetype length;
        std::vector<qsizetype> pieces;
    };
    for (const Case& c :
         {Case{12000, {5000, 5000, 2000}}, Case{10000, {5000, 5000}}, Case{5001, {5000, 1}},
          Case{37493, {5000, 5000, 5000, 5000, 5000, 5000, 5000, 2493}}, Case{39, {39}}, Case{0, {}}}) {
        SCOPED_TRACE(c.length);
        const QByteArray buffer = x3test::patternBytes(c.length, 3);
        const QList<QByteArray> pieces = halvane::X3TransmitPieces(buffer);
        std::vector<qsizetype> lengths;
        for (const QByteArray& piece : pieces)
            lengths.push_back(piece.size());
        EXPECT_EQ(lengths, c.pieces);
        EXPECT_EQ(joined(pieces), buffer);
    }
}

class X3Transmit : public x3transfer::X3TransferTest {
protected:
    void SetUp() override {
        X3TransferTest::SetUp();
        // Banks A and B as the simulated X3 holds them, so what arrives can be compared with its
        // own dump of them.
        halvane::HalvaneState& s = state();
        for (int bank = 0; bank < 2; ++bank) {
            s.programBanks.setBankBytes(bank, joined(x3->programs[bank]));
            s.combinationBanks.setBankBytes(bank, joined(x3->combinations[bank]));
        }
        s.drumEntries.setBytes(x3->drumEntries);
        s.X3CurrentGlobal = halvane::X3GlobalRecord(x3->global);
        window = halvane::forms().MidiTran.get();
        tickByHand();
        window->showForm();
    }

    void choose(int option) { ASSERT_TRUE(testsupport::clickOption(window->CheckMidi[option])); }

    // Start, the X3's reply to the inquiry, then the start timer's tick.
    void startAndTransmit() {
        window->SStart->click();
        ASSERT_TRUE(testsupport::waitUntil([&] { return halvane::x3TransferTimers().MidiStart->isActive(); }));
        EXPECT_FALSE(halvane::x3TransferTimers().MidiOKTm->isActive());
        halvane::x3TransferTimers().MidiStart_Timer();
        settle();
    }

    halvane::MidiTran* window = nullptr;
};

// The run's progress is state the window draws at every change: each piece sent moves the counter
// and the bar, and a window opened again starts from a run not begun, with Start waiting for an option.
TEST_F(X3Transmit, TheWindowShowsEachPieceSentAsTheStateHoldsIt) {
    choose(1);
    auto watcher = std::make_unique<QObject>();
    QStringList counters;
    QList<int> bars;
    int disagreements = 0;
    halvane::stateChanges().listen(watcher.get(), halvane::X3StateChange::Transfers, [&](forms::StateChanges::Kinds) {
        const halvane::X3TransferProgress& held = state().TransmitProgress;
        if (window->SSRec->text() != held.counter || window->ProgressBar1->value() != held.barValue ||
            window->Stat->text() != held.status || window->SSExit->isEnabled() != held.exitEnabled)
            ++disagreements;
        if (counters.isEmpty() || counters.back() != held.counter) {
            counters.append(held.counter);
            bars.append(held.barValue);
        }
    });
    startAndTransmit();

    EXPECT_EQ(disagreements, 0);
    EXPECT_EQ(counters, (QStringList{"0", "5000", "10000", "15000", "20000", "25000", "30000", "35000", "40000",
                                     "37493", ""}));
    EXPECT_EQ(bars, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0}));
    // The watcher reads the window of this run, which Exit closes.
    watcher.reset();

    window->SSExit->click();
    testsupport::processPendingEvents();
    ASSERT_FALSE(halvane::forms().MidiTran.isLoaded());
    window = halvane::forms().MidiTran.get();
    window->showForm();
    EXPECT_FALSE(window->SStart->isEnabled());
    EXPECT_TRUE(window->SSExit->isEnabled());
    EXPECT_EQ(window->Stat->text(), " ");
    EXPECT_EQ(window->SSRec->text(), "0");
    EXPECT_EQ(window->ProgressBar1->value(), 0);
}

TEST_F(X3Transmit, AProgramBankTransmissionDeliversTheWholeDumpAsOneMessage) {
    EXPECT_TRUE(halvane::forms().MidiTran.isLoaded());
    choose(1);
    EXPECT_EQ(state().TransmitChoice, "AllProg");
    ASSERT_TRUE(window->SStart->isEnabled());

    startAndTransmit();

    const QList<QByteArray> sent = x3->receivedSysex();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0], DeviceInquiry);
    EXPECT_EQ(sent[1].size(), 37493);
    EXPECT_EQ(sent[1], x3->programBanksDump());
    // Handed to the port in pieces: the last one is what the port holds.
    EXPECT_EQ(halvane::x3Ports().MidiOutX.lastSysex(), x3->programBanksDump().right(2493));
    EXPECT_EQ(window->ProgressBar1->maximum(), 8);
    EXPECT_EQ(window->ProgressBar1->value(), 0);
    EXPECT_EQ(window->Stat->text(), " ");
    EXPECT_TRUE(window->SSExit->isEnabled());
    EXPECT_FALSE(window->SStart->isEnabled());
    EXPECT_TRUE(state().TransferBuffer.isEmpty());
}

// Another option clicked while Start waits for the X3's answer: the set Start was pressed for goes
// out; the new option waits for the next Start.
TEST_F(X3Transmit, AnOptionClickedDuringTheHandshakeLeavesTheStartedTransfer) {
    choose(1);
    window->SStart->click();
    ASSERT_TRUE(testsupport::waitUntil([&] { return halvane::x3TransferTimers().MidiStart->isActive(); }));
    choose(2);
    halvane::x3TransferTimers().MidiStart_Timer();
    settle();
    EXPECT_EQ(x3->receivedSysex(), (QList<QByteArray>{DeviceInquiry, x3->programBanksDump()}));

    x3->clearReceived();
    startAndTransmit();
    EXPECT_EQ(x3->receivedSysex(), (QList<QByteArray>{DeviceInquiry, x3->combinationBanksDump()}));
}

// An option clicked while the transmission runs leaves Start disabled: a click on it sends nothing,
// and the programs go out once. Start comes back with the run's end, for the option clicked.
TEST_F(X3Transmit, StartStaysDisabledWhileTheTransmissionRunsWhateverOptionIsClicked) {
    for (const int option : {1, 2}) {
        SCOPED_TRACE(option);
        x3->clearReceived();
        choose(1);
        window->SStart->click();
        ASSERT_TRUE(testsupport::waitUntil([&] { return halvane::x3TransferTimers().MidiStart->isActive(); }));
        choose(option);
        EXPECT_FALSE(window->SStart->isEnabled());
        QTest::mouseClick(window->SStart, Qt::LeftButton);
        settle();
        // The clock goes on: every tick of the start timer that comes.
        for (int tick = 0; tick < 3 && halvane::x3TransferTimers().MidiStart->isActive(); ++tick) {
            halvane::x3TransferTimers().MidiStart_Timer();
            settle();
        }

        EXPECT_EQ(x3->receivedSysex(), (QList<QByteArray>{DeviceInquiry, x3->programBanksDump()}));
        EXPECT_FALSE(halvane::X3TransferRuns(halvane::X3TransferKind::Transmit));
        EXPECT_TRUE(window->SStart->isEnabled());
        EXPECT_TRUE(window->SSExit->isEnabled());
    }
}

TEST_F(X3Transmit, AClickOnTheOptionAlreadySetEnablesStartForTheSameTransferAgain) {
    choose(2);
    startAndTransmit();
    ASSERT_EQ(x3->receivedSysex(), (QList<QByteArray>{DeviceInquiry, x3->combinationBanksDump()}));
    ASSERT_FALSE(window->SStart->isEnabled());

    choose(2); // still ticked
    EXPECT_TRUE(window->SStart->isEnabled());
    x3->clearReceived();
    startAndTransmit();
    EXPECT_EQ(x3->receivedSysex(), (QList<QByteArray>{DeviceInquiry, x3->combinationBanksDump()}));
}

TEST_F(X3Transmit, EverythingGoesOutGlobalDrumsCombinationsProgramsMultiInThisOrder) {
    // The multi dump goes out only when a multi effect is held: a zeroed one would switch the X3's
    // multi effects off.
    const struct {
        QByteArray multi;
        std::vector<qsizetype> lengths;
        const char* status;
    } cases[] = {
        {QByteArray(), {39, 1927, 31093, 37493}, " Multi not sent: no multi effect held"},
        {x3test::patternBytes(29, 31), {39, 1927, 31093, 37493, 41}, " "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.multi.size());
        state().X3MultiEffectBlock = c.multi;
        x3->clearReceived();
        choose(0);
        startAndTransmit();

        const QList<QByteArray> sent = x3->receivedSysex();
        ASSERT_EQ(sent.size(), qsizetype(c.lengths.size() + 1));
        EXPECT_EQ(sent[1], x3->globalDump());
        EXPECT_EQ(sent[2], x3->drumKitsDump());
        EXPECT_EQ(sent[3], x3->combinationBanksDump());
        EXPECT_EQ(sent[4], x3->programBanksDump());
        if (!c.multi.isEmpty()) {
            EXPECT_EQ(sent[5], x3test::buildDump(0x55, true, c.multi));
        }
        std::vector<qsizetype> lengths;
        for (const QByteArray& message : sent.mid(1))
            lengths.push_back(message.size());
        EXPECT_EQ(lengths, c.lengths);
        EXPECT_EQ(window->Stat->text(), c.status);
        EXPECT_TRUE(window->SSExit->isEnabled());
    }
}

// Each set of "everything" names itself with its length, then counts down its closing dots; a run
// without a multi effect ends saying so.
TEST_F(X3Transmit, EverythingShowsEachSetsStatusInTurn) {
    state().X3MultiEffectBlock.clear();
    choose(0);
    auto watcher = std::make_unique<QObject>();
    QStringList statuses{state().TransmitProgress.status};
    halvane::stateChanges().listen(watcher.get(), halvane::X3StateChange::Transfers,
                                   [&](forms::StateChanges::Kinds) {
                                       if (statuses.back() != state().TransmitProgress.status)
                                           statuses.append(state().TransmitProgress.status);
                                   });
    startAndTransmit();
    watcher.reset();

    QStringList expected{" "};
    for (const char* set : {"Sending Globals... [39]", "Sending Drum Kits... [1927]",
                            "Sending Combinations... [31093]", "Sending Programs... [37493]"}) {
        expected.append(QString::fromLatin1(set));
        for (int dots = 0; dots <= 20; ++dots)
            expected.append(" " + QString(dots, QLatin1Char('.')));
        expected.append(" ");
    }
    expected.append(" Multi not sent: no multi effect held");
    EXPECT_EQ(statuses, expected);
    EXPECT_EQ(window->Stat->text(), expected.back());
    EXPECT_EQ(window->SSRec->text(), "");
}

TEST_F(X3Transmit, AnySysexFileIsSentOnlyWhenEveryMessageInItIsWhole) {
    struct Case {
        const char* name;
        QByteArray content;
        QList<QByteArray> arriving; // after the device inquiry
    };
    QByteArray noEnd = sysexFile(12000);
    noEnd.chop(1);
    // One status byte inside: the output would drop the message on its way, while the counter said
    // it was sent.
    QByteArray damaged = sysexFile(12000);
    damaged[5000] = char(0x90);
    const QByteArray two = sysexFile(300) + sysexFile(400);
    const std::vector<Case> cases = {{"twelve.syx", sysexFile(12000), {sysexFile(12000)}},
                                     {"ten.syx", sysexFile(10000), {sysexFile(10000)}},
                                     {"two.syx", two, {sysexFile(300), sysexFile(400)}},
                                     {"noend.syx", noEnd, {}},
                                     {"nostart.syx", sysexFile(300).mid(1), {}},
                                     {"damaged.syx", damaged, {}},
                                     {"second damaged.syx", sysexFile(300) + damaged, {}},
                                     {"tiny.syx", hex("F0F7"), {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeHomeFile(c.name, c.content);
        files.queueChoice(homeFile(c.name));
        choose(3);
        EXPECT_EQ(window->Stat->text(), "Sysex Buffer: " + QString::number(c.content.size()));
        x3->clearReceived();
        startAndTransmit();
        const QList<QByteArray> sent = x3->receivedSysex();
        ASSERT_FALSE(sent.isEmpty());
        EXPECT_EQ(sent.mid(1), c.arriving);
        // Nothing of a refused file is even handed to the output: the inquiry was the last.
        if (c.arriving.isEmpty()) {
            EXPECT_EQ(halvane::x3Ports().MidiOutX.lastSysex(), DeviceInquiry);
        }
    }
    // A cancelled file dialog leaves an empty buffer and an empty status; Start then sends nothing.
    files.queueCancel();
    choose(3);
    EXPECT_EQ(window->Stat->text(), "");
    x3->clearReceived();
    startAndTransmit();
    EXPECT_EQ(x3->receivedSysex(), QList<QByteArray>{DeviceInquiry});
}

TEST_F(X3Transmit, NothingIsSentBeforeAnOptionIsChosenNorByAReplyThisWindowDidNotAskFor) {
    EXPECT_FALSE(window->SStart->isEnabled());
    window->SStart_Click();
    settle();
    EXPECT_TRUE(x3->received().isEmpty());
    EXPECT_FALSE(halvane::x3TransferTimers().MidiOKTm->isActive());

    // An inquiry from the MIDI window: its reply starts nothing here, with or without a choice.
    choose(1);
    halvane::X3SendDeviceInquiry();
    settle();
    EXPECT_FALSE(halvane::x3TransferTimers().MidiStart->isActive());
    EXPECT_EQ(x3->receivedSysex(), QList<QByteArray>{DeviceInquiry});
}

TEST_F(X3Transmit, ExitUnloadsTheWindow) {
    window->SSExit->click();
    testsupport::processPendingEvents();
    EXPECT_FALSE(halvane::forms().MidiTran.isLoaded());
    EXPECT_FALSE(halvane::X3TransferRuns(halvane::X3TransferKind::Transmit));
    halvane::X3HandshakeAnswered();
    EXPECT_FALSE(halvane::forms().MidiTran.isLoaded());
}

// A transmission at the cable's pace: Exit takes a click once everything is handed to the output,
// long before its last byte has left. What the user starts then (a receive run, a bank pull, another
// transmission) waits until the cable is free: no watchdog counts the transmission's time as the
// X3's silence, and the X3, connected and answering, is never reported missing.
class X3TransmissionOnTheCable : public x3transfer::X3TransferTest {
protected:
    static constexpr int kCableBound =
        60000; // ms: three seconds of cable on a machine shared by several builds

    void SetUp() override {
        X3TransferTest::SetUp();
        x3->device()->setWirePaced(true);
    }

    // A SysEx file of three seconds on the cable, transmitted with "Any Sysex File"; Exit once the
    // window takes it.
    void transmitTheFileAndExit() {
        halvane::MidiTran* transmit = halvane::forms().MidiTran.get();
        transmit->showForm();
        writeHomeFile("cable.syx", file);
        files.queueChoice(homeFile("cable.syx"));
        ASSERT_TRUE(testsupport::clickOption(transmit->CheckMidi[3]));
        transmit->SStart->click();
        ASSERT_FALSE(transmit->SSExit->isEnabled());
        ASSERT_TRUE(testsupport::waitUntil([&] { return transmit->SSExit->isEnabled(); }, kCableBound));
        ASSERT_FALSE(x3->device()->cableFromProgramIdle()) << "the file is still on its way";
        transmit->SSExit->click();
        testsupport::processPendingEvents();
        ASSERT_FALSE(halvane::forms().MidiTran.isLoaded());
    }

    // Once the file has left, the rest of the exchange crosses at once, until `done`.
    void finishTheExchange(const std::function<bool()>& done) {
        ASSERT_TRUE(
            testsupport::waitUntil([&] { return x3->device()->cableFromProgramIdle(); }, kCableBound));
        ASSERT_TRUE(testsupport::waitUntil(
            [&] {
                x3->device()->carryEverythingNow();
                return done();
            },
            kCableBound));
        testsupport::drainEvents();
    }

    // The window's option `option`, then its Start, which waits for the cable and says so.
    template <class Window> static void startWaitingForTheCable(Window* window, int option) {
        window->showForm();
        ASSERT_TRUE(testsupport::clickOption(window->CheckMidi[option]));
        window->SStart->click();
        EXPECT_EQ(window->Stat->text(), "Waiting for the transmission to finish...");
        EXPECT_FALSE(window->SStart->isEnabled());
    }

    // `record` under the name `name`, as the X3 would hold it after a rename on its panel.
    static QByteArray named(QByteArray record, const QByteArray& name) {
        return record.replace(0, 10, name.leftJustified(10, ' '));
    }

    const QByteArray file = sysexFile(9375);
};

// "Any Sysex File" of 12,000 bytes at the cable's pace (3.84 s): Exit is enabled once it is handed
// over, as before, while the window's count follows what has left on the cable, each piece's
// count once its last byte has left, and 12,000 when the file's last byte has.
TEST_F(X3TransmissionOnTheCable, TheCountFollowsWhatHasLeftOnTheCable) {
    const QByteArray twelve = sysexFile(12000);
    halvane::MidiTran* transmit = halvane::forms().MidiTran.get();
    transmit->showForm();
    writeHomeFile("twelve.syx", twelve);
    files.queueChoice(homeFile("twelve.syx"));
    ASSERT_TRUE(testsupport::clickOption(transmit->CheckMidi[3]));
    QElapsedTimer clock;
    qint64 handedOver = -1;
    QStringList counters;
    QList<qint64> shownAt;
    QObject watcher;
    halvane::stateChanges().listen(&watcher, halvane::X3StateChange::Transfers, [&](forms::StateChanges::Kinds) {
        const halvane::X3TransferProgress& held = state().TransmitProgress;
        if (held.exitEnabled && handedOver < 0 && x3->receivedSysex().size() >= 1) handedOver = clock.elapsed();
        if (counters.isEmpty() || counters.back() != held.counter) {
            counters.append(held.counter);
            shownAt.append(clock.elapsed());
        }
    });
    clock.start();
    transmit->SStart->click();
    ASSERT_TRUE(testsupport::waitUntil([&] { return counters.size() >= 2 && counters.back().isEmpty(); }, kCableBound));

    EXPECT_EQ(counters, (QStringList{"0", "5000", "10000", "15000", "12000", ""}));
    ASSERT_GE(handedOver, 0);
    ASSERT_EQ(shownAt.size(), 6);
    EXPECT_LT(shownAt[1] - handedOver, 3840 - 1000) << "the first piece leaves long before the file";
    EXPECT_GE(shownAt[1] - handedOver, 5000 * 320 / 1000 - 60);
    EXPECT_GE(shownAt[4] - handedOver, 12000 * 320 / 1000 - 60) << "12,000 once its last byte has left";
    EXPECT_TRUE(x3->receivedSysex().contains(twelve));
}

TEST_F(X3TransmissionOnTheCable, AReceiveRunMeanwhileWaitsForTheCableAndThenTakesItsBanks) {
    const QByteArray renamed = named(x3->combinations[0][5], "ON CABLE");
    x3->combinations[0][5] = renamed;
    ASSERT_NE(state().combinationBanks.record(0, 5), renamed);
    ASSERT_NO_FATAL_FAILURE(transmitTheFileAndExit());

    // "&RECEIVE", "All Combination Bank Data", Start.
    halvane::MidiRec* receive = halvane::forms().MidiRec.get();
    ASSERT_NO_FATAL_FAILURE(startWaitingForTheCable(receive, 3));
    EXPECT_EQ(x3->receivedSysex(), (QList<QByteArray>{DeviceInquiry}));
    ASSERT_NO_FATAL_FAILURE(
        finishTheExchange([&] { return receive->Stat->text() == "All Combination Bank Data received!"; }));
    EXPECT_EQ(state().combinationBanks.record(0, 5), renamed);
    EXPECT_EQ(x3->receivedSysex(),
              (QList<QByteArray>{DeviceInquiry, file, DeviceInquiry, hex("F04230351D00F7")}));
    EXPECT_EQ(messages.texts(), QStringList{});
}

TEST_F(X3TransmissionOnTheCable, APullMeanwhileWaitsForTheCableAndThenTakesTheBank) {
    // Combination bank D, in combination mode (as "Pull Current Bank" leaves the X3).
    for (int n = 0; n < x3->combinations[3].size(); ++n)
        x3->combinations[3][n] = named(x3->combinations[3][n], "PULLED " + QByteArray::number(n));
    state().X3EditMode = halvane::X3EditModes::Combination;
    state().CurrentCombinationBank = 3;
    x3->mode = 0;
    ASSERT_NO_FATAL_FAILURE(transmitTheFileAndExit());

    halvane::PullB* pull = halvane::forms().PullB.get();
    pull->showForm();
    pull->SSPanel1->click();
    EXPECT_EQ(pull->SSRec->text(), "Waiting for the transmission to finish...");
    ASSERT_NO_FATAL_FAILURE(finishTheExchange([] { return !halvane::forms().PullB.isLoaded(); }));
    EXPECT_EQ(state().combinationBanks.bankBytes(3), joined(x3->combinations[3]));
    EXPECT_EQ(state().combinationBanks.record(3, 99).left(9), "PULLED 99");
    EXPECT_EQ(messages.texts(), QStringList{});
}

TEST_F(X3TransmissionOnTheCable, AnotherTransmissionMeanwhileWaitsForTheCableAndThenGoesOut) {
    ASSERT_NO_FATAL_FAILURE(transmitTheFileAndExit());

    // "All Combination Bank Data", Start.
    ASSERT_NO_FATAL_FAILURE(startWaitingForTheCable(halvane::forms().MidiTran.get(), 2));
    ASSERT_NO_FATAL_FAILURE(finishTheExchange([&] { return x3->receivedSysex().size() == 4; }));
    EXPECT_EQ(x3->receivedSysex(),
              (QList<QByteArray>{DeviceInquiry, file, DeviceInquiry, x3->combinationBanksDump()}));
    EXPECT_EQ(messages.texts(), QStringList{});
}

// While the transmission is on the cable the user opens "Midi Setup" and uses a port control: (a)
// STOP, then START; (b) the keyboard input's "Activate"; (c) the buffer bar one step, then START.
// Each waits, in its window, until what the output held has left, then acts: the X3 receives the
// whole file, nothing is shown, and the ports are open again at the end.
TEST_F(X3TransmissionOnTheCable, APortControlMeanwhileWaitsUntilTheTransmissionHasLeft) {
    const struct {
        const char* control;
        std::function<void(halvane::MIDI_IOI*)> use;
    } controls[] = {
        {"STOP, then START",
         [](halvane::MIDI_IOI* setup) {
             QTest::mouseClick(setup->Disable_IO, Qt::LeftButton);
             ASSERT_TRUE(testsupport::portControlWaitOver(kCableBound));
             QTest::mouseClick(setup->Enable_IO, Qt::LeftButton);
             ASSERT_TRUE(testsupport::portControlWaitOver(kCableBound));
         }},
        {"the keyboard's Activate",
         [](halvane::MIDI_IOI* setup) {
             setup->ChKbd->click();
             ASSERT_TRUE(testsupport::portControlWaitOver(kCableBound));
         }},
        {"the buffer bar, then START",
         [](halvane::MIDI_IOI* setup) {
             setup->vap->click();
             testsupport::clickArrow(setup->vat, QStyle::SC_ScrollBarAddLine);
             ASSERT_TRUE(testsupport::portControlWaitOver(kCableBound));
             QTest::mouseClick(setup->Enable_IO, Qt::LeftButton);
             ASSERT_TRUE(testsupport::portControlWaitOver(kCableBound));
         }},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.control);
        x3->clearReceived();
        ASSERT_NO_FATAL_FAILURE(transmitTheFileAndExit());
        halvane::MIDI_IOI* setup = halvane::forms().MIDI_IOI.get();
        setup->showForm();
        int waitsShown = 0;
        // Each wait window is looked at, then the cable carries what the output holds at its pace.
        QTimer looks;
        looks.setInterval(20);
        looks.callOnTimeout([&] {
            if (!forms::OutputWaitWindow::shown()) return;
            ++waitsShown;
            EXPECT_TRUE(forms::OutputWaitWindow::shown()->Sending->text().startsWith("Sending to the X3: "));
            x3->device()->carryEverythingNow();
        });
        looks.start();
        c.use(setup);
        looks.stop();
        EXPECT_GE(waitsShown, 1);
        ASSERT_TRUE(testsupport::waitUntil([&] { return x3->device()->cableFromProgramIdle(); }, kCableBound));
        testsupport::drainEvents();
        EXPECT_TRUE(x3->receivedSysex().contains(file));
        EXPECT_EQ(halvane::X3Output().state(), 2);
        EXPECT_FALSE(halvane::X3TransferRuns(halvane::X3TransferKind::Transmit));
        EXPECT_EQ(messages.texts(), QStringList{});
        setup->Exit_IO->click();
    }
}

// The X3's interface fails while the transmission is on the cable: what it dropped never reached the
// X3, so the transmission ends as not sent and the user is told what did not arrive, besides the
// port's own report.
TEST_F(X3TransmissionOnTheCable, WhatAFailingInterfaceDroppedEndsTheTransmissionAsNotSent) {
    ASSERT_NO_FATAL_FAILURE(transmitTheFileAndExit());
    x3->device()->setFailsToTake(true);
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return !halvane::X3TransferRuns(halvane::X3TransferKind::Transmit); }, kCableBound));
    testsupport::drainEvents();
    EXPECT_FALSE(x3->receivedSysex().contains(file));
    EXPECT_FALSE(halvane::X3Output().holdsMessages());
    EXPECT_EQ(messages.texts(), (QStringList{"Any Sysex File did not reach the X3!",
                                             halvane::X3Output().Tag + "\r\nMIDI data could not be sent: the device is gone."}));
    // The count stops where the cable stopped: at most the first piece (5,000 of 9,375 bytes) had
    // left when the device failed, and nothing after the drop counts on.
    const QString stopped = state().TransmitProgress.counter;
    EXPECT_TRUE(stopped == "0" || stopped == "5000") << stopped.toStdString();
    EXPECT_FALSE(testsupport::waitUntil([&] { return state().TransmitProgress.counter != stopped; }, 200))
        << "counted on to " << state().TransmitProgress.counter.toStdString();
    EXPECT_NE(state().TransmitProgress.status, " ") << "no closing dots for a file that did not leave";
}

// Both windows answer a handshake that gets no reply the same way.
class X3TransferWatchdog : public x3transfer::X3TransferTest,
                           public ::testing::WithParamInterface<const char*> {
protected:
    // The window of the parameter, shown, with its program or combination banks ticked.
    halvane::X3TransferWindow* showWithBanksTicked() {
        if (QString(GetParam()) == "transmit") {
            auto* transmit = halvane::forms().MidiTran.get();
            transmit->showForm();
            EXPECT_TRUE(testsupport::clickOption(transmit->CheckMidi[2]));
            return transmit;
        }
        auto* receive = halvane::forms().MidiRec.get();
        receive->showForm();
        EXPECT_TRUE(testsupport::clickOption(receive->CheckMidi[3]));
        return receive;
    }
};

TEST_P(X3TransferWatchdog, NoReplyWithin800MsTellsTheUserAndEnablesBothButtons) {
    x3->silent = true;
    halvane::X3TransferWindow* window = showWithBanksTicked();
    tickByHand();
    window->SStart->click();
    EXPECT_FALSE(window->SStart->isEnabled());
    EXPECT_FALSE(window->SSExit->isEnabled());
    EXPECT_TRUE(halvane::x3TransferTimers().MidiOKTm->isActive());
    EXPECT_EQ(halvane::x3TransferTimers().MidiOKTm->interval(), 800);
    EXPECT_EQ(halvane::x3TransferTimers().MidiStart->interval(), 500);

    halvane::x3TransferTimers().MidiOKTm_Timer();

    EXPECT_EQ(messages.texts(), QStringList{"NO MIDI COMMUNICATION!\r\nCheck Midi Setup!"});
    EXPECT_FALSE(halvane::x3TransferTimers().MidiOKTm->isActive());
    EXPECT_TRUE(window->SStart->isEnabled());
    EXPECT_TRUE(window->SSExit->isEnabled());
    EXPECT_EQ(window->SSRec->text(), "0");
    EXPECT_FALSE(halvane::X3TransferRuns(halvane::X3TransferKind::ReceiveRun));
    settle();
    EXPECT_EQ(x3->receivedSysex(), QList<QByteArray>{DeviceInquiry});

    // A reply that comes late starts nothing.
    x3->silent = false;
    x3->send(x3->identityReply());
    settle();
    EXPECT_FALSE(halvane::x3TransferTimers().MidiStart->isActive());
}

INSTANTIATE_TEST_SUITE_P(BothWindows, X3TransferWatchdog, ::testing::Values("transmit", "receive"));

// The X3 talks on its own cable (at the cable's pace) when the user presses Start: a limit that
// waits for its answer does not run out while a message the X3 began before the request left still
// arrives (the answer queues behind it), and counts its whole span again after that message's last
// byte. The X3 here puts three seconds of a message of its own on the cable, longer than the 800 ms
// watchdog and the pull's 2 s.
class X3LimitsWhileTheX3Talks : public x3transfer::X3TransferTest {
protected:
    static constexpr int kBound = 60000; // ms: a few seconds of cable on a machine shared by several builds

    void SetUp() override {
        X3TransferTest::SetUp();
        x3->device()->setWirePaced(true);
    }
    // Three seconds of the X3's own message, begun now, in the pieces a device hands over.
    void theX3Talks(const QByteArray& head = hex("F07D")) {
        x3->chunkSize = 256;
        x3->send(head + QByteArray(9375 - head.size() - 1, '\0') + hex("F7"));
        x3->chunkSize = 0;
        ASSERT_TRUE(testsupport::waitUntil([] { return halvane::X3SysexInput().messageArriving(); }));
    }
    // "Pull Current Bank" on program bank C, in program mode.
    void pullProgramBankC() {
        state().X3EditMode = halvane::X3EditModes::Program;
        state().CurrentProgramBank = 2;
        x3->mode = 2;
        halvane::PullB* pull = halvane::forms().PullB.get();
        pull->showForm();
        pull->SSPanel1->click();
    }
    // Until `done`, carrying what is on the cables at once once the X3's message is in.
    void finish(const std::function<bool()>& done) {
        ASSERT_TRUE(testsupport::waitUntil([] { return !halvane::X3SysexInput().messageArriving(); }, kBound));
        const auto pulled = [] {
            const halvane::X3BankPullRun* pull = state().InFlight.find<halvane::X3BankPullRun>();
            return pull ? pull->pulledItems.size() : 0;
        };
        ASSERT_TRUE(testsupport::waitUntil(
            [&] {
                x3->device()->carryEverythingNow();
                return done();
            },
            kBound))
            << messages.texts().join("|").toStdString() << " pulled " << pulled() << " sent " << x3->receivedSysex().size() << " run "
            << int(halvane::X3RunningTransfer()) << " ok " << halvane::x3TransferTimers().MidiOKTm->isActive()
            << " start " << halvane::x3TransferTimers().MidiStart->isActive();
        testsupport::drainEvents();
    }
};

// Each Start in a program of its own: "&TRANSMIT", "&RECEIVE" (both All Combination Bank Data) and
// "Pull Current Bank" (program bank C).
class X3StartWhileTheX3Talks : public X3LimitsWhileTheX3Talks, public ::testing::WithParamInterface<int> {};

TEST_P(X3StartWhileTheX3Talks, WaitsForTheX3sAnswerBehindItsOwnLongMessage) {
    const struct {
        const char* what;
        std::function<void()> start;
        std::function<bool()> done;
    } cases[] = {
        {"&TRANSMIT",
         [] {
             halvane::MidiTran* transmit = halvane::forms().MidiTran.get();
             transmit->showForm();
             ASSERT_TRUE(testsupport::clickOption(transmit->CheckMidi[2]));
             transmit->SStart->click();
         },
         [&] { return x3->receivedSysex().contains(x3->combinationBanksDump()); }},
        {"&RECEIVE",
         [] {
             halvane::MidiRec* receive = halvane::forms().MidiRec.get();
             receive->showForm();
             ASSERT_TRUE(testsupport::clickOption(receive->CheckMidi[3]));
             receive->SStart->click();
         },
         [] { return halvane::forms().MidiRec->Stat->text() == "All Combination Bank Data received!"; }},
        {"Pull Current Bank", [&] { pullProgramBankC(); }, [] { return !halvane::forms().PullB.isLoaded(); }},
    };
    const auto& c = cases[GetParam()];
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(theX3Talks());
    ASSERT_NO_FATAL_FAILURE(c.start());
    ASSERT_NO_FATAL_FAILURE(finish(c.done));
    EXPECT_EQ(messages.texts(), QStringList{});
    if (GetParam() == 2) EXPECT_EQ(state().programBanks.bankBytes(2), joined(x3->programs[2]));
}

INSTANTIATE_TEST_SUITE_P(TransmitReceivePull, X3StartWhileTheX3Talks, ::testing::Values(0, 1, 2));

// The X3 sends its program banks from its panel and is switched off 1,000 bytes into them; then the
// user presses Start and the X3 never answers. The cut dump holds the limit only while its bytes keep
// coming: once it has brought nothing for longer than a live message pauses, the limit counts from its
// last byte and runs out. "&TRANSMIT" and "&RECEIVE" say "NO MIDI COMMUNICATION!" with Start and Exit
// offered again; "Pull Current Bank" stops with its own message.
class X3StartAfterTheX3WasSwitchedOff : public X3LimitsWhileTheX3Talks,
                                        public ::testing::WithParamInterface<const char*> {};

TEST_P(X3StartAfterTheX3WasSwitchedOff, TheCutDumpHoldsTheLimitOnlyUntilItFellSilent) {
    x3->silent = true;
    x3->device()->sendSysexPieceToProgram(hex("F0 42 30 35 4C 00") + QByteArray(994, '\x11'));
    ASSERT_TRUE(testsupport::waitUntil([] { return halvane::X3SysexInput().messageArriving(); }));
    ASSERT_TRUE(testsupport::waitUntil([&] { return x3->device()->cableToProgramIdle(); }, kBound));
    const QString what = GetParam();
    halvane::X3TransferWindow* window = nullptr;
    if (what == "Pull Current Bank") {
        pullProgramBankC();
    } else {
        // "All Program Bank Data" in either window.
        if (what == "&TRANSMIT") {
            halvane::MidiTran* transmit = halvane::forms().MidiTran.get();
            transmit->showForm();
            ASSERT_TRUE(testsupport::clickOption(transmit->CheckMidi[1]));
            window = transmit;
        } else {
            halvane::MidiRec* receive = halvane::forms().MidiRec.get();
            receive->showForm();
            ASSERT_TRUE(testsupport::clickOption(receive->CheckMidi[2]));
            window = receive;
        }
        window->SStart->click();
        EXPECT_FALSE(window->SStart->isEnabled());
    }
    ASSERT_TRUE(testsupport::waitUntil([&] { return !messages.texts().isEmpty(); }, kBound));
    EXPECT_FALSE(halvane::X3SysexInput().messageArriving());
    if (!window) {
        EXPECT_EQ(messages.texts(), QStringList{halvane::X3PullNoReplyText});
        return;
    }
    EXPECT_EQ(messages.texts(), QStringList{"NO MIDI COMMUNICATION!\r\nCheck Midi Setup!"});
    EXPECT_TRUE(window->SStart->isEnabled());
    EXPECT_TRUE(window->SSExit->isEnabled());
    settle();
    EXPECT_EQ(x3->receivedSysex(), QList<QByteArray>{DeviceInquiry});
}

INSTANTIATE_TEST_SUITE_P(TransmitReceivePull, X3StartAfterTheX3WasSwitchedOff,
                         ::testing::Values("&TRANSMIT", "&RECEIVE", "Pull Current Bank"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return QString(info.param).remove('&').remove(' ').toStdString();
                         });

// A message the X3 begins after the inquiry has left that cannot be its answer (another maker's
// System Exclusive, by its second byte) does not hold the watchdog: with the X3 not answering, the
// user hears of it 800 ms after the inquiry left, while that message still arrives.
TEST_F(X3LimitsWhileTheX3Talks, AMessageThatCannotBeTheAnswerDoesNotHoldTheWatchdog) {
    x3->silent = true;
    halvane::MidiTran* transmit = halvane::forms().MidiTran.get();
    transmit->showForm();
    ASSERT_TRUE(testsupport::clickOption(transmit->CheckMidi[2]));
    transmit->SStart->click();
    ASSERT_TRUE(testsupport::waitUntil([&] { return x3->receivedSysex().contains(DeviceInquiry); }));
    ASSERT_NO_FATAL_FAILURE(theX3Talks(hex("F04230354D")));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !messages.texts().isEmpty(); }, kBound));
    EXPECT_TRUE(halvane::X3SysexInput().messageArriving());
    EXPECT_EQ(messages.texts(), QStringList{halvane::X3NoMidiCommunicationText});
}

} // namespace

// The keyboard's "Activate" waits twice: for what the output held, then for the silence it sends
// itself. Giving up the second wait leaves everything as it was, the box, the lists and the ports.
// The silence is on the cable for 15 ms only, a wait nobody sees: a long message handed to the
// output behind it (the wait covers what it is handed meanwhile) keeps the second in sight, as a
// device that stalls would.
TEST_F(X3TransmissionOnTheCable, AnActivateWhoseSilenceIsNotWaitedForChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(transmitTheFileAndExit());
    halvane::MIDI_IOI* setup = halvane::forms().MIDI_IOI.get();
    setup->showForm();
    const int activateBefore = halvane::state().KeyboardActivate;
    const bool tickedBefore = setup->ChKbd->isChecked();
    const int closedBefore = x3->device()->inputsClosed();
    int waitsShown = 0;
    bool longMessageBehindTheSilence = false;
    QTimer looks; // every turn of the wait window's loop
    looks.setInterval(0);
    looks.callOnTimeout([&] {
        if (longMessageBehindTheSilence && forms::aPortControlWaits() && halvane::X3Output().holdsMessages()) {
            longMessageBehindTheSilence = false;
            halvane::X3Output().sendSysex(testsupport::sysexOfLength(3125));
        }
        forms::OutputWaitWindow* wait = forms::OutputWaitWindow::shown();
        if (!wait || wait->property("looked").toBool()) return;
        wait->setProperty("looked", true);
        if (++waitsShown == 1) {
            x3->device()->carryEverythingNow();
            longMessageBehindTheSilence = true;
            return;
        }
        wait->KeepPort->click();
    });
    looks.start();
    setup->ChKbd->click();
    ASSERT_TRUE(testsupport::portControlWaitOver(kCableBound));
    looks.stop();
    EXPECT_EQ(waitsShown, 2);
    EXPECT_EQ(halvane::state().KeyboardActivate, activateBefore);
    EXPECT_EQ(setup->ChKbd->isChecked(), tickedBefore);
    EXPECT_EQ(x3->device()->inputsClosed(), closedBefore) << "the ports did not restart";
    EXPECT_EQ(halvane::X3Output().state(), 2);
    EXPECT_EQ(messages.texts(), QStringList{});
    setup->Exit_IO->click();
}

// The keyboard's "Activate" on a quiet cable waits only for its own All Notes Off, 15 ms at the
// cable's pace: no wait window flashes up for it. The ports then start once: the X3 gets the silence
// on every channel, whole, before they restart, and then the one device inquiry of the start. The
// X3's answer to the inquiry the window sent as it came to the front names the ports and fills the
// window again: it may come before the click or, on a loaded machine, while the click waits for its
// silence, and the click holds either way. With the keyboard on the SysEx input's device its box is
// cleared on the way, which is the same click: nothing is silenced twice, nothing started again.
namespace {

struct X3ActivateCase {
    bool keyboardOfItsOwn; // on a device of its own, or on the SysEx input's
    bool answerInTheWait;  // the X3's answer to the window's inquiry arrives while the click waits
};

class X3ActivateOnAQuietCable : public X3TransmissionOnTheCable,
                                public ::testing::WithParamInterface<X3ActivateCase> {};

} // namespace

TEST_P(X3ActivateOnAQuietCable, ShowsNoWaitWindowAndStartsThePortsOnceAfterOneSilence) {
    const X3ActivateCase& c = GetParam();
    midi->addDevice("Keys", MidiioLib::VirtualMidiDevice::Input);
    x3->silent = c.answerInTheWait; // the X3 answers the window's inquiry late, in the click's wait
    halvane::MIDI_IOI* setup = halvane::forms().MIDI_IOI.get();
    setup->showForm();
    const auto answered = [&] { return !setup->Frame->title().isEmpty(); };
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return x3->device()->cableFromProgramIdle() && (c.answerInTheWait || answered()); },
        kCableBound));
    testsupport::drainEvents();
    if (c.answerInTheWait) ASSERT_FALSE(answered()) << "the X3 has not answered yet";
    x3->silent = false;
    if (c.keyboardOfItsOwn) testsupport::chooseComboRow(setup->cbk, 1);
    x3->clearReceived();
    const int closedBefore = x3->device()->inputsClosed();
    int waitsShown = 0;
    bool answerSent = false;
    QTimer looks; // every turn of the event loop while Activate waits
    looks.setInterval(0);
    looks.callOnTimeout([&] {
        if (forms::OutputWaitWindow::shown()) ++waitsShown;
        if (!c.answerInTheWait || answerSent || !forms::anUnseenOutputWaitHoldsInput()) return;
        answerSent = true;
        // Within the wait, until the answer has filled the window.
        x3->send(x3->identityReply());
        EXPECT_TRUE(testsupport::waitUntil(answered, kCableBound));
    });
    looks.start();
    setup->ChKbd->click();
    ASSERT_TRUE(testsupport::portControlWaitOver(kCableBound));
    looks.stop();
    EXPECT_EQ(answerSent, c.answerInTheWait);
    EXPECT_EQ(waitsShown, 0);
    EXPECT_EQ(x3->device()->inputsClosed(), closedBefore + 1) << "the ports restarted once";
    EXPECT_EQ(setup->ChKbd->isChecked(), c.keyboardOfItsOwn);
    EXPECT_EQ(state().KeyboardActivate, c.keyboardOfItsOwn ? 1 : 0);
    EXPECT_EQ(halvane::X3KeyboardInput().state(), c.keyboardOfItsOwn ? 2 : 0);
    EXPECT_EQ(halvane::X3Output().state(), 2);
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            x3->device()->carryEverythingNow();
            return x3->device()->cableFromProgramIdle();
        },
        kCableBound));
    QList<QByteArray> expected;
    for (int channel = 0; channel < 16; ++channel)
        expected.append(QByteArray::fromHex(QByteArray::number(0xB0 + channel, 16) + "7B00"));
    expected.append(DeviceInquiry);
    EXPECT_EQ(x3->received(), expected) << "each All Notes Off reached the X3 before the ports restarted";
    EXPECT_EQ(messages.texts(), QStringList{});
    setup->Exit_IO->click();
}

INSTANTIATE_TEST_SUITE_P(
    KeyboardAndAnswer, X3ActivateOnAQuietCable,
    ::testing::Values(X3ActivateCase{true, false}, X3ActivateCase{true, true}, X3ActivateCase{false, false},
                      X3ActivateCase{false, true}),
    [](const ::testing::TestParamInfo<X3ActivateCase>& info) {
        return std::string(info.param.keyboardOfItsOwn ? "OwnKeyboard" : "KeyboardOnTheSysexInput") +
               (info.param.answerInTheWait ? "AnswerInTheWait" : "AnswerFirst");
    });

// The keyboard's "Activate" clicked while the output still sends a long message: the box shows the
// click for as long as it waits, also when the X3's answer to an inquiry fills the window meanwhile
// (it renames the ports). Then the click acts, and the box shows the keyboard input it opened; or
// its wait is given up, and the box shows again what it showed.
namespace {

class X3ActivateWaitingThroughAFill : public X3TransmissionOnTheCable,
                                      public ::testing::WithParamInterface<bool /* given up */> {};

} // namespace

TEST_P(X3ActivateWaitingThroughAFill, KeepsTheClickInTheBoxUntilItActsOrIsGivenUp) {
    const bool givenUp = GetParam();
    midi->addDevice("Keys", MidiioLib::VirtualMidiDevice::Input);
    x3->silent = true; // the window's inquiry gets its answer only while the click waits
    halvane::MIDI_IOI* setup = halvane::forms().MIDI_IOI.get();
    setup->showForm();
    ASSERT_TRUE(testsupport::waitUntil([&] { return x3->device()->cableFromProgramIdle(); }, kCableBound));
    testsupport::drainEvents();
    const auto answered = [&] { return !setup->Frame->title().isEmpty(); };
    ASSERT_FALSE(answered());
    x3->silent = false;
    testsupport::chooseComboRow(setup->cbk, 1);
    ASSERT_FALSE(setup->ChKbd->isChecked());
    // Three seconds on the cable: the click waits for it in sight.
    halvane::X3Output().sendSysex(testsupport::sysexOfLength(9375));

    ASSERT_TRUE(testsupport::clickOption(setup->ChKbd));
    ASSERT_TRUE(forms::aPortControlWaits());
    EXPECT_TRUE(setup->ChKbd->isChecked());
    x3->send(x3->identityReply());
    ASSERT_TRUE(testsupport::waitUntil(answered, kCableBound));
    ASSERT_TRUE(forms::aPortControlWaits());
    EXPECT_TRUE(setup->ChKbd->isChecked()) << "the fill undid the click that still waits";
    EXPECT_EQ(state().KeyboardActivate, 0);

    if (givenUp) {
        ASSERT_TRUE(testsupport::waitUntil([] { return forms::OutputWaitWindow::shown() != nullptr; }, kCableBound));
        forms::OutputWaitWindow::shown()->KeepPort->click();
    }
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            x3->device()->carryEverythingNow();
            return !forms::aPortControlWaits();
        },
        kCableBound));
    testsupport::drainEvents();
    EXPECT_EQ(setup->ChKbd->isChecked(), !givenUp);
    EXPECT_EQ(state().KeyboardActivate, givenUp ? 0 : 1);
    EXPECT_EQ(halvane::X3KeyboardInput().state(), givenUp ? 0 : 2);
    EXPECT_EQ(messages.texts(), QStringList{});
    setup->Exit_IO->click();
}

INSTANTIATE_TEST_SUITE_P(ActsOrGivenUp, X3ActivateWaitingThroughAFill, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "GivenUp" : "Acts");
                         });
