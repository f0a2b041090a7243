/*
 * Converts one bred byte of a program kid to the value a scroll bar can hold, names that value,
 * and packs it back into a whole list of kids. ReadKidsParameter unpacks, KidsParameterLabel takes
 * the unpacked value, and ChangeKidsParameter reverses the same arithmetic, so a change to one
 * packing has to be made in all three. The byte positions they share are the constants below,
 * where a pair holds the same byte for oscillators 1 and 2. Nothing is kept between calls.
 */
#include "halvane/data/ProgramKidsParameter.h"

#include "halvane/data/DefaultRecords.h"
#include "halvane/data/ProgramGenetics.h"

#include <algorithm>

namespace halvane {

namespace {

constexpr int kProgramKidsParameterModeByte = 10;
constexpr int kProgramKidsParameterModeDrums = 2;
constexpr int kProgramKidsParameterMultisoundByte[2] = {12, 15}; // each followed by its bank byte
constexpr int kOctaveByte[2] = {14, 17};
constexpr int kProgramKidsParameterCutoffWaveByte = 29;
constexpr int kPitchWaveByte[2] = {41, 88};
constexpr int kKeyByte[4] = {51, 66, 98, 113};
constexpr int kProgramKidsParameterSendsByte[2] = {82, 129};
constexpr int kTrackModeByte[2] = {85, 132};
constexpr int kPanByte[2] = {86, 133};
constexpr int kLastDrumKit = 15;
constexpr int kBank = 256;
constexpr int kProgramKidsParameterWaveCount = 5;

template <std::size_t N> bool isOneOf(int k, const int (&bytes)[N]) {
    return std::find(std::begin(bytes), std::end(bytes), k) != std::end(bytes);
}

bool isSwitchByte(int k) {
    return (k >= 78 && k <= 81) || (k >= 125 && k <= 128);
}

int programKidsParameterByteAt(const QByteArray& record, int k) {
    return static_cast<unsigned char>(record[k]);
}

// Item `index` of a name table, or the number itself when the table has no such item.
QString nameOr(const QStringList& table, int index, int number) {
    return index >= 0 && index < table.size() ? table[index] : QString::number(number);
}

// The wave sits in the low three bits; 5, 6 and 7 have no wave of their own and count as the last
// one, so 167 (167 % 8 = 7) gives 4.
int waveOf(int s) {
    return std::min(s % 8, kProgramKidsParameterWaveCount - 1);
}

// The four switches in bits 0..3 with their polarity bits 4 places higher.
QString switchesLabel(int s, const QStringList& signs) {
    QString text = QStringLiteral("| ");
    for (int bit = 0; bit < 4; ++bit) {
        // A switch that is off gives 0 whatever its polarity bit says; one that is on gives 1 or
        // 2. For s = 33, bit 0 is on with bit 4 clear and gives 1, while bit 1 is off and gives 0
        // although bit 5 is set.
        const int sign = !(s >> bit & 1) ? 0 : (s >> (bit + 4) & 1) ? 2 : 1;
        text += nameOr(signs, sign, sign);
        text += bit < 3 ? QStringLiteral(" | ") : QStringLiteral(" |");
    }
    return text;
}

} // namespace

KidsParameterReading ReadKidsParameter(int k, const QByteArray& kid) {
    // Clamping k only keeps the table access in bounds; a k out of range still returns without a
    // value.
    const ProgramGeneLimit limit = ProgramGeneLimits()[std::size_t(std::clamp(k, 0, kProgramBredBytes - 1))];
    KidsParameterReading reading{limit.min, limit.max, std::nullopt};
    if (k < 0 || k >= kProgramBredBytes || kid.size() < X3ProgramRecord::Length) return reading;
    const int v = programKidsParameterByteAt(kid, k);
    int s = v;
    // Must be tested before the multisound case: in DRUMS mode byte 12 is a kit number, so the
    // bank byte is ignored and the lower maximum also governs the clamp at the end.
    if (k == kProgramKidsParameterMultisoundByte[0] && programKidsParameterByteAt(kid, kProgramKidsParameterModeByte) == kProgramKidsParameterModeDrums) {
        reading.max = kLastDrumKit;
    } else if (isOneOf(k, kProgramKidsParameterMultisoundByte)) {
        s = (programKidsParameterByteAt(kid, k + 1) != 0 ? kBank : 0) + v;
    } else if (isOneOf(k, kProgramKidsParameterSendsByte)) {
        // The two nibbles become decimal digits: 0x95 reads as 95.
        s = ((v / 16) % 16) * 10 + v % 16;
    } else if (isOneOf(k, kTrackModeByte)) {
        // Bits 4-5 and bits 0-1 close up into one number 0..15: 0x21 reads as 2 * 4 + 1 = 9.
        s = ((v / 16) % 4) * 4 + v % 4;
    } else if (v > reading.max) {
        // A byte above the maximum is taken as negative, so 0xFE becomes -2; the clamp then lifts
        // it to the minimum if it lies below that.
        s = v - 256;
    }
    reading.value = std::clamp(s, reading.min, reading.max);
    return reading;
}

std::optional<QString> KidsParameterLabel(int k, int s, std::optional<bool> drumsKid,
                                          const X3NameTables& names, const QStringList& drumKitNames) {
    if (k >= 0 && k < kX3NameLength) return QString(QChar(ushort(std::clamp(s, 0, 255))));
    if (k == kProgramKidsParameterModeByte) return nameOr(names.OscModeNames, s, s);
    if (k == kProgramKidsParameterMultisoundByte[0]) {
        if (!drumsKid) return std::nullopt;
        return *drumsKid ? nameOr(drumKitNames, s, s) : nameOr(names.MultisoundNames, s, s);
    }
    if (k == kProgramKidsParameterMultisoundByte[1]) return nameOr(names.MultisoundNames, s, s);
    // The table starts at octave -2, so s = -1 picks entry 1; the fallback still shows s, not the
    // index.
    if (isOneOf(k, kOctaveByte)) return nameOr(names.OctaveNames, s + 2, s);
    // For s = 161 the parts are wave 1, oscillator choice (161 / 32) % 4 = 1 and switch 161 / 128
    // = 1.
    if (k == kProgramKidsParameterCutoffWaveByte)
        return nameOr(names.LfoWaveNames, waveOf(s), s).left(3) + QLatin1Char('[') +
               nameOr(names.OscSelectNames, (s / 32) % 4, s) + QStringLiteral("][") +
               nameOr(names.OffOnNames, s / 128, s) + QLatin1Char(']');
    if (isOneOf(k, kPitchWaveByte))
        return nameOr(names.LfoWaveNames, waveOf(s), s) + QLatin1Char('[') +
               nameOr(names.OffOnNames, s / 128, s) + QLatin1Char(']');
    if (isOneOf(k, kKeyByte)) return nameOr(names.NoteNamesFromCm2, s, s);
    if (isSwitchByte(k)) return switchesLabel(s, names.SignNames);
    if (isOneOf(k, kProgramKidsParameterSendsByte)) return QStringLiteral("SC:%1  -  SD:%2").arg(s / 10).arg(s % 10);
    if (isOneOf(k, kTrackModeByte))
        return QStringLiteral("VF:") + nameOr(names.LowHighAllNames, s % 4, s) + QStringLiteral(" VA:") +
               nameOr(names.LowHighAllNames, s / 4, s);
    if (isOneOf(k, kPanByte)) return nameOr(names.PanNames, s, s);
    return QString::number(s);
}

// The stored form depends only on k and s, so it is worked out once and then written to each kid.
// s is not clamped here; the caller keeps it within the range ReadKidsParameter gives.
void ChangeKidsParameter(QList<QByteArray>& kids, int k, int s) {
    if (k < 0 || k >= kProgramBredBytes) return;
    int stored = s;
    int sideByte = -1, sideValue = 0;
    if (k == kProgramKidsParameterModeByte && s == kProgramKidsParameterModeDrums) {
        // Going to DRUMS sets bytes 12 and 13 to 0, because byte 12 is read as a kit from then on
        // and an old multisound number would be taken for one.
        sideByte = kProgramKidsParameterMultisoundByte[0]; // with its bank byte
    } else if (isOneOf(k, kProgramKidsParameterMultisoundByte)) {
        sideByte = k + 1;
        sideValue = s >= kBank ? 1 : 0;
        // Multisound 300 is stored as low byte 44 with bank byte 1.
        stored = s >= kBank ? s - kBank : s;
    } else if (k == kProgramKidsParameterMultisoundByte[0] + 1 || k == kProgramKidsParameterMultisoundByte[1] + 1) {
        // Writing a bank byte directly resets the low byte before it to 0.
        sideByte = k - 1;
    } else if (k == kProgramKidsParameterCutoffWaveByte) {
        // Rebuilding from the three parts drops bits 3 and 4, which belong to none of them.
        stored = waveOf(s) + ((s / 32) % 4) * 32 + (s / 128) * 128;
    } else if (isOneOf(k, kPitchWaveByte)) {
        stored = waveOf(s) + (s / 128) * 128;
    } else if (isOneOf(k, kProgramKidsParameterSendsByte)) {
        stored = (s / 10) * 16 + s % 10;
    } else if (isOneOf(k, kTrackModeByte)) {
        stored = (s / 4) * 16 + s % 4;
    }
    const auto storedByte = [](int value) { return static_cast<char>(value < 0 ? value + 256 : value); };
    for (QByteArray& kid : kids) {
        if (kid.size() < X3ProgramRecord::Length) continue;
        if (sideByte >= 0) {
            kid[sideByte] = storedByte(sideValue);
            // With the mode byte, sideByte is set only for DRUMS, so this clears the bank byte in
            // that case alone.
            if (k == kProgramKidsParameterModeByte) kid[sideByte + 1] = 0;
        }
        kid[k] = storedByte(stored);
    }
}

} // namespace halvane
