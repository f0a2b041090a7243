#include "velmora/patch/wspatch_fixture.h"
#include "support/velmora/RequestsWaiting.h"

#include "support/common/CaptionCheck.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/OutputFolders.h"
#include "support/common/PictureChecks.h"
#include "support/velmora/WaveSequenceBankBuilder.h"
#include "support/velmora/WsDumpBuilder.h"
#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/files/WaveDirectoryFile.h"
#include "velmora/librarian/SmallDialogs.h"
#include "velmora/midi/ReceivePath.h"
#include "velmora/midi/WaveSequenceBank.h"
#include "velmora/patch/WaveSelectWindow.h"
#include "velmora/patch/WaveSequenceWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace velmora;
using wspatch::change;
using wspatch::hex;

namespace {

// Sequence 9 of RAM 2: three steps in slots 20, 21, 22, loop 2..3 back and forth five times,
// source LFO 1 at -20.
wstest::WaveSequenceBankBuilder ram2Bank(int bankCode = 1) {
    wstest::WaveSequenceBankBuilder bank(bankCode);
    bank.header(9, {20, 1, 2, 0x80 | 5, 0, 4, -20});
    bank.step(20, {21, 40, 60, -5, 10, 500, 80});    // wave 405, semitone -12
    bank.step(21, {22, 100, 0xF4, 3, 24, 30, 99});   // wave 100, semitone -12
    bank.step(22, {0, 515, 2, 0, 998, 0, 0});
    return bank;
}

class WaveSequenceEditorTest : public wspatch::PatchFixture {
protected:
    void SetUp() override {
        PatchFixture::SetUp();
        // The buttons' rest, the upload's and the paste's steps come at the ticks the test gives.
        editorClock.holdTimersOfEvery<waveseq>();
    }
    testsupport::HandTickedTimers editorClock;

    // The user opens sequence `index` of the directory from the main window's wave cell of
    // oscillator A and the wave selection's "Edit Wave Sequence".
    waveseq& open(int index, WsModel model = WsModel::SR) {
        state().SynthModel = int(model);
        f1& main = *velmora::forms().f1.get();
        state().Osc[0].OscWaveIndex = index;
        velmora::state().waveosc[0] = state().WaveNames.entry(index);
        velmora::stateChanges().changed(velmora::StateChange::Performance | velmora::StateChange::Patch);
        QTest::mouseClick(main.waveosc[0], Qt::LeftButton);
        sent();
        QTest::mouseClick(velmora::forms().waveselect->SSCommand3, Qt::LeftButton);
        return *velmora::forms().waveseq.get();
    }

    void receive(const QByteArray& message) {
        DispatchSysex(message);
    }

    // Sequence 9 of RAM 2 opened and its bank received; the messages are taken.
    waveseq& opened() {
        waveseq& window = open(516 + 9);
        receive(ram2Bank().message());
        sent();
        return window;
    }

    QStringList stepTexts(const waveseq& window) const {
        QStringList texts;
        for (int row = 0; row < window.sq->count(); ++row) texts << window.sq->item(row)->text();
        return texts;
    }

    QString romWave(int wave) const { return state().WaveNames.entry(wave - 32); }

    QStringList columns() const {
        QStringList texts;
        for (StepColumn column : StepColumns) texts << state().WaveSequenceSteps.text(column);
        return texts;
    }

    void clickRow(QListWidget* list, int row) {
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }

    // Text put into a box as the user pastes it (typed keys never reach the boxes).
    void pasteInto(QLineEdit* box, const QString& text) {
        QApplication::clipboard()->setText(text);
        box->selectAll();
        box->paste();
    }
};

TEST_F(WaveSequenceEditorTest, OpeningSendsTheSelectsAndTheRequestAndTheBankFillsTheWindow) {
    waveseq& window = open(516 + 9);
    EXPECT_EQ(sent(), (QList<QByteArray>{hex("F0423028414F002B3000F7"), change("413001", "1"),
                                         change("412F01", "9"), hex("F04230280C0100F7")}));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), " Wave Sequence: " + velmora::forms().f1->waveosc[0]->text());
    EXPECT_EQ(window.windowTitle().mid(18, 2), "02");
    EXPECT_EQ(testsupport::requestsWaiting(), QStringList{"0C 01"});

    receive(ram2Bank().message());
    EXPECT_EQ(sent(), QList<QByteArray>{change("413201", "+1")});
    EXPECT_EQ(stepTexts(window), (QStringList{romWave(405), romWave(100), romWave(515)}));
    EXPECT_EQ(columns(), (QStringList{"80   99   0    ", "500  30   0    ", "10   24   998  ",
                                      "-12  -12  2    ", "-5   3    0    "}));
    EXPECT_EQ(window.stp->text(), "Step:000");
    EXPECT_EQ(window.stq->text(), romWave(405));
    QStringList sliders, boxes;
    for (int column = 0; column < 5; ++column) {
        sliders << QString::number(window.stepSliders[column]->value());
        boxes << window.stepTexts[column]->text();
    }
    EXPECT_EQ(sliders, (QStringList{"80", "500", "10", "-12", "-5"}));
    EXPECT_EQ(boxes, (QStringList{"80", "Gat", "10", "-12", "-5"}));
    EXPECT_EQ((QStringList{window.sts->text(), window.ets->text(), window.sst->text(), window.lrt->text(),
                           window.drc->text(), window.srx->currentText(), window.srv->text()}),
              (QStringList{"2", "3", "1", "5", "Back/Frwd", "LFO 1", "-20"}));
    EXPECT_EQ(window.StatusPanels[0]->text(), "Free wave steps left in the Bank:   497");
    EXPECT_EQ(window.wvs->count(), 484);
    EXPECT_TRUE(window.wvs->selectedItems().isEmpty());
    // The bank asked for is decoded once.
    EXPECT_TRUE(state().TransferState.pending().empty());

    const QString folder = QCoreApplication::applicationDirPath() + "/wspatch-screenshots";
    ASSERT_TRUE(QDir().mkpath(folder));
    testsupport::expectPicture(
        &window, folder + "/waveseq.png",
        {"Back/Frwd", "LFO 1", "-20", "Free wave steps left in the Bank:   497", "R 405"});
    EXPECT_EQ(testsupport::cutOrCoveredTexts(&window), QStringList{});
}

// The one heading line names the five columns: each caption starts over its own slider (the last,
// one blank shorter, a character before it).
constexpr int StepCaptionSlack = waveseq::StepColumnSpacing / 8;

TEST_F(WaveSequenceEditorTest, EachColumnCaptionStandsOverItsSlider) {
    waveseq& editor = *velmora::forms().waveseq.get();
    const QString heading = editor.Label1->text();
    ASSERT_EQ(heading, "Lvl     Dur     Cfd     STn    FTn");
    const QFontMetrics metrics(editor.Label1->font());
    const QStringList captions{"Lvl", "Dur", "Cfd", "STn", "FTn"};
    for (int column = 0; column < 5; ++column) {
        SCOPED_TRACE(captions[column].toStdString());
        const int start = editor.Label1->x() + metrics.horizontalAdvance(heading.left(heading.indexOf(captions[column])));
        const QRect slider = editor.stepSliders[column]->geometry();
        EXPECT_GE(start, slider.left() - StepCaptionSlack);
        EXPECT_LE(start, slider.right());
    }
}

TEST_F(WaveSequenceEditorTest, OnlyTheBankAskedForFillsTheEditorAndOnlyOnce) {
    const struct {
        const char* name;
        int bankCode;
        bool afterDecode;
    } cases[] = {{"the same bank again", 1, true}, {"another bank after the decode", 0, true},
                 {"another bank while waiting", 0, false}, {"a ROM bank while waiting", 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        waveseq& window = open(516 + 9);
        EXPECT_EQ(sent().size(), 4);
        if (c.afterDecode) receive(ram2Bank().message());
        sent();
        const QStringList before = stepTexts(window);
        wstest::WaveSequenceBankBuilder other(c.bankCode);
        other.chain(9, 1, {{0, 33, 0, 0, 1, 1, 1}});
        receive(other.message());
        EXPECT_TRUE(sent().isEmpty());
        EXPECT_EQ(stepTexts(window), before);
        EXPECT_EQ(testsupport::requestsWaiting().size(), c.afterDecode ? 0 : 1);
    }
}

namespace {

class WaveSequenceFromTheSynthTest : public WaveSequenceEditorTest {
protected:
    WaveSequenceFromTheSynthTest() { listensToSynth = true; }
};

} // namespace

// Sequence 3 of RAM 1 (one step at level 1) is shown; the user opens sequence 9 of RAM 2. Until its
// bank comes the window shows no step of sequence 3 under the new title and a level nudge sends
// nothing; then it shows sequence 9 and the nudge moves its first step from 80.
TEST_F(WaveSequenceFromTheSynthTest, AnotherSequenceOpenedShowsNothingOfTheOneBefore) {
    waveseq& window = open(484 + 3);
    wstest::WaveSequenceBankBuilder ram1(0);
    ram1.chain(3, 1, {{0, 32, 0, 0, 24, 24, 1}});
    synthSends(ram1.message());
    ASSERT_EQ(stepTexts(window), QStringList{romWave(32)});
    ASSERT_EQ(window.stepTexts[0]->text(), "1");

    open(516 + 9);
    EXPECT_EQ(window.windowTitle().mid(18, 2), "02");
    EXPECT_EQ(stepTexts(window), QStringList{});
    EXPECT_EQ(window.stq->text(), "");
    EXPECT_FALSE(window.stepSliders[0]->isEnabled());
    sent();
    QTest::keyClick(window.stepSliders[0], Qt::Key_Up);
    EXPECT_TRUE(sent().isEmpty());

    synthSends(ram2Bank().message());
    EXPECT_EQ(stepTexts(window), (QStringList{romWave(405), romWave(100), romWave(515)}));
    EXPECT_TRUE(window.stepSliders[0]->isEnabled());
    sent();
    QTest::keyClick(window.stepSliders[0], Qt::Key_Up);
    EXPECT_EQ(sent(), QList<QByteArray>{change("413801", "81")});
}

// Sequence 9 of RAM 2 is asked for; before its bank the synthesizer sends a performance and a
// patch by itself, and RAM 1's wave sequences. Those are taken as dumps sent by themselves (the
// performance made current, the patch shown, RAM 1 only listed) and the request waits on: the bank it
// asked for still fills the window.
TEST_F(WaveSequenceEditorTest, TheBankAskedForFillsTheWindowAfterDumpsSentMeanwhile) {
    waveseq& window = open(516 + 9);
    sent();
    receive(wstest::WsDumpBuilder::performance(0, 3, 0).name("Sent By Itself  ").message());
    EXPECT_EQ(sent(), (QList<QByteArray>{change("410200", "+3"), change("410000", "0")}));
    receive(wstest::WsDumpBuilder::patch(0, 4, 0).name("Patch By Itself ").message());
    wstest::WaveSequenceBankBuilder ram1(0);
    ram1.chain(9, 1, {{0, 33, 0, 0, 1, 1, 1}});
    receive(ram1.message());
    EXPECT_EQ(velmora::forms().f1->sper->text(), "Sent By Itself ");
    EXPECT_EQ(velmora::forms().f1->spat->text(), "Patch By Itself");
    EXPECT_TRUE(stepTexts(window).isEmpty());
    EXPECT_EQ(testsupport::requestsWaiting(), QStringList{"0C 01"});

    receive(ram2Bank().message());
    EXPECT_EQ(stepTexts(window), (QStringList{romWave(405), romWave(100), romWave(515)}));
    EXPECT_EQ(columns(), (QStringList{"80   99   0    ", "500  30   0    ", "10   24   998  ",
                                      "-12  -12  2    ", "-5   3    0    "}));
    EXPECT_EQ(window.stepSliders[0]->value(), 80);
    EXPECT_TRUE(state().TransferState.pending().empty());
}

// The user opens sequence 9 of RAM 2 and closes the editor before its bank comes: the editor's
// request ends with it, and the bank the panel sends later is only listed, decoded for no editor.
TEST_F(WaveSequenceFromTheSynthTest, ClosingTheEditorEndsItsBankRequest) {
    waveseq& window = open(516 + 9);
    ASSERT_EQ(state().TransferState.pending().size(), 1u);
    window.close();
    ASSERT_FALSE(velmora::forms().waveseq.isLoaded());
    EXPECT_TRUE(state().TransferState.pending().empty());

    synthSends(ram2Bank().message());
    EXPECT_TRUE(state().WaveSequenceWaves.isEmpty());
    EXPECT_TRUE(state().WaveSequenceSteps.isEmpty());
    EXPECT_EQ(state().WaveNames.entry(516 + 9).left(8), "S:02:09 ");
}

// The user opens sequence 9 of RAM 2, and before its bank comes opens it again: after closing the
// editor, or from the wave selection over the open editor. The Wavestation answers each request it
// heard, in turn: first with the sequence as it held it at the first (three steps), then as it holds
// it now (one step at level 1, another wave in each case). The first bank is owed to the request let
// go and changes nothing; the second fills the editor, which then selects its first step.
TEST_F(WaveSequenceFromTheSynthTest, TheEditorOpenedAgainTakesTheBankOfItsOwnRequest) {
    const struct {
        const char* name;
        bool closedBetween;
        int wave; // of the one step the sequence holds now
    } cases[] = {{"closed by its close box and opened again", true, 33},
                 {"opened again over the open editor", false, 34}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        waveseq& first = open(516 + 9);
        if (c.closedBetween) {
            first.close();
            ASSERT_FALSE(velmora::forms().waveseq.isLoaded());
        }
        waveseq& window = open(516 + 9);
        EXPECT_EQ(sent(), (QList<QByteArray>{hex("F0423028414F002B3000F7"), change("413001", "1"),
                                             change("412F01", "9"), hex("F04230280C0100F7")}));
        EXPECT_EQ(testsupport::requestsWaiting(), QStringList{"0C 01"});
        const QStringList before = stepTexts(window);

        synthSends(ram2Bank().message());
        EXPECT_EQ(stepTexts(window), before);
        EXPECT_TRUE(sent().isEmpty());
        EXPECT_EQ(testsupport::requestsWaiting(), QStringList{"0C 01"});

        wstest::WaveSequenceBankBuilder now(1);
        now.chain(9, 1, {{0, c.wave, 0, 0, 1, 1, 1}});
        synthSends(now.message());
        EXPECT_EQ(stepTexts(window), QStringList{romWave(c.wave)});
        EXPECT_EQ(window.stepTexts[0]->text(), "1");
        EXPECT_EQ(sent(), QList<QByteArray>{change("413201", "+1")});
        EXPECT_TRUE(testsupport::requestsWaiting().isEmpty());
        EXPECT_TRUE(state().TransferState.answersOwed().empty());
    }
}

TEST_F(WaveSequenceEditorTest, BrokenLinksEndTheListAndAStrayWaveIsShownAsTheNearest) {
    const struct {
        const char* name;
        int secondLink;
        int waveField;
        int steps;
        const char* hint;
    } cases[] = {{"a cycle back to the first slot", 20, 40, 1, ""},
                 {"a link 1234h", 0x1234, 40, 1, ""},
                 {"a link 8000h", 0x8000, 40, 1, ""},
                 {"a wave below 32", 0, 3, 1, "Wave number out of range!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        waveseq& window = open(516 + 9);
        wstest::WaveSequenceBankBuilder bank(1);
        bank.header(9, {20, 0, 0, 0, 0, 0, 0});
        bank.step(20, {c.secondLink, c.waveField, 0, 0, 1, 1, 1});
        receive(bank.message());
        EXPECT_EQ(window.sq->count(), c.steps);
        EXPECT_EQ(state().WaveSequenceSteps.size(), c.steps);
        EXPECT_EQ(window.sq->item(0)->text(), romWave(c.waveField < 32 ? 32 : c.waveField));
        EXPECT_EQ(window.StatusPanels[1]->text(), c.hint);
    }
}

TEST_F(WaveSequenceEditorTest, AValueInAStepBoxIsSentWithinTheSlidersRangeOnly) {
    waveseq& window = opened();
    const struct {
        int column;
        const char* text;
        QList<QByteArray> messages;
        int slider;
    } cases[] = {{0, "60", {change("413801", "60")}, 60},
                 {0, "-1", {}, 60},
                 {1, "Gat", {}, 500},
                 {1, "499", {change("413901", "499")}, 499},
                 {2, "998", {change("413A01", "998")}, 998},
                 {3, "-30", {}, -12},
                 {3, "24", {change("413601", "24")}, 24},
                 {4, "-99", {change("413701", "-99")}, -99}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        pasteInto(window.stepTexts[c.column], c.text);
        EXPECT_EQ(sent(), c.messages);
        EXPECT_EQ(window.stepSliders[c.column]->value(), c.slider);
        EXPECT_EQ(state().WaveSequenceSteps.value(StepColumns[c.column], 0), c.slider);
    }
    // Typed characters play the keyboard and never reach a box.
    QTest::keyClicks(window.stepTexts[0], "5");
    EXPECT_EQ(window.stepTexts[0]->text(), "-1");
}

TEST_F(WaveSequenceEditorTest, ADragSendsEveryValueShownAndTheEndOfTheMoveAgain) {
    waveseq& window = opened();
    QSlider* duration = window.stepSliders[1];
    duration->setSliderDown(true);
    duration->setValue(30);
    duration->setValue(500); // shown "Gat": the box sends nothing
    duration->setSliderDown(false);
    EXPECT_EQ(sent(), (QList<QByteArray>{change("413901", "30"), change("413901", "500")}));
    EXPECT_EQ(window.stepTexts[1]->text(), "Gat");
    EXPECT_EQ(state().WaveSequenceSteps.text(StepColumn::Duration), "500  30   0    ");
    EXPECT_EQ(window.Label2->text(), "Total Duration: 12.72 Sec.");

    const struct {
        int dragged; // step 0, by the slider
        const char* text;
    } totals[] = {{10, "Total Duration: 960 mSec."}, {11, "Total Duration: 0.984 Sec."}};
    for (const auto& t : totals) {
        duration->setSliderDown(true);
        duration->setValue(t.dragged);
        duration->setSliderDown(false);
        EXPECT_EQ(window.Label2->text(), t.text);
    }
}

TEST_F(WaveSequenceEditorTest, LoopModulationAndWaveControlsSendTheirParameters) {
    waveseq& window = opened();
    const struct {
        const char* name;
        std::function<void()> act;
        QList<QByteArray> messages;
    } cases[] = {
        {"loop start", [&] { window.loopstart->triggerAction(QScrollBar::SliderSingleStepAdd); },
         {change("413B01", "3")}},
        {"loop end", [&] { window.loopend->triggerAction(QScrollBar::SliderSingleStepSub); }, {change("413C01", "2")}},
        {"start step", [&] { window.startstep->triggerAction(QScrollBar::SliderSingleStepAdd); },
         {change("413E01", "2")}},
        {"repeat", [&] { window.looprpt->triggerAction(QScrollBar::SliderSingleStepAdd); }, {change("413D01", "6")}},
        {"amount", [&] { window.sourceam->triggerAction(QScrollBar::SliderSingleStepAdd); },
         {change("414001", "-19")}},
        {"source", [&] { testsupport::chooseComboRow(window.srx, 9); }, {change("413F01", "9")}},
        {"the source shown", [&] { testsupport::chooseComboRow(window.srx, 9); }, {change("413F01", "9")}},
        {"direction", [&] { QTest::mouseClick(window.Comr, Qt::LeftButton); }, {change("415202", "+0")}},
        {"direction back", [&] { QTest::mouseClick(window.Comr, Qt::LeftButton); }, {change("415202", "+1")}},
        {"wave 100 for step 1", [&] { clickRow(window.wvs, 100 - 32); },
         {change("413201", "+1"), change("413401", "+100"), change("413201", "+1")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_EQ(sent(), c.messages);
    }
    EXPECT_EQ(window.lrt->text(), "6");
    EXPECT_EQ(window.drc->text(), "Back/Frwd");
    EXPECT_EQ(window.sq->item(0)->text(), romWave(100));
    EXPECT_EQ(window.stq->text(), romWave(100));
}

TEST_F(WaveSequenceEditorTest, InsertAndDeleteKeepTheListTheColumnsAndTheSynthesizerOnOneStep) {
    const struct {
        const char* name;
        int select;   // step clicked
        int scrollTo; // -1: no scroll
        bool insert;
        QList<QByteArray> messages;
        QStringList waves; // wave numbers of the list afterwards
        QString levels;
        int editStep;
    } cases[] = {
        {"insert before the first", 0, -1, true, {change("413201", "+1"), change("434B03", "+1")},
         {"404", "405", "100", "515"}, "99   80   99   0    ", 0},
        {"insert after a scroll", 0, 2, true, {change("413201", "+3"), change("434B03", "+1")},
         {"405", "100", "101", "515"}, "80   99   99   0    ", 2},
        {"delete the second", 1, -1, false, {change("434C03", "+1"), change("413201", "+1")}, {"405", "515"},
         "80   0    ", 0},
        {"delete the first", 0, -1, false, {change("434C03", "+1"), change("413201", "+1")}, {"100", "515"},
         "99   0    ", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        waveseq& window = opened();
        clickRow(window.sq, c.select);
        if (c.scrollTo >= 0) window.vsq->setValue(c.scrollTo);
        sent();
        QTest::mouseClick(c.insert ? window.ins : window.ds, Qt::LeftButton);
        EXPECT_EQ(sent(), c.messages);
        QStringList waves;
        for (const QString& text : stepTexts(window)) waves << text.mid(2, 3);
        EXPECT_EQ(waves, c.waves);
        EXPECT_EQ(state().WaveSequenceSteps.text(StepColumn::Level), c.levels);
        EXPECT_EQ(window.EditStepIndex, c.editStep);
        EXPECT_EQ(window.stepSliders[0]->value(), state().WaveSequenceSteps.value(StepColumn::Level, c.editStep));
        EXPECT_FALSE((c.insert ? window.ins : window.ds)->isVisible());
        window.Timer1Tick();
        EXPECT_TRUE((c.insert ? window.ins : window.ds)->isVisible());
        EXPECT_EQ(window.StatusPanels[0]->text(), "Free wave steps left in the Bank:   497");
        velmora::forms().waveseq.unload();
    }
}

TEST_F(WaveSequenceEditorTest, TheLastStepIsNeverDeletedAndResetLeavesOneNewStep) {
    waveseq& window = opened();
    clickRow(window.sq, 0);
    EXPECT_EQ(sent(), QList<QByteArray>{change("413201", "+1")}); // the selected step, selected again
    QTest::mouseClick(window.rcom, Qt::LeftButton);
    EXPECT_EQ(sent(), QList<QByteArray>{change("435B03", "+1")});
    EXPECT_EQ(stepTexts(window), QStringList{romWave(32)});
    EXPECT_EQ(columns(), (QStringList{"99   ", "24   ", "24   ", "0    ", "0    "}));
    EXPECT_TRUE(window.sq->selectedItems().isEmpty());
    clickRow(window.sq, 0);
    sent();
    QTest::mouseClick(window.ds, Qt::LeftButton);
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(window.sq->count(), 1);
}

// On the A/D the reset asks for the command on the synthesizer's panel, and the sequence's bank,
// asked for when the window opened, arrives while that message is up: the reset still leaves the
// one new step, not the bank's steps with it added.
TEST_F(WaveSequenceEditorTest, ABankArrivingUnderTheResetMessageStillLeavesOneNewStep) {
    waveseq& window = open(516 + 9, WsModel::AD);
    sent();
    QStringList underTheMessage;
    messages.onShown = [&](const forms::MessageRequest&) {
        receive(ram2Bank().message());
        underTheMessage = stepTexts(window);
    };
    QTest::mouseClick(window.rcom, Qt::LeftButton);
    messages.onShown = nullptr;
    EXPECT_EQ(underTheMessage.size(), 3);
    // The reset, then the bank's first step selected as it came.
    EXPECT_EQ(sent(), (QList<QByteArray>{change("435B03", "+1"), change("413201", "+1")}));
    EXPECT_EQ(stepTexts(window), QStringList{romWave(32)});
    EXPECT_EQ(columns(), (QStringList{"99   ", "24   ", "24   ", "0    ", "0    "}));
    EXPECT_EQ(window.EditStepIndex, 0);
}

TEST_F(WaveSequenceEditorTest, ArrowKeysChooseAStepAndTheFocusAloneChoosesNone) {
    waveseq& window = opened();
    const struct {
        Qt::Key key;
        int step;
        const char* selected;
    } cases[] = {{Qt::Key_Down, 1, "+2"}, {Qt::Key_Down, 2, "+3"}, {Qt::Key_Up, 1, "+2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        QTest::keyClick(window.sq, c.key);
        EXPECT_EQ(sent(), QList<QByteArray>{change("413201", c.selected)});
        EXPECT_EQ(window.EditStepIndex, c.step);
        EXPECT_EQ(window.stepSliders[0]->value(), state().WaveSequenceSteps.value(StepColumn::Level, c.step));
    }

    // After a reset the one step is not selected. The keyboard focus coming to the list (as a Tab
    // gives it) makes that step the current entry, which tells the synthesizer nothing; a click
    // chooses it.
    QTest::mouseClick(window.rcom, Qt::LeftButton);
    sent();
    ASSERT_TRUE(testsupport::activateAndWait(&window));
    window.sq->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(window.sq->hasFocus());
    EXPECT_EQ(window.sq->currentRow(), 0);
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_TRUE(window.sq->selectedItems().isEmpty());
    clickRow(window.sq, 0);
    EXPECT_EQ(sent(), QList<QByteArray>{change("413201", "+1")});
}

TEST_F(WaveSequenceEditorTest, TabMovesTheFocusWhileTheNoteKeysStillPlay) {
    waveseq& window = opened();
    state().PlayChannel = 0;
    state().PlayBaseNote = 48;
    state().PlayVelocity = 100;
    ASSERT_TRUE(testsupport::activateAndWait(&window));
    window.sq->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(window.sq->hasFocus());

    QTest::keyClick(window.sq, Qt::Key_Tab);
    QWidget* next = QApplication::focusWidget();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, window.sq);
    EXPECT_EQ(next->window(), &window);
    QTest::keyClick(next, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), window.sq);
    EXPECT_TRUE(sent().isEmpty());

    QTest::keyPress(window.sq, Qt::Key_X);
    EXPECT_EQ(sent(), QList<QByteArray>{hex("903064")});
    QTest::keyRelease(window.sq, Qt::Key_X);
    EXPECT_EQ(sent(), QList<QByteArray>{hex("803000")});
}

TEST_F(WaveSequenceEditorTest, TheAdAndExAskForTheCommandOnTheirOwnPanel) {
    const struct {
        WsModel model;
        int index;
        const char* insert;
        const char* reset;
    } cases[] = {
        {WsModel::AD, 516 + 9,
         "          Wave Squence Editor - A/D Mode                Please execute 'Insert Step' on WS A/D",
         "WS Velmora - Wave Squence Editor - A/D Mode| Press 'Reset Wave Sequence' on WS A/D "},
        {WsModel::EX, 516 + 9,
         "          Wave Squence Editor - EX Mode                Please execute 'Insert Step' on WS EX",
         "WS Velmora - Wave Squence Editor - KB/EX Mode| Press 'Reset Wave Sequence' on WS KB/EX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.model));
        waveseq& window = open(c.index, c.model);
        receive(ram2Bank().message());
        QTest::mouseClick(window.ins, Qt::LeftButton);
        EXPECT_EQ(velmora::forms().adex->Padex->text(), c.insert);
        velmora::forms().adex.unload();
        messages.requests.clear();
        QTest::mouseClick(window.rcom, Qt::LeftButton);
        ASSERT_EQ(messages.requests.size(), 1u);
        EXPECT_EQ(testsupport::shownMessages(messages).value(0), c.reset);
        velmora::forms().waveseq.unload();
    }
}

TEST_F(WaveSequenceEditorTest, SoloMutesEveryOtherStepWhileHeld) {
    waveseq& window = opened();
    clickRow(window.sq, 0);
    QTest::mouseClick(window.ins, Qt::LeftButton);
    clickRow(window.sq, 1);
    sent();
    QTest::mousePress(window.coms, Qt::LeftButton);
    EXPECT_EQ(window.coms->text(), "UnSolo");
    EXPECT_EQ(sent(), (QList<QByteArray>{change("413201", "+1"), change("413801", "+0"), change("413201", "+2"),
                                         change("413201", "+3"), change("413801", "+0"), change("413201", "+4"),
                                         change("413801", "+0")}));
    QTest::mouseRelease(window.coms, Qt::LeftButton);
    EXPECT_EQ(window.coms->text(), "Solo");
    EXPECT_EQ(sent(), (QList<QByteArray>{change("413201", "+1"), change("413801", "+99"), change("413201", "+2"),
                                         change("413801", "+80"), change("413201", "+3"), change("413801", "+99"),
                                         change("413201", "+4"), change("413801", "+0")}));
}

TEST_F(WaveSequenceEditorTest, CopyAndPasteStepSendTheStepOnSixTicks) {
    waveseq& window = opened();
    window.PasteStep();
    EXPECT_EQ(window.StatusPanels[1]->text(), "No step selected");
    state().WaveSequenceSteps.setValue(StepColumn::Semitone, 1, -5);
    clickRow(window.sq, 1);
    window.mnuCopy->trigger();
    EXPECT_EQ(velmora::state().WaveStepClipboard, romWave(100).left(5) + "99   30   24   -5   3    ");
    clickRow(window.sq, 2);
    sent();
    window.mnuPaste->trigger();
    for (int tick = 0; tick < 6; ++tick) window.Timer3Tick();
    EXPECT_EQ(sent(), (QList<QByteArray>{change("413201", "+3"), change("413401", "+100"), change("413201", "+3"),
                                         change("413201", "+3"), change("413801", "+99"), change("413901", "+30"),
                                         change("413A01", "+24"), change("413601", "-5"), change("413701", "+3")}));
    EXPECT_EQ(state().WaveSequenceSteps.step(2), (StepValues{99, 30, 24, -5, 3}));
    EXPECT_EQ(window.sq->item(2)->text(), romWave(100));
}

TEST_F(WaveSequenceEditorTest, HintsGoToTheSecondPanel) {
    waveseq& window = opened();
    const struct {
        QWidget* control;
        const char* hint;
    } cases[] = {{window.sq, "Select Step for editing"},
                 {window.stepSliders[1], "Length of time the step will play unit = 24msec."},
                 {window.ins, ""},
                 {window.coms, "Solo Step Audition  - Press Dn and Hold"}};
    for (const auto& c : cases) {
        window.StatusPanels[1]->setText("x");
        wspatch::hover(c.control);
        EXPECT_EQ(window.StatusPanels[1]->text(), c.hint);
    }
}

TEST_F(WaveSequenceEditorTest, TheMenusOfferWhatTheModelAndTheSequenceAllow) {
    const struct {
        WsModel model;
        bool load;
        const char* hint;
    } cases[] = {{WsModel::SR, true, "Loading will replace current WaveSq!"}, {WsModel::AD, false, ""},
                 {WsModel::EX, false, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.model));
        waveseq& window = open(516 + 9, c.model);
        receive(ram2Bank().message());
        window.StatusPanels[1]->clear();
        emit window.mnuFile->aboutToShow();
        EXPECT_EQ(window.mnuLoad->isEnabled(), c.load);
        EXPECT_TRUE(window.mnuSave->isEnabled());
        EXPECT_EQ(window.StatusPanels[1]->text(), c.hint);
        emit window.mnuEdit->aboutToShow();
        EXPECT_TRUE(window.mnuCopy->isEnabled());
        EXPECT_FALSE(window.mnuPaste->isEnabled());
        velmora::forms().waveseq.unload();
    }
    // A click on the status bar shows the lengths of the five columns.
    waveseq& window = opened();
    QTest::mouseClick(window.StatusBar, Qt::LeftButton);
    EXPECT_EQ(window.StatusPanels[0]->text(), "15/15/15/15/15");
}

const QByteArray OneStepFile = "1    Forwa1    1    1    0    032  99   24   24   0    0    ";

// What loading a file sends and the intervals of the ticks that send it.
struct Upload {
    QList<QByteArray> messages;
    QList<int> intervals;
};

class WaveSequenceFileTest : public WaveSequenceEditorTest {
protected:
    // In the test's own folder: each test loads the file it wrote itself.
    QString outputFile(const QString& name) { return testsupport::ownFolderIn("wspatch-output") + "/" + name; }

    // A fresh start and no synthesizer: the user clicks oscillator A's wave cell, chooses sequence 9
    // of RAM 2 in Wave Select, whose "Edit Wave Sequence" an "S:" entry enables, and opens the
    // editor; the bank it asks for never comes. The messages so far are taken.
    waveseq& openWithNothingHeld() {
        f1& main = *velmora::forms().f1.get();
        QTest::mouseClick(main.waveosc[0], Qt::LeftButton);
        waveselect& select = *velmora::forms().waveselect.get();
        EXPECT_FALSE(select.SSCommand3->isEnabled());
        EXPECT_TRUE(testsupport::clickListRow(select.wavenames, 516 + 9));
        EXPECT_TRUE(select.SSCommand3->isEnabled());
        QTest::mouseClick(select.SSCommand3, Qt::LeftButton);
        sent();
        return *velmora::forms().waveseq.get();
    }

    // The editor on sequence 9 of RAM 2, which the bank that came holds with one step (OneStepFile).
    waveseq& openOneStep() {
        waveseq& window = open(516 + 9);
        wstest::WaveSequenceBankBuilder bank(1);
        bank.chain(9, 1, {{0, 32, 0, 0, 24, 24, 99}});
        receive(bank.message());
        return window;
    }

    Upload load(waveseq& window, const QByteArray& content) {
        const QString path = outputFile("loaded.wss");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        files.queueChoice(path);
        window.mnuLoad->trigger();
        Upload upload;
        for (int tick = 0; window.uploading() && tick < 5000; ++tick) {
            EXPECT_FALSE(window.centralWidget()->isEnabled());
            upload.intervals << window.Timer2->interval();
            window.Timer2Tick();
        }
        upload.messages = sent();
        return upload;
    }
};

TEST_F(WaveSequenceFileTest, OneStepSavesItsSixtyCharacters) {
    waveseq& window = openOneStep();
    const QString path = outputFile("one-step.wss");
    QFile::remove(path);
    files.queueChoice(path);
    window.mnuSave->trigger();
    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_EQ(files.requests[0].title, "Save Single WaveSequence");
    EXPECT_EQ(files.requests[0].filter, "(*.wss) WaveSequence |*.wss|");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), OneStepFile);
}

// The save dialog proposes "*.wss", its filter, with an empty name box. Save on the untouched
// dialog writes no file named after the filter (the next save would ask to replace it, and the
// shell takes such a name for every sequence file): it, and a pattern typed, leave the dialog up
// until a name is typed, which is saved with ".wss".
TEST_F(WaveSequenceFileTest, TheSaveDialogsPatternIsItsFilterAndOnlyANamedSequenceIsWritten) {
    waveseq& window = openOneStep();
    const QString path = outputFile("named.wss");
    QFile::remove(path);
    files.queueTyped({QString(), "*.wss", "one?step", outputFile("named")});
    window.mnuSave->trigger();

    ASSERT_EQ(files.requests.size(), 4u);
    EXPECT_EQ(files.requests[0].fileName, "");
    EXPECT_EQ(files.requests[0].filterPattern, "*.wss");
    EXPECT_EQ(files.requests[0].filter, "(*.wss) WaveSequence |*.wss|");
    EXPECT_EQ(files.requests[3].filterPattern, "one?step");
    const QDir started(files.requests[0].initialDir);
    EXPECT_EQ(started.entryList({"*.wss", "one?step*"}, QDir::Files), QStringList{});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), OneStepFile);
}

// With nothing held, Reset makes the first step; a step inserted before it and a wave chosen for it,
// the five step values take edits and send them, and the file holds the sequence made.
TEST_F(WaveSequenceFileTest, ASequenceIsMadeFromNothingWithoutASynthesizer) {
    waveseq& window = openWithNothingHeld();
    EXPECT_EQ(window.sq->count(), 0);
    QTest::mouseClick(window.rcom, Qt::LeftButton);
    clickRow(window.sq, 0);
    QTest::mouseClick(window.ins, Qt::LeftButton);
    clickRow(window.wvs, 100 - 32);
    EXPECT_EQ(sent(), (QList<QByteArray>{change("435B03", "+1"), change("413201", "+1"), change("413201", "+1"),
                                         change("434B03", "+1"), change("413201", "+2"), change("413401", "+100"),
                                         change("413201", "+2")}));
    EXPECT_EQ(stepTexts(window), (QStringList{romWave(32), romWave(100)}));
    EXPECT_EQ(window.stp->text(), "Step:001");
    for (int column = 0; column < 5; ++column) {
        SCOPED_TRACE(column);
        EXPECT_TRUE(window.stepSliders[column]->isEnabled());
        EXPECT_TRUE(window.stepTexts[column]->isEnabled());
    }
    QTest::keyClick(window.stepSliders[0], Qt::Key_Down);
    QTest::keyClick(window.stepSliders[3], Qt::Key_Up);
    EXPECT_EQ(sent(), (QList<QByteArray>{change("413801", "98"), change("413601", "1")}));
    EXPECT_EQ(window.stepTexts[0]->text(), "98");
    EXPECT_EQ(window.stepTexts[3]->text(), "1");

    const QString path = outputFile("made-from-nothing.wss");
    files.queueChoice(path);
    window.mnuSave->trigger();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "2         1    1    1    0    032  100  99   98   24   24   24   24   0    1    "
                              "0    0    ");
}

// A file saved while the direction panel is empty holds five blanks for the direction; once the
// user names one, the file holds it.
TEST_F(WaveSequenceFileTest, AFileSavedWithNoDirectionShownHoldsBlanksForIt) {
    waveseq& window = openWithNothingHeld();
    QTest::mouseClick(window.rcom, Qt::LeftButton);
    EXPECT_EQ(window.drc->text(), "");
    const struct {
        const char* name;
        bool pressDirection;
        QByteArray file;
    } cases[] = {{"right after the reset", false, "1         1    1    1    0    032  99   24   24   0    0    "},
                 {"Direction pressed", true, "1    Forwa1    1    1    0    032  99   24   24   0    0    "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.pressDirection) QTest::mouseClick(window.Comr, Qt::LeftButton);
        const QString path = outputFile(QString::fromLatin1(c.name).replace(u' ', u'-') + ".wss");
        files.queueChoice(path);
        window.mnuSave->trigger();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), c.file);
    }
}

TEST_F(WaveSequenceFileTest, LoadingOneStepResetsAndRebuildsItOnTimedTicks) {
    waveseq& window = opened();
    const Upload upload = load(window, OneStepFile);
    EXPECT_EQ(upload.messages,
              (QList<QByteArray>{change("435B03", "+1"), change("413201", "+1"), change("415202", "+0"),
                                 change("413B01", "1"), change("413C01", "1"), change("413E01", "1"),
                                 change("413D01", "0"), change("413201", "+1"), change("413201", "+1"),
                                 change("413401", "+32"), change("413201", "+1"), change("413201", "1"),
                                 change("413801", "99"), change("413201", "1"), change("413901", "24"),
                                 change("413201", "1"), change("413A01", "24"), change("413201", "1"),
                                 change("413601", "0"), change("413201", "1"), change("413701", "0")}));
    QList<int> intervals{500, 600};
    for (int tick = 0; tick < 18; ++tick) intervals << 100;
    EXPECT_EQ(upload.intervals, intervals);
    EXPECT_EQ(window.StatusPanels[1]->text(), "Loaded...");
    EXPECT_TRUE(window.centralWidget()->isEnabled());
    EXPECT_EQ(stepTexts(window), QStringList{romWave(32)});
}

TEST_F(WaveSequenceFileTest, ThreeStepsTakeFiftyThreeMessagesOnThirtyFourTicks) {
    waveseq& window = opened();
    const QByteArray three = "3    Back/2    3    1    127  405  100  515  "
                             "80   99   0    500  30   0    10   24   998  -12  -12  2    -5   3    0    ";
    const Upload upload = load(window, three);
    EXPECT_EQ(upload.messages.size(), 53);
    EXPECT_EQ(upload.intervals.size(), 34);
    EXPECT_EQ(upload.messages.value(6), change("415202", "+1"));
    EXPECT_EQ(stepTexts(window), (QStringList{romWave(405), romWave(100), romWave(515)}));
    EXPECT_EQ(columns(), (QStringList{"80   99   0    ", "500  30   0    ", "10   24   998  ",
                                      "-12  -12  2    ", "-5   3    0    "}));
    EXPECT_EQ(window.lrt->text(), "INF");
    EXPECT_EQ(window.drc->text(), "Back/Frwd");
}

// A file saved or loaded makes its folder the one both dialogs open in next; a dialog cancelled
// leaves it.
TEST_F(WaveSequenceFileTest, BothDialogsOpenInTheFolderOfTheLastFileReadOrWritten) {
    waveseq& window = opened();
    const QString base = testsupport::ownFolderIn("wspatch-output");
    for (const char* folder : {"saved", "loaded", "cancelled"})
        ASSERT_TRUE(QDir(base).mkpath(folder));
    QFile loaded(base + "/loaded/one.wss");
    ASSERT_TRUE(loaded.open(QIODevice::WriteOnly));
    loaded.write(OneStepFile);
    loaded.close();
    const auto canonical = [](const QString& folder) { return QDir(folder).canonicalPath(); };
    const struct {
        const char* name;
        std::function<void()> act;
        QString folder; // where the next dialogs open
    } cases[] = {
        {"saved",
         [&] {
             files.queueChoice(base + "/saved/saved.wss");
             window.mnuSave->trigger();
         },
         base + "/saved"},
        {"loaded",
         [&] {
             files.queueChoice(base + "/loaded/one.wss");
             window.mnuLoad->trigger();
             for (int tick = 0; window.uploading() && tick < 100; ++tick)
                 window.Timer2Tick();
         },
         base + "/loaded"},
        {"a save cancelled",
         [&] {
             files.queueCancel();
             window.mnuSave->trigger();
         },
         base + "/loaded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        files.requests.clear();
        files.queueCancel();
        window.mnuLoad->trigger();
        files.queueCancel();
        window.mnuSave->trigger();
        ASSERT_EQ(files.requests.size(), 2u);
        EXPECT_EQ(canonical(files.requests[0].initialDir), canonical(c.folder)) << "load";
        EXPECT_EQ(canonical(files.requests[1].initialDir), canonical(c.folder)) << "save";
    }
}

// Velmora was started from another folder, where the item open dialogs start; it works in its data
// folder. The ".wss" save dialog opens in the data folder, as the other item save dialogs do, and a
// ".wss" saved elsewhere leaves it there: the next save opens there too. The open dialog starts in
// the folder of the file saved, and from then on the save dialog opens where the open one started.
TEST_F(WaveSequenceFileTest, TheSaveDialogOpensInTheDataFolderUntilAnItemFileWasOpened) {
    const QString base = testsupport::ownFolderIn("wspatch-output");
    for (const char* folder : {"started from", "saved"})
        ASSERT_TRUE(QDir(base).mkpath(folder));
    state().FileDialogFolder = base + "/started from";
    waveseq& window = opened();
    const auto canonical = [](const QString& folder) { return QDir(folder).canonicalPath(); };

    files.queueChoice(base + "/saved/one.wss");
    window.mnuSave->trigger();
    files.queueCancel();
    window.mnuSave->trigger();
    files.queueCancel();
    window.mnuLoad->trigger();
    files.queueCancel();
    window.mnuSave->trigger();

    ASSERT_EQ(files.requests.size(), 4u);
    EXPECT_TRUE(QFile::exists(base + "/saved/one.wss"));
    const QString dataFolder = canonical(home.path());
    EXPECT_EQ(canonical(files.requests[0].initialDir), dataFolder) << "first save";
    EXPECT_EQ(canonical(files.requests[1].initialDir), dataFolder) << "save after a save";
    EXPECT_EQ(canonical(files.requests[2].initialDir), canonical(base + "/saved")) << "load";
    EXPECT_EQ(canonical(files.requests[3].initialDir), canonical(base + "/saved")) << "save after the load";
}

TEST_F(WaveSequenceFileTest, ARefusedFileSendsNothing) {
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {{"59 characters", OneStepFile.left(59)},
                 {"no steps", "0    Forwa1    1    1    0    "},
                 {"wave 031", "1    Forwa1    1    1    0    031  99   24   24   0    0    "},
                 {"level 100", "1    Forwa1    1    1    0    032  100  24   24   0    0    "}};
    waveseq& window = opened();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.requests.clear();
        const Upload upload = load(window, c.content);
        EXPECT_TRUE(upload.messages.isEmpty());
        EXPECT_TRUE(upload.intervals.isEmpty());
        EXPECT_EQ(testsupport::shownMessages(messages),
                  QStringList{"WS Velmora - Load Single WaveSequence|" + outputFile("loaded.wss") +
                              "\nis not a valid WaveSequence file!"});
        EXPECT_EQ(window.sq->count(), 3);
    }
}

} // namespace
