#include "velmora/midi/wschains_fixture.h"
#include "support/velmora/RequestsWaiting.h"

#include "velmora/midi/RequestChains.h"

#include "velmora/files/BankFiles.h"
#include "velmora/files/NameCacheFile.h"
#include "velmora/librarian/organiser_steps.h"
#include "velmora/librarian/WriteDialog.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace velmora;
using wschains::hexBytes;

namespace {

class PreloadChain : public wschains::ChainFixture {
protected:
    void SetUp() override {
        ChainFixture::SetUp();
        connectSynth(3);
        main = &openEditor();
    }
    // Midi / "Preload Card" / `item`, as the user picks it.
    void preloadCard(const QString& item) const {
        const auto find = [](QMenu* menu, const QString& text) -> QAction* {
            for (QAction* action : menu->actions())
                if (action->text() == text) return action;
            return nullptr;
        };
        QAction* card = find(main->mnuMidi, "Preload Card");
        ASSERT_TRUE(card && card->menu());
        QAction* bank = find(card->menu(), item);
        ASSERT_TRUE(bank);
        bank->trigger();
    }
    // A menu item of the main window, as the user picks it.
    void pick(QMenu* menu, const QString& text) const {
        for (QAction* action : menu->actions())
            if (action->text() == text) return action->trigger();
        ADD_FAILURE() << "no menu item " << text.toStdString();
    }
    // "Preload All Ram", its wait window clicked away as soon as it is up: the first request waits on.
    void startTheChainAndClickItsWindowAway() {
        testsupport::runLater(
            [] { QTest::mouseClick(velmora::forms().state->Panel1, Qt::LeftButton, {}, QPoint(1, 1)); });
        closeModalsLater();
        PreloadAllRam();
        testsupport::processEventsUntil([] { return !velmora::forms().state.isLoaded(); });
        ASSERT_EQ(takeReceived(), QList<QByteArray>{hexBytes("F0 42 33 28 1D 00 00 F7")});
    }
    // The chain's `bank` arrives; under the next step's wait window `meanwhile` happens, then Cancel.
    // Gives what reached the synthesizer from the bank's arrival until the window was up.
    QList<QByteArray> askedUnderTheNextWindow(const QByteArray& bank, const std::function<void()>& meanwhile = {}) {
        QList<QByteArray> asked;
        QTimer user;
        user.callOnTimeout([&] {
            if (!velmora::forms().state.isLoaded()) return;
            user.stop();
            asked = takeReceived();
            if (meanwhile) meanwhile();
            velmora::forms().state->Cancel->click();
        });
        user.start(1);
        arrive(bank);
        testsupport::processEventsUntil([&] { return !user.isActive(); });
        testsupport::processPendingEvents();
        return asked;
    }
    // Midi / Global Channel / `channel` (1 .. 16).
    void pickGlobalChannel(int channel) const { main->GlobalChannelItems[channel - 1]->trigger(); }
    // The user opens the wave sequence at directory position `index` from oscillator A's wave cell
    // and the wave selection's "Edit Wave Sequence".
    void openWaveSequence(int index) const {
        state().Osc[0].OscWaveIndex = index;
        state().waveosc[0] = state().WaveNames.entry(index);
        velmora::stateChanges().changed(velmora::StateChange::Patch);
        QTest::mouseClick(main->waveosc[0], Qt::LeftButton);
        QTest::mouseClick(velmora::forms().waveselect->SSCommand3, Qt::LeftButton);
        testsupport::drainEvents();
    }
    f1* main = nullptr;
};

struct ChainCase {
    WsModel model;
    QList<QByteArray> requests;
};

const QList<QByteArray> RamOneAndTwo{
    hexBytes("F0 42 33 28 1D 00 00 F7"), hexBytes("F0 42 33 28 1C 00 00 F7"),
    hexBytes("F0 42 33 28 0C 00 00 F7"), hexBytes("F0 42 33 28 1D 01 00 F7"),
    hexBytes("F0 42 33 28 1C 01 00 F7"), hexBytes("F0 42 33 28 0C 01 00 F7")};
const QList<QByteArray> RamThree{hexBytes("F0 42 33 28 1D 04 00 F7"), hexBytes("F0 42 33 28 1C 04 00 F7"),
                                 hexBytes("F0 42 33 28 0C 04 00 F7")};

void PrintTo(const ChainCase& c, std::ostream* out) {
    *out << "model " << int(c.model) << ", " << c.requests.size() << " requests";
}

std::string modelName(const ::testing::TestParamInfo<ChainCase>& info) {
    switch (info.param.model) {
    case WsModel::SR:
        return "SR";
    case WsModel::AD:
        return "AD";
    case WsModel::EX:
        return "EX";
    }
    return "other";
}

class WholeChain : public PreloadChain, public ::testing::WithParamInterface<ChainCase> {};

} // namespace

TEST(PreloadRequests, EachStepAsksForOneBankWithItsStatusText) {
    struct Case {
        int step;
        WsModel model;
        std::optional<PreloadRequest> expected;
    };
    const auto request = [](int function, int bank, const char* text, int next) {
        return PreloadRequest{QByteArray(1, char(function)), QByteArray(1, char(bank)), text, next};
    };
    const Case cases[] = {
        {1, WsModel::SR, request(0x1D, 0, "Requesting Dump - Performance Bn 1", 2)},
        {2, WsModel::SR, request(0x1C, 0, "Requesting Dump - Patch Bn 1", 3)},
        {3, WsModel::AD, request(0x0C, 0, "Requesting Dump - WavesSq Bn 1", 4)},
        {4, WsModel::EX, request(0x1D, 1, "Requesting Dump - Performance Bn 2", 5)},
        {5, WsModel::SR, request(0x1C, 1, "Requesting Dump - Patch Bn 2", 6)},
        {6, WsModel::SR, request(0x0C, 1, "Requesting Dump - WavesSq Bn 2", 7)},
        {6, WsModel::EX, request(0x0C, 1, "Requesting Dump - WavesSq Bn 2", 12)},
        {7, WsModel::AD, request(0x1D, 4, "Requesting Dump - Performance Bn 3", 8)},
        {8, WsModel::SR, request(0x1C, 4, "Requesting Dump - Patch Bn 3", 9)},
        {9, WsModel::SR, request(0x0C, 4, "Requesting Dump - WavesSq Bn 3", 12)},
        {7, WsModel::EX, std::nullopt},
        {0, WsModel::SR, std::nullopt},
        {10, WsModel::SR, std::nullopt},
        {11, WsModel::SR, std::nullopt},
        {12, WsModel::SR, std::nullopt},
        {13, WsModel::AD, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " model " << int(c.model));
        EXPECT_EQ(preloadRequest(c.step, c.model), c.expected);
    }
}

TEST_P(WholeChain, SendsEveryRequestInOrderAndEndsIdle) {
    setModel(GetParam().model);
    closeModalsLater();
    PreloadAllRam();
    // Each bank's answer asks for the next once its handling has returned.
    ASSERT_TRUE(testsupport::processEventsUntil(
        [] { return state().PreloadStep == PreloadChainOver && !velmora::forms().state.isLoaded(); }, 15000));

    EXPECT_EQ(takeReceived(), GetParam().requests);
    EXPECT_TRUE(state().TransferState.pending().empty());
    EXPECT_EQ(state().PreloadStep, PreloadChainOver);
    EXPECT_FALSE(velmora::forms().state.isLoaded());
    EXPECT_TRUE(main->Progress->isHidden());
    EXPECT_EQ(main->comboperf[1]->count(), 50);
    EXPECT_EQ(main->combopatch[2]->count(), 35);
    EXPECT_EQ(main->combopatch[3]->count(), GetParam().model == WsModel::EX ? 0 : 35);
    // The chain is over: a bank that arrives now asks for nothing more.
    arrive(wstest::patchBankDump(1));
    EXPECT_TRUE(takeReceived().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Models, WholeChain,
                         ::testing::Values(ChainCase{WsModel::SR, RamOneAndTwo + RamThree},
                                           ChainCase{WsModel::AD, RamOneAndTwo + RamThree},
                                           ChainCase{WsModel::EX, RamOneAndTwo}),
                         modelName);

TEST_F(PreloadChain, EachStepShowsItsTextAndTheWaitWindowSendsItsRequest) {
    synth->answering = false;
    for (int step = 1; step <= 9; ++step) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        const auto expected = preloadRequest(step, WsModel::SR);
        ASSERT_TRUE(expected);
        state().PreloadStep = step;
        state().TransferState = PendingRequests{};
        QString shownWhileWaiting;
        QStringList waitingWhileUp;
        testsupport::runLater([&] {
            shownWhileWaiting = main->stat[0]->text();
            waitingWhileUp = testsupport::requestsWaiting();
            velmora::forms().state.unload();
        });
        closeModalsLater();
        PreloadNextBank();
        testsupport::processPendingEvents();
        EXPECT_EQ(shownWhileWaiting, expected->statusText);
        EXPECT_EQ(takeReceived(), QList<QByteArray>{QByteArray("\xF0\x42\x33\x28") + expected->functionBytes +
                                                    expected->dataBytes + QByteArray("\x00\xF7", 2)});
        EXPECT_EQ(waitingWhileUp,
                  QStringList{QString::fromLatin1((expected->functionBytes + expected->dataBytes).toHex(' ').toUpper())});
        // The window closed: its request waits on for its bank, until Cancel would end it.
        ASSERT_EQ(state().TransferState.pending().size(), 1u);
        EXPECT_EQ(state().TransferState.pending()[0].asked, expected->functionBytes + expected->dataBytes);
        EXPECT_EQ(state().PreloadStep, expected->nextStep);
        state().TransferState.endUnderWaitWindow();
    }
}

// The user clicks the wait window while request `clicked` (1 .. 9) is awaited: the window only closes.
// The step waits on, and the bank that then arrives goes on with the chain, which asks for every bank
// to the end.
TEST_F(PreloadChain, AClickOnTheWaitWindowOnlyClosesItAndTheChainGoesOnWithTheBank) {
    synth->answering = false;
    const auto bankFor = [](const QByteArray& request) {
        const int bankCode = quint8(request[5]);
        const QByteArray number = QByteArray::number(bankCode);
        switch (quint8(request[4])) {
        case 0x1D:
            return wstest::performanceBankDump(bankCode, {"Perf of " + number}, 3);
        case 0x1C:
            return wstest::patchBankDump(bankCode, {"Patch of " + number}, 3);
        default:
            return wstest::waveSequenceBankDump(bankCode, {"Seq of " + number}, 3);
        }
    };
    const QList<QByteArray> chain = RamOneAndTwo + RamThree;

    for (int clicked = 1; clicked <= 9; ++clicked) {
        SCOPED_TRACE(testing::Message() << "click while request " << clicked << " is awaited");
        testsupport::emptyBankLists();
        takeReceived();
        state().PreloadStep = 0;
        state().TransferState = PendingRequests{};

        int answered = 0;
        bool closedByClick = false;
        QTimer synthesizer;
        synthesizer.callOnTimeout([&] {
            const QList<QByteArray> requests = synth->received();
            if (requests.size() <= answered) return;
            if (answered + 1 == clicked && !closedByClick) {
                // This bank comes once the window is gone.
                if (!velmora::forms().state.isLoaded()) return;
                QTest::mouseClick(velmora::forms().state->Panel1, Qt::LeftButton, {}, QPoint(1, 1));
                closedByClick = true;
                return;
            }
            synth->device().sendToProgram(bankFor(requests[answered++]));
        });
        synthesizer.start(1);
        closeModalsLater();
        PreloadAllRam();
        EXPECT_TRUE(testsupport::processEventsUntil([] {
            return state().PreloadStep == PreloadChainOver && !velmora::forms().state.isLoaded() &&
                   state().TransferState.pending().empty();
        }));
        synthesizer.stop();
        EXPECT_TRUE(closedByClick);
        EXPECT_EQ(takeReceived(), chain);
        EXPECT_TRUE(state().TransferState.pending().empty());
        EXPECT_EQ(main->comboperf[3]->count(), 50);
        EXPECT_EQ(main->combopatch[3]->count(), 35);
        EXPECT_EQ(main->stat[0]->text(), "WaveSequence Bank 3 Received...");
    }
}

// While request 3 (RAM 1's wave sequences) is awaited the synthesizer sends a performance and RAM 3's
// patch bank by itself. They are taken as dumps sent by themselves and the chain waits on, its wait
// window up: all nine requests go out, and RAM 3's patches end as the chain's answer has them.
TEST_F(PreloadChain, DumpsSentMeanwhileLeaveTheChainWaitingForItsOwnBank) {
    synth->answering = false;
    const auto bankFor = [](const QByteArray& request) {
        const int bankCode = quint8(request[5]);
        switch (quint8(request[4])) {
        case 0x1D:
            return wstest::performanceBankDump(bankCode, {"Asked For"}, 3);
        case 0x1C:
            return wstest::patchBankDump(bankCode, {"Asked For"}, 3);
        default:
            return wstest::waveSequenceBankDump(bankCode, {"Asked For"}, 3);
        }
    };
    const QByteArray performance =
        wstest::WsDumpBuilder::performance(1, 9, 3).name("Sent By Itself  ").message();
    const QByteArray ram3Patches = wstest::patchBankDump(4, {"Sent By Itself"}, 3);
    int answered = 0;
    bool sentByItself = false;
    bool waitedOn = false;
    QTimer synthesizer;
    synthesizer.callOnTimeout([&] {
        QList<QByteArray> requests = synth->received();
        // The dump requests only: the performance made current sends its selects too.
        requests.removeIf([](const QByteArray& message) { return quint8(message[4]) == 0x41; });
        if (requests.size() <= answered) return;
        if (answered == 2 && !sentByItself) {
            synth->device().sendToProgram(performance);
            synth->device().sendToProgram(ram3Patches);
            sentByItself = true;
            return;
        }
        if (answered == 2 && main->combopatch[3]->count() == 0) return; // not yet handled
        if (answered == 2) waitedOn = velmora::forms().state.isLoaded() && !state().TransferState.pending().empty();
        synth->device().sendToProgram(bankFor(requests[answered++]));
    });
    synthesizer.start(1);
    closeModalsLater();
    PreloadAllRam();
    EXPECT_TRUE(testsupport::processEventsUntil(
        [] { return state().PreloadStep == PreloadChainOver && !velmora::forms().state.isLoaded(); }));
    synthesizer.stop();
    testsupport::processPendingEvents();

    EXPECT_TRUE(waitedOn);
    // The performance is made current on the synthesizer as one it sent by itself.
    QList<QByteArray> expected = RamOneAndTwo + RamThree;
    expected.insert(3, hexBytes("F0 42 33 28 41 02 00 2B 39 00 F7"));
    expected.insert(4, hexBytes("F0 42 33 28 41 00 00 31 00 F7"));
    EXPECT_EQ(takeReceived(), expected);
    EXPECT_EQ(answered, 9);
    EXPECT_EQ(main->stat[0]->text(), "WaveSequence Bank 3 Received...");
    EXPECT_TRUE(state().TransferState.pending().empty());
    EXPECT_EQ(main->sper->text(), "Sent By Itself ");
    EXPECT_EQ(main->combopatch[3]->item(0)->text(), "00 Asked For       ");
    EXPECT_EQ(readHomeFile("Patch Bank 3.syx"), wstest::patchBankDump(4, {"Asked For"}, 3));
}

TEST_F(PreloadChain, CancelEndsTheChainAndABankArrivingLaterDoesNotStartItAgain) {
    synth->answering = false;
    testsupport::runLater([] { velmora::forms().state->Cancel->click(); });
    closeModalsLater();
    PreloadAllRam();
    testsupport::processPendingEvents();
    EXPECT_EQ(takeReceived(), QList<QByteArray>{hexBytes("F0 42 33 28 1D 00 00 F7")});
    EXPECT_EQ(state().PreloadStep, 0);
    EXPECT_TRUE(state().TransferState.pending().empty());

    arrive(wstest::performanceBankDump(0, {"Late"}, 3));
    testsupport::processPendingEvents();
    EXPECT_TRUE(takeReceived().isEmpty());
    EXPECT_FALSE(velmora::forms().state.isLoaded());
    // The bank itself is listed as any bank that arrives.
    EXPECT_EQ(main->comboperf[1]->item(0)->text(), "00 Late            ");
    EXPECT_EQ(main->stat[0]->text(), "Received...");
}

TEST_F(PreloadChain, AWrongLengthBankStopsTheChainAndTheWindowRunsOut) {
    synth->answering = false;
    bool waiting = false;
    testsupport::runLater([&] {
        QByteArray cut = wstest::performanceBankDump(0, {}, 3);
        cut.remove(100, 1);
        synth->device().sendToProgram(cut);
        testsupport::drainEvents();
        DumpWaitWindow& window = *velmora::forms().state.get();
        for (int tick = 0; tick <= DumpWaitWindow::TicksBeforeGivingUp; ++tick)
            window.Timer1Tick();
        waiting = velmora::forms().state.isLoaded();
        window.Cancel->click();
    });
    closeModalsLater();
    PreloadAllRam();
    testsupport::processPendingEvents();

    EXPECT_TRUE(waiting);
    EXPECT_EQ(main->stat[0]->text(), "Dump not received");
    EXPECT_EQ(takeReceived().size(), 1);
    EXPECT_EQ(main->comboperf[1]->count(), 0);
    EXPECT_EQ(state().PreloadStep, 0);
}

TEST_F(PreloadChain, AStepWithoutARequestSendsNothingAndEndsTheChain) {
    struct Case {
        int step;
        int stepAfter;
    };
    const Case cases[] = {{12, 12}, {0, 0}, {10, 0}, {13, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step);
        state().PreloadStep = c.step;
        state().TransferState = PendingRequests{};
        const int waiting = state().TransferState.awaitAnyAnswer(recorded("asker"));
        PreloadNextBank();
        testsupport::processPendingEvents();
        EXPECT_TRUE(takeReceived().isEmpty());
        EXPECT_FALSE(velmora::forms().state.isLoaded());
        EXPECT_EQ(state().PreloadStep, c.stepAfter);
        // The chain's end ends no request: what was asked ends when its answer is handed to it.
        ASSERT_EQ(state().TransferState.pending().size(), 1u);
        EXPECT_EQ(state().TransferState.pending()[0].id, waiting);
    }
}

// A bank asked for saving under the wait window: Cancel ends the request, and the bank that still
// comes is shown as one the synthesizer sent by itself. A window that ran out and was clicked away
// only closed: the save waits on, and the bank that comes goes to its save dialog.
TEST_F(PreloadChain, ABankAskedForSavingEndsWithCancelAndWaitsOnWhenItsWindowIsClickedAway) {
    enum class End { Cancel, RunOutAndClick };
    for (const End end : {End::Cancel, End::RunOutAndClick}) {
        SCOPED_TRACE(end == End::Cancel ? "cancel" : "run out and click");
        synth->answering = false;
        files.requests.clear();
        bool saveWaitedAfterTheWindowsTime = false;
        testsupport::runLater([&] {
            DumpWaitWindow& window = *velmora::forms().state.get();
            if (end == End::Cancel) {
                window.Cancel->click();
            } else {
                for (int tick = 0; tick <= DumpWaitWindow::TicksBeforeGivingUp; ++tick)
                    window.Timer1Tick();
                saveWaitedAfterTheWindowsTime = testsupport::aSaveWaits();
                QTest::mouseClick(window.Panel1, Qt::LeftButton, {}, QPoint(1, 1));
            }
        });
        closeModalsLater();
        // Shows the wait window, which sends it.
        Ask({.functionBytes = hexBytes("1C"),
             .dataBytes = hexBytes("01"),
             .answered = SaveArrivedBank,
             .saves = true,
             .wait = RequestWait::DumpWaitWindow});
        testsupport::processEventsUntil([] { return !velmora::forms().state.isLoaded(); });
        if (end == End::RunOutAndClick) {
            // A bank asked for saving waits out its own silence past the window's time.
            EXPECT_TRUE(saveWaitedAfterTheWindowsTime);
            EXPECT_EQ(state().TransferState.pending().size(), 1u);
        } else {
            EXPECT_TRUE(state().TransferState.pending().empty());
        }

        const QString path = homeFile("bank asked for.syx");
        if (end == End::RunOutAndClick) files.queueChoice(path);
        arrive(wstest::patchBankDump(1, {}, 3));
        if (end == End::Cancel) {
            EXPECT_TRUE(files.requests.empty());
            EXPECT_EQ(main->stat[0]->text(), " received...");
        } else {
            EXPECT_EQ(files.requests.size(), 1u);
            EXPECT_EQ(readHomeFile("bank asked for.syx"), wstest::patchBankDump(1, {}, 3));
        }
        EXPECT_EQ(main->combopatch[2]->count(), 35);
        EXPECT_TRUE(state().TransferState.pending().empty());
        velmora::state().combopatch[2].clear();
    }
}

// "Preload All Ram" asked while a patch bank the user sends from a file goes out (some 9.5 s on the
// cable): the wait window's request waits behind the bank in the program's output, and the window's
// 12 s count from when the request has left. However long the window ticks behind the bank, it says
// "Dump not received" only after 12 s more.
TEST_F(PreloadChain, TheWaitWindowsTwelveSecondsCountFromWhenItsRequestHasLeft) {
    synth->answering = false;
    sendAPatchBankFromAFile(*main);
    ASSERT_FALSE(synth->device().cableFromProgramIdle());
    takeReceived();
    testsupport::HandTickedTimers held;
    held.holdTimersOfEvery<DumpWaitWindow>();
    const QByteArray request = hexBytes("F0 42 33 28 1D 00 00 F7");
    struct {
        bool leftBehindTheBank = true;
        QString statusBehindTheBank, statusAfterTwelveSeconds, statusAfterThat;
        int progressBehindTheBank = -1, progressAfterTwelveSeconds = -1;
    } seen;
    testsupport::runLater([&] {
        DumpWaitWindow& window = *velmora::forms().state.get();
        for (int tick = 0; tick <= DumpWaitWindow::TicksBeforeGivingUp; ++tick)
            window.Timer1Tick();
        seen.leftBehindTheBank = synth->received().contains(request);
        seen.statusBehindTheBank = main->stat[0]->text();
        seen.progressBehindTheBank = main->Progress->value();
        testsupport::processEventsUntil([&] { return synth->received().contains(request); }, 30000);
        testsupport::drainEvents();
        for (int tick = 0; tick < DumpWaitWindow::TicksBeforeGivingUp; ++tick)
            window.Timer1Tick();
        seen.statusAfterTwelveSeconds = main->stat[0]->text();
        seen.progressAfterTwelveSeconds = main->Progress->value();
        window.Timer1Tick();
        seen.statusAfterThat = main->stat[0]->text();
        window.Cancel->click();
    });
    closeModalsLater();
    pick(main->mnuMidi, "Preload All Ram");
    testsupport::processEventsUntil([] { return !velmora::forms().state.isLoaded(); });

    EXPECT_FALSE(seen.leftBehindTheBank);
    EXPECT_NE(seen.statusBehindTheBank, "Dump not received");
    EXPECT_EQ(seen.progressBehindTheBank, 0);
    EXPECT_NE(seen.statusAfterTwelveSeconds, "Dump not received");
    EXPECT_EQ(seen.progressAfterTwelveSeconds, DumpWaitWindow::TicksBeforeGivingUp);
    EXPECT_EQ(seen.statusAfterThat, "Dump not received");
    EXPECT_EQ(takeReceived().count(request), 1);
}

namespace {

// Midi / "Preload Card": the menu item, the request it sends and the bank the card answers with.
struct CardBank {
    const char* item;
    const char* request;
    QByteArray bank;
    const char* file;
    const char* status; // the main window's status once the bank is in
};

void PrintTo(const CardBank& card, std::ostream* out) {
    *out << card.item;
}

const CardBank CardBanks[] = {
    {"Performance Bank", "F0 42 33 28 1D 03 00 F7", wstest::performanceBankDump(3, {"Card One"}, 3),
     "Performance Bank RC.syx", "Received..."},
    {"Patch Bank", "F0 42 33 28 1C 03 00 F7", wstest::patchBankDump(3, {"Card One"}, 3), "Patch Bank RC.syx",
     " received..."},
    {"WaveSeq Bank", "F0 42 33 28 0C 03 00 F7", wstest::waveSequenceBankDump(3, {"Card One"}, 3),
     "WaveSequence Bank RC.syx", "WaveSequence Card Bank Received..."},
};

class CardBankWhileAWriteWaits : public PreloadChain, public testing::WithParamInterface<CardBank> {};

std::string cardBankName(const testing::TestParamInfo<CardBank>& info) {
    return QString::fromLatin1(info.param.item).remove(u' ').toStdString();
}

} // namespace

// A write still waits for the synthesizer's YES when the user asks for a card bank: the card bank
// that arrives ends the wait for it, and the write, still waiting, names its location once confirmed.
TEST_P(CardBankWhileAWriteWaits, TheCardBankEndsItsOwnWaitAndTheWriteWaitsOn) {
    const CardBank& card = GetParam();
    setModel(WsModel::AD);
    state().bnk1 = "1";
    state().pnk1 = "03";
    state().sper = "Choir";
    velmora::stateChanges().changed(velmora::StateChange::Performance);
    synth->answering = false;
    testsupport::runLater([] {
        writec& dialog = *velmora::forms().writec.get();
        dialog.Combo1->setCurrentIndex(9); // "1-09 "
        dialog.oks->click();
    });
    closeModalsLater();
    WritePerformanceToWs();
    testsupport::processPendingEvents();
    // Nothing of the edit buffer was heard in this run: the name shown goes there first.
    ASSERT_EQ(takeReceived(), (QList<QByteArray>{hexBytes("F0 42 33 28 41 03 00") + QByteArray("Choir").leftJustified(15) +
                                                     hexBytes("00 F7"),
                                                 hexBytes("F0 42 33 28 1A 00 09 00 F7")}));

    synth->answering = true;
    synth->setReply(hexBytes(card.request).mid(4, 2), card.bank);
    QString statusWhileWaitedOn;
    testsupport::runLater([&] {
        // Should the wait window stay after its bank, it would wait its whole time.
        testsupport::processEventsUntil(
            [&] { return !velmora::forms().state.isLoaded() || QFile::exists(homeFile(card.file)); });
        testsupport::processPendingEvents();
        if (!velmora::forms().state.isLoaded()) return;
        for (int tick = 0; tick <= DumpWaitWindow::TicksBeforeGivingUp; ++tick)
            velmora::forms().state->Timer1Tick();
        statusWhileWaitedOn = main->stat[0]->text();
        velmora::forms().state.unload();
    });
    preloadCard(card.item);
    testsupport::processPendingEvents();

    EXPECT_EQ(statusWhileWaitedOn, "");
    EXPECT_EQ(takeReceived(), QList<QByteArray>{hexBytes(card.request)});
    EXPECT_FALSE(velmora::forms().state.isLoaded());
    EXPECT_EQ(main->stat[0]->text(), QString::fromLatin1(card.status));
    EXPECT_EQ(readHomeFile(card.file), card.bank);
    EXPECT_TRUE(testsupport::aWriteWaits());

    arrive(wstest::statusReply(0x21, 3));
    EXPECT_EQ(main->pnk1->text(), "09");
    ASSERT_TRUE(main->comboperf[1]->currentItem());
    EXPECT_EQ(main->comboperf[1]->currentItem()->text(), "09 Choir          ");
}

INSTANTIATE_TEST_SUITE_P(Kinds, CardBankWhileAWriteWaits, testing::ValuesIn(CardBanks), cardBankName);

// A bank the synthesizer sends by itself while a card bank is asked for is listed, and the wait goes
// on for the card's bank.
TEST_F(PreloadChain, TheCardBankWaitOutlastsABankSentMeanwhile) {
    synth->answering = false;
    const QByteArray ramOnePatches = wstest::patchBankDump(0, {"Sent By Itself"}, 3);
    const QByteArray cardPatches = wstest::patchBankDump(3, {"Card One"}, 3);
    bool waitedOn = false;
    testsupport::runLater([&] {
        arrive(ramOnePatches);
        waitedOn = velmora::forms().state.isLoaded();
        arrive(cardPatches);
    });
    closeModalsLater();
    preloadCard("Patch Bank");
    testsupport::processPendingEvents();

    EXPECT_TRUE(waitedOn);
    EXPECT_EQ(takeReceived(), QList<QByteArray>{hexBytes("F0 42 33 28 1C 03 00 F7")});
    EXPECT_FALSE(velmora::forms().state.isLoaded());
    EXPECT_EQ(main->combopatch[1]->item(0)->text(), "00 Sent By Itself  ");
    EXPECT_EQ(main->combopatch[12]->item(0)->text(), "00 Card One        ");
    EXPECT_TRUE(state().TransferState.pending().empty());
}

// "Preload All Ram" on the EX: the user clicks the wait window away, which only closes it, and,
// while the first bank is still on its way, writes the current performance to RAM 2 05. The bank
// goes on with the chain (its next request goes out under a new wait window), and the write,
// confirmed meanwhile, names its slot. Cancel then ends the chain.
TEST_F(PreloadChain, AWriteMadeAfterTheChainWasClickedAwayNamesItsSlot) {
    setModel(WsModel::EX);
    state().bnk1 = "1";
    state().pnk1 = "03";
    state().sper = "Choir";
    velmora::stateChanges().changed(velmora::StateChange::Performance);
    synth->answering = false;
    for (int n = 0; n < 50; ++n)
        testsupport::addBankListEntry(main->comboperf[2],
                                      QStringLiteral("%1 Perf %1").arg(n, 2, 10, QChar('0')));
    ASSERT_NO_FATAL_FAILURE(startTheChainAndClickItsWindowAway());

    testsupport::runLater([] {
        writec& dialog = *velmora::forms().writec.get();
        for (int i = 0; i < dialog.Combo1->count(); ++i)
            if (dialog.Combo1->itemText(i).startsWith("2-05")) dialog.Combo1->setCurrentIndex(i);
        dialog.oks->click();
    });
    WritePerformanceToWs();
    testsupport::processPendingEvents();
    // Nothing of the edit buffer was heard in this run: the name shown goes there first.
    ASSERT_EQ(takeReceived(), (QList<QByteArray>{hexBytes("F0 42 33 28 41 03 00") + QByteArray("Choir").leftJustified(15) +
                                                     hexBytes("00 F7"),
                                                 hexBytes("F0 42 33 28 1A 01 05 00 F7")}));

    // Under the next step's wait window: what it asked, the write's confirmation, then Cancel.
    EXPECT_EQ(askedUnderTheNextWindow(wstest::performanceBankDump(0, {"Asked For"}, 3),
                                      [this] { arrive(wstest::statusReply(0x21, 3)); }),
              QList<QByteArray>{hexBytes("F0 42 33 28 1C 00 00 F7")});
    EXPECT_FALSE(velmora::forms().state.isLoaded());
    EXPECT_EQ(state().PreloadStep, 0);
    EXPECT_EQ(main->comboperf[1]->item(0)->text(), "00 Asked For       ");
    EXPECT_EQ(main->bnk1->text(), "2");
    EXPECT_EQ(main->pnk1->text(), "05");
    EXPECT_EQ(main->comboperf[2]->item(5)->text(), "05 Choir          ");
    EXPECT_TRUE(state().TransferState.pending().empty());
}

// The user clicks the chain's wait window away and goes to the multiset selection (Mode / Edit
// Multisets, OK), which puts the Wavestation in multiset mode; then the chain's bank comes. The next
// step's wait window comes up over the selection, which returns the Wavestation to performance mode
// as it loses the focus: the window still asks for the next bank, not for that mode a second time.
TEST_F(PreloadChain, TheNextStepAsksForItsBankOverAWindowThatSendsAsItLosesTheFocus) {
    synth->answering = false;
    ASSERT_NO_FATAL_FAILURE(startTheChainAndClickItsWindowAway());

    pick(main->mnuMode, "Edit Multisets");
    QTest::mouseClick(velmora::forms().multi->ok, Qt::LeftButton);
    testsupport::processPendingEvents();
    const QList<QByteArray> opening = takeReceived();
    ASSERT_FALSE(opening.isEmpty());
    ASSERT_EQ(opening.last(), hexBytes("F0 42 33 28 41 04 00 2B 32 00 F7"));

    EXPECT_EQ(askedUnderTheNextWindow(wstest::performanceBankDump(0, {"Asked For"}, 3)),
              (QList<QByteArray>{hexBytes("F0 42 33 28 41 04 00 2B 31 00 F7"), hexBytes("F0 42 33 28 1C 00 00 F7")}));
    EXPECT_EQ(main->comboperf[1]->item(0)->text(), "00 Asked For       ");
    EXPECT_TRUE(state().TransferState.pending().empty());
    velmora::forms().mulsel.unload();
    velmora::forms().multi.unload();
}

// The wave-sequence editor asks for RAM 1's sequences (S:01:05) and gets nothing: Velmora is on
// global channel 1 while the Wavestation listens on 4, or the Wavestation was switched on late. Once
// that request has ended (the channel put right, or eight seconds of silence), "Preload All Ram"
// gets every bank: the editor's old request takes none of the chain's.
TEST_F(PreloadChain, AnEditorRequestLeftUnansweredTakesNoBankOfALaterPreload) {
    setModel(WsModel::SR);
    enum class End { ChannelPutRight, Silence };
    for (const End end : {End::ChannelPutRight, End::Silence}) {
        SCOPED_TRACE(end == End::Silence ? "silence" : "channel");
        testsupport::emptyBankLists();
        velmora::forms().waveseq.unload();
        state().OpenWaveSequenceBank = -1;
        if (end == End::ChannelPutRight)
            pickGlobalChannel(1);
        else
            synth->answering = false;
        takeReceived();
        openWaveSequence(484 + 5);
        ASSERT_TRUE(velmora::forms().waveseq.isLoaded());
        const QByteArray editorRequest =
            end == End::ChannelPutRight ? hexBytes("F0 42 30 28 0C 00 00 F7") : hexBytes("F0 42 33 28 0C 00 00 F7");
        ASSERT_TRUE(takeReceived().contains(editorRequest));
        if (end == End::ChannelPutRight) {
            pickGlobalChannel(4);
        } else {
            for (int second = 0; second < RequestSilentSeconds; ++second)
                RequestSilenceTick();
            synth->answering = true;
        }
        closeModalsLater();
        pick(main->mnuMidi, "Preload All Ram");
        EXPECT_TRUE(testsupport::processEventsUntil(
            [] { return state().PreloadStep == PreloadChainOver && !velmora::forms().state.isLoaded(); }));
        QList<QByteArray> requests = takeReceived();
        requests.removeIf([](const QByteArray& message) { return quint8(message[4]) == 0x41; });
        EXPECT_EQ(requests, RamOneAndTwo + RamThree);
        EXPECT_EQ(main->stat[0]->text(), "WaveSequence Bank 3 Received...");
        EXPECT_EQ(main->comboperf[3]->count(), 50);
        EXPECT_EQ(main->combopatch[3]->count(), 35);
        EXPECT_TRUE(state().TransferState.pending().empty());
        synth->answering = true;
    }
}

namespace {

// A bank asked for without a wait window of its own, waiting when "Preload All Ram" starts.
struct AskedMeanwhile {
    const char* what;
    QByteArray request;
    bool save;
};

} // namespace

// A bank asked for elsewhere (the organiser's "Save Bank to HD" of RAM 2, the wave-sequence editor's
// RAM 1 for S:01:05) is still on its way when "Preload All Ram" starts. The Wavestation answers in
// the order it was asked, so that bank comes while the chain's first request waits under its window:
// it does what it was asked for, and the chain's window stays up for the chain's own bank, which
// goes on to the end.
TEST_F(PreloadChain, ABankAskedForWithoutAWaitWindowLeavesTheChainsWindowUp) {
    setModel(WsModel::SR);
    const AskedMeanwhile cases[] = {
        {"organiser's Save Bank to HD", hexBytes("F0 42 33 28 1D 01 00 F7"), true},
        {"wave-sequence editor", hexBytes("F0 42 33 28 0C 00 00 F7"), false},
    };
    for (const AskedMeanwhile& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::emptyBankLists();
        velmora::forms().waveseq.unload();
        velmora::forms().util.unload();
        state().OpenWaveSequenceBank = -1;
        state().PreloadStep = 0;
        files.requests.clear();
        synth->answering = false;
        takeReceived();
        const bool save = c.save;
        if (save) {
            util& organiser = organisersteps::openOrganiser(*main);
            organisersteps::click(organiser.sor[1]);
            files.queueChoice(homeFile("ram2.syx"));
            organisersteps::click(organiser.duod);
        } else {
            openWaveSequence(484 + 5);
            state().WaveStartStep = 0;
        }
        const auto dumpRequests = [this] {
            QList<QByteArray> sent = synth->received();
            sent.removeIf([](const QByteArray& message) { return quint8(message[4]) == 0x41; });
            return sent;
        };
        ASSERT_EQ(dumpRequests(), QList<QByteArray>{c.request});

        // The Wavestation answers each request in turn, the earlier one first.
        int answered = 0;
        bool chainWaitedOn = false;
        QTimer synthesizer;
        synthesizer.callOnTimeout([&] {
            const QList<QByteArray> requests = dumpRequests();
            if (requests.size() <= answered) return;
            if (answered == 1 && !chainWaitedOn) {
                // Once the first bank has been handled the chain still waits for its own.
                if (testsupport::requestsWaiting().contains(QString::fromLatin1(c.request.mid(4, 2).toHex(' ').toUpper())))
                    return;
                chainWaitedOn = velmora::forms().state.isLoaded();
                if (!chainWaitedOn) return;
            }
            const QByteArray& request = requests[answered++];
            const int bankCode = quint8(request[5]);
            switch (quint8(request[4])) {
            case 0x1D:
                return synth->device().sendToProgram(wstest::performanceBankDump(bankCode, {"Asked For"}, 3));
            case 0x1C:
                return synth->device().sendToProgram(wstest::patchBankDump(bankCode, {"Asked For"}, 3));
            default:
                return synth->device().sendToProgram(wstest::waveSequenceBankDump(bankCode, {"Asked For"}, 3));
            }
        });
        synthesizer.start(1);
        closeModalsLater();
        pick(main->mnuMidi, "Preload All Ram");
        EXPECT_TRUE(testsupport::processEventsUntil(
            [] { return state().PreloadStep == PreloadChainOver && !velmora::forms().state.isLoaded(); }));
        synthesizer.stop();
        testsupport::processPendingEvents();

        EXPECT_TRUE(chainWaitedOn);
        EXPECT_EQ(dumpRequests(), QList<QByteArray>{c.request} + RamOneAndTwo + RamThree);
        EXPECT_EQ(main->stat[0]->text(), "WaveSequence Bank 3 Received...");
        EXPECT_EQ(main->comboperf[3]->count(), 50);
        EXPECT_TRUE(state().TransferState.pending().empty());
        if (save) {
            ASSERT_EQ(files.requests.size(), 1u);
            EXPECT_EQ(readHomeFile("ram2.syx"), wstest::performanceBankDump(1, {"Asked For"}, 3));
        } else {
            // The editor took its sequence (its start step, counted from 1).
            EXPECT_TRUE(files.requests.empty());
            EXPECT_EQ(state().WaveStartStep, 1);
        }
    }
}
