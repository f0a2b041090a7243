/*
 * Builds a bank message in a zero-filled buffer: a factory sizes it and writes the SysEx frame,
 * then chained setters turn set and part indexes into positions and store values through byte()
 * and raw(). Callers keep the indexes in range.
 */
#include "support/velmora/MultisetBankBuilder.h"

namespace wstest {

MultisetBankBuilder::MultisetBankBuilder(int function, int channel, int length) : bytes_(length, '\0') {
    bytes_[0] = char(0xF0);
    bytes_[1] = char(0x42);
    bytes_[2] = char(0x30 + channel);
    bytes_[3] = char(0x28);
    bytes_[4] = char(function);
    bytes_[length - 1] = char(0xF7);
}

MultisetBankBuilder MultisetBankBuilder::adOrEx(int channel, int function) {
    return MultisetBankBuilder(function, channel, 2761);
}

MultisetBankBuilder MultisetBankBuilder::sr(int channel) {
    MultisetBankBuilder bank(0x62, channel, 7563);
    for (int set = 0; set < 32; ++set)
        bank.name(set, QByteArray(16, ' '));
    return bank;
}

MultisetBankBuilder& MultisetBankBuilder::raw(int pos, int value) {
    bytes_[pos - 1] = char(value);
    return *this;
}

// 200 (C8) at position 6 puts 08 in bytes_[5] and 0C in bytes_[6].
MultisetBankBuilder& MultisetBankBuilder::byte(int pos, int value) {
    raw(pos, value & 0x0F);
    return raw(pos + 1, (value >> 4) & 0x0F);
}

MultisetBankBuilder& MultisetBankBuilder::fxChannel(int set, int channelByte) {
    return byte(record(set), channelByte);
}

MultisetBankBuilder& MultisetBankBuilder::part(int set, int k, int play, int bankCode, int performance, int level) {
    // Play and bank code take one message byte each; p + 1 and p + 3 keep what they held.
    const int p = part(set, k);
    raw(p, play);
    raw(p + 2, bankCode);
    byte(p + 4, performance);
    return byte(p + 6, level);
}

MultisetBankBuilder& MultisetBankBuilder::routing(int set, int k, int value) {
    // The tables start at 6536, past the 2761 bytes of an adOrEx() bank, so this needs an sr()
    // bank.
    return byte(routingTable(set) + 2 * k, value);
}

MultisetBankBuilder& MultisetBankBuilder::name(int set, const QByteArray& characters) {
    for (int i = 0; i < characters.size(); ++i)
        byte(nameSlot(set) + 2 * i, static_cast<quint8>(characters[i]));
    return *this;
}

MultisetBankBuilder& MultisetBankBuilder::effectByte(int set, int i, int value) {
    // Byte 20 ends at record + 43, right before part 0.
    return byte(record(set) + 2 + 2 * i, value);
}

} // namespace wstest
