/*
 * Builds Wavestation dumps as zero-filled messages of a fixed length and then overwrites single
 * fields. The setters take positions counted from 1 and all end in raw(), which turns them into
 * offsets; message() adds the checksum to a copy, so a builder can be edited further and read
 * again. The two free functions at the end fill their dumps directly, without the builder.
 */
#include "support/velmora/WsDumpBuilder.h"

namespace wstest {

namespace {
constexpr int FirstDataPosition = 8;
}

WsDumpBuilder::WsDumpBuilder(int function, int bankCode, int number, int channel, int length)
    : bytes_(length, '\0') {
    bytes_[0] = char(0xF0);
    bytes_[1] = char(0x42);
    bytes_[2] = char(0x30 + channel);
    bytes_[3] = char(0x28);
    bytes_[4] = char(function);
    bytes_[5] = char(bankCode);
    // In a bank dump this offset already holds the first data nibble; the bank factories pass 0,
    // so it stays blank data.
    bytes_[6] = char(number);
    bytes_[length - 1] = char(0xF7);
}

WsDumpBuilder WsDumpBuilder::patch(int bankCode, int number, int channel) {
    return WsDumpBuilder(0x40, bankCode, number, channel, 861);
}

WsDumpBuilder WsDumpBuilder::performance(int bankCode, int number, int channel) {
    return WsDumpBuilder(0x49, bankCode, number, channel, 371);
}

WsDumpBuilder WsDumpBuilder::patchBank(int bankCode, int channel) {
    WsDumpBuilder bank(0x4C, bankCode, 0, channel, 29828);
    // Banks have no number byte, so their checksum has to start one position earlier than a single
    // item's.
    bank.firstData_ = 7;
    return bank;
}

WsDumpBuilder WsDumpBuilder::performanceBank(int bankCode, int channel) {
    WsDumpBuilder bank(0x4D, bankCode, 0, channel, 18108);
    bank.firstData_ = 7;
    return bank;
}

WsDumpBuilder& WsDumpBuilder::raw(int pos, int value) {
    bytes_[pos - 1] = char(value);
    return *this;
}

WsDumpBuilder& WsDumpBuilder::nibble(int pos, int value) {
    return raw(pos, value & 0x0F);
}

WsDumpBuilder& WsDumpBuilder::byte(int pos, int value) {
    nibble(pos, value);
    return nibble(pos + 1, (value >> 4) & 0x0F);
}

// The bytes go high first but each one's nibbles low first: 0x1234 is stored as 02 01 04 03.
WsDumpBuilder& WsDumpBuilder::word(int pos, int value) {
    byte(pos, (value >> 8) & 0xFF);
    return byte(pos + 2, value & 0xFF);
}

WsDumpBuilder& WsDumpBuilder::name(const QByteArray& text) {
    // Nothing is padded: characters after the text keep what they held, 0 in a new dump.
    for (int c = 0; c < text.size(); ++c)
        byte(FirstDataPosition + 2 * c, static_cast<quint8>(text[c]));
    return *this;
}

QByteArray WsDumpBuilder::message() const {
    QByteArray out = bytes_;
    const int checksumIndex = int(out.size()) - 2;
    int sum = 0;
    // Position 8 is offset 7, and position 7 of a bank is offset 6. The sum stops before the
    // checksum byte itself.
    for (int i = firstData_ - 1; i < checksumIndex; ++i)
        sum += static_cast<quint8>(out[i]);
    out[checksumIndex] = char(sum % 128);
    return out;
}

QByteArray microTuneDump(std::initializer_list<TuneOffset> offsets, int channel) {
    QByteArray out(297, '\0');
    out[0] = char(0xF0);
    out[1] = char(0x42);
    out[2] = char(0x30 + channel);
    out[3] = char(0x28);
    out[4] = char(0x5A);
    out[296] = char(0xF7);
    for (const TuneOffset& t : offsets) {
        // For example -99 is stored as 157, hex 9D, which gives the bytes 0D 09.
        const int stored = t.offset < 0 ? t.offset + 256 : t.offset;
        const int at = 5 + 24 * t.scale + 2 * t.note; // position 6 is offset 5
        out[at] = char(stored & 0x0F);
        out[at + 1] = char(stored >> 4);
    }
    return out;
}

QByteArray systemSetupDump(const QList<std::pair<int, int>>& nibbles, int length) {
    QByteArray message(length, '\0');
    message[0] = char(0xF0);
    message[1] = char(0x42);
    message[2] = char(0x30);
    message[3] = char(0x28);
    message[4] = char(0x51);
    for (const auto& [position, value] : nibbles)
        if (position <= length) message[position - 1] = char(value);
    // Written after the nibbles, so F7 stands even if one of them names the last position.
    message[length - 1] = char(0xF7);
    return message;
}

} // namespace wstest
