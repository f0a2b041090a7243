/*
 * Checks the statistics window, which scans bank files and tells which performances use a patch,
 * which patches use a wave sequence, and which of both are free. A typical test writes bank dumps
 * built here into the home folder, opens the window from the menu, clicks the scan button and then
 * reads panels, lists and status texts. The scan keeps its result in two strings of fixed-size
 * references, one for parts and one for oscillators, and the later clicks depend on them. So the
 * files have to exist before the scan, and the scan has to come before any reference is expected.
 */
#include "velmora/librarian/wsstat_fixture.h"

#include "support/common/CaptionCheck.h"
#include "support/common/PictureChecks.h"
#include "support/common/WindowShows.h"
#include "velmora/librarian/StatisticsWindow.h"
#include "velmora/play/ControllerMixerWindow.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <algorithm>

using namespace velmora;
using wschains::hexBytes;
using wstest::WsDumpBuilder;

namespace {

// Title and text joined by "|", the form in which shownMessages returns a message box.
const char* const NoData =
    "WS Velmora - Wavestation Statistics|No data! Press -Scan Bank- To retrieve data from bank files. - Use Preload or "
    "WS Bank Manager if bank setup was changed outside Velmora to get accurate readings";

// One part of a performance in a bank: the group nibble, the sub-code and the patch number.
struct PartUse {
    // The group nibble and `v` together decide the bank shown: 6 with v 2 and patch 5 reads "3 :5
    // ", 1 with v 3 and patch 12 reads "C :12". Group nibble 7 with v 2 counts as bank 3 too.
    int performance, part, groupNibble, v, patch;
};
// One oscillator of a patch in a bank: the wave field, the sub-code and the wave offset.
struct OscillatorUse {
    // For a ROM wave the offset is added to the wave field: field 40, v 0 and offset 3 read "R :43
    // ". With v 3 the field is a sequence on the card, so 5 reads "C :5  ".
    int patch, oscillator, waveField, v, offset;
};

// Parts not listed keep the builder's defaults, which the window reads as patch 0 of bank 1 ("1 :0
// "). A bank file with an empty list therefore still uses patch 1:00.
QByteArray performanceBank(int bankCode, std::initializer_list<PartUse> parts) {
    WsDumpBuilder bank = WsDumpBuilder::performanceBank(bankCode);
    for (const PartUse& u : parts) {
        bank.nibble(WsDumpBuilder::inPerformanceBank(u.performance, WsDumpBuilder::part(u.part, 9)), u.groupNibble);
        bank.nibble(WsDumpBuilder::inPerformanceBank(u.performance, WsDumpBuilder::part(u.part, 0)), u.v);
        bank.byte(WsDumpBuilder::inPerformanceBank(u.performance, WsDumpBuilder::part(u.part, 2)), u.patch);
    }
    return bank.message();
}

// Every patch plays all four oscillators unless `countModes` says otherwise (patch, mode).
QByteArray patchBank(int bankCode, std::initializer_list<std::pair<int, int>> countModes,
                     std::initializer_list<OscillatorUse> oscillators) {
    // Mode 1 leaves oscillators 1 and 3 unplayed, so their panels stay blank. Oscillators not
    // listed here keep the builder's values.
    WsDumpBuilder bank = WsDumpBuilder::patchBank(bankCode);
    for (const auto& [patch, mode] : countModes)
        bank.nibble(WsDumpBuilder::inPatchBank(patch, 180), mode);
    for (const OscillatorUse& u : oscillators) {
        bank.word(WsDumpBuilder::inPatchBank(u.patch, WsDumpBuilder::oscillator(u.oscillator, 6)), u.waveField);
        bank.nibble(WsDumpBuilder::inPatchBank(u.patch, WsDumpBuilder::oscillator(u.oscillator, 4)), u.v);
        bank.byte(WsDumpBuilder::inPatchBank(u.patch, WsDumpBuilder::oscillator(u.oscillator, 166)), u.offset);
    }
    return bank.message();
}

QStringList texts(const QListWidget* list) {
    QStringList out;
    for (int row = 0; row < list->count(); ++row)
        out << list->item(row)->text();
    return out;
}

QStringList texts(const QComboBox* box) {
    QStringList out;
    for (int row = 0; row < box->count(); ++row)
        out << box->itemText(row);
    return out;
}

template <std::size_t N> QStringList captions(const std::array<MixerPanel*, N>& panels) {
    QStringList out;
    for (const MixerPanel* panel : panels)
        out << panel->text();
    return out;
}

class Statistics : public wsstat_test::BankListsFixture {
protected:
    // Opens the window from the main window's menu, as a user does.
    wsstat& openStatistics(f1& main) {
        for (QAction* action : main.findChildren<QAction*>())
            if (action->text() == "Wavestation Statistics") action->trigger();
        testsupport::processPendingEvents();
        return *velmora::forms().wsstat.get();
    }
    // The row is scrolled into view first, because the click goes to a point in the viewport and a
    // row outside it would not be hit. The viewport, not the list itself, receives the mouse
    // events.
    static void choose(QListWidget* list, int row) {
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
    static void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    // A marked panel is drawn sunken, so "not raised" means marked.
    static bool raised(const QLabel* panel) { return panel->frameShadow() == QFrame::Raised; }
};

} // namespace

TEST_F(Statistics, PartPanelsShowTheReferencesAndAPatchListsItsPerformances) {
    f1& main = openMain(WsModel::SR);
    writeHomeFile("Performance Bank 1.syx",
                  performanceBank(0, {{0, 0, 6, 2, 5}, {0, 1, 1, 3, 12}, {0, 2, 2, 0, 40}, {0, 3, 4, 0, 7},
                                      {0, 4, 8, 1, 9}, {0, 6, 6, 2, 5}}));
    // Same patch 3-05 as above, but through group nibble 7, to show that both nibbles are counted
    // together.
    writeHomeFile("Performance Bank 2.syx", performanceBank(1, {{3, 1, 7, 2, 5}}));
    writeHomeFile("Performance Bank RC.syx", performanceBank(3, {}).left(18000)); // cut short
    // The scan reads whole banks, and these two buffers belong to the receive path. They are
    // filled here to show below that the scan leaves their contents as they were.
    state().PerformanceBankData = "held by the receive path";
    state().PatchBankData = "held too";
    wsstat& window = openStatistics(main);
    EXPECT_EQ(window.windowTitle(), "Wavestation Statistics");
    EXPECT_EQ(window.compp->text(), "Performance");
    ASSERT_EQ(window.pfm->count(), 200);
    // Rows run bank by bank, 50 to a bank, so row 53 is performance 3 of bank 2 and row 150 is the
    // first of the card, named from list 12.
    EXPECT_EQ(window.pfm->item(53)->text(), "2 03 Perf 2-03");
    EXPECT_EQ(window.pfm->item(150)->text(), "C 00 Perf 12-00");

    click(window.gtd);
    EXPECT_EQ(window.rec->text(), "Done...");
    // Four characters for each part: 200 performances x 8 parts x 4 = 6400. The card's block
    // starts at 150 x 32 = 4800 and is 1600 long.
    EXPECT_EQ(window.PartPatchRefs.size(), 6400);
    EXPECT_EQ(window.PartPatchRefs.mid(4800), QByteArray(1600, ' ')); // the card's file is short
    // Five characters for each oscillator: 140 patches x 4 oscillators x 5 = 2800. Missing files
    // leave blanks, not a shorter string.
    EXPECT_EQ(window.OscWaveRefs, QByteArray(2800, ' '));             // no patch bank files at all
    EXPECT_EQ(state().PerformanceBankData, "held by the receive path");
    EXPECT_EQ(state().PatchBankData, "held too");

    choose(window.pfm, 0);
    EXPECT_EQ(captions(window.ptc), (QStringList{"3 :5 ", "C :12", "0 :0 ", "4 :7 ", "8 :9 ", "1 :0 ", "3 :5 ", "1 :0 "}));

    click(window.ptc[2]); // an empty part
    EXPECT_TRUE(window.pcl->count() == 0);
    EXPECT_EQ(window.pcas->text(), "00:00 Patch");
    EXPECT_EQ(window.rec->text(), "Done...");

    click(window.ptc[0]);
    EXPECT_FALSE(raised(window.ptc[0]));
    EXPECT_TRUE(raised(window.ptc[2]));
    EXPECT_EQ(window.pcas->text(), "3 :5  Patch 3-05");
    // One row for each part, not for each performance: 1-00 uses the patch in parts 0 and 6 and so
    // appears twice, and the count of 3 includes both.
    EXPECT_EQ(texts(window.pcl), (QStringList{"1 00 Perf 1-00", "1 00 Perf 1-00", "2 03 Perf 2-03"}));
    EXPECT_EQ(window.rec->text(), "WS Statistics found 3 performances using 3 :5  Patch 3-05 patch!");
    EXPECT_TRUE(messages.requests.empty());

    choose(window.pfm, 160); // the card's blank block
    EXPECT_EQ(captions(window.ptc), QStringList(8, "  :  "));
    click(window.ptc[1]);
    EXPECT_EQ(texts(window.pcl).size(), 3); // a blank panel does nothing
}

TEST_F(Statistics, OscillatorPanelsNameRomWavesAndListThePatchesOfASequence) {
    f1& main = openMain(WsModel::AD);
    // Patch 0 plays oscillators 0 and 2 only; patch 1 also plays oscillator 1, which holds card
    // sequence 7.
    writeHomeFile("Patch Bank 1.syx", patchBank(0, {{0, 1}, {1, 2}},
                                                {{0, 0, 40, 0, 3}, {0, 2, 5, 3, 0}, {1, 1, 7, 3, 0}}));
    writeHomeFile("Patch Bank 2.syx", patchBank(1, {{4, 2}}, {{4, 0, 5, 3, 0}, {4, 2, 5, 3, 0}}));
    wsstat& window = openStatistics(main);
    click(window.Cpp[1]);
    EXPECT_EQ(window.Status->currentMessage(), "Wave Sequence Statictics");
    EXPECT_EQ(window.compp->text(), "Patches");
    EXPECT_FALSE(window.performanceView->isEnabled());
    ASSERT_EQ(window.pfm->count(), 140);

    // Nothing has been scanned yet, so choosing a patch brings the message and the panels keep
    // their "00:00".
    choose(window.pfm, 1);
    EXPECT_EQ(testsupport::shownMessages(messages), QStringList{NoData});
    EXPECT_EQ(captions(window.vtc), QStringList(4, "00:00"));

    click(window.gtd);
    choose(window.pfm, 0);
    EXPECT_EQ(captions(window.vtc), (QStringList{"R :43 ", "  :   ", "C :5  ", "  :   "}));
    click(window.vtc[1]); // not played: only marked
    EXPECT_FALSE(raised(window.vtc[1]));
    EXPECT_EQ(window.wvl->count(), 0);
    EXPECT_EQ(window.rec->text(), "Done...");
    // A ROM wave is not a sequence: the click only writes to the status bar, and the mark stays on
    // the panel clicked before.
    click(window.vtc[0]);
    EXPECT_EQ(window.Status->currentMessage(), "PCM Wave - Select Wave Sequence");
    EXPECT_FALSE(raised(window.vtc[1])); // nothing else
    EXPECT_EQ(window.wvl->count(), 0);

    click(window.vtc[2]);
    EXPECT_EQ(texts(window.wvl), (QStringList{"1 00 Patch 1-00", "2 04 Patch 2-04", "2 04 Patch 2-04"}));
    // The card's sequences start at entry 612 on the AD, so sequence 5 is entry 617, and sequence
    // 7 below is entry 619.
    EXPECT_EQ(window.vcas->text(), state().WaveNames.entry(617));
    EXPECT_EQ(window.rec->text(),
              "Velmora found 3 performances using " + state().WaveNames.entry(617) + " Wave Sequence!");

    choose(window.pfm, 1);
    click(window.vtc[1]);
    EXPECT_EQ(window.vcas->text(), state().WaveNames.entry(619));
    EXPECT_TRUE(window.vcas->text().startsWith("S:RC:07"));
    EXPECT_EQ(texts(window.wvl), QStringList{"1 01 Patch 1-01"});
}

TEST_F(Statistics, NothingChosenOrScannedSaysSo) {
    f1& main = openMain(WsModel::SR);
    wsstat& window = openStatistics(main);
    // Clicked while no performance is chosen, which has its own message, different from the one
    // for missing data.
    click(window.ptc[0]);
    EXPECT_EQ(testsupport::shownMessages(messages), QStringList{"WS Velmora - Wavestation Statistics|No performance selected!"});
    choose(window.pfm, 3);
    EXPECT_EQ(testsupport::shownMessages(messages).last(), NoData);
    EXPECT_EQ(captions(window.ptc), QStringList(8, "00:00"));
    click(window.ptc[0]); // "00:00" does nothing
    EXPECT_EQ(window.rec->text(), "Status");
    // The performance chosen above does not carry over: after the switch to patches nothing is
    // selected, hence "No patch selected!".
    click(window.Cpp[1]);
    click(window.vtc[0]);
    EXPECT_EQ(testsupport::shownMessages(messages).last(), "WS Velmora - Wavestation Statistics|No patch selected!");
    // Searching before a scan: nothing is referenced, so every sequence is free.
    click(window.svfn);
    // Four banks of 32 sequences.
    EXPECT_EQ(window.wvnu->count(), 128);
    EXPECT_EQ(window.rec->text(), "WS Stat found 128 unused wave sequences");
}

// "No data!" for the entry clicked, then Scan Banks: the same entry, still selected, clicked again
// shows its references.
TEST_F(Statistics, AnEntryClickedAgainAfterTheScanShowsItsReferences) {
    f1& main = openMain(WsModel::SR);
    writeHomeFile("Performance Bank 1.syx", performanceBank(0, {{2, 0, 6, 2, 5}, {2, 1, 1, 3, 12}}));
    wsstat& window = openStatistics(main);
    choose(window.pfm, 2);
    EXPECT_EQ(testsupport::shownMessages(messages), QStringList{NoData});
    click(window.gtd);
    // The row is already current, so a change of selection would not be reported. The window has
    // to act on the click itself.
    choose(window.pfm, 2);
    EXPECT_EQ(captions(window.ptc), (QStringList{"3 :5 ", "C :12", "1 :0 ", "1 :0 ", "1 :0 ", "1 :0 ", "1 :0 ", "1 :0 "}));
    // Still the one message from before the scan.
    EXPECT_EQ(testsupport::shownMessages(messages).size(), 1);
}

TEST_F(Statistics, OnTheExTheFindsCoverBanks1And2AndTheCard) {
    f1& main = openMain(WsModel::EX);
    writeHomeFile("Performance Bank 1.syx", performanceBank(0, {{0, 0, 2, 3, 4}}));
    // Bank code 4 and the patch number 9 occur in this file only, so patch 2-09 staying free below
    // shows that it was left out.
    writeHomeFile("Performance Bank 3.syx", performanceBank(4, {{0, 0, 2, 1, 9}})); // not taken on the EX
    writeHomeFile("Patch Bank 2.syx", patchBank(1, {}, {{0, 0, 31, 1, 0}}));
    wsstat& window = openStatistics(main);
    // Three banks of 50 on the EX: 1, 2 and the card, whose rows therefore start at 100 and not at
    // 150.
    ASSERT_EQ(window.pfm->count(), 150);
    EXPECT_EQ(window.pfm->item(100)->text(), "C 00 Perf 12-00");
    click(window.gtd);
    // 150 x 8 x 4 characters here, and 105 x 4 x 5 = 2100 for the oscillators.
    EXPECT_EQ(window.PartPatchRefs.size(), 4800);
    EXPECT_EQ(window.OscWaveRefs.size(), 2100);

    click(window.stfn);
    const QStringList free = texts(window.phnu);
    // Three banks of 35 patches less the two in use: 105 - 2 = 103. Patch 1:00 is used by the
    // parts left at their defaults.
    ASSERT_EQ(free.size(), 103); // 1:00 and C:04 are used
    EXPECT_EQ(free.first(), "01 Patch 1-01");
    EXPECT_EQ(window.phnu->currentIndex(), 0);
    EXPECT_TRUE(free.filter("Patch 3-").isEmpty());
    EXPECT_FALSE(free.contains("04 Patch 12-04"));
    EXPECT_TRUE(free.contains("09 Patch 2-09"));
    EXPECT_EQ(window.rec->text(), "WS Stat found 103 free patches");

    click(window.Cpp[1]);
    click(window.svfn);
    const QStringList sequences = texts(window.wvnu);
    // Three banks of 32 less two: 96 - 2 = 94. Bank 1 starts at entry 484, bank 2 at 516 and the
    // card at 580, so 2:31 is entry 547 and the card's last is 611.
    ASSERT_EQ(sequences.size(), 94); // 2:31 and 1:00 (oscillator A of the other patches) are used
    EXPECT_EQ(sequences.first(), state().WaveNames.entry(485));
    EXPECT_TRUE(sequences.contains(state().WaveNames.entry(516)));
    EXPECT_FALSE(sequences.contains(state().WaveNames.entry(547)));
    EXPECT_EQ(sequences.last(), state().WaveNames.entry(611));
    EXPECT_EQ(window.rec->text(), "WS Stat found 94 unused wave sequences");

    const QString folder = QCoreApplication::applicationDirPath() + "/wsstat-screenshots";
    ASSERT_TRUE(QDir().mkpath(folder));
    choose(window.pfm, 35);
    testsupport::expectPicture(&window, folder + "/wsstat.png", {"WS Stat found 94 unused wave sequences"});
    EXPECT_EQ(testsupport::cutOrCoveredTexts(&window), QStringList{});
}

TEST_F(Statistics, PreloadAsksForTheRamBanksAndTheScanReadsWhatArrived) {
    connectSynth();
    f1& main = openMain(WsModel::EX);
    wsstat& window = openStatistics(main);
    takeReceived(); // what opening the main window sent
    // Arranged before the click, since a modal window opened by it would otherwise hold up the
    // test.
    closeModalsLater();
    click(window.SSCommand1);
    testsupport::processPendingEvents();
    // The requests in order. With this window in front, the dump-wait window's activation repeats the
    // patch bank request once (the window that waits is activated twice); left to that window's work.
    QList<QByteArray> requests = takeReceived();
    // std::unique drops only neighbouring repeats, so a request repeated later, or sent out of
    // order, would still make the comparison fail.
    requests.erase(std::unique(requests.begin(), requests.end()), requests.end());
    // Three requests for each bank, 1D, 1C and 0C, first with bank byte 00 and then with 01. The
    // card is not asked for.
    EXPECT_EQ(requests, (QList<QByteArray>{hexBytes("F0 42 30 28 1D 00 00 F7"), hexBytes("F0 42 30 28 1C 00 00 F7"),
                                           hexBytes("F0 42 30 28 0C 00 00 F7"), hexBytes("F0 42 30 28 1D 01 00 F7"),
                                           hexBytes("F0 42 30 28 1C 01 00 F7"), hexBytes("F0 42 30 28 0C 01 00 F7")}));
    // What arrives is stored as bank files, which is where the scan below reads it.
    EXPECT_TRUE(QFile::exists(homeFile("Patch Bank 2.syx")));

    click(window.gtd);
    EXPECT_EQ(window.PartPatchRefs.size(), 4800);
    click(window.Comex);
    // Closing may need the event loop to run before the form is unloaded, so the test waits for
    // that.
    EXPECT_TRUE(testsupport::processEventsUntil([] { return !velmora::forms().wsstat.isLoaded(); }));
}

// The items are named as the bank lists name them: a performance bank the Wavestation sends while
// the window is open renames its items at once, the item chosen staying chosen.
TEST_F(Statistics, APerformanceBankThatArrivesRenamesTheItems) {
    connectSynth();
    f1& main = openMain(WsModel::SR);
    wsstat& window = openStatistics(main);
    choose(window.pfm, 7);
    ASSERT_EQ(window.pfm->item(7)->text(), "1 07 Perf 1-07");
    // Empties the record of sent messages, so that the check at the end sees only what the
    // arriving bank caused.
    takeReceived();

    arrive(wstest::performanceBankDump(0, {"Zero", "One", "Two", "Three", "Four", "Five", "Six", "New Seven"}));

    EXPECT_TRUE(window.pfm->item(7)->text().startsWith("1 07 New Seven"));
    // The row is the bank's mark and a space in front of the text of the main window's own list,
    // so both have to change together.
    EXPECT_EQ(window.pfm->item(7)->text(), "1 " + main.comboperf[1]->item(7)->text());
    // The first row of bank 2: a dump of bank 1 must not touch its neighbour.
    EXPECT_EQ(window.pfm->item(50)->text(), "2 00 Perf 2-00");
    EXPECT_EQ(window.pfm->currentRow(), 7);
    // Renaming works from the data that arrived and sends no request of its own.
    EXPECT_TRUE(takeReceived().isEmpty());
    EXPECT_TRUE(testsupport::staleControls(&window).empty());
}
