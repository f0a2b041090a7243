#pragma once

#include "halvane/midi/CrossingEdits.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <optional>

namespace MidiioLib {
class CableTimer;
}

// The transfers that run between Halvane and the X3, and the gate every other sender goes through
// while one of them holds the X3.
//
// Time is the cable's: the output says when each message has had its last byte leave, every limit
// and spacing of a transfer (the timers of X3TransferTimers) counts from there, and a transfer ends
// only once its last message has left.
//
// The combination loader's send (a dump, then the write that stores the edit buffer) and the bank
// pull (each item chosen on the X3, then asked for) need the X3's edit buffer and mode left alone
// between two of their messages: they hold the X3. What every other sender does meanwhile is the
// gate's table (X3GateRules): an edit, an audition, a mode button, an editor's activation, "Send
// Current", a write, the song setup's messages and the pass-through's bank selects and program
// changes wait behind the transfer's last message and go out, in the order made, when it ends,
// unless the X3 left the mode they were made in meanwhile; a choice of an item waits too (a later
// one replaces it); the notes, bend, pressure and other controllers pass. A receive run only asks
// for dumps, and a transmission hands its dumps to the port in one go (what is sent later follows
// them on the wire): neither holds the X3, but the start of another transfer waits until a
// transmission has left on the cable.
//
// The loader's send, the bank pull and the selection sequence run here, with their timers and
// their run data, and the transmission beside it (X3Transmission); the windows start, show and
// cancel them. The receive run is started and ended by its window through X3ReceiveRunBegins /
// X3StopReceiveRun. One field of the state holds the kinds that run; X3RunningTransfer says which.
// Each run has its own file: X3LoaderSend, X3BankPullRun (with X3OwedAnswers, the answers owed
// before a pull), X3DrumDump, X3Handshake (with the receive run's limit), X3SelectionRun,
// X3CableWait; the gate is X3Gate, the cable's timers X3TransferCable, and X3Transfers.cpp keeps
// the kinds that run, the timers and the texts.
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

// What the window that started the combination loader's send shows of it: the status text of each
// entry as it goes to the X3, and the end of the send (after its last entry).
struct X3LoaderSendDisplay {
    std::function<void(const QString& status)> entrySent;
    std::function<void()> ended;
};
// The combination loader's send: `messages` (an empty one a spacer that reaches no port) with the
// status text of each, one entry every tick of the send's timer; `window` is told through `display`
// while it lives. False, and nothing starts, when there is nothing to send.
bool X3StartLoaderSend(const QList<QByteArray>& messages, const QStringList& statuses, QObject* window,
                       X3LoaderSendDisplay display);
// The send ends where it is (its window goes); nothing when none runs.
void X3StopLoaderSend();

// How long the bank pull waits for each item before it stops (from when its request has left on
// the cable), and what it says then.
constexpr int kX3PullReplyLimitMs = 2000;
inline const QString X3PullNoReplyText = QStringLiteral("NO REPLY FROM X3!\r\nBank Pull stopped.");
// The pull window's bar: its maximum, raised when a bank holds more items.
constexpr int kX3PullBarMaximum = 100;
constexpr int kX3PullRaisedBarMaximum = 140;

// The bank pull: the current bank of the edit mode (program or combination) read one item at a
// time, each number chosen on the X3 and asked for; complete, it replaces the bank in memory and the
// card caches are written. Its progress is the state's BankPullProgress. `finished` is called, while
// `window` lives, once the bank is taken. Nothing starts in another mode, for an empty bank, or while
// the combination loader sends (the progress then says why).
void X3StartBankPull(QObject* window, std::function<void()> finished);
// Cancel, or the window goes: the items pulled so far are dropped, and a choice the user made
// during the pull is made.
void X3StopBankPull();
// The pull's wait between choosing a combination and asking for it.
void X3SetBankPullDelay(int milliseconds);
// Every whole message the X3 sends while the pull runs: the item asked for is taken, anything else
// is handled as when no pull runs.
void X3BankPullMessageArrived();
// A request for the current item went out (at once, or from behind a transfer that held it). While
// a pull runs its answer is the pull's item. Otherwise its answer is owed, and a pull started
// meanwhile begins once every answer owed came (or the X3 had the pull's reply limit to give them),
// so that it does not take such an answer for its first item.
void X3CurrentRequestWentOut();
// A whole message came from the X3, which began to arrive at `began` (steadyMicros()): a program or
// combination dump pays an answer owed.
void X3MessageFromTheX3(const QByteArray& message, qint64 began);
// Bytes came from the X3 (a whole message, or more of one still arriving): an answer still owed
// gets the reply limit again from now.
void X3BytesFromTheX3();

// The drum library's dump of a library entry into a kit note: one parameter of the entry 50 ms
// after the one before has left on the cable, each stored in the kit and sent; 200 ms after the
// last has left, the window is told the note it
// dumped (and plays it when the dump began in the audition column). The entry, the note and the
// column are asked of the window at the first step, so changing them meanwhile mixes nothing; none
// ends the dump there. `busy` tells the window the dump holds the user (true) or ended (false).
struct X3DrumDumpChoice {
    QByteArray entry;
    int target = -1;
    bool audition = false;
};
struct X3DrumDumpDisplay {
    std::function<std::optional<X3DrumDumpChoice>()> choose;
    std::function<void(bool busy)> busy;
    std::function<void(int note, bool audition)> dumped;
};
// Starts a dump for `window`; one under way goes on where it is.
void X3StartDrumDump(QObject* window, X3DrumDumpDisplay display);
// The dump ends where it is (its window goes).
void X3StopDrumDump();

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
// The status of a Start that waits for a transmission still on the cable.
inline const QString X3WaitForTheTransmissionText =
    QStringLiteral("Waiting for the transmission to finish...");
// A Start while a transmission is still on the cable: `say` is told so, and `start` runs (while
// `window` lives) once its last byte has left; a later Start replaces one that waits. True when
// it waits; false when the cable is free and the caller starts at once.
bool X3StartWhenTheCableIsFree(QObject* window, const std::function<void(const QString&)>& say,
                               std::function<void()> start);
// Whether a Start waits for the cable.
bool X3StartWaitsForTheCable();
// A transmission handed everything to the output: it ends once the last byte has left, and a
// Start that waited then starts.
void X3TransmissionHandedOver();
// What closing the program says while a holding transfer runs (empty for none).
QString X3ClosingWaitsText(X3TransferKind kind);
// What follows the name of what a failing device dropped before it reached the X3 (a transmission's
// choice, the loader's entry).
inline const QString X3NotArrivedText = QStringLiteral(" did not reach the X3!");
// What a port control ("START", "STOP", an "Activate", the buffer bar) says when it is refused
// because a transfer holds the X3 between two of its messages (the loader's send, a bank pull, the
// drum library's dump): the closing's message with the control's name. Empty while none does.
QString X3PortControlRefusedText(const QString& control);

// ---------------------------------------------------------------------------------------------
// The gate

// Everything that sends to the X3 or starts a transfer, as the gate tells them apart.
enum class X3Sender {
    ItemEdit,           // the editors' parameter changes, effects, drum notes, Send Current, auditions
    ModeChange,         // the mode buttons, an editor's activation, the song setup's mode
    ItemChoice,         // a program or combination chosen in a bank list
    CurrentRequest,     // "Get Current", an editor's "Receive Current"
    Write,              // a write into a bank place: the write dialog, a library's "W", Paste + Write
    KitChange,          // a drum kit note's parameter, stored in the kits: the drum kit editor, the
                        // drum library's dump into a note
    GlobalData,         // the global editor's Send and Restore, the drum kit editor's kits
    DumpRequest,        // the global editor's Get, the card menu's names request, the device
                        // inquiry, the bank requests
    SongSetup,          // its chooser, "Send ALL", "Reset", the Chn16 sliders
    PassThroughProgram, // bank selects (controllers 0 and 32) and program changes: the keyboard
                        // pass-through's, and those of any window that plays (the joystick)
    Play,               // notes, pitch bend, pressure and other controllers of the piano, joystick,
                        // computer keyboard, pass-through and auditions
    TransferStart,      // Start of a receive run or a transmission, Start of a bank pull
    Closing,            // File / Exit and the main window's close box
};

enum class X3GateAction {
    Passes,         // goes out at once
    Waits,          // goes out, in the order made, once the cable is free or the transfer ended
    WaitsInItsMode, // waits, and is dropped when the X3 left the mode it was made in meanwhile
    WaitsAsStored,  // waits; Halvane has stored it, so when the X3 left the mode it was made in
                    // meanwhile it still goes out with what waited in that mode before it (its
                    // unit: the mode change, the choice of its place, the dumps that fill the edit
                    // buffer): the X3 is put into that mode for them and then back into the mode it
                    // last reported
    Refused,        // nothing happens, and the user is told why
};

// What the gate does to a sender while a transfer holds the X3 (the loader's send, the bank pull)
// and while a transmission is still on the cable.
struct X3GateRule {
    X3Sender sender;
    X3GateAction whileHeld;
    X3GateAction whileTransmitting;
};
inline constexpr X3GateRule X3GateRules[] = {
    // An edit would change the edit buffer the transfer's next write stores; on the cable behind a
    // transmission it follows the dumps, which is their order.
    {X3Sender::ItemEdit, X3GateAction::WaitsInItsMode, X3GateAction::Passes},
    {X3Sender::ModeChange, X3GateAction::WaitsInItsMode, X3GateAction::Passes},
    // The latest choice replaces one that waits.
    {X3Sender::ItemChoice, X3GateAction::WaitsInItsMode, X3GateAction::Passes},
    // Its answer is the edit buffer: asked before the transfer's write, it brings the wrong item.
    {X3Sender::CurrentRequest, X3GateAction::WaitsInItsMode, X3GateAction::Passes},
    // Halvane's banks and kits already hold what they store: dropped, the X3 would keep other
    // data than Halvane shows and writes into _x3.dat.
    {X3Sender::Write, X3GateAction::WaitsAsStored, X3GateAction::Passes},
    {X3Sender::KitChange, X3GateAction::WaitsAsStored, X3GateAction::Passes},
    // The globals and dump requests belong to no mode: they wait, and the answer follows what was
    // sent before it.
    {X3Sender::GlobalData, X3GateAction::Waits, X3GateAction::Passes},
    {X3Sender::DumpRequest, X3GateAction::Waits, X3GateAction::Passes},
    // A bank select and program change on the global channel choose the edit buffer's item; the
    // song setup's controllers keep their order with its program choices.
    {X3Sender::SongSetup, X3GateAction::WaitsInItsMode, X3GateAction::Passes},
    {X3Sender::PassThroughProgram, X3GateAction::WaitsInItsMode, X3GateAction::Passes},
    {X3Sender::Play, X3GateAction::Passes, X3GateAction::Passes},
    // Another transfer would mix its messages into the holding one's; behind a transmission its
    // watchdogs would count the transmission's time (X3StartWhenTheCableIsFree).
    {X3Sender::TransferStart, X3GateAction::Refused, X3GateAction::Waits},
    // Stopped half way, the X3 would keep other items than the banks and _x3.dat hold; what a
    // transmission still has to send goes out at the program's end.
    {X3Sender::Closing, X3GateAction::Refused, X3GateAction::Passes},
};
// The rule of `sender`.
const X3GateRule& X3GateRuleOf(X3Sender sender);
// What the gate does now to `sender`.
X3GateAction X3GateActionNow(X3Sender sender);

// Sends `message` (System Exclusive, or a channel message of three bytes) of `sender`, or holds it
// behind the holding transfer's last message as the gate's table says; true when it went out at once.
bool X3SendOrHold(const QByteArray& message, X3Sender sender);
// The same for an edit of `buffer` (a parameter change, a dump into an edit buffer, a kit note's
// change, the kits): whenever it goes out, at once or from behind the transfer, it is noted as an
// edit that can cross a dump of that buffer (CrossingEdits.h).
bool X3SendEditOrHold(const QByteArray& message, X3Sender sender, X3EditedBuffer buffer);
// The edits of `buffer` waiting behind the holding transfer that go out when it ends, in the order
// made: a dump of that buffer the X3 sends meanwhile lacks them, and the X3 applies them to it.
QList<QByteArray> X3HeldEditsOf(X3EditedBuffer buffer);
// The choice of the current item of edit mode `mode` on the X3 while a holding transfer runs: true
// when it waits (a later choice replaces a waiting one) to be made when the transfer ends, if
// Halvane is still in that mode; false when it is to be made at once.
bool X3ChoiceWaits(int mode);

// While one lives, what is sent belongs to the holding transfer and passes the gate.
class X3TransferOwnSends {
public:
    X3TransferOwnSends();
    ~X3TransferOwnSends();
    X3TransferOwnSends(const X3TransferOwnSends&) = delete;
    X3TransferOwnSends& operator=(const X3TransferOwnSends&) = delete;
    // Whether the sends made now are a holding transfer's own.
    static bool active();
};

// A holding transfer ended: what waited goes out in the order made, unless another holding
// transfer still runs.
void X3HoldingTransferEnded();
// Closing: what waits is forgotten; nothing goes out after the ports close.
void X3ForgetHeldSends();

// ---------------------------------------------------------------------------------------------
// The start handshake of the receive run and the transmission, and the receive run's limit

constexpr int kX3HandshakeStartDelayMs = 500;
constexpr int kX3HandshakeWatchdogMs = 800;

// "NO MIDI COMMUNICATION!", CR LF, "Check Midi Setup!".
inline const QString X3NoMidiCommunicationText =
    QStringLiteral("NO MIDI COMMUNICATION!\r\nCheck Midi Setup!");

// What the window that started a run (its Start) shows of the handshake: `started`, once the X3
// answered, the start delay passed and the run went on here (a receive run asked for its data, a
// transmission sent); `noCommunication`, after the message when the X3 did not answer (the run
// has ended).
struct X3HandshakeDisplay {
    std::function<void()> started;
    std::function<void()> noCommunication;
};
// Start's handshake of a run of `kind` (ReceiveRun or Transmit, begun by the window): a device
// inquiry, and the watchdog. A handshake under way gives way to it.
void X3BeginHandshake(X3TransferKind kind, QObject* window, X3HandshakeDisplay display);
// The X3 answered a device inquiry: taken only while a handshake waits for it and its run runs;
// a reply asked for elsewhere (the MIDI window's test) starts nothing.
void X3HandshakeAnswered();
// The window of a run of `kind` goes: its handshake and (for a receive run) its limit stop.
void X3StopHandshake(X3TransferKind kind);

// How long a receive run waits for the data it asked for, counted from when the request has left on
// the cable (and again from every report the run gets): long enough for the largest bank dump on the wire (37,493 bytes take
// 12 seconds). All data and sequencer data can be far larger, and the sequencer hands each dump
// over only once it is whole, so their requests add the wire time of the most their bar counts.
constexpr int kX3ReceiveReplyLimitMs = 15000;
int X3ReceiveReplyLimitMs(int kind);
// The receive run's status when the limit passes without the data.
inline const QString X3DataNotReceivedText = QStringLiteral(" Data not received!");
// A report of the receive run arrived (bytes, a counter or a status): its data are on their way,
// and the limit counts again.
void X3ReceiveRunReported();
// The receive run's last reply is in: the limit stops.
void X3ReceiveRunEnded();
// The receive run that Start begins: `kind` is asked for once the handshake ended (and, when
// `chainAll`, the program banks, the combination banks and the global setup one after the other).
// Nothing is asked for before: a dump the X3 sends meanwhile is no answer.
void X3ReceiveRunBegins(int kind, bool chainAll);
// The receive window goes: the run, its handshake and its limit end where they are.
void X3StopReceiveRun();

// ---------------------------------------------------------------------------------------------
// The selection sequence. A program or combination chosen on the X3 (X3SelectCurrentProgram,
// X3SelectCurrentCombination) plays at once; then one step every tick of Timer2 puts the X3 into the
// edit mode of the current mode (steps 1 and 3) and asks for the item (step 2), so that the item
// chosen arrives as the mode's current one. The main window's bank lists and the bank pull both
// choose through it; its run is the state's SelectionRun.
// From its first step; started by a holding transfer (X3TransferOwnSends), its steps are the
// transfer's own. A new start replaces a sequence under way.
void X3StartSelectionSequence();
// No step goes out any more.
void X3StopSelectionSequence();
// Whether steps of a user's choice (not a transfer's) are still to go out.
bool X3SelectionRunsForTheUser();

} // namespace halvane
