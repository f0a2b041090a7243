#include "halvane/editors/CombinationEditorWindow.h"
#include "halvane/editors/DrumKitEditor.h"
#include "halvane/library/CombinationLoaderWindow.h"
#include "halvane/library/RecordLibraryWindows.h"
#include "halvane/library/SongSetupChooser.h"
#include "halvane/library/SongSetupWindow.h"
#include "halvane/library/x3library_fixture.h"
#include "halvane/main/GlobalEditorWindow.h"
#include "halvane/main/MainWindow.h"
#include "halvane/main/MidiSetupWindow.h"
#include "halvane/main/TransmitWindow.h"
#include "halvane/midi/X3Gate.h"
#include "halvane/play/JoystickWindow.h"
#include "platform/midi/PacedSender.h"
#include "support/common/MidiTestSupport.h"
#include "support/common/ScrollBarClicks.h"
#include "support/halvane/X3DumpBuilder.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <functional>

// While the combination loader sends (its dumps each followed by the write that stores the X3's
// edit buffer), the user goes on working: the loader's timer runs by itself at its own pace, and
// the test acts when the X3 has received a given message of the send.
namespace {

using halvane::forms;
using halvane::state;
using x3main::hex;

constexpr int kVolumeByte = 41; // timbre 1's volume in a combination record
constexpr int kSendEnds = 30000; // ms: 12 messages 200 ms apart, on a machine shared by several builds

// Combination A:03: timbre 1 plays A:10 at volume 56, timbre 3 B:37; the others play no RAM program.
QByteArray loaderCombination(QByteArray record) {
    const int timbres[8][3] = {{10, 0x00, 0x00}, {5, 0x40, 0x01},   {137, 0x00, 0x02}, {20, 0x80, 0x03},
                               {5, 0x00, 0x24},  {105, 0x40, 0x05}, {30, 0x40, 0x06},  {110, 0x40, 0x07}};
    for (int t = 0; t < 8; ++t) {
        record[40 + 12 * t] = char(timbres[t][0]);
        record[50 + 12 * t] = char(timbres[t][1]);
        record[51 + 12 * t] = char(timbres[t][2]);
    }
    record[kVolumeByte] = char(56);
    return record;
}

const QByteArray kTestButtonsInquiry = QByteArray::fromHex("F07E7F0601F7");

bool isWrite(const QByteArray& message, int function, int bank, int number) {
    QByteArray write = hex("F0423035");
    write.append(char(function)).append(char(bank)).append(char(number)).append(char(0xF7));
    return message == write;
}

class X3TransferGateTest : public x3library::X3LibraryWindowTest {
public:
    void SetUp() override {
        x3library::X3LibraryWindowTest::SetUp();
        x3->combinations[0][3] = loaderCombination(x3->combinations[0][3]);
        state().combinationBanks.setRecord(0, 3, x3->combinations[0][3]);
        ASSERT_NO_FATAL_FAILURE(selectCombination(0, 3));
    }

    halvane::Combi* openCombinationEditor() {
        QTest::mouseClick(window->EditA, Qt::LeftButton);
        halvane::Combi* editor = forms().Combi.get();
        EXPECT_TRUE(editor->isVisible());
        return editor;
    }

    // File / "Combi + Programs Loader", Send to A:00 (the loader's destination list starts there).
    void startSend() {
        window->mnuCombiLoader->trigger();
        halvane::CombiLoad* loader = forms().CombiLoad.get();
        ASSERT_TRUE(loader->isVisible());
        ASSERT_EQ(loader->Combo2->currentIndex(), 0);
        x3->clearReceived();
        loader->tbSend->trigger();
        ASSERT_TRUE(halvane::X3TransferRuns(halvane::X3TransferKind::LoaderSend));
    }
    // Until the X3 received a message of the send.
    void waitForX3(const std::function<bool(const QByteArray&)>& message) {
        ASSERT_TRUE(testsupport::waitUntil(
            [&] {
                const QList<QByteArray> received = x3->received();
                return std::any_of(received.begin(), received.end(), message);
            },
            kSendEnds));
    }
    void waitForTheCombinationDump() {
        waitForX3([](const QByteArray& m) { return m.size() == 162 && quint8(m[4]) == 0x49; });
    }
    void waitForTheFirstProgramDump() {
        waitForX3([](const QByteArray& m) { return m.size() == 194 && quint8(m[4]) == 0x40; });
    }
    void waitForTheFirstProgramWrite() {
        waitForX3([](const QByteArray& m) { return isWrite(m, 0x11, 0, 10); });
    }
    void waitForTheEnd() {
        ASSERT_TRUE(testsupport::waitUntil([] { return !halvane::X3TransferRuns(halvane::X3TransferKind::LoaderSend); }, kSendEnds));
        testsupport::drainEvents();
    }
    // What reached the X3 after the loader's last write (the combination to A:00).
    QList<QByteArray> afterTheWrite() const {
        const QList<QByteArray> all = x3->received();
        for (qsizetype i = 0; i < all.size(); ++i)
            if (isWrite(all[i], 0x1A, 0, 0)) return all.mid(i + 1);
        ADD_FAILURE() << "the loader's write never arrived";
        return {};
    }
    QList<QByteArray> beforeTheWrite() const {
        const QList<QByteArray> all = x3->received();
        return all.mid(0, all.size() - afterTheWrite().size());
    }
    // "&TRANSMIT" of a System Exclusive file of `bytes` (at the cable's pace), Start, Exit: the file
    // is still on the cable when this returns.
    void transmitAFile(int bytes, QByteArray& file) {
        file = QByteArray(bytes, char(0x11));
        file.front() = char(0xF0);
        file.back() = char(0xF7);
        writeHomeFile(QStringLiteral("cable.syx"), file);
        files.queueChoice(homeFile(QStringLiteral("cable.syx")));
        halvane::MidiTran* transmit = forms().MidiTran.get();
        transmit->showForm();
        ASSERT_TRUE(testsupport::clickOption(transmit->CheckMidi[3]));
        transmit->SStart->click();
        ASSERT_TRUE(testsupport::waitUntil([&] { return transmit->SSExit->isEnabled(); }, kSendEnds));
        transmit->SSExit->click();
        testsupport::processPendingEvents();
        ASSERT_FALSE(x3->device()->cableFromProgramIdle()) << "the file is still on its way";
    }
    // Halvane's kits as the X3's, the loader's Send, and after its first program write the drum kit
    // editor from the tool bar, strip 1's level dragged to -10: stored in `note` of Halvane's kits.
    void dragAKitLevelDuringTheSend(halvane::DrumS*& kits, int& note) {
        ASSERT_TRUE(state().drumEntries.setBytes(x3->drumEntries));
        ASSERT_NO_FATAL_FAILURE(selectCombination(0, 3));
        ASSERT_NO_FATAL_FAILURE(startSend());
        ASSERT_NO_FATAL_FAILURE(waitForTheFirstProgramWrite());
        window->tbarDrumkit->trigger();
        kits = forms().DrumS.get();
        ASSERT_TRUE(testsupport::activateAndWait(kits));
        note = state().DrumKitOffset + kits->HS->value();
        QSlider* level = kits->DrumH[0]->Level;
        level->setSliderDown(true);
        level->setSliderPosition(-10);
        level->setSliderDown(false);
        ASSERT_EQ(quint8(state().drumEntries.entry(note)[4]), 0xF6);
    }
    // The drum kit parameter change that sets `note`'s level to -10.
    static QByteArray kitLevelMinus10(int note) {
        return hex("F042303553").append('\0').append(char(note)).append(hex("03767FF7"));
    }
    // The X3 stores at A:00 what Halvane's bank holds there.
    void expectTheX3StoresTheBank() const {
        EXPECT_EQ(x3->combinations[0][0], state().combinationBanks.record(0, 0));
    }
};

// An edit of the current combination waits behind the loader's write: the X3 stores the
// combination as Halvane's bank holds it, and its edit buffer plays what the editor shows.
TEST_F(X3TransferGateTest, AnEditDuringTheSendReachesTheEditBufferAfterTheLoadersWrite) {
    const struct {
        const char* when;
        void (X3TransferGateTest::*wait)();
    } cases[] = {
        {"after the combination's dump", &X3TransferGateTest::waitForTheCombinationDump},
        {"while the programs go", &X3TransferGateTest::waitForTheFirstProgramWrite},
    };
    const QByteArray volumeUp = hex("F0423035" "41080039" "00F7");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        halvane::Combi* editor = openCombinationEditor();
        ASSERT_EQ(editor->InsVol[0]->text(), "56");
        ASSERT_NO_FATAL_FAILURE(startSend());
        ASSERT_NO_FATAL_FAILURE((this->*c.wait)());
        testsupport::clickArrow(editor->volp[0], QStyle::SC_ScrollBarAddLine);
        EXPECT_EQ(editor->InsVol[0]->text(), "57");
        ASSERT_NO_FATAL_FAILURE(waitForTheEnd());

        EXPECT_FALSE(beforeTheWrite().contains(volumeUp));
        EXPECT_TRUE(afterTheWrite().contains(volumeUp));
        for (const QByteArray& message : beforeTheWrite()) // the editor's activation waits too
            EXPECT_FALSE(message.startsWith(hex("F04230354E01"))) << message.toHex().toStdString();
        expectTheX3StoresTheBank();
        EXPECT_EQ(quint8(state().combinationBanks.record(0, 0)[kVolumeByte]), 56);
        EXPECT_EQ(quint8(x3->editCombination[kVolumeByte]), 57);
        EXPECT_EQ(editor->InsVol[0]->text(), "57");

        // The next round starts from CA 3 again.
        editor->hideForm();
        forms().CombiLoad.unload();
        state().combinationBanks.setRecord(0, 3, x3->combinations[0][3]);
        ASSERT_NO_FATAL_FAILURE(selectCombination(0, 3));
    }
}

// The combination library's audition during the send goes to the X3's edit buffer after the
// loader's write: the X3 stores CA 3 at A:00 as the bank says, and plays "Library 0".
TEST_F(X3TransferGateTest, AnAuditionDuringTheSendWaitsBehindTheLoadersWrite) {
    const QByteArray library = x3edit::renamed(x3->combinations[1][7], "Library 0");
    state().CombinationLibraryContents = {library};
    window->SSCommand1[0]->click();
    halvane::X3RecordLibraryWindow* combinations = forms().Lib_CB.get();
    ASSERT_TRUE(combinations->isVisible());
    ASSERT_NO_FATAL_FAILURE(startSend());
    ASSERT_NO_FATAL_FAILURE(waitForTheCombinationDump());
    clickCell(combinations->GridX, 1, 2);
    ASSERT_NO_FATAL_FAILURE(waitForTheEnd());

    const QByteArray audition = x3test::buildDump(0x49, false, library, 0);
    EXPECT_FALSE(beforeTheWrite().contains(audition));
    EXPECT_EQ(afterTheWrite().value(0), audition);
    expectTheX3StoresTheBank();
    EXPECT_EQ(x3->combinations[0][0].left(10), "CA 3      ");
    EXPECT_EQ(x3->editCombination, library);
    EXPECT_EQ(window->CombList->item(0)->text(), "00  CA 3      ");
}

// The mode buttons during the send change Halvane's mode at once and the X3's after the loader's
// write; a program chosen in program mode meanwhile is dropped once Halvane left that mode, so the
// X3 ends in the mode Halvane shows.
TEST_F(X3TransferGateTest, ModeButtonsWaitAndAChoiceOfAModeLeftMeanwhileIsDropped) {
    const struct {
        const char* leaveTo;
        QAction* AMAINButton;
        QByteArray modeMessage;
        int x3Mode;
    } cases[] = {
        {"combination mode", window->tbarCombis, hex("F04230354E0000F7"), 0},
        {"drum kit mode", window->tbarDrumkit, hex("F04230354E0600F7"), 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leaveTo);
        ASSERT_NO_FATAL_FAILURE(startSend());
        ASSERT_NO_FATAL_FAILURE(waitForTheFirstProgramWrite());
        window->tbarPrograms->trigger();
        ASSERT_TRUE(testsupport::clickListRow(window->ProgList, 5));
        c.AMAINButton->trigger();
        EXPECT_EQ(state().X3EditMode, c.x3Mode == 0 ? 1 : 3);
        ASSERT_NO_FATAL_FAILURE(waitForTheEnd());

        const QList<QByteArray> after = afterTheWrite();
        for (const QByteArray& message : beforeTheWrite())
            EXPECT_FALSE(message.startsWith(hex("F04230354E")) && message != hex("F04230354E0200F7") &&
                         message != hex("F04230354E0000F7"))
                << message.toHex().toStdString(); // only the loader's own mode changes
        EXPECT_EQ(after.value(0), hex("F04230354E0200F7"));
        EXPECT_TRUE(after.contains(c.modeMessage));
        EXPECT_FALSE(after.contains(hex("C00500"))) << "the program chosen in the mode left";
        EXPECT_EQ(x3->mode, c.x3Mode);
        expectTheX3StoresTheBank();

        forms().CombiLoad.unload();
        window->tbarCombis->trigger();
        ASSERT_NO_FATAL_FAILURE(selectCombination(0, 3));
    }
}

// Midi / "Send Current to X3" and the song setup (which puts the X3 into its sequencer mode) during
// the send reach the X3 after the loader's write, never between its dump and the write.
TEST_F(X3TransferGateTest, SendCurrentAndTheSongSetupWaitBehindTheLoadersWrite) {
    const struct {
        const char* what;
        std::function<void()> act;
        std::function<QByteArray()> message;
        qsizetype fromTheLoader; // the loader's own dump is the current combination
    } cases[] = {
        {"Send Current", [&] { window->mnuSendCurrent->trigger(); },
         [] { return x3test::buildDump(0x49, false, state().X3CurrentCombination, 0); }, 1},
        {"the song setup", [&] { window->tbarMulti->trigger(); }, [] { return hex("F04230354E0400F7"); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(startSend());
        ASSERT_NO_FATAL_FAILURE(waitForTheCombinationDump());
        c.act();
        const QByteArray expected = c.message();
        ASSERT_NO_FATAL_FAILURE(waitForTheEnd());
        EXPECT_EQ(beforeTheWrite().count(expected), c.fromTheLoader);
        EXPECT_TRUE(afterTheWrite().contains(expected));
        expectTheX3StoresTheBank();

        forms().CombiLoad.unload();
        forms().SeQe.unload();
        window->showForm();
        window->tbarCombis->trigger();
        ASSERT_NO_FATAL_FAILURE(selectCombination(0, 3));
    }
}

// The global editor's Send and Get and Card / "Request PCM Names" during the send reach the X3 after
// the loader's write, in the order made: the global dump changes the X3's globals, and the global
// setup asked for after it comes back as it was sent.
TEST_F(X3TransferGateTest, TheGlobalSetupAndTheCardNamesRequestWaitBehindTheLoadersWrite) {
    QAction* globals = window->Toolbar1Buttons.at(QStringLiteral("globals"));
    QTest::mouseClick(window->Toolbar1->widgetForAction(globals), Qt::LeftButton);
    halvane::glbKorg* editor = forms().glbKorg.get();
    ASSERT_TRUE(editor->isVisible());
    const QByteArray before = state().X3CurrentGlobal.bytes();
    ASSERT_NO_FATAL_FAILURE(startSend());
    ASSERT_NO_FATAL_FAILURE(waitForTheCombinationDump());
    testsupport::clickArrow(editor->mtc[0], QStyle::SC_ScrollBarAddLine); // master tune one cent up
    const QByteArray edited = state().X3CurrentGlobal.bytes();
    ASSERT_EQ(edited.mid(1), before.mid(1));
    ASSERT_EQ(quint8(edited[0]), quint8(before[0] + 1));
    ASSERT_NE(x3->global, edited); // an answer to Get before the dump would bring this back
    int namesTold = 0;
    QObject namesWatcher;
    halvane::stateChanges().listen(&namesWatcher, halvane::X3StateChange::CardNames,
                                   [&](auto) { ++namesTold; });
    editor->gsen->click();
    editor->Command1->click();
    window->mnuPcmNames->trigger();
    ASSERT_NO_FATAL_FAILURE(waitForTheEnd());

    const QByteArray globalDump = x3test::buildDump(0x51, true, edited);
    const QByteArray globalRequest = hex("F04230350E00F7");
    const QByteArray namesRequest = hex("F04230351F00F7");
    for (const QByteArray& message : beforeTheWrite())
        EXPECT_FALSE(message == globalDump || message == globalRequest || message == namesRequest)
            << message.toHex().toStdString();
    EXPECT_EQ(afterTheWrite().mid(0, 3), (QList<QByteArray>{globalDump, globalRequest, namesRequest}));
    EXPECT_EQ(x3->global, edited);
    expectTheX3StoresTheBank();
    // The answer to Get (which comes before the names) is the setup sent before it.
    ASSERT_TRUE(testsupport::waitUntil([&] { return namesTold > 0; }));
    EXPECT_EQ(state().X3CurrentGlobal.bytes(), edited);
    EXPECT_EQ(editor->mtc[0]->value(), qint8(edited[0]));
}

// A request for the current combination during the send is answered from the X3's edit buffer:
// it waits behind the loader's write, so the answer is the combination the loader stored at A:00
// and not one the send was about to replace.
TEST_F(X3TransferGateTest, ARequestForTheCurrentItemWaitsBehindTheLoadersWrite) {
    const struct {
        const char* what;
        std::function<QAction*()> item;
    } cases[] = {
        {"Midi / Get Current", [&] { return window->mnuGetCurrent; }},
        {"the combination editor's Receive Current", [&] { return openCombinationEditor()->mnuRec; }},
    };
    const QByteArray request = hex("F042303519F7");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QAction* item = c.item();
        ASSERT_NO_FATAL_FAILURE(startSend());
        ASSERT_NO_FATAL_FAILURE(waitForTheFirstProgramWrite());
        item->trigger();
        ASSERT_NO_FATAL_FAILURE(waitForTheEnd());
        ASSERT_TRUE(testsupport::waitUntil([&] { return x3->received().contains(request); }));
        testsupport::drainEvents();

        EXPECT_FALSE(beforeTheWrite().contains(request));
        EXPECT_EQ(afterTheWrite().count(request), 1);
        expectTheX3StoresTheBank();
        EXPECT_EQ(state().X3CurrentCombination, x3->combinations[0][0]);
        EXPECT_EQ(state().X3CurrentCombination, state().combinationBanks.record(0, 0));

        if (forms().Combi.isLoaded()) forms().Combi->hideForm();
        forms().CombiLoad.unload();
        state().combinationBanks.setRecord(0, 3, x3->combinations[0][3]);
        ASSERT_NO_FATAL_FAILURE(selectCombination(0, 3));
    }
}

// A combination chosen just before the send starts: the steps of its choice that had not gone out
// (the X3 into combination edit, the request, edit again) wait whole behind the loader's write, and
// the choice is made again there, on the place the send made current (A:00). Halvane's current
// combination is then what the X3's edit buffer holds, not an answer taken in the middle of the send.
TEST_F(X3TransferGateTest, AChoiceStillGoingWhenTheSendStartsWaitsWhole) {
    window->mnuCombiLoader->trigger();
    ASSERT_TRUE(testsupport::clickListRow(window->CombList, 7));
    ASSERT_NO_FATAL_FAILURE(startSend());
    ASSERT_NO_FATAL_FAILURE(waitForTheFirstProgramWrite());
    for (int tick = 0; tick < 4 && halvane::x3TransferTimers().Timer2->isActive(); ++tick)
        halvane::x3TransferTimers().Timer2_Timer();
    ASSERT_NO_FATAL_FAILURE(waitForTheEnd());
    runSelectionSequence();
    const QByteArray request = hex("F042303519F7");
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return afterTheWrite().contains(request) && state().X3CurrentCombination == x3->editCombination;
    }));

    for (const QByteArray& message : beforeTheWrite()) // only the loader's own mode changes
        EXPECT_FALSE(message == request || message == hex("F04230354E0100F7")) << message.toHex().toStdString();
    EXPECT_TRUE(afterTheWrite().contains(hex("C00000")));
    expectTheX3StoresTheBank();
    EXPECT_EQ(state().CurrentCombinationNumber, 0);
    EXPECT_EQ(x3->editCombination, x3->combinations[0][0]);
    EXPECT_EQ(state().X3CurrentCombination, x3->combinations[0][0]);
}

// The song setup open with its chooser on channel 1 (the X3's global channel) while the loader
// sends: its bank selects and program changes would choose the X3's edit buffer between a dump and
// the write that stores it. They wait behind the loader's last write, with the song setup's own mode
// change (its activation) before them, in the order made; the X3 stores what Halvane's banks hold
// and no message is shown. Closing then writes _x3.dat as the X3 stores.
TEST_F(X3TransferGateTest, TheSongSetupsMessagesWaitBehindTheLoadersWriteInTheOrderMade) {
    const auto cc = [](int controller, int value) { return x3main::shortMessage(0xB0, controller, value); };
    const struct {
        const char* what;
        void (X3TransferGateTest::*wait)();
        bool inTheChooser;
        std::function<void(halvane::SeQe*, halvane::SeqSel*)> act;
        QList<QByteArray> waiting; // the first channel messages that waited, as they reach the X3
    } cases[] = {
        {"Send ALL after the combination's dump",
         &X3TransferGateTest::waitForTheCombinationDump,
         false,
         [](halvane::SeQe* setup, halvane::SeqSel*) { QTest::mouseClick(setup->SnallC, Qt::LeftButton); },
         {cc(0, 0), cc(32, 0), x3main::shortMessage(0xC0, 0), cc(7, 100)}},
        {"A:07 chosen after the first program's dump",
         &X3TransferGateTest::waitForTheFirstProgramDump,
         true,
         [](halvane::SeQe*, halvane::SeqSel* chooser) {
             ASSERT_TRUE(testsupport::clickListRow(chooser->List1, 7));
         },
         {cc(0, 0), cc(32, 0), x3main::shortMessage(0xC0, 7)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window->tbarMulti->trigger();
        halvane::SeQe* setup = forms().SeQe.get();
        ASSERT_TRUE(testsupport::processEventsUntil([&] { return setup->isVisible(); }));
        QTest::mouseClick(setup->InsNam[0], Qt::LeftButton);
        halvane::SeqSel* chooser = forms().SeqSel.get();
        ASSERT_TRUE(testsupport::processEventsUntil([&] { return chooser->isVisible(); }));
        ASSERT_EQ(chooser->windowTitle(), "Program Select Chn: 1");
        ASSERT_NO_FATAL_FAILURE(startSend());
        ASSERT_NO_FATAL_FAILURE((this->*c.wait)());
        ASSERT_TRUE(testsupport::activateAndWait(setup)); // its activation puts the X3 into its mode
        if (c.inTheChooser) {
            ASSERT_TRUE(testsupport::activateAndWait(chooser));
        }
        c.act(setup, chooser);
        ASSERT_NO_FATAL_FAILURE(waitForTheEnd());

        const QByteArray songSetupMode = hex("F04230354E0400F7");
        for (const QByteArray& message : beforeTheWrite())
            EXPECT_FALSE(message.size() == 3 || message == songSetupMode) << message.toHex().toStdString();
        const QList<QByteArray> after = afterTheWrite();
        QList<QByteArray> channelMessages = after;
        channelMessages.removeIf([](const QByteArray& message) { return message.size() != 3; });
        EXPECT_EQ(channelMessages.mid(0, c.waiting.size()), c.waiting);
        EXPECT_LT(after.indexOf(songSetupMode), after.indexOf(c.waiting.first())) << "in the order made";
        EXPECT_NE(after.indexOf(songSetupMode), -1);
        expectTheX3StoresTheBank();
        EXPECT_EQ(x3->combinations[0][0].left(10), "CA 3      ");
        for (int number : {10, 11})
            EXPECT_EQ(x3->programs[0][number], state().programBanks.record(0, number)) << number;
        EXPECT_EQ(window->CombList->item(0)->text(), "00  CA 3      ");
        EXPECT_EQ(messages.texts(), QStringList{});

        forms().SeqSel.unload();
        forms().SeQe.unload();
        forms().CombiLoad.unload();
        window->showForm();
        window->tbarCombis->trigger();
        state().combinationBanks.setRecord(0, 3, x3->combinations[0][3]);
        ASSERT_NO_FATAL_FAILURE(selectCombination(0, 3));
    }
    window->mnuExit->trigger();
    testsupport::drainEvents();
    ASSERT_FALSE(forms().AMAIN.isLoaded());
    const QByteArray image = readHomeFile(QStringLiteral("_x3.dat"));
    ASSERT_EQ(image.size(), 61708);
    EXPECT_EQ(image.mid(200 * 164, 136), x3->combinations[0][0]);
    EXPECT_EQ(image.mid(10 * 164, 164), x3->programs[0][10]);
}

// An external keyboard played through Halvane during the send: its bank select and program change
// would choose the X3's edit buffer before the loader's write and wait behind it; its notes play at
// once.
TEST_F(X3TransferGateTest, ThePassThroughsProgramChoiceWaitsBehindTheLoadersWriteAndItsNotesPlay) {
    const std::shared_ptr<MidiioLib::VirtualMidiDevice> keys =
        midi->addDevice(QStringLiteral("Keys"), MidiioLib::VirtualMidiDevice::Input);
    forms().MIDI_IOI.unload();
    halvane::MIDI_IOI* ports = forms().MIDI_IOI.get();
    ports->showForm();
    const int keysEntry = ports->cbk->findText(QStringLiteral("Keys"));
    ASSERT_GE(keysEntry, 0);
    ports->cbk->setCurrentIndex(keysEntry);
    ports->ChKbd->click(); // "Activate"
    ASSERT_TRUE(testsupport::waitUntil([] { return halvane::x3Ports().MIDIkbd.state() == 2; }));
    ports->hideForm();
    ASSERT_NO_FATAL_FAILURE(selectCombination(0, 3));
    ASSERT_NO_FATAL_FAILURE(startSend());
    ASSERT_NO_FATAL_FAILURE(waitForTheCombinationDump());

    const QList<QByteArray> choice{x3main::shortMessage(0xB0, 0, 0), x3main::shortMessage(0xB0, 32, 0),
                                   x3main::shortMessage(0xC0, 0)};
    const QByteArray note = x3main::shortMessage(0x90, 60, 100);
    for (const QByteArray& message : choice)
        keys->sendToProgram(message);
    keys->sendToProgram(note);
    ASSERT_TRUE(testsupport::waitUntil([&] { return x3->received().contains(note); }));
    EXPECT_TRUE(halvane::X3TransferRuns(halvane::X3TransferKind::LoaderSend));
    ASSERT_NO_FATAL_FAILURE(waitForTheEnd());

    EXPECT_TRUE(beforeTheWrite().contains(note));
    EXPECT_EQ(afterTheWrite(), choice);
    expectTheX3StoresTheBank();
    EXPECT_EQ(x3->combinations[0][0].left(10), "CA 3      ");
    EXPECT_EQ(x3->editCombination, x3->combinations[0][0])
        << "chosen after the write, A:00 plays what it stores";
}

// The gate's table, sender by sender, during the loader's send: a message of each sender (one the
// X3 only notes) is handed to the gate after the loader's first program write. What passes reaches
// the X3 before the loader's last write, what waits after it, in the order made. Then the same with
// the X3's PROG button pressed before the send ends: what waited for combination mode is dropped,
// except the write and the kit change Halvane stored (made first here, so the edits after them are
// no part of their unit), which go in combination edit, the X3 put back into program mode after;
// what belongs to no mode goes as it is.
TEST_F(X3TransferGateTest, EachSenderWaitsOrPassesAsTheGatesTableSays) {
    enum Arrives { Before, After, Dropped };
    const auto noted = [](int n) { return hex("F04230357A").append(char(n)).append(char(0xF7)); };
    const auto channel16 = [](int n) { return x3main::shortMessage(0xBF, 80, n); };
    const struct {
        halvane::X3Sender sender;
        QByteArray message;
        Arrives held;
        Arrives afterProg;
    } rows[] = {
        {halvane::X3Sender::Write, noted(1), After, After},
        {halvane::X3Sender::KitChange, noted(2), After, After},
        {halvane::X3Sender::ItemEdit, noted(3), After, Dropped},
        {halvane::X3Sender::ModeChange, noted(4), After, Dropped},
        {halvane::X3Sender::CurrentRequest, noted(5), After, Dropped},
        {halvane::X3Sender::GlobalData, noted(6), After, After},
        {halvane::X3Sender::DumpRequest, noted(7), After, After},
        {halvane::X3Sender::SongSetup, channel16(8), After, Dropped},
        {halvane::X3Sender::PassThroughProgram, channel16(9), After, Dropped},
        {halvane::X3Sender::Play, channel16(10), Before, Before},
    };
    for (const bool progPressed : {false, true}) {
        SCOPED_TRACE(progPressed ? "PROG pressed" : "in combination mode");
        ASSERT_NO_FATAL_FAILURE(startSend());
        ASSERT_NO_FATAL_FAILURE(waitForTheFirstProgramWrite());
        for (const auto& row : rows)
            EXPECT_EQ(halvane::X3SendOrHold(row.message, row.sender), row.held == Before);
        if (progPressed) {
            x3->mode = 2;
            x3->send(hex("F04230354E0200F7"));
            ASSERT_TRUE(testsupport::waitUntil([] { return state().X3EditMode == halvane::X3EditModes::Program; }));
        }
        ASSERT_NO_FATAL_FAILURE(waitForTheEnd());

        QList<QByteArray> before, after;
        for (const auto& row : rows) {
            const Arrives arrives = progPressed ? row.afterProg : row.held;
            if (arrives == Before) before.append(row.message);
            if (arrives == After) after.append(row.message);
        }
        if (progPressed) {
            after.prepend(hex("F04230354E0100F7"));
            after.append(hex("F04230354E0200F7"));
        }
        QList<QByteArray> sentBefore = beforeTheWrite();
        sentBefore.removeIf([&](const QByteArray& m) { return !before.contains(m); });
        EXPECT_EQ(sentBefore, before);
        EXPECT_EQ(afterTheWrite(), after);
        expectTheX3StoresTheBank();

        forms().CombiLoad.unload();
        window->tbarCombis->trigger();
        state().combinationBanks.setRecord(0, 3, x3->combinations[0][3]);
        ASSERT_NO_FATAL_FAILURE(selectCombination(0, 3));
    }
}

// The joystick window's right-hand axis set to "32:BankSelLSB" during the send: its bank select would
// choose the X3's edit buffer between the loader's dump and write, so it waits behind the loader's
// last write, in order, as the pass-through's does; its other axis (pan) plays at once.
TEST_F(X3TransferGateTest, AJoysticksBankSelectWaitsBehindTheLoadersWriteAsThePassThroughsDoes) {
    halvane::jsk* joystick = forms().jsk.get();
    joystick->showForm();
    joystick->conh_Click();
    joystick->con->hidePopup();
    joystick->con->setCurrentIndex(32);
    emit joystick->con->activated(32);
    ASSERT_EQ(joystick->conh->text(), " RM: 32:BankSelLSB");
    ASSERT_NO_FATAL_FAILURE(startSend());
    ASSERT_NO_FATAL_FAILURE(waitForTheCombinationDump());
    joystick->Picture1_MouseMove(Qt::LeftButton | Qt::RightButton, 1000, 1560);
    joystick->Picture1_MouseMove(Qt::LeftButton | Qt::RightButton, 2549, 1);
    ASSERT_NO_FATAL_FAILURE(waitForTheEnd());

    const QList<QByteArray> bankSelects{x3main::shortMessage(0xB0, 32, 50), x3main::shortMessage(0xB0, 32, 127)};
    const QList<QByteArray> pans{x3main::shortMessage(0xB0, 10, 50), x3main::shortMessage(0xB0, 10, 127)};
    QList<QByteArray> before = beforeTheWrite();
    before.removeIf([](const QByteArray& message) { return message.size() != 3; });
    EXPECT_EQ(before, pans);
    EXPECT_EQ(afterTheWrite(), bankSelects);
    expectTheX3StoresTheBank();
    EXPECT_EQ(messages.texts(), QStringList{});
}

// The MIDI setup's Test during the loader's send and while a transmission is on the cable (at the
// cable's pace): its device inquiry waits behind the loader's last write, or follows the
// transmission on the cable, and its reply names the X3 in the window. Nothing is lost, the X3
// stores what the banks hold.
TEST_F(X3TransferGateTest, TheSetupWindowsTestDuringATransferLosesNothing) {
    x3->device()->setWirePaced(true);
    halvane::MIDI_IOI* setup = forms().MIDI_IOI.get();
    setup->showForm(); // its activation asks the X3 too
    ASSERT_TRUE(testsupport::waitUntil([&] { return !setup->Frame->title().isEmpty(); }));
    const QString named = setup->Frame->title();
    const auto pressTest = [&] {
        QTest::mouseClick(setup->Test_IO, Qt::LeftButton);
        EXPECT_EQ(setup->Frame->title(), "");
    };
    const auto expectNamed = [&] {
        ASSERT_TRUE(testsupport::waitUntil([&] { return setup->Frame->title() == named; }, kSendEnds));
    };
    {
        SCOPED_TRACE("the loader's send");
        ASSERT_NO_FATAL_FAILURE(startSend());
        ASSERT_NO_FATAL_FAILURE(waitForTheCombinationDump());
        pressTest();
        ASSERT_NO_FATAL_FAILURE(waitForTheEnd());
        ASSERT_NO_FATAL_FAILURE(expectNamed());
        EXPECT_FALSE(beforeTheWrite().contains(kTestButtonsInquiry));
        EXPECT_EQ(afterTheWrite(), QList<QByteArray>{kTestButtonsInquiry});
        expectTheX3StoresTheBank();
        forms().CombiLoad.unload();
    }
    {
        SCOPED_TRACE("a transmission on the cable");
        QByteArray file;
        ASSERT_NO_FATAL_FAILURE(transmitAFile(3125, file)); // a second on the cable
        x3->clearReceived();
        pressTest();
        ASSERT_NO_FATAL_FAILURE(expectNamed());
        // The setup window's activation as the transmit window goes asks once more.
        const QList<QByteArray> received = x3->received();
        ASSERT_GE(received.size(), 2);
        EXPECT_EQ(received.first(), file);
        for (const QByteArray& message : received.mid(1))
            EXPECT_EQ(message, kTestButtonsInquiry);
    }
    EXPECT_EQ(messages.texts(), QStringList{});
}

// The combination editor up during the send: a volume stepped there waits (with the editor's mode
// change) behind the loader's write. The X3's PROG button pressed before the send ends takes
// Halvane into program mode: what waited for combination mode is dropped, so the X3 stays in the
// mode its button chose, its combination edit buffer as the loader stored it.
TEST_F(X3TransferGateTest, WhatWaitedForAModeTheX3LeftMeanwhileIsDropped) {
    halvane::Combi* editor = openCombinationEditor();
    ASSERT_NO_FATAL_FAILURE(startSend());
    ASSERT_NO_FATAL_FAILURE(waitForTheFirstProgramWrite());
    testsupport::clickArrow(editor->volp[0], QStyle::SC_ScrollBarAddLine);
    ASSERT_EQ(editor->InsVol[0]->text(), "57");
    ASSERT_GT(state().InFlight.count<halvane::X3HeldUnit>(), 0) << "the volume waits";
    ASSERT_NO_FATAL_FAILURE(waitForTheCombinationDump());
    x3->mode = 2;
    x3->send(hex("F04230354E0200F7")); // its PROG button
    ASSERT_TRUE(testsupport::waitUntil([] { return state().X3EditMode == halvane::X3EditModes::Program; }));
    ASSERT_TRUE(halvane::X3TransferRuns(halvane::X3TransferKind::LoaderSend));
    ASSERT_NO_FATAL_FAILURE(waitForTheEnd());

    EXPECT_EQ(afterTheWrite(), QList<QByteArray>{});
    EXPECT_EQ(x3->mode, 2);
    EXPECT_EQ(quint8(x3->editCombination[kVolumeByte]), 56);
    expectTheX3StoresTheBank();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(messages.texts(), QStringList{});
}

// The X3's PROG button pressed during the send, after the user wrote into a combination place or a
// drum kit note (at the cable's pace): Halvane follows the X3 into program mode, and what Halvane
// had already stored still reaches the X3 whole after the loader's last write, put into the mode it
// was made in and then back into program mode. The X3 stores what Halvane's bank, list, kits and
// _x3.dat hold; no message.
TEST_F(X3TransferGateTest, AWriteHeldForAModeTheX3LeftReachesItWholeAfterTheSend) {
    x3->device()->setWirePaced(true);
    const QByteArray combinationEdit = hex("F04230354E0100F7");
    const QByteArray programPlay = hex("F04230354E0200F7");
    const QByteArray drumKitMode = hex("F04230354E0600F7");
    const auto pressProg = [&] {
        x3->mode = 2;
        x3->send(programPlay);
        ASSERT_TRUE(testsupport::waitUntil([] { return state().X3EditMode == halvane::X3EditModes::Program; }));
        ASSERT_TRUE(halvane::X3TransferRuns(halvane::X3TransferKind::LoaderSend));
    };
    const auto waitUntilTheX3Heard = [&](const QByteArray& last) {
        ASSERT_TRUE(testsupport::waitUntil([&] { return afterTheWrite().contains(last); }, kSendEnds));
        testsupport::drainEvents();
    };

    {
        SCOPED_TRACE("Paste + Write CA 3 on A:20");
        window->mnuPop_Open(window->CombList);
        window->mnuCS->trigger(); // Copy CA 3
        const QByteArray clipboard = state().CombinationClipboard;
        ASSERT_EQ(clipboard.left(10), "CA 3      ");
        ASSERT_EQ(x3->combinations[0][20].left(10), "CA 20     ");
        ASSERT_NO_FATAL_FAILURE(startSend());
        ASSERT_NO_FATAL_FAILURE(waitForTheFirstProgramWrite());
        ASSERT_TRUE(testsupport::clickListRow(window->CombList, 20));
        window->mnuPop_Open(window->CombList);
        ASSERT_EQ(window->mnuPW->text(), "&Paste + Write CA 3      ");
        window->mnuPW->trigger();
        EXPECT_EQ(window->CombList->item(20)->text(), "20  CA 3      ");
        ASSERT_NO_FATAL_FAILURE(pressProg());
        const QByteArray write = hex("F04230351A0014F7");
        ASSERT_NO_FATAL_FAILURE(waitForTheEnd());
        ASSERT_NO_FATAL_FAILURE(waitUntilTheX3Heard(programPlay));

        const QByteArray edited = state().combinationBanks.record(0, 20);
        EXPECT_EQ(edited.left(10), "CA 3      ");
        EXPECT_EQ(afterTheWrite(),
                  (QList<QByteArray>{combinationEdit, x3main::shortMessage(0xB0, 0, 0),
                                     x3main::shortMessage(0xB0, 32, 0), x3main::shortMessage(0xC0, 20),
                                     x3test::buildDump(0x49, false, clipboard, 0),
                                     x3test::buildDump(0x49, false, edited, 0), write, programPlay}));
        EXPECT_EQ(x3->combinations[0][20], edited);
        EXPECT_EQ(x3->mode, 2);
        EXPECT_EQ(state().X3EditMode, halvane::X3EditModes::Program);
        expectTheX3StoresTheBank();
        EXPECT_EQ(messages.texts(), QStringList{});
        forms().CombiLoad.unload();
        window->tbarCombis->trigger();
        EXPECT_EQ(window->CombList->item(20)->text(), "20  CA 3      ");
        testsupport::drainEvents();
    }
    {
        SCOPED_TRACE("the drum kit editor's strip 1 level dragged to -10");
        halvane::DrumS* kits = nullptr;
        int note = -1;
        ASSERT_NO_FATAL_FAILURE(dragAKitLevelDuringTheSend(kits, note));
        ASSERT_NE(state().drumEntries.bytes(), x3->drumEntries) << "nothing reached the X3 yet";
        ASSERT_NO_FATAL_FAILURE(pressProg());
        ASSERT_NO_FATAL_FAILURE(waitForTheEnd());
        ASSERT_NO_FATAL_FAILURE(waitUntilTheX3Heard(programPlay));

        const QList<QByteArray> after = afterTheWrite();
        ASSERT_GE(after.size(), 3);
        EXPECT_EQ(after.first(), drumKitMode);
        EXPECT_EQ(after.last(), programPlay);
        EXPECT_TRUE(after.contains(kitLevelMinus10(note)));
        EXPECT_EQ(x3->drumEntries, state().drumEntries.bytes());
        EXPECT_EQ(x3->mode, 2);
        expectTheX3StoresTheBank();
        EXPECT_EQ(messages.texts(), QStringList{});
    }
    forms().CombiLoad.unload();
    window->mnuExit->trigger();
    testsupport::drainEvents();
    ASSERT_FALSE(forms().AMAIN.isLoaded());
    const QByteArray image = readHomeFile(QStringLiteral("_x3.dat"));
    ASSERT_EQ(image.size(), 61708);
    EXPECT_EQ(image.mid(32800 + 20 * 136, 136), x3->combinations[0][20]);
}

// The combination editor's volume stepped during the send, then the write dialog writes the
// combination into A:07, and the X3's PROG button is pressed before the send ends. The write waited
// as one unit with the dump it stores: that unit reaches the X3 whole, in combination edit mode, and
// the X3 is put back into program mode. The volume made for the mode the X3 left is dropped like
// any edit of that mode: the dump the write stores carries it.
TEST_F(X3TransferGateTest, AWriteDialogsWriteHeldForAModeTheX3LeftGoesAsOneUnitAlone) {
    halvane::Combi* editor = openCombinationEditor();
    ASSERT_NO_FATAL_FAILURE(startSend());
    ASSERT_NO_FATAL_FAILURE(waitForTheFirstProgramWrite());
    testsupport::clickArrow(editor->volp[0], QStyle::SC_ScrollBarAddLine);
    ASSERT_EQ(editor->InsVol[0]->text(), "57");
    ASSERT_NO_FATAL_FAILURE(writeToBankAWithTheDialog(QStringLiteral("VOLUME 57"), 7));
    const QByteArray stored = state().combinationBanks.record(0, 7);
    ASSERT_EQ(stored.left(10), "VOLUME 57 ");
    ASSERT_EQ(quint8(stored[kVolumeByte]), 57);
    ASSERT_TRUE(halvane::X3TransferRuns(halvane::X3TransferKind::LoaderSend));
    const QByteArray programPlay = hex("F04230354E0200F7");
    x3->mode = 2;
    x3->send(programPlay); // its PROG button
    ASSERT_TRUE(testsupport::waitUntil([] { return state().X3EditMode == halvane::X3EditModes::Program; }));
    ASSERT_TRUE(halvane::X3TransferRuns(halvane::X3TransferKind::LoaderSend));
    ASSERT_NO_FATAL_FAILURE(waitForTheEnd());
    ASSERT_TRUE(testsupport::waitUntil([&] { return afterTheWrite().contains(programPlay); }, kSendEnds));

    EXPECT_EQ(afterTheWrite(), (QList<QByteArray>{hex("F04230354E0100F7"), x3test::buildDump(0x49, false, stored, 0),
                                                  hex("F04230351A0007F7"), programPlay}));
    EXPECT_EQ(x3->combinations[0][7], stored);
    EXPECT_EQ(x3->mode, 2);
    expectTheX3StoresTheBank();
    EXPECT_EQ(messages.texts(), QStringList{});
}

// The drum kit editor's strip 1 level dragged to -10 during the loader's send waits behind it, while
// the X3's panel sends its kits (0.6 s on its cable, at the cable's pace): the dump arrives whole
// while the change still waits, or is still arriving when the change goes out after the send.
// Either way the X3 applies the change to the kits it had dumped, and Halvane takes the dump with
// the change applied again: its kits, the editor and the X3 agree.
TEST_F(X3TransferGateTest, AKitChangeHeldBehindTheSendSurvivesTheX3sKitsDump) {
    x3->device()->setWirePaced(true);
    const struct {
        const char* when;
        bool dumpEndsDuringTheSend;
    } cases[] = {
        {"the dump arrives whole while the change waits", true},
        {"the change goes out while the dump arrives", false},
    };
    const QByteArray kitsAtStart = x3->drumEntries;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        x3->drumEntries = kitsAtStart;
        halvane::DrumS* kits = nullptr;
        int note = -1;
        ASSERT_NO_FATAL_FAILURE(dragAKitLevelDuringTheSend(kits, note));
        const QByteArray change = kitLevelMinus10(note);
        ASSERT_FALSE(x3->received().contains(change));

        // The X3's panel changed the next note: the dump taken brings it.
        const qsizetype otherLevel = (note + 1) * 14 + 4;
        x3->drumEntries[otherLevel] = char(quint8(x3->drumEntries[otherLevel]) ^ 0x01);
        const auto dumpTaken = [&] { return state().drumEntries.bytes()[otherLevel] == x3->drumEntries[otherLevel]; };
        bool dumpArrivingAsTheChangeCame = false;
        x3->onDrumParameter = [&](int, int, const QByteArray&) {
            dumpArrivingAsTheChangeCame = halvane::X3SysexInput().messageArriving();
        };
        if (!c.dumpEndsDuringTheSend) ASSERT_NO_FATAL_FAILURE(waitForX3([](const QByteArray& m) { return isWrite(m, 0x1A, 0, 0); }));
        x3->chunkSize = 256;
        x3->send(x3->drumKitsDump());
        x3->chunkSize = 0;
        if (c.dumpEndsDuringTheSend) {
            ASSERT_TRUE(testsupport::waitUntil(dumpTaken, kSendEnds));
            ASSERT_TRUE(halvane::X3TransferRuns(halvane::X3TransferKind::LoaderSend));
            EXPECT_EQ(quint8(state().drumEntries.entry(note)[4]), 0xF6);
        }
        ASSERT_NO_FATAL_FAILURE(waitForTheEnd());
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return x3->received().contains(change) && dumpTaken() && !halvane::X3SysexInput().messageArriving(); },
            kSendEnds));
        testsupport::drainEvents();
        x3->onDrumParameter = {};

        EXPECT_EQ(dumpArrivingAsTheChangeCame, !c.dumpEndsDuringTheSend);
        EXPECT_EQ(quint8(x3->drumEntries[note * 14 + 4]), 0xF6);
        EXPECT_EQ(state().drumEntries.bytes(), x3->drumEntries);
        EXPECT_EQ(kits->DrumH[0]->LevelP->text(), "-10");
        expectTheX3StoresTheBank();
        EXPECT_EQ(messages.texts(), QStringList{});

        forms().CombiLoad.unload();
        window->tbarCombis->trigger();
        testsupport::drainEvents();
    }
}

// The loader's Send while a transmission is still on the cable (at the cable's pace): its first
// message goes once the cable is free, and each next one 200 ms after the one before has left, so
// every write reaches the X3 with nothing of the send handed over behind it; the X3 stores the bank.
TEST_F(X3TransferGateTest, TheLoadersSpacingCountsFromWhenEachMessageHasLeftOnTheCable) {
    x3->device()->setWirePaced(true);
    QByteArray file;
    ASSERT_NO_FATAL_FAILURE(transmitAFile(9375, file)); // three seconds on the cable

    QStringList handedBehindAWrite;
    x3->onWriteArriving = [&](int function, int bank, int number) {
        const QByteArray handed = halvane::x3Ports().MidiOutX.lastSysex();
        if (!isWrite(handed, function, bank, number))
            handedBehindAWrite.append(QString::fromLatin1(handed.toHex()));
    };
    ASSERT_NO_FATAL_FAILURE(startSend());
    ASSERT_NO_FATAL_FAILURE(waitForTheEnd());
    x3->onWriteArriving = nullptr;

    EXPECT_TRUE(x3->received().contains(file));
    EXPECT_EQ(handedBehindAWrite, QStringList{});
    expectTheX3StoresTheBank();
    for (int number : {10, 11})
        EXPECT_EQ(x3->programs[0][number], state().programBanks.record(0, number)) << number;
    EXPECT_EQ(messages.texts(), QStringList{});
}

// The loader's messages as they reach the X3 at the cable's pace: each arrives 200 ms (400 ms
// across a spacer) after the one before has arrived, plus its own time on the cable, never sooner;
// a spacing counted from the hand-over or from the late report of a departure would show.
TEST_F(X3TransferGateTest, TheLoadersMessagesReachTheX3TwoHundredMillisecondsApartOnTheCable) {
    x3->device()->setWirePaced(true);
    QList<std::pair<QByteArray, int64_t>> arrivals;
    x3->onArrival = [&](const QByteArray& message) { arrivals.append({message, MidiioLib::steadyMicros()}); };
    ASSERT_NO_FATAL_FAILURE(startSend());
    ASSERT_NE(state().InFlight.find<halvane::X3LoaderSendRun>(), nullptr);
    const QList<QByteArray> queue = state().InFlight.find<halvane::X3LoaderSendRun>()->queue;
    ASSERT_NO_FATAL_FAILURE(waitForTheEnd());
    x3->onArrival = nullptr;

    QList<QByteArray> sent = queue;
    sent.removeAll(QByteArray());
    ASSERT_EQ(arrivals.size(), sent.size());
    qsizetype entry = queue.indexOf(sent.first());
    int64_t spacings = 0;
    for (qsizetype i = 1; i < arrivals.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(arrivals[i].first, sent[i]);
        // The entries from the one before to this one: a spacer adds its 200 ms.
        const qsizetype next = queue.indexOf(sent[i], entry + 1);
        const int64_t spacing = 200000 * (next - entry);
        entry = next;
        const int64_t onTheCable = MidiioLib::kWireMicrosPerByte * sent[i].size();
        spacings += spacing + onTheCable;
    }
    // The simulated X3 notes an arrival a turn of the cable's timer late, on a busy machine (many
    // sanitized tests at once) tens of milliseconds: a late note of one message makes the gap after
    // it look that much shorter, so the gaps are held to their floor together, from the first
    // arrival. Counted from a hand-over while the dump before was still on the cable, every gap
    // after a dump would be that dump's 50 to 60 ms short.
    const int64_t span = arrivals.last().second - arrivals.first().second;
    EXPECT_GE(span, spacings - 60000);
    // A machine shared by several builds lags each step a little; a spacing counted twice would add
    // its whole 200 ms to every gap.
    EXPECT_LT(span, spacings + 100000 * (arrivals.size() - 1));
    expectTheX3StoresTheBank();
}

// File / Exit during the send is refused with the loader's message: the send goes on to its last
// write, and closing afterwards writes _x3.dat with what the X3 stores, sending nothing after it.
TEST_F(X3TransferGateTest, ClosingDuringTheSendIsRefusedUntilItsLastWrite) {
    ASSERT_NO_FATAL_FAILURE(startSend());
    ASSERT_NO_FATAL_FAILURE(waitForTheFirstProgramWrite());
    ASSERT_TRUE(testsupport::clickListRow(window->CombList, 7)); // a choice that waits
    window->mnuExit->trigger();
    testsupport::drainEvents();
    EXPECT_EQ(messages.texts(), QStringList{halvane::X3ClosingWaitsText(halvane::X3TransferKind::LoaderSend)});
    // Closed, the rest of the test would press Exit on a window that is gone.
    ASSERT_TRUE(forms().AMAIN.isLoaded());
    EXPECT_TRUE(halvane::X3TransferRuns(halvane::X3TransferKind::LoaderSend));
    ASSERT_NO_FATAL_FAILURE(waitForTheEnd());
    expectTheX3StoresTheBank();
    EXPECT_TRUE(afterTheWrite().contains(hex("C00700"))) << "the choice made during the send";

    for (int tick = 0; tick < 4; ++tick)
        halvane::x3TransferTimers().Timer2_Timer();
    testsupport::drainEvents();
    x3->clearReceived();
    window->mnuExit->trigger();
    testsupport::drainEvents();
    EXPECT_FALSE(forms().AMAIN.isLoaded());
    EXPECT_FALSE(forms().MIDI_IOI.isLoaded());
    EXPECT_FALSE(halvane::X3PortsSetUp());
    EXPECT_EQ(x3->received(), QList<QByteArray>{});
    const QByteArray image = readHomeFile(QStringLiteral("_x3.dat"));
    ASSERT_EQ(image.size(), 61708);
    constexpr qsizetype kCombinationsA = 200 * 164;
    EXPECT_EQ(image.mid(kCombinationsA, 136), x3->combinations[0][0]);
}

// File / "New Bank" during the send changes Halvane's memory only, as at any other time: nothing
// more reaches the X3, which stores at A:00 the combination the loader stored there as it started,
// while Halvane's bank A holds the new bank (the same New Bank a moment after the send leaves the two
// as far apart).
TEST_F(X3TransferGateTest, ANewBankDuringTheSendChangesHalvanesMemoryOnly) {
    ASSERT_NO_FATAL_FAILURE(startSend());
    const QByteArray stored = state().combinationBanks.record(0, 0);
    ASSERT_EQ(stored.left(10), "CA 3      ");
    ASSERT_NE(state().InFlight.find<halvane::X3LoaderSendRun>(), nullptr);
    QList<QByteArray> send = state().InFlight.find<halvane::X3LoaderSendRun>()->queue;
    send.removeAll(QByteArray()); // the spacers reach no port
    ASSERT_NO_FATAL_FAILURE(waitForTheCombinationDump());
    window->mnuNewBank->trigger();
    EXPECT_EQ(state().combinationBanks.record(0, 0).left(10), "INIT COMBI");
    ASSERT_NO_FATAL_FAILURE(waitForTheEnd());

    EXPECT_EQ(x3->received(), send);
    EXPECT_EQ(x3->combinations[0][0], stored);
    for (int n = 0; n < 100; ++n)
        EXPECT_EQ(state().combinationBanks.record(0, n).left(10), "INIT COMBI") << n;
}

} // namespace

// Halvane says what runs: the loader's send, and an edit made meanwhile held behind it; once the
// send has ended, nothing runs and nothing is held.
TEST_F(X3TransferGateTest, WhatRunsNamesTheSendAndTheEditHeldBehindIt) {
    halvane::Combi* editor = openCombinationEditor();
    testsupport::drainEvents();
    ASSERT_TRUE(testsupport::waitUntil([] { return halvane::X3WhatRuns().idle(); }, kSendEnds));
    ASSERT_NO_FATAL_FAILURE(startSend());
    ASSERT_NO_FATAL_FAILURE(waitForTheCombinationDump());
    const qsizetype heldBefore = halvane::X3WhatRuns().heldSends;
    testsupport::clickArrow(editor->volp[0], QStyle::SC_ScrollBarAddLine);
    const halvane::X3RunningExchanges running = halvane::X3WhatRuns();
    EXPECT_EQ(running.transfer, halvane::X3TransferKind::LoaderSend);
    EXPECT_EQ(running.heldSends, heldBefore + 1);
    EXPECT_FALSE(running.idle());
    EXPECT_TRUE(running.names().contains(QStringLiteral("the combination loader's send")))
        << running.names().join(QStringLiteral(", ")).toStdString();
    ASSERT_NO_FATAL_FAILURE(waitForTheEnd());
    ASSERT_TRUE(testsupport::waitUntil([] { return halvane::X3WhatRuns().idle(); }, kSendEnds))
        << halvane::X3WhatRuns().names().join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(halvane::X3WhatRuns().heldSends, 0);
    EXPECT_TRUE(afterTheWrite().contains(hex("F0423035" "41080039" "00F7")));
}
