#pragma once

#include "platform/forms/CallPoint.h"
#include "halvane/midi/X3Messages.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

// Every message Halvane sends to the X3 goes out here, through the MIDI window's output port.
// The senders take the global channel and the edit mode from the program's state at the moment of
// the call, put their status texts on the main window, and never check whether the port is open
// (a closed port keeps the message as the last one sent and sends nothing).
namespace halvane {

// The X3 to mode `mode` (X3ModeByte); " Change Mode Request" on the main window's left status field.
void X3SendModeChange(int mode);

// The universal device inquiry F0 7E 7F 06 01 F7.
void X3SendDeviceInquiry();

// Asks for the item of the edit mode: the current program, the current combination or all drum
// kits, with the request's text on the left status field. With "Edit OFF-LINE" ticked nothing is
// sent: " OFF - LINE" is shown and the selected bank entry becomes the current item instead. In
// any other mode nothing happens: there is no message for it.
void X3RequestCurrent();

// Asks for a bank: kinds 1, 2 program banks, 3 combination banks, 4 all data, 5 sequencer data,
// 8 global setup. Remembers the kind, also as the one whose answer a receive run awaits, and
// prepares the receive window's bar and status. A kind without a request (0 when the receive
// window starts before an option was chosen) sends nothing.
void X3RequestBank(int kind);

// One parameter of the item being edited, the two fields copied as given. While "Display Sysex
// Commands" is on the message sent is echoed in hex on the main window's right status field.
void X3SendParameterChange(X3TwoByteField parameter, X3TwoByteField value);
void X3SendCombiParameterChange(X3TwoByteField parameter, X3TwoByteField value);

// A packed program dump (194 bytes) in program mode, combination dump (162 bytes) in combination
// mode or multi dump (41 bytes) in multi mode, re-sent under a fresh header with the current
// channel. Any other length or mode: nothing.
void X3SendCurrentDump(const QByteArray& dump);

// One effect parameter, `number` in program numbering, moved into the edit mode's numbering.
// Effect edits are not echoed on the status bar.
void X3SendEffectParameter(int number, int value);

// The current program or combination record as the state holds it (X3CurrentProgram,
// X3CurrentCombination), packed and sent into the X3's edit buffer; the record is applied to the
// editors again (without sending). Nothing in other modes. X3SendEditedCurrent (models) first
// builds that record from the editors' models.
void X3SendCurrentRecord();

// Makes the X3 store its edit buffer as program (or combination, by the edit mode) `number` of
// bank `bank` (0 A, 1 B), and stores the current record into the bank image at the same place.
// Nothing is stored or sent in other modes, or for a place that does not exist.
void X3SendWriteRequest(int bank, int number);
// The same without sending: the current record goes into the bank image, the current number and
// the main window's list follow, and the write request is returned for the caller to send later.
// None (and nothing stored) outside program and combination mode or for a place that does not exist.
std::optional<QByteArray> X3StoreForWriteRequest(int bank, int number);

// Sends one drum kit parameter change for note `index` (0..239, the kit's first entry included);
// never with "Edit OFF-LINE" ticked. A note above 127 cannot travel in the message: the status says
// that "Transmit Drum Kits" sends it. The entry itself is left to the caller.
void X3SendDrumParameter(int index, int parameter, int value);

// The global setup as the state holds it, one global dump (39 bytes) under the current channel.
// It changes the X3's globals: while a transfer holds the X3 it waits behind the transfer's last
// message.
void X3SendGlobalDump();

// Asks for the dump of `code` (the global setup, the card's drum sound names). While a transfer
// holds the X3 it waits with what else waits, so that its answer follows what was sent before it
// (a global setup asked for after "Send" comes back as sent).
void X3SendDumpRequest(X3RequestCode code);

// All Notes Off (control change 123, value 0) on all 16 channels.
void X3SendAllNotesOff();

// Calls from the senders into the windows that show their progress; the windows install them at
// start-up, and an empty one is skipped.
struct X3SenderHooks {
    // The receive window prepares for a bank request: its bar's maximum (none: unchanged) and its
    // status text (none: unchanged).
    forms::CallPoint<void(std::optional<int> barMaximum, const std::optional<QString>& status)> prepareReceiveWindow{"prepareReceiveWindow"};
};

X3SenderHooks& x3SenderHooks();

} // namespace halvane
