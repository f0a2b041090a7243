#pragma once

// The A/D's two analog inputs as the program keeps them: forty characters, numbers written as
// decimal text left-aligned in three-character fields, one character per bus routing. The synthesizer
// is never asked for them, so this copy and its file ("*.wad", the same forty bytes) are all there is.

#include <QByteArray>

#include <array>

namespace velmora {

inline constexpr qsizetype AnalogInputLength = 40;
inline constexpr int AnalogBusCount = 8; // input 1 to buses A..D, then input 2 to A..D
inline constexpr int AnalogChannelCount = 17; // "N", "1" .. "16"

// The numeric fields: where each starts and the largest value it takes.
struct AnalogField {
    qsizetype offset;
    int maximum;
};
inline constexpr int AnalogFieldWidth = 3;
inline constexpr AnalogField AnalogVolume[2] = {{0, 127}, {3, 127}};
inline constexpr AnalogField AnalogChannel[2] = {{6, 16}, {9, 16}};
inline constexpr AnalogField AnalogFilter[2] = {{20, 99}, {23, 99}};
inline constexpr AnalogField AnalogExciter[2] = {{26, 99}, {29, 99}};
inline constexpr qsizetype AnalogBusOffset = 12;
inline constexpr qsizetype AnalogDisabledOffset = 32;

// The settings read from the characters, each clamped to its range.
struct AnalogInputs {
    std::array<int, 2> volume{};
    std::array<int, 2> channel{}; // 0 "N", 1..16
    std::array<bool, AnalogBusCount> bus{};
    std::array<int, 2> filter{};
    std::array<int, 2> exciter{};
    bool disabled = false;
    friend bool operator==(const AnalogInputs&, const AnalogInputs&) = default;
};

// Reads the settings; characters missing from a short string read as "0".
AnalogInputs decodeAnalogInputs(const QByteArray& settings);

// A field's number: leading and inner blanks are skipped, then an optional sign and the digits up to
// the first other character; no digits read 0. The result is clamped to 0..field.maximum.
int analogFieldValue(const QByteArray& settings, AnalogField field);

// Writes `value` left-aligned and blank-padded into the field (the string is first made 40 long).
void setAnalogField(QByteArray& settings, AnalogField field, int value);
void setAnalogBus(QByteArray& settings, int bus, bool routed);
void setAnalogDisabled(QByteArray& settings, bool disabled);

// The bus routing of routing preset 0..7 ("ALL FX  BUS OFF" .. "PARALLEL 2").
std::array<bool, AnalogBusCount> analogPresetBuses(int preset);

// A loaded file over the settings held: its first forty bytes replace theirs; a shorter file leaves
// the characters it does not have as they were.
QByteArray analogInputsAfterLoad(const QByteArray& held, const QByteArray& file);

} // namespace velmora
