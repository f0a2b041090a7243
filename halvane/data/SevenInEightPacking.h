#pragma once

#include <QByteArray>

// The X3 moves 8-bit data inside System Exclusive messages, whose data bytes may only use 7 bits:
// each group of 7 data bytes travels as one byte holding their top bits (bit i for byte i of the
// group, bit 7 always 0), followed by the 7 bytes with bit 7 cleared. A shorter last group of k bytes
// travels as its top-bit byte and those k bytes.
namespace halvane::SevenInEightPacking {

constexpr qsizetype kGroupDataBytes = 7;
constexpr qsizetype kGroupPackedBytes = 8;

// Packed size of `dataLength` data bytes: 8 per full group, k + 1 for a short last group of k.
qsizetype packedSize(qsizetype dataLength);
// Data bytes carried by `packedLength` packed bytes: 7 per full group, k - 1 for a short last group
// of k (a lone top-bit byte carries nothing).
qsizetype unpackedSize(qsizetype packedLength);

QByteArray pack(const QByteArray& data);
// Bits 7 of the packed bytes are ignored: callers that must refuse such input check it first
// (hasOnlySevenBitBytes).
QByteArray unpack(const QByteArray& packed);

// True when every byte is 0..7F, as every data byte of a System Exclusive message must be.
bool hasOnlySevenBitBytes(const QByteArray& bytes);

} // namespace halvane::SevenInEightPacking
