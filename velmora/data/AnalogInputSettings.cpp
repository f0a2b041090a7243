/*
 * Reads and writes the settings directly in their character string. Decoding works on a
 * full-length copy; each setter first brings the caller's string to full length, then overwrites
 * its own characters and leaves the rest of the forty alone. Numbers are clamped on reading as
 * well as on writing, so a damaged string still gives values in range.
 */
#include "velmora/data/AnalogInputSettings.h"

#include <algorithm>

namespace velmora {

namespace {

// Pads with the character '0', not zero bytes, and cuts what lies past forty, so the fixed offsets
// used afterwards exist.
QByteArray fullLength(QByteArray settings) {
    if (settings.size() < AnalogInputLength) settings.append(AnalogInputLength - settings.size(), '0');
    return settings.left(AnalogInputLength);
}

// One row per preset: the buses shown "ON", as bits 0..7 = input 1 A..D, input 2 A..D.
constexpr quint8 PresetBusBits[8] = {
    0b0000'0000, // ALL FX  BUS OFF
    0b0000'0001, // SINGLE: 1A
    0b0010'0001, // STEREO A - B: 1A, 2B
    0b1000'0100, // STEREO C - D: 1C, 2D
    0b0000'0011, // MONO A - B: 1A, 1B
    0b0000'1100, // MONO C - D: 1C, 1D
    0b1100'0011, // PARALLEL 1: 1A, 1B, 2C, 2D
    0b0011'1100, // PARALLEL 2: 1C, 1D, 2A, 2B
};

} // namespace

// A string too short for the field gives fewer characters or none, which reads as 0. For a volume,
// "200" reads 127, "1 2" reads 12 and "-5 " reads 0.
int analogFieldValue(const QByteArray& settings, AnalogField field) {
    const QByteArray text = settings.mid(field.offset, AnalogFieldWidth);
    qsizetype at = 0;
    auto skipBlanks = [&] {
        while (at < text.size() && text[at] == ' ') ++at;
    };
    skipBlanks();
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    int value = 0;
    for (skipBlanks(); at < text.size() && text[at] >= '0' && text[at] <= '9'; skipBlanks())
        value = value * 10 + (text[at++] - '0');
    return std::clamp(negative ? -value : value, 0, field.maximum);
}

AnalogInputs decodeAnalogInputs(const QByteArray& held) {
    const QByteArray settings = fullLength(held);
    AnalogInputs inputs;
    for (int i = 0; i < 2; ++i) {
        inputs.volume[i] = analogFieldValue(settings, AnalogVolume[i]);
        inputs.channel[i] = analogFieldValue(settings, AnalogChannel[i]);
        inputs.filter[i] = analogFieldValue(settings, AnalogFilter[i]);
        inputs.exciter[i] = analogFieldValue(settings, AnalogExciter[i]);
    }
    for (int bus = 0; bus < AnalogBusCount; ++bus) inputs.bus[bus] = settings[AnalogBusOffset + bus] == '1';
    inputs.disabled = settings[AnalogDisabledOffset] == '1';
    return inputs;
}

void setAnalogField(QByteArray& settings, AnalogField field, int value) {
    settings = fullLength(settings);
    const QByteArray text = QByteArray::number(std::clamp(value, 0, field.maximum));
    // Three characters replace three, so later fields keep their offsets: 7 is written as "7" and
    // two blanks.
    settings.replace(field.offset, AnalogFieldWidth, text.leftJustified(AnalogFieldWidth, ' '));
}

void setAnalogBus(QByteArray& settings, int bus, bool routed) {
    settings = fullLength(settings);
    // A bus outside 0..7 changes no routing, though the string has already been brought to forty
    // characters.
    if (bus >= 0 && bus < AnalogBusCount) settings[AnalogBusOffset + bus] = routed ? '1' : '0';
}

void setAnalogDisabled(QByteArray& settings, bool disabled) {
    settings = fullLength(settings);
    settings[AnalogDisabledOffset] = disabled ? '1' : '0';
}

std::array<bool, AnalogBusCount> analogPresetBuses(int preset) {
    std::array<bool, AnalogBusCount> buses{};
    if (preset < 0 || preset >= 8) return buses;
    // Bit number equals bus index: preset 2 is 0b00100001, so buses 0 and 5 are on, which are 1A
    // and 2B.
    for (int bus = 0; bus < AnalogBusCount; ++bus) buses[bus] = (PresetBusBits[preset] >> bus) & 1;
    return buses;
}

QByteArray analogInputsAfterLoad(const QByteArray& held, const QByteArray& file) {
    const QByteArray base = fullLength(held);
    const QByteArray read = file.left(AnalogInputLength);
    // A ten-byte file gives its ten bytes plus the last thirty of the base, forty again.
    return read + base.mid(read.size());
}

} // namespace velmora
