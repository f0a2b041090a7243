/*
 * A start stores its target; begun on channel 2, it ends there even if now says 5.
 */
#include "velmora/midi/HeldMessage.h"

namespace velmora {

MessageTarget HeldMessage::start(MessageTarget now) {
    *this = {true, now.channel, now.data1};
    return now;
}

MessageTarget HeldMessage::carryOn(MessageTarget now) {
    return held ? MessageTarget{channel, data1} : start(now);
}

MessageTarget HeldMessage::end(MessageTarget now) {
    // Copied first, because forget() resets the fields.
    const MessageTarget target = held ? MessageTarget{channel, data1} : now;
    forget();
    return target;
}

} // namespace velmora
