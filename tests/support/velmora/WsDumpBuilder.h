#pragma once

// Builds Wavestation single-item dumps for tests, field by field, the way the synthesizer packs them:
// every data byte as two message bytes, low nibble first; a checksum byte (the sum of the data nibbles
// modulo 128) and F7 at the end. Positions are the message positions of the dump tables, counted
// from 1 (F0 is position 1), so a test reads like the layout it exercises.

#include "support/common/HexBytes.h"

#include <QByteArray>

#include <QList>

#include <initializer_list>
#include <utility>

namespace wstest {

using testsupport::bytes;

// One note offset of a micro-tune dump: user scale 0..11, note 0 (C) .. 11 (B), offset -99..99.
struct TuneOffset {
    int scale;
    int note;
    int offset;
};
// A 297-byte micro-tune dump (function 5A) with the given offsets, every other one 0: each offset
// byte (a negative one as offset + 256) as two nibbles, low first, from position 6.
QByteArray microTuneDump(std::initializer_list<TuneOffset> offsets, int channel = 0);

// A system setup dump (function 51) of `length` bytes, F0 42 30 28 51 .. F7, whose nibble at message
// position p (F0 is position 1) is given by `nibbles`; every other data nibble is 0.
QByteArray systemSetupDump(const QList<std::pair<int, int>>& nibbles, int length = 74);

class WsDumpBuilder {
public:
    // An 861-byte patch dump (function 40) or a 371-byte performance dump (function 49), all data 0.
    static WsDumpBuilder patch(int bankCode = 0, int number = 0, int channel = 0);
    static WsDumpBuilder performance(int bankCode = 0, int number = 0, int channel = 0);
    // A 29828-byte patch bank dump (function 4C) or an 18108-byte performance bank dump (function 4D),
    // all data 0: the items one after another, each laid out as in its single dump.
    static WsDumpBuilder patchBank(int bankCode = 0, int channel = 0);
    static WsDumpBuilder performanceBank(int bankCode = 0, int channel = 0);

    // Message position in a bank dump of position `pos` of item `item`'s single dump (a bank has no
    // number byte, so its items start one position earlier).
    static int inPatchBank(int item, int pos) { return pos - 1 + 852 * item; }
    static int inPerformanceBank(int item, int pos) { return pos - 1 + 362 * item; }

    // Message position of field r of oscillator k (0 = A .. 3 = D), and of field o of part k (0 .. 7).
    static int oscillator(int k, int r) { return 188 + 168 * k + r; }
    static int part(int k, int o) { return 82 + 36 * k + o; }
    // Message position of data byte i of a performance's effect block (its low nibble).
    static int effectByte(int i) { return 40 + 2 * i; }

    WsDumpBuilder& raw(int pos, int value);      // the message byte itself
    WsDumpBuilder& nibble(int pos, int value);   // 0 .. F into one message byte
    WsDumpBuilder& byte(int pos, int value);     // data byte 0 .. 255 (or -128 .. -1) at pos, pos + 1
    WsDumpBuilder& word(int pos, int value);     // 16 bits, high byte at pos, low byte at pos + 2
    WsDumpBuilder& name(const QByteArray& text); // byte fields from position 8, one per character

    QByteArray message() const;

private:
    WsDumpBuilder(int function, int bankCode, int number, int channel, int length);
    QByteArray bytes_;
    int firstData_ = 8; // message position of the first data nibble
};

} // namespace wstest
