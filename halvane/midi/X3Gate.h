#pragma once

#include "halvane/midi/CrossingEdits.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>

namespace MidiioLib {
class CableTimer;
}

// What the rest of Halvane knows of its exchanges with the X3: the gate every sender goes through,
// and the transfers (which run, their timers, and for each run its start, its stop and how it
// ended). Code outside halvane/midi starts, stops, asks about and hears the end of the transfers
// through this header alone; each run's own header in halvane/midi keeps what only the other files
// of halvane/midi use.
namespace halvane {

// ---- The gate every sender to the X3 goes through (X3Gate.cpp)
//
// The combination loader's send and the bank pull need the X3's edit buffer and mode left alone
// between two of their messages: they hold the X3. What every other sender does meanwhile is the
// gate's table (X3GateRules): an edit, an audition, a mode button, an editor's activation, "Send
// Current", a write, the song setup's messages and the pass-through's bank selects and program
// changes wait behind the transfer's last message and go out, in the order made, when it ends,
// unless the X3 left the mode they were made in meanwhile; a choice of an item waits too (a later
// one replaces it); the notes, bend, pressure and other controllers pass. A transmission does not
// hold the X3, but the start of another transfer waits until it has left on the cable.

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
                    // meanwhile its unit (X3StoredUnit: the dumps that fill the edit buffer, the
                    // choice of its place) still goes out whole: the X3 is put into that mode for it
                    // and then back into the mode it last reported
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
// Every channel message to the X3 goes out here, once the gate let it pass (or what sends it passed
// the gate before it): a program change is noted, as it replaces an edit buffer. `mode` (an
// X3EditModes value) is the mode the X3 is in when the sender knows it, -1 when not.
void X3SendChannelMessagePastTheGate(uint8_t status, uint8_t data1, uint8_t data2, int mode);
// The edits of `buffer` waiting behind the holding transfer that go out when it ends, in the order
// made: a dump of that buffer the X3 sends meanwhile lacks them, and the X3 applies them to it.
QList<QByteArray> X3HeldEditsOf(X3EditedBuffer buffer);
// The choice of the current item of edit mode `mode` on the X3 while a holding transfer runs: true
// when it waits (a later choice replaces a waiting one) to be made when the transfer ends, if
// Halvane is still in that mode; false when it is to be made at once.
bool X3ChoiceWaits(int mode);

// While one lives, what the gate holds of the sends made is one unit Halvane has stored: a write
// with the dumps that fill the edit buffer it stores (the write dialog, Paste + Write), the drum
// library's dump into a kit note. It waits whole, with the choice of the place that waited in its
// mode, and goes whole when the transfer ends, put into the mode it was made in when the X3 left that
// mode meanwhile. A stored message held outside one (a kit note's change) is a unit of its own.
class X3StoredUnit {
public:
    X3StoredUnit();
    ~X3StoredUnit();
    X3StoredUnit(const X3StoredUnit&) = delete;
    X3StoredUnit& operator=(const X3StoredUnit&) = delete;
};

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

// ---- The transfers that run (X3Transfers.cpp)
//
// Time is the cable's: the output says when each message has had its last byte leave, every limit
// and spacing of a transfer (the timers of X3TransferTimers) counts from there, and a transfer ends
// only once its last message has left.
//
// The combination loader's send (a dump, then the write that stores the edit buffer) and the bank
// pull (each item chosen on the X3, then asked for) hold the X3: every other sender goes through
// the gate meanwhile. A receive run only asks for dumps, and a transmission hands its dumps to the
// port in one go (what is sent later follows them on the wire): neither holds the X3, but the start
// of another transfer waits until a transmission has left on the cable (the cable wait, below).
//
// The windows start, show and cancel the runs; the receive run is started and ended by its window
// through X3ReceiveRunBegins / X3StopReceiveRun. Each run is an entry of what is in flight (the
// state's InFlight, X3InFlight.h) from X3TransferBegins to X3TransferEnds; X3RunningTransfer says
// which. Each run has its own source in halvane/midi: the combination loader's send X3LoaderSend,
// the bank pull X3BankPullRun (with X3OwedAnswers, the answers owed before a pull), the drum
// library's dump X3DrumDump, the start handshake X3Handshake (with the receive run's limit), the
// selection sequence X3SelectionRun, the cable wait X3CableWait, the transmission X3Transmission
// and what runs X3WhatRuns; the cable's timers are X3TransferCable, and X3Transfers.cpp keeps the
// kinds that run, the timers and the texts. A run's header, where it has one, holds what only the
// other files of halvane/midi use.

enum class X3TransferKind { None, LoaderSend, BankPull, ReceiveRun, Transmit };

// Each run marks here that it starts and that it ended; an end of a transfer that holds the X3 lets
// what waited behind it go out (X3HoldingTransferEnded).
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

// Whether another transfer must end before one starts (the combination loader's send); the
// window then says so and starts nothing.
bool X3TransferStartWaits(const std::function<void(const QString&)>& say);
// What closing the program says while a holding transfer runs (empty for none).
QString X3ClosingWaitsText(X3TransferKind kind);

// ---- The combination loader's send (X3LoaderSend.cpp): a dump, then the write that stores the
// edit buffer, entry by entry, holding the X3 meanwhile.

// How the combination loader's send ended: every entry sent (a tick after its last write has
// left); an entry the output dropped (the user is told which); or stopped where it was (its window
// goes).
enum class X3LoaderSendEnd { AllSent, EntryDropped, Stopped };
// What the window that started the combination loader's send shows of it: the status text of each
// entry as it goes to the X3, and the send's end, once.
struct X3LoaderSendDisplay {
    std::function<void(const QString& status)> entrySent;
    std::function<void(X3LoaderSendEnd how)> ended;
};
// The combination loader's send: `messages` (an empty one a spacer that reaches no port) with the
// status text of each, one entry every tick of the send's timer; `window` is told through `display`
// while it lives. False, and nothing starts, when there is nothing to send; a send that starts ends
// once, as `display.ended` hears.
bool X3StartLoaderSend(const QList<QByteArray>& messages, const QStringList& statuses, QObject* window,
                       X3LoaderSendDisplay display);
// The send ends where it is (its window goes); nothing when none runs.
void X3StopLoaderSend();

// ---- The bank pull (X3BankPullRun.cpp): a bank read from the X3 one item at a time, holding the
// X3 meanwhile.

// The pull window's bar: its maximum, raised when a bank holds more items.
constexpr int kX3PullBarMaximum = 100;
constexpr int kX3PullRaisedBarMaximum = 140;

// How a bank pull ended: its bank taken whole; stopped by its window (Cancel, or the window goes);
// stopped as the X3 left the bank's mode (its PROG or COMBI button); or stopped because an item did
// not come within the reply limit (X3PullNoReplyText said so).
enum class X3BankPullEnd { Taken, Stopped, ModeLeft, NoReply };
// What the window that started a pull hears of it: its end, once, while the window lives, and
// whether a choice the user made during the pull was made on the X3 as it ended (the window then
// chooses nothing again).
using X3BankPullEnded = std::function<void(X3BankPullEnd how, bool usersChoiceMade)>;
// The bank pull: the current bank of the edit mode (program or combination) read one item at a
// time, each number chosen on the X3 and asked for; complete, it replaces the bank in memory and the
// card caches are written. Its progress is the state's BankPullProgress. Nothing starts in another
// mode, for an empty bank, or while the combination loader sends (the progress then says why);
// a pull that starts ends once, as `ended` hears.
void X3StartBankPull(QObject* window, X3BankPullEnded ended);
// Cancel, or the window goes: the items pulled so far are dropped, and a choice the user made
// during the pull is made.
void X3StopBankPull();
// The pull's wait between choosing a combination and asking for it.
void X3SetBankPullDelay(int milliseconds);
// Every whole message the X3 sends while the pull runs: the item asked for is taken, anything else
// is handled as when no pull runs.
void X3BankPullMessageArrived();

// ---- The drum library's dump (X3DrumDump.cpp)

// The drum library's dump of a library entry into a kit note: one parameter of the entry 50 ms
// after the one before has left on the cable, each stored in the kit and sent; 200 ms after the
// last has left, the dump ends (and the window plays the note when the dump began in the audition
// column). The entry, the note and the column are asked of the window at the first step, so
// changing them meanwhile mixes nothing; none ends the dump there. `holdsTheUser` tells the window
// the first step is taken; `ended` tells it, once, how the dump ended and what it had taken (no
// kit note, -1, when it ended before its first step).
struct X3DrumDumpChoice {
    QByteArray entry;
    int target = -1;
    bool audition = false;
};
// How the drum library's dump ended: every parameter dumped; nothing (no entry or no kit note)
// chosen at its first step; a step the output dropped (the user is told which note); or stopped
// where it was (its window goes).
enum class X3DrumDumpEnd { Dumped, NothingChosen, StepDropped, Stopped };
struct X3DrumDumpDisplay {
    std::function<std::optional<X3DrumDumpChoice>()> choose;
    std::function<void()> holdsTheUser;
    std::function<void(X3DrumDumpEnd how, const X3DrumDumpChoice& taken)> ended;
};
// Starts a dump for `window`; one under way goes on where it is.
void X3StartDrumDump(QObject* window, X3DrumDumpDisplay display);
// The dump ends where it is (its window goes).
void X3StopDrumDump();

// ---- The start handshake of the receive run and the transmission, and the receive run
// (X3Handshake.cpp)

// How a handshake ended: the X3 answered, the start delay passed and the run went on here (a
// receive run asked for its data, a transmission sent); the X3 did not answer, and the message
// said so (the run has ended); or it was stopped (its window went, or another handshake took its
// place) and nothing more happens.
enum class X3HandshakeEnd { Started, NoCommunication, Stopped };
// What the window that started a run (its Start) hears of its handshake: its end, once, while the
// window lives.
using X3HandshakeEnded = std::function<void(X3HandshakeEnd how)>;
// Start's handshake of a run of `kind` (ReceiveRun or Transmit, begun by the window): a device
// inquiry, and the watchdog. A handshake under way gives way to it (it ends as stopped).
void X3BeginHandshake(X3TransferKind kind, QObject* window, X3HandshakeEnded ended);

// A report of the receive run arrived (bytes, a counter or a status): its data are on their way,
// and the limit counts again.
void X3ReceiveRunReported();
// The receive run that Start begins: `kind` is asked for once the handshake ended (and, when
// `chainAll`, the program banks, the combination banks and the global setup one after the other).
// Nothing is asked for before: a dump the X3 sends meanwhile is no answer.
void X3ReceiveRunBegins(int kind, bool chainAll);
// The receive window goes: the run, its handshake and its limit end where they are.
void X3StopReceiveRun();

// ---- A Start that waits for a transmission still on the cable (X3CableWait.cpp)

// A Start while a transmission is still on the cable: `say` is told so, and `start` runs (while
// `window` lives) once its last byte has left; a later Start replaces one that waits. True when
// it waits; false when the cable is free and the caller starts at once.
bool X3StartWhenTheCableIsFree(QObject* window, const std::function<void(const QString&)>& say,
                               std::function<void()> start);
// Whether a Start waits for the cable.
bool X3StartWaitsForTheCable();
// Whether a transmission has handed everything to the output and its last byte has not yet left on
// the cable.
bool X3TransmissionOnTheCable();

// ---- The selection sequence (X3SelectionRun.cpp): the main window's bank lists and the bank pull
// choose an item on the X3 through it.

// No step goes out any more.
void X3StopSelectionSequence();

// ---- The transmission (X3Transmission.cpp): the program's banks A and B, the global setup, the
// drum kits and the multi setting, or any SysEx file, sent to the X3 after the start handshake. It
// runs in halvane/midi, outside the transmit window: the option chosen, what Start was pressed
// for, the sets and their pieces, and the run's progress (the state's TransmitProgress, which the
// window draws) are the transfer's. The window passes on its clicks (an option, Start, Exit) and
// shows the progress.

// The transmit window's options, in its order: the caption the user reads, and the choice it makes
// (a tag of X3TransmitChoice).
struct X3TransmitOption {
    const char* caption;
    const QString& tag;
};
inline constexpr int X3TransmitOptionCount = 5;
const X3TransmitOption& X3TransmitOptionAt(int index);

// The transmit window opens: no option is chosen.
void X3TransmissionOpens();
// An option was clicked: the next Start sends `choice`. For the SysEx file, `file` is what the
// file dialog read (empty: nothing was read), and the status names its length.
void X3ChooseTransmission(const QString& choice, const QByteArray& file = {});
// Start: the run begins with the chosen set (an option clicked during the handshake waits for the
// next Start); the window's handshake follows. Nothing while a transmission runs (the window's
// Start waits for one still on the cable: X3StartWhenTheCableIsFree), while the combination loader
// sends (the status then says why) or before an option is chosen: false.
bool X3StartTransmission();
// The transmit window goes: its handshake stops and a transmission not yet handed over ends; one
// on the cable goes on out.
void X3StopTransmission();

// ---- What runs between Halvane and the X3, in one query (X3WhatRuns.cpp; a test, or the check at
// the end of a random user's round, reads it)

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
