/*
 * Converts 8-bit data to bytes that fit in seven bits and back. Each group of up to seven data
 * bytes is preceded by a byte collecting their top bits, the first data byte's in bit 0. The size
 * functions let pack and unpack reserve their output once.
 */
#include "halvane/data/SevenInEightPacking.h"

namespace halvane::SevenInEightPacking {

qsizetype packedSize(qsizetype dataLength) {
    if (dataLength <= 0) return 0;
    const qsizetype rest = dataLength % kGroupDataBytes;
    // A partial group still needs its own top-bits byte: 164 bytes are 23 groups and 3 over, 184 +
    // 4 = 188.
    return (dataLength / kGroupDataBytes) * kGroupPackedBytes + (rest == 0 ? 0 : rest + 1);
}

qsizetype unpackedSize(qsizetype packedLength) {
    if (packedLength <= 0) return 0;
    const qsizetype rest = packedLength % kGroupPackedBytes;
    return (packedLength / kGroupPackedBytes) * kGroupDataBytes + (rest == 0 ? 0 : rest - 1);
}

QByteArray pack(const QByteArray& data) {
    QByteArray packed;
    packed.reserve(packedSize(data.size()));
    for (qsizetype start = 0; start < data.size(); start += kGroupDataBytes) {
        const qsizetype count = qMin(kGroupDataBytes, data.size() - start);
        quint8 topBits = 0;
        for (qsizetype i = 0; i < count; ++i) {
            if (static_cast<quint8>(data[start + i]) & 0x80) topBits |= static_cast<quint8>(1u << i);
        }
        packed.append(static_cast<char>(topBits));
        for (qsizetype i = 0; i < count; ++i)
            packed.append(static_cast<char>(data[start + i] & 0x7F));
    }
    return packed;
}

QByteArray unpack(const QByteArray& packed) {
    QByteArray data;
    data.reserve(unpackedSize(packed.size()));
    for (qsizetype start = 0; start < packed.size(); start += kGroupPackedBytes) {
        const quint8 topBits = static_cast<quint8>(packed[start]);
        // A lone top-bits byte at the end gives a count of 0 and adds nothing, matching
        // unpackedSize.
        const qsizetype count = qMin(kGroupPackedBytes, packed.size() - start) - 1;
        for (qsizetype i = 0; i < count; ++i) {
            const quint8 low = static_cast<quint8>(packed[start + 1 + i]) & 0x7F;
            data.append(static_cast<char>(low | (((topBits >> i) & 1u) << 7)));
        }
    }
    return data;
}

// Empty input passes. unpack masks stray top bits silently, so they can only be noticed here.
bool hasOnlySevenBitBytes(const QByteArray& bytes) {
    for (const char byte : bytes) {
        if (static_cast<quint8>(byte) & 0x80) return false;
    }
    return true;
}

} // namespace halvane::SevenInEightPacking
