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

// A piece comes off the cable only once its bytes have crossed it: a message began as many bytes'
// time before the piece arrived as the piece holds from its F0 on. One that began in an earlier
// piece keeps the time it was given there. A limit waiting on the synthesizer compares it with the
// moment its request left.
void InputConnection::takeSysexPiece(const QByteArray& piece, const MessageSink& deliver, int64_t arrivedMicros,
                                     bool crossedACable) {
    const int64_t microsPerByte = crossedACable ? kWireMicrosPerByte : 0;
    const auto beganAt = [&](qsizetype start) {
        return arrivedMicros - microsPerByte * int64_t(piece.size() - start);
    };
    // Nothing came for longer than a live message can pause: the open one was cut on the far side,
    // and these bytes do not continue it.
    if (m_reassembler.inMessage() && beganAt(0) - m_lastByte > kSilentMessageCutMicros) m_reassembler.reset();
    const QList<QByteArray> complete = m_reassembler.feed(piece);
    const QList<qsizetype>& starts = m_reassembler.completedStarts();
    m_lastByte = arrivedMicros;
    for (qsizetype i = 0; i < complete.size(); ++i) {
        MidiMessage message;
        message.status = 0xF0;
        message.sysex = complete[i];
        message.beganMicros = starts[i] < 0 ? m_unfinishedBegan : beganAt(starts[i]);
        m_previousBegan = message.beganMicros;
        m_previousEnded = std::min(arrivedMicros, message.beganMicros + microsPerByte * int64_t(message.sysex.size()));
        if (deliver) deliver(message);
    }
    if (m_reassembler.unfinishedStart() >= 0) m_unfinishedBegan = beganAt(m_reassembler.unfinishedStart());
    tellArrival();
    const qsizetype unfinished = m_reassembler.unfinishedBytesFed();
    if (unfinished > 0 && m_progressSink) m_progressSink(unfinished);
}

void InputConnection::takeWholeMessage(const MidiMessage& message, const MessageSink& deliver,
                                       int64_t arrivedMicros) {
    const bool endsOne = m_reassembler.inMessage() && endsAnOpenSysex(message.status);
    if (endsOne || message.isSysex()) {
        m_reassembler.reset();
        m_lastByte = arrivedMicros;
        if (message.isSysex()) {
            m_previousBegan = message.beganMicros < 0 ? arrivedMicros : message.beganMicros;
            m_previousEnded = arrivedMicros;
        }
        tellArrival();
    }
    if (!deliver) return;
    MidiMessage dated = message;
    // Handed over whole, it began as it came.
    if (dated.beganMicros < 0) dated.beganMicros = arrivedMicros;
    deliver(dated);
}

bool InputConnection::cutSilentMessage(int64_t nowMicros) {
    if (!m_reassembler.inMessage() || nowMicros - m_lastByte <= kSilentMessageCutMicros) return false;
    m_reassembler.reset();
    tellArrival();
    return true;
}

void InputConnection::tellArrival() const {
    if (m_arrivalSink)
        m_arrivalSink({m_reassembler.unfinishedHead(kArrivingHeadBytes), m_unfinishedBegan, m_lastByte,
                       m_previousBegan, m_previousEnded});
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
