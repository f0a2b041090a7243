/*
 * Checks the bar graphs in which step values are drawn and edited. Column values become bars with
 * a top position, the editing functions work on the tops of selected bars, and reading a bar turns
 * its top back into a value. Tops may lie between two value positions, so rounding and range
 * limits apply when a bar is read. A value too large for its graph is kept beside the bar and left
 * alone by most functions.
 */
#include "velmora/data/WaveStepGraphs.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

// Bars of `graph` holding `values` (as a step column gives them); `selected` lists steps from 1.
StepBars barsOf(StepGraph graph, const QList<int>& values, const QList<int>& selected = {}) {
    StepBars bars;
    // Values go through the same conversion as real columns, so one beyond the graph is marked as
    // such here too.
    for (int value : values)
        bars.append(barOfColumnValue(stepGraphShape(graph), value));
    for (int step : selected)
        bars[step - 1].selected = true;
    return bars;
}

QList<int> valuesOf(StepGraph graph, const StepBars& bars) {
    QList<int> values;
    for (const StepBar& bar : bars)
        values.append(barValue(stepGraphShape(graph), bar));
    return values;
}

QList<double> topsOf(const StepBars& bars) {
    QList<double> tops;
    for (const StepBar& bar : bars)
        tops.append(bar.top);
    return tops;
}

} // namespace

// Tops grow downwards. A level is (1150 - top) / 10, so 525 gives 62.5 and 515 gives 63.5, which
// round to the even 62 and 64. Semitones are (630 - top) / 15 and fine tunes (630 - top) / 5, both
// around a zero line at 630.
TEST(WaveStepGraphs, ATopReadsItsValueHalvesToEvenAndWithinTheStepRange) {
    const struct {
        StepGraph graph;
        double top;
        int value;
    } cases[] = {
        {StepGraph::Level, 525, 62}, // 62.5
        {StepGraph::Level, 515, 64}, // 63.5
        {StepGraph::Level, 150, 99}, // the graph's top reads 100: kept at 99
        {StepGraph::Crossfade, 151, 99},  {StepGraph::Duration, 150, 500},
        {StepGraph::Semitone, 667.5, -2},                             // -2.5
        {StepGraph::Semitone, 270, 24},   {StepGraph::Fine, 130, 99}, // 100
        {StepGraph::Fine, 1130, -99},                                 // -100
        {StepGraph::Waves, 231, 483},                                 // 483.8 would be wave 516
        {StepGraph::Waves, 2650, 0},                                  // wave 32
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.top);
        StepBar bar;
        bar.top = c.top;
        EXPECT_EQ(barValue(stepGraphShape(c.graph), bar), c.value);
    }
}

// Level 99 lies at 1150 - 99 * 10 = 160, and fine -99 at 630 + 99 * 5 = 1125. Only tops outside
// the range move; one inside it is not snapped to a whole value.
TEST(WaveStepGraphs, ABarBeyondItsStepRangeIsRedrawnAtTheEnd) {
    StepBar level;
    level.top = 150;
    settleBar(stepGraphShape(StepGraph::Level), level);
    EXPECT_EQ(level.top, 160);
    StepBar fine;
    fine.top = 1130;
    settleBar(stepGraphShape(StepGraph::Fine), fine);
    EXPECT_EQ(fine.top, 1125);
    StepBar between;
    between.top = 523.5; // within the range: left between value positions
    settleBar(stepGraphShape(StepGraph::Level), between);
    EXPECT_EQ(between.top, 523.5);
}

TEST(WaveStepGraphs, TheMouseFindsTheStepUnderItLimitedToTheBars) {
    const struct {
        double x;
        int count;
        // The steps agree with x / 120 rounded to the nearest, halves to even: 300 / 120 = 2.5
        // gives 2 and 420 / 120 = 3.5 gives 4. An x far to the right is held at the last bar.
        int step;
    } cases[] = {{150, 10, 1}, {180, 10, 2}, {300, 10, 2}, {420, 10, 4}, {99999, 5, 5}, {111, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(stepAtX(c.x, c.count), c.step);
        EXPECT_EQ(loopStepAtX(c.x, c.count), c.step);
    }
    const StepGraphShape& semitone = stepGraphShape(StepGraph::Semitone);
    // 270 and 990 are the positions of +24 and -24. Drawing starts strictly between them, so both
    // edges are refused.
    EXPECT_FALSE(drawsAt(semitone, 270));
    EXPECT_TRUE(drawsAt(semitone, 271));
    EXPECT_FALSE(drawsAt(semitone, 990));
}

TEST(WaveStepGraphs, FunctionsChangeTheSelectedBars) {
    const struct {
        const char* name;
        StepGraph graph;
        StepFunction function;
        // For Compress this is the percentage that remains: 75 turns 3 into 2.25, read as 2, and
        // is what the list calls 25%. Invert and Scroll ignore it.
        int amount; // the Add/Subst amount, the Compress percent, for Slope 1 when it changes anything
        // Invert mirrors the top within the graph, so a level of 0 lands on 100 and reads as 99,
        // and a duration of 100 becomes 500 - 100 = 400. Scroll rotates the bars one place to the
        // left, the first value going to the end. With 8 and 9 of 10 selected, the last bar joins
        // the rotation.
        QList<int> before;
        QList<int> selected;
        // Slope divides the difference by the number of steps and not by the gaps between them:
        // from 0 to 40 over four bars each rises by 10, and the last one ends at 30.
        QList<int> after;
    } cases[] = {
        {"add 20 to 95 stops at 99",
         StepGraph::Level,
         StepFunction::AddSubst,
         20,
         {95, 50},
         {1, 2},
         {99, 70}},
        {"subtract 20 from 10 stops at 0",
         StepGraph::Duration,
         StepFunction::AddSubst,
         -20,
         {10, 10},
         {1},
         {0, 10}},
        {"subtract from a semitone",
         StepGraph::Semitone,
         StepFunction::AddSubst,
         -20,
         {-10, 3},
         {1, 2},
         {-24, -17}},
        {"compress 125% of 50 is 62", StepGraph::Level, StepFunction::Compress, 125, {50}, {1}, {62}},
        {"compress 25% of 3 is 2", StepGraph::Level, StepFunction::Compress, 75, {3}, {1}, {2}},
        {"compress beyond the range", StepGraph::Level, StepFunction::Compress, 125, {90}, {1}, {99}},
        {"invert a level of 0", StepGraph::Level, StepFunction::Invert, 0, {0, 0}, {1}, {99, 0}},
        {"invert a semitone", StepGraph::Semitone, StepFunction::Invert, 0, {-7}, {1}, {7}},
        {"invert a duration", StepGraph::Duration, StepFunction::Invert, 0, {100}, {1}, {400}},
        {"invert a fine tune", StepGraph::Fine, StepFunction::Invert, 0, {-99, 40}, {1, 2}, {99, -40}},
        {"scroll 3 .. 5",
         StepGraph::Level,
         StepFunction::Scroll,
         0,
         {0, 0, 10, 20, 30, 40, 0, 0, 0, 0},
         {3, 4, 5},
         {0, 0, 20, 30, 10, 40, 0, 0, 0, 0}},
        {"scroll 8 .. 10",
         StepGraph::Level,
         StepFunction::Scroll,
         0,
         {0, 0, 0, 0, 0, 0, 0, 1, 2, 3},
         {8, 9, 10},
         {0, 0, 0, 0, 0, 0, 0, 2, 3, 1}},
        {"scroll 8 and 9 runs to 10",
         StepGraph::Level,
         StepFunction::Scroll,
         0,
         {0, 0, 0, 0, 0, 0, 0, 1, 2, 3},
         {8, 9},
         {0, 0, 0, 0, 0, 0, 0, 2, 3, 1}},
        {"scroll the last alone", StepGraph::Level, StepFunction::Scroll, 0, {1, 2, 3}, {3}, {1, 2, 3}},
        {"scroll with none selected", StepGraph::Level, StepFunction::Scroll, 0, {1, 2, 3}, {}, {1, 2, 3}},
        {"slope over a run ends a step short",
         StepGraph::Level,
         StepFunction::Slope,
         1,
         {0, 0, 0, 40},
         {1, 2, 3, 4},
         {0, 10, 20, 30}},
        {"slope over 2 and 5 moves no unselected bar",
         StepGraph::Level,
         StepFunction::Slope,
         1,
         {0, 10, 33, 44, 50},
         {2, 5},
         {0, 10, 33, 44, 50}},
        {"slope of one bar", StepGraph::Level, StepFunction::Slope, 0, {10, 90}, {2}, {10, 90}},
        {"slope never takes bar 1 as the last",
         StepGraph::Duration,
         StepFunction::Slope,
         0,
         {10, 90},
         {1},
         {10, 90}},
        {"slope between equal tops",
         StepGraph::Crossfade,
         StepFunction::Slope,
         0,
         {20, 70, 20},
         {1, 2, 3},
         {20, 70, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StepGraphShape& shape = stepGraphShape(c.graph);
        StepBars bars = barsOf(c.graph, c.before, c.selected);
        // Only Slope reports a result; for the other functions this value is not looked at.
        bool changed = true;
        switch (c.function) {
        case StepFunction::AddSubst:
            addSubst(shape, bars, c.amount);
            break;
        case StepFunction::Invert:
            invert(shape, bars);
            break;
        case StepFunction::Scroll:
            scrollLeft(bars);
            break;
        case StepFunction::Compress:
            compress(shape, bars, c.amount);
            break;
        case StepFunction::Slope:
            changed = slope(shape, bars);
            break;
        }
        EXPECT_EQ(valuesOf(c.graph, bars), c.after);
        if (c.function == StepFunction::Slope) {
            // False is expected for a single bar, for bar 1 alone and for equal end tops. The
            // result does not promise changed values: for bars 2 and 5 it is true although every
            // value reads as before.
            EXPECT_EQ(changed, c.amount == 1);
        }
    }
}

TEST(WaveStepGraphs, SlopeLaysTheRampOnTheTopsAndScrollMovesTopsBetweenValues) {
    const StepGraphShape& level = stepGraphShape(StepGraph::Level);
    StepBars bars = barsOf(StepGraph::Level, {0, 0, 50}, {1, 2, 3});
    ASSERT_TRUE(slope(level, bars));
    // step = (1150 - 650) / 3: the tops stay between value positions.
    EXPECT_EQ(bars[0].top, 1150);
    // The exact tops are 983.33 and 816.67, which read as 16.67 and 33.33, so the values are 17
    // and 33. Thirds have no exact binary form, hence the tolerant comparison.
    EXPECT_DOUBLE_EQ(bars[1].top, 1150 - 500.0 / 3);
    EXPECT_DOUBLE_EQ(bars[2].top, 1150 - 1000.0 / 3);
    EXPECT_EQ(valuesOf(StepGraph::Level, bars), (QList<int>{0, 17, 33}));

    bars[0].top = 1000.5;
    scrollLeft(bars);
    // The top itself moves to the last bar. Had the value been moved instead, 1000.5 would have
    // come back as a whole-value position.
    EXPECT_EQ(bars[2].top, 1000.5);
}

TEST(WaveStepGraphs, ACrossFadeBeyondTheGraphIsDrawnAtItsTopAndKeptByTheFunctions) {
    const StepGraphShape& crossfade = stepGraphShape(StepGraph::Crossfade);
    // The graph ends at 100, so 300 and 998 are beyond it and only 50 is drawn at its real height.
    StepBars bars = barsOf(StepGraph::Crossfade, {300, 50, 998});
    EXPECT_EQ(bars[0].top, 150);
    selectAll(bars);
    addSubst(crossfade, bars, 5);
    invert(crossfade, bars);
    compress(crossfade, bars, 75);
    scrollLeft(bars);
    // Only the middle bar is worked on: 50 + 5 = 55, mirrored to 45, and 75% of that is 33.75,
    // read as 34. The scroll moves nothing because this bar is the only one taking part.
    EXPECT_EQ(valuesOf(StepGraph::Crossfade, bars), (QList<int>{300, 34, 998}));
    EXPECT_FALSE(takesPart(bars[0]));
    EXPECT_TRUE(takesPart(bars[1]));

    // Reset takes it, as drawing over it does.
    resetSelected(crossfade, bars);
    // Reset must also clear the beyond mark, or the bar would go on reading its kept value of 300
    // instead of its new top.
    EXPECT_EQ(valuesOf(StepGraph::Crossfade, bars), (QList<int>{0, 0, 0}));
    EXPECT_FALSE(bars[0].beyond);
    StepBar drawn = barOfColumnValue(crossfade, 300);
    putValue(crossfade, drawn, 40);
    EXPECT_EQ(barValue(crossfade, drawn), 40);
}

TEST(WaveStepGraphs, ResetPutsTheSelectedBarsOnTheZeroLine) {
    const StepGraphShape& semitone = stepGraphShape(StepGraph::Semitone);
    StepBars bars = barsOf(StepGraph::Semitone, {-5, 12}, {1});
    resetSelected(semitone, bars);
    // Bar 2 is not selected and keeps semitone 12, at 630 - 15 * 12 = 450.
    EXPECT_EQ(topsOf(bars), (QList<double>{630, 630 - 15 * 12}));
}

TEST(WaveStepGraphs, FunctionListsAndCompressSteps) {
    const auto texts = [](StepGraph graph) {
        QStringList list;
        for (const StepFunctionItem& item : stepFunctionItems(graph))
            list << item.text;
        return list;
    };
    const QStringList five{" Add/Subst", " Invert", " Scroll ", " Compress", " Slope"};
    EXPECT_EQ(texts(StepGraph::Level), five);
    EXPECT_EQ(texts(StepGraph::Duration), five);
    EXPECT_EQ(texts(StepGraph::Crossfade), five);
    EXPECT_EQ(texts(StepGraph::Fine), (QStringList{" Add/Subst", " Invert", " Scroll ", " Compress"}));
    // The entries are compared with their blanks: " Scroll" has no trailing one for semitones but
    // does for the other graphs. Fine and semitone offer no Slope, and the wave graph has no
    // functions at all.
    EXPECT_EQ(texts(StepGraph::Semitone), (QStringList{" Add/Subst", " Invert", " Scroll", " Compress"}));
    EXPECT_TRUE(texts(StepGraph::Waves).isEmpty());

    const struct {
        int amount;
        int percent;
        const char* label;
    } steps[] = {{3, 75, "Compress 25%"},   {2, 90, "Compress 10%"},    {1, 95, "Compress 5%"},
                 {0, 100, "Compress 0%"},   {-1, 105, "Compress 105%"}, {-2, 110, "Compress 110%"},
                 {-3, 125, "Compress 125%"}};
    for (const auto& s : steps) {
        const auto step = compressStepOfAmount(s.amount);
        ASSERT_TRUE(step);
        EXPECT_EQ(step->percent, s.percent);
        EXPECT_EQ(step->label, s.label);
    }
    // Amounts run from -3 to 3, and 4 has no step.
    EXPECT_FALSE(compressStepOfAmount(4));
}
