#include "platform/midi/AnswerLimitHold.h"

#include "platform/midi/MidiPorts.h"
#include "platform/midi/WirePacer.h"

#include <algorithm>

namespace MidiioLib {

namespace {
// Two messages sent one after the other begin within a few bytes' time of each other.
constexpr int64_t BackToBackMicros = 16 * kWireMicrosPerByte;

bool sentBackToBack(int64_t firstEndedMicros, int64_t secondBeganMicros) {
    return firstEndedMicros >= 0 && secondBeganMicros - firstEndedMicros <= BackToBackMicros;
}
} // namespace

std::optional<ArrivingMessage> arrivingMessage(const MIDIInput& input) {
    if (!input.messageArriving()) return std::nullopt;
    return ArrivingMessage{input.arrivingMessageBeganMicros(), input.arrivingMessageHead(),
                           input.previousMessageBeganMicros(), input.previousMessageEndedMicros()};
}

void AnswerLimitHold::requestLeft(int64_t micros) {
    m_requestLeft = micros;
    m_heldBy.reset();
    m_queuedBehind.reset();
}

void AnswerLimitHold::forget() {
    m_requestLeft.reset();
    m_heldBy.reset();
    m_queuedBehind.reset();
}

bool AnswerLimitHold::queuesBehind(const ArrivingMessage& arriving) const {
    if (beganBeforeTheRequestLeft(arriving.beganMicros)) return true;
    if (!m_queuedBehind) return false;
    // Seen again as more of it comes, or the next one sent right behind it.
    return arriving.beganMicros == *m_queuedBehind ||
           (arriving.previousBeganMicros == *m_queuedBehind &&
            sentBackToBack(arriving.previousEndedMicros, arriving.beganMicros));
}

AnswerLimitHold::Change AnswerLimitHold::see(const std::optional<ArrivingMessage>& arriving,
                                             const MayBeTheAnswer& mayBeTheAnswer) {
    if (!m_requestLeft) return Change::None;
    // The answer queues behind a message begun before the request left; one begun since may be the
    // answer itself. A message is known by when it began.
    const bool queued = arriving && queuesBehind(*arriving);
    if (queued) m_queuedBehind = arriving->beganMicros;
    if (queued || (arriving && mayBeTheAnswer(arriving->head))) {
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
    const bool queued = !requestLeftMicros || beganMicros < *requestLeftMicros || sentBackToBack(m_until, beganMicros);
    if (queued) m_until = endedMicros;
    return queued;
}

} // namespace MidiioLib
