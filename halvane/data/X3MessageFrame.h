#pragma once

#include <QByteArray>
#include <cstdint>

// What every X3 System Exclusive message starts with, and how its two-byte fields travel: shared by
// the dumps and the message builders.
namespace halvane {

// A parameter number or value as it travels: its low 7 bits, then its high bits.
struct X3TwoByteField {
    uint8_t low = 0;
    uint8_t high = 0;

    // Any value as a 14-bit two's complement number: 300 is 2C 02, -1 is 7F 7F, -128 is 00 7F.
    static X3TwoByteField fromValue(int value);
    // The value the two bytes carry, -8192..8191.
    int value() const;
    bool operator==(const X3TwoByteField&) const = default;
};

// F0 42 3g 35. Only the low four bits of the channel are used: the header's channel byte must
// stay a data byte and name one of the 16 channels.
QByteArray X3SysexHeader(int globalChannel);

} // namespace halvane
