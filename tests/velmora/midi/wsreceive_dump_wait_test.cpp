#include "velmora/midi/wsreceive_fixture.h"

#include "support/common/HeadlessWindow.h"
#include "support/velmora/WsDumpBuilder.h"
#include "velmora/midi/RequestChains.h"

#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace velmora;
using wstest::bytes;

namespace {

class DumpWaitTest : public wsreceive::ReceiveFixture {
protected:
    DumpWaitWindow& waitWindow() { return *velmora::forms().state.get(); }
    // The preload chain's request for patch bank RAM 3, under the wait window.
    static Request preloadStep() {
        return {.functionBytes = bytes({0x1C}),
                .dataBytes = bytes({0x04}),
                .answered = PreloadBankArrived,
                .wait = RequestWait::DumpWaitWindow};
    }
    // Shows the window for the request for patch bank RAM 3, as it is shown, and runs `whileUp`
    // once the window has sent it; then closes the window if it is still up.
    void waitForBankRequest(const std::function<void()>& whileUp) {
        testsupport::runLater([&] {
            EXPECT_TRUE(testsupport::processEventsUntil([&] { return !synth->received().isEmpty(); }));
            whileUp();
            if (velmora::forms().state.isLoaded()) velmora::forms().state.unload();
        });
        waitWindow().waitFor({.functionBytes = bytes({0x1C}), .dataBytes = bytes({0x04})});
    }
};

} // namespace

TEST_F(DumpWaitTest, ShowingTheWindowSendsTheRequestAndTicksUpToSixtyThenSaysDumpNotReceived) {
    connectSynth(3);
    synth->answering = false;
    f1& main = openEditor();
    waitForBankRequest([&] {
        EXPECT_EQ(synth->received(), QList<QByteArray>{bytes({0xF0, 0x42, 0x33, 0x28, 0x1C, 0x04, 0x00, 0xF7})});
        EXPECT_EQ(waitWindow().Timer1->interval(), 200);
        EXPECT_TRUE(waitWindow().Timer1->isActive());
        EXPECT_EQ(main.Progress->maximum(), 60);
        EXPECT_EQ(main.Progress->value(), 0);
        EXPECT_FALSE(main.Progress->isHidden());
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);

        for (int tick = 1; tick <= 60; ++tick)
            waitWindow().Timer1Tick();
        EXPECT_EQ(main.Progress->value(), 60);
        EXPECT_EQ(main.stat[0]->text(), "");
        waitWindow().Timer1Tick();
        EXPECT_EQ(main.stat[0]->text(), "Dump not received");
        main.stat[0]->clear();
        waitWindow().Timer1Tick();
        EXPECT_EQ(main.stat[0]->text(), "Dump not received");
        // The window waits on until the user closes it; the request is not sent again.
        EXPECT_TRUE(velmora::forms().state.isLoaded());
        EXPECT_EQ(synth->received().size(), 1);
    });
}

TEST_F(DumpWaitTest, CancelClosesTheWindowAndStopsThePreloadChain) {
    connectSynth();
    synth->answering = false;
    f1& main = openEditor();
    state().PreloadStep = 5;
    state().TransferState.awaitAnyAnswer(recorded("PreloadNextBank"));
    waitForBankRequest([&] { waitWindow().Cancel->click(); });
    testsupport::processPendingEvents();

    EXPECT_FALSE(velmora::forms().state.isLoaded());
    EXPECT_EQ(state().PreloadStep, 0);
    EXPECT_TRUE(main.Progress->isHidden());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(DumpWaitTest, AClickOnTheWindowClosesItWithoutStoppingTheChain) {
    connectSynth();
    synth->answering = false;
    f1& main = openEditor();
    state().PreloadStep = 5;
    waitForBankRequest([&] {
        QTest::mouseClick(waitWindow().Panel1, Qt::LeftButton);
        EXPECT_TRUE(testsupport::processEventsUntil([] { return !velmora::forms().state.isLoaded(); }));
    });
    EXPECT_EQ(state().PreloadStep, 5);
    EXPECT_TRUE(main.Progress->isHidden());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(DumpWaitTest, TheArrivingBankClosesTheModalWindowAndTheChainGoesOn) {
    connectSynth();
    f1& main = openEditor();
    // Should the bank never come, the window is closed after a while so that the test ends.
    const QObject giveUp;
    bool gaveUp = false;
    QTimer::singleShot(20000, &giveUp, [&] {
        gaveUp = true;
        velmora::forms().state.unload();
    });
    Ask(preloadStep());

    EXPECT_FALSE(gaveUp);
    EXPECT_FALSE(velmora::forms().state.isLoaded());
    EXPECT_EQ(main.combopatch[3]->count(), 35);
    EXPECT_EQ(main.stat[0]->text(), " received...");
    EXPECT_TRUE(main.Progress->isHidden());
    // The bank ended the step it answered; the chain, over here (no step set), asks nothing more.
    EXPECT_TRUE(state().TransferState.pending().empty());
    EXPECT_EQ(state().TransferState.ended().back().how, RequestEnd::Answered);
}

// The window waits for its request: whichever way the request ends, the window goes, and the progress
// bar with it. A click on it only closes it (above).
TEST_F(DumpWaitTest, TheWindowGoesWhenItsRequestEnds) {
    connectSynth();
    f1& main = openEditor();
    const struct {
        const char* name;
        bool answering;
        std::function<void()> end;
        RequestEnd how;
    } cases[] = {
        {"its bank arrives", true, [] {}, RequestEnd::Answered},
        {"Cancel", false, [this] { waitWindow().Cancel->click(); }, RequestEnd::Cancelled},
        // The synthesizer's identity reply names global channel 6: the request went to channel 1.
        {"the global channel changes", false,
         [this] { arrive(bytes({0xF0, 0x7E, 0x05, 0x06, 0x02, 0x42, 0x28, 0x00, 0xF7})); },
         RequestEnd::AddressChanged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        synth->answering = c.answering;
        const QObject giveUp;
        bool gaveUp = false;
        QTimer::singleShot(20000, &giveUp, [&] {
            gaveUp = true;
            velmora::forms().state.unload();
        });
        testsupport::runLater(c.end);
        Ask(preloadStep());
        testsupport::processPendingEvents();

        EXPECT_FALSE(gaveUp);
        EXPECT_FALSE(velmora::forms().state.isLoaded());
        EXPECT_TRUE(main.Progress->isHidden());
        EXPECT_TRUE(state().TransferState.pending().empty());
        ASSERT_FALSE(state().TransferState.ended().empty());
        EXPECT_EQ(state().TransferState.ended().back().how, c.how);
    }
    EXPECT_EQ(state().GlobalChannel, 5);
}
