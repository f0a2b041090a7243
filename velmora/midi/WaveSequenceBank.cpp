#include "velmora/midi/WaveSequenceBank.h"

#include "velmora/ProgramFolder.h"
#include "velmora/State.h"
#include "velmora/data/NibblePacking.h"
#include "velmora/data/WaveDirectory.h"
#include "velmora/data/WaveSequenceDump.h"
#include "velmora/files/FileAccess.h"
#include "velmora/StatusLine.h"
#include "velmora/midi/BankDumps.h"
#include "velmora/midi/ReceivePath.h"
#include "velmora/midi/WaitPointer.h"
#include "velmora/files/WaveDirectoryFile.h"

#include <QDir>
#include <QLabel>

namespace velmora {

namespace {

QString receivedText(const QString& tag) {
    if (tag == u"RC") return QStringLiteral("WaveSequence Card Bank Received...");
    return QStringLiteral("WaveSequence Bank ") + QString::number(tag.toInt()) + QStringLiteral(" Received...");
}

// Every bank the model has fills its own 32 entries and records: the ROM banks too, since no ROM
// sequence names ship with the program. Only the writable banks keep an automatic copy.
void listReceivedWaveSequenceBank(const QByteArray& dump, int bankCode) {
    EnsureWaveNameList();
    WaveDirectory& directory = state().WaveNames;
    const auto bank = waveSequenceBankOfCode(bankCode, directory.model());
    if (!bank) return;
    const auto bankFile = waveSequenceBankFileName(bankCode);
    if (bankFile) ShowStatus(receivedText(bank->tag));
    directory.replaceBank(bankCode, waveSequenceBankEntries(dump, bank->tag));
    QDir::setCurrent(programFolder());
    if (bankFile) writeOwnFile(programFile(*bankFile), dump);
    WriteWaveNameRecords(bank->listBase, WaveSequencesPerBank);
    stateChanges().changed(StateChange::Banks);
}

} // namespace

QStringList waveSequenceBankEntries(const QByteArray& dump, const QString& label) {
    const auto fields = NibbleFields::over(dump, WaveSequenceBankDump::Length);
    if (!fields || dump.size() != WaveSequenceBankDump::Length) return {};
    QStringList entries;
    for (int sequence = 0; sequence < WaveSequencesPerBank; ++sequence) {
        const int dataByte = WaveSequenceNamesDataOffset + WaveSequenceNameLength * sequence;
        const QString name =
            fields->name(BankFirstItemOffset + 2 * qsizetype(dataByte), WaveSequenceNameLength);
        entries.append(QStringLiteral("S:") + label + u':' + itemNumberText(sequence) + u' ' + name);
    }
    return entries;
}

void AskForTheOpenWaveSequenceBank() {
    VelmoraState& s = state();
    s.OpenWaveSequenceRequest = Ask({.functionBytes = QByteArray(1, char(DumpRequest::WaveSequenceBank)),
                                     .dataBytes = QByteArray(1, char(s.OpenWaveSequenceBank)),
                                     .answered = DecodeWaveSequence});
}

void DecodeWaveSequence(const QByteArray& dump) {
    VelmoraState& s = state();
    // Only the bank that was asked for fills the editor, and only once: a later bank (another one
    // asked for elsewhere, or one fed from a file) would replace the sequence being edited.
    if (dump.size() <= BankCodeOffset || quint8(dump[BankCodeOffset]) != s.OpenWaveSequenceBank) return;
    const auto sequence = decodeWaveSequenceOfBank(dump, s.OpenWaveSequenceNumber);
    if (!sequence) return;
    const WaveSequenceHeader& header = sequence->header;
    s.WaveLoopStart = header.loopStart + 1;
    s.WaveLoopEnd = header.loopEnd + 1;
    s.WaveLoopRepeat = header.loopRepeat;
    s.LoopDirection = header.backForward ? WaveLoopDirection::BackForward : WaveLoopDirection::Forward;
    s.WaveStartStep = header.startStep + 1;
    s.WaveModulationSource = header.modulationSource;
    s.WaveModulationAmount = header.modulationAmount;
    StepFieldColumns& columns = s.WaveSequenceSteps;
    columns.clear();
    s.WaveSequenceWaves.clear();
    bool outOfRange = false;
    for (const WaveSequenceStep& step : sequence->steps) {
        // A wave beyond the ROM waves is listed as the nearest one, and kept so.
        s.WaveSequenceWaves.append(sequenceWaveRow(step.waveNumber) + FirstRomWaveNumber);
        outOfRange = outOfRange || !isSequenceWave(step.waveNumber);
        columns.append({step.level, step.duration, step.crossfade, step.semitone, step.fine});
    }
    // The editor, the step editor and the tools that read the open sequence show the new one.
    s.WaveSequenceWavesOutOfRange = outOfRange;
    stateChanges().changed(StateChange::WaveSequence);
    // The editor starts again at the first step of the sequence.
    stateChanges().changed(StateChange::WaveSequenceDecoded);
    showDefaultPointer();
}

void ListWaveSequenceBankDump(const QByteArray& dump) {
    VelmoraState& s = state();
    if (dump.size() != WaveSequenceBankDump::Length) return;
    const int bankCode = quint8(dump[BankCodeOffset]);
    const PendingRequest* answered = s.TransferState.answered();
    // What the synthesizer held before it took a bank the program sent since (a save's answer):
    // the lists keep the bank sent.
    if (!answered || !answered->overtakenByABankSent) listReceivedWaveSequenceBank(dump, bankCode);
}

} // namespace velmora
