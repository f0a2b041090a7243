/*
 * Converts between step values and bar tops and applies the step editor's functions to the
 * selected bars. A graph's StepGraphShape supplies the zero line, scale and limits for this; as y
 * grows downwards, a larger value has a smaller top. Add, invert, compress and slope limit each
 * new top to the graph's bounds and then call settleBar, so that it reads as a value in range.
 * They pass over bars holding a value beyond the graph, while resetSelected takes those too.
 */
#include "velmora/data/WaveStepGraphs.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

// The default rounding mode: halves go to the even neighbour.
int roundHalfEven(double value) {
    return int(std::nearbyint(value));
}

double limitTop(const StepGraphShape& shape, double top) {
    return std::clamp(top, double(shape.top), double(shape.bottom));
}

} // namespace

// The rows must stay in the order of StepGraph, because stepGraphShape uses the enum value as
// index. The bounds can lie slightly outside the value range: Level 99 sits at 1150 - 99 × 10 =
// 160, yet its bounds reach 150, which would read as 100. settleBar corrects such tops.
const std::array<StepGraphShape, StepGraphCount>& stepGraphShapes() {
    // clang-format off
    static const std::array<StepGraphShape, StepGraphCount> shapes{{
        // graph               zero  scale end   draw       bounds     range      par  "+"    column
        {StepGraph::Waves,     2650, 5,    2650, 230, 2650, 230, 2650, 0,   483, 180, true,  std::nullopt},
        {StepGraph::Level,     1150, 10,   1150, 150, 1150, 150, 1150, 0,   99,  184, true,  StepColumn::Level},
        {StepGraph::Duration,  2650, 5,    2650, 150, 2650, 150, 2650, 0,   500, 185, true,  StepColumn::Duration},
        {StepGraph::Crossfade, 1150, 10,   1150, 150, 1150, 150, 1150, 0,   99,  186, true,  StepColumn::Crossfade},
        {StepGraph::Semitone,  630,  15,   645,  270, 990,  270, 990,  -24, 24,  182, false, StepColumn::Semitone},
        {StepGraph::Fine,      630,  5,    645,  130, 1130, 130, 1130, -99, 99,  183, false, StepColumn::Fine},
    }};
    // clang-format on
    return shapes;
}

const StepGraphShape& stepGraphShape(StepGraph graph) {
    return stepGraphShapes()[std::size_t(graph)];
}

int stepAtX(double x, int count) {
    // x is divided without taking off FirstBarX: bar 1 stands at 150, and 150 / 120 = 1.25 gives
    // 1, while 300 / 120 = 2.5 goes to the even 2. A count of 0 still gives 1, so the result alone
    // doesn't prove that the bar exists.
    return std::clamp(roundHalfEven(x / BarSpacing), 1, std::max(1, count));
}

bool drawsAt(const StepGraphShape& shape, double y) {
    return y > shape.drawLow && y < shape.drawHigh;
}

int barValue(const StepGraphShape& shape, const StepBar& bar) {
    if (bar.beyond) return *bar.beyond;
    // On the Level graph a top of 640 reads (1150 - 640) / 10 = 51.
    return std::clamp(roundHalfEven((shape.zeroLine - bar.top) / shape.scale), shape.low, shape.high);
}

double topOfValue(const StepGraphShape& shape, int value) {
    return shape.zeroLine - double(shape.scale) * value;
}

void putValue(const StepGraphShape& shape, StepBar& bar, int value) {
    // A value left here would still win in barValue and hide the new top.
    bar.beyond.reset();
    bar.top = topOfValue(shape, std::clamp(value, shape.low, shape.high));
}

StepBar barOfColumnValue(const StepGraphShape& shape, int value) {
    StepBar bar;
    if (value > shape.high || value < shape.low) {
        bar.beyond = value;
        bar.top = value > shape.high ? shape.top : shape.bottom;
    } else {
        bar.top = topOfValue(shape, value);
    }
    return bar;
}

void settleBar(const StepGraphShape& shape, StepBar& bar) {
    if (bar.beyond) return;
    // Only a reading outside the range moves the bar; a top between two value positions keeps its
    // fraction.
    const int raw = roundHalfEven((shape.zeroLine - bar.top) / shape.scale);
    if (raw < shape.low || raw > shape.high)
        bar.top = topOfValue(shape, std::clamp(raw, shape.low, shape.high));
}

bool takesPart(const StepBar& bar) {
    return bar.selected && !bar.beyond;
}

QList<StepFunctionItem> stepFunctionItems(StepGraph graph) {
    QList<StepFunctionItem> items{{QStringLiteral(" Add/Subst"), StepFunction::AddSubst},
                                  {QStringLiteral(" Invert"), StepFunction::Invert},
                                  {QStringLiteral(" Scroll "), StepFunction::Scroll},
                                  {QStringLiteral(" Compress"), StepFunction::Compress},
                                  {QStringLiteral(" Slope"), StepFunction::Slope}};
    switch (graph) {
    case StepGraph::Waves:
        return {};
    case StepGraph::Semitone:
        items[2].text = QStringLiteral(" Scroll");
        items.removeLast();
        return items;
    case StepGraph::Fine:
        items.removeLast();
        return items;
    default:
        return items;
    }
}

std::optional<CompressStep> compressStepOfAmount(int amount) {
    static const std::array<CompressStep, 7> steps{{{3, 75, QStringLiteral("Compress 25%")},
                                                    {2, 90, QStringLiteral("Compress 10%")},
                                                    {1, 95, QStringLiteral("Compress 5%")},
                                                    {0, 100, QStringLiteral("Compress 0%")},
                                                    {-1, 105, QStringLiteral("Compress 105%")},
                                                    {-2, 110, QStringLiteral("Compress 110%")},
                                                    {-3, 125, QStringLiteral("Compress 125%")}}};
    for (const CompressStep& step : steps)
        if (step.amount == amount) return step;
    return std::nullopt;
}

void addSubst(const StepGraphShape& shape, StepBars& bars, int amount) {
    for (StepBar& bar : bars) {
        if (!takesPart(bar)) continue;
        // Raising a value lowers the top: +5 on Level takes a top of 640 to 590, from 51 to 56.
        bar.top = limitTop(shape, bar.top - double(amount) * shape.scale);
        settleBar(shape, bar);
    }
}

void invert(const StepGraphShape& shape, StepBars& bars) {
    for (StepBar& bar : bars) {
        if (!takesPart(bar)) continue;
        // Mirrors the top between the two bounds: semitone 5 at 555 becomes 990 - (555 - 270) =
        // 705, which is -5. Level 0 lands on 150, reads 100 and is settled at 99.
        bar.top = shape.bottom - roundHalfEven(bar.top - shape.top);
        settleBar(shape, bar);
    }
}

void scrollLeft(StepBars& bars) {
    const qsizetype count = bars.size();
    qsizetype first = 0;
    while (first < count && !takesPart(bars[first]))
        ++first;
    if (first == count) return;
    // Walk on until a bar that takes no part or the last bar; the run ends before it, or at the last
    // bar when it stopped at the last bar but one.
    qsizetype stop = first;
    while (stop < count - 1 && takesPart(bars[stop]))
        ++stop;
    const qsizetype beforeStop = stop - 1;
    // With four bars all taking part, stop ends at 3, beforeStop is 2 and the run includes bar 3.
    // In a row of five where bars 0 and 1 take part and bar 2 doesn't, the run is 0 to 1.
    const qsizetype last = beforeStop == count - 2 ? count - 1 : beforeStop;
    // A bar holding a value beyond the graph keeps it: the others of the run rotate around it.
    QList<qsizetype> run;
    for (qsizetype i = first; i <= last; ++i)
        if (!bars[i].beyond) run.append(i);
    if (run.size() < 2) return;
    // Kept because the loop overwrites it: tops a, b, c become b, c, a, and the selection stays
    // where it is.
    const double firstTop = bars[run.first()].top;
    for (qsizetype k = 0; k + 1 < run.size(); ++k)
        bars[run[k]].top = bars[run[k + 1]].top;
    bars[run.last()].top = firstTop;
}

void compress(const StepGraphShape& shape, StepBars& bars, int percent) {
    for (StepBar& bar : bars) {
        if (!takesPart(bar)) continue;
        // Works from the rounded value, so a fraction in the old top is lost. 50 at 75 percent is
        // 37.5 and becomes 38; on Level, 99 at 125 percent becomes 124, is limited to the bounds
        // and settles at 99.
        const int value = barValue(shape, bar);
        // value × percent is whole, so the half is exact.
        const int compressed = roundHalfEven(double(value) * percent / 100.0);
        bar.top = limitTop(shape, topOfValue(shape, compressed));
        settleBar(shape, bar);
    }
}

bool slope(const StepGraphShape& shape, StepBars& bars) {
    const qsizetype count = bars.size();
    qsizetype first = 0;
    while (first < count && !takesPart(bars[first]))
        ++first;
    qsizetype last = -1;
    for (qsizetype i = count - 1; i >= 1; --i) {
        if (takesPart(bars[i])) {
            last = i;
            break;
        }
    }
    if (first >= count || last <= first) return false;
    const double difference = bars[first].top - bars[last].top;
    if (difference == 0) return false;
    // The divisor counts the bars, not the gaps, so the last bar moves as well: tops 640 and 240
    // at bars 0 and 3 give a step of 100 and, with all four taking part, 640, 540, 440, 340.
    const double step = difference / double(last - first + 1);
    // Only a selected bar that follows a selected bar moves: what moves is what is sent.
    for (qsizetype i = 0; i < last; ++i) {
        if (!takesPart(bars[i]) || !takesPart(bars[i + 1])) continue;
        // The left neighbour already has its new top, so a limited bar passes its limited height
        // on. After a gap the next bar keeps its top and starts a new run.
        bars[i + 1].top = limitTop(shape, bars[i].top - step);
        settleBar(shape, bars[i + 1]);
    }
    return true;
}

void resetSelected(const StepGraphShape& shape, StepBars& bars) {
    for (StepBar& bar : bars)
        if (bar.selected) putValue(shape, bar, 0);
}

void selectAll(StepBars& bars) {
    for (StepBar& bar : bars)
        bar.selected = true;
}

int loopStepAtX(double x, int steps) {
    return std::clamp(roundHalfEven(x / BarSpacing), 1, std::max(1, steps));
}

const StepEditorLayout& stepEditorLayout(int value) {
    static const std::array<StepEditorLayout, StepEditorLayouts> layouts{{
        {{750, 4020, 5790, 9060, 10860, 12630}, 6210},
        {{11030, 750, 2520, 5790, 7590, 9360}, 6210},
        {{9360, 12630, 750, 4020, 5820, 7590}, 6210},
        {{6150, 9420, 11090, 750, 2520, 4320}, 6590},
    }};
    // Values outside 0 to 3 get the nearest layout.
    return layouts[std::size_t(std::clamp(value, 0, StepEditorLayouts - 1))];
}

} // namespace velmora
