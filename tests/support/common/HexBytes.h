#pragma once

#include <QByteArray>

namespace testsupport {

// Bytes written as hex digits, blanks allowed between them: hex("F0 42 30 F7").
inline QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

} // namespace testsupport
