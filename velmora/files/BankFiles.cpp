#include "velmora/midi/SysexMessages.h"
#include "velmora/files/WaveSequenceBankFile.h"
#include "velmora/files/BankFiles.h"

#include "velmora/State.h"
#include "velmora/files/CommonDialog.h"
#include "velmora/files/ItemFiles.h"
#include "velmora/midi/BankDumps.h"
#include "velmora/StatusLine.h"

namespace velmora {

namespace {

constexpr int BankTitleLength = 19;

void saveBankFile(ItemKind kind, const QByteArray& bank, const QString& filter) {
    const qsizetype length = bankDumpLength(kind);
    if (bank.size() != length) return;
    const std::optional<QString> proposal = bankFileName(kind, quint8(bank[BankCodeOffset]));
    const QString fileName = proposal ? *proposal : programFileDialog().FileName;
    saveThroughDialog({"syx", fileName, filter, bankSaveDialogTitle(fileName)}, bank);
}

} // namespace

QString bankSaveDialogTitle(const QString& fileName) {
    return fileName.left(BankTitleLength) + QStringLiteral(" in buffer");
}

void SavePatchBankFile() {
    saveBankFile(ItemKind::Patch, state().PatchBankData, PatchBankFile::Filter);
}

void SavePerformanceBankFile() {
    saveBankFile(ItemKind::Performance, state().PerformanceBankData, PerformanceBankFile::Filter);
}

void SaveArrivedBank(const QByteArray& bank) {
    if (bank.size() <= FunctionByteOffset) return;
    switch (quint8(bank[FunctionByteOffset])) {
    case PatchBankDump::Function:
        SavePatchBankFile();
        break;
    case PerformanceBankDump::Function:
        SavePerformanceBankFile();
        break;
    case WaveSequenceBankDump::Function:
        SaveWaveSequenceBankFile();
        break;
    default:
        break;
    }
}

} // namespace velmora
