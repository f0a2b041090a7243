/*
 * Takes a snapshot of the exchanges with the X3 that are under way, read from the in-flight
 * entries and the waiting Start, and turns it into phrases to show, changing nothing but expired
 * owed answers.
 */
#include "halvane/midi/X3Gate.h"

#include "halvane/State.h"
#include "halvane/midi/X3TransferRuns.h"

namespace halvane {

namespace {

QString transferName(X3TransferKind kind) {
    switch (kind) {
    case X3TransferKind::LoaderSend: return QStringLiteral("the combination loader's send");
    case X3TransferKind::BankPull: return QStringLiteral("the bank pull");
    case X3TransferKind::ReceiveRun: return QStringLiteral("the receive run");
    case X3TransferKind::Transmit: return QStringLiteral("the transmission");
    // Kept out of the list by names(), which would otherwise gain an empty entry.
    case X3TransferKind::None: break;
    }
    return {};
}

} // namespace

// Empty when nothing runs; a bank pull with two held sends gives "the bank pull", "2 held behind
// the transfer".
QStringList X3RunningExchanges::names() const {
    QStringList runs;
    if (transfer != X3TransferKind::None) runs.append(transferName(transfer));
    if (handshake) runs.append(QStringLiteral("a Start's handshake"));
    if (heldSends > 0) runs.append(QStringLiteral("%1 held behind the transfer").arg(heldSends));
    if (pullWaitsForAnswersOwed) runs.append(QStringLiteral("a bank pull waiting for the answers owed"));
    if (selectionSteps) runs.append(QStringLiteral("the selection sequence"));
    if (drumDump) runs.append(QStringLiteral("the drum library's dump"));
    if (answersOwed > 0) runs.append(QStringLiteral("%1 answers owed").arg(answersOwed));
    if (bufferRequestsWaiting > 0)
        runs.append(QStringLiteral("%1 requests owed a dump of their buffer").arg(bufferRequestsWaiting));
    return runs;
}

X3RunningExchanges X3WhatRuns() {
    // An answer owed past its limit is forgotten first.
    anAnswerIsOwed();
    // Counting before the call above would still include expired answers in answersOwed.
    const X3InFlight& inFlight = state().InFlight;
    X3RunningExchanges running;
    // Names one kind at most: the loader's send comes first, then pull, receive run and
    // transmission.
    running.transfer = X3RunningTransfer();
    running.handshake = inFlight.has<X3StartHandshake>();
    running.heldSends = inFlight.count<X3HeldUnit>();
    // A waiting Start has no in-flight entry, and stops counting once its window is gone.
    running.pullWaitsForAnswersOwed = answerWait().waits();
    running.selectionSteps = inFlight.has<X3SelectionRun>();
    running.drumDump = inFlight.has<X3DrumDumpRun>();
    running.answersOwed = int(inFlight.count<X3OwedAnswer>());
    running.bufferRequestsWaiting = inFlight.count<X3BufferRequest>();
    return running;
}

} // namespace halvane
