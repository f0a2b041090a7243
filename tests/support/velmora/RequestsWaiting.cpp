/*
 * Answers questions about the program's requests from its live transfer state, read afresh at each
 * call and left unchanged, so a result describes the moment of the call.
 */
#include "support/velmora/RequestsWaiting.h"

#include "velmora/State.h"

#include <algorithm>

namespace testsupport {

QStringList requestsWaiting() {
    QStringList asked;
    // The "-" keeps a place for its request, so the list is as long as the number pending.
    for (const velmora::PendingRequest& request : velmora::state().TransferState.pending())
        asked.append(request.answer ? QString::fromLatin1(request.asked.toHex(' ').toUpper()) : QStringLiteral("-"));
    return asked;
}

bool aSaveWaits() {
    const std::vector<velmora::PendingRequest>& pending = velmora::state().TransferState.pending();
    return std::any_of(pending.begin(), pending.end(), [](const velmora::PendingRequest& r) { return r.saves; });
}

bool aWriteWaits() {
    const std::vector<velmora::PendingRequest>& pending = velmora::state().TransferState.pending();
    // A write is known by holding a value at all, whatever that value is.
    return std::any_of(pending.begin(), pending.end(),
                       [](const velmora::PendingRequest& r) { return r.written.has_value(); });
}

std::optional<velmora::EndedRequest> lastEndedRequest() {
    const std::deque<velmora::EndedRequest>& ended = velmora::state().TransferState.ended();
    // back() on an empty deque is undefined, so this case must be settled first.
    if (ended.empty()) return std::nullopt;
    return ended.back();
}

} // namespace testsupport
