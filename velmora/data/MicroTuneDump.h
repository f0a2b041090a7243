#pragma once

// The synthesizer's twelve user micro-tuning scales (function 5A, 297 bytes) and their file ("*.tsl",
// the same 297 bytes). Each note offset is a nibble pair, low nibble first; a byte of 100 or more
// stands for byte - 256, so -99 travels as 157.

#include "velmora/data/DumpTypes.h"

#include <QByteArray>

#include <array>
#include <optional>

namespace velmora {

inline constexpr qsizetype MicroTuneFirstNibbleOffset = 5;
inline constexpr int MicroTuneScaleCount = 12;
inline constexpr int MicroTuneNoteCount = 12;
inline constexpr int MicroTuneOffsetLimit = 99;

using MicroTuneScale = std::array<int, MicroTuneNoteCount>;

// Offset of the low nibble of note `note` (0 = C .. 11 = B) of user scale `scale` (0 = USER 1).
constexpr qsizetype microTuneNibbleOffset(int scale, int note) {
    return MicroTuneFirstNibbleOffset + 24 * scale + 2 * note;
}

// Whether `dump` is held as micro-tune data at all: exactly 297 bytes with 5A as its function.
bool isMicroTuneDump(const QByteArray& dump);

// The twelve offsets of one user scale, each within -99..99 (outside values are clamped, since a bar
// cannot show them). Nothing when `dump` is no micro-tune dump or `scale` is out of 0..11.
std::optional<MicroTuneScale> microTuneScale(const QByteArray& dump, int scale);

// Note `note` of user scale `scale` of a held micro-tune dump becomes `offset`, as a parameter change
// sets it on the synthesizer. Anything but a micro-tune dump, or a scale or note out of range, is
// left alone.
void setMicroTuneOffset(QByteArray& dump, int scale, int note, int offset);

// A loaded file becomes the held dump: its first three bytes give way to "wsr" (the channel is
// written over them when it is sent). Nothing when the file is not 297 bytes long, its function byte
// is not 5A, or from its fourth byte on it holds anything but data bytes up to its closing F7.
std::optional<QByteArray> microTuneDumpOfFile(const QByteArray& file);

} // namespace velmora
