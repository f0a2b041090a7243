#include "platform/midi/MidiBackend.h"

#include "platform/midi/AlsaBackend.h"

namespace MidiioLib {

namespace {
std::unique_ptr<MidiBackend>& activeBackend() {
    static std::unique_ptr<MidiBackend> backend;
    return backend;
}
} // namespace

void InputConnection::takeSysexPiece(const QByteArray& piece, const MessageSink& deliver) {
    for (const QByteArray& whole : m_reassembler.feed(piece)) {
        MidiMessage message;
        message.status = 0xF0;
        message.sysex = whole;
        if (deliver) deliver(message);
    }
    const qsizetype unfinished = m_reassembler.unfinishedBytesFed();
    // Every byte the open message holds came with this piece: it began here.
    const qsizetype arrived = m_reassembler.unfinishedSize();
    const bool beganWithThisPiece = unfinished > 0 && unfinished == arrived;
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
