#include "velmora/patch/wspatch_fixture.h"

#include "support/common/HandTickedTimers.h"
#include "velmora/State.h"
#include "velmora/patch/WaveSequenceUpload.h"

#include <QString>
#include <QStringList>
#include <QTimer>

using namespace velmora;
using wspatch::hex;

namespace {

// A parameter change on channel 0 with its plain value text.
QByteArray uploadChange(const char* address, int value) {
    return hex("F0423028") + hex(address) + QByteArray::number(value) + hex("00F7");
}

// An editor that keeps a list of steps as the wave-sequence editor does (an insert selects the step
// after the new one, a wave choice selects its step) and writes down what the upload has it do.
class RecordingEditor : public WaveSequenceUploadEditor {
public:
    QStringList calls;
    QStringList progress;
    int steps = 0;
    int selected = -1;

    void uploadBegins() override { calls << "begins"; }
    void uploadEnded(bool loaded) override { calls << (loaded ? "loaded" : "stopped"); }
    void showUploadProgress(const QString& text) override { progress << text; }
    int listedSteps() const override { return steps; }
    int selectedStep() const override { return selected; }
    void restartWithChosenWave() override {
        steps = 1;
        selected = 0;
        calls << "one step";
    }
    void insertStep() override {
        ++steps;
        ++selected;
        calls << "insert";
    }
    void boundLoopToSteps() override { calls << "bound loop"; }
    void setLoopDirection(WaveLoopDirection direction) override {
        calls << (direction == WaveLoopDirection::BackForward ? "Back/Frwd" : "Forward");
    }
    void setLoopValue(WaveSequenceParameter parameter, int value) override {
        calls << QStringLiteral("loop %1 = %2").arg(int(parameter)).arg(value);
    }
    void clearStepSelection() override {
        selected = -1;
        calls << "no step selected";
    }
    void chooseStepWave(int step, int wave) override {
        selected = step;
        calls << QStringLiteral("step %1 wave %2").arg(step).arg(wave);
    }
    void stepValuesReplaced() override { calls << "values replaced"; }
};

WaveSequenceFileContent twoStepFile() {
    WaveSequenceFileContent content{.direction = WaveLoopDirection::BackForward,
                                    .loopStart = 1,
                                    .loopEnd = 2,
                                    .startStep = 2,
                                    .repeat = 127,
                                    .waves = {405, 100},
                                    .columns = {}};
    content.columns.append({80, 500, 10, -12, -5});
    content.columns.append({99, 30, 24, 12, 3});
    return content;
}

class WaveSequenceUploadTest : public wspatch::PatchFixture {
protected:
    void SetUp() override {
        PatchFixture::SetUp();
        VelmoraState& s = state();
        s.OpenWaveSequenceBank = 1;
        s.OpenWaveSequenceNumber = 9;
        sent();
    }

    RecordingEditor editor;
    QTimer clock;
    testsupport::HandTickedTimers hands{&clock};
    WaveSequenceUpload upload{editor, clock};
};

// The run plays its steps on the editor one group a tick, each at its interval, and sends every
// step's five values itself, the step selected before each; the target is named while it runs.
TEST_F(WaveSequenceUploadTest, ItRebuildsTheSequenceOnTheEditorAndSendsTheStepValues) {
    upload.start(twoStepFile());
    ASSERT_TRUE(upload.running());
    ASSERT_TRUE(state().WaveSequenceUploadTarget.has_value());
    EXPECT_EQ(state().WaveSequenceUploadTarget->bank, 1);
    EXPECT_EQ(state().WaveSequenceUploadTarget->number, 9);
    EXPECT_TRUE(clock.isActive());
    QList<int> intervals;
    for (int tick = 0; upload.running() && tick < 100; ++tick) {
        intervals << clock.interval();
        upload.Timer2Tick();
    }
    EXPECT_FALSE(upload.running());
    EXPECT_FALSE(clock.isActive());
    EXPECT_FALSE(state().WaveSequenceUploadTarget.has_value());

    EXPECT_EQ(editor.calls, (QStringList{"begins", "one step", "insert", "bound loop", "Back/Frwd", "loop 187 = 1",
                                         "loop 188 = 2", "loop 190 = 2", "loop 189 = 127", "no step selected",
                                         "step 0 wave 405", "step 1 wave 100", "values replaced", "loaded"}));
    EXPECT_EQ(state().WaveSequenceSteps.step(1), (StepValues{99, 30, 24, 12, 3}));
    // The first step, one insert, the step after it, the direction, four loop values, two waves and
    // the values replaced, five columns of two steps with the tick that closes each, the end.
    QList<int> expected{500, 600, 600};
    for (int tick = 0; tick < 1 + 4 + 3 + 5 * 3 + 1; ++tick) expected << 100;
    EXPECT_EQ(intervals, expected);
    EXPECT_EQ(editor.progress.value(0), "Inserting 2 Steps");
    EXPECT_EQ(editor.progress.value(1), "Direction...");
    EXPECT_EQ(editor.progress.last(), "Fine Tune 1");

    EXPECT_EQ(sent(),
              (QList<QByteArray>{uploadChange("413201", 1), uploadChange("413801", 80), uploadChange("413201", 2),
                                 uploadChange("413801", 99), uploadChange("413201", 1), uploadChange("413901", 500),
                                 uploadChange("413201", 2), uploadChange("413901", 30), uploadChange("413201", 1),
                                 uploadChange("413A01", 10), uploadChange("413201", 2), uploadChange("413A01", 24),
                                 uploadChange("413201", 1), uploadChange("413601", -12), uploadChange("413201", 2),
                                 uploadChange("413601", 12), uploadChange("413201", 1), uploadChange("413701", -5),
                                 uploadChange("413201", 2), uploadChange("413701", 3)}));
}

// Stopped (its editor goes), the run ends where it is: the target is free, the clock stops, the
// editor is told, and a late tick plays nothing.
TEST_F(WaveSequenceUploadTest, StoppedItEndsWhereItIsAndALateTickPlaysNothing) {
    upload.start(twoStepFile());
    for (int tick = 0; tick < 4; ++tick) upload.Timer2Tick();
    upload.stop();
    EXPECT_FALSE(upload.running());
    EXPECT_FALSE(clock.isActive());
    EXPECT_FALSE(state().WaveSequenceUploadTarget.has_value());
    EXPECT_EQ(editor.calls.last(), "stopped");

    const QStringList calls = editor.calls;
    upload.Timer2Tick();
    upload.stop();
    EXPECT_EQ(editor.calls, calls);
    EXPECT_EQ(sent(), QList<QByteArray>{});
}

} // namespace
