#pragma once

#include "halvane/midi/X3Transfers.h"

#include <QStringList>

// What runs between Halvane and the X3, in one query (a test, or the check at the end of a random
// user's round, reads it).
namespace halvane {

struct X3RunningExchanges {
    // The transfer that runs (a holding one named first), and whether its Start's handshake still
    // waits for the X3's answer or its start delay.
    X3TransferKind transfer = X3TransferKind::None;
    bool handshake = false;
    // What waits behind a holding transfer to go out when it ends.
    qsizetype heldSends = 0;
    // A bank pull's Start that waits for the answers still owed before it begins.
    bool pullWaitsForAnswersOwed = false;
    // The selection sequence's steps still to go out.
    bool selectionSteps = false;
    // The drum library's dump: a step (or its audition) still due.
    bool drumDump = false;
    // Listed apart, as they end by their answers or their limits and hold no run: the requests for
    // the current item still owed their answer, and the requests still owed a dump of their buffer.
    int answersOwed = 0;
    qsizetype bufferRequestsWaiting = 0;

    // Nothing runs: no transfer, nothing held, no Start waiting, no paced procedure still due.
    bool idle() const {
        return transfer == X3TransferKind::None && !handshake && heldSends == 0 && !pullWaitsForAnswersOwed &&
               !selectionSteps && !drumDump;
    }
    // What runs, each named as a report says it (empty when idle and nothing is owed).
    QStringList names() const;
};
X3RunningExchanges X3WhatRuns();

} // namespace halvane
