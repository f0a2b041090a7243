#include "halvane/midi/X3Handshake.h"

#include "halvane/Messages.h"
#include "halvane/State.h"
#include "halvane/midi/X3Gate.h"
#include "halvane/midi/X3Ports.h"
#include "halvane/midi/X3Senders.h"
#include "halvane/midi/X3TransferRuns.h"
#include "halvane/midi/X3Transmission.h"

#include <QPointer>
#include <QTimer>

#include <functional>
#include <optional>
#include <utility>

// The start handshake of the receive run and the transmission, and the receive run's limit.
namespace halvane {

namespace {

// The bar of all data and sequencer data counts received bytes in hundreds; the wire carries
// 3,125 bytes a second.
constexpr qint64 kX3ReceiveBytesPerBarStep = 100;
constexpr qint64 kX3WireBytesPerSecond = 3125;
constexpr int kX3ReceiveAllDataKind = 4;
constexpr int kX3ReceiveSequencerKind = 5;

// The kind of the run whose handshake is under way; None while none is.
X3TransferKind handshakeKind() {
    const X3StartHandshake* handshake = state().InFlight.find<X3StartHandshake>();
    return handshake ? X3TransferKind(handshake->transferKind) : X3TransferKind::None;
}

// The handshake under way becomes that of a run of `kind` (None: none is under way).
void setHandshakeKind(X3TransferKind kind) {
    X3InFlight& inFlight = state().InFlight;
    inFlight.end<X3StartHandshake>([](const X3StartHandshake&) { return true; });
    if (kind != X3TransferKind::None) inFlight.add(X3StartHandshake{int(kind)});
}

// The window that started the handshake under way, and its end.
struct HandshakeAsker {
    QPointer<QObject> window;
    X3HandshakeEnded ended;
};
HandshakeAsker& handshakeAsker() {
    static HandshakeAsker asker;
    return asker;
}

// The handshake is over: the run it belonged to is named no more, and its window hears how it
// ended, once (`before` runs first: what the end does before the window hears of it).
void endHandshake(X3HandshakeEnd how, const std::function<void()>& before = {}) {
    setHandshakeKind(X3TransferKind::None);
    const HandshakeAsker asker = std::exchange(handshakeAsker(), {});
    if (before) before();
    if (asker.window && asker.ended) asker.ended(how);
}

// The receive run asks for the kind its Start was pressed for, and waits for it within its limit.
void startReceiveRequests() {
    const int kind = state().ReceiveStartedKind;
    X3RequestBank(kind);
    if (!X3TransferRuns(X3TransferKind::ReceiveRun)) return;
    MidiioLib::CableTimer& limit = *x3TransferTimers().receiveLimit;
    limit.timer()->setInterval(X3ReceiveReplyLimitMs(kind));
    limit.startWhenLeft(X3Output());
}

} // namespace

void X3BeginHandshake(X3TransferKind kind, QObject* window, X3HandshakeEnded ended) {
    if (handshakeKind() != X3TransferKind::None) endHandshake(X3HandshakeEnd::Stopped);
    setHandshakeKind(kind);
    handshakeAsker() = {window, std::move(ended)};
    X3TransferTimers& timers = x3TransferTimers();
    timers.MidiStart->stop();
    X3SendDeviceInquiry();
    // The watchdog counts from when the inquiry has left on the cable.
    timers.handshakeWatchdog->startWhenLeft(X3Output());
}

void X3HandshakeAnswered() {
    X3TransferTimers& timers = x3TransferTimers();
    // Answered once: the start timer runs, or the handshake is over.
    if (timers.MidiStart->isActive() || !X3TransferRuns(handshakeKind())) return;
    timers.handshakeWatchdog->stop();
    timers.MidiStart->start();
}

void X3StopHandshake(X3TransferKind kind) {
    X3TransferTimers& timers = x3TransferTimers();
    if (handshakeKind() == kind) {
        timers.handshakeWatchdog->stop();
        timers.MidiStart->stop();
        endHandshake(X3HandshakeEnd::Stopped);
    }
    if (kind == X3TransferKind::ReceiveRun) timers.receiveLimit->stop();
}

void X3TransferTimers::MidiStart_Timer() {
    MidiStart->stop();
    // A handshake that ended (its window went) starts nothing.
    const X3TransferKind kind = handshakeKind();
    if (kind == X3TransferKind::None) return;
    endHandshake(X3HandshakeEnd::Started, [kind] {
        if (kind == X3TransferKind::ReceiveRun) startReceiveRequests();
        if (kind == X3TransferKind::Transmit) X3RunTransmission();
    });
}

void X3TransferTimers::MidiOKTm_Timer() {
    if (answerLimitHeld(*handshakeWatchdog, canBeTheIdentityReply)) return;
    handshakeWatchdog->stop();
    // A handshake that ended (answered, or its window went) says nothing.
    const X3TransferKind kind = handshakeKind();
    if (kind == X3TransferKind::None) return;
    // The run ends before the message waits for the user: a dump arriving meanwhile is no part of
    // it, and none of its replies may be taken as its data.
    endHandshake(X3HandshakeEnd::NoCommunication, [kind] {
        X3TransferEnds(kind);
        if (kind == X3TransferKind::ReceiveRun) state().ReceiveChainAll = false;
        X3ShowMessage(X3NoMidiCommunicationText);
    });
}

bool canBeTheIdentityReply(const QByteArray& head) {
    constexpr qsizetype kUniversalOffset = 1, kSubIdOffset = 3, kReplyIdOffset = 4;
    constexpr char kUniversal = 0x7E, kGeneralInformation = 0x06, kIdentityReply = 0x02;
    if (head.size() <= kUniversalOffset) return true;
    if (head[kUniversalOffset] != kUniversal) return false;
    if (head.size() <= kReplyIdOffset) return true;
    return head[kSubIdOffset] == kGeneralInformation && head[kReplyIdOffset] == kIdentityReply;
}

int X3ReceiveReplyLimitMs(int kind) {
    if (kind != kX3ReceiveAllDataKind && kind != kX3ReceiveSequencerKind) return kX3ReceiveReplyLimitMs;
    const std::optional<X3BankRequest> request = X3RequestBankMessage(0, kind);
    const qint64 bytes = request && request->barMaximum ? *request->barMaximum * kX3ReceiveBytesPerBarStep : 0;
    return kX3ReceiveReplyLimitMs + int(bytes * 1000 / kX3WireBytesPerSecond);
}

void X3ReceiveRunReported() {
    MidiioLib::CableTimer& limit = *x3TransferTimers().receiveLimit;
    if (limit.timer()->isActive() && X3TransferRuns(X3TransferKind::ReceiveRun)) limit.restart();
}

void X3ReceiveRunEnded() {
    x3TransferTimers().receiveLimit->stop();
}

void X3ReceiveRunBegins(int kind, bool chainAll) {
    HalvaneState& s = state();
    s.ReceiveChainAll = chainAll;
    X3TransferBegins(X3TransferKind::ReceiveRun);
    s.ReceiveAwaitedKind = 0;
    s.ReceiveStartedKind = kind;
}

void X3StopReceiveRun() {
    X3StopHandshake(X3TransferKind::ReceiveRun);
    X3TransferEnds(X3TransferKind::ReceiveRun);
    state().ReceiveChainAll = false;
}

void X3TransferTimers::RecLimit_Timer() {
    receiveLimit->stop();
    HalvaneState& s = state();
    if (!X3TransferRuns(X3TransferKind::ReceiveRun)) return;
    // The run is over: a dump that still arrives is taken as outside a run and asks for nothing more.
    X3TransferEnds(X3TransferKind::ReceiveRun);
    s.ReceiveChainAll = false;
    s.ReceiveProgress.status = X3DataNotReceivedText;
    s.ReceiveProgress.exitEnabled = true;
    stateChanges().changed(X3StateChange::Transfers);
}

} // namespace halvane
