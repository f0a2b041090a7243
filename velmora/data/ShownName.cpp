/*
 * Makes names readable one byte at a time, as Latin-1 with control codes blanked, so the text has
 * one character per byte.
 */
#include "velmora/data/ShownName.h"

namespace velmora {

namespace {
constexpr quint8 FirstPrintableCode = 0x20;
}

QChar shownNameCharacter(quint8 code) {
    return code < FirstPrintableCode ? QChar(u' ') : QChar::fromLatin1(char(code));
}

QString shownName(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes)
        text += shownNameCharacter(quint8(byte));
    return text;
}

} // namespace velmora
