#include "velmora/midi/BankSends.h"

#include "velmora/State.h"
#include "velmora/data/BankItems.h"
#include "velmora/midi/BankDumps.h"
#include "velmora/midi/MidiPorts.h"
#include "velmora/midi/ReceivePath.h"
#include "velmora/procedures/Message.h"

namespace velmora {

namespace {

// The writes and dump requests still waiting for the bank `message` goes to: the synthesizer got them
// first and takes the bank after them, which replaces what they stored or what their answers carry.
void bankGoesOverWhatWaits(const QByteArray& message) {
    if (message.size() <= BankCodeOffset) return;
    state().TransferState.bankSentOverRequests(message);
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
    bankGoesOverWhatWaits(message);
    // The bank is the program's own, not an answer: a request waiting for that bank waits on for
    // the synthesizer's.
    state().ReceivedMessage = message;
    DispatchSysex(MessageSource::Program);
    return true;
}

} // namespace velmora
