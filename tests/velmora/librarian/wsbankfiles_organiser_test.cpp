#include "platform/forms/ProgramEndWindow.h"
#include "velmora/midi/MidiPorts.h"
#include "platform/midi/PacedSender.h"
#include "support/velmora/RequestsWaiting.h"
#include "velmora/midi/wschains_fixture.h"
#include "velmora/librarian/organiser_steps.h"

#include "support/common/CaptionCheck.h"
#include "support/common/PictureChecks.h"
#include "velmora/data/BankItems.h"
#include "velmora/files/NameCacheFile.h"
#include "velmora/librarian/MidiSetupWindow.h"
#include "velmora/librarian/OrganiserWindow.h"
#include "velmora/librarian/SmallDialogs.h"
#include "velmora/librarian/WriteDialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <utility>

using namespace velmora;
using wschains::hexBytes;

namespace {

class Organiser : public wschains::ChainFixture {
protected:
    // The organiser's rests and its write request come at its timers' ticks, given by the test.
    void SetUp() override {
        ChainFixture::SetUp();
        organiserClock.holdTimersOfEvery<util>();
    }
    // Opens the organiser from the main window's menu on `model`, with the main window's RAM 1, RAM 2
    // and card lists named "NN Perf NN" / "NN Patch NN", and forgets what was sent until then.
    util& open(WsModel model = WsModel::SR) {
        if (!synth) connectSynth();
        setModel(model);
        main = &openEditor();
        for (int list : {1, 2, 12}) {
            for (int n = 0; n < 50; ++n)
                testsupport::addBankListEntry(main->comboperf[list], QStringLiteral("%1 Perf %1").arg(n, 2, 10, QChar('0')));
            for (int n = 0; n < 35; ++n)
                testsupport::addBankListEntry(main->combopatch[list], QStringLiteral("%1 Patch %1").arg(n, 2, 10, QChar('0')));
        }
        takeReceived(); // the main window's own opening messages are not looked at
        util& window = organisersteps::openOrganiser(*main);
        opened = takeReceived();
        return window;
    }
    static constexpr auto* click = &organisersteps::click;
    static constexpr auto* clickEntry = &organisersteps::clickEntry;
    static constexpr auto* startCopy = &organisersteps::startCopy;
    // The write request goes out at the tick of the timer the copy started: a copy that never
    // started it would never be written.
    static void tickWriteRequest(util& window) {
        EXPECT_TRUE(window.Timer3->isActive()) << "the copy did not start its write request's timer";
        window.Timer3Tick();
    }
    // The write request goes out at the timer's tick; the simulated synthesizer answers it.
    void sendWriteAndWaitForTheAnswer(util& window) {
        messages.requests.clear();
        tickWriteRequest(window);
        testsupport::processEventsUntil([&] { return window.Re->isHidden() || !messages.requests.empty(); });
    }
    QString writeFile(const QString& name, const QByteArray& content) {
        writeHomeFile(name, content);
        return homeFile(name);
    }
    // The source: `bankFile` loaded from "perfs.syx" with the "File" button, or without one RAM 1.
    void chooseSource(util& window, const QByteArray* bankFile) {
        if (bankFile) {
            files.queueChoice(writeFile("perfs.syx", *bankFile));
            click(window.savb);
        } else {
            click(window.sor[0]);
        }
    }
    // Loads "perfs.syx", a performance bank for RAM 1 whose 00..06 are "Filed N" and 07 "From File",
    // as the source with the "File" button.
    void loadBankFileNaming07FromFile(util& window) {
        QList<QByteArray> names;
        for (int number = 0; number < 7; ++number)
            names.append("Filed " + QByteArray::number(number));
        names.append("From File");
        files.queueChoice(writeFile("perfs.syx", wstest::performanceBankDump(0, names)));
        click(window.savb);
    }
    // Both banks crossed the cable, each way, and no request waits.
    bool banksCrossedTheCable() {
        constexpr int BanksOnTheWireMs = 30000; // 18,108 bytes each way at 3,125 a second, on a busy machine
        return testsupport::processEventsUntil(
            [&] {
                return synth->device().everythingDelivered() && synth->device().cableFromProgramIdle() &&
                       state().TransferState.pending().empty();
            },
            BanksOnTheWireMs);
    }
    // A single performance file "From File" goes to slot 07 of RAM 2 on the EX at the cable's pace
    // ("^ Load from Disk ^"); its write request is due 400 ms after, at the organiser's tick.
    util& copyFileToSlot07OfRam2AtTheCablesPace() {
        util& window = open(WsModel::EX);
        synth->keepMemory();
        synth->device().setWirePaced(true);
        const QString path =
            writeFile("one.wpr", wstest::WsDumpBuilder::performance(0, 0, 4).name("From File       ").message());
        click(window.des[1]);
        clickEntry(window.dst, 7);
        files.queueChoice(path);
        click(window.utld);
        return window;
    }
    f1* main = nullptr;
    QList<QByteArray> opened;
    testsupport::HandTickedTimers organiserClock;
};

} // namespace

TEST_F(Organiser, OpeningSelectsTheEditBufferAndShowsTheStartingState) {
    util& window = open();
    EXPECT_TRUE(opened.contains(hexBytes("F0 42 30 28 41 30 00 2B 31 00 F7")));
    EXPECT_EQ(window.windowTitle(), "Wavestation Organizing Utility");
    EXPECT_EQ(window.Prpc->text(), "Performance");
    EXPECT_TRUE(window.sav->isHidden());
    EXPECT_FALSE(window.duo->isEnabled());
    EXPECT_FALSE(window.sor[4]->isHidden());
    click(window.Prpc);
    EXPECT_EQ(window.windowTitle(), "RU Zidevivod - Patch Banks");
    EXPECT_EQ(window.edp->text(), "Edit Patch");
    click(window.Prpc);
    EXPECT_EQ(window.windowTitle(), "RU Zidevivod - Performance Banks");
    EXPECT_EQ(window.edp->text(), "Edit Performance");
}

TEST_F(Organiser, CopyingPerformance05OfRam1ToCardSlot17RenamesOnlyOnceTheWriteIsCompleted) {
    const struct {
        WsModel model;
        QString cardLabel;
        bool hint;
    } cases[] = {{WsModel::SR, "12", true}, {WsModel::AD, "5", false}, {WsModel::EX, "4", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.model));
        util& window = open(c.model);
        velmora::state().pnk1 = "00";
        velmora::stateChanges().changed(velmora::StateChange::Performance | velmora::StateChange::Patch);
        EXPECT_EQ(window.sor[4]->isHidden(), c.model == WsModel::EX);
        click(window.sor[0]);
        click(window.des[3]);
        ASSERT_EQ(window.srs->count(), 50);
        ASSERT_EQ(window.dst->count(), 50);
        clickEntry(window.srs, 5);
        EXPECT_EQ(takeReceived(), (QList<QByteArray>{hexBytes("F0 42 30 28 41 02 00 2B 35 00 F7"),
                                                     hexBytes("F0 42 30 28 41 00 00 2B 30 00 F7")}));
        clickEntry(window.dst, 17);
        EXPECT_TRUE(takeReceived().isEmpty());
        click(window.Re);
        // The source is chosen again; the write request waits for the timer.
        EXPECT_EQ(takeReceived(), (QList<QByteArray>{hexBytes("F0 42 30 28 41 02 00 2B 35 00 F7"),
                                                     hexBytes("F0 42 30 28 41 00 00 2B 30 00 F7")}));
        // Not sent yet, the write waits for no confirmation: one that came now would be another's.
        EXPECT_TRUE(state().TransferState.pending().empty());
        EXPECT_EQ(velmora::forms().srmess.isLoaded() && velmora::forms().srmess->isVisible(), c.hint);
        // Nothing in the main window moves before the synthesizer has written the performance.
        EXPECT_NE(main->pnk1->text(), "17");

        sendWriteAndWaitForTheAnswer(window);
        EXPECT_EQ(synth->received().first(), hexBytes("F0 42 30 28 1A 03 11 00 F7"));
        EXPECT_EQ(main->bnk1->text(), c.cardLabel);
        EXPECT_EQ(main->pnk1->text(), "17");
        EXPECT_EQ(main->sper->text(), "Perf 05");
        EXPECT_EQ(main->comboperf[12]->item(17)->text().left(10), "17 Perf 05");
        EXPECT_EQ(window.dst->item(17)->text(), "17 Perf 05        ");
        EXPECT_TRUE(window.dst->selectedItems().isEmpty());
        EXPECT_TRUE(window.srs->selectedItems().isEmpty());
        EXPECT_TRUE(window.Re->isHidden());
        window.Timer1Tick();
        EXPECT_FALSE(window.Re->isHidden());
        takeReceived();
        velmora::forms().util.unload();
        velmora::forms().srmess.unload();
        testsupport::processPendingEvents();
    }
}

TEST_F(Organiser, AWriteErrorChangesNothing) {
    util& window = open();
    synth->writeReply = 0x22;
    click(window.sor[1]);
    click(window.des[0]);
    clickEntry(window.srs, 2);
    clickEntry(window.dst, 9);
    velmora::state().pnk1 = "33";
    velmora::stateChanges().changed(velmora::StateChange::Performance | velmora::StateChange::Patch);
    click(window.Re);
    sendWriteAndWaitForTheAnswer(window);
    EXPECT_EQ(testsupport::shownMessages(messages),
              QStringList{"WS Velmora - Write error|Can't write to Wavestation - Press any key on Wavestation to "
                          "continue... "});
    EXPECT_EQ(main->pnk1->text(), "33");
    EXPECT_EQ(window.dst->item(9)->text(), "09 Perf 09");
    EXPECT_EQ(main->comboperf[1]->item(9)->text(), "09 Perf 09");
    EXPECT_FALSE(window.Re->isHidden());
    // A write completed that comes later is no longer the organiser's.
    arrive(wstest::statusReply(0x21));
    EXPECT_EQ(window.dst->item(9)->text(), "09 Perf 09");
}

// The write hint closes, by the user's click or by the synthesizer's "write completed", and the
// focus goes back to the organiser: the synthesizer gets the write request and nothing more.
TEST_F(Organiser, ClosingTheWriteHintSendsNothingMore) {
    const struct {
        const char* what;
        bool userClosesIt;
    } cases[] = {{"the user's click", true}, {"write completed", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        util& window = open();
        ASSERT_TRUE(testsupport::activateAndWait(&window));
        click(window.sor[0]);
        click(window.des[1]);
        clickEntry(window.srs, 5);
        clickEntry(window.dst, 3);
        synth->answering = !c.userClosesIt;
        click(window.Re);
        ASSERT_TRUE(velmora::forms().srmess.isLoaded());
        srmess& hint = *velmora::forms().srmess.get();
        ASSERT_TRUE(testsupport::activateAndWait(&hint));
        takeReceived();
        sendWriteAndWaitForTheAnswer(window);
        if (c.userClosesIt) QTest::mouseClick(hint.savp, Qt::LeftButton);
        ASSERT_TRUE(testsupport::processEventsUntil(
            [&] { return !velmora::forms().srmess.isLoaded() && QApplication::activeWindow() == &window; }));
        testsupport::processPendingEvents();
        EXPECT_EQ(takeReceived(), QList<QByteArray>{hexBytes("F0 42 30 28 1A 01 03 00 F7")});
        synth->answering = true;
        velmora::forms().util.unload();
        testsupport::processPendingEvents();
    }
}

TEST_F(Organiser, CommandsWithoutTheirChoiceSayWhatIsMissing) {
    util& window = open();
    const QString title = "WS Velmora - RU Zidevivod|";
    const struct {
        QPushButton* util::*button;
        QString text;
    } cases[] = {
        {&util::Re, "No source performance/patch selected! Select the Source Bank and highlight the performance you "
                    "want to copy to Destination Bank."},
        {&util::duod, "No Souce Bank Selected!"},
        {&util::edp, "Source not selected!"},
        {&util::utld, "No destination selected!"},
    };
    for (const auto& c : cases) {
        messages.requests.clear();
        click(window.*c.button);
        EXPECT_EQ(testsupport::shownMessages(messages), QStringList{title + c.text});
    }
    // "Dump Bank to WS" with a bank loaded but no destination.
    files.queueChoice(writeFile("perf.syx", wstest::performanceBankDump(0)));
    click(window.savb);
    messages.requests.clear();
    click(window.duo);
    EXPECT_EQ(testsupport::shownMessages(messages), QStringList{title + "No Destination Bank Selected!"});
    click(window.sor[0]);
    clickEntry(window.srs, 1);
    messages.requests.clear();
    click(window.Re);
    EXPECT_EQ(testsupport::shownMessages(messages),
              QStringList{title + "No destination performance/patch selected! Select the Destination Bank and "
                                  "highlight the performance you want to replace."});
    EXPECT_EQ(files.requests.size(), 1u);
}

TEST_F(Organiser, APatchBankFileIsTheSourceOfItsItemsAndGoesOutWholeToTheDestination) {
    util& window = open(WsModel::AD);
    const QByteArray bank = wstest::patchBankDump(0, {"Zero", "One", "Two", "Three", "Four", "Fifth Pad"}, 7);
    click(window.Prpc);
    files.queueChoice(writeFile("pads.syx", bank));
    click(window.savb);
    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_EQ(files.requests[0].title, "Load Patch Sysex Bank");
    EXPECT_EQ(files.requests[0].filter, "(*.syx) Patch Banks |*.syx|");
    EXPECT_EQ(window.sourceFrame->title(), homeFile("pads.syx"));
    ASSERT_EQ(window.srs->count(), 35);
    EXPECT_EQ(window.srs->item(5)->text(), "IN:05 " + QString("Fifth Pad").leftJustified(16));
    EXPECT_TRUE(window.sav->isHidden());
    EXPECT_TRUE(window.duo->isEnabled());
    EXPECT_FALSE(window.duod->isEnabled());

    // An item goes to the edit buffer as a single patch; the list rests for a second.
    clickEntry(window.srs, 5);
    const QByteArray single = *SinglePatchFromBank(bank, 5, 0x30);
    EXPECT_EQ(takeReceived(), QList<QByteArray>{single});
    EXPECT_EQ(state().PatchDumpData, single);
    EXPECT_FALSE(window.srs->isEnabled());
    window.Timer2Tick();
    EXPECT_TRUE(window.srs->isEnabled());

    // Copied into RAM 2, slot 03: the main window gets only the name.
    click(window.des[1]);
    clickEntry(window.dst, 3);
    clickEntry(window.srs, 5);
    takeReceived();
    window.Timer2Tick();
    click(window.Re);
    EXPECT_EQ(takeReceived(), QList<QByteArray>{single});
    EXPECT_TRUE(velmora::forms().srmess->isVisible());
    sendWriteAndWaitForTheAnswer(window);
    EXPECT_EQ(synth->received().first(), hexBytes("F0 42 30 28 11 01 03 00 F7"));
    EXPECT_EQ(main->spat->text(), "Fifth Pad      "); // the name box keeps 15 characters
    EXPECT_EQ(main->bnkpat->text(), "2");
    EXPECT_EQ(main->pnkpat->text(), "03");
    EXPECT_EQ(window.dst->item(3)->text(), "03 Fifth Pad      ");
    takeReceived();

    // The bank file goes out whole, even after another bank came in.
    click(window.des[3]);
    arrive(wstest::patchBankDump(1, {"Intruder"}));
    click(window.duo);
    QByteArray expected = bank;
    expected[2] = 0x30;
    expected[5] = 0x03;
    EXPECT_EQ(velmora::ports().moutc.lastSysex(), expected);
    EXPECT_EQ(takeReceived(), QList<QByteArray>{expected});
    EXPECT_EQ(main->combopatch[12]->item(5)->text(), "05 " + QString("Fifth Pad").leftJustified(16));
    EXPECT_EQ(window.dst->count(), 0);
    EXPECT_FALSE(window.duo->isEnabled());
}

// With the output closed "Dump Bank to WS" is refused and the window stays as it was: the
// destination list, its selection and the button; once the output is open the same click sends.
TEST_F(Organiser, ABankSendRefusedForWantOfAnOutputChangesNothingShown) {
    util& window = open();
    const QByteArray bank = wstest::performanceBankDump(0, {"Kept Away"});
    files.queueChoice(writeFile("perfs.syx", bank));
    click(window.savb);
    click(window.des[1]);
    clickEntry(window.dst, 3);
    takeReceived();
    MidiioLib::MIDIOutput& output = velmora::ports().moutc;
    output.close();
    messages.requests.clear();
    click(window.duo);
    EXPECT_EQ(testsupport::shownMessages(messages),
              QStringList{"WS Velmora - Velmora|Midi OUT - WS Sysex\nis not open - nothing was sent!"});
    ASSERT_EQ(window.dst->count(), 50);
    EXPECT_EQ(window.dst->item(3)->text(), "03 Perf 03");
    EXPECT_TRUE(window.dst->item(3)->isSelected());
    EXPECT_TRUE(window.duo->isEnabled());
    EXPECT_EQ(main->comboperf[2]->item(0)->text(), "00 Perf 00");
    EXPECT_TRUE(takeReceived().isEmpty());

    ASSERT_TRUE(output.open(0));
    click(window.duo);
    QByteArray expected = bank;
    expected[2] = 0x30;
    expected[5] = 0x01;
    EXPECT_EQ(takeReceived(), QList<QByteArray>{expected});
    EXPECT_EQ(main->comboperf[2]->item(0)->text().left(12), "00 Kept Away");
    EXPECT_EQ(window.dst->count(), 0);
    EXPECT_FALSE(window.duo->isEnabled());
}

TEST_F(Organiser, ABankFileOfTheWrongKindIsRefused) {
    util& window = open();
    files.queueChoice(writeFile("patches.syx", wstest::patchBankDump(0)));
    click(window.savb);
    EXPECT_EQ(files.requests[0].title, "Load Performance Sysex Bank");
    EXPECT_EQ(files.requests[0].filter, "(*.syx) Perform Banks |*.syx|");
    EXPECT_EQ(testsupport::shownMessages(messages),
              QStringList{"WS Velmora - ZO Zezodoz|This is not Performance Bank file!, Select *.syx file with "
                          "Performance Bank data"});
    EXPECT_EQ(window.srs->count(), 0);
    EXPECT_FALSE(window.duo->isEnabled());
    EXPECT_TRUE(window.sav->isHidden());
}

TEST_F(Organiser, APerformanceTakenFromABankFileIsSavedAsTheChosenEntry) {
    util& window = open();
    const QByteArray bank = wstest::performanceBankDump(1, {}, 3);
    files.queueChoice(writeFile("perfs.syx", bank));
    click(window.savb);
    EXPECT_FALSE(window.sav->isHidden());
    clickEntry(window.srs, 12);
    window.Timer2Tick();
    // Another performance arrives meanwhile (chosen in the main window): the chosen entry is saved.
    arrive(wstest::WsDumpBuilder::performance(0, 3, 0).name("Somebody Else   ").message());
    velmora::state().sper = "Kept Name";
    velmora::stateChanges().changed(velmora::StateChange::Performance | velmora::StateChange::Patch);
    files.requests.clear();
    files.queueChoice(homeFile("twelve.wpr"));
    click(window.sav);
    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_EQ(files.requests[0].title, "Save Performance - 12 Perf 12     ");
    EXPECT_EQ(readHomeFile("twelve.wpr"), *SinglePerformanceFromBank(bank, 12, 0x30));
    EXPECT_EQ(main->sper->text(), "Kept Name");

    const QString folder = QCoreApplication::applicationDirPath() + "/wsbankfiles-screenshots";
    ASSERT_TRUE(QDir().mkpath(folder));
    testsupport::expectPicture(&window, folder + "/util.png", {"perfs.syx", "00 Perf 00", "13 Perf 13"});
    EXPECT_EQ(testsupport::cutOrCoveredTexts(&window), QStringList{});
}

// RAM 1 04, "Current One", is the current performance. While the save dialog of entry 12 of the bank
// file is up, the main window's name box shows the entry's name. An item arriving under the dialog
// waits in the input until the dialog has closed: performance 03 of RAM 1 then makes 03 and its name
// current; a patch leaves the performance as it was, and once the dialog is answered the box shows
// "Current One" again.
TEST_F(Organiser, TheMainWindowShowsAnEntrysNameUnderItsSaveDialogAndWhatArrivedAfter) {
    util& window = open();
    const QByteArray bank = wstest::performanceBankDump(1, {}, 3);
    files.queueChoice(writeFile("perfs.syx", bank));
    click(window.savb);
    const struct {
        const char* what;
        QByteArray arriving;
        const char* underTheDialog;
        const char* after;
        const char* number;
    } cases[] = {
        {"a performance", wstest::WsDumpBuilder::performance(0, 3, 0).name("Somebody Else   ").message(),
         "12 Perf 12     ", "Somebody Else  ", "03"},
        {"a patch", wstest::WsDumpBuilder::patch(0, 5, 0).name("Arriving Patch  ").message(), "12 Perf 12     ",
         "Current One    ", "04"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        arrive(wstest::WsDumpBuilder::performance(0, 4, 0).name("Current One     ").message());
        ASSERT_EQ(main->sper->text(), "Current One    ");
        clickEntry(window.srs, 12);
        window.Timer2Tick();
        files.requests.clear();
        files.queueChoice(homeFile("twelve.wpr"));
        QStringList underTheDialog;
        files.onShown = [&](const forms::FileDialogRequest&) {
            underTheDialog.append(main->sper->text());
            arrive(c.arriving);
            underTheDialog.append(main->sper->text());
        };
        click(window.sav);
        files.onShown = nullptr;
        // What arrived under the dialog waited in the input: it is handled now.
        testsupport::drainEvents();
        ASSERT_EQ(files.requests.size(), 1u);
        EXPECT_EQ(files.requests[0].title, "Save Performance - 12 Perf 12     ");
        EXPECT_EQ(readHomeFile("twelve.wpr"), *SinglePerformanceFromBank(bank, 12, 0x30));
        EXPECT_EQ(underTheDialog, QStringList({"12 Perf 12     ", c.underTheDialog}));
        EXPECT_EQ(main->sper->text(), c.after);
        EXPECT_EQ(main->pnk1->text(), c.number);
    }
}

TEST_F(Organiser, ASinglePerformanceFileIsCopiedAndItsSlotRenamedWhenTheWriteIsCompleted) {
    util& window = open(WsModel::EX);
    const QByteArray file = wstest::WsDumpBuilder::performance(0, 0, 4).name("From File       ").message();
    const QString path = writeFile("one.wpr", file);
    click(window.des[1]);
    clickEntry(window.dst, 7);
    files.queueChoice(path);
    click(window.utld);
    EXPECT_EQ(files.requests[0].title, "Load Performance File");
    EXPECT_EQ(files.requests[0].filter, "(*.wpr) Performance |*.wpr|");
    QByteArray sent = file;
    sent[2] = 0x30;
    EXPECT_EQ(takeReceived(), QList<QByteArray>{sent});
    EXPECT_EQ(velmora::ports().moutc.lastSysex(), sent + QByteArray(1, char(0x7F)));
    EXPECT_EQ(state().PerformanceDumpData, sent);
    EXPECT_EQ(window.Timer3->interval(), 400);
    EXPECT_EQ(window.dst->item(7)->text(), "07 Perf 07");

    sendWriteAndWaitForTheAnswer(window);
    EXPECT_EQ(synth->received().first(), hexBytes("F0 42 30 28 1A 01 07 00 F7"));
    EXPECT_EQ(window.Timer3->interval(), 300);
    EXPECT_EQ(window.dst->item(7)->text(), "07 From File      ");
    EXPECT_EQ(main->bnk1->text(), "2");
    EXPECT_EQ(main->pnk1->text(), "07");
    EXPECT_EQ(main->comboperf[2]->item(7)->text().left(12), "07 From File");
}

// A single performance file goes to slot 07 of RAM 2 at the cable's pace; its write request is due
// 400 ms after. The user presses "Stop" in the MIDI setup while the item is still on the cable, and
// the request's time comes during that wait: Stop waits for the request as well, and closes the
// output only once it has left. The Wavestation stores the file's performance in the slot.
TEST_F(Organiser, StopPressedBetweenACopysItemAndItsWriteRequestWaitsForTheRequest) {
    util& window = copyFileToSlot07OfRam2AtTheCablesPace();
    ASSERT_FALSE(synth->device().cableFromProgramIdle());
    md& setup = *velmora::forms().md.get();
    setup.showForm();
    testsupport::runLater([&window] { window.Timer3Tick(); });
    QTest::mouseClick(setup.cex2, Qt::LeftButton);
    ASSERT_TRUE(testsupport::portControlWaitOver());
    EXPECT_EQ(velmora::ports().moutc.state(), 0);
    ASSERT_TRUE(testsupport::processEventsUntil([&] { return synth->device().everythingDelivered(); }));
    EXPECT_TRUE(synth->received().contains(hexBytes("F0 42 30 28 1A 01 07 00 F7")));
    EXPECT_EQ(synth->itemName(wstest::WsItemKind::Performance, 1, 7), "From File");
}

// The same copy, and the user ends the program (the main window's close box) while the item is
// still on the cable: the end waits for the write request's time with the organiser still up behind
// its window, sends the request, and lets the windows and the ports go only once the Wavestation has
// confirmed the write. The Wavestation stores the file's performance in the slot.
TEST_F(Organiser, TheProgramsEndBetweenACopysItemAndItsWriteRequestWaitsForTheRequest) {
    util& window = copyFileToSlot07OfRam2AtTheCablesPace();
    main->close();
    ASSERT_TRUE(testsupport::processEventsUntil([] { return forms::ProgramEndWindow::shown() != nullptr; }));
    testsupport::processEventsUntil([] { return false; }, 200);
    EXPECT_TRUE(velmora::forms().util.isLoaded());
    EXPECT_TRUE(forms::ProgramEndWindow::shown()->isModal());
    EXPECT_FALSE(synth->received().contains(hexBytes("F0 42 30 28 1A 01 07 00 F7")));

    tickWriteRequest(window);
    ASSERT_TRUE(testsupport::processEventsUntil([] { return !velmora::portsSetUp(); }, 30000));
    EXPECT_FALSE(velmora::forms().util.isLoaded());
    EXPECT_TRUE(synth->received().contains(hexBytes("F0 42 30 28 1A 01 07 00 F7")));
    EXPECT_EQ(synth->itemName(wstest::WsItemKind::Performance, 1, 7), "From File");
}

// "<< Replace >>" copies 05 of RAM 1 to slot 07 of RAM 2 and waits for YES; the user highlights
// slot 12 and presses "^ Load from Disk ^", and YES is pressed while the open dialog is up: write
// completed waits in the input behind the dialog, and renames slot 07 once the file has gone to
// slot 12, the slot the button found highlighted.
TEST_F(Organiser, AWriteCompletedUnderTheLoadDialogLeavesTheFileTheSlotItWasLoadedFor) {
    util& window = open();
    const QByteArray file = wstest::WsDumpBuilder::performance(0, 0, 4).name("From File       ").message();
    const QString path = writeFile("one.wpr", file);
    click(window.sor[0]);
    click(window.des[1]);
    clickEntry(window.srs, 5);
    clickEntry(window.dst, 7);
    synth->answering = false;
    click(window.Re);
    tickWriteRequest(window);
    const QByteArray write07 = hexBytes("F0 42 30 28 1A 01 07 00 F7");
    ASSERT_TRUE(testsupport::processEventsUntil([&] { return synth->received().contains(write07); }));
    takeReceived();

    clickEntry(window.dst, 12);
    files.queueChoice(path);
    QStringList underTheDialog;
    files.onShown = [&](const forms::FileDialogRequest&) {
        arrive(wstest::statusReply(0x21));
        underTheDialog = {window.dst->item(7)->text(), QString::number(window.dst->selectedItems().size())};
    };
    click(window.utld);
    files.onShown = nullptr;
    // The confirmation waited in the input behind the dialog: it is handled once the file has gone.
    EXPECT_EQ(underTheDialog, (QStringList{"07 Perf 07", "1"}));
    testsupport::drainEvents();
    QByteArray sent = file;
    sent[2] = 0x30;
    EXPECT_EQ(takeReceived(), QList<QByteArray>{sent});

    window.Timer1Tick();
    synth->answering = true;
    sendWriteAndWaitForTheAnswer(window);
    EXPECT_EQ(takeReceived(), QList<QByteArray>{hexBytes("F0 42 30 28 1A 01 0C 00 F7")});
    EXPECT_EQ(window.dst->item(7)->text(), "07 Perf 05        ");
    EXPECT_EQ(window.dst->item(12)->text(), "12 From File      ");
    EXPECT_EQ(main->comboperf[2]->item(7)->text(), "07 Perf 05        ");
    EXPECT_EQ(main->comboperf[2]->item(12)->text(), "12 From File      ");
    EXPECT_EQ(readNameCacheRecord(ItemKind::Performance, 58), "07 Perf 05        ");
    EXPECT_EQ(readNameCacheRecord(ItemKind::Performance, 63), "12 From File      ");
}

// Source and destination both RAM 1: 05 copied to 17, then 17 copied on to 20. The source list
// names slot 17 after what it now holds, so 20 is stored as what the synthesizer holds there.
TEST_F(Organiser, ASlotWrittenInTheSourceBankIsCopiedOnUnderItsNewName) {
    util& window = open();
    startCopy(window, 0, 5, 17);
    sendWriteAndWaitForTheAnswer(window);
    EXPECT_EQ(window.dst->item(17)->text(), "17 Perf 05        ");
    EXPECT_EQ(window.srs->item(17)->text(), "17 Perf 05        ");
    EXPECT_EQ(main->comboperf[1]->item(17)->text(), "17 Perf 05        ");
    window.Timer1Tick();
    takeReceived();

    clickEntry(window.srs, 17);
    clickEntry(window.dst, 20);
    click(window.Re);
    sendWriteAndWaitForTheAnswer(window);
    EXPECT_EQ(takeReceived(), (QList<QByteArray>{hexBytes("F0 42 30 28 41 02 00 2B 31 37 00 F7"),
                                                 hexBytes("F0 42 30 28 41 00 00 2B 30 00 F7"),
                                                 hexBytes("F0 42 30 28 41 02 00 2B 31 37 00 F7"),
                                                 hexBytes("F0 42 30 28 41 00 00 2B 30 00 F7"),
                                                 hexBytes("F0 42 30 28 1A 00 14 00 F7")}));
    EXPECT_EQ(window.dst->item(20)->text(), "20 Perf 05        ");
    EXPECT_EQ(window.srs->item(20)->text(), "20 Perf 05        ");
    EXPECT_EQ(main->comboperf[1]->item(20)->text(), "20 Perf 05        ");
    EXPECT_EQ(main->sper->text(), "Perf 05        ");
    EXPECT_EQ(readNameCacheRecord(ItemKind::Performance, 18), "17 Perf 05        ");
    EXPECT_EQ(readNameCacheRecord(ItemKind::Performance, 21), "20 Perf 05        ");
}

// On the SR, 05 of RAM 1 is copied to card slot 17 and the organiser closed before YES is pressed.
// The write completed that comes then names card slot 17 after Perf 05; the performance shown in
// the main window (09 of RAM 1, auditioned before) keeps its entry.
TEST_F(Organiser, AWriteCompletedAfterTheOrganiserClosedRenamesTheWrittenSlot) {
    util& window = open();
    synth->answering = false;
    clickEntry(main->comboperf[1], 9);
    arrive(wstest::WsDumpBuilder::performance(0, 9, 0).name("Somebody Else   ").message());
    const QString shown09 = main->comboperf[1]->item(9)->text();
    const QByteArray cached09 = readNameCacheRecord(ItemKind::Performance, 10);
    startCopy(window, 3, 5, 17);
    tickWriteRequest(window);
    const QByteArray write17 = hexBytes("F0 42 30 28 1A 03 11 00 F7");
    ASSERT_TRUE(testsupport::processEventsUntil([&] { return synth->received().contains(write17); }));
    click(window.exok);
    ASSERT_TRUE(testsupport::processEventsUntil([] { return !velmora::forms().util.isLoaded(); }));
    takeReceived();

    arrive(wstest::statusReply(0x21));
    EXPECT_TRUE(takeReceived().isEmpty());
    EXPECT_EQ(main->bnk1->text(), "12");
    EXPECT_EQ(main->pnk1->text(), "17");
    EXPECT_EQ(main->sper->text(), "Perf 05");
    EXPECT_EQ(main->comboperf[12]->item(17)->text(), "17 Perf 05        ");
    EXPECT_EQ(readNameCacheRecord(ItemKind::Performance, 11 * 50 + 18), "17 Perf 05        ");
    EXPECT_EQ(main->comboperf[1]->item(9)->text(), shown09);
    EXPECT_EQ(readNameCacheRecord(ItemKind::Performance, 10), cached09);
    EXPECT_FALSE(velmora::forms().srmess.isLoaded());
    EXPECT_TRUE(state().TransferState.pending().empty());
}

// Closed before its write request was due, the organiser still sends it when it is due: the copy
// reaches the slot the user chose, and its write completed names that slot, not one of a later
// write's.
TEST_F(Organiser, ACopyWhoseRequestIsDueWhenTheOrganiserClosesIsStillWritten) {
    util& window = open();
    synth->answering = false;
    startCopy(window, 3, 5, 17);
    ASSERT_TRUE(window.Timer3->isActive());
    click(window.exok);
    ASSERT_TRUE(testsupport::processEventsUntil([] { return !velmora::forms().util.isLoaded(); }));
    const QByteArray write17 = hexBytes("F0 42 30 28 1A 03 11 00 F7");
    ASSERT_TRUE(testsupport::processEventsUntil([&] { return synth->received().contains(write17); }));
    EXPECT_EQ(synth->received().count(write17), 1);
    takeReceived();

    arrive(wstest::statusReply(0x21));
    EXPECT_EQ(main->bnk1->text(), "12");
    EXPECT_EQ(main->pnk1->text(), "17");
    EXPECT_EQ(main->sper->text(), "Perf 05");
    EXPECT_EQ(main->comboperf[12]->item(17)->text(), "17 Perf 05        ");
    EXPECT_EQ(readNameCacheRecord(ItemKind::Performance, 11 * 50 + 18), "17 Perf 05        ");
}

TEST_F(Organiser, SaveBankToHdAsksForTheSourceBankAndSavesWhatArrives) {
    util& window = open();
    click(window.Prpc);
    click(window.sor[4]);
    files.queueChoice(homeFile("ram3.syx"));
    click(window.duod);
    EXPECT_EQ(synth->received().first(), hexBytes("F0 42 30 28 1C 04 00 F7"));
    testsupport::processEventsUntil([&] { return !files.requests.empty(); });
    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_EQ(files.requests[0].fileName, "Patch Bank 3.syx");
    EXPECT_EQ(readHomeFile("ram3.syx"), readHomeFile("Patch Bank 3.syx"));
    EXPECT_TRUE(state().TransferState.pending().empty());
}

TEST_F(Organiser, TheEditButtonAsksForTheSourceItemAndBringsTheMainWindowForward) {
    util& window = open();
    synth->answering = false;
    click(window.sor[1]);
    clickEntry(window.srs, 7);
    takeReceived();
    click(window.edp);
    EXPECT_EQ(takeReceived(), QList<QByteArray>{hexBytes("F0 42 30 28 19 01 07 00 F7")});
    EXPECT_EQ(testsupport::requestsWaiting(), QStringList{"19 01 07"});
    EXPECT_TRUE(window.windowState() & Qt::WindowMinimized);
    EXPECT_FALSE(main->windowState() & Qt::WindowMinimized);

    // With a bank file as the source the chosen entry is shown and goes to the synthesizer again,
    // whatever arrived since it was clicked.
    const QByteArray bank = wstest::performanceBankDump(0, {"A", "B", "Shown Here"});
    files.queueChoice(writeFile("perfs.syx", bank));
    click(window.savb);
    clickEntry(window.srs, 2);
    window.Timer2Tick();
    arrive(wstest::WsDumpBuilder::performance(0, 3, 0).name("Somebody Else   ").message());
    takeReceived();
    click(window.edp);
    EXPECT_EQ(takeReceived(), QList<QByteArray>{*SinglePerformanceFromBank(bank, 2, 0x30)});
    EXPECT_EQ(main->sper->text(), "Shown Here     ");
}

// The organiser's "Edit" of RAM 2 07 gets no answer and the user closes the organiser: its request
// ends with it, and the performance that comes later is one the Wavestation sent by itself.
TEST_F(Organiser, ItsEditRequestEndsWithTheWindow) {
    util& window = open();
    synth->answering = false;
    click(window.sor[1]);
    clickEntry(window.srs, 7);
    click(window.edp);
    ASSERT_EQ(WhatRuns().waiting.size(), 1u);
    window.close();
    ASSERT_FALSE(velmora::forms().util.isLoaded());
    const RunningRequests running = WhatRuns();
    EXPECT_TRUE(running.idle());
    ASSERT_FALSE(running.ended.empty());
    EXPECT_EQ(running.ended.back().request.asked, hexBytes("19 01 07"));
    EXPECT_EQ(running.ended.back().how, RequestEnd::WindowClosed);
}

// Source 05 copied once, another performance chosen in the main window, source 05 clicked again
// and copied to slot 08: the click chooses 05 again, so the synthesizer stores what the lists name.
TEST_F(Organiser, ASourceClickedAgainIsChosenAgainAndStoredUnderItsName) {
    const QByteArray bank = wstest::performanceBankDump(0, {"", "", "", "", "", "From File Five"});
    const struct {
        const char* what;
        bool file;
    } cases[] = {{"bank", false}, {"bank file", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        util& window = open();
        chooseSource(window, c.file ? &bank : nullptr);
        click(window.des[1]);
        const QList<QByteArray> choose05 =
            c.file ? QList<QByteArray>{*SinglePerformanceFromBank(bank, 5, 0x30)}
                   : QList<QByteArray>{hexBytes("F0 42 30 28 41 02 00 2B 35 00 F7"),
                                       hexBytes("F0 42 30 28 41 00 00 2B 30 00 F7")};
        const QString name = c.file ? "From File Five" : "Perf 05";
        for (int slot : {3, 8}) {
            clickEntry(window.srs, 5);
            window.Timer2Tick();
            EXPECT_EQ(takeReceived(), choose05) << slot;
            clickEntry(window.dst, slot);
            click(window.Re);
            sendWriteAndWaitForTheAnswer(window);
            window.Timer2Tick();
            EXPECT_EQ(takeReceived(),
                      choose05 +
                          QList<QByteArray>{hexBytes("F0 42 30 28 1A 01 00 F7").insert(6, char(slot))});
            const QString named = QStringLiteral("%1 ").arg(slot, 2, 10, QChar('0')) + name.trimmed();
            EXPECT_TRUE(window.dst->item(slot)->text().startsWith(named)) << window.dst->item(slot)->text().toStdString();
            EXPECT_TRUE(main->comboperf[2]->item(slot)->text().startsWith(named));
            window.Timer1Tick();
            // Another performance in the main window.
            synth->answering = false;
            clickEntry(main->comboperf[1], 9);
            arrive(wstest::WsDumpBuilder::performance(0, 9, 0).name("Somebody Else   ").message());
            synth->answering = true;
            takeReceived();
        }
        // The entry already selected, clicked again: chosen again.
        clickEntry(window.srs, 5);
        window.Timer2Tick();
        clickEntry(window.srs, 5);
        window.Timer2Tick();
        EXPECT_EQ(takeReceived(), choose05 + choose05);
        velmora::forms().util.unload();
        velmora::forms().srmess.unload();
        testsupport::processPendingEvents();
    }
}

// Source 05 chosen and still highlighted, performance 09 auditioned in the main window, then
// "<< Replace >>" on slot 08: the synthesizer's edit buffer holds 09 by then, so Replace chooses 05
// again before the write, and the synthesizer, both windows and the name cache agree on 05.
TEST_F(Organiser, ReplaceStoresTheHighlightedSourceWhateverWasAuditionedSince) {
    const QByteArray bank = wstest::performanceBankDump(0, {"", "", "", "", "", "From File Five"});
    const struct {
        const char* what;
        bool file;
        QList<QByteArray> choose05;
        QString organiserEntry; // the organiser lists the slot as the main window lists it
        QByteArray entry08;
    } cases[] = {
        {"bank",
         false,
         {hexBytes("F0 42 30 28 41 02 00 2B 35 00 F7"), hexBytes("F0 42 30 28 41 00 00 2B 30 00 F7")},
         "08 Perf 05        ",
         "08 Perf 05        "},
        {"bank file",
         true,
         {*SinglePerformanceFromBank(bank, 5, 0x30)},
         "08 From File Five ",
         "08 From File Five "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        util& window = open();
        chooseSource(window, c.file ? &bank : nullptr);
        clickEntry(window.srs, 5);
        window.Timer2Tick();
        EXPECT_EQ(takeReceived(), c.choose05);
        click(window.des[1]);
        clickEntry(window.dst, 8);
        // Performance 09 of RAM 1 auditioned in the main window.
        synth->answering = false;
        clickEntry(main->comboperf[1], 9);
        arrive(wstest::WsDumpBuilder::performance(0, 9, 0).name("Somebody Else   ").message());
        synth->answering = true;
        // The click selects and requests 09; its arrival selects it again.
        EXPECT_EQ(takeReceived(), (QList<QByteArray>{hexBytes("F0 42 30 28 41 00 00 2B 30 00 F7"),
                                                     hexBytes("F0 42 30 28 41 02 00 2B 39 00 F7"),
                                                     hexBytes("F0 42 30 28 19 00 09 00 F7"),
                                                     hexBytes("F0 42 30 28 41 02 00 2B 39 00 F7"),
                                                     hexBytes("F0 42 30 28 41 00 00 30 00 F7")}));
        ASSERT_TRUE(window.srs->item(5)->isSelected());

        click(window.Re);
        sendWriteAndWaitForTheAnswer(window);
        EXPECT_EQ(takeReceived(), c.choose05 + QList<QByteArray>{hexBytes("F0 42 30 28 1A 01 08 00 F7")});
        EXPECT_EQ(window.dst->item(8)->text(), c.organiserEntry);
        EXPECT_EQ(main->comboperf[2]->item(8)->text(), c.entry08);
        EXPECT_EQ(readNameCacheRecord(ItemKind::Performance, 59), c.entry08);
        window.Timer1Tick();
        window.Timer2Tick();
        velmora::forms().util.unload();
        velmora::forms().srmess.unload();
        testsupport::processPendingEvents();
    }
}

// "<< Replace >>" with source 05 onto RAM 2 slot 08, and before its write request goes out the user
// chooses source 09: the synthesizer's edit buffer holds 09 when the request comes, so it stores 09
// in slot 08. The organiser's list, the main window's and wsperf.dtn name the slot after 09 too.
TEST_F(Organiser, ASourceChosenBeforeTheCopysWriteRequestIsWhatTheSlotIsNamedAfter) {
    const QByteArray bank = wstest::performanceBankDump(0, {"", "", "", "", "", "From File Five", "", "", "",
                                                            "From File Nine"});
    const struct {
        const char* what;
        bool file;
        QString stored; // as the synthesizer's memory holds it
        QString entry08;
    } cases[] = {
        {"bank", false, "Perf 09", "08 Perf 09        "},
        {"bank file", true, "From File Nine", "08 From File Nine "},
    };
    connectSynth();
    synth->keepMemory();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        util& window = open();
        chooseSource(window, c.file ? &bank : nullptr);
        click(window.des[1]);
        clickEntry(window.srs, 5);
        window.Timer2Tick();
        clickEntry(window.dst, 8);
        click(window.Re);
        window.Timer2Tick();
        clickEntry(window.srs, 9);
        window.Timer2Tick();
        takeReceived();
        sendWriteAndWaitForTheAnswer(window);
        EXPECT_EQ(takeReceived(), QList<QByteArray>{hexBytes("F0 42 30 28 1A 01 08 00 F7")});
        EXPECT_EQ(synth->itemName(wstest::WsItemKind::Performance, 1, 8), c.stored);
        EXPECT_EQ(window.dst->item(8)->text(), c.entry08);
        EXPECT_EQ(main->comboperf[2]->item(8)->text(), c.entry08);
        EXPECT_EQ(readNameCacheRecord(ItemKind::Performance, 59), c.entry08);
        window.Timer1Tick();
        velmora::forms().util.unload();
        velmora::forms().srmess.unload();
        testsupport::processPendingEvents();
    }
}

// Taking the keyboard focus chooses no source entry; only a click or a key on an entry does.
TEST_F(Organiser, TheFocusAloneChoosesNoSource) {
    util& window = open();
    window.showForm();
    testsupport::activateAndWait(&window);
    click(window.sor[0]);
    takeReceived();
    window.sor[0]->setFocus();
    for (int step = 0; step < 40 && !window.srs->hasFocus(); ++step)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(window.srs->hasFocus());
    EXPECT_TRUE(takeReceived().isEmpty());
    QTest::keyClick(window.srs, Qt::Key_Down);
    EXPECT_EQ(takeReceived().size(), 2);
}

// A bank that takes longer than the old fixed wait keeps the request alive while its bytes come;
// a silence lets it lapse with "Dump not received", and the bank that comes after it is still saved.
TEST_F(Organiser, SaveBankToHdWaitsAsLongAsTheBankKeepsComingAndSaysWhenItDoesNot) {
    util& window = open();
    synth->answering = false;
    click(window.sor[1]);
    const QByteArray bank = wstest::performanceBankDump(1);
    files.queueChoice(homeFile("slow.syx"));
    click(window.duod);
    // 20 pieces, one a second: 20 s, far more than the silence that ends the request. The first
    // crossed the cable after the request had left (a bank begun before is none of its answer).
    const qsizetype piece = bank.size() / 20 + 1;
    const int64_t requestLeft = velmora::ports().moutc.lastDepartureMicros();
    ASSERT_TRUE(testsupport::processEventsUntil(
        [&] { return MidiioLib::steadyMicros() > requestLeft + piece * MidiioLib::kWireMicrosPerByte; }));
    for (qsizetype at = 0; at < bank.size(); at += piece) {
        for (int tick = 0; tick < RequestSilentSeconds - 1; ++tick)
            RequestSilenceTick();
        synth->device().sendSysexPieceToProgram(bank.mid(at, piece));
        testsupport::processPendingEvents();
    }
    ASSERT_TRUE(testsupport::processEventsUntil([&] { return !files.requests.empty(); }));
    EXPECT_EQ(readHomeFile("slow.syx"), bank);
    EXPECT_TRUE(state().TransferState.pending().empty());

    // Nothing comes: the request lapses after the silence, and says so.
    files.requests.clear();
    click(window.duod);
    for (int tick = 0; tick < RequestSilentSeconds - 1; ++tick)
        RequestSilenceTick();
    EXPECT_TRUE(testsupport::aSaveWaits());
    RequestSilenceTick();
    EXPECT_EQ(main->stat[0]->text(), "Dump not received");
    EXPECT_FALSE(requestSilenceTimer().isActive());
    files.queueChoice(homeFile("late.syx"));
    arrive(bank);
    EXPECT_EQ(files.requests.size(), 1u) << "a bank arriving late is still saved";
    EXPECT_EQ(readHomeFile("late.syx"), bank);
    EXPECT_TRUE(state().TransferState.pending().empty());
}

TEST_F(Organiser, HintsFollowThePointer) {
    util& window = open();
    const struct {
        QWidget* control;
        QString hint;
    } cases[] = {
        {window.sor[0], "Select Bank as a source to copy from..."},
        {window.des[3], "Select Bank as a destination to copy to..."},
        {window.duo, "Dump Loaded Bank to Wavestation"},
        {window.sav, "Click to Save Single Performance -  to Disk"},
    };
    for (const auto& c : cases) {
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(c.control, &enter);
        EXPECT_EQ(window.SSPanel->text(), c.hint);
    }
}

// "Save Bank to HD" for RAM 1: its bank arrives and "Performance Bank 1. in buffer" comes up; RAM 2
// arrives from the synthesizer meanwhile. The file holds RAM 1's bank, the one the dialog was opened
// for; RAM 2 is listed as a bank the synthesizer sent by itself.
TEST_F(Organiser, SaveBankToHdWritesTheBankItsDialogWasOpenedForWhateverArrivesUnderIt) {
    util& window = open();
    click(window.sor[0]);
    const QByteArray ram2 = wstest::performanceBankDump(1, {"Under The Box"});
    files.queueChoice(homeFile("ram1.syx"));
    files.onShown = [&](const forms::FileDialogRequest&) {
        if (files.requests.size() == 1) arrive(ram2);
    };
    click(window.duod);
    ASSERT_TRUE(testsupport::processEventsUntil([&] { return QFile::exists(homeFile("ram1.syx")); }));
    files.onShown = nullptr;
    testsupport::drainEvents();

    EXPECT_EQ(readHomeFile("ram1.syx"), wstest::performanceBankDump(0));
    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_EQ(files.requests[0].title, "Performance Bank 1. in buffer");
    EXPECT_EQ(readHomeFile("Performance Bank 2.syx"), ram2);
    EXPECT_EQ(main->comboperf[2]->item(0)->text().left(16), "00 Under The Box");
    EXPECT_TRUE(state().TransferState.pending().empty());
}

// RAM 1 and the card arrive from the synthesizer while the organiser lists them with 05 and 17
// chosen: its lists follow the banks as the main window lists them, each keeping its choice, and
// the copy that follows names card 17 after what it now holds.
TEST_F(Organiser, TheListsFollowAReceivedBankAndKeepTheirChoice) {
    util& window = open();
    click(window.sor[0]);
    click(window.des[3]);
    clickEntry(window.srs, 5);
    clickEntry(window.dst, 17);
    takeReceived();
    QList<QByteArray> ram1;
    for (int n = 0; n < 5; ++n)
        ram1.append(QStringLiteral("Perf %1").arg(n, 2, 10, QChar('0')).toLatin1());
    ram1.append("Fresh 05");
    QList<QByteArray> card;
    for (int n = 0; n < 17; ++n)
        card.append(QStringLiteral("Perf %1").arg(n, 2, 10, QChar('0')).toLatin1());
    card.append("Old Card 17");
    arrive(wstest::performanceBankDump(0, ram1));
    arrive(wstest::performanceBankDump(3, card));

    for (const auto& [list, shown] :
         {std::pair{window.srs, main->comboperf[1]}, std::pair{window.dst, main->comboperf[12]}}) {
        ASSERT_EQ(list->count(), 50);
        for (int row = 0; row < 50; ++row)
            EXPECT_EQ(list->item(row)->text(), shown->item(row)->text());
    }
    EXPECT_EQ(window.srs->item(5)->text().left(11), "05 Fresh 05");
    EXPECT_EQ(window.dst->item(17)->text().left(14), "17 Old Card 17");
    ASSERT_EQ(window.srs->selectedItems().size(), 1);
    EXPECT_EQ(window.srs->row(window.srs->selectedItems().first()), 5);
    ASSERT_EQ(window.dst->selectedItems().size(), 1);
    EXPECT_EQ(window.dst->row(window.dst->selectedItems().first()), 17);
    EXPECT_TRUE(takeReceived().isEmpty()) << "following a bank chooses nothing on the synthesizer";

    click(window.Re);
    EXPECT_EQ(takeReceived(), (QList<QByteArray>{hexBytes("F0 42 30 28 41 02 00 2B 35 00 F7"),
                                                 hexBytes("F0 42 30 28 41 00 00 2B 30 00 F7")}));
    sendWriteAndWaitForTheAnswer(window);
    EXPECT_EQ(synth->received().first(), hexBytes("F0 42 30 28 1A 03 11 00 F7"));
    EXPECT_EQ(main->sper->text(), "Fresh 05       ");
    EXPECT_EQ(main->comboperf[12]->item(17)->text(), "17 Fresh 05       ");
    EXPECT_EQ(readNameCacheRecord(ItemKind::Performance, 11 * 50 + 18), "17 Fresh 05       ");
    EXPECT_EQ(window.dst->item(17)->text().left(11), "17 Fresh 05");
}

// A confirmation that comes while the copy's write request has not gone out yet (the panel's own
// write, a late one) is no answer to it: the slot keeps its name until its own write is confirmed.
TEST_F(Organiser, AConfirmationBeforeTheCopysWriteRequestNamesNothing) {
    util& window = open();
    synth->answering = false;
    startCopy(window, 1, 5, 3);
    ASSERT_TRUE(window.Timer3->isActive());
    arrive(wstest::statusReply(0x21));
    EXPECT_EQ(main->comboperf[2]->item(3)->text(), "03 Perf 03");
    EXPECT_EQ(window.dst->item(3)->text().left(10), "03 Perf 03");
    EXPECT_EQ(readNameCacheRecord(ItemKind::Performance, 50 + 4), QByteArray());

    tickWriteRequest(window);
    const QByteArray write03 = hexBytes("F0 42 30 28 1A 01 03 00 F7");
    ASSERT_TRUE(testsupport::processEventsUntil([&] { return synth->received().contains(write03); }));
    arrive(wstest::statusReply(0x21));
    EXPECT_EQ(main->comboperf[2]->item(3)->text(), "03 Perf 05        ");
    EXPECT_EQ(window.dst->item(3)->text(), "03 Perf 05        ");
    EXPECT_EQ(readNameCacheRecord(ItemKind::Performance, 50 + 4), "03 Perf 05        ");
    EXPECT_TRUE(state().TransferState.pending().empty());
}

// The copy's write waits for the synthesizer's YES; a performance the synthesizer sends by itself
// meanwhile is made current as such a dump is, and the write still waits: its write completed then
// names the written slot and takes the hint down.
TEST_F(Organiser, AWriteWaitingForYesOutlastsADumpSentMeanwhile) {
    util& window = open();
    synth->answering = false;
    startCopy(window, 1, 5, 3);
    tickWriteRequest(window);
    const QByteArray write03 = hexBytes("F0 42 30 28 1A 01 03 00 F7");
    ASSERT_TRUE(testsupport::processEventsUntil([&] { return synth->received().contains(write03); }));
    takeReceived();

    arrive(wstest::WsDumpBuilder::performance(0, 9, 0).name("Somebody Else   ").message());
    EXPECT_EQ(main->pnk1->text(), "09");
    EXPECT_EQ(main->sper->text(), "Somebody Else  ");
    EXPECT_TRUE(testsupport::aWriteWaits());
    EXPECT_TRUE(velmora::forms().srmess.isLoaded());
    takeReceived();

    arrive(wstest::statusReply(0x21));
    EXPECT_EQ(main->bnk1->text(), "2");
    EXPECT_EQ(main->pnk1->text(), "03");
    EXPECT_EQ(main->sper->text(), "Perf 05");
    EXPECT_EQ(main->comboperf[2]->item(3)->text(), "03 Perf 05        ");
    EXPECT_EQ(window.dst->item(3)->text(), "03 Perf 05        ");
    EXPECT_FALSE(velmora::forms().srmess.isLoaded());
    EXPECT_TRUE(state().TransferState.pending().empty());
    EXPECT_TRUE(takeReceived().isEmpty());
}

// The write dialog writes the current performance "Choir" (1:03) to RAM 2 05 and the user clicks the
// "press YES" hint away; before YES is pressed on the synthesizer, "Save Bank to HD" asks for RAM 1.
// The bank goes to its file, and the write completed that follows names RAM 2 05 after the write.
TEST_F(Organiser, AWriteConfirmedAfterABankSaveWasAskedForStillNamesTheWrittenSlot) {
    util& window = open();
    velmora::state().bnk1 = "1";
    velmora::state().pnk1 = "03";
    velmora::state().sper = "Choir";
    velmora::stateChanges().changed(velmora::StateChange::Performance);
    synth->answering = false; // YES is not pressed yet
    testsupport::runLater([] {
        writec& dialog = *velmora::forms().writec.get();
        for (int i = 0; i < dialog.Combo1->count(); ++i)
            if (dialog.Combo1->itemText(i).startsWith("2-05")) dialog.Combo1->setCurrentIndex(i);
        testsupport::runLater([] { QTest::mouseClick(velmora::forms().srmess->savp, Qt::LeftButton); });
        dialog.oks->click();
    });
    WritePerformanceToWs();
    testsupport::processEventsUntil([] { return !velmora::forms().srmess.isLoaded(); });
    // Nothing of the edit buffer was heard in this run: the name shown goes there first.
    ASSERT_EQ(takeReceived().mid(0, 2),
              (QList<QByteArray>{hexBytes("F0 42 30 28 41 03 00") + QByteArray("Choir").leftJustified(15) + hexBytes("00 F7"),
                                 hexBytes("F0 42 30 28 1A 01 05 00 F7")}));

    synth->answering = true;
    click(window.sor[0]);
    files.queueChoice(homeFile("ram1.syx"));
    click(window.duod);
    ASSERT_TRUE(testsupport::processEventsUntil([&] { return QFile::exists(homeFile("ram1.syx")); }));
    EXPECT_EQ(readHomeFile("ram1.syx"), wstest::performanceBankDump(0));
    EXPECT_EQ(main->pnk1->text(), "03");

    arrive(wstest::statusReply(0x21));
    EXPECT_EQ(main->bnk1->text(), "2");
    EXPECT_EQ(main->pnk1->text(), "05");
    EXPECT_EQ(main->comboperf[2]->item(5)->text(), "05 Choir          ");
    EXPECT_EQ(readNameCacheRecord(ItemKind::Performance, 56), "05 Choir          ");
}

// On the EX, "Save Bank to HD" asks for RAM 1, and while the bank crosses the cable (about six
// seconds) the user copies RAM 1 05 to RAM 2 07. The bank still goes to the file its save was asked
// for, and the copy's write completed, which comes behind the bank, names RAM 2 07.
TEST_F(Organiser, ACopyMadeWhileABankForSavingComesLeavesTheBankToTheSave) {
    util& window = open(WsModel::EX);
    synth->device().setWirePaced(true);
    click(window.sor[0]);
    files.queueChoice(homeFile("ram1.syx"));
    click(window.duod);
    click(window.des[1]);
    clickEntry(window.srs, 5);
    clickEntry(window.dst, 7);
    click(window.Re);
    tickWriteRequest(window);
    constexpr int BankOnTheWireMs = 30000; // 18,108 bytes at 3,125 a second, on a busy machine
    // The save's dialog comes once the bank's handling is over, and the confirmation behind the bank
    // may be handled first.
    ASSERT_TRUE(testsupport::processEventsUntil(
        [&] { return window.dst->item(7)->text().startsWith("07 Perf 05") && !files.requests.empty(); },
        BankOnTheWireMs));
    const QList<QByteArray> sent = takeReceived();
    EXPECT_EQ(sent.first(), hexBytes("F0 42 30 28 1D 00 00 F7"));
    EXPECT_TRUE(sent.contains(hexBytes("F0 42 30 28 1A 01 07 00 F7")));
    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_EQ(files.requests[0].title, "Performance Bank 1. in buffer");
    EXPECT_EQ(readHomeFile("ram1.syx"), wstest::performanceBankDump(0));
    EXPECT_EQ(main->comboperf[2]->item(7)->text(), "07 Perf 05        ");
    EXPECT_TRUE(state().TransferState.pending().empty());
}

// On the EX the Wavestation sends RAM 1's performance bank from its panel (about six seconds on the
// cable). Meanwhile the user copies RAM 1 05 onto RAM 2 07: the Wavestation stores "Perf 05" there,
// and its write completed waits behind the bank. Then the user loads a bank file that names 07
// "From File" and sends it to RAM 2 ("Dump Bank to WS"): the Wavestation takes it after the write,
// so 07 holds "From File", as the list says once the bank has gone out. The write completed that
// arrives afterwards leaves 07 to the bank: the list and wsperf.dtn keep "From File".
TEST_F(Organiser, AWriteConfirmedAfterABankWasSentOverItsSlotLeavesTheSlotToTheBank) {
    util& window = open(WsModel::EX);
    synth->keepMemory();
    synth->device().setWirePaced(true);
    synth->sendBankFromThePanel(wstest::WsItemKind::Performance, 0);
    startCopy(window, 1, 5, 7);
    tickWriteRequest(window);
    loadBankFileNaming07FromFile(window);
    click(window.duo);
    EXPECT_EQ(main->comboperf[2]->item(7)->text().trimmed(), "07 From File");
    ASSERT_TRUE(banksCrossedTheCable());
    const QList<QByteArray> sent = takeReceived();
    const qsizetype write = sent.indexOf(hexBytes("F0 42 30 28 1A 01 07 00 F7"));
    ASSERT_GE(write, 0);
    EXPECT_EQ(quint8(sent.last()[4]), 0x4D);
    EXPECT_EQ(synth->itemName(wstest::WsItemKind::Performance, 1, 7), "From File");
    EXPECT_EQ(main->comboperf[2]->item(7)->text().trimmed(), "07 From File");
    EXPECT_EQ(readNameCacheRecord(ItemKind::Performance, 58), "07 From File      ");
}

// On the EX, "Save Bank to HD" asks for RAM 1's performance bank (about six seconds on the cable).
// Meanwhile the user loads a bank file that names 07 "From File" and sends it to RAM 1 ("Dump Bank
// to WS"). The bank Velmora sends is its own, not the Wavestation's answer: the save still gets the
// bank the Wavestation held when it was asked, and that answer, older than the bank sent after it,
// leaves the list and wsperf.dtn to the file's names, which the Wavestation now holds.
TEST_F(Organiser, ABankSentWhileItsSaveWaitsIsNotTheSavesAnswer) {
    util& window = open(WsModel::EX);
    synth->keepMemory();
    synth->device().setWirePaced(true);
    click(window.sor[0]);
    click(window.duod);
    loadBankFileNaming07FromFile(window);
    files.queueChoice(homeFile("ram1.syx"));
    click(window.des[0]);
    click(window.duo);
    EXPECT_FALSE(QFile::exists(homeFile("ram1.syx")));
    EXPECT_EQ(main->comboperf[1]->item(7)->text().trimmed(), "07 From File");
    ASSERT_TRUE(banksCrossedTheCable());
    ASSERT_TRUE(testsupport::processEventsUntil([&] { return QFile::exists(homeFile("ram1.syx")); }));
    EXPECT_EQ(readHomeFile("ram1.syx"), wstest::performanceBankDump(0));
    EXPECT_EQ(synth->itemName(wstest::WsItemKind::Performance, 0, 7), "From File");
    EXPECT_EQ(main->comboperf[1]->item(7)->text().trimmed(), "07 From File");
    EXPECT_EQ(readNameCacheRecord(ItemKind::Performance, 8), "07 From File      ");
}

// "Preload All Ram" gets no answer, says "Dump not received" and the user clicks its wait window
// away. The organiser's "Save Bank to HD" of RAM 1 afterwards gets the bank into its save dialog and
// file: the preload's step, silent for longer than eight seconds, gave way to it, takes nothing and
// asks for nothing more.
TEST_F(Organiser, APreloadClickedAwayTakesNoBankOfALaterSave) {
    util& window = open();
    synth->answering = false;
    testsupport::runLater([] {
        DumpWaitWindow& wait = *velmora::forms().state.get();
        // Twelve seconds without an answer: the step's eight seconds of silence have run out too.
        for (int tick = 0; tick <= DumpWaitWindow::TicksBeforeGivingUp; ++tick) {
            wait.Timer1Tick();
            if (tick % 5 == 0) RequestSilenceTick();
        }
        QTest::mouseClick(wait.Panel1, Qt::LeftButton, {}, QPoint(1, 1));
    });
    closeModalsLater();
    for (QAction* action : main->mnuMidi->actions())
        if (action->text() == "Preload All Ram") action->trigger();
    EXPECT_TRUE(testsupport::processEventsUntil([] { return !velmora::forms().state.isLoaded(); }));
    EXPECT_EQ(main->stat[0]->text(), "Dump not received");
    // The dump requests only, not the selects and parameters sent meanwhile.
    const auto requests = [this] {
        QList<QByteArray> sent = takeReceived();
        sent.removeIf([](const QByteArray& message) { return quint8(message[4]) == 0x41; });
        return sent;
    };
    EXPECT_EQ(requests(), QList<QByteArray>{hexBytes("F0 42 30 28 1D 00 00 F7")});

    synth->answering = true;
    const QString path = homeFile("ram1.syx");
    files.queueChoice(path);
    click(window.sor[0]);
    click(window.duod);
    EXPECT_TRUE(testsupport::processEventsUntil([&] { return QFile::exists(path); }));
    testsupport::processPendingEvents();
    EXPECT_EQ(requests(), QList<QByteArray>{hexBytes("F0 42 30 28 1D 00 00 F7")});
    EXPECT_EQ(readHomeFile("ram1.syx").size(), wstest::performanceBankDump(0).size());
    EXPECT_FALSE(velmora::forms().state.isLoaded());
    EXPECT_TRUE(state().TransferState.pending().empty());
}
