#pragma once

// What the tests read of the program's requests: what waits and how the last ones ended, from the
// list of pending requests and its records.

#include "velmora/midi/PendingRequests.h"

#include <QByteArray>
#include <QStringList>

namespace testsupport {

// What each request waiting asked (its function and data bytes, as hex with blanks, upper case),
// oldest first; "-" for a request of any answer.
QStringList requestsWaiting();
// Whether a request that asked for something to save waits (one that lapsed included: it still
// takes its answer).
bool aSaveWaits();
// Whether a write waits for its confirmation.
bool aWriteWaits();
// The record of the request that ended last; none before any ended.
std::optional<velmora::EndedRequest> lastEndedRequest();

} // namespace testsupport
