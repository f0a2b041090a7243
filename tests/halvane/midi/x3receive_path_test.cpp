/*
 * Runs the whole receive path against a simulated X3: messages enter through the MIDI input, are
 * joined and dispatched, and their effects are read from the shared state, the windows' labels,
 * saved files and what the X3 was sent in return. Input is handled by the event loop, so a test
 * sends, then waits for a visible effect or settles, and only then checks. A receive run has to be
 * begun with X3TransferBegins before its bank is requested, and the dump that answers its last
 * request ends it. State changes are counted through listeners, which shows whether something was
 * handled once or twice.
 */
#include "halvane/midi/ReceivePath.h"

#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/data/DefaultRecords.h"
#include "halvane/midi/X3Gate.h"
#include "halvane/midi/X3Handshake.h"
#include "halvane/midi/X3Senders.h"
#include "halvane/models/EditedCurrent.h"
#include "platform/forms/FillingControls.h"
#include "support/common/HandTickedTimers.h"
#include "support/common/HexBytes.h"
#include "support/common/MidiTestSupport.h"
#include "support/halvane/SimulatedX3.h"
#include "support/halvane/X3DumpBuilder.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>

#include <vector>

namespace {

using halvane::state;
using testsupport::waitUntil;

using testsupport::hex;

// The program with its ports open on the simulated X3 and the first device inquiry answered.
class X3ReceivePath : public x3test::HalvaneTest {
protected:
    // The settings are written before the main window and the ports are first asked for. Opening
    // the ports brings the first inquiry, and the wait for a model name makes sure that its reply
    // has been handled before a test begins.
    void SetUp() override {
        x3test::HalvaneTest::SetUp();
        writeSettingsForX3();
        halvane::forms().AMAIN.get();
        halvane::x3Ports();
        ASSERT_TRUE(waitUntil([] { return !state().X3ModelName.isEmpty(); }));
        // Drops the inquiry from the record, so that tests can compare the full list of messages
        // they caused.
        x3->clearReceived();
        halvane::x3ReceiveHooks().receiveWindowLoaded = true;
        // A run under way: Exit waits for its end.
        state().ReceiveProgress.exitEnabled = false;
        state().ReceiveProgress.barMaximum = 380;
    }

    // What the receive window shows of its run.
    const halvane::X3TransferProgress& progress() { return state().ReceiveProgress; }

    // Field 0 takes the main status texts, field 1 the texts of status replies.
    QString stat(int field) { return halvane::forms().AMAIN->Stat[field]->text(); }
    // Handles events until the simulated X3 has nothing more on its way.
    void settle() { testsupport::drainEvents(); }

    QObject receivingWindow; // the window a run's handshake tells
};

TEST_F(X3ReceivePath, TheInquiryReplyNamesTheModelAndTakesTheChannel) {
    // The test sends nothing itself; it looks at what the inquiry of SetUp left behind.
    ASSERT_EQ(x3->identityReply(), hex("F07E0006024235000100010002 01F7"));
    halvane::MIDI_IOI* window = halvane::forms().MIDI_IOI.get();
    EXPECT_EQ(window->Frame->title(), "Korg X3-Series: X3R ROM 1.0 Soft Ver.2.1");
    EXPECT_EQ(window->LabelGlb->text(), "Global Chn: 1");
    EXPECT_EQ(window->Labelin->text(), "Midi IN - Korg X3-Se");
    EXPECT_EQ(window->Labelout->text(), "Midi out - Korg X3-Se");
    EXPECT_EQ(halvane::x3Ports().MidiInX.Tag, "MIDI IN - Sysex  - Korg X3-Se");
    EXPECT_EQ(halvane::x3Ports().MidiOutX.Tag, "MIDI OUT - Sysex  - Korg X3-Se");
    EXPECT_EQ(state().X3GlobalChannel, 0);
}

TEST_F(X3ReceivePath, TheChannelOfTheReplyAddressesTheNextRequest) {
    // The simulated X3 changes its identity after the first inquiry, so a second one has to
    // replace the channel and the model already stored.
    x3->globalChannel = 5;
    x3->member = 3;
    halvane::X3SendDeviceInquiry();
    ASSERT_TRUE(waitUntil([] { return state().X3GlobalChannel == 5; }));
    EXPECT_EQ(halvane::forms().MIDI_IOI->LabelGlb->text(), "Global Chn: 6");
    EXPECT_EQ(state().X3ModelName, "Korg X3-Series: N364 ROM 1.0 Soft Ver.2.1");

    state().X3EditMode = halvane::X3EditModes::Program;
    x3->editProgram = x3->programs[1][42];
    halvane::X3RequestCurrent();
    ASSERT_TRUE(waitUntil([&] { return state().X3CurrentProgram == x3->programs[1][42]; }));
    // The request carries the new channel in its third byte: 30 + 5 = 35.
    EXPECT_EQ(x3->receivedSysex().back(), hex("F042353510F7"));
    EXPECT_EQ(stat(0), " PRG : PB 42      - received!");
    EXPECT_EQ(state().X3CurrentProgramName, "PB 42     ");
}

TEST_F(X3ReceivePath, AProgramDumpOfTheWrongLengthChangesNothing) {
    const QByteArray before = state().X3CurrentProgram;
    // A marker text, so that any writing to the status field would be noticed.
    halvane::forms().AMAIN->Stat[0]->setText("before");
    QByteArray dump = x3->programDump(x3->programs[0][7]);
    dump.remove(50, 1);
    ASSERT_EQ(dump.size(), 193);
    x3->send(dump);
    // Nothing is expected to happen, so there is no effect to wait for; the events are handled to
    // the end instead.
    settle();
    EXPECT_EQ(state().X3CurrentProgram, before);
    EXPECT_EQ(stat(0), "before");
}

TEST_F(X3ReceivePath, WithoutTheEditorsAReceivedItemsEffectIsTheOneSentNext) {
    const struct {
        int mode;
        qsizetype offset; // of the effect block in the record
    } cases[] = {{halvane::X3EditModes::Program, 135}, {halvane::X3EditModes::Combination, 11}};
    for (const auto& c : cases) {
        const bool program = c.mode == halvane::X3EditModes::Program;
        SCOPED_TRACE(program ? "program" : "combination");
        // Without these hooks no editor takes the record, so the receive path itself has to keep
        // the effect block up to date.
        halvane::x3ReceiveHooks().applyProgramRecord = nullptr;
        halvane::x3ReceiveHooks().applyCombinationRecord = nullptr;
        state().X3EditMode = c.mode;
        const QByteArray record = program ? x3->programs[3][61] : x3->combinations[2][61];
        x3->send(program ? x3->programDump(record) : x3->combinationDump(record));
        // Both branches name a field of the state, so this refers to the field itself and the wait
        // below sees it change; a copy would stay at the old bytes.
        const QByteArray& current = program ? state().X3CurrentProgram : state().X3CurrentCombination;
        ASSERT_TRUE(waitUntil([&] { return current == record; }));
        x3->clearReceived();

        halvane::X3SendEditedCurrent();
        settle();

        // The block is 29 bytes long. In a program it starts at 135 and ends with the record, as
        // 135 + 29 = 164; in a combination it covers bytes 11 to 39.
        const QByteArray block = record.mid(c.offset, 29);
        // The X3's edit buffer shows what was really sent; a stale block would come from the item
        // that was current before.
        EXPECT_EQ((program ? x3->editProgram : x3->editCombination).mid(c.offset, 29), block);
        EXPECT_EQ(state().X3CurrentEffectBlock, block);
    }
}

TEST_F(X3ReceivePath, AProgramBankInSeveralChunksIsHandledOnce) {
    int refreshes = 0;
    QObject bankWindow;
    halvane::stateChanges().listen(&bankWindow, halvane::X3StateChange::ProgramBanks,
                                   [&](forms::StateChanges::Kinds) { ++refreshes; });
    // The dump of 37493 bytes therefore arrives in four pieces.
    x3->chunkSize = 10000;
    halvane::X3TransferBegins(halvane::X3TransferKind::ReceiveRun);
    state().ReceiveProgress.barMaximum = 380;

    halvane::X3RequestBank(2);
    ASSERT_TRUE(waitUntil([&] { return refreshes > 0; }));
    // The wait above ends at the first refresh; handling the remaining events gives a second one
    // the chance to show up in the count.
    settle();

    EXPECT_EQ(x3->receivedSysex(), QList<QByteArray>{hex("F04230351C00F7")});
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(state().X3LastBankDump, x3->programBanksDump());
    // The first, a middle and the last record of both banks, so that a shift anywhere before them
    // would show.
    for (int n : {0, 57, 99}) {
        EXPECT_EQ(state().programBanks.record(0, n), x3->programs[0][n]);
        EXPECT_EQ(state().programBanks.record(1, n), x3->programs[1][n]);
    }
    EXPECT_EQ(progress().status, "All Program Bank Data received!");
    EXPECT_EQ(progress().counter, "37493 OK");
    EXPECT_EQ(progress().barValue, 0);
    EXPECT_TRUE(progress().exitEnabled);
    EXPECT_FALSE(halvane::X3TransferRuns(halvane::X3TransferKind::ReceiveRun));
    EXPECT_TRUE(state().X3PendingSysex.isEmpty());
}

TEST_F(X3ReceivePath, CollectedChunksMoveTheReceiveBarAndCounter) {
    state().ReceiveProgress.barMaximum = 380;
    const QByteArray dump = x3->programBanksDump();
    for (const qsizetype from : {0, 10000, 20000}) {
        MidiioLib::MidiMessage chunk;
        // Every piece is marked as sysex, also those whose bytes do not begin with F0; only their
        // content tells a start from a continuation.
        chunk.status = 0xF0;
        chunk.sysex = dump.mid(from, 10000);
        x3->device()->sendToProgram(chunk);
    }
    settle();
    EXPECT_EQ(progress().counter, "30000");
    // Three pieces of 10000 bytes move the bar by 100 each, which stays below the maximum of 380,
    // so it does not start again. The final piece is held back and the dump remains pending.
    EXPECT_EQ(progress().barValue, 300);
    EXPECT_EQ(state().X3PendingSysex, dump.left(30000));
}

TEST_F(X3ReceivePath, ACutShortBankEndsTheReceiveRunAsIncomplete) {
    halvane::X3TransferBegins(halvane::X3TransferKind::ReceiveRun);
    x3->silent = true; // the answer to the run's request comes cut short
    // The request is still needed although the X3 stays silent: a run takes as its answer only a
    // dump of the kind it last asked for.
    halvane::X3RequestBank(2);
    const QByteArray before = state().programBanks.bankBytes(0);
    // 36999 bytes and the closing F7 make a complete message of 37000, so it passes the joining of
    // chunks and fails only on its length.
    x3->send(x3->programBanksDump().left(36999) + hex("F7"));
    settle();
    EXPECT_EQ(progress().status, " Program Bank data incomplete!");
    EXPECT_EQ(progress().counter, "37000 !?!");
    EXPECT_TRUE(progress().exitEnabled);
    EXPECT_FALSE(halvane::X3TransferRuns(halvane::X3TransferKind::ReceiveRun));
    EXPECT_EQ(state().programBanks.bankBytes(0), before);
}

TEST_F(X3ReceivePath, TheChainedReceiveBringsProgramsCombinationsAndGlobal) {
    halvane::X3TransferBegins(halvane::X3TransferKind::ReceiveRun);
    state().ReceiveChainAll = true;
    // Only the first request is made here; the other two have to come from the handling of the
    // dumps received.
    halvane::X3RequestBank(1);
    // The run's end is the last step of the chain, so waiting for it covers all three dumps;
    // waiting for the first bank would stop too early.
    ASSERT_TRUE(waitUntil([] { return !halvane::X3TransferRuns(halvane::X3TransferKind::ReceiveRun); }));
    settle();

    // 1C asks for the program banks, 1D for the combination banks and 0E for the global data, each
    // sent once and in this order.
    EXPECT_EQ(x3->receivedSysex(),
              (QList<QByteArray>{hex("F04230351C00F7"), hex("F04230351D00F7"), hex("F04230350E00F7")}));
    EXPECT_EQ(state().programBanks.record(1, 99), x3->programs[1][99]);
    EXPECT_EQ(state().combinationBanks.record(0, 0), x3->combinations[0][0]);
    EXPECT_EQ(state().combinationBanks.record(1, 99), x3->combinations[1][99]);
    EXPECT_EQ(state().X3CurrentGlobal.bytes(), x3->global);
    EXPECT_EQ(progress().status, "All Global, Drums, Combis, Programs. received!");
    EXPECT_EQ(progress().counter, "");
    EXPECT_TRUE(progress().exitEnabled);
}

TEST_F(X3ReceivePath, AWriteCompletedReplyIsShownAndEchoedWhenAsked) {
    state().ShowSysexCommands = 1;
    state().X3EditMode = halvane::X3EditModes::Program;
    state().X3CurrentProgram = x3test::fixtureRecord("MINE", 1, 164, 77);
    halvane::X3SendWriteRequest(1, 99);
    ASSERT_TRUE(waitUntil([&] { return stat(1) == " WRITE COMPLETED"; }));
    // 11 is the write request, followed by bank 01 and number 63, which is 99 in hexadecimal.
    EXPECT_EQ(x3->receivedSysex().back(), hex("F04230351101 63F7"));
    EXPECT_EQ(stat(0), " Syx: F0,42,30,35,21,F7,");
    // The echo needs the bytes of the message, so the message may be emptied only after it has
    // been written out.
    EXPECT_TRUE(state().X3ReceivedMessage.isEmpty());

    // Without the option the status reply is shown but not echoed.
    state().ShowSysexCommands = 0;
    halvane::forms().AMAIN->Stat[0]->setText("kept");
    // This error reply has 6 bytes, without the extra data byte that such a reply may carry.
    x3->send(hex("F042303526F7"));
    ASSERT_TRUE(waitUntil([&] { return stat(1) == " Error"; }));
    EXPECT_EQ(stat(0), "kept");
}

TEST_F(X3ReceivePath, TheModeMessageSwitchesModesWithoutSending) {
    QList<int> switches; // the edit mode each told change of mode left
    QObject modeWindow;
    // The listener reads the mode at the moment it is told, so the list shows the order of the
    // switches and not just the last one.
    halvane::stateChanges().listen(&modeWindow, halvane::X3StateChange::Mode,
                                   [&](auto) { switches.append(state().X3EditMode); });
    x3->send(hex("F04230354E0100F7"));
    x3->send(hex("F04230354E0300F7"));
    x3->send(hex("F04230354E0400F7"));
    settle();
    // Two entries for three messages: the sequencer mode only shows its text and leaves the mode
    // at program.
    EXPECT_EQ(switches, (QList<int>{halvane::X3EditModes::Combination, halvane::X3EditModes::Program}));
    EXPECT_EQ(state().X3ModeButtonShown, halvane::X3EditModes::Program);
    // The mark that the window is being filled has to be gone again; if it stayed, later input by
    // the user would be taken for filling.
    EXPECT_FALSE(forms::isBeingFilled(halvane::forms().AMAIN.get()));
    EXPECT_EQ(stat(1), " Sequencer Mode Not Supported!");
    // The X3 has already changed its mode, so sending the change back to it would be wrong.
    EXPECT_TRUE(x3->received().isEmpty());
}

TEST_F(X3ReceivePath, CardDrumNamesBringExactlyOneRequestForTheMultisoundNames) {
    x3->send(x3test::buildCardNamesDump(0x47, 3, "Card DR 0 Card DR 1 Card DR 2 ", 0));
    // This text comes from the second dump, so the wait covers the request for the multisound
    // names and its answer too.
    ASSERT_TRUE(waitUntil([&] { return stat(0) == " PCM CARD Multisound Names received!"; }));
    settle();
    EXPECT_EQ(x3->receivedSysex(), QList<QByteArray>{hex("F042303516 00F7")});
    // Each name keeps its 10 characters with the padding and ends in CR LF.
    EXPECT_EQ(readHomeFile("drumcrd.nam"), "Card DR 0 \r\nCard DR 1 \r\nCard DR 2 \r\n");
    EXPECT_EQ(readHomeFile("multicrd.nam"), "Card MS 0 \r\nCard MS 1 \r\nCard MS 2 \r\n");
    // Card multisounds start at entry 340 of the table, so the third name is entry 342 and is
    // labelled C02; card drums start at entry 165.
    EXPECT_EQ(state().nameTables.MultisoundNames.mid(340, 3),
              (QStringList{" C00  Card MS 0 ", " C01  Card MS 1 ", " C02  Card MS 2 "}));
    EXPECT_EQ(state().nameTables.DrumSoundNames.at(165), " C00  Card DR 0 ");
}

TEST_F(X3ReceivePath, AllDataReceivedInARunIsOfferedForSavingAsItArrived) {
    halvane::X3TransferBegins(halvane::X3TransferKind::ReceiveRun);
    state().ReceiveProgress.barMaximum = 2200;
    const QString path = homeFile("received.nal");
    // Answers the save dialog in advance; it is opened by the handling of the second part.
    files.queueChoice(path);
    // Kind 4 brings two dumps, 50 and then 56. Only the second ends the run, so both parts are in
    // the file by then.
    halvane::X3RequestBank(4);
    ASSERT_TRUE(waitUntil([] { return !halvane::X3TransferRuns(halvane::X3TransferKind::ReceiveRun); }));
    settle();

    const QByteArray first = x3test::buildDump(0x50, true, x3->allDataFirstPart);
    const QByteArray second = x3test::buildDump(0x56, true, x3->allDataSecondPart);
    EXPECT_EQ(readHomeFile("received.nal"), first + second);
    EXPECT_EQ(progress().status, "X3 - ALL Data received!");
    EXPECT_EQ(progress().counter, QString::number(first.size() + second.size()));
    EXPECT_TRUE(state().X3DumpAccumulator.isEmpty());
}

// The save dialog the all-data dump asks for opens once the input's handling has returned, with the
// dump that asked for it. A program the X3 sends while it is up waits in the input, and is taken
// once it has closed.
TEST_F(X3ReceivePath, TheRawSaveOpensAfterTheHandlingAndWhatArrivesUnderItWaits) {
    halvane::X3TransferBegins(halvane::X3TransferKind::ReceiveRun);
    state().ReceiveProgress.barMaximum = 2200;
    const QByteArray before = state().X3CurrentProgram;
    const QByteArray sent = x3->programDump(x3->programs[0][7]);
    files.queueChoice(homeFile("received.nal"));
    // Runs while the dialog is up. Events are handled here, yet the program must not be taken, or
    // it would change the state underneath the save.
    files.onShown = [&](const forms::FileDialogRequest&) {
        x3->send(sent);
        settle();
        EXPECT_EQ(state().X3CurrentProgram, before);
    };
    halvane::X3RequestBank(4);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(homeFile("received.nal")); }));
    // The function refers to local variables of this test, so it is removed before they go out of
    // scope.
    files.onShown = nullptr;
    // With the dialog closed, the program that was held back is handled now.
    settle();

    const QByteArray first = x3test::buildDump(0x50, true, x3->allDataFirstPart);
    const QByteArray second = x3test::buildDump(0x56, true, x3->allDataSecondPart);
    EXPECT_EQ(readHomeFile("received.nal"), first + second);
    EXPECT_EQ(state().X3CurrentProgram, x3->programs[0][7]);
}

TEST_F(X3ReceivePath, WhileABankPullRunsEveryReplyGoesToThePull) {
    QList<QByteArray> pulled;
    // The hook reads the message from the state, so the message must still be there when it is
    // called, also for a status reply, which is otherwise emptied after use.
    halvane::x3ReceiveHooks().bankPull = [&] { pulled.append(state().X3ReceivedMessage); };
    halvane::X3TransferBegins(halvane::X3TransferKind::BankPull);
    const QByteArray program = x3->programDump(x3->programs[2][3]);
    x3->send(hex("F042303521F7"));
    x3->send(program);
    settle();
    EXPECT_EQ(pulled, (QList<QByteArray>{hex("F042303521F7"), program}));
    // The write reply went to the pull alone: its usual text is not shown, and the program dump
    // does not become the current program.
    EXPECT_EQ(stat(1), "");
    EXPECT_NE(state().X3CurrentProgram, x3->programs[2][3]);

    // A device-inquiry reply still reaches the MIDI window (the inquiry itself waits behind the
    // pull, which holds the X3).
    x3->member = 4;
    x3->send(x3->identityReply());
    ASSERT_TRUE(waitUntil([] { return state().X3ModelName.contains("N264"); }));
    // The inquiry reply was not handed to the pull, so the count stays at the two messages from
    // before.
    EXPECT_EQ(pulled.size(), 2);
}

// The reply to a run's handshake starts the run's start timer; a reply while no handshake waits, or
// one for a run that ended meanwhile, starts nothing.
TEST_F(X3ReceivePath, AnInquiryReplyStartsOnlyTheStartTimerOfAHandshakeThatWaits) {
    const halvane::X3TransferTimers& timers = halvane::x3TransferTimers();
    // The two timers are ticked by the test, so no real delay can fire one between two checks.
    const testsupport::HandTickedTimers byHand{timers.MidiStart, timers.MidiOKTm};
    for (const halvane::X3TransferKind kind : {halvane::X3TransferKind::ReceiveRun, halvane::X3TransferKind::Transmit}) {
        SCOPED_TRACE(int(kind));
        halvane::X3TransferBegins(kind);
        std::vector<halvane::X3HandshakeEnd> ends;
        halvane::X3BeginHandshake(kind, &receivingWindow, [&](halvane::X3HandshakeEnd how) { ends.push_back(how); });
        // MidiOKTm runs while the reply is awaited. The reply stops it and starts MidiStart, whose
        // tick then reports the handshake as started.
        ASSERT_TRUE(timers.MidiOKTm->isActive());
        ASSERT_TRUE(waitUntil([&] { return timers.MidiStart->isActive(); }));
        EXPECT_FALSE(timers.MidiOKTm->isActive());
        halvane::x3TransferTimers().MidiStart_Timer();
        EXPECT_EQ(ends, std::vector<halvane::X3HandshakeEnd>{halvane::X3HandshakeEnd::Started});
        // Stopping after the start must not call the callback a second time.
        halvane::X3StopHandshake(kind);
        EXPECT_EQ(ends.size(), 1u) << "its end is heard once";
        halvane::X3TransferEnds(kind);
    }

    // No handshake waits now, so this reply only updates the model and must leave the start timer
    // alone.
    halvane::X3SendDeviceInquiry();
    settle();
    EXPECT_FALSE(timers.MidiStart->isActive());

    halvane::X3TransferBegins(halvane::X3TransferKind::Transmit);
    halvane::X3BeginHandshake(halvane::X3TransferKind::Transmit, &receivingWindow, {});
    // The run ends before any events are handled, so the reply finds a handshake whose run is
    // already over.
    halvane::X3TransferEnds(halvane::X3TransferKind::Transmit);
    settle();
    EXPECT_FALSE(timers.MidiStart->isActive());
    halvane::X3StopHandshake(halvane::X3TransferKind::Transmit);
    // The ended run leaves the waiting timer to X3StopHandshake, which has to switch it off.
    EXPECT_FALSE(timers.MidiOKTm->isActive());
}

TEST_F(X3ReceivePath, ADrumKitsDumpReplacesTheKitsAndSelectsTheKitOfTheCurrentBank) {
    // The windows that show the kits hear of the kits and the kit edited once.
    int told = 0;
    QObject kitWindow;
    halvane::stateChanges().listen(&kitWindow, halvane::X3StateChange::DrumKits, [&](auto) { ++told; });
    // The current bank decides which kit is selected afterwards: bank 1 leads to offset 120.
    state().CurrentProgramBank = 1;
    x3->send(x3->drumKitsDump());
    ASSERT_TRUE(waitUntil([&] { return told > 0; }));
    EXPECT_EQ(state().drumEntries.bytes(), x3->drumEntries);
    EXPECT_EQ(state().DrumKitOffset, 120);
    // The new kits and the newly selected kit are told together; two separate notices would make
    // the windows redraw twice.
    EXPECT_EQ(told, 1);
    // The kit edited is state: no window is loaded to take it.
    EXPECT_FALSE(halvane::forms().DrumS.isLoaded());
    EXPECT_EQ(stat(0), " Drum Kits Data received!");
}

TEST_F(X3ReceivePath, ANoteOnOnTheGlobalChannelTeachesTheZonesWindow) {
    QList<std::pair<int, int>> learnt;
    halvane::x3ReceiveHooks().zonesLearn = [&](int note, int velocity) { learnt.append({note, velocity}); };
    // Channel 2 makes the matching note-on status 92; 91 belongs to channel 1.
    state().X3GlobalChannel = 2;
    x3->device()->sendToProgram(hex("923C64")); // the zones window is not loaded
    settle();
    // Set between the notes, so the first fails only on the window and the second only on the
    // channel.
    state().WindowLoadedFlags[20] = 1;
    x3->device()->sendToProgram(hex("913C64")); // another channel
    settle();
    x3->device()->sendToProgram(hex("92407F"));
    settle();
    // Only the last of the three notes meets both conditions: note 40 with velocity 7F.
    EXPECT_EQ(learnt, (QList<std::pair<int, int>>{{0x40, 0x7F}}));
    EXPECT_EQ(state().LastMidiStatus, (std::array<int, 3>{0x92, 0x40, 0x7F}));
}

} // namespace
