// The wave-sequence editor and the synthesizer edit the same step: the simulated Wavestation keeps
// its own sequence and selected step from the messages it receives, and after each user action its
// steps are what the editor shows.

#include "velmora/patch/wspatch_sequence_tools_fixture.h"

#include "platform/forms/FileDialogSeam.h"
#include "support/common/CaptionCheck.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/MidiTestSupport.h"
#include "support/common/PictureChecks.h"
#include "support/velmora/SimulatedWavestation.h"
#include "velmora/data/WaveSequenceDump.h"
#include "velmora/patch/WaveSequenceReportWindow.h"
#include "velmora/patch/WaveStepEditorWindow.h"
#include "velmora/librarian/MidiSetupWindow.h"
#include "velmora/midi/MidiPorts.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTextDocument>

#include <functional>
#include <memory>

using namespace velmora;
using wspatch::change;
using wstest::SimulatedSequence;
using wstest::SimulatedStep;

namespace {

constexpr std::size_t LevelGraph = std::size_t(StepGraph::Level);
constexpr std::size_t WavesGraph = std::size_t(StepGraph::Waves);

QString describe(const SimulatedStep& step) {
    return QStringLiteral("wave %1 level %2 duration %3 crossfade %4 semitone %5 fine %6")
        .arg(step.wave ? QString::number(step.wave) : QStringLiteral("?"))
        .arg(step.level)
        .arg(step.duration)
        .arg(step.crossfade)
        .arg(step.semitone)
        .arg(step.fine);
}

QStringList describe(const QList<SimulatedStep>& steps) {
    QStringList lines;
    for (const SimulatedStep& step : steps)
        lines << describe(step);
    return lines;
}

QString describeLoop(const SimulatedSequence& sequence) {
    return QStringLiteral("loop %1 .. %2 start %3 repeat %4 %5")
        .arg(sequence.loopStart)
        .arg(sequence.loopEnd)
        .arg(sequence.startStep)
        .arg(sequence.repeat)
        .arg(sequence.backForward ? "back and forth" : "forward");
}

// Sequence 9 of RAM 2 with no two values alike across the columns and the loop: waves 100, 200,
// 300; levels 11 .. 13; durations 21 .. 23; cross fades 31 .. 33; semitones 3, -7, 5; fines -4, 8,
// -9; loop 2 .. 3 back and forth seven times, start step 1.
wstest::WaveSequenceBankBuilder distinctBank() {
    wstest::WaveSequenceBankBuilder bank(1);
    bank.header(9, {20, 1, 2, 0x80 | 7, 0, 0, 0});
    bank.step(20, {21, 100, 3, -4, 31, 21, 11});
    bank.step(21, {22, 200, 0xF9, 8, 32, 22, 12});
    bank.step(22, {0, 300, 5, -9, 33, 23, 13});
    return bank;
}

class SynthStepTest : public wspatch::SequenceToolsFixture {
protected:
    // The upload's steps come at the ticks the test gives.
    void SetUp() override {
        SequenceToolsFixture::SetUp();
        editorClock.holdTimersOfEvery<waveseq>();
    }
    testsupport::HandTickedTimers editorClock;
    void TearDown() override {
        wavestation.reset();
        SequenceToolsFixture::TearDown();
    }

    // The editor open on sequence 9 of RAM 2, which a synthesizer fresh from its last edits holds
    // as `bank`.
    waveseq& open(const wstest::WaveSequenceBankBuilder& bank) {
        wavestation.reset(); // before the next one takes the device over
        wavestation = std::make_unique<wstest::SimulatedWavestation>(synth);
        // The tests hand the bank to the editor themselves; the synthesizer only keeps it.
        wavestation->answering = false;
        wavestation->setReply(QByteArray::fromHex("0C01"), bank.message());
        return openEditor(bank.message());
    }

    void clickStep(int row) { ASSERT_TRUE(testsupport::clickListRow(velmora::forms().waveseq->sq, row)); }

    // The open sequence as the editor shows it: the waves of its list, its five columns, its loop.
    SimulatedSequence shown() const {
        const waveseq& editor = *velmora::forms().waveseq.get();
        const StepFieldColumns& columns = state().WaveSequenceSteps;
        SimulatedSequence sequence;
        for (int row = 0; row < editor.sq->count(); ++row) {
            const StepValues values = columns.step(row);
            sequence.steps.append({editor.sq->item(row)->text().mid(2, 3).toInt(), values[StepColumn::Level],
                                   values[StepColumn::Duration], values[StepColumn::Crossfade],
                                   values[StepColumn::Semitone], values[StepColumn::Fine]});
        }
        sequence.loopStart = editor.loopstart->value();
        sequence.loopEnd = editor.loopend->value();
        sequence.startStep = editor.startstep->value();
        sequence.repeat = editor.looprpt->value();
        sequence.backForward = editor.drc->text() == u"Back/Frwd";
        return sequence;
    }

    const SimulatedSequence& held() {
        testsupport::drainEvents();
        const SimulatedSequence* sequence = wavestation->waveSequences().edited();
        EXPECT_NE(sequence, nullptr);
        static const SimulatedSequence none;
        return sequence ? *sequence : none;
    }

    // The synthesizer's steps are the editor's, and no value or command of the editor's reached it
    // without a step selected. An inserted step's wave is the editor's guess, which no message names.
    void expectSynthHoldsWhatTheEditorShows() { expectSynthHolds(shown().steps); }
    // The same for steps the editor showed earlier.
    void expectSynthHolds(QList<SimulatedStep> editorSteps) {
        const SimulatedSequence& synthSequence = held();
        for (qsizetype k = 0; k < editorSteps.size() && k < synthSequence.steps.size(); ++k)
            if (synthSequence.steps[k].wave == 0) editorSteps[k].wave = 0;
        EXPECT_EQ(describe(synthSequence.steps), describe(editorSteps));
        EXPECT_EQ(wavestation->waveSequences().faults(), QStringList{});
    }

    std::unique_ptr<wstest::SimulatedWavestation> wavestation;
};

TEST_F(SynthStepTest, AClickSelectsTheClickedStepEveryTimeAndTheSlidersEditIt) {
    waveseq& editor = open(wspatch::threeStepBank());
    const struct {
        int row;
        const char* select;
        const char* number;
        int level; // shown by the level slider, then sent one up
    } clicks[] = {{2, "+3", "Step:002", 50},
                  {2, "+3", "Step:002", 51},
                  {1, "+2", "Step:001", 0},
                  {0, "+1", "Step:000", 95},
                  {0, "+1", "Step:000", 96}};
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.row);
        clickStep(c.row);
        EXPECT_EQ(sent(), QList<QByteArray>{change("413201", c.select)});
        EXPECT_EQ(editor.stp->text(), c.number);
        EXPECT_EQ(editor.stq->text(), stepEntries()[c.row]);
        EXPECT_EQ(editor.EditStepIndex, c.row);
        EXPECT_EQ(editor.stepSliders[0]->value(), c.level);
        EXPECT_EQ(wavestation->waveSequences().currentStep(), c.row + 1);
        editor.stepSliders[0]->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(sent(), QList<QByteArray>{change("413801", QByteArray::number(c.level + 1).constData())});
        expectSynthHoldsWhatTheEditorShows();
    }
}

// Step 3's level turned up, "Stop", step 1 clicked (its select handed to the closed output reaches
// nothing), "Start", step 1's level turned up: the level goes to step 1, as the editor shows it.
TEST_F(SynthStepTest, AStepSelectHandedToAClosedOutputDoesNotCount) {
    waveseq& editor = open(wspatch::threeStepBank());
    md& setup = *velmora::forms().md.get();
    clickStep(2);
    editor.stepSliders[0]->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    setup.cex2->click();
    clickStep(0);
    setup.okwc->click();
    sent();
    editor.stepSliders[0]->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(sent(), (QList<QByteArray>{change("413201", "+1"), change("413801", "96")}));
    expectSynthHoldsWhatTheEditorShows();
}

TEST_F(SynthStepTest, ARightOrMiddlePressOnAStepLeavesTheEditedStepHighlightedAndEdited) {
    waveseq& editor = open(wspatch::threeStepBank());
    const auto centre = [&](int row) { return editor.sq->visualItemRect(editor.sq->item(row)).center(); };
    QTest::mouseClick(editor.sq->viewport(), Qt::RightButton, {}, centre(2));
    QTest::mouseClick(editor.sq->viewport(), Qt::MiddleButton, {}, centre(1));
    EXPECT_EQ(sent(), QList<QByteArray>{});
    EXPECT_EQ(editor.stp->text(), "Step:000");
    EXPECT_EQ(editor.sq->currentRow(), 0);
    EXPECT_EQ(editor.selectedStep(), 0);
    // The sliders, Copy Step and Delete Step all act on the step shown highlighted.
    editor.stepSliders[0]->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(sent(), QList<QByteArray>{change("413801", "96")});
    editor.mnuCopy->trigger();
    EXPECT_EQ(velmora::state().WaveStepClipboard, stepEntries()[0].left(5) + "96   40   300  5    -5   ");
    QTest::mouseClick(editor.ds, Qt::LeftButton);
    EXPECT_EQ(sent(), (QList<QByteArray>{change("434C03", "+1"), change("413201", "+1")}));
    EXPECT_EQ(stepEntries().size(), 2);
    EXPECT_EQ(stepEntries()[0].mid(2, 3), "032");
    expectSynthHoldsWhatTheEditorShows();
}

TEST_F(SynthStepTest, DeleteRemovesTheHighlightedStepOnBothSides) {
    const struct {
        const char* name;
        std::function<void(waveseq&)> before;
        QList<QByteArray> deleting;
        QStringList waves; // of the list afterwards
    } cases[] = {
        {"after a click",
         [this](waveseq&) { clickStep(1); },
         {change("434C03", "+1"), change("413201", "+1")},
         {"100", "200"}},
        {"after scrolling two steps down",
         [](waveseq& editor) {
             editor.vsq->triggerAction(QAbstractSlider::SliderSingleStepAdd);
             editor.vsq->triggerAction(QAbstractSlider::SliderSingleStepAdd);
         },
         {change("413201", "+3"), change("434C03", "+1"), change("413201", "+2")},
         {"100", "032"}},
        {"right after an insert",
         [this](waveseq& editor) {
             clickStep(1);
             QTest::mouseClick(editor.ins, Qt::LeftButton);
         },
         {change("413201", "+3"), change("434C03", "+1"), change("413201", "+2")},
         {"100", "101", "200"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        waveseq& editor = open(wspatch::threeStepBank());
        c.before(editor);
        sent();
        QTest::mouseClick(editor.ds, Qt::LeftButton);
        EXPECT_EQ(sent(), c.deleting);
        QStringList waves;
        for (const QString& entry : stepEntries())
            waves << entry.mid(2, 3);
        EXPECT_EQ(waves, c.waves);
        expectSynthHoldsWhatTheEditorShows();
        velmora::forms().waveseq.unload();
    }
}

// "Wave Step Edit", a click at `twips` of a graph, "Exit".
void drawInWaveStepEdit(waveseq& editor, std::size_t graph, QPointF twips) {
    QTest::mouseClick(editor.cmdws, Qt::LeftButton);
    wse& steps = *velmora::forms().wse.get();
    wspatch::drag(steps.areas[graph], {twips});
    QTest::mouseClick(steps.cmex, Qt::LeftButton);
}

TEST_F(SynthStepTest, AfterSoloAndAfterWaveStepEditTheSlidersSelectTheirStepFirst) {
    const struct {
        const char* name;
        std::function<void(waveseq&)> act; // leaves the synthesizer on step 3
    } cases[] = {
        {"Solo held and let go",
         [](waveseq& editor) {
             QTest::mousePress(editor.coms, Qt::LeftButton);
             QTest::mouseRelease(editor.coms, Qt::LeftButton);
         }},
        {"a level drawn on step 3 in Wave Step Edit",
         [](waveseq& editor) {
             drawInWaveStepEdit(editor, LevelGraph, {360, 600});
         }},
        {"the waves resent by Wave Step Edit",
         [](waveseq& editor) {
             drawInWaveStepEdit(editor, WavesGraph, {0, 0});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        waveseq& editor = open(wspatch::threeStepBank());
        clickStep(1);
        c.act(editor);
        sent();
        EXPECT_EQ(wavestation->waveSequences().currentStep(), 3);
        EXPECT_EQ(editor.EditStepIndex, 1);
        QSlider* fine = editor.stepSliders[4];
        fine->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(sent(), (QList<QByteArray>{change("413201", "+2"), change("413701", "11")}));
        // The synthesizer is on the step now: the next value goes alone.
        fine->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(sent(), QList<QByteArray>{change("413701", "12")});
        expectSynthHoldsWhatTheEditorShows();
        velmora::forms().wse.unload();
        velmora::forms().waveseq.unload();
    }
}

// The paste sends its step and values over six ticks; whatever the user does between two of them,
// the rest of the paste still goes to the step pasted on, with the values that step shows (before
// a step command renumbers the steps).
TEST_F(SynthStepTest, WhatTheUserDoesDuringAPasteLeavesThePastedStepAsTheEditorShowsIt) {
    const struct {
        const char* name;
        int ticksBefore; // of the paste's six, before the user acts
        std::function<void(waveseq&)> act;
    } cases[] = {
        {"another step clicked before the paste selected its step", 0,
         [this](waveseq&) { clickStep(0); }},
        {"another step clicked after the level went", 2, [this](waveseq&) { clickStep(0); }},
        {"another step copied after the crossfade went", 4,
         [this](waveseq& editor) {
             clickStep(0);
             editor.mnuCopy->trigger();
         }},
        {"another step's fine nudged after the duration went", 3,
         [this](waveseq& editor) {
             clickStep(0);
             editor.stepSliders[4]->triggerAction(QAbstractSlider::SliderSingleStepAdd);
         }},
        {"the pasted step's semitone nudged after the crossfade went", 4,
         [](waveseq& editor) { editor.stepSliders[3]->triggerAction(QAbstractSlider::SliderSingleStepSub); }},
        {"the first step deleted after the level went", 2,
         [this](waveseq& editor) {
             clickStep(0);
             QTest::mouseClick(editor.ds, Qt::LeftButton);
         }},
        {"the first step pasted over after the duration went, and that paste sent whole", 3,
         [this](waveseq& editor) {
             clickStep(0);
             editor.mnuPaste->trigger();
             while (editor.Timer3->isActive())
                 editor.Timer3Tick();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        waveseq& editor = open(distinctBank());
        clickStep(1);
        editor.mnuCopy->trigger();
        clickStep(2);
        editor.mnuPaste->trigger();
        int tick = 0;
        for (; tick < c.ticksBefore; ++tick)
            editor.Timer3Tick();
        c.act(editor);
        // A step command sends the rest of the paste at once, which stops its timer.
        for (; tick < 6 && editor.Timer3->isActive(); ++tick)
            editor.Timer3Tick();
        EXPECT_FALSE(editor.Timer3->isActive());
        EXPECT_EQ(shown().steps.last().level, 12); // the pasted step, the last
        expectSynthHoldsWhatTheEditorShows();
        velmora::forms().waveseq.unload();
    }
}

// The editor closed by its close box while a paste still sends keeps the pasted values, and shows
// them again when it opens on the same sequence: the rest of the paste goes out as it closes, and
// the synthesizer holds the steps as the editor showed them ("Exit" only hides the editor, whose
// paste goes on).
TEST_F(SynthStepTest, ClosingTheEditorDuringAPasteSendsTheRestOfIt) {
    waveseq& closed = open(distinctBank());
    clickStep(1);
    closed.mnuCopy->trigger();
    clickStep(2);
    closed.mnuPaste->trigger();
    closed.Timer3Tick();
    closed.Timer3Tick(); // the step and its level went
    const SimulatedSequence pasted = shown();
    ASSERT_EQ(pasted.steps[2].level, 12);
    closed.close();
    testsupport::processPendingEvents();
    ASSERT_FALSE(velmora::forms().waveseq.isLoaded());
    expectSynthHolds(pasted.steps);
}

// "Stop" pressed in the MIDI setup while a paste still has five of its messages to send: Stop waits
// for the paste's last message, as for what the output holds, and closes the output only once that
// has gone. The Wavestation holds the pasted step whole.
TEST_F(SynthStepTest, StopPressedDuringAPasteWaitsForItsLastMessage) {
    waveseq& editor = open(distinctBank());
    clickStep(1);
    editor.mnuCopy->trigger();
    clickStep(2);
    editor.mnuPaste->trigger();
    editor.Timer3Tick(); // the step went
    const SimulatedSequence pasted = shown();
    md& setup = *velmora::forms().md.get();
    setup.showForm();
    testsupport::runLater([&editor] {
        while (editor.Timer3->isActive())
            editor.Timer3Tick();
    });
    QTest::mouseClick(setup.cex2, Qt::LeftButton);
    ASSERT_TRUE(testsupport::portControlWaitOver());
    EXPECT_EQ(velmora::ports().moutc.state(), 0);
    expectSynthHolds(pasted.steps);
}

// The program's own file dialog, answered by choosing `path` in it.
void chooseInTheFileDialog(const QString& path) {
    testsupport::runLater([path] {
        ASSERT_TRUE(testsupport::processEventsUntil(
            [] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; }));
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        dialog->selectFile(path);
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

class SynthStepFileTest : public SynthStepTest {
protected:
    void SetUp() override {
        SynthStepTest::SetUp();
        m_responder = forms::setFileDialogPresenter({});
    }
    void TearDown() override {
        forms::setFileDialogPresenter(m_responder);
        SynthStepTest::TearDown();
    }

    // A folder of this test's own under the output folder, empty.
    QString ownFolder() {
        const QString name =
            QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
        QDir folder(wspatch::outputFolder() + "/" + name);
        EXPECT_TRUE(folder.removeRecursively());
        EXPECT_TRUE(QDir().mkpath(folder.path()));
        return folder.path();
    }

    // A file of this test's own folder holding `content`; its path.
    QString ownFile(const QString& name, const QByteArray& content) {
        const QString path = ownFolder() + "/" + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    // Loads `path` through the File menu and the file dialog and runs the upload's ticks.
    void upload(waveseq& editor, const QString& path) {
        chooseInTheFileDialog(path);
        editor.mnuLoad->trigger();
        ASSERT_TRUE(editor.uploading());
        for (int tick = 0; editor.uploading() && tick < 500; ++tick)
            editor.Timer2Tick();
        EXPECT_FALSE(editor.uploading());
    }

private:
    forms::FileDialogPresenter m_responder;
};

TEST_F(SynthStepFileTest, SavingPutsEveryColumnAndLoopValueInItsPlace) {
    waveseq& editor = open(distinctBank());
    const QString path = ownFolder() + "/distinct.wss";
    chooseInTheFileDialog(path);
    editor.mnuSave->trigger();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("3    Back/2    3    1    7    "
                                         "100  200  300  "
                                         "11   12   13   "
                                         "21   22   23   "
                                         "31   32   33   "
                                         "3    -7   5    "
                                         "-4   8    -9   "));
}

TEST_F(SynthStepFileTest, AnUploadPutsEveryColumnAndLoopValueInItsPlaceOnTheSynthesizer) {
    // Four steps, forward, loop 3 .. 4, start step 2, nine repeats: every value other than those of
    // the sequence the synthesizer holds, and no two alike across the columns and the loop.
    const QString path = ownFile("four.wss", "4    Forwa3    4    2    9    "
                                             "040  041  042  043  "
                                             "51   52   53   54   "
                                             "61   62   63   64   "
                                             "71   72   73   74   "
                                             "-1   -2   -3   -6   "
                                             "15   16   17   18   ");
    waveseq& editor = open(distinctBank());
    upload(editor, path);
    SimulatedSequence expected;
    expected.steps = {{40, 51, 61, 71, -1, 15},
                      {41, 52, 62, 72, -2, 16},
                      {42, 53, 63, 73, -3, 17},
                      {43, 54, 64, 74, -6, 18}};
    expected.loopStart = 3;
    expected.loopEnd = 4;
    expected.startStep = 2;
    expected.repeat = 9;
    expected.backForward = false;
    EXPECT_EQ(describe(held().steps), describe(expected.steps));
    EXPECT_EQ(describeLoop(held()), describeLoop(expected));
    EXPECT_EQ(describe(shown().steps), describe(expected.steps));
    EXPECT_EQ(describeLoop(shown()), describeLoop(expected));
    EXPECT_EQ(wavestation->waveSequences().faults(), QStringList{});
}

// Whatever rewrites the step columns under the editor, the sliders and their boxes show the edited
// step's values afterwards, and the next click on a slider's arrow starts from them: a slider left
// on the step's old value would send (and write into the step) one more than that old value.
TEST_F(SynthStepFileTest, AfterTheColumnsChangeTheSlidersShowTheEditedStepAndTheNextArrowStartsThere) {
    const QString twoSteps = ownFile("two.wss", "2    Forwa1    2    1    0    "
                                                "040  041  "
                                                "80   10   "
                                                "20   30   "
                                                "60   70   "
                                                "4    -3   "
                                                "8    7    ");
    constexpr int Level = 0;
    constexpr int Crossfade = 2;
    const struct {
        const char* name;
        std::function<void(waveseq&)> act;
        QList<int> shown; // level, duration, cross fade, semitone, fine
        QStringList texts;
        int nudged; // the slider whose arrow is clicked next
        QList<QByteArray> nudge;
    } cases[] = {
        {"step 0 pasted on step 2",
         [this](waveseq& editor) {
             clickStep(0);
             editor.mnuCopy->trigger();
             clickStep(2);
             editor.mnuPaste->trigger();
             editor.Timer3->stop(); // the paste's ticks are run here
             for (int tick = 0; tick < 6; ++tick)
                 editor.Timer3Tick();
         },
         {95, 40, 300, 5, -5},
         {"95", "40", "300", "5", "-5"},
         Crossfade,
         {change("413A01", "301")}},
        {"Reset with step 2 selected",
         [this](waveseq& editor) {
             clickStep(2);
             QTest::mouseClick(editor.rcom, Qt::LeftButton);
         },
         {99, 24, 24, 0, 0},
         {"99", "24", "24", "0", "0"},
         Crossfade,
         {change("413201", "+1"), change("413A01", "25")}},
        {"a file of two steps loaded",
         [&](waveseq& editor) {
             clickStep(2);
             upload(editor, twoSteps);
             EXPECT_EQ(editor.StatusPanels[1]->text(), "Loaded...");
         },
         {10, 30, 70, -3, 7},
         {"10", "30", "70", "-3", "7"},
         Crossfade,
         {change("413A01", "71")}},
        {"step 1's level drawn at 55 in Wave Step Edit",
         [](waveseq& editor) {
             drawInWaveStepEdit(editor, LevelGraph, {120, 600});
         },
         {55, 40, 300, 5, -5},
         {"55", "40", "300", "5", "-5"},
         Level,
         {change("413801", "56")}},
        {"the bank received again after Refresh Data",
         [this](waveseq& editor) {
             clickStep(2);
             for (QAction* action : editor.mnuFile->actions())
                 if (action->text() == "Refresh Data") action->trigger();
             DispatchSysex(wspatch::threeStepBank().message());
         },
         {95, 40, 300, 5, -5},
         {"95", "40", "300", "5", "-5"},
         Crossfade,
         {change("413A01", "301")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        waveseq& editor = open(wspatch::threeStepBank());
        c.act(editor);
        sent();
        QList<int> shown;
        QStringList texts;
        for (int column = 0; column < 5; ++column) {
            shown << editor.stepSliders[column]->value();
            texts << editor.stepTexts[column]->text();
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(texts, c.texts);
        editor.stepSliders[c.nudged]->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(sent(), c.nudge);
        expectSynthHoldsWhatTheEditorShows();
        velmora::forms().wse.unload();
        velmora::forms().waveseq.unload();
    }
}

// A file loaded into sequence 9 of RAM 2 keeps to that sequence while the user goes on working and
// while the synthesizer's answers come in.
class UploadTargetTest : public SynthStepFileTest {
protected:
    // Three steps (waves 405, 100, 515), back and forth, loop 2 .. 3, start step 1, repeat 127.
    QString threeStepFile() {
        return ownFile("three.wss",
                       "3    Back/2    3    1    127  405  100  515  "
                       "80   99   0    500  30   0    10   24   998  -12  -12  2    -5   3    0    ");
    }

    // What the synthesizer and the editor hold once the file is in.
    static SimulatedSequence fileSequence() {
        SimulatedSequence sequence;
        sequence.steps = {{405, 80, 500, 10, -12, -5}, {100, 99, 30, 24, -12, 3}, {515, 0, 0, 998, 2, 0}};
        sequence.loopStart = 2;
        sequence.loopEnd = 3;
        sequence.startStep = 1;
        sequence.repeat = 127;
        sequence.backForward = true;
        return sequence;
    }

    // The synthesizer and the editor both hold the file's sequence, and the editor says so.
    void expectTheFileIsIn(const waveseq& editor) {
        EXPECT_FALSE(editor.uploading());
        EXPECT_EQ(describe(held().steps), describe(fileSequence().steps));
        EXPECT_EQ(describeLoop(held()), describeLoop(fileSequence()));
        EXPECT_EQ(wavestation->waveSequences().faults(), QStringList{});
        EXPECT_EQ(describe(shown().steps), describe(fileSequence().steps));
        EXPECT_EQ(describeLoop(shown()), describeLoop(fileSequence()));
        EXPECT_EQ(editor.StatusPanels[1]->text(), "Loaded...");
    }

    // "Load Single WaveSequence" with `path`; the upload's ticks are the test's.
    static void startLoading(waveseq& editor, const QString& path) {
        chooseInTheFileDialog(path);
        editor.mnuLoad->trigger();
        ASSERT_TRUE(editor.uploading());
    }

    // The upload's next `ticks` ticks, or all that are left.
    static void tick(waveseq& editor, int ticks = 1000) {
        for (int tick = 0; editor.uploading() && tick < ticks; ++tick)
            editor.Timer2Tick();
    }
};

// While the upload runs, the user opens sequence 5 of RAM 1 from Wave Select, closes the editor with
// its close box, sets another global channel, stops the MIDI ports or closes the main window (which
// would end the program): each is refused with the upload's message, and the rest of the upload goes
// to the sequence it began on, on the channel and output it began with.
TEST_F(UploadTargetTest, OpeningAnotherSequenceOrClosingTheEditorWaitsForTheUpload) {
    constexpr int Ram1Sequence5 = 484 + 5;
    const struct {
        const char* name;
        std::function<void(waveseq&)> act;
        QList<QByteArray> sent; // by the act
    } cases[] = {
        {"S:01:05 chosen for oscillator A and Edit Wave Sequence",
         [](waveseq&) {
             QTest::mouseClick(velmora::forms().f1->waveosc[0], Qt::LeftButton);
             waveselect& select = *velmora::forms().waveselect.get();
             ASSERT_TRUE(testsupport::clickListRow(select.wavenames, Ram1Sequence5));
             QTest::mouseClick(select.SSCommand3, Qt::LeftButton);
         },
         {change("411401", "+05"), change("411301", "+0")}},
        {"the close box", [](waveseq& editor) { editor.close(); }, {}},
        {"Midi / Global Channel / 2", [](waveseq&) { velmora::forms().f1->GlobalChannelItems[1]->trigger(); }, {}},
        {"Stop in the MIDI setup",
         [](waveseq&) { QTest::mouseClick(velmora::forms().md->cex2, Qt::LeftButton); },
         {}},
        {"the main window's close box", [](waveseq&) { velmora::forms().f1->close(); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = threeStepFile();
        waveseq& editor = open(wspatch::threeStepBank());
        wstest::WaveSequenceBankBuilder ram1(0);
        ram1.chain(5, 30, {{0, 50, 0, 0, 24, 24, 99}});
        wavestation->setReply(QByteArray::fromHex("0C00"), ram1.message());
        const QString caption = editor.windowTitle();
        startLoading(editor, file);
        tick(editor, 2); // the first step and one insert
        sent();
        messages.requests.clear();
        c.act(editor);
        EXPECT_EQ(sent(), c.sent);
        EXPECT_EQ(testsupport::shownMessages(messages),
                  QStringList{"WS Velmora - Load Single WaveSequence|Loading Wave Sequence: " +
                              state().WaveNames.entry(wspatch::Ram2Sequence9) +
                              "\nPlease wait until it is Loaded..."});
        ASSERT_TRUE(velmora::forms().waveseq.isLoaded());
        ASSERT_TRUE(velmora::forms().f1.isLoaded());
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(state().GlobalChannel, 0);
        EXPECT_TRUE(velmora::forms().f1->GlobalChannelItems[0]->isChecked());
        tick(editor);
        expectTheFileIsIn(editor);
        EXPECT_EQ(editor.windowTitle(), caption);
        // Once the file is in, the editor closes as before.
        editor.close();
        EXPECT_FALSE(velmora::forms().waveseq.isLoaded());
    }
}

class UploadOverCablesTest : public UploadTargetTest {
protected:
    UploadOverCablesTest() { listensToSynth = true; }

    // The main window's wave cell, sequence 9 of RAM 2 and "Edit Wave Sequence": the editor opens and
    // asks for the bank.
    static void editWaveSequence() {
        QTest::mouseClick(velmora::forms().f1->waveosc[0], Qt::LeftButton);
        waveselect& select = *velmora::forms().waveselect.get();
        ASSERT_TRUE(testsupport::clickListRow(select.wavenames, wspatch::Ram2Sequence9));
        QTest::mouseClick(select.SSCommand3, Qt::LeftButton);
    }

    // The editor shows S:02:09 (levels 95, 0, 50) as a Wavestation that keeps its memory holds it, and
    // is brought up again for it at the cable's pace: its bank is on its way. `sentBefore` takes the
    // bytes the Wavestation had sent before.
    void openTheSequenceAgainAtTheCablesPace(qint64* sentBefore = nullptr) {
        wavestation.reset();
        wavestation = std::make_unique<wstest::SimulatedWavestation>(synth);
        wavestation->keepMemory();
        wavestation->setReply(QByteArray::fromHex("0C01"), wspatch::threeStepBank().message());
        ASSERT_NO_FATAL_FAILURE(editWaveSequence());
        ASSERT_TRUE(testsupport::waitUntil([] { return state().WaveSequenceSteps.size() == 3; }, 10000));
        testsupport::drainEvents();
        synth->setWirePaced(true);
        if (sentBefore) *sentBefore = synth->bytesSentToProgram();
        ASSERT_NO_FATAL_FAILURE(editWaveSequence());
    }
};

// The editor opens sequence 9 of RAM 2 and asks for its bank, which takes more than five seconds over
// a MIDI cable; the user loads the file at once. The bank arrives while the steps are being inserted
// or after the upload ended, and replaces neither what the upload builds nor what the editor shows.
TEST_F(UploadOverCablesTest, TheBankAskedForBeforeTheUploadDoesNotReplaceItsSequence) {
    const struct {
        const char* name;
        int ticksBeforeTheBank; // of the upload
    } cases[] = {{"the bank arrives after one insert", 2}, {"the bank arrives after the upload", 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = threeStepFile();
        wavestation.reset();
        wavestation = std::make_unique<wstest::SimulatedWavestation>(synth);
        wavestation->setReply(QByteArray::fromHex("0C01"), wspatch::threeStepBank().message());
        synth->setWirePaced(true);
        const qint64 sentBefore = synth->bytesSentToProgram();
        velmora::f1& main = *velmora::forms().f1.get();
        QTest::mouseClick(main.waveosc[0], Qt::LeftButton);
        waveselect& select = *velmora::forms().waveselect.get();
        ASSERT_TRUE(testsupport::clickListRow(select.wavenames, wspatch::Ram2Sequence9));
        QTest::mouseClick(select.SSCommand3, Qt::LeftButton);
        waveseq& editor = *velmora::forms().waveseq.get();
        startLoading(editor, file);
        tick(editor, c.ticksBeforeTheBank);
        const qint64 bankLength = wspatch::threeStepBank().message().size();
        ASSERT_TRUE(testsupport::waitUntil(
            [&] {
                return synth->bytesSentToProgram() - sentBefore >= bankLength && synth->cableToProgramIdle();
            },
            30000));
        testsupport::drainEvents();
        tick(editor);
        // Every message of the upload across the cable, up to the last step's fine tune.
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return wavestation->received().contains(change("413701", "0")); }, 10000));
        expectTheFileIsIn(editor);
        synth->setWirePaced(false);
        velmora::forms().waveseq.unload();
    }
}

// The editor is open on S:02:09 (levels 95, 0, 50) as the Wavestation holds it. The user brings it up
// again for the same sequence: it asks for the bank again (17,576 bytes, some 5.6 s on the cable), and
// meanwhile the user clicks step 3 and turns its level up one step. The Wavestation takes the 51
// after it sent the bank: the bank taken holds it all the same, in the editor, in the bank's file
// and in a ".wss" save, and nothing sent when it arrives undoes it.
TEST_F(UploadOverCablesTest, AStepEditedWhileItsBankIsOnItsWayKeepsTheUsersValue) {
    qint64 sentBefore = 0;
    ASSERT_NO_FATAL_FAILURE(openTheSequenceAgainAtTheCablesPace(&sentBefore));
    waveseq& editor = *velmora::forms().waveseq.get();
    synth->clearReceived();
    clickStep(2);
    editor.stepSliders[0]->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    const qint64 bankLength = wspatch::threeStepBank().message().size();
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return synth->bytesSentToProgram() - sentBefore >= bankLength && synth->cableToProgramIdle(); },
        30000));
    testsupport::drainEvents();
    synth->setWirePaced(false);

    const QList<QByteArray> levels = [this] {
        QList<QByteArray> sent = wavestation->received();
        sent.removeIf([](const QByteArray& message) { return message.mid(4, 3) != QByteArray::fromHex("413801"); });
        return sent;
    }();
    EXPECT_EQ(levels, QList<QByteArray>{change("413801", "51")});
    const auto levelsOf = [](const QList<SimulatedStep>& steps) {
        QList<int> each;
        for (const SimulatedStep& step : steps)
            each << step.level;
        return each;
    };
    EXPECT_EQ(levelsOf(held().steps), (QList<int>{95, 0, 51}));
    EXPECT_EQ(levelsOf(shown().steps), (QList<int>{95, 0, 51}));
    const auto bankFile = decodeWaveSequenceOfBank(readHomeFile("WaveSequence Bank 2.syx"), 9);
    ASSERT_TRUE(bankFile);
    ASSERT_EQ(bankFile->steps.size(), 3);
    EXPECT_EQ(bankFile->steps[2].level, 51);
    EXPECT_EQ(bankFile->steps[0].level, 95);

    const QString path = ownFolder() + "/crossed.wss";
    chooseInTheFileDialog(path);
    editor.mnuSave->trigger();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto saved = parseWaveSequenceFile(file.readAll());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->columns.text(StepColumn::Level).simplified(), "95 0 51");
    velmora::forms().waveseq.unload();
}

// The same, but the user inserts a step while the bank is on its way: a step command cannot be done
// again to the bank, which the Wavestation made before it. The editor keeps the four steps it shows
// and asks for the bank once more; that bank, made after the insert, fills it, and the editor shows
// what the Wavestation holds.
TEST_F(UploadOverCablesTest, AStepInsertedWhileItsBankIsOnItsWayIsAskedForAgain) {
    ASSERT_NO_FATAL_FAILURE(openTheSequenceAgainAtTheCablesPace());
    waveseq& editor = *velmora::forms().waveseq.get();
    synth->clearReceived();
    clickStep(1);
    QTest::mouseClick(editor.ins, Qt::LeftButton);
    ASSERT_EQ(editor.sq->count(), 4);
    const QByteArray request = QByteArray::fromHex("F04230280C0100F7");
    // The first bank comes whole, and the editor asks again instead of showing its three steps.
    ASSERT_TRUE(testsupport::waitUntil([&] { return wavestation->received().count(request) == 2; }, 30000));
    EXPECT_EQ(editor.sq->count(), 4);
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return state().TransferState.pending().empty() && synth->cableToProgramIdle(); }, 30000));
    testsupport::drainEvents();
    synth->setWirePaced(false);
    EXPECT_EQ(held().steps.size(), 4);
    expectSynthHoldsWhatTheEditorShows();
    velmora::forms().waveseq.unload();
}

TEST_F(SynthStepTest, TheReportWindowShowsWholeLines) {
    waveseq& editor = open(distinctBank());
    bool scrollBarShown = true;
    int overflow = -1;
    qreal widest = 0;
    int room = 0;
    testsupport::runLater([&] {
        printwav& report = *velmora::forms().printwav.get();
        QPlainTextEdit* box = report.Text1;
        ASSERT_TRUE(testsupport::processEventsUntil(
            [&] { return box->document()->documentLayout()->documentSize().width() > 0; }));
        // The scroll bar goes once the box has laid out its lines.
        testsupport::processEventsUntil([&] { return !box->horizontalScrollBar()->isVisible(); });
        scrollBarShown = box->horizontalScrollBar()->isVisible();
        overflow = box->horizontalScrollBar()->maximum();
        widest = box->document()->documentLayout()->documentSize().width();
        room = box->viewport()->width();
        testsupport::expectPicture(
            &report, wspatch::screenshotFolder() + "/printwav-whole-lines.png",
            {"Direction: Back/Frwd", "002-R 300                13     23     33     5      -9"});
        EXPECT_EQ(testsupport::cutOrCoveredTexts(&report), QStringList{});
        QTest::mouseClick(report.SSCommand1, Qt::LeftButton);
    });
    QTest::mouseClick(editor.SSCommand1, Qt::LeftButton);
    EXPECT_TRUE(testsupport::processEventsUntil([] { return !velmora::forms().printwav.isLoaded(); }));
    EXPECT_FALSE(scrollBarShown);
    EXPECT_EQ(overflow, 0);
    EXPECT_LE(widest, room);
}

} // namespace
