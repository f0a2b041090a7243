/*
 * Scans raw bytes without keeping state; isOneWholeSysex tests the F0 and leaves the rest to
 * isSysexRestUpToEnd, while holdsOnlyWholeSysex walks a run of messages itself.
 */
#include "platform/midi/WholeSysex.h"

namespace MidiioLib {

namespace {
constexpr unsigned char kFirstStatusByte = 0x80;

// char may be signed, so without the cast F7 could read as -9 and match neither constant.
unsigned char byteAt(const QByteArray& bytes, qsizetype at) {
    return static_cast<unsigned char>(bytes[at]);
}
} // namespace

bool isSysexRestUpToEnd(const QByteArray& bytes, qsizetype from) {
    // The range test stands before the byte reads, so empty bytes are never indexed.
    if (from < 0 || from >= bytes.size() || byteAt(bytes, bytes.size() - 1) != kSysexEnd) return false;
    for (qsizetype at = from; at < bytes.size() - 1; ++at)
        if (byteAt(bytes, at) >= kFirstStatusByte) return false;
    return true;
}

bool isOneWholeSysex(const QByteArray& bytes) {
    return bytes.size() >= 2 && byteAt(bytes, 0) == kSysexStart && isSysexRestUpToEnd(bytes, 1);
}

bool holdsOnlyWholeSysex(const QByteArray& bytes) {
    if (bytes.isEmpty() || byteAt(bytes, 0) != kSysexStart || byteAt(bytes, bytes.size() - 1) != kSysexEnd)
        return false;
    bool inMessage = false;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == kSysexStart) {
            if (inMessage) return false; // the message before it never ends
            inMessage = true;
        } else if (byte == kSysexEnd) {
            inMessage = false;
        } else if (inMessage && byte >= kFirstStatusByte) {
            return false;
        }
    }
    // The last byte is F7, so no message is still open here.
    return true;
}

} // namespace MidiioLib
