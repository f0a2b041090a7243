/*
 * Builds the four bytes that start a message, and converts numbers to and from the pair of
 * seven-bit bytes that carry them.
 */
#include "halvane/data/X3MessageFrame.h"

namespace halvane {

namespace {

constexpr char kSysexStart = char(0xF0);
constexpr char kKorgId = 0x42;
constexpr int kFormatAndChannel = 0x30;
constexpr char kX3Model = 0x35;

} // namespace

X3TwoByteField X3TwoByteField::fromValue(int value) {
    const unsigned bits = unsigned(value) & 0x3FFFu;
    return {uint8_t(bits & 0x7Fu), uint8_t(bits >> 7)};
}

int X3TwoByteField::value() const {
    constexpr int kSignBit = 0x2000, kRange = 0x4000;
    // 7F 7F joins to 16383; that is not below 8192, so 16384 comes off and -1 remains.
    const int bits = (low & 0x7F) | (high & 0x7F) << 7;
    return bits >= kSignBit ? bits - kRange : bits;
}

QByteArray X3SysexHeader(int globalChannel) {
    QByteArray header;
    header.append(kSysexStart);
    header.append(kKorgId);
    header.append(char(kFormatAndChannel | (globalChannel & 0x0F)));
    header.append(kX3Model);
    return header;
}

} // namespace halvane
