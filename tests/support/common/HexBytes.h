#pragma once

#include <QByteArray>

#include <initializer_list>

namespace testsupport {

// Bytes written as hex digits, blanks allowed between them: hex("F0 42 30 F7").
inline QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

// Bytes given as numbers: bytes({0xF0, 0x42, 0x30}); a negative number as its low eight bits (-5 is
// 0xFB), as a record stores it.
inline QByteArray bytes(std::initializer_list<int> values) {
    QByteArray result;
    for (int value : values)
        result.append(char(value & 0xFF));
    return result;
}

} // namespace testsupport
