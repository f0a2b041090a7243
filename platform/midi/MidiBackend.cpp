#include "platform/midi/MidiBackend.h"

#include "platform/midi/AlsaBackend.h"
#include "platform/midi/PacedSender.h"
#include "platform/midi/WirePacer.h"

namespace MidiioLib {

namespace {
std::unique_ptr<MidiBackend>& activeBackend() {
    static std::unique_ptr<MidiBackend> backend;
    return backend;
}
} // namespace

// A piece comes off the cable only once its bytes have crossed it: a message began as many bytes'
// time before the piece was taken as the piece holds from its F0 on. One that began in an earlier
// piece keeps the time it was given there. A limit waiting on the synthesizer compares it with the
// moment its request left.
void InputConnection::takeSysexPiece(const QByteArray& piece, const MessageSink& deliver,
                                     bool crossedACable) {
    const int64_t now = steadyMicros();
    const int64_t microsPerByte = crossedACable ? kWireMicrosPerByte : 0;
    const auto beganAt = [&](qsizetype start) { return now - microsPerByte * int64_t(piece.size() - start); };
    const QList<QByteArray> complete = m_reassembler.feed(piece);
    const QList<qsizetype>& starts = m_reassembler.completedStarts();
    for (qsizetype i = 0; i < complete.size(); ++i) {
        MidiMessage message;
        message.status = 0xF0;
        message.sysex = complete[i];
        message.beganMicros = starts[i] < 0 ? m_unfinishedBegan : beganAt(starts[i]);
        if (deliver) deliver(message);
    }
    if (m_reassembler.unfinishedStart() >= 0) m_unfinishedBegan = beganAt(m_reassembler.unfinishedStart());
    if (m_arrivalSink) m_arrivalSink(m_reassembler.unfinishedHead(kArrivingHeadBytes), m_unfinishedBegan);
    const qsizetype unfinished = m_reassembler.unfinishedBytesFed();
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
