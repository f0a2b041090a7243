/*
 * Converts between values and the nibble pairs of a message. The readers check each offset against
 * the length given to over, which may be less than the message's size, and give 0 outside it; the
 * store functions check against the message itself and change nothing outside it.
 */
#include "velmora/data/NibblePacking.h"

#include "velmora/data/ShownName.h"

#include <algorithm>

namespace velmora {

int lastHexDigits(std::initializer_list<quint8> bytes, int digits) {
    digits = std::clamp(digits, 1, 6);
    // The remainder keeps the last digits: 01 and 23 hex join to 123, and two digits leave 23.
    // With at most 6 digits the value stays below 2^24, so the next shift by 8 still fits 32 bits.
    const unsigned keep = 1u << (4 * digits);
    unsigned value = 0;
    for (quint8 b : bytes) {
        const int width = b < 0x10 ? 1 : 2;
        value = ((value << (4 * width)) | b) % keep;
    }
    return static_cast<int>(value);
}

std::optional<NibbleFields> NibbleFields::over(const QByteArray& message, qsizetype length) {
    if (length < 0 || message.size() < length) return std::nullopt;
    return NibbleFields(message, length);
}

void storeNibble(QByteArray& message, qsizetype at, int value) {
    if (at < 0 || at >= message.size()) return;
    message[at] = char(value & 0x0F);
}

void storeByteField(QByteArray& message, qsizetype at, int value) {
    if (at < 0 || at + 2 > message.size()) return;
    message[at] = char(value & 0x0F);
    message[at + 1] = char((value >> 4) & 0x0F);
}

void storeWord(QByteArray& message, qsizetype at, int value) {
    if (at < 0 || at + 4 > message.size()) return;
    storeByteField(message, at, value >> 8);
    storeByteField(message, at + 2, value);
}

int NibbleFields::nibble(qsizetype offset) const {
    return inside(offset, 1) ? at(offset) & 0x0F : 0;
}

int NibbleFields::byteField(qsizetype offset) const {
    if (!inside(offset, 2)) return 0;
    // The high nibble comes second in the message but must be joined first: bytes 0A 04 give 4A
    // hex.
    return lastHexDigits({at(offset + 1), at(offset)}, 2);
}

int NibbleFields::signedByteField(qsizetype offset) const {
    return wrapAbove(byteField(offset), 127);
}

int NibbleFields::word(qsizetype offset) const {
    if (!inside(offset, 4)) return 0;
    // High byte first, yet low nibble first within each byte: 0F 0F 0E 0F gives FFFE hex, which
    // reads as -2.
    const int value = lastHexDigits({at(offset + 1), at(offset), at(offset + 3), at(offset + 2)}, 4);
    return value >= 0x8000 ? value - 0x10000 : value;
}

int NibbleFields::rawByte(qsizetype offset) const {
    return inside(offset, 1) ? at(offset) : 0;
}

QString NibbleFields::name(qsizetype offset, int count) const {
    QString text;
    text.reserve(count);
    for (int c = 0; c < count; ++c) {
        const int code = byteField(offset + 2 * c);
        text += (code == 0x7F || code == 0xFF) ? QChar(u' ') : shownNameCharacter(quint8(code));
    }
    return text;
}

} // namespace velmora
