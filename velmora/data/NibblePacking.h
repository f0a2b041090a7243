#pragma once

// The Wavestation sends every dump nibble-packed: each data byte travels as two message bytes, the low
// nibble first. These readers take the fields out of a received message. They never read outside the
// message: a reader is only made over a message that holds at least the length its decoder needs, and
// a read past that length gives 0.

#include <QByteArray>
#include <QString>

#include <initializer_list>
#include <optional>

namespace velmora {

// Value of the last `digits` hexadecimal digits of the hexadecimal texts of `bytes` written one after
// another (a byte below 10 hex is one digit, "0" included). For message bytes 0..F this is plain
// nibble arithmetic; a byte above 0F stands for itself, as when the texts are joined. 1 .. 6 digits.
int lastHexDigits(std::initializer_list<quint8> bytes, int digits);

// A byte field value above `limit` stands for value - 256 (the "signed" fields use 127).
constexpr int wrapAbove(int value, int limit) {
    return value > limit ? value - 256 : value;
}

// The readers' inverse, for a field of a held dump the program changes as the synthesizer did: the
// value's low eight (or sixteen) bits, nibble-packed as the readers read them. A field that does not
// lie inside the message is left alone.
void storeNibble(QByteArray& message, qsizetype at, int value);
void storeByteField(QByteArray& message, qsizetype at, int value);
void storeWord(QByteArray& message, qsizetype at, int value);

class NibbleFields {
public:
    // Refuses a message shorter than `length`; the decoders ask for their dump's fixed length, so every
    // field they read lies inside the message.
    static std::optional<NibbleFields> over(const QByteArray& message, qsizetype length);

    // Offsets count from 0 (F0 is offset 0).
    int nibble(qsizetype at) const;          // the low hexadecimal digit of one byte
    int byteField(qsizetype at) const;       // two bytes, low nibble first: 0 .. 255
    int signedByteField(qsizetype at) const; // a byte field above 127 less 256
    int word(qsizetype at) const;            // four bytes, high byte first, as a signed 16-bit number
    int rawByte(qsizetype at) const;         // the message byte itself, 0 .. 255

    // `count` byte fields from `at` on, each a character code; 7F, FF and the control characters
    // (00..1F) read as blanks.
    QString name(qsizetype at, int count) const;

private:
    NibbleFields(const QByteArray& message, qsizetype length) : message_(message), length_(length) {}
    bool inside(qsizetype at, qsizetype count) const { return at >= 0 && count <= length_ - at; }
    quint8 at(qsizetype offset) const { return static_cast<quint8>(message_[offset]); }

    QByteArray message_;
    qsizetype length_;
};

} // namespace velmora
