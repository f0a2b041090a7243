#pragma once

#include <QByteArray>

// The X3's record layouts (one byte per character, offsets counted from 0) and the fixed records
// that stand for an item not yet loaded or a new item.
namespace halvane {

constexpr qsizetype kX3NameLength = 10;

// The effect setting at the end of every program, inside every combination and as the multi setup.
struct X3EffectBlock {
    static constexpr qsizetype Length = 29;
};

// The unpacked program.
struct X3ProgramRecord {
    static constexpr qsizetype Length = 164;
    static constexpr qsizetype NameOffset = 0;
    static constexpr qsizetype EffectBlockOffset = 135;
};

// One timbre of a combination. Its byte 12: MIDI channel in bits 0..3, timbre off in bit 4.
struct X3TimbreBlock {
    static constexpr qsizetype Length = 12;
    static constexpr qsizetype ChannelOffset = 11;
    static constexpr quint8 OffBit = 0x10;
};

// The unpacked combination: name, one byte the program never reads, the effect block, 8 timbres.
struct X3CombinationRecord {
    static constexpr qsizetype Length = 136;
    static constexpr qsizetype NameOffset = 0;
    static constexpr qsizetype UnreadByteOffset = 10;
    static constexpr qsizetype EffectBlockOffset = 11;
    static constexpr qsizetype TimbreOffset = 40;
    static constexpr int TimbreCount = 8;

    // Offset of timbre t (0..7).
    static constexpr qsizetype timbreOffset(int timbre) { return TimbreOffset + X3TimbreBlock::Length * timbre; }
};

// One drum-kit note.
struct X3DrumEntry {
    static constexpr qsizetype Length = 7;
};

constexpr qsizetype kX3GlobalRecordLength = 28;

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
