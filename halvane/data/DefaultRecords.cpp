/*
 * Builds the fixed records that stand in for items not loaded or newly made, byte by byte in the
 * layout of the header. The program and combination builders take the caller's effect block and
 * pass it through fitToLength, so a short or long block cannot shift the bytes after it or change
 * the record's length.
 */
#include "halvane/data/DefaultRecords.h"

#include <array>

namespace halvane {

namespace {

// The cast keeps the bit pattern, so 255 is stored as 0xFF even where char is signed.
template <std::size_t N> QByteArray bytesOf(const std::array<quint8, N>& values) {
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(N));
    for (const quint8 value : values)
        bytes.append(static_cast<char>(value));
    return bytes;
}

QByteArray defaultTimbreBlock() {
    // Program 0, volume 100, no transpose or detune, pan CNT (5), send D 2, full key and velocity
    // range, MIDI channel 1 with the timbre switched off.
    return bytesOf(std::array<quint8, X3TimbreBlock::Length>{0, 100, 0, 0, 5, 2, 127, 0, 127, 1, 0, 16});
}

} // namespace

QByteArray X3MakeDefaultEffectBlock() {
    return bytesOf(std::array<quint8, X3EffectBlock::Length>{1,  19, 100, 100, 100, 100, 101, 1, 0, 18,
                                                            0,  31, 60,  62,  0,   255, 253, 0, 0, 99,
                                                            10, 3,  0,   26,  0,   4,   4,   0, 0});
}

// Cutting comes first, so the padding count cannot go below zero: 31 bytes fitted to 29 get no
// padding, 20 bytes get 9 zeros.
QByteArray fitToLength(const QByteArray& bytes, qsizetype length) {
    QByteArray fitted = bytes.left(length);
    fitted.append(QByteArray(length - fitted.size(), '\0'));
    return fitted;
}

QByteArray MakeInitProgram(const QByteArray& effectBlock) {
    QByteArray record("INIT PROG ");
    // Fills offsets 10 to 134 with zeros, so the effect block starts at 135 and the record ends at
    // 164 bytes.
    record.append(QByteArray(X3ProgramRecord::EffectBlockOffset - kX3NameLength, '\0'));
    record.append(fitToLength(effectBlock, X3EffectBlock::Length));
    return record;
}

QByteArray MakeInitCombination(const QByteArray& effectBlock) {
    QByteArray record("INIT COMBI");
    // The unread byte at offset 10; without it the effect block and all timbres would lie one byte
    // too early.
    record.append('\0');
    record.append(fitToLength(effectBlock, X3EffectBlock::Length));
    const QByteArray timbre = defaultTimbreBlock();
    for (int t = 0; t < X3CombinationRecord::TimbreCount; ++t)
        record.append(timbre);
    return record;
}

QByteArray MakeEmptyDrumEntry() {
    return QByteArray(X3DrumEntry::Length, '\0');
}

QByteArray MakeDefaultGlobal() {
    return bytesOf(std::array<quint8, kX3GlobalRecordLength>{0, 0, 0, 0, 0,   0, 0, 0,  0, 0, 0, 204, 0, 0,
                                                             0, 0, 0, 0, 204, 2, 2, 10, 0, 0, 0, 0,   0, 0});
}

} // namespace halvane
