#include "velmora/midi/BankDumps.h"

#include "velmora/ProgramFolder.h"
#include "velmora/State.h"
#include "velmora/files/NameCacheFile.h"
#include "velmora/data/NibblePacking.h"
#include "velmora/files/FileAccess.h"
#include "velmora/StatusLine.h"
#include "velmora/midi/NameCacheWrites.h"
#include "velmora/midi/ReceivePath.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>

namespace velmora {

namespace {

struct BankKind {
    ItemKind kind;
    const QByteArray& data;
    std::array<QStringList, BankListCount + 1>& lists;
};

BankKind patchBank(const QByteArray& data) {
    return {ItemKind::Patch, data, state().combopatch};
}

BankKind performanceBank(const QByteArray& data) {
    return {ItemKind::Performance, data, state().comboperf};
}

int itemLength(ItemKind kind) {
    return kind == ItemKind::Patch ? PatchBankItemLength : PerformanceBankItemLength;
}

void listReceivedBank(const BankKind& bank) {
    const QByteArray& data = bank.data;
    if (data.size() != bankDumpLength(bank.kind)) return;
    const int bankCode = quint8(data[BankCodeOffset]);
    const WsModel model = modelOfSetting(state().SynthModel);
    const std::optional<int> bankList = bankListOfBankDump(bankCode, model);
    if (!bankList) return;
    const QStringList entries = bankDumpEntries(bank.kind, data);

    // The EX shows its ROM patches in patch list 3 as well.
    const int shown = bank.kind == ItemKind::Patch ? shownPatchList(*bankList, model) : *bankList;
    for (int listed : {*bankList, shown})
        bank.lists[listed] = entries;

    // As every writer of the caches does, this leaves the program folder the current folder.
    QDir::setCurrent(programFolder());
    QList<QByteArray> records;
    for (const QString& entry : entries)
        records.append(entry.left(NameCacheRecordLength).toLatin1());
    const int firstRecord = (*bankList - 1) * itemsPerBank(bank.kind) + 1;
    // File errors leave the cache or the file as they were; the list is updated all the same.
    storeNameCacheRecords(bank.kind, firstRecord, records);
    if (const auto name = bankFileName(bank.kind, bankCode)) writeOwnFile(programFile(*name), data);
    stateChanges().changed(StateChange::Banks);
}

void listAnsweredBank(const BankKind& bank) {
    if (bank.data.size() != bankDumpLength(bank.kind)) return;
    const PendingRequest* answered = state().TransferState.answered();
    // What the synthesizer held before it took a bank the program sent since: the lists show that bank.
    if (answered && answered->overtakenByABankSent) return;
    // The bank's items change together: each window that shows them redraws once.
    const forms::StateChanges::Batch oneChange(stateChanges());
    listReceivedBank(bank);
}

} // namespace

qsizetype bankDumpLength(ItemKind kind) {
    return kind == ItemKind::Patch ? PatchBankDump::Length : PerformanceBankDump::Length;
}

std::optional<int> bankListOfBankDump(int bankCode, WsModel model) {
    if (const auto bank = bankOfCode(bankCode, model)) return bank->bankList;
    return std::nullopt;
}

QStringList bankDumpEntries(ItemKind kind, const QByteArray& dump) {
    const qsizetype length = bankDumpLength(kind);
    if (dump.size() != length) return {};
    const auto fields = NibbleFields::over(dump, length);
    if (!fields) return {};
    QStringList entries;
    for (int item = 0; item < itemsPerBank(kind); ++item) {
        const qsizetype at = BankFirstItemOffset + qsizetype(itemLength(kind)) * item;
        entries.append(itemNumberText(item) + u' ' + fields->name(at, BankItemNameLength));
    }
    return entries;
}

void ListPatchBankDump(const QByteArray& bank) {
    listAnsweredBank(patchBank(bank));
}

void ListPerformanceBankDump(const QByteArray& bank) {
    listAnsweredBank(performanceBank(bank));
}

void ShowBankReceived(const QByteArray& bank) {
    if (bank.size() <= FunctionByteOffset) return;
    const quint8 function = quint8(bank[FunctionByteOffset]);
    if (function == PatchBankDump::Function && bank.size() == PatchBankDump::Length)
        ShowStatus(QStringLiteral(" received..."));
    else if (function == PerformanceBankDump::Function && bank.size() == PerformanceBankDump::Length)
        ShowStatus(QStringLiteral("Received..."));
}

} // namespace velmora
