/*
 * Paces queued MIDI output by one moving time, m_wireFreeAt, the moment the booked bytes are
 * through. Pushing only queues; takeDue hands items out, moves that time on and notes when each
 * message ends, and takeMessagesLeft later reports those ends as time passes. The caller passes in
 * the clock value, so nothing here waits or sets a timer.
 */
#include "platform/midi/WirePacer.h"

#include <algorithm>

namespace MidiioLib {

namespace {
// How many bytes a short message with this status takes on the wire; 0 when it is none.
int shortMessageLength(uint8_t status) {
    if (status < 0x80 || status == 0xF0 || status == 0xF7) return 0;
    if (status < 0xF0) {
        const uint8_t kind = status & 0xF0;
        return kind == 0xC0 || kind == 0xD0 ? 2 : 3; // program change, channel pressure
    }
    switch (status) {
    case 0xF2: // song position
        return 3;
    case 0xF1: // time code quarter frame
    case 0xF3: // song select
        return 2;
    default: // tune request, real-time bytes, undefined system common
        return 1;
    }
}
} // namespace

QByteArray shortMessageBytes(uint8_t status, uint8_t data1, uint8_t data2) {
    const char all[3] = {char(status), char(data1 & 0x7F), char(data2 & 0x7F)};
    return QByteArray(all, shortMessageLength(status));
}

QList<QByteArray> sysexChunks(const QByteArray& message, int maxBytes) {
    QList<QByteArray> chunks;
    // At least 1, since a step of zero or less would keep the loop from finishing.
    const qsizetype step = std::max(1, maxBytes);
    for (qsizetype at = 0; at < message.size(); at += step)
        chunks.append(message.mid(at, step));
    return chunks;
}

void WirePacer::pushSysex(const QByteArray& wholeMessage) {
    const QList<QByteArray> chunks = sysexChunks(wholeMessage);
    // 600 bytes queue as 256, 256 and 88; only the last piece ends the message, so it counts once.
    for (qsizetype i = 0; i < chunks.size(); ++i)
        m_queue.push_back({{chunks[i], true}, i + 1 == chunks.size()});
    m_queuedBytes += wholeMessage.size();
}

void WirePacer::pushShort(const QByteArray& bytes) {
    // An empty item would count as a message that left without putting a byte on the wire.
    if (bytes.isEmpty()) return;
    m_queue.push_back({{bytes, false}, true});
    m_queuedBytes += bytes.size();
}

void WirePacer::freeFrom(int64_t nowMicros) {
    if (m_queue.empty()) m_wireFreeAt = std::max(m_wireFreeAt, nowMicros);
}

std::vector<WireItem> WirePacer::takeDue(int64_t nowMicros) {
    std::vector<WireItem> due;
    while (!m_queue.empty() && m_wireFreeAt <= nowMicros) {
        Queued next = std::move(m_queue.front());
        m_queue.pop_front();
        // A late timer must not let an output's following items catch up: the wire time starts now.
        const int64_t start = m_keepsTheSchedule ? m_wireFreeAt : std::max(m_wireFreeAt, nowMicros);
        // Taken at 1000 with the wire free since 0, a 3-byte message books 1000 to 1960 and the
        // next item waits; on the kept schedule it books 0 to 960, and the next goes in this same
        // call.
        m_wireFreeAt = start + kWireMicrosPerByte * next.item.bytes.size();
        m_queuedBytes -= next.item.bytes.size();
        m_insideSysex = next.item.sysexChunk && !next.endsMessage;
        if (next.endsMessage) m_messageEnds.push_back(m_wireFreeAt);
        due.push_back(std::move(next.item));
    }
    return due;
}

int WirePacer::takeMessagesLeft(int64_t nowMicros) {
    int left = 0;
    m_lastTakenLeft.clear();
    while (!m_messageEnds.empty() && m_messageEnds.front() <= nowMicros) {
        m_lastMessageLeft = m_messageEnds.front();
        m_lastTakenLeft.push_back(m_lastMessageLeft);
        m_messageEnds.pop_front();
        ++left;
    }
    return left;
}

int WirePacer::takeMessagesCarriedAtOnce(int64_t nowMicros) {
    // Capping the ends at now makes the call below count all of them.
    for (int64_t& end : m_messageEnds)
        end = std::min(end, nowMicros);
    m_wireFreeAt = std::min(m_wireFreeAt, nowMicros);
    return takeMessagesLeft(nowMicros);
}

int64_t WirePacer::microsUntilAllLeft(int64_t nowMicros) const {
    // Comparing first keeps the initial INT64_MIN out of the subtraction, which could overflow.
    const int64_t onTheWire = m_wireFreeAt > nowMicros ? m_wireFreeAt - nowMicros : 0;
    return onTheWire + kWireMicrosPerByte * m_queuedBytes;
}

int WirePacer::clear() {
    // A message has one ending item, so this counts a half-taken message too.
    const auto ends = std::ranges::count_if(m_queue, [](const Queued& queued) { return queued.endsMessage; });
    m_queue.clear();
    m_queuedBytes = 0;
    m_insideSysex = false;
    return int(ends);
}

} // namespace MidiioLib
