#pragma once

#include <QByteArray>

namespace halvane {

// The unsigned value of byte `offset` of `bytes`; 0 before its start and beyond its end, so that a
// short or damaged record reads as zeros instead of past its end.
inline int X3ByteOrZero(const QByteArray& bytes, qsizetype offset) {
    return offset >= 0 && offset < bytes.size() ? quint8(bytes[offset]) : 0;
}

} // namespace halvane
