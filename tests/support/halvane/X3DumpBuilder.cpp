/*
 * Packs 8-bit data into 7-bit groups, frames it as a dump and reverses the packing. It also
 * supplies repeatable test bytes and normalizes records for comparison with edited ones. Both dump
 * builders share one framing path, the card names variant only inserting its count.
 */
#include "support/halvane/X3DumpBuilder.h"

namespace x3test {

QByteArray referencePack(const QByteArray& data) {
    const qsizetype n = data.size();
    // Each full group of 7 takes 8 bytes, and a remainder takes one more than its length: 164
    // bytes make 23 groups and 3 left over, so 184 + 4 = 188.
    const qsizetype size = 8 * (n / 7) + (n % 7 == 0 ? 0 : n % 7 + 1);
    QByteArray packed(size, '\0');
    for (qsizetype i = 0; i < n; ++i) {
        const quint8 byte = static_cast<quint8>(data[i]);
        const qsizetype group = 8 * (i / 7);
        packed[group] = static_cast<char>(static_cast<quint8>(packed[group]) | ((byte >> 7) << (i % 7)));
        packed[group + 1 + i % 7] = static_cast<char>(byte & 0x7F);
    }
    return packed;
}

QByteArray referenceUnpack(const QByteArray& packed) {
    QByteArray data;
    for (qsizetype j = 0; j < packed.size(); ++j) {
        // Every eighth position holds the high bits of the bytes after it, so it yields no data
        // itself.
        if (j % 8 == 0) continue;
        const quint8 high = static_cast<quint8>(packed[j - j % 8]);
        const int bit = static_cast<int>(j % 8) - 1;
        data.append(
            static_cast<char>((static_cast<quint8>(packed[j]) & 0x7F) + (((high >> bit) & 1) ? 0x80 : 0)));
    }
    return data;
}

QByteArray buildDump(int function, bool zeroByte, const QByteArray& data, int globalChannel) {
    QByteArray dump = QByteArray::fromHex("F04200");
    dump[2] = static_cast<char>(0x30 + globalChannel);
    dump.append(char(0x35)).append(static_cast<char>(function));
    if (zeroByte) dump.append('\0');
    return dump + referencePack(data) + QByteArray(1, char(0xF7));
}

QByteArray buildCardNamesDump(int function, int count, const QByteArray& names, int globalChannel) {
    QByteArray dump = buildDump(function, true, names, globalChannel);
    // Index 6 is just past the six header bytes, so the count stays outside the packed data.
    dump.insert(6, static_cast<char>(count));
    return dump;
}

QByteArray patternBytes(qsizetype length, int seed) {
    QByteArray bytes(length, '\0');
    quint32 state = 2463534242u + static_cast<quint32>(seed);
    for (qsizetype i = 0; i < length; ++i) {
        // A state of 0 would stay 0 through these shifts, hence the large nonzero start value.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        bytes[i] = static_cast<char>(state & 0xFF);
    }
    return bytes;
}

} // namespace x3test

namespace x3test {

QByteArray asEdited(QByteArray record) {
    if (record.size() == 136) {
        record[10] = char(0x04);
        for (int timbre = 0; timbre < 8; ++timbre) {
            // Offsets count from 0. Eight blocks of 12 from 40 end at 136, exactly the record's
            // length.
            const qsizetype block = 40 + 12 * timbre;
            const int pan = quint8(record[block + 4]);
            if (pan > 64)
                record[block + 4] = char(255);
            else if (pan > 31)
                record[block + 4] = char(31);
            record[block + 11] = char(quint8(record[block + 11]) & 0x3F);
        }
        return record;
    }
    if (record.size() != 164) return record;
    const bool drums = quint8(record[10]) == 2;
    for (const int low : {12, 15}) {
        const int bank = low + 1;
        if (drums) {
            record[bank] = 0;
            if (quint8(record[low]) > 15) record[low] = char(15);
        } else if (quint8(record[bank]) >= 2) {
            // Banks 0 and 1 stay as they are. The unsigned reading makes bytes from 80 hex up
            // count as large, not negative.
            record[bank] = char(16);
        }
    }
    record[134] = 0;
    return record;
}

} // namespace x3test
