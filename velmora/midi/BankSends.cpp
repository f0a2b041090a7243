#include "velmora/midi/BankSends.h"

#include "velmora/State.h"
#include "velmora/data/BankItems.h"
#include "velmora/midi/BankDumps.h"
#include "velmora/midi/MidiPorts.h"
#include "velmora/librarian/MessageWindow.h"
#include "velmora/midi/ReceivePath.h"

namespace velmora {

namespace {

// The writes still waiting for their confirmations into the bank `message` goes to: the synthesizer
// got them first and takes the bank after them, which replaces what they stored.
void bankGoesOverTheWritesWaiting(const QByteArray& message) {
    if (message.size() <= BankCodeOffset) return;
    const quint8 function = quint8(message[FunctionByteOffset]);
    if (function != PatchBankDump::Function && function != PerformanceBankDump::Function) return;
    const bool patch = function == PatchBankDump::Function;
    const QStringList entries = bankDumpEntries(patch ? ItemKind::Patch : ItemKind::Performance, message);
    if (entries.isEmpty()) return;
    state().TransferState.bankSentOverWrites(patch, quint8(message[BankCodeOffset]), [&entries](int number) {
        return number >= 0 && number < entries.size() ? nameOfListEntry(entries[number]) : QString();
    });
}

} // namespace

bool SendBankAndTakeIn(const QByteArray& message, qsizetype firstPiece) {
    MidiioLib::MIDIOutput& output = ports().moutc;
    if (output.state() < 1) {
        ShowMessage(output.Tag + "\n" + NothingSentText, QStringLiteral("Velmora"));
        return false;
    }
    if (firstPiece > 0 && firstPiece < message.size()) {
        output.sendSysex(message.left(firstPiece));
        output.sendSysex(message.mid(firstPiece));
    } else {
        output.sendSysex(message);
    }
    bankGoesOverTheWritesWaiting(message);
    state().ReceivedMessage = message;
    DispatchSysex();
    return true;
}

} // namespace velmora
