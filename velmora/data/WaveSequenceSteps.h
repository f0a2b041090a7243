#pragma once

// The step values of the open wave sequence: five columns (level, duration, crossfade, semitone,
// fine), always one value per step, each kept within its column's range, and their text as 5-character
// fields. A single "*.wss" file holds a sequence's loop settings, its waves and these columns.

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace velmora {

enum class StepColumn { Level, Duration, Crossfade, Semitone, Fine };
inline constexpr std::array<StepColumn, 5> StepColumns{StepColumn::Level, StepColumn::Duration,
                                                       StepColumn::Crossfade, StepColumn::Semitone,
                                                       StepColumn::Fine};
inline constexpr int StepFieldWidth = 5;
inline constexpr int MaxWaveSequenceSteps = 500;

struct StepColumnRange {
    int low;
    int high;
};
StepColumnRange stepColumnRange(StepColumn column);

// The values of one step; a new step (insert, reset) has these.
struct StepValues {
    int level = 99;
    int duration = 24;
    int crossfade = 24;
    int semitone = 0;
    int fine = 0;
    int& operator[](StepColumn column);
    int operator[](StepColumn column) const;
    friend bool operator==(const StepValues&, const StepValues&) = default;
};

// A value as a field: decimal, a minus sign when negative, left-justified in 5 characters.
QString stepFieldText(int value);

class StepFieldColumns {
public:
    int size() const { return int(steps_.size()); }
    bool isEmpty() const { return steps_.isEmpty(); }
    bool contains(int step) const { return step >= 0 && step < size(); }

    // Outside the steps: a new step's values, and a write does nothing.
    StepValues step(int step) const;
    int value(StepColumn column, int step) const { return this->step(step)[column]; }
    void setValue(StepColumn column, int step, int value);

    // Values outside a column's range are kept at its nearest end. An insert position outside
    // 0..size goes to the nearest end; nothing is added beyond 500 steps.
    void insert(int at, const StepValues& values = {});
    void append(const StepValues& values) { insert(size(), values); }
    void remove(int step);
    void clear() { steps_.clear(); }

    // A whole column as one text of 5-character fields in step order.
    QString text(StepColumn column) const;

private:
    QList<StepValues> steps_;
};

// The loop direction of a sequence as the editor shows it: none before anything named one.
enum class WaveLoopDirection { Unshown, Forward, BackForward };

// The editor's captions: "Forward", "Back/Frwd", or nothing before a direction was named; a loop
// repeat count as "OFF" (0), "INF" (127) or its number.
QString loopDirectionCaption(WaveLoopDirection direction);
inline constexpr int LoopRepeatInfinite = 127;
QString loopRepeatText(int count);

// A "*.wss" file: its direction (read: "Forwa" Forward, anything else Back/Frwd; written "Forwa",
// "Back/" or five blanks when none is shown), loop start, loop end and start step counted from 1, the
// repeat count, each step's wave number and the columns.
struct WaveSequenceFileContent {
    WaveLoopDirection direction = WaveLoopDirection::Forward;
    int loopStart = 1;
    int loopEnd = 1;
    int startStep = 1;
    int repeat = 0;
    QList<int> waves;
    StepFieldColumns columns;
};

QByteArray waveSequenceFileText(const WaveSequenceFileContent& content);

// The file whole, checked before anything of it is used: 30 + 30 N characters with N 1..500 in its
// first field, loop and start steps 1..N, repeat 0..127, waves 032..515, every column field a number
// in its column's range. Nothing otherwise.
std::optional<WaveSequenceFileContent> parseWaveSequenceFile(const QByteArray& text);

} // namespace velmora
