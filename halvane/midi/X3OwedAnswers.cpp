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
// Each answer owed is an entry of what is in flight, in the order asked; the limit is the last
// request's: the X3 answers in turn, so the answers owed before it come before its own.
namespace {

// The oldest `count` answers owed leave the list: one paid by a dump, or all of them forgotten.
void endOwedAnswers(qsizetype count) {
    while (count-- > 0 && state().InFlight.endFirst<X3OwedAnswer>()) {
    }
}

} // namespace

// One more answer is owed; its limit counts from when the request has left on the cable (now, for a
// request already on its way whose hand-over is past).
void oweAnAnswer(bool countFromNow) {
    HalvaneState& s = state();
    X3OwedAnswer& answer = s.InFlight.add(X3OwedAnswer{++s.CurrentRequestCount, {}});
    if (countFromNow) {
        answer.sinceLeft.start();
        return;
    }
    MidiioLib::MIDIOutput& output = X3Output();
    // A request the output dropped is never answered: its limit runs out all the same. Only the
    // last request's departure counts.
    const auto countFromThen = [request = answer.request] {
        X3OwedAnswer* last = state().InFlight.findLast<X3OwedAnswer>();
        if (last && last->request == request) last->sinceLeft.start();
    };
    output.whenLeft(output.lastMessageNumber(), &x3TransferTimers(), countFromThen, countFromThen);
}

bool anAnswerIsOwed() {
    X3InFlight& inFlight = state().InFlight;
    const X3OwedAnswer* last = inFlight.findLast<X3OwedAnswer>();
    if (last && last->sinceLeft.isValid() && last->sinceLeft.elapsed() >= kX3PullReplyLimitMs)
        endOwedAnswers(inFlight.count<X3OwedAnswer>());
    return inFlight.find<X3OwedAnswer>() != nullptr;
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
    state().InFlight.find<X3BankPullRun>()->awaitingAnswer = true;
    x3TransferTimers().pullReplyLimit->startWhenLeft(X3Output());
}

void X3MessageFromTheX3(const QByteArray& message, qint64 began) {
    X3BytesFromTheX3();
    X3CrossingEditsSeeAMessageEnd(message, began);
    // A dump pays the oldest answer owed.
    if (state().InFlight.find<X3OwedAnswer>() &&
        (X3UnpackProgramDump(message) || X3UnpackCombinationDump(message)))
        endOwedAnswers(1);
}

void X3BytesFromTheX3() {
    answerLimitsSeeTheCable();
    X3CrossingEditsSeeBytes();
    // While the X3's cable carries a message of its own, an answer it owes waits behind it: its
    // limit counts from the last byte that came, not only from when the request left.
    // One forgotten already stays forgotten.
    if (!anAnswerIsOwed()) return;
    X3OwedAnswer* last = state().InFlight.findLast<X3OwedAnswer>();
    if (last->sinceLeft.isValid()) last->sinceLeft.start();
}

} // namespace halvane
