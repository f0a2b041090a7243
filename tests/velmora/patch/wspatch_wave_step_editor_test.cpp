/*
 * Drives the step editor window through real mouse clicks, drags and scroll bars, and checks three
 * things after each action: the messages sent out, the window's own bars and labels, and the
 * sequence editor it was opened from. A test opens the sequence editor on a prepared bank, clicks
 * through to the step editor, empties the record of sent messages, acts, and reads the record
 * again. The two windows share one sequence, so edits are followed in both directions. Drawing
 * positions are in twips, 15 to a pixel, while widget geometry is in pixels.
 */
#include "velmora/patch/wspatch_sequence_tools_fixture.h"

#include "support/common/CaptionCheck.h"
#include "support/common/HandTickedTimers.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/MenuClicks.h"
#include "support/common/PictureChecks.h"
#include "velmora/patch/WaveStepEditorWindow.h"

#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

using namespace velmora;
using wspatch::change;
using wspatch::drag;

namespace {

// The enum values are cast once here because they index the window's per-graph containers (bars,
// areas, strips, labels, buttons). The fine tune graph is read in one place only and is cast
// there.
constexpr std::size_t Waves = std::size_t(StepGraph::Waves);
constexpr std::size_t Level = std::size_t(StepGraph::Level);
constexpr std::size_t Duration = std::size_t(StepGraph::Duration);
constexpr std::size_t Crossfade = std::size_t(StepGraph::Crossfade);
constexpr std::size_t Semitone = std::size_t(StepGraph::Semitone);

// Each read of sent() also empties the record, so a bare sent() in a test throws away what the
// set-up sent. Without it the next exact comparison would also see the start step and repeat that
// opening the window sends.
class WaveStepEditorTest : public wspatch::SequenceToolsFixture {
protected:
    // The editor opened on the three-step sequence and "Wave Step Edit" clicked.
    wse& openSteps(const wstest::WaveSequenceBankBuilder& bank = wspatch::threeStepBank()) {
        // The bank goes in before the click, so the step editor finds its steps already there. The
        // returned reference is good only while the form stays loaded; after an unload or a close,
        // a test has to call this again.
        waveseq& editor = openEditor(bank.message());
        QTest::mouseClick(editor.cmdws, Qt::LeftButton);
        return *velmora::forms().wse.get();
    }

    // Bars are read back through the graph's shape, as the same height means different numbers on
    // different graphs. The list is in step order, so index 0 is step 1.
    QList<int> values(wse& window, std::size_t graph) {
        QList<int> read;
        for (const StepBar& bar : window.bars[graph])
            read << barValue(stepGraphShapes()[graph], bar);
        return read;
    }

    // The user picks entry `item` of the graph's "Function" list.
    void chooseFunction(wse& window, std::size_t graph, int item) {
        // The list has to be open before a row can be clicked. An ASSERT that fails here leaves
        // only this helper, not the calling test, so the test runs on and may report further
        // failures.
        QTest::mouseClick(window.functionPanels[graph], Qt::LeftButton);
        ASSERT_TRUE(window.functionLists[graph]->isVisible());
        ASSERT_TRUE(testsupport::clickListRow(window.functionLists[graph], item));
    }

    // Marks steps in the graph's selection strip, as a drag along it does.
    void markSteps(wse& window, std::size_t graph, const QList<int>& steps) {
        // Steps count from 1, unlike the indexes of the lists. The bars stand 120 twips apart,
        // with step 2 at x 240, and the height of 90 is the same for each point because only x
        // picks a step in the strip.
        QList<QPointF> points;
        for (int step : steps)
            points << QPointF(barX(step), 90);
        drag(window.strips[graph], points);
    }
};

// The start step goes out before the repeat, and nothing else does: the graphs are filled from the
// sequence without sending its values back. No step counts as touched yet, which is what
// TouchedStep 0 means.
TEST_F(WaveStepEditorTest, OpeningReadsTheEditorAndSendsStartStepAndRepeat) {
    wse& window = openSteps();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "Wave Step Edit");
    EXPECT_EQ(sent(), (QList<QByteArray>{change("413E01", "+2"), change("413D01", "+5")}));
    EXPECT_EQ(window.StepBarCount, 3);
    EXPECT_EQ(values(window, Waves), (QList<int>{68, 0, 168}));
    EXPECT_EQ(values(window, Level), (QList<int>{95, 0, 50}));
    EXPECT_EQ(values(window, Duration), (QList<int>{40, 10, 500}));
    EXPECT_EQ(values(window, Crossfade), (QList<int>{300, 24, 50}));
    EXPECT_EQ(values(window, Semitone), (QList<int>{5, -7, 0}));
    EXPECT_EQ(values(window, std::size_t(StepGraph::Fine)), (QList<int>{-5, 10, 0}));
    EXPECT_EQ(window.bars[Crossfade][0].top, 150); // beyond the graph: drawn at its top
    EXPECT_EQ((QStringList{window.lpx->text(), window.avp1->text(), window.avp2->text(), window.drc->text(),
                           window.gf->text()}),
              (QStringList{"Loop: 1 - 3", "2", "5", "B/F", "x"}));
    EXPECT_EQ(window.avs1->maximum(), 3);
    EXPECT_EQ(window.TouchedStep, 0);
    EXPECT_EQ(window.y(), QGuiApplication::primaryScreen()->availableGeometry().top());
    // Two or three of its six graph panels show at a time; the others wait below its bottom edge.
    testsupport::expectPicture(&window, wspatch::screenshotFolder() + "/wse.png", {"Loop: 1 - 3", "B/F"},
                               testsupport::PictureRoom::BelowTheEdge);
    EXPECT_EQ(testsupport::cutOrCoveredTexts(&window), QStringList{});

    // Start step 1 and no repeat send nothing.
    velmora::forms().wse.unload();
    openSteps(wspatch::threeStepBank({20, 0, 2, 0, 0, 4, -20}));
    EXPECT_TRUE(sent().isEmpty());
}

// The loop bar's captioned panels ("Start:", "Lp Rpt") show their captions whole before their
// scroll bars.
TEST_F(WaveStepEditorTest, TheLoopBarCaptionsStandWholeBeforeTheirScrollBars) {
    wse& window = openSteps();
    int panels = 0;
    // Only panels with both a scroll bar and a captioned label as direct children are measured;
    // the others are skipped. The count checked after the loop keeps the test from passing when no
    // panel matches.
    for (QFrame* panel : window.lop->findChildren<QFrame*>(Qt::FindDirectChildrenOnly)) {
        const auto bars = panel->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly);
        const auto captions = panel->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
        if (bars.isEmpty() || captions.isEmpty() || captions.first()->text().isEmpty()) continue;
        ++panels;
        const QLabel* caption = captions.first();
        // The end of the text is worked out from the font, not from the label's width, since a
        // label can be wider or narrower than its caption.
        const int captionEnd = caption->x() + caption->fontMetrics().horizontalAdvance(caption->text());
        EXPECT_LE(captionEnd, bars.first()->x()) << caption->text().toStdString();
    }
    EXPECT_EQ(panels, 2);
}

TEST_F(WaveStepEditorTest, ADrawingIsSentWrittenAndShownWhenTheButtonIsReleased) {
    // The level and cross fade numbers fit (1150 - y) / 10: a y of 600 gives 55 and 900 gives 25.
    // Semitones fit (630 - y) / 15 around the zero line at 630, so 735 gives -7. Each drawn step
    // sends its step number first and then its value. A column holds five characters a step,
    // padded with blanks, so the second step begins at character 5. In the last case both points
    // are refused, and the label and scroll bar stay as they were.
    const struct {
        const char* name;
        std::size_t graph;
        QList<QPointF> points; // twips of the graph area
        QList<QByteArray> sent;
        const char* label;
        int scrollValue;
        QString column;
    } cases[] = {
        {"one level bar",
         Level,
         {{240, 600}},
         {change("413201", "+2"), change("413801", "+55")},
         " Step 2 Value 55",
         55,
         "95   55   50   "},
        {"two level bars, the first at the graph's top",
         Level,
         {{120, 153}, {360, 1100}},
         {change("413201", "+1"), change("413801", "+99"), change("413201", "+3"), change("413801", "+5")},
         " Step 3 Value 5",
         5,
         "99   0    5    "},
        {"a cross fade over 300",
         Crossfade,
         {{120, 900}},
         {change("413201", "+1"), change("413A01", "+25")},
         " Step 1 Level 25",
         25,
         "25   24   50   "},
        {"a semitone below zero",
         Semitone,
         {{360, 735}},
         {change("413201", "+3"), change("413601", "-7")},
         " Step 3 Value -7",
         -7,
         "5    -7   -7   "},
        {"outside the drawing range or left of 110",
         Level,
         {{100, 600}, {240, 1150}},
         {},
         "Level",
         0,
         "95   0    50   "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens the window afresh and unloads it at the end, so no case starts from the
        // bars another one drew.
        wse& window = openSteps();
        sent();
        drag(window.areas[c.graph], c.points);
        EXPECT_EQ(sent(), c.sent);
        EXPECT_EQ(window.labels[c.graph]->text(), c.label);
        EXPECT_EQ(window.valueBars[c.graph]->value(), c.scrollValue);
        EXPECT_EQ(column(*stepGraphShapes()[c.graph].column), c.column);
        velmora::forms().wse.unload();
    }
}

TEST_F(WaveStepEditorTest, AReleaseOnTheWavesResendsEveryStepAndRebuildsTheStepList) {
    wse& window = openSteps();
    const QStringList before = stepEntries();
    sent();
    // The point 0, 0 draws no bar, yet the release still sends all three steps. The number sent is
    // the bar's value plus 32: 68 goes out as +100, 0 as +32 and 168 as +200.
    drag(window.areas[Waves], {{0, 0}});
    EXPECT_EQ(sent(),
              (QList<QByteArray>{change("413201", "+1"), change("413401", "+100"), change("413201", "+2"),
                                 change("413401", "+32"), change("413201", "+3"), change("413401", "+200")}));
    EXPECT_EQ(stepEntries(), before);

    // Drawing step 2 at wave 33 (value 1) rebuilds the list with it.
    drag(window.areas[Waves], {{240, 2645}});
    // The six messages are three pairs of step number and wave, so index 3 is the wave of step 2.
    const QList<QByteArray> drawn = sent();
    ASSERT_EQ(drawn.size(), 6);
    EXPECT_EQ(drawn[3], change("413401", "+33"));
    EXPECT_EQ(window.labels[Waves]->text(), " Step 2 Wave 33");
    EXPECT_EQ(stepEntries()[1], state().WaveNames.entry(1));
}

TEST_F(WaveStepEditorTest, TheValueScrollBarsEditTheStepLastTouchedInAnyGraph) {
    wse& window = openSteps();
    sent();
    // Nothing touched yet: nothing changes, nothing is sent.
    window.valueBars[Duration]->setValue(77);
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(values(window, Duration), (QList<int>{40, 10, 500}));

    // Marking a step in the level strip sends nothing but makes it the touched step for all the
    // graphs, which is why the duration and wave scroll bars then edit step 3. The duration bar is
    // set to 78 because Qt reports only a changed value, and the bar was already moved to 77
    // above.
    markSteps(window, Level, {3});
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(window.TouchedStep, 3);
    window.valueBars[Duration]->setValue(78);
    EXPECT_EQ(sent(), (QList<QByteArray>{change("413201", "+3"), change("413901", "+78")}));
    EXPECT_EQ(values(window, Duration), (QList<int>{40, 10, 78}));
    EXPECT_EQ(column(StepColumn::Duration), "40   10   78   ");
    EXPECT_EQ(window.labels[Duration]->text(), " Step 3 Value 78");

    window.valueBars[Waves]->setValue(3);
    EXPECT_EQ(sent(), (QList<QByteArray>{change("413201", "+3"), change("413401", "+35")}));
    EXPECT_EQ(stepEntries()[2], state().WaveNames.entry(3));
    EXPECT_EQ(window.labels[Waves]->text(), " Step 3 Wave 35");
}

TEST_F(WaveStepEditorTest, FunctionsRunOnTheSelectedBarsAndSendThem) {
    // From levels 95, 0, 50: adding 20 gives 115, held at the top value 99, and 50 becomes 70.
    // Compress at 125% turns a duration of 40 into 50. Invert turns -7 into 7, sent without a plus
    // sign as the other semitone messages here are. Scroll moves the bars one step to the left,
    // the first going round to the end, and sends the marked steps 1 and 2. A slope needs more
    // than one bar.
    const struct {
        const char* name;
        std::size_t graph;
        int item;
        int amount; // set on the amount scroll bar when it is shown
        QList<int> marked;
        QList<QByteArray> sent;
        QList<int> after;
        const char* label;
    } cases[] = {
        {"Add/Subst +20 on a level of 95",
         Level,
         0,
         20,
         {1, 3},
         {change("413201", "+1"), change("413801", "+99"), change("413201", "+3"), change("413801", "+70")},
         {99, 0, 70},
         "ADD 20"},
        {"Compress 125%",
         Duration,
         3,
         -3,
         {1},
         {change("413201", "+1"), change("413901", "+50")},
         {50, 10, 500},
         "Compress 125%"},
        {"Invert", Semitone, 1, 0, {2}, {change("413201", "+2"), change("413601", "7")}, {5, 7, 0}, ""},
        {"Scroll",
         Level,
         2,
         0,
         {1, 2},
         {change("413201", "+1"), change("413801", "+0"), change("413201", "+2"), change("413801", "+50")},
         {0, 50, 95},
         "Level"},
        {"Slope of one bar sends nothing", Level, 4, 0, {2}, {}, {95, 0, 50}, "Level"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wse& window = openSteps();
        chooseFunction(window, c.graph, c.item);
        EXPECT_EQ(window.functionPanels[c.graph]->text(),
                  stepFunctionItems(StepGraph(c.graph))[c.item].text + " >>");
        EXPECT_FALSE(window.functionLists[c.graph]->isVisible());
        // The amount bar can be set only after the function is chosen, as the choice decides
        // whether it is shown. Emptying the record just before "Do" makes sure the messages
        // compared come from that click alone.
        if (window.amountBars[c.graph]->isVisible()) window.amountBars[c.graph]->setValue(c.amount);
        markSteps(window, c.graph, c.marked);
        sent();
        QTest::mouseClick(window.doButtons[c.graph], Qt::LeftButton);
        EXPECT_EQ(sent(), c.sent);
        EXPECT_EQ(values(window, c.graph), c.after);
        EXPECT_EQ(window.labels[c.graph]->text(), c.label);
        velmora::forms().wse.unload();
    }
}

// A cross fade of 300 lies beyond what the graph can draw. Adding 5 to all steps turns 24 into 29
// and 50 into 55, but step 1 keeps its 300 in both the bar and the column, and no message goes out
// for it.
TEST_F(WaveStepEditorTest, ACrossFadeOf300StaysUnsentAfterSelAllAndAddSubst) {
    wse& window = openSteps();
    sent();
    chooseFunction(window, Crossfade, 0);
    window.amountBars[Crossfade]->setValue(5);
    QTest::mouseClick(window.selectAllButtons[Crossfade], Qt::LeftButton);
    EXPECT_TRUE(sent().isEmpty());
    QTest::mouseClick(window.doButtons[Crossfade], Qt::LeftButton);
    EXPECT_EQ(sent(), (QList<QByteArray>{change("413201", "+2"), change("413A01", "+29"),
                                         change("413201", "+3"), change("413A01", "+55")}));
    EXPECT_EQ(column(StepColumn::Crossfade), "300  29   55   ");
    EXPECT_EQ(values(window, Crossfade), (QList<int>{300, 29, 55}));

    // Reset takes it.
    QTest::mouseClick(window.resetButtons[Crossfade], Qt::LeftButton);
    // Only the first pair is compared, because it shows that step 1, passed over by the function
    // before, is now sent as 0.
    EXPECT_EQ(sent().mid(0, 2), (QList<QByteArray>{change("413201", "+1"), change("413A01", "+0")}));
    EXPECT_EQ(column(StepColumn::Crossfade), "0    0    0    ");
}

TEST_F(WaveStepEditorTest, ResetPutsASemitoneOnTheZeroLineAndSendsIt) {
    wse& window = openSteps();
    markSteps(window, Semitone, {2});
    sent();
    QTest::mouseClick(window.resetButtons[Semitone], Qt::LeftButton);
    EXPECT_EQ(sent(), (QList<QByteArray>{change("413201", "+2"), change("413601", "0")}));
    // The zero line of the semitone graph is at 630 twips, so a reset bar ends there and not at
    // the bottom of the graph.
    EXPECT_EQ(window.bars[Semitone][1].top, 630);
    EXPECT_EQ(column(StepColumn::Semitone), "5    0    0    ");
}

TEST_F(WaveStepEditorTest, TheToolRowFollowsTheChosenFunction) {
    wse& window = openSteps();
    sent();
    // Before a choice the level graph hides its amount and "Do"; the others show theirs.
    EXPECT_FALSE(window.amountBars[Level]->isVisible());
    EXPECT_FALSE(window.doButtons[Level]->isVisible());
    EXPECT_TRUE(window.doButtons[Duration]->isVisible());
    // The cases run in one window without reopening it, so each level case also checks the change
    // from the function before. "Do" moves left to 3900 when the amount is hidden. The division to
    // pixels drops the fraction: 4400 / 15 is 293.
    const struct {
        std::size_t graph;
        int item;
        bool amountShown;
        int doX; // twips
    } cases[] = {{Duration, 0, true, 4400},
                 {Level, 0, true, 4440},
                 {Level, 1, false, 3900},
                 {Level, 3, true, 4440},
                 {Level, 4, false, 3900}};
    for (const auto& c : cases) {
        chooseFunction(window, c.graph, c.item);
        EXPECT_EQ(window.amountBars[c.graph]->isVisible(), c.amountShown);
        EXPECT_EQ(window.doButtons[c.graph]->x(), c.doX / 15);
        EXPECT_EQ(window.gf->text(), "x");
    }
    // Compress: 3 at the left end gives 25%, -1 gives 105%.
    chooseFunction(window, Level, 3);
    window.amountBars[Level]->setValue(3);
    EXPECT_EQ(window.labels[Level]->text(), "Compress 25%");
    EXPECT_EQ(window.CompressPercent[Level], 75);
    window.amountBars[Level]->setValue(-1);
    EXPECT_EQ(window.CompressPercent[Level], 105);
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(WaveStepEditorTest, TheLoopMarkersSendBothEndsOnRelease) {
    wse& window = openSteps();
    waveseq& editor = *velmora::forms().waveseq.get();
    sent();
    // The start strip keeps the editor quiet.
    drag(window.lpp, {{200, 90}, {240, 90}});
    EXPECT_EQ(window.lpx->text(), "Loop: 2 - 3");
    EXPECT_EQ(sent(), (QList<QByteArray>{change("413B01", "+2"), change("413C01", "+3")}));
    EXPECT_EQ(editor.loopstart->value(), 2);
    EXPECT_EQ(editor.sts->text(), "2");

    // The end strip lets the editor send its changed end once more, as a plain number.
    drag(window.lppp, {{300, 90}});
    EXPECT_EQ(sent(),
              (QList<QByteArray>{change("413B01", "+2"), change("413C01", "+2"), change("413C01", "2")}));
    EXPECT_EQ(editor.ets->text(), "2");

    // The start cannot pass the end, nor the end the start.
    drag(window.lpp, {{330, 90}});
    drag(window.lppp, {{160, 90}});
    EXPECT_EQ(window.lpx->text(), "Loop: 2 - 2");
    EXPECT_EQ(window.loopX1, 240);
    EXPECT_EQ(window.loopX2, 300);
}

TEST_F(WaveStepEditorTest, StartStepRepeatAndDirectionReachTheEditor) {
    wse& window = openSteps();
    waveseq& editor = *velmora::forms().waveseq.get();
    sent();
    // Repeat 127 is shown as INF and 0 as OFF in both windows. The sequence editor's scroll bar
    // follows, yet each change gives exactly one message, so the editor does not send it a second
    // time.
    window.avs2->setValue(127);
    EXPECT_EQ(sent(), QList<QByteArray>{change("413D01", "+127")});
    EXPECT_EQ(window.avp2->text(), "INF");
    EXPECT_EQ(editor.lrt->text(), "INF");
    EXPECT_EQ(editor.looprpt->value(), 127);
    window.avs2->setValue(0);
    EXPECT_EQ(sent(), QList<QByteArray>{change("413D01", "+0")});
    EXPECT_EQ(editor.lrt->text(), "OFF");

    window.avs1->setValue(3);
    EXPECT_EQ(sent(), QList<QByteArray>{change("413E01", "+3")});
    EXPECT_EQ(window.avp1->text(), "3");
    EXPECT_EQ(editor.startstep->value(), 3);

    // The sequence opens with the direction B/F, so the first click gives forward, sent as +0, and
    // the second goes back, sent as +1.
    QTest::mouseClick(window.Comr, Qt::LeftButton);
    EXPECT_EQ(sent(), QList<QByteArray>{change("415202", "+0")});
    EXPECT_EQ(window.drc->text(), "Frwd");
    EXPECT_EQ(editor.drc->text(), "Forward");
    QTest::mouseClick(window.Comr, Qt::LeftButton);
    EXPECT_EQ(sent(), QList<QByteArray>{change("415202", "+1")});
    EXPECT_EQ(editor.drc->text(), "Back/Frwd");
}

// The step editor shows the sequence as the wave-sequence editor leaves it after each of its edits,
// and the repeat panel keeps the "OFF" the user saw.
TEST_F(WaveStepEditorTest, EditsInTheSequenceEditorShowInTheStepEditor) {
    wse& window = openSteps();
    waveseq& editor = *velmora::forms().waveseq.get();
    window.avs2->setValue(0);
    ASSERT_EQ(window.avp2->text(), "OFF");

    // Copy and paste work on the selected row, and rows count from 0: step 3 is copied over step
    // 1, so its level 50 and duration 500 appear in the first bar.
    ASSERT_TRUE(testsupport::clickListRow(editor.sq, 2));
    ASSERT_TRUE(testsupport::chooseMenuItem(editor.mnuEdit, editor.mnuCopy));
    ASSERT_TRUE(testsupport::clickListRow(editor.sq, 0));
    ASSERT_TRUE(testsupport::chooseMenuItem(editor.mnuEdit, editor.mnuPaste));
    EXPECT_EQ(values(window, Level), (QList<int>{50, 0, 50}));
    EXPECT_EQ(values(window, Duration), (QList<int>{500, 10, 500}));
    EXPECT_EQ(window.avp2->text(), "OFF");

    QTest::mouseClick(editor.ins, Qt::LeftButton);
    EXPECT_EQ(window.StepBarCount, 4);
    EXPECT_EQ(window.avs1->maximum(), 4);

    editor.looprpt->setValue(7);
    EXPECT_EQ(window.avs2->value(), 7);
    EXPECT_EQ(window.avp2->text(), "7");
}

// A file loaded in the sequence editor starts again from one step: the loop bars cut down to it,
// and the step editor's loop follows them at once, before the upload's later ticks.
TEST_F(WaveStepEditorTest, TheLoopCutToAShorterSequenceShowsInTheStepEditor) {
    // The timers are held before the sequence editor is made, so the upload moves on only when
    // Timer2Tick is called below.
    testsupport::HandTickedTimers uploadClock;
    uploadClock.holdTimersOfEvery<waveseq>();
    // The loop ends in the header count from 0: 2 and 2 show as 3 - 3. Both therefore lie beyond
    // the single step that the load leaves.
    wse& window = openSteps(wspatch::threeStepBank({20, 2, 2, 0x80 | 5, 1, 4, -20}));
    waveseq& editor = *velmora::forms().waveseq.get();
    ASSERT_EQ(window.lpx->text(), "Loop: 3 - 3");

    const QString path = wspatch::outputFolder() + "/one-step-upload.wss";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("1    Forwa1    1    1    0    032  99   24   24   0    0    ");
    // QFile buffers its writes, so the file is closed before the editor reads it. The path is
    // queued before Load is triggered, as the choice is needed during that call.
    file.close();
    files.queueChoice(path);
    editor.mnuLoad->trigger();
    ASSERT_TRUE(editor.uploading());
    // One tick is enough: the first one cuts the sequence to a single step. The loop and start
    // step must follow now, not when the upload ends.
    editor.Timer2Tick();
    EXPECT_EQ(editor.sts->text(), "1");
    EXPECT_EQ(window.lpx->text(), "Loop: 1 - 1");
    EXPECT_EQ(window.avp1->text(), "1");
}

TEST_F(WaveStepEditorTest, ItClosesWithTheSequenceEditor) {
    openSteps();
    velmora::forms().waveseq->close();
    testsupport::processPendingEvents();
    EXPECT_FALSE(velmora::forms().wse.isLoaded());
}

TEST_F(WaveStepEditorTest, LayoutsAndPanMoveThePanels) {
    wse& window = openSteps();
    // Layout 3 puts the cross fade panel at the top, at 750 twips, and moves the waves down to
    // 6150; the window height changes with the layout.
    window.VS->setValue(3);
    EXPECT_EQ(window.panels[Crossfade]->y(), 750 / 15);
    EXPECT_EQ(window.panels[Waves]->y(), 6150 / 15);
    EXPECT_EQ(window.height(), 6590 / 15);
    window.VS->setValue(4); // turned back into 0
    EXPECT_EQ(window.VS->value(), 0);
    EXPECT_EQ(window.panels[Waves]->y(), 750 / 15);
    EXPECT_EQ(window.height(), 6210 / 15);

    EXPECT_EQ(window.areas[Level]->width(), 7065 / 15);
    // Ten units of pan shift the strips by 900 twips and widen them by as much: x becomes -840 /
    // 15 = -56 pixels and the width 8235 / 15 = 549.
    window.HS1->setValue(10);
    for (QWidget* strip : {window.areas[Level], window.strips[Semitone], window.lpp}) {
        EXPECT_EQ(strip->x(), (60 - 900) / 15);
        EXPECT_EQ(strip->width(), (7335 + 900) / 15);
    }
    // The same place of an area still draws the same step.
    sent();
    drag(window.areas[Level], {{240, 600}});
    EXPECT_EQ(sent().first(), change("413201", "+2"));
}

// Only a left click chooses a function: a right or middle press leaves the list open with the chosen
// function highlighted.
TEST_F(WaveStepEditorTest, TheOtherButtonsLeaveTheFunctionChosenHighlighted) {
    wse& window = openSteps();
    chooseFunction(window, Level, 1);
    const QString chosen = window.functionPanels[Level]->text();
    QListWidget* list = window.functionLists[Level];
    QTest::mouseClick(window.functionPanels[Level], Qt::LeftButton);
    ASSERT_TRUE(list->isVisible());
    // The clicks land on row 2 while row 1 is the chosen one, so a highlight that followed the
    // press would show.
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton})
        QTest::mouseClick(list->viewport(), button, {}, list->visualItemRect(list->item(2)).center());
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(window.functionPanels[Level]->text(), chosen);
}

TEST_F(WaveStepEditorTest, AnotherWindowClosesItButItsOwnListDoesNot) {
    wse& window = openSteps();
    // The window closes itself when another becomes active, and its own open list must not count
    // as one. Events are processed first, so that a close set off by the list would have happened
    // before the check.
    QTest::mouseClick(window.functionPanels[Level], Qt::LeftButton);
    testsupport::processPendingEvents();
    EXPECT_TRUE(velmora::forms().wse.isLoaded());
    ASSERT_TRUE(testsupport::activateAndWait(velmora::forms().waveseq.get()));
    // The close comes through the event loop after the other window is activated, so the test
    // waits for it instead of checking at once. The first window is gone afterwards, and the next
    // part needs a new reference.
    EXPECT_TRUE(testsupport::processEventsUntil([] { return !velmora::forms().wse.isLoaded(); }));

    // The controller button shows the controller window, which closes the step editor too.
    wse& again = openSteps();
    QTest::mouseClick(again.comj, Qt::LeftButton);
    EXPECT_TRUE(velmora::forms().joys->isVisible());
    EXPECT_TRUE(testsupport::processEventsUntil([] { return !velmora::forms().wse.isLoaded(); }));

    QTest::mouseClick(openSteps().cmex, Qt::LeftButton);
    EXPECT_TRUE(testsupport::processEventsUntil([] { return !velmora::forms().wse.isLoaded(); }));
}

TEST_F(WaveStepEditorTest, WaveStepEditTellsOfRomBanksAndRefusesLongSequences) {
    // Sequence 9 of ROM bank 11: the message, then the editor all the same.
    wstest::WaveSequenceBankBuilder romBank(2);
    romBank.header(9, {20, 0, 0, 0, 0, 0, 0});
    romBank.step(20, {0, 100, 0, 0, 24, 24, 99});
    // The index is 484 + 320 + 9 = 813, with 32 sequences to a bank.
    waveseq& editor = openEditor(romBank.message(), 484 + 32 * 10 + 9);
    QTest::mouseClick(editor.cmdws, Qt::LeftButton);
    EXPECT_EQ(testsupport::shownMessages(messages).last(),
              "WS Velmora - Wave Sequence Edit|Can't write to Rom, Copy Rom to Ram first!");
    ASSERT_TRUE(velmora::forms().wse.isLoaded());
    // One step: one bar a graph, and drawing works on it.
    wse& one = *velmora::forms().wse.get();
    EXPECT_EQ(one.StepBarCount, 1);
    EXPECT_EQ(one.bars[Level].size(), 1);
    sent();
    // The second point, at x 900, lies far past the only bar and must send nothing; the first
    // gives step 1 the value 55.
    drag(one.areas[Level], {{120, 600}, {900, 600}});
    EXPECT_EQ(sent(), (QList<QByteArray>{change("413201", "+1"), change("413801", "+55")}));
    velmora::forms().wse.unload();

    // 258 steps: told, and nothing opens.
    wstest::WaveSequenceBankBuilder longBank(1);
    // One step more than the 257 allowed. The count in the sequence editor is checked first, so
    // the refusal is known to come from a fully loaded sequence, and the step editor was unloaded
    // above so that isLoaded tells whether this click opened it.
    QList<wstest::StepSlot> steps(258, wstest::StepSlot{0, 100, 0, 0, 24, 24, 99});
    longBank.chain(9, 1, steps);
    waveseq& longEditor = openEditor(longBank.message());
    ASSERT_EQ(longEditor.sq->count(), 258);
    QTest::mouseClick(longEditor.cmdws, Qt::LeftButton);
    EXPECT_EQ(testsupport::shownMessages(messages).last(),
              "WS Velmora - Wave Sequence Edit|Wave Step Edit takes at most 257 steps!");
    EXPECT_FALSE(velmora::forms().wse.isLoaded());
}

} // namespace

// "Wave Step Edit" opened while the sequence's bank is still on its way: the steps show when the bank
// comes, and that showing sends nothing.
TEST_F(WaveStepEditorTest, TheStepsOfABankArrivingUnderTheWindowAreShown) {
    f1& main = *velmora::forms().f1.get();
    // The editor is reached through the main window here, not through openEditor, because that
    // would deliver the bank first. The state is set directly and then announced, so the windows
    // take up the new wave before the click.
    state().Osc[0].OscWaveIndex = wspatch::Ram2Sequence9;
    velmora::state().waveosc[0] = state().WaveNames.entry(wspatch::Ram2Sequence9);
    velmora::stateChanges().changed(velmora::StateChange::Performance | velmora::StateChange::Patch);
    QTest::mouseClick(main.waveosc[0], Qt::LeftButton);
    QTest::mouseClick(velmora::forms().waveselect->SSCommand3, Qt::LeftButton);
    testsupport::processPendingEvents(); // the editor has become the active window
    QTest::mouseClick(velmora::forms().waveseq->cmdws, Qt::LeftButton);
    wse& window = *velmora::forms().wse.get();
    ASSERT_TRUE(window.isVisible());
    EXPECT_EQ(window.StepBarCount, 0);
    sent();
    DispatchSysex(wspatch::threeStepBank().message());
    ASSERT_TRUE(velmora::forms().wse.isLoaded());
    // The same window object must still be there: the bank fills the open window in place, from no
    // bars to three, without closing and reopening it.
    ASSERT_EQ(velmora::forms().wse.get(), &window);
    EXPECT_EQ(window.StepBarCount, 3);
    EXPECT_EQ(values(window, Level), (QList<int>{95, 0, 50}));
    EXPECT_EQ(values(window, Duration), (QList<int>{40, 10, 500}));
    EXPECT_EQ(window.lpx->text(), "Loop: 1 - 3");
    EXPECT_EQ(window.avp1->text(), "2");
    // The decode selects the first step, as it always has; the window adds nothing.
    EXPECT_EQ(sent(), QList<QByteArray>{change("413201", "+1")});
}
