#include "platform/midi/AnswerLimitHold.h"

#include "platform/midi/MidiPorts.h"
#include "platform/midi/WirePacer.h"

#include <algorithm>

namespace MidiioLib {

std::optional<ArrivingMessage> arrivingMessage(const MIDIInput& input) {
    if (!input.messageArriving()) return std::nullopt;
    return ArrivingMessage{input.arrivingMessageBeganMicros(), input.arrivingMessageHead()};
}

void AnswerLimitHold::requestLeft(int64_t micros) {
    m_requestLeft = micros;
    m_heldBy.reset();
}

void AnswerLimitHold::forget() {
    m_requestLeft.reset();
    m_heldBy.reset();
}

AnswerLimitHold::Change AnswerLimitHold::see(const std::optional<ArrivingMessage>& arriving,
                                             const MayBeTheAnswer& mayBeTheAnswer) {
    if (!m_requestLeft) return Change::None;
    // The answer queues behind a message begun before the request left; one begun since may be the
    // answer itself. A message is known by when it began.
    if (arriving && (beganBeforeTheRequestLeft(arriving->beganMicros) || mayBeTheAnswer(arriving->head))) {
        m_heldBy = arriving->beganMicros;
        return Change::Holds;
    }
    if (!m_heldBy) return Change::None;
    const bool sameMessage = arriving && arriving->beganMicros == *m_heldBy;
    m_heldBy.reset();
    return sameMessage ? Change::NotTheAnswer : Change::Ended;
}

int64_t messageEndMicros(int64_t beganMicros, int64_t bytes, int64_t nowMicros) {
    return std::min(nowMicros, beganMicros + bytes * kWireMicrosPerByte);
}

bool QueuedBehind::see(int64_t beganMicros, int64_t endedMicros, std::optional<int64_t> requestLeftMicros) {
    // Two messages sent one after the other begin within a few bytes' time of each other.
    constexpr int64_t BackToBackMicros = 16 * kWireMicrosPerByte;
    const bool backToBack = m_until >= 0 && beganMicros - m_until <= BackToBackMicros;
    const bool queued = !requestLeftMicros || beganMicros < *requestLeftMicros || backToBack;
    if (queued) m_until = endedMicros;
    return queued;
}

} // namespace MidiioLib
