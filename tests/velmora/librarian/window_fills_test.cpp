// What the program shows reaches the open windows without a byte on the wire beyond what the user's
// act sends: an item loaded from a file, a bank the synthesizer sends, an item chosen in a list, a
// switch of the edit mode. A fill silences only the window it fills: another window's handlers send
// meanwhile as ever.

#include "velmora/midi/wschains_fixture.h"

#include "platform/forms/FillingControls.h"
#include "velmora/effects/EffectsEditorWindow.h"
#include "velmora/files/ItemFiles.h"
#include "velmora/procedures/ItemTransfers.h"
#include "velmora/librarian/KeyboardZonesWindow.h"
#include "velmora/librarian/PartControlsWindow.h"
#include "velmora/librarian/VelocityZonesWindow.h"
#include "velmora/patch/EnvelopeGraphWindow.h"
#include "velmora/patch/ModulationDialog.h"
#include "velmora/patch/OscillatorWindow.h"
#include "velmora/patch/VectorSynthesisWindow.h"
#include "velmora/patch/WaveSelectWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QSlider>
#include <QTableWidget>
#include <QTest>

#include <functional>

namespace {

using velmora::f1;
using velmora::state;
using velmora::WsModel;
using wschains::hexBytes;
using wstest::WsDumpBuilder;

// A patch of RAM 2 with four oscillators, each with the amplitude envelope times 60 .. 63 and levels
// 70 .. 73, and the vector envelope's first time 50: every patch window shows values it did not
// show before.
QByteArray windowFillsPatch(int number) {
    WsDumpBuilder patch = WsDumpBuilder::patch(1, number);
    patch.nibble(180, 2).byte(40, 50);
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 4; ++i)
            patch.byte(WsDumpBuilder::oscillator(k, 68 + 2 * i), 60 + i)
                .byte(WsDumpBuilder::oscillator(k, 76 + 2 * i), 70 + i);
    return patch.name("Filled Patch    ").message();
}

// A performance of RAM 2 whose parts play at `volume` with effect 1 of type 8.
QByteArray windowFillsPerformance(int number, int volume = 55) {
    WsDumpBuilder performance = WsDumpBuilder::performance(1, number);
    performance.byte(WsDumpBuilder::effectByte(0), 8 + 2).byte(WsDumpBuilder::effectByte(1), 1 + 2);
    for (int k = 0; k < 8; ++k)
        performance.byte(WsDumpBuilder::part(k, 4), volume)
            .byte(WsDumpBuilder::part(k, 14), 0)
            .byte(WsDumpBuilder::part(k, 16), 127);
    return performance.name("Filled Perform  ").message();
}

class WindowFills : public wschains::ChainFixture {
protected:
    void SetUp() override {
        ChainFixture::SetUp();
        setModel(WsModel::SR);
        connectSynth();
        main = &openEditor();
        main->showForm();
        testsupport::activateAndWait(main);
        takeReceived();
    }

public:
    // Every window that shows the current patch, opened as its opener opens it; what the openings
    // sent (the oscillator selects) is forgotten.
    void openPatchWindows() {
        velmora::VelmoraForms& all = velmora::forms();
        for (forms::Form* window : std::initializer_list<forms::Form*>{
                 all.oscil1.get(), all.oscil2.get(), all.env.get(), all.enva.get(), all.vec.get(),
                 all.cxfilter.get(), all.cxosc.get()}) {
            window->showForm();
            testsupport::processPendingEvents();
        }
        velmora::WaveCellClick(0);
        testsupport::processPendingEvents();
        takeReceived();
    }

    // Every window that shows the current performance, opened from the main window as a user opens
    // them, over performance 3 of RAM 2; what that sent is forgotten.
    void openPerformanceWindows() {
        arrive(windowFillsPerformance(3));
        QTest::mouseClick(main->combp->viewport(), Qt::LeftButton, {},
                          main->combp->visualRect(main->combp->model()->index(0, f1::VolColumn)).center());
        QTest::mouseClick(main->SSCommand1, Qt::LeftButton);
        QTest::mouseClick(main->SSCommand2, Qt::LeftButton);
        velmora::ShowEffectsEditor();
        testsupport::processPendingEvents();
        takeReceived();
    }

protected:
    f1* main = nullptr;
};

TEST_F(WindowFills, AnItemLoadedFromAFileReachesTheOpenWindowsAndOnlyTheItemIsSent) {
    struct Case {
        const char* what;
        std::function<void(WindowFills&)> openWindows;
        QByteArray dump;
        const char* file;
        void (*load)();
        std::function<QString()> shown;
        QString expected;
    };
    const Case cases[] = {
        {"patch", [](WindowFills& fixture) { fixture.openPatchWindows(); }, windowFillsPatch(7), "loaded.wph",
         velmora::LoadPatchFile,
         [] {
             return velmora::forms().oscil1->amptime[3]->text() + u' ' + velmora::forms().vec->t[0]->text();
         },
         "63 50"},
        {"performance", [](WindowFills& fixture) { fixture.openPerformanceWindows(); },
         windowFillsPerformance(7, 52), "loaded.wpr", velmora::LoadPerformanceFile,
         [] { return velmora::forms().pcnt->vsvp->text(); }, "52"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.openWindows(*this);
        writeHomeFile(c.file, c.dump);
        files.queueChoice(homeFile(c.file));
        c.load();
        testsupport::drainEvents();
        EXPECT_EQ(takeReceived(), QList<QByteArray>{c.dump});
        EXPECT_EQ(c.shown(), c.expected);
    }
}

TEST_F(WindowFills, BanksTheSynthesizerSendsFillTheListsAndNothingIsSent) {
    openPatchWindows();
    arrive(wstest::patchBankDump(1, {"Bank Patch 00"}));
    arrive(wstest::performanceBankDump(1, {"Bank Perf 00"}));
    arrive(wstest::waveSequenceBankDump(0, {"Sweeper"}));
    EXPECT_TRUE(takeReceived().isEmpty());
    EXPECT_TRUE(main->combopatch[2]->item(0)->text().startsWith("00 Bank Patch 00"));
    EXPECT_TRUE(main->comboperf[2]->item(0)->text().startsWith("00 Bank Perf 00"));
    EXPECT_TRUE(velmora::forms().waveselect->waveName(484).startsWith("S:01:00 Sweeper"));
}

// The list click sends its choice and the request; the performance that answers fills every window
// that shows it, and nothing more goes out.
TEST_F(WindowFills, APerformanceChosenInItsListFillsTheOpenWindowsAndSendsOnlyTheChoice) {
    arrive(wstest::performanceBankDump(1, {"Listed Perf 00"}));
    openPerformanceWindows();
    synth->setReply(QByteArray::fromHex("1901 05"), windowFillsPerformance(5, 40));
    QListWidget* list = main->comboperf[2];
    main->VScroll1->setValue(velmora::pageOfList(2, WsModel::SR));
    ASSERT_TRUE(testsupport::clickListRow(list, 5));
    ASSERT_TRUE(testsupport::processEventsUntil([] { return state().TransferState.pending().empty(); }));
    testsupport::drainEvents();
    // The performance received is made current on the synthesizer as every one is: its number,
    // then its bank.
    EXPECT_EQ(takeReceived(), (QList<QByteArray>{hexBytes("F0 42 30 28 41 00 00 2B 31 00 F7"),
                                                 hexBytes("F0 42 30 28 41 02 00 2B 35 00 F7"),
                                                 hexBytes("F0 42 30 28 19 01 05 00 F7"),
                                                 hexBytes("F0 42 30 28 41 02 00 2B 35 00 F7"),
                                                 hexBytes("F0 42 30 28 41 00 00 31 00 F7")}));
    EXPECT_EQ(list->currentRow(), 5);
    EXPECT_EQ(velmora::forms().pcnt->vsvp->text(), "40");
    EXPECT_EQ(velmora::forms().exf1->fx1->currentIndex(), 8);
}

// Between the edit modes the main window lays out its lists again and the patch windows stay; only
// the part select of the patch mode goes out.
TEST_F(WindowFills, SwitchingTheEditModeSendsOnlyThePartSelect) {
    openPatchWindows();
    main->mnuxpat->trigger();
    testsupport::drainEvents();
    EXPECT_EQ(takeReceived(), QList<QByteArray>{hexBytes("F0 42 30 28 41 38 00 2B 31 00 F7")});
    main->mnuxper->trigger();
    testsupport::drainEvents();
    EXPECT_TRUE(takeReceived().isEmpty());
}

// While the vector window is being filled a step of its own bar is neither sent nor kept, and the
// user's step on the filter dialog's slider goes out all the same.
TEST_F(WindowFills, AFillOfOneWindowLeavesAnotherWindowsHandlersSending) {
    openPatchWindows();
    velmora::vec& vector = *velmora::forms().vec.get();
    velmora::cxfilter& filter = *velmora::forms().cxfilter.get();
    const int time = vector.tv[0]->value();
    {
        const forms::WindowFill refreshing(&vector);
        vector.tv[0]->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QTest::keyClick(filter.vs[1], Qt::Key_Up);
    }
    EXPECT_EQ(state().Vector.VectorTimes[0], time);
    EXPECT_EQ(takeReceived(), QList<QByteArray>{hexBytes("F0 42 30 28 41 5F 00 31 00 F7")});
    EXPECT_EQ(state().Osc[1].FilterParams[1], 1); // of the oscillator the dialog edits
}

} // namespace
