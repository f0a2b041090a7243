#include "platform/midi/MidiBackend.h"

#include "platform/midi/AlsaBackend.h"
#include "platform/midi/PacedSender.h"
#include "platform/midi/WirePacer.h"

#include <algorithm>

namespace MidiioLib {

namespace {
std::unique_ptr<MidiBackend>& activeBackend() {
    static std::unique_ptr<MidiBackend> backend;
    return backend;
}
} // namespace

void InputConnection::takeSysexPiece(const QByteArray& piece, const MessageSink& deliver) {
    // A piece comes off the cable once its last byte has crossed, each byte before it a byte's
    // time earlier: a message began as many bytes' time before now as the piece holds from its
    // first byte on. One begun in an earlier piece began when that piece said.
    const int64_t now = steadyMicros();
    const auto beganAt = [&](qsizetype offset) {
        return now - kWireMicrosPerByte * int64_t(piece.size() - std::max<qsizetype>(offset, 0));
    };
    qsizetype offset = -m_reassembler.unfinishedSize();
    for (const QByteArray& whole : m_reassembler.feed(piece)) {
        MidiMessage message;
        message.status = 0xF0;
        message.sysex = whole;
        message.beganMicros = offset < 0 && m_openMessageBegan >= 0 ? m_openMessageBegan : beganAt(offset);
        offset += whole.size();
        if (deliver) deliver(message);
    }
    const qsizetype unfinished = m_reassembler.unfinishedBytesFed();
    // Every byte the open message holds came with this piece: it began here.
    const qsizetype arrived = m_reassembler.unfinishedSize();
    const bool beganWithThisPiece = unfinished > 0 && unfinished == arrived;
    if (beganWithThisPiece) m_openMessageBegan = beganAt(piece.size() - arrived);
    if (m_arrivalSink) m_arrivalSink(m_reassembler.unfinishedHead(kArrivingHeadBytes), arrived, beganWithThisPiece);
    if (unfinished > 0 && m_progressSink) m_progressSink(unfinished);
}

MidiBackend& midiBackend() {
    auto& backend = activeBackend();
    if (!backend) backend = std::make_unique<AlsaBackend>();
    return *backend;
}

void installMidiBackend(std::unique_ptr<MidiBackend> backend) {
    // Connections opened through the previous backend own what they use, so they stay safe
    // (and keep working) after it is gone.
    activeBackend() = std::move(backend);
}

} // namespace MidiioLib
