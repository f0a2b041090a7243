#pragma once

// Builds multiset banks for tests from set values, the way the synthesizer packs them: every data
// byte as two message bytes, low nibble first. Positions count from 1 (F0 is position 1) as the bank
// layout does, so a test reads like the layout it exercises; all other bytes are 0.

#include <QByteArray>

namespace wstest {

class MultisetBankBuilder {
public:
    // A/D and EX: 2761 bytes, function 55 (an A/D file may carry 5E). SR: 7563 bytes, function 62,
    // every name slot 16 blanks.
    static MultisetBankBuilder adOrEx(int channel = 0, int function = 0x55);
    static MultisetBankBuilder sr(int channel = 0);

    // Position of multiset `set`'s record: 6 + 172 set, two further on from set 16.
    static int record(int set) { return (set < 16 ? 6 : 8) + 172 * set; }
    static int part(int set, int k) { return record(set) + 44 + 8 * k; }
    static int nameSlot(int set) { return 5512 + 32 * set; }
    static int routingTable(int set) { return 6536 + 32 * set; }

    MultisetBankBuilder& raw(int pos, int value);  // the message byte itself
    MultisetBankBuilder& byte(int pos, int value); // data byte 0 .. 255 at pos (low), pos + 1 (high)
    MultisetBankBuilder& fxChannel(int set, int channelByte);
    MultisetBankBuilder& part(int set, int k, int play, int bankCode, int performance, int level);
    MultisetBankBuilder& routing(int set, int k, int value);
    // Name characters from the slot's start; the rest of the slot stays as it is.
    MultisetBankBuilder& name(int set, const QByteArray& characters);
    // Data byte i (0 .. 20) of the set's effect block.
    MultisetBankBuilder& effectByte(int set, int i, int value);

    QByteArray message() const { return bytes_; }

private:
    MultisetBankBuilder(int function, int channel, int length);
    QByteArray bytes_;
};

} // namespace wstest
