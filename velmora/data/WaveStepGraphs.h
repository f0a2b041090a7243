#pragma once

// The bar graphs of the graphic step editor: one vertical bar per step whose top (in twips, y growing
// downwards) carries the step's value. Tops may lie between value positions (mouse drawing, Slope);
// a value is always read back from the top. The functions here work on the tops alone, without
// widgets; the window draws the bars and sends what they say.

#include "velmora/data/WaveSequenceSteps.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace velmora {

enum class StepGraph { Waves, Level, Duration, Crossfade, Semitone, Fine };
inline constexpr int StepGraphCount = 6;

// One graph: where its values sit and what a bar of it sends.
struct StepGraphShape {
    StepGraph graph;
    int zeroLine; // the top of a bar of value 0
    int scale;    // twips per unit
    int barEnd;   // where every bar of the graph ends
    int drawLow;  // the mouse draws at drawLow < y < drawHigh
    int drawHigh;
    int top; // the bounds a function keeps a top in (T .. B)
    int bottom;
    int low; // what a bar sends, writes or shows on its scroll bar: the step range
    int high;
    int parameter;                    // the step parameter the bar sends
    bool plusSign;                    // the value text: "+" & n, or the signed number alone
    std::optional<StepColumn> column; // none for the waves, which rebuild the step list
};

// The six graphs in their order on the screen: waves, level, duration, cross fade, semitone, fine.
const std::array<StepGraphShape, StepGraphCount>& stepGraphShapes();
const StepGraphShape& stepGraphShape(StepGraph graph);

// The waves graph's value is the wave's place in the ROM wave list: wave number - 32.
inline constexpr int WaveGraphOffset = 32;

struct StepBar {
    double top = 0;
    bool selected = false;
    // A value beyond the graph that came from the step column (a cross fade above 99): the bar is
    // drawn at the graph's top, and the functions neither change nor send it.
    std::optional<int> beyond;
};
using StepBars = QList<StepBar>;

// Bar i (from 1) stands at x = 30 + 120 i.
inline constexpr int BarSpacing = 120;
inline constexpr int FirstBarX = 30;
inline constexpr int MaxStepBars = 257;
inline double barX(int step) {
    return FirstBarX + BarSpacing * step;
}

// The step under x: round(x / 120), halves to even, limited to 1 .. `count`.
int stepAtX(double x, int count);
// Whether the mouse draws at y in this graph.
bool drawsAt(const StepGraphShape& shape, double y);

// The value a bar reads: round((zero line - top) / scale) with halves to even, kept within the step
// range; a bar holding a value beyond the graph reads that value.
int barValue(const StepGraphShape& shape, const StepBar& bar);
double topOfValue(const StepGraphShape& shape, int value);
// Puts a value on a bar (drawing, the scroll bar, Reset): the bar holds nothing beyond any more.
void putValue(const StepGraphShape& shape, StepBar& bar, int value);
// The value a step column holds: drawn at the graph's top when beyond it, and kept.
StepBar barOfColumnValue(const StepGraphShape& shape, int value);
// A bar whose top reads outside the step range is redrawn at the nearest end of the range.
void settleBar(const StepGraphShape& shape, StepBar& bar);

// What a function takes: a selected bar that holds no value beyond the graph.
bool takesPart(const StepBar& bar);

enum class StepFunction { AddSubst, Invert, Scroll, Compress, Slope };

// The drop-down entries of the graph's "Function" list, in order, each with its function.
struct StepFunctionItem {
    QString text;
    StepFunction function;
};
QList<StepFunctionItem> stepFunctionItems(StepGraph graph);

// The amount scroll bar of Compress: 3 .. -3 gives 75 .. 125 percent, with the graph label's text.
struct CompressStep {
    int amount;
    int percent;
    QString label;
};
std::optional<CompressStep> compressStepOfAmount(int amount);

void addSubst(const StepGraphShape& shape, StepBars& bars, int amount);
void invert(const StepGraphShape& shape, StepBars& bars);
void scrollLeft(StepBars& bars);
void compress(const StepGraphShape& shape, StepBars& bars, int percent);
// False when it changes nothing (fewer than two bars, or the first and last at the same height):
// then nothing is sent.
bool slope(const StepGraphShape& shape, StepBars& bars);
// Every selected bar to 0, also one beyond the graph.
void resetSelected(const StepGraphShape& shape, StepBars& bars);
void selectAll(StepBars& bars);

// The loop markers: the step of a marker at x, round(x / 120) limited to 1 .. `steps`.
int loopStepAtX(double x, int steps);

// The layouts of the layout scroll bar (0 .. 3): the panel tops of the six graphs and the window height.
struct StepEditorLayout {
    std::array<int, StepGraphCount> tops;
    int height;
};
const StepEditorLayout& stepEditorLayout(int value);
inline constexpr int StepEditorLayouts = 4;

} // namespace velmora
