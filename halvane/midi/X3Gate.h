#pragma once

#include "halvane/midi/CrossingEdits.h"

#include <QByteArray>
#include <QList>

// The gate every sender to the X3 goes through (X3Gate.cpp). The combination loader's send and the
// bank pull need the X3's edit buffer and mode left alone between two of their messages: they hold
// the X3. What every other sender does meanwhile is the gate's table (X3GateRules): an edit, an
// audition, a mode button, an editor's activation, "Send Current", a write, the song setup's
// messages and the pass-through's bank selects and program changes wait behind the transfer's last
// message and go out, in the order made, when it ends, unless the X3 left the mode they were made in
// meanwhile; a choice of an item waits too (a later one replaces it); the notes, bend, pressure and
// other controllers pass. A transmission does not hold the X3, but the start of another transfer
// waits until it has left on the cable.
namespace halvane {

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

} // namespace halvane
