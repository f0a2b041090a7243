#pragma once

#include <QByteArray>

// The X3's record layouts (one byte per character, offsets counted from 0) and the fixed records
// that stand for an item not yet loaded or a new item.
namespace halvane {

constexpr qsizetype kX3NameLength = 10;

constexpr qsizetype kX3EffectBlockLength = 29;

constexpr qsizetype kX3ProgramRecordLength = 164;
constexpr qsizetype kX3ProgramNameOffset = 0;
constexpr qsizetype kX3ProgramEffectBlockOffset = 135;

constexpr qsizetype kX3CombinationRecordLength = 136;
constexpr qsizetype kX3CombinationNameOffset = 0;
constexpr qsizetype kX3CombinationUnreadByteOffset = 10;
constexpr qsizetype kX3CombinationEffectBlockOffset = 11;
constexpr qsizetype kX3CombinationTimbreOffset = 40;
constexpr qsizetype kX3TimbreBlockLength = 12;
constexpr int kX3TimbreCount = 8;
// Byte 12 of a timbre block: MIDI channel in bits 0..3, timbre off in bit 4.
constexpr qsizetype kX3TimbreChannelOffset = 11;
constexpr quint8 kX3TimbreOffBit = 0x10;

constexpr qsizetype kX3DrumEntryLength = 7;

constexpr qsizetype kX3GlobalRecordLength = 28;

// Offset of timbre t (0..7) of a combination record.
constexpr qsizetype x3TimbreOffset(int timbre) {
    return kX3CombinationTimbreOffset + kX3TimbreBlockLength * timbre;
}

// Effect 1 "Hall", effect 2 "Chorus 1", serial, both effects off.
QByteArray X3MakeDefaultEffectBlock();
// "INIT PROG " with every parameter 0 and `effectBlock` (the current effect block) at its end.
QByteArray MakeInitProgram(const QByteArray& effectBlock);
// "INIT COMBI" with `effectBlock` and eight identical timbres, all switched off.
QByteArray MakeInitCombination(const QByteArray& effectBlock);
// Seven zero bytes: no drum sound.
QByteArray MakeEmptyDrumEntry();
// Equal temperament, velocity and aftertouch curve 3, sub scale "USER SCALE".
QByteArray MakeDefaultGlobal();

// `bytes` cut or padded with zero bytes to `length`, so that a record built from it always has its
// nominal length.
QByteArray fitToLength(const QByteArray& bytes, qsizetype length);

} // namespace halvane
