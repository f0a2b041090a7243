#include "halvane/midi/X3Transfers.h"

#include "halvane/State.h"
#include "halvane/midi/X3BankPullRun.h"
#include "halvane/midi/X3Gate.h"
#include "halvane/midi/X3Handshake.h"
#include "halvane/midi/X3TransferRuns.h"

#include <QCoreApplication>
#include <QTimer>

#include <type_traits>

namespace halvane {

namespace {

// A run of `kind` as an entry of what is in flight: added where it begins, ended where it ends.
template <class Run> void setRunning(bool running) {
    X3InFlight& inFlight = state().InFlight;
    const bool before = inFlight.has<Run>();
    if (running && !before) inFlight.add(Run{});
    if (!running && before) inFlight.end<Run>([](const Run&) { return true; });
    // The transfer windows draw whether their run runs (their Start).
    if (running != before) stateChanges().changed(X3StateChange::Transfers);
}

// `act` given the entry type of a run of `kind` (std::type_identity); false for none.
template <class Act> bool withRunOf(X3TransferKind kind, Act act) {
    switch (kind) {
    case X3TransferKind::LoaderSend: return act(std::type_identity<X3LoaderSendRun>{});
    case X3TransferKind::BankPull: return act(std::type_identity<X3BankPullRun>{});
    case X3TransferKind::ReceiveRun: return act(std::type_identity<X3ReceiveRun>{});
    case X3TransferKind::Transmit: return act(std::type_identity<X3TransmissionRun>{});
    case X3TransferKind::None: break;
    }
    return false;
}

void setRunning(X3TransferKind kind, bool running) {
    withRunOf(kind, [running](auto run) {
        setRunning<typename decltype(run)::type>(running);
        return true;
    });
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
    return withRunOf(kind, [](auto run) { return state().InFlight.has<typename decltype(run)::type>(); });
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

X3TransferTimers::X3TransferTimers() : QObject(QCoreApplication::instance()) {
    const auto cableTimer = [this](int intervalMs, bool singleShot, void (X3TransferTimers::*due)()) {
        auto* cable = new MidiioLib::CableTimer([this, due] { (this->*due)(); }, this);
        cable->timer()->setInterval(intervalMs);
        cable->timer()->setSingleShot(singleShot);
        return cable;
    };
    loaderSpacing = cableTimer(kLoaderSendIntervalMs, true, &X3TransferTimers::TimSyx_Timer);
    TimSyx = loaderSpacing->timer();
    pullChoiceWait = cableTimer(0, false, &X3TransferTimers::Timer1_Timer);
    Timer1 = pullChoiceWait->timer();
    pullReplyLimit = cableTimer(kX3PullReplyLimitMs, true, &X3TransferTimers::ReplyTm_Timer);
    ReplyTm = pullReplyLimit->timer();
    drumDumpSpacing = cableTimer(kDrumDumpIntervalMs, true, &X3TransferTimers::DumpTm_Timer);
    DumpTm = drumDumpSpacing->timer();
    handshakeWatchdog = cableTimer(kX3HandshakeWatchdogMs, false, &X3TransferTimers::MidiOKTm_Timer);
    MidiOKTm = handshakeWatchdog->timer();
    receiveLimit = cableTimer(kX3ReceiveReplyLimitMs, true, &X3TransferTimers::RecLimit_Timer);
    RecLimit = receiveLimit->timer();
    MidiStart = new QTimer(this);
    MidiStart->setInterval(kX3HandshakeStartDelayMs);
    connect(MidiStart, &QTimer::timeout, this, &X3TransferTimers::MidiStart_Timer);
    Timer2 = new QTimer(this);
    Timer2->setInterval(kSelectionTickMs);
    connect(Timer2, &QTimer::timeout, this, &X3TransferTimers::Timer2_Timer);
    // The start and selection ticks are floors too: a coarse timer may fire up to 5 % early.
    for (QTimer* timer : {MidiStart, Timer2})
        timer->setTimerType(Qt::PreciseTimer);
}

X3TransferTimers& x3TransferTimers() {
    // Owned by the application, so its timers go before the event dispatcher does.
    static X3TransferTimers* timers = new X3TransferTimers;
    return *timers;
}

bool X3TransferStartWaits(const std::function<void(const QString&)>& say) {
    if (X3RunningTransfer() != X3TransferKind::LoaderSend) return false;
    say(X3WaitForTheLoaderText);
    return true;
}

namespace {

// A transfer that holds the X3 says so, and how to go on: `control` again once it is done.
QString transferWaitsText(X3TransferKind kind, const QString& control) {
    switch (kind) {
    case X3TransferKind::LoaderSend:
        return QStringLiteral("Combination Loader is sending: %1 again when it is done").arg(control);
    case X3TransferKind::BankPull:
        return QStringLiteral("A bank is being pulled from the X3: Stop it or %1 again when it is done").arg(control);
    default:
        return {};
    }
}

} // namespace

QString X3ClosingWaitsText(X3TransferKind kind) {
    return transferWaitsText(kind, QStringLiteral("Exit"));
}

QString X3PortControlRefusedText(const QString& control) {
    if (X3TransferHoldsTheX3()) return transferWaitsText(X3RunningTransfer(), control);
    // The drum library's dump writes a kit note one parameter at a time: cut, the X3's note would
    // hold part of the entry while the kit shows all of it.
    if (shownIn<X3DrumDumpDisplay>().window)
        return QStringLiteral("Drum Library is dumping into a kit: %1 again when it is done").arg(control);
    return {};
}

} // namespace halvane
