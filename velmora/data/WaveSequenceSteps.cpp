/*
 * Holds a sequence's step values within their column ranges and converts a whole sequence to and
 * from text made of 5-character fields. The text has six header fields, then one wave field per
 * step, then one block of fields per column. Writing joins the fields without checking the loop
 * settings or waves; parsing checks the length first, then reads each field by its index and gives
 * up at the first number that fails. Values enter StepFieldColumns through setValue, which applies
 * the limits.
 */
#include "velmora/data/WaveSequenceSteps.h"

#include "velmora/data/WaveSequenceDump.h"

#include <algorithm>

namespace velmora {

namespace {

// Six 5-character fields: step count, direction, loop start, loop end, start step and repeat.
constexpr int FileHeaderLength = 30;

// The number in a 5-character field: an optional minus sign and digits, then blanks only.
std::optional<int> fieldNumber(const QByteArray& field) {
    const QByteArray number = field.trimmed();
    // The leading blank is tested on the untrimmed field, since trimming hides it: "12   " reads
    // 12, "  12 " is refused here, and "1 2  " fails at its inner blank below.
    if (number.isEmpty() || field.startsWith(' ')) return std::nullopt;
    for (qsizetype i = 0; i < number.size(); ++i) {
        const char c = number[i];
        if (!(c >= '0' && c <= '9') && !(c == '-' && i == 0 && number.size() > 1)) return std::nullopt;
    }
    return number.toInt();
}

std::optional<int> fieldInRange(const QByteArray& text, int field, int low, int high) {
    const auto value = fieldNumber(text.mid(qsizetype(StepFieldWidth) * field, StepFieldWidth));
    if (!value || *value < low || *value > high) return std::nullopt;
    return value;
}

} // namespace

StepColumnRange stepColumnRange(StepColumn column) {
    switch (column) {
    case StepColumn::Level: return {0, 99};
    case StepColumn::Duration: return {0, 500};
    case StepColumn::Crossfade: return {0, 998};
    case StepColumn::Semitone: return {-24, 24};
    case StepColumn::Fine: return {-99, 99};
    }
    return {0, 0};
}

int& StepValues::operator[](StepColumn column) {
    switch (column) {
    case StepColumn::Level: return level;
    case StepColumn::Duration: return duration;
    case StepColumn::Crossfade: return crossfade;
    case StepColumn::Semitone: return semitone;
    case StepColumn::Fine: break;
    }
    return fine;
}

int StepValues::operator[](StepColumn column) const {
    // The non-const operator just picks a member and writes nothing, so the const object stays
    // unchanged; the value is copied out.
    return const_cast<StepValues&>(*this)[column];
}

QString stepFieldText(int value) {
    // The last argument cuts longer numbers to 5 characters, so a field can't shift those after
    // it.
    return QString::number(value).leftJustified(StepFieldWidth, u' ', true);
}

StepValues StepFieldColumns::step(int step) const {
    return contains(step) ? steps_[step] : StepValues{};
}

void StepFieldColumns::setValue(StepColumn column, int step, int value) {
    if (!contains(step)) return;
    const StepColumnRange range = stepColumnRange(column);
    steps_[step][column] = std::clamp(value, range.low, range.high);
}

void StepFieldColumns::insert(int at, const StepValues& values) {
    if (size() >= MaxWaveSequenceSteps) return;
    const int position = std::clamp(at, 0, size());
    // A default step goes in first so that setValue finds the position and clamps each value as it
    // copies it: a level of 120 is stored as 99.
    steps_.insert(position, StepValues{});
    for (const StepColumn column : StepColumns)
        setValue(column, position, values[column]);
}

void StepFieldColumns::remove(int step) {
    if (contains(step)) steps_.removeAt(step);
}

QString StepFieldColumns::text(StepColumn column) const {
    QString text;
    for (const StepValues& values : steps_)
        text += stepFieldText(values[column]);
    return text;
}

namespace {

// The first five characters of the direction the editor shows, blanks when it shows none.
QString directionField(WaveLoopDirection direction) {
    return loopDirectionCaption(direction).left(StepFieldWidth).leftJustified(StepFieldWidth, u' ');
}

} // namespace

QString loopDirectionCaption(WaveLoopDirection direction) {
    switch (direction) {
    case WaveLoopDirection::Forward:
        return QStringLiteral("Forward");
    case WaveLoopDirection::BackForward:
        return QStringLiteral("Back/Frwd");
    case WaveLoopDirection::Unshown:
        break;
    }
    return {};
}

QString loopRepeatText(int count) {
    if (count == 0) return QStringLiteral("OFF");
    if (count == LoopRepeatInfinite) return QStringLiteral("INF");
    return QString::number(count);
}

QByteArray waveSequenceFileText(const WaveSequenceFileContent& content) {
    QString text = stepFieldText(content.columns.size()) +
                   directionField(content.direction) + stepFieldText(content.loopStart) +
                   stepFieldText(content.loopEnd) + stepFieldText(content.startStep) + stepFieldText(content.repeat);
    for (int step = 0; step < content.columns.size(); ++step) {
        // A step without a wave number gets FirstSequenceWave, which keeps the text at the 30
        // characters per step that the parser demands.
        const int wave = step < content.waves.size() ? content.waves[step] : FirstSequenceWave;
        text += QStringLiteral("%1").arg(wave, 3, 10, QLatin1Char('0')).leftJustified(StepFieldWidth, u' ');
    }
    // Column after column, not step after step: all levels, then all durations, and so on.
    for (const StepColumn column : StepColumns)
        text += content.columns.text(column);
    return text.toLatin1();
}

std::optional<WaveSequenceFileContent> parseWaveSequenceFile(const QByteArray& text) {
    if (text.size() < FileHeaderLength + 30 || (text.size() - FileHeaderLength) % 30 != 0) return std::nullopt;
    const auto steps = fieldInRange(text, 0, 1, MaxWaveSequenceSteps);
    // Each step adds six fields, its wave and five column values, so 3 steps need exactly 30 + 90
    // = 120 characters. With the length settled, the field indexes below stay within the text.
    if (!steps || text.size() != FileHeaderLength + 30 * qsizetype(*steps)) return std::nullopt;
    const int n = *steps;
    WaveSequenceFileContent content;
    // Only "Forwa" reads as Forward; any other field (five blanks from a window that showed no
    // direction) goes back and forth.
    content.direction = text.mid(5, 5) == "Forwa" ? WaveLoopDirection::Forward : WaveLoopDirection::BackForward;
    const auto loopStart = fieldInRange(text, 2, 1, n);
    const auto loopEnd = fieldInRange(text, 3, 1, n);
    const auto startStep = fieldInRange(text, 4, 1, n);
    const auto repeat = fieldInRange(text, 5, 0, 127);
    if (!loopStart || !loopEnd || !startStep || !repeat) return std::nullopt;
    content.loopStart = *loopStart;
    content.loopEnd = *loopEnd;
    content.startStep = *startStep;
    content.repeat = *repeat;
    constexpr int FirstStepField = FileHeaderLength / StepFieldWidth;
    for (int step = 0; step < n; ++step) {
        const auto wave = fieldInRange(text, FirstStepField + step, FirstSequenceWave, LastSequenceWave);
        if (!wave) return std::nullopt;
        content.waves.append(*wave);
        // The step must exist before the column loop runs, as setValue ignores a step that isn't
        // there.
        content.columns.append({});
    }
    for (int c = 0; c < int(StepColumns.size()); ++c) {
        const StepColumnRange range = stepColumnRange(StepColumns[c]);
        for (int step = 0; step < n; ++step) {
            // Block 0 holds the waves, so column c is block c + 1: with n = 3, the semitone (c =
            // 3) of step 1 is field 6 + 12 + 1 = 19, starting at character 95.
            const auto value = fieldInRange(text, FirstStepField + n * (c + 1) + step, range.low, range.high);
            if (!value) return std::nullopt;
            content.columns.setValue(StepColumns[c], step, *value);
        }
    }
    return content;
}

} // namespace velmora
