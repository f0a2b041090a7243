/*
 * Checks the step columns and the fixed-width sequence file built from them. The columns hold one
 * value per step for each field and keep it within that field's range. The file writer puts the
 * sequence settings, the waves and then the columns into five-character fields, and the parser
 * takes such text apart again. Where the columns pull a value into range, the parser refuses the
 * whole file instead.
 */
#include "velmora/data/WaveSequenceSteps.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace velmora;

namespace {

// Twelve fields of five characters: count, direction, loop start, loop end, start step and repeat,
// then wave, level, duration, crossfade, semitone and fine for the one step. Each further step
// adds six fields, so a file is 30 + 30 * N characters long.
const QByteArray OneStep = "1    Forwa1    1    1    0    032  99   24   24   0    0    ";

WaveSequenceFileContent threeSteps() {
    WaveSequenceFileContent content;
    content.direction = WaveLoopDirection::BackForward;
    content.loopStart = 2;
    content.loopEnd = 3;
    content.startStep = 1;
    content.repeat = 127;
    content.waves = {32, 405, 515};
    content.columns.append({0, 500, 998, -24, -99});
    // An empty initializer gives a step its defaults: level 99, duration 24, crossfade 24,
    // semitone and fine 0.
    content.columns.append({});
    content.columns.append({5, 0, 0, 24, 99});
    return content;
}

} // namespace

TEST(WaveSequenceSteps, ColumnsKeepOneFieldPerStepWithinTheirRanges) {
    StepFieldColumns columns;
    columns.append({120, -5, 1000, -30, 100}); // each beyond its range: kept at the nearest end
    columns.insert(0, {});
    // The default step was put in front, so the clamped step is now index 1 and this one becomes
    // index 2.
    columns.insert(99, {1, 2, 3, 4, 5}); // past the end: appended
    EXPECT_EQ(columns.text(StepColumn::Level), "99   99   1    ");
    EXPECT_EQ(columns.text(StepColumn::Duration), "24   0    2    ");
    EXPECT_EQ(columns.text(StepColumn::Crossfade), "24   998  3    ");
    EXPECT_EQ(columns.text(StepColumn::Semitone), "0    -24  4    ");
    EXPECT_EQ(columns.text(StepColumn::Fine), "0    99   5    ");

    columns.setValue(StepColumn::Fine, 1, -100);
    columns.setValue(StepColumn::Level, 3, 7); // no step 3: nothing
    columns.setValue(StepColumn::Level, -1, 7);
    // After this the clamped step is index 0 and the step 1, 2, 3, 4, 5 is index 1. Removing index
    // 5 then finds nothing and changes nothing.
    columns.remove(0);
    columns.remove(5);
    EXPECT_EQ(columns.size(), 2);
    EXPECT_EQ(columns.step(0), (StepValues{99, 0, 998, -24, -99}));
    // Reading past the end gives a default step rather than failing.
    EXPECT_EQ(columns.step(2), StepValues{});
    EXPECT_EQ(columns.value(StepColumn::Crossfade, 1), 3);
}

TEST(WaveSequenceSteps, AtMost500Steps) {
    StepFieldColumns columns;
    for (int step = 0; step < 502; ++step)
        columns.insert(0, {.level = step % 100});
    // The last two of the 502 inserts are dropped, even though they go to the front. The text then
    // has 500 * 5 = 2500 characters.
    EXPECT_EQ(columns.size(), 500);
    EXPECT_EQ(columns.text(StepColumn::Level).size(), 2500);
}

TEST(WaveSequenceSteps, OneStepFileText) {
    WaveSequenceFileContent content;
    content.waves = {32};
    content.columns.append({});
    const QByteArray text = waveSequenceFileText(content);
    EXPECT_EQ(text, OneStep);
    QFile file(QCoreApplication::applicationDirPath() + QStringLiteral("/wspatch-output/one-step.wss"));
    // The directory must be created first, since opening a QFile for writing does not create
    // missing folders.
    QDir().mkpath(QFileInfo(file).path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// No direction shown: the field is five blanks.
TEST(WaveSequenceSteps, NoDirectionShownWritesFiveBlanks) {
    WaveSequenceFileContent content;
    content.direction = WaveLoopDirection::Unshown;
    content.waves = {32};
    content.columns.append({});
    EXPECT_EQ(waveSequenceFileText(content), "1         1    1    1    0    032  99   24   24   0    0    ");
}

TEST(WaveSequenceSteps, FileTextReadsBackAsWritten) {
    const QByteArray text = waveSequenceFileText(threeSteps());
    // After the settings come all waves, then all levels, all durations and so on, not one step
    // after the other. Waves are filled with zeros to three digits, the other numbers with blanks
    // on the right.
    EXPECT_EQ(text, "3    Back/2    3    1    127  032  405  515  "
                    "0    99   5    500  24   0    998  24   0    -24  0    24   -99  0    99   ");
    const auto parsed = parseWaveSequenceFile(text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(waveSequenceFileText(*parsed), text);
    EXPECT_EQ(parsed->waves, (QList<int>{32, 405, 515}));
    EXPECT_EQ(parsed->direction, WaveLoopDirection::BackForward);
    EXPECT_EQ(parsed->repeat, 127);
}

// The match is exact and case-sensitive, and anything else counts as back and forward. Five blanks
// do so too, so a file written with no direction shown does not read back as unshown.
TEST(WaveSequenceSteps, OnlyForwaReadsAsForward) {
    const struct {
        const char* field;
        WaveLoopDirection direction;
    } cases[] = {{"Forwa", WaveLoopDirection::Forward},
                 {"Back/", WaveLoopDirection::BackForward},
                 {"     ", WaveLoopDirection::BackForward},
                 {"forwa", WaveLoopDirection::BackForward}};
    for (const auto& c : cases) {
        const auto parsed = parseWaveSequenceFile(QByteArray(OneStep).replace(5, 5, c.field));
        ASSERT_TRUE(parsed) << c.field;
        EXPECT_EQ(parsed->direction, c.direction) << c.field;
    }
}

TEST(WaveSequenceSteps, RefusedFiles) {
    const QByteArray three = waveSequenceFileText(threeSteps());
    struct Case {
        const char* what;
        QByteArray text;
    } const cases[]{
        {"59 characters", OneStep.left(59)},
        {"61 characters", OneStep + ' '},
        {"empty", QByteArray()},
        {"N 0", QByteArray(OneStep).replace(0, 5, "0    ")},
        {"N 2 for one step", QByteArray(OneStep).replace(0, 5, "2    ")},
        {"N 501", "501  " + OneStep.mid(5)},
        {"N with a plus", QByteArray(OneStep).replace(0, 5, "+1   ")},
        {"N right-justified", QByteArray(OneStep).replace(0, 5, "    1")},
        {"wave 031", QByteArray(OneStep).replace(30, 5, "031  ")},
        {"wave 516", QByteArray(OneStep).replace(30, 5, "516  ")},
        {"level 100", QByteArray(OneStep).replace(35, 5, "100  ")},
        {"duration 501", QByteArray(OneStep).replace(40, 5, "501  ")},
        {"crossfade 999", QByteArray(OneStep).replace(45, 5, "999  ")},
        {"semitone -25", QByteArray(OneStep).replace(50, 5, "-25  ")},
        {"fine 1x", QByteArray(OneStep).replace(55, 5, "1x   ")},
        {"fine a lone minus", QByteArray(OneStep).replace(55, 5, "-    ")},
        {"loop start 0", QByteArray(OneStep).replace(10, 5, "0    ")},
        {"loop end 2 of 1", QByteArray(OneStep).replace(15, 5, "2    ")},
        {"start step 4 of 3", QByteArray(three).replace(20, 5, "4    ")},
        {"repeat 128", QByteArray(OneStep).replace(25, 5, "128  ")},
        {"repeat blank", QByteArray(OneStep).replace(25, 5, "     ")},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(parseWaveSequenceFile(c.text)) << c.what;
    // The unchanged texts parse, so each refusal above comes from the change made to them.
    EXPECT_TRUE(parseWaveSequenceFile(OneStep));
    EXPECT_TRUE(parseWaveSequenceFile(three));
}
