#pragma once

// The Wavestation's packing of a data byte into two message bytes, the low nibble first, as the
// simulated synthesizer reads and writes its memory.

#include <QByteArray>

namespace wstest {

inline int nibbleAt(const QByteArray& message, qsizetype at) {
    return quint8(message[at]) & 0x0F;
}

inline int byteAt(const QByteArray& message, qsizetype at) {
    return nibbleAt(message, at) | (nibbleAt(message, at + 1) << 4);
}

inline void putNibble(QByteArray& message, qsizetype at, int value) {
    message[at] = char(value & 0x0F);
}

// Data byte `value` as two nibbles, low first, at message offset `at`.
inline void putByte(QByteArray& message, qsizetype at, int value) {
    putNibble(message, at, value);
    putNibble(message, at + 1, value >> 4);
}

} // namespace wstest
