#pragma once

#include <QByteArray>

#include <QList>

#include <initializer_list>
#include <vector>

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

// Messages written as hex digits, one a text: hexList({"90 30 64", "80 30 00"}).
inline QList<QByteArray> hexList(const std::vector<const char*>& texts) {
    QList<QByteArray> list;
    for (const char* text : texts)
        list.append(hex(text));
    return list;
}
inline QList<QByteArray> hexList(std::initializer_list<const char*> texts) {
    return hexList(std::vector<const char*>(texts));
}

} // namespace testsupport
