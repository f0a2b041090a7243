/*
 * Offers a save dialog for a whole bank dump held in memory. The entry points take a bank from the
 * shared state or choose the kind by the function byte of the dump they are given. Patch and
 * performance banks then share one helper, which checks the length, derives a file name from the
 * bank code byte and passes both on to saveThroughDialog.
 */
#include "velmora/files/BankFiles.h"

#include "velmora/State.h"
#include "velmora/StatusLine.h"
#include "velmora/data/BankMap.h"
#include "velmora/files/CommonDialog.h"
#include "velmora/files/ItemFiles.h"
#include "velmora/files/WaveSequenceBankFile.h"

namespace velmora {

namespace {

constexpr int BankTitleLength = 19;

void saveBankFile(ItemKind kind, const QByteArray& bank, const QString& filter) {
    const qsizetype length = kind == ItemKind::Patch ? PatchBankFile::Length : PerformanceBankFile::Length;
    // A bank of another length is dropped without a dialog or a message. The check has to come
    // before the bank code byte is read, since an empty buffer has none.
    if (bank.size() != length) return;
    const std::optional<QString> proposal = bankFileName(kind, quint8(bank[BankCodeOffset]));
    const QString fileName = proposal ? *proposal : programFileDialog().FileName;
    saveThroughDialog({"syx", fileName, filter, bankSaveDialogTitle(fileName)}, bank);
}

} // namespace

std::optional<QString> bankFileLabel(int bankCode) {
    // The lookup uses the SR map for every code; a code it lacks and a bank without a file label
    // both give nothing.
    const auto bank = bankOfCode(bankCode, WsModel::SR);
    if (!bank || !bank->fileLabel) return std::nullopt;
    return QString::fromLatin1(bank->fileLabel);
}

std::optional<QString> bankFileName(ItemKind kind, int bankCode) {
    const auto label = bankFileLabel(bankCode);
    if (!label) return std::nullopt;
    return (kind == ItemKind::Patch ? QStringLiteral("Patch Bank ") : QStringLiteral("Performance Bank ")) +
           *label + QStringLiteral(".syx");
}

QString bankSaveDialogTitle(const QString& fileName) {
    // A shorter name stays whole: "Patch Bank 1.syx" has 16 characters. "Performance Bank RC.syx"
    // is cut to "Performance Bank RC".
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
    // The bank that answered, whatever a later message leaves in the buffers.
    switch (quint8(bank[FunctionByteOffset])) {
    case PatchBankDump::Function:
        saveBankFile(ItemKind::Patch, bank, PatchBankFile::Filter);
        break;
    case PerformanceBankDump::Function:
        saveBankFile(ItemKind::Performance, bank, PerformanceBankFile::Filter);
        break;
    case WaveSequenceBankDump::Function:
        SaveWaveSequenceBankFileOf(bank);
        break;
    default:
        break;
    }
}

} // namespace velmora
