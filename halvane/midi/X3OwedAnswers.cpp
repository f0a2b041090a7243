#include "halvane/midi/X3OwedAnswers.h"

#include "halvane/State.h"
#include "halvane/midi/CrossingEdits.h"
#include "halvane/midi/ReceivePath.h"
#include "halvane/midi/X3BankPullRun.h"
#include "halvane/midi/X3Gate.h"
#include "halvane/midi/X3Ports.h"
#include "halvane/midi/X3Senders.h"
#include "halvane/midi/X3TransferRuns.h"

#include <QTimer>

#include <utility>

// The answers the X3 still owes for requests of the current item made outside a pull, which a
// pull waits for before its first request.
namespace halvane {

// A request for the current item that went out while no pull ran is still owed its answer: a
// pull started meanwhile would take that answer for its first item, and every item after it one
// place on. The X3 answers in the order asked, so the pull begins once every answer owed came, or
// once the X3 had the pull's reply limit to give them after the last request left and its cable last
// carried anything (one it will never answer, in another mode, is forgotten then).
// One more answer is owed; its limit counts from when the request has left on the cable (now, for a
// request already on its way whose hand-over is past).
void oweAnAnswer(bool countFromNow) {
    HalvaneState::X3OwedAnswer& answer = state().CurrentAnswerOwed;
    ++answer.owed;
    const quint64 request = ++answer.requests;
    if (countFromNow) {
        answer.sinceLeft.start();
        return;
    }
    answer.sinceLeft.invalidate();
    MidiioLib::MIDIOutput& output = X3Output();
    // A request the output dropped is never answered: its limit runs out all the same.
    const auto countFromThen = [request] {
        HalvaneState::X3OwedAnswer& left = state().CurrentAnswerOwed;
        if (left.requests == request) left.sinceLeft.start();
    };
    output.whenLeft(output.lastMessageNumber(), &x3TransferTimers(), countFromThen, countFromThen);
}

bool anAnswerIsOwed() {
    HalvaneState::X3OwedAnswer& answer = state().CurrentAnswerOwed;
    if (answer.owed > 0 && answer.sinceLeft.isValid() && answer.sinceLeft.elapsed() >= kX3PullReplyLimitMs)
        answer.owed = 0;
    return answer.owed > 0;
}

// The Start that waits for an answer still owed.
WaitingStart& answerWait() {
    static WaitingStart waiting;
    return waiting;
}

void lookWhetherTheAnswerCame() {
    if (!answerWait().waits()) {
        answerWait() = {};
        return;
    }
    if (anAnswerIsOwed()) {
        QTimer::singleShot(kOwedAnswerLookMs, answerWait().window.data(), [] { lookWhetherTheAnswerCame(); });
        return;
    }
    const WaitingStart waited = std::exchange(answerWait(), {});
    waited.start();
}

void X3CurrentRequestWentOut() {
    switch (state().X3EditMode) {
    case X3EditModes::Program: X3BufferRequestWentOut(X3EditedBuffer::Program); break;
    case X3EditModes::Combination: X3BufferRequestWentOut(X3EditedBuffer::Combination); break;
    case X3EditModes::DrumKit: X3BufferRequestWentOut(X3EditedBuffer::DrumKits); break;
    default: break;
    }
    if (!X3TransferRuns(X3TransferKind::BankPull)) {
        oweAnAnswer(false);
        return;
    }
    state().BankPullAwaitingAnswer = true;
    x3TransferTimers().pullReplyLimit->startWhenLeft(X3Output());
}

void X3MessageFromTheX3(const QByteArray& message, qint64 began) {
    X3BytesFromTheX3();
    X3CrossingEditsSeeAMessageEnd(message, began);
    int& owed = state().CurrentAnswerOwed.owed;
    if (owed > 0 && (X3UnpackProgramDump(message) || X3UnpackCombinationDump(message))) --owed;
}

void X3BytesFromTheX3() {
    answerLimitsSeeTheCable();
    X3CrossingEditsSeeBytes();
    // While the X3's cable carries a message of its own, an answer it owes waits behind it: its
    // limit counts from the last byte that came, not only from when the request left.
    // One forgotten already stays forgotten.
    HalvaneState::X3OwedAnswer& answer = state().CurrentAnswerOwed;
    if (anAnswerIsOwed() && answer.sinceLeft.isValid()) answer.sinceLeft.start();
}

} // namespace halvane
