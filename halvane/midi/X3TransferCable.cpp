#include "halvane/midi/X3Transfers.h"

#include "halvane/State.h"
#include "halvane/midi/ReceivePath.h"
#include "halvane/midi/X3Ports.h"
#include "halvane/midi/X3TransferRuns.h"
#include "platform/midi/CableTimer.h"

#include <QTimer>

#include <array>
#include <utility>

// The cable's timers: each spacing and limit of a transfer counts from when its message has left on
// the cable (MidiioLib::CableTimer), and a limit that waits for the X3's answer waits while the X3's
// own message arrives.
namespace halvane {

X3PacedStep::X3PacedStep()
    : m_newestMessage(X3Output().lastMessageNumber()), m_heldSends(state().X3HeldSends.size()) {}

bool X3PacedStep::handedSomething() const {
    return X3Output().lastMessageNumber() != m_newestMessage || state().X3HeldSends.size() > m_heldSends;
}

void startAfterStep(MidiioLib::CableTimer& timer, const X3PacedStep& step, std::function<void()> dropped) {
    if (step.handedSomething())
        timer.startWhenLeft(X3Output(), std::move(dropped));
    else
        timer.startFromNow();
}

// ---- Limits that wait for the X3's answer (the handshake's watchdog, the pull's reply limit)
//
// Each starts when its request has left on the cable, and bears with the X3 talking by the
// platform's rule (AnswerLimitHold): a message the X3 began before then, or one begun afterwards
// that can be the answer, keeps it from running out, and after that message's last byte it counts
// its whole span again.
namespace {

// Whether a message whose first bytes are `head` can be the answer `limit` waits for.
bool canBeTheAnswer(const MidiioLib::CableTimer* limit, const QByteArray& head) {
    constexpr qsizetype kUniversalOffset = 1, kSubIdOffset = 3, kReplyIdOffset = 4;
    constexpr char kUniversal = 0x7E, kGeneralInformation = 0x06, kIdentityReply = 0x02;
    constexpr char kKorg = 0x42;
    X3TransferTimers& timers = x3TransferTimers();
    if (limit == timers.handshakeWatchdog) {
        if (head.size() <= kUniversalOffset) return true;
        if (head[kUniversalOffset] != kUniversal) return false;
        if (head.size() <= kReplyIdOffset) return true;
        return head[kSubIdOffset] == kGeneralInformation && head[kReplyIdOffset] == kIdentityReply;
    }
    if (limit == timers.pullReplyLimit) {
        if (head.size() <= kUniversalOffset) return true;
        if (head[kUniversalOffset] != kKorg) return false;
        if (head.size() <= kX3FunctionOffset) return true;
        const quint8 function = quint8(head[kX3FunctionOffset]);
        return function == (pullingPrograms() ? X3ProgramDump::Function : X3CombinationDump::Function);
    }
    return false;
}

MidiioLib::MayBeTheAnswer answerOf(const MidiioLib::CableTimer* limit) {
    return [limit](const QByteArray& head) { return canBeTheAnswer(limit, head); };
}

} // namespace

bool answerLimitHeld(MidiioLib::CableTimer& limit) {
    return limit.ranOutHeld(X3SysexInput(), answerOf(&limit));
}

void answerLimitsSeeTheCable() {
    const X3TransferTimers& timers = x3TransferTimers();
    for (MidiioLib::CableTimer* limit : {timers.handshakeWatchdog, timers.pullReplyLimit})
        limit->seeTheCable(X3SysexInput(), answerOf(limit));
}

} // namespace halvane
