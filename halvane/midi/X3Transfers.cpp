#include "halvane/midi/X3Transfers.h"

#include "halvane/State.h"
#include "halvane/midi/SelectionSequence.h"
#include "halvane/midi/X3Messages.h"
#include "halvane/midi/X3Ports.h"

#include <utility>

namespace halvane {

namespace {

int& ownSendDepth() {
    static int depth = 0;
    return depth;
}

bool holdsNow() {
    return X3TransferHoldsTheX3() && !X3TransferOwnSends::active();
}

} // namespace

namespace {

void setRunning(X3TransferKind kind, bool running) {
    HalvaneState& s = state();
    switch (kind) {
    case X3TransferKind::LoaderSend:
        s.LoaderSendRunning = running;
        break;
    case X3TransferKind::BankPull:
        s.BankPullActive = running ? 1 : 0;
        break;
    case X3TransferKind::ReceiveRun:
        s.ReceiveRunActive = running;
        break;
    case X3TransferKind::Transmit:
        s.TransmitRunning = running;
        break;
    case X3TransferKind::None:
        break;
    }
}

} // namespace

void X3TransferBegins(X3TransferKind kind) {
    setRunning(kind, true);
}

void X3TransferEnds(X3TransferKind kind) {
    setRunning(kind, false);
    if (kind == X3TransferKind::LoaderSend || kind == X3TransferKind::BankPull) X3HoldingTransferEnded();
}

bool X3TransferRuns(X3TransferKind kind) {
    const HalvaneState& s = state();
    switch (kind) {
    case X3TransferKind::LoaderSend:
        return s.LoaderSendRunning;
    case X3TransferKind::BankPull:
        return s.BankPullActive == 1;
    case X3TransferKind::ReceiveRun:
        return s.ReceiveRunActive;
    case X3TransferKind::Transmit:
        return s.TransmitRunning;
    case X3TransferKind::None:
        break;
    }
    return false;
}

X3TransferKind X3RunningTransfer() {
    for (const X3TransferKind kind : {X3TransferKind::LoaderSend, X3TransferKind::BankPull,
                                      X3TransferKind::ReceiveRun, X3TransferKind::Transmit})
        if (X3TransferRuns(kind)) return kind;
    return X3TransferKind::None;
}

bool X3TransferHoldsTheX3() {
    const X3TransferKind kind = X3RunningTransfer();
    return kind == X3TransferKind::LoaderSend || kind == X3TransferKind::BankPull;
}

bool X3StartLoaderSend(const QList<QByteArray>& messages, const QStringList& statuses) {
    HalvaneState& s = state();
    s.LoaderSendQueue = messages;
    s.LoaderStatusQueue = statuses;
    s.LoaderSendPosition = 0;
    if (messages.isEmpty()) return false;
    X3TransferBegins(X3TransferKind::LoaderSend);
    return true;
}

std::optional<QString> X3LoaderSendStep() {
    HalvaneState& s = state();
    if (s.LoaderSendPosition >= s.LoaderSendQueue.size()) return std::nullopt;
    const qsizetype entry = s.LoaderSendPosition++;
    const QByteArray& message = s.LoaderSendQueue[entry];
    if (!message.isEmpty()) X3Output().sendSysex(message);
    return s.LoaderStatusQueue.value(entry);
}

bool X3TransferStartWaits(const std::function<void(const QString&)>& say) {
    if (X3RunningTransfer() != X3TransferKind::LoaderSend) return false;
    say(X3WaitForTheLoaderText);
    return true;
}

QString X3ClosingWaitsText(X3TransferKind kind) {
    switch (kind) {
    case X3TransferKind::LoaderSend:
        return QStringLiteral("Combination Loader is sending: Exit again when it is done");
    case X3TransferKind::BankPull:
        return QStringLiteral("A bank is being pulled from the X3: Stop it or Exit again when it is done");
    default:
        return {};
    }
}

X3TransferOwnSends::X3TransferOwnSends() {
    ++ownSendDepth();
}

X3TransferOwnSends::~X3TransferOwnSends() {
    --ownSendDepth();
}

bool X3TransferOwnSends::active() {
    return ownSendDepth() > 0;
}

void X3SendOrHold(const QByteArray& message) {
    if (message.isEmpty()) return;
    if (holdsNow()) {
        state().X3HeldSends.append({message, -1});
        return;
    }
    X3Output().sendSysex(message);
}

bool X3ChoiceWaits(int mode) {
    if (!holdsNow()) return false;
    QList<HalvaneState::X3HeldSend>& held = state().X3HeldSends;
    held.removeIf([](const HalvaneState::X3HeldSend& send) { return send.message.isEmpty(); });
    held.append({QByteArray(), mode});
    return true;
}

void X3HoldingTransferEnded() {
    if (X3TransferHoldsTheX3()) return;
    // Taken whole first: a choice made here may start what sends again.
    const QList<HalvaneState::X3HeldSend> held = std::exchange(state().X3HeldSends, {});
    for (const HalvaneState::X3HeldSend& send : held) {
        if (!send.message.isEmpty()) {
            X3Output().sendSysex(send.message);
            continue;
        }
        // The choice belongs to the mode it was made in: Halvane left it, the X3 is not taken there.
        if (send.choiceMode != state().X3EditMode) continue;
        if (send.choiceMode == X3EditModes::Program)
            X3SelectCurrentProgram();
        else if (send.choiceMode == X3EditModes::Combination)
            X3SelectCurrentCombination();
    }
}

void X3ForgetHeldSends() {
    state().X3HeldSends.clear();
}

} // namespace halvane
