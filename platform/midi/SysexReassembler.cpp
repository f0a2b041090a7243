#include "platform/midi/SysexReassembler.h"

#include "platform/midi/WholeSysex.h"

namespace MidiioLib {

namespace {
constexpr unsigned char kFirstRealTime = 0xF8;
} // namespace

QList<QByteArray> SysexReassembler::feed(const QByteArray& piece) {
    QList<QByteArray> complete;
    m_completedStarts.clear();
    qsizetype heldBefore = m_pending.size(); // of the message still open after this piece
    qsizetype start = -1;                    // where in this piece the open message began
    for (qsizetype at = 0; at < piece.size(); ++at) {
        const char c = piece[at];
        const auto byte = static_cast<unsigned char>(c);
        if (byte == kSysexStart) {
            m_pending = QByteArray(1, c);
            heldBefore = 0;
            start = at;
            continue;
        }
        if (m_pending.isEmpty()) continue; // not inside a message: stray byte
        if (byte == kSysexEnd) {
            m_pending.append(c);
            complete.append(m_pending);
            m_completedStarts.append(start);
            m_pending.clear();
            heldBefore = 0;
        } else if (byte >= kFirstRealTime) {
            continue;
        } else if (byte & 0x80) {
            m_pending.clear();
            heldBefore = 0;
        } else if (m_pending.size() + 1 >= m_maxBytes) {
            // No room left for this byte and the closing F7.
            m_pending.clear();
            heldBefore = 0;
        } else {
            m_pending.append(c);
        }
    }
    m_unfinishedBytesFed = m_pending.size() - heldBefore;
    m_unfinishedStart = m_pending.isEmpty() ? -1 : start;
    return complete;
}

} // namespace MidiioLib
