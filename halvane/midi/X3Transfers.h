#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

namespace MidiioLib {
class CableTimer;
}

// The transfers that run between Halvane and the X3: which run, their timers and their texts.
//
// Time is the cable's: the output says when each message has had its last byte leave, every limit
// and spacing of a transfer (the timers of X3TransferTimers) counts from there, and a transfer ends
// only once its last message has left.
//
// The combination loader's send (a dump, then the write that stores the edit buffer) and the bank
// pull (each item chosen on the X3, then asked for) hold the X3: every other sender goes through
// the gate meanwhile (X3Gate.h). A receive run only asks for dumps, and a transmission hands its
// dumps to the port in one go (what is sent later follows them on the wire): neither holds the X3,
// but the start of another transfer waits until a transmission has left on the cable (X3CableWait.h).
//
// The windows start, show and cancel the runs; the receive run is started and ended by its window
// through X3ReceiveRunBegins / X3StopReceiveRun. Each run is an entry of what is in flight
// (X3InFlight.h) from X3TransferBegins to X3TransferEnds; X3RunningTransfer says which run. Each run
// has its own file and header: X3LoaderSend, X3BankPullRun (with X3OwedAnswers, the answers owed
// before a pull), X3DrumDump, X3Handshake (with the receive run's limit), X3SelectionRun,
// X3CableWait, and the transmission X3Transmission; the gate is X3Gate, the cable's timers
// X3TransferCable, and X3Transfers.cpp keeps the kinds that run, the timers and the texts.
namespace halvane {

enum class X3TransferKind { None, LoaderSend, BankPull, ReceiveRun, Transmit };

// The windows start and end their runs here; an end of a transfer that holds the X3 lets what
// waited behind it go out (X3HoldingTransferEnded).
void X3TransferBegins(X3TransferKind kind);
void X3TransferEnds(X3TransferKind kind);
// Whether a run of `kind` runs.
bool X3TransferRuns(X3TransferKind kind);
// The transfer that runs; a holding one is named before one that is not.
X3TransferKind X3RunningTransfer();
// Whether the transfer that runs holds the X3's edit buffer and mode.
bool X3TransferHoldsTheX3();

// The timers of the transfers, owned by the application so that they outlive every window; each
// tick handler is a named method, so a test can call it instead of waiting. A timer that spaces a
// transfer's messages or limits the wait for an answer counts in the cable's time (its CableTimer);
// its QTimer is named beside it.
class X3TransferTimers : public QObject {
public:
    X3TransferTimers();
    // The combination loader's send: the next entry 200 ms after the one before has left on the
    // cable (the first once what is on the cable has left); the tick after the last write ends it.
    MidiioLib::CableTimer* loaderSpacing = nullptr;
    QTimer* TimSyx = nullptr;
    void TimSyx_Timer();
    // The bank pull: the wait between choosing a combination and asking for it (from when the
    // choice has left), and the limit within which each item must come (2 s from when its choice,
    // then its request, has left) before the pull stops.
    MidiioLib::CableTimer* pullChoiceWait = nullptr;
    MidiioLib::CableTimer* pullReplyLimit = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* ReplyTm = nullptr;
    void Timer1_Timer();
    void ReplyTm_Timer();
    // The drum library's dump: its next step, from when the step before has left.
    MidiioLib::CableTimer* drumDumpSpacing = nullptr;
    QTimer* DumpTm = nullptr;
    void DumpTm_Timer();
    // The start handshake of a receive run or a transmission: the watchdog (800 ms from when the
    // device inquiry has left) within which the X3 answers it, then the start timer (500 ms from
    // the answer) whose tick starts the run.
    QTimer* MidiStart = nullptr;
    MidiioLib::CableTimer* handshakeWatchdog = nullptr;
    QTimer* MidiOKTm = nullptr;
    void MidiStart_Timer();
    void MidiOKTm_Timer();
    // The receive run's limit for the data it asked for (from when its request has left, and again
    // from every report); its tick ends a run that got nothing.
    MidiioLib::CableTimer* receiveLimit = nullptr;
    QTimer* RecLimit = nullptr;
    void RecLimit_Timer();
    // The selection sequence: its next step every 10 ms.
    QTimer* Timer2 = nullptr;
    void Timer2_Timer();
};
X3TransferTimers& x3TransferTimers();

// Start of a transmission, a receive run or a bank pull while the combination loader sends: the
// items they choose or send would replace the edit buffer the loader's next write stores, and the
// banks they receive would be older than the writes already stored in memory.
inline const QString X3WaitForTheLoaderText =
    QStringLiteral("Combination Loader is sending: Start again when it is done");
// Whether another transfer must end before one starts (the combination loader's send); the
// window then says so and starts nothing.
bool X3TransferStartWaits(const std::function<void(const QString&)>& say);
// What closing the program says while a holding transfer runs (empty for none).
QString X3ClosingWaitsText(X3TransferKind kind);
// What follows the name of what a failing device dropped before it reached the X3 (a transmission's
// choice, the loader's entry).
inline const QString X3NotArrivedText = QStringLiteral(" did not reach the X3!");
// What a port control ("START", "STOP", an "Activate", the buffer bar) says when it is refused
// because a transfer holds the X3 between two of its messages (the loader's send, a bank pull, the
// drum library's dump): the closing's message with the control's name. Empty while none does.
QString X3PortControlRefusedText(const QString& control);

} // namespace halvane
