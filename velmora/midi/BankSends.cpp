#include "velmora/midi/BankSends.h"

#include "velmora/State.h"
#include "velmora/data/BankItems.h"
#include "velmora/midi/BankDumps.h"
#include "velmora/midi/CrossingEdits.h"
#include "velmora/midi/MidiPorts.h"
#include "velmora/midi/ReceivePath.h"
#include "velmora/midi/WaveSequenceBank.h"
#include "velmora/Message.h"

namespace velmora {

namespace {

// The writes and dump requests still waiting for the bank `message` goes to: the synthesizer got them
// first and takes the bank after them, which replaces what they stored or what their answers carry.
void bankGoesOverWhatWaits(const QByteArray& message) {
    if (message.size() <= BankCodeOffset) return;
    state().TransferState.bankSentOverRequests(message);
    // The bank replaces what the edits before it set (a wave-sequence bank the editor edits).
    if (const std::optional<BufferKey> buffer = bufferOfDump(message)) BufferWentOut(*buffer);
    const quint8 function = quint8(message[FunctionByteOffset]);
    if (function != PatchBankDump::Function && function != PerformanceBankDump::Function) return;
    const bool patch = function == PatchBankDump::Function;
    const QStringList entries = bankDumpEntries(patch ? ItemKind::Patch : ItemKind::Performance, message);
    if (entries.isEmpty()) return;
    state().TransferState.bankSentOverWrites(patch, quint8(message[BankCodeOffset]), [&entries](int number) {
        return number >= 0 && number < entries.size() ? nameOfListEntry(entries[number]) : QString();
    });
}

// The bank `message` is, by the name of its automatic file ("Patch Bank 1").
QString nameOfBankSent(const QByteArray& message) {
    std::optional<QString> file;
    if (message.size() > BankCodeOffset) {
        const int bankCode = quint8(message[BankCodeOffset]);
        switch (quint8(message[FunctionByteOffset])) {
        case PatchBankDump::Function:
            file = bankFileName(ItemKind::Patch, bankCode);
            break;
        case PerformanceBankDump::Function:
            file = bankFileName(ItemKind::Performance, bankCode);
            break;
        case WaveSequenceBankDump::Function:
            file = waveSequenceBankFileName(bankCode);
            break;
        default:
            break;
        }
    }
    return file ? file->chopped(int(QStringLiteral(".syx").size())) : QStringLiteral("The bank");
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
    // The lists take the bank now, as sent; a device that fails before its last byte has left
    // drops it, and the user learns which bank the Wavestation did not get.
    output.whenLeft(output.lastMessageNumber(), &output, [] {}, [bank = nameOfBankSent(message)] {
        ShowMessage(bank + BankNotArrivedText, QStringLiteral("Velmora"));
    });
    bankGoesOverWhatWaits(message);
    // The bank is the program's own, not an answer: a request waiting for that bank waits on for
    // the synthesizer's.
    DispatchSysex(message, MessageSource::Program);
    return true;
}

} // namespace velmora
