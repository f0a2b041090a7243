/*
 * Checks what becomes of messages that come in from the simulated Wavestation or a keyboard.
 * arrive() and sendToProgram() put a message through the input port and the event queue, so they
 * need an open port; dispatch() enters the dispatcher directly and needs none. The dispatcher goes
 * by header, function, length and synthesizer model, keeps what it accepts in a buffer of state(),
 * and ends the request waiting in TransferState. The handlers behind the call points only note
 * their names in `calls`, so a test reads from it what ran and in which order. Requests made by
 * Ask() may carry the slot they write, which is what a confirmation renames.
 */
#include "velmora/midi/wsreceive_fixture.h"

#include "support/velmora/WsDumpBuilder.h"
#include "velmora/files/NameCacheFile.h"
#include "velmora/midi/SysexSender.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

using namespace velmora;
using testsupport::shownMessages;
using wstest::bytes;

namespace {

class ReceivePathTest : public wsreceive::ReceiveFixture {};

// A system setup dump: the dispatcher keeps any length of it.
QByteArray systemDump(int channel = 0) {
    // The channel is the low half of the third byte: channel 3 gives 33h. The three bytes before
    // F7 can be anything, because the fixture replaces the decoder by a call that only records its
    // name.
    return bytes({0xF0, 0x42, 0x30 + channel, 0x28, 0x51, 0x01, 0x02, 0x03, 0xF7});
}

} // namespace

// The channel is changed after connecting, so only the reply can bring the program from 0 to 5. It
// then appears in three forms: counted from 1 in the caption (6), from 0 in the state (5), and as
// the decimal value of the header byte 30h + 5 = 35h in the editor's field (53).
TEST_F(ReceivePathTest, TheInquiryReplySetsTheCaptionAndTheGlobalChannelOfTheOpenEditor) {
    connectSynth(0);
    synth->globalChannel = 5;
    openEditor();
    velmora::forms().md->Test();
    ASSERT_TRUE(testsupport::waitUntil(
        [] { return velmora::forms().md->windowTitle() == "MIDI OK - Korg WaveStation Glb Chn: 6"; }));
    EXPECT_EQ(synth->received(), QList<QByteArray>{bytes({0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7})});
    EXPECT_EQ(state().GlobalChannel, 5);
    EXPECT_EQ(velmora::forms().f1->glb->text(), "53");
    EXPECT_TRUE(velmora::forms().f1->GlobalChannelItems[5]->isChecked());
}

// The caption tells channel 6 while GlobalChannel stays 0: the reply is taken over into the state
// only once the main window exists. The test must not call openEditor() or f1.get(), since either
// would load that window.
TEST_F(ReceivePathTest, BeforeTheEditorIsOpenTheInquiryReplyOnlySetsTheCaption) {
    connectSynth(0);
    synth->globalChannel = 5;
    velmora::forms().md->Test();
    ASSERT_TRUE(testsupport::waitUntil(
        [] { return velmora::forms().md->windowTitle() == "MIDI OK - Korg WaveStation Glb Chn: 6"; }));
    EXPECT_FALSE(velmora::forms().f1.isLoaded());
    EXPECT_EQ(state().GlobalChannel, 0);
}

// The third byte here is 7Fh, 127, far above the highest channel 15. The connection still counts
// as working, but channel 2 stays in force, shown in the editor as 30h + 2 = 50 decimal.
TEST_F(ReceivePathTest, AReplyWhoseThirdByteIsNoChannelLeavesTheChannel) {
    connectSynth(2);
    openEditor();
    arrive(bytes({0xF0, 0x7E, 0x7F, 0x06, 0x02, 0x42, 0x28, 0x00, 0xF7}));
    EXPECT_EQ(velmora::forms().md->windowTitle(), "MIDI OK - Device Unknown");
    EXPECT_EQ(state().GlobalChannel, 2);
    EXPECT_EQ(velmora::forms().f1->glb->text(), "50");
}

// A message that lost its F0 is recognised by the 42h it then starts with, and is kept with the F0
// put back. The 04 behind its F7 is kept too, so the dispatcher does not cut a system setup dump
// at its end byte.
TEST_F(ReceivePathTest, WhatReachesTheDispatcherByTheMessagesFirstBytes) {
    const QByteArray previous = systemDump();
    const struct {
        const char* what;
        QByteArray arriving;
        QByteArray kept; // SystemDumpData afterwards
        int decodes;     // DecodeSystemSetupDump runs, the previous message's included
    } cases[] = {
        {"without its F0", systemDump().mid(1) + char(0x04),
         bytes({0xF0, 0x42, 0x30, 0x28, 0x51, 1, 2, 3, 0xF7, 4}), 2},
        {"with its F0", systemDump(3), systemDump(3), 2},
        {"shorter than 6 bytes", bytes({0xF0, 0x42, 0x30, 0x28, 0x51}), previous, 1},
        {"neither F0 nor 42 first", bytes({0x30, 0x28, 0x51, 0x01, 0x02, 0xF7}), previous, 1},
        {"another model's", bytes({0xF0, 0x42, 0x30, 0x19, 0x51, 0x01, 0xF7}), previous, 1},
    };
    connectSynth();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        // Emptied so that the previous message has to be stored anew; otherwise a dump left by the
        // former case could pass for it.
        state().SystemDumpData.clear();
        // A good dump goes first so that a refused one has something to overwrite: the buffer must
        // still hold this one, and the decoder must have run once instead of twice.
        arrive(previous);
        arrive(c.arriving);
        EXPECT_EQ(state().SystemDumpData, c.kept);
        EXPECT_EQ(calls.size(), c.decodes);
    }
}

// The model decides together with function and length: 0 is the SR, 1 the A/D, 2 the EX. Function
// 55h is taken at exactly 2761 bytes and not on the SR, and 62h at 7563 on the SR. The micro-tune
// dump is looser: at 296 bytes it is still kept and answers the request, but its own handler runs
// only at 297.
TEST_F(ReceivePathTest, TheDispatcherKeepsEachMessageInItsBufferAndCallsItsHandler) {
    // Zeros between a valid header and the closing F7 are enough, since only the function and the
    // length vary between the cases.
    const auto message = [](int function, int length) {
        QByteArray m(length, '\0');
        m[0] = char(0xF0), m[1] = char(0x42), m[2] = char(0x30), m[3] = char(0x28), m[4] = char(function);
        m[length - 1] = char(0xF7);
        return m;
    };
    enum Buffer { None, SystemDump, MultisetBank };
    const struct {
        const char* what;
        int function, length, model;
        Buffer buffer;
        bool leftWaiting; // neither kept nor handled
        QStringList calls;
    } cases[] = {
        {"system setup", 0x51, 71, 0, SystemDump, false, {"DecodeSystemSetupDump", "asker"}},
        {"micro-tune of 297 bytes", 0x5A, 297, 0, SystemDump, false, {"MicroTuneDumpArrived", "asker"}},
        {"micro-tune of 296 bytes", 0x5A, 296, 0, SystemDump, false, {"asker"}},
        {"multisets on the EX", 0x55, 2761, 2, MultisetBank, false, {"ParseMultisetEX", "asker"}},
        {"multisets on the A/D", 0x55, 2761, 1, MultisetBank, false, {"ParseMultisetAD", "asker"}},
        {"the A/D's multisets on the SR", 0x55, 2761, 0, None, true, {}},
        {"multisets on the SR", 0x62, 7563, 0, MultisetBank, false, {"ParseMultisetSR", "ListMultisetNamesSR", "asker"}},
        {"multisets one byte short on the A/D", 0x55, 2760, 1, None, true, {}},
        {"multisets one byte long on the EX", 0x55, 2762, 2, None, true, {}},
        {"the SR's multisets cut short", 0x62, 7562, 0, None, true, {}},
        {"the SR's multisets the A/D's length", 0x62, 2761, 1, None, true, {}},
        {"an unknown function", 0x30, 40, 0, None, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        VelmoraState& s = state();
        // A marker in both buffers shows not only that the right one was filled but also that the
        // other was left alone.
        s.SystemDumpData = s.MultisetBankData = "before";
        s.SynthModel = c.model;
        // The last five cases leave their request waiting, yet one is expected after each of them:
        // a new request for any answer must take the place of the old one and not add to it.
        s.TransferState.awaitAnyAnswer(recorded("asker"));
        const QByteArray m = message(c.function, c.length);
        dispatch(m);
        EXPECT_EQ(s.SystemDumpData, c.buffer == SystemDump ? m : QByteArray("before"));
        EXPECT_EQ(s.MultisetBankData, c.buffer == MultisetBank ? m : QByteArray("before"));
        // A message kept or handled is the answer, ends the wait and runs the asker's code after
        // what every message of its kind does; one neither kept nor handled leaves it waiting.
        EXPECT_EQ(s.TransferState.pending().size(), c.leftWaiting ? 1u : 0u);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(velmora::forms().md->Label4->text(), "MIDI COMMUNICATION - OK");
    }
}

// The label must stay as it was, so the model is checked before the dispatcher reports that
// communication works. The two-byte and the empty message end before the model byte and must be
// turned away without reading it.
TEST_F(ReceivePathTest, AnotherModelsMessageIsNotDispatched) {
    const QString before = velmora::forms().md->Label4->text();
    dispatch(bytes({0xF0, 0x42, 0x30, 0x19, 0x51, 0x00, 0xF7}));
    dispatch(bytes({0xF0, 0x42}));
    dispatch({});
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(state().SystemDumpData.isEmpty());
    EXPECT_EQ(velmora::forms().md->Label4->text(), before);
}

TEST_F(ReceivePathTest, SingleDumpsAreKeptAndEndTheirRequestWhileCutOnesChangeNothing) {
    const QByteArray patch = wstest::WsDumpBuilder::patch(0, 3).name("Keeper").message();
    const QByteArray performance = wstest::WsDumpBuilder::performance(1, 4).name("Keeper").message();
    VelmoraState& s = state();
    s.TransferState.awaitAnyAnswer({});
    dispatch(patch);
    EXPECT_EQ(s.PatchDumpData, patch);
    EXPECT_TRUE(s.TransferState.pending().empty());
    s.TransferState.awaitAnyAnswer({});
    dispatch(performance);
    EXPECT_EQ(s.PerformanceDumpData, performance);
    EXPECT_TRUE(s.TransferState.pending().empty());

    // The last argument marks a request that saves its answer. Its code must not run for a cut
    // dump, and the request stays open so that a complete dump can still answer it.
    s.TransferState.awaitAnyAnswer(recorded("save"), {}, true);
    dispatch(patch.left(860));
    dispatch(performance.left(370));
    EXPECT_EQ(s.PatchDumpData, patch);
    EXPECT_EQ(s.PerformanceDumpData, performance);
    EXPECT_EQ(s.TransferState.pending().size(), 1u);
    EXPECT_TRUE(calls.isEmpty());
}

// The confirmation names the slot its own write carries, whoever asked for the write; a request
// with no write of its own gets no rename from it.
TEST_F(ReceivePathTest, WriteCompletedRenamesTheSlotItsWriteCarries) {
    // A record is the two-digit number, a blank and the name filled up to 15 characters, 18 in
    // all. Its place is 50 * bank + number + 1 with the bank counted from 0: 0 + 5 + 1 = 6, and 50
    // + 7 + 1 = 58.
    const QByteArray patchRecord = "05 Written patch  ";       // record 6: RAM 1, patch 5
    const QByteArray performanceRecord = "07 Written perf   "; // record 58: RAM 2, performance 7
    const WrittenSlot patchSlot{true, "1", "05", "Written patch", false, 0, 5};
    const WrittenSlot performanceSlot{false, "2", "07", "Written perf", false, 1, 7};
    // Takes the slot by value, so marking the copy leaves the slots shared by the other cases
    // unmarked.
    const auto organiser = [](WrittenSlot slot) {
        slot.organiser = true;
        return slot;
    };
    const struct {
        const char* what;
        bool saves;
        std::optional<WrittenSlot> slot; // none: a request of any answer, with no write of its own
        bool patchRenamed, performanceRenamed;
        QStringList calls;
        bool hintClosed;
    } cases[] = {
        {"the write dialog's performance", false, performanceSlot, false, true, {}, true},
        {"the write dialog's patch", false, patchSlot, true, false, {}, true},
        {"the organiser's performance", false, organiser(performanceSlot), false, true,
         {"OrganiserPerformanceWritten"}, true},
        {"the organiser's patch", false, organiser(patchSlot), true, false, {"OrganiserPatchWritten"}, true},
        {"no write of its own", false, std::nullopt, false, false, {}, false},
        {"a save of any answer", true, std::nullopt, false, false, {}, false},
    };
    connectSynth(4);
    openEditor();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        // Without the cache files a record reads as empty, so a name found afterwards was written
        // by this case.
        QFile::remove(homeFile("wspatch.dtn"));
        QFile::remove(homeFile("wsperf.dtn"));
        // Loads the hint window afresh, as a confirmed write with a slot closes it.
        velmora::forms().srmess.get();
        // A write: F0 42 34 28 11 00 05 00 F7 (patch) or 1A 01 07 (performance); the synthesizer answers 21.
        const bool patch = c.slot ? c.slot->patch : true;
        const QByteArray function = patch ? bytes({0x11, 0x00}) : bytes({0x1A, 0x01});
        const QByteArray data = patch ? bytes({0x05}) : bytes({0x07});
        if (c.slot) {
            Ask({.functionBytes = function, .dataBytes = data, .answered = CompleteAnsweredWrite, .written = c.slot});
        } else {
            // CompleteAnsweredWrite runs here as well, but finds no slot in the request: nothing
            // is renamed and the hint stays open. The request is set up before the message goes
            // out, so it is already waiting when the answer comes.
            state().TransferState.awaitAnyAnswer(CompleteAnsweredWrite, {}, c.saves);
            SendSysexMessage(function, data);
        }
        EXPECT_EQ(synth->received().last(), patch ? bytes({0xF0, 0x42, 0x34, 0x28, 0x11, 0x00, 0x05, 0x00, 0xF7})
                                                  : bytes({0xF0, 0x42, 0x34, 0x28, 0x1A, 0x01, 0x07, 0x00, 0xF7}));
        testsupport::drainEvents();
        EXPECT_EQ(readNameCacheRecord(NameCacheKind::Patch, 6), c.patchRenamed ? patchRecord : QByteArray());
        EXPECT_EQ(readNameCacheRecord(NameCacheKind::Performance, 58),
                  c.performanceRenamed ? performanceRecord : QByteArray());
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(velmora::forms().srmess.isLoaded(), !c.hintClosed);
        if (c.slot) EXPECT_TRUE(state().TransferState.pending().empty());
        // Drops whatever request is left, so that the next case's confirmation cannot be taken for
        // it.
        state().TransferState = PendingRequests{};
    }
}

TEST_F(ReceivePathTest, AWriteErrorIsShownAndEndsItsWrite) {
    connectSynth();
    openEditor();
    synth->writeReply = 0x22;
    // Number 49 is 31h in the message, and its name would go to record 50 + 49 + 1 = 100, the one
    // read below.
    const WrittenSlot slot{false, "2", "49", "Refused", false, 1, 49};
    Ask({.functionBytes = bytes({0x1A, 0x01}), .dataBytes = bytes({0x31}), .answered = CompleteAnsweredWrite, .written = slot});
    testsupport::drainEvents();
    EXPECT_EQ(shownMessages(messages),
              QStringList{"WS Velmora - Write error|Can't write to Wavestation - Press any key on "
                          "Wavestation to continue... "});
    EXPECT_TRUE(state().TransferState.pending().empty());
    ASSERT_FALSE(state().TransferState.ended().empty());
    // A refusal counts as an answer: the request ends as Answered, with the 22h reply kept in it,
    // and not as one that lapsed.
    EXPECT_EQ(state().TransferState.ended().back().how, RequestEnd::Answered);
    EXPECT_EQ(state().TransferState.ended().back().answer, wstest::statusReply(0x22));
    EXPECT_EQ(readNameCacheRecord(NameCacheKind::Performance, 100), QByteArray()) << "a refused write renames nothing";
    EXPECT_TRUE(calls.isEmpty());
}

// Write-error replies with no write waiting, as a MIDI loop or a raw client sends them by the
// thousand: those queued together and those that come while the window is up are one window to
// click. A write error after it is said again.
TEST_F(ReceivePathTest, AFloodOfStrayWriteErrorsIsOneMessage) {
    connectSynth();
    const QByteArray strayWriteError = bytes({0xF0, 0x42, 0x30, 0x28, 0x22, 0xF7});
    int shown = 0;
    // Runs while the window is up, so the replies sent here are handled inside the handling of the
    // first one. Only the first window sends them; without the counter, the second window further
    // down would start another thousand.
    messages.onShown = [&](const forms::MessageRequest&) {
        if (shown++ > 0) return;
        for (int reply = 0; reply < 1000; ++reply)
            synth->device().sendToProgram(strayWriteError);
        testsupport::drainEvents();
    };
    const QString writeError = "WS Velmora - Write error|" + WriteErrorText;

    // All are queued before any event is handled, so the first window opens with 999 others behind
    // it.
    for (int reply = 0; reply < 1000; ++reply)
        synth->device().sendToProgram(strayWriteError);
    testsupport::drainEvents();
    EXPECT_EQ(shownMessages(messages), QStringList{writeError});

    // Comes after the window was closed and the queue emptied, so it counts as a new error. The
    // list of messages is cumulative, hence two entries.
    arrive(strayWriteError);
    EXPECT_EQ(shownMessages(messages), QStringList(2, writeError));
}

TEST_F(ReceivePathTest, MessagesQueuedTogetherAreHandledInOrderEachSeeingTheRequestsTheFormerLeft) {
    connectSynth();
    WrittenSlot copy{true, "1", "05", "Copied", true, 0, 5};
    Ask({.functionBytes = bytes({0x11, 0x00}), .dataBytes = bytes({0x05}), .answered = CompleteAnsweredWrite, .written = copy});
    // These come on top of the confirmation the synthesizer itself gives to the write. The copy
    // must still be reported once, and the dump queued last must still be handled after the
    // surplus ones.
    synth->device().sendToProgram(wstest::statusReply(0x21));
    synth->device().sendToProgram(wstest::statusReply(0x21));
    synth->device().sendToProgram(systemDump());
    testsupport::drainEvents();
    // The second write-completed finds no write waiting and does nothing.
    EXPECT_EQ(calls, (QStringList{"OrganiserPatchWritten", "DecodeSystemSetupDump"}));
    EXPECT_TRUE(state().TransferState.pending().empty());
}

// The length is handed over by the caller, so the file named here need not exist.
TEST_F(ReceivePathTest, AWrongFileSizeNamesTheDialogTheFileAndItsLength) {
    ShowWrongFileSize("Single Patch File", "/data/strings.wph", 862);
    EXPECT_EQ(shownMessages(messages),
              QStringList{"WS Velmora - Velmora|This file cannot be load as Single Patch File data. "
                          "/data/strings.wph has 862 bytes!"});
}

// The channel is replaced in the low half of the status byte: 92h on play channel 5 becomes 95h.
// From F0h upwards that half is part of the message type, so F2h must go through unchanged.
TEST_F(ReceivePathTest, TheKeyboardPlaysOnThePlayChannelUnlessChannelThruIsTicked) {
    auto synthDevice = addSynth("Wavestation");
    auto keyboard = midi->addDevice("Keyboard", MidiioLib::VirtualMidiDevice::Input);
    VelmoraState& s = state();
    s.MidiOutSelection = 1;
    // The keyboard was added after the synthesizer, so it is input 1 and the synthesizer input 0.
    // The choices are made before the MIDI window is loaded, in the same order as in
    // connectSynth().
    s.MidiInSelection = {1, 0};
    s.SavedPortEnables = {true, true, true};
    s.PlayChannel = 5;
    s.ActivityMetersOn = -1;
    velmora::forms().md.get();
    f1& main = openEditor();
    const struct {
        const char* what;
        int channelThru;
        QByteArray played, sent;
    } cases[] = {
        {"note on, to the play channel", 0, bytes({0x92, 0x3C, 0x64}), bytes({0x95, 0x3C, 0x64})},
        {"note on, channel thru", 1, bytes({0x92, 0x3C, 0x64}), bytes({0x92, 0x3C, 0x64})},
        {"controller", 0, bytes({0xB0, 0x07, 0x50}), bytes({0xB5, 0x07, 0x50})},
        {"song position keeps its status", 0, bytes({0xF2, 0x10, 0x20}), bytes({0xF2, 0x10, 0x20})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        synthDevice->clearReceived();
        calls.clear();
        s.ChannelThru = c.channelThru;
        // Cleared so that a meter raised by the former case does not show up in the comparison of
        // all sixteen.
        s.ActivityMeterValues.fill(0);
        keyboard->sendToProgram(c.played);
        testsupport::drainEvents();
        EXPECT_EQ(synthDevice->received(), QList<QByteArray>{c.sent});
        // Taken from the second byte whatever the message is: 3Ch for a note, but also 07h for the
        // controller.
        EXPECT_EQ(s.LastKeyboardNote, quint8(c.sent[1]));
        EXPECT_EQ(main.Progress->maximum(), 127);
        EXPECT_EQ(main.Progress->value(), quint8(c.sent[2]));
        EXPECT_FALSE(main.Progress->isHidden());
        // The controller window's meter of the message's channel shows its velocity.
        std::array<int, 16> meters{};
        // The channel is that of the message as sent, not as played: 95h % 16 = 5, so meter 5
        // shows 64h = 100. For F2h the same sum picks meter 2, with 20h = 32.
        meters[quint8(c.sent[0]) % 16] = quint8(c.sent[2]);
        EXPECT_EQ(s.ActivityMeterValues, meters);
        EXPECT_TRUE(calls.isEmpty());
    }
}
