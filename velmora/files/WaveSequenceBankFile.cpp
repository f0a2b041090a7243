/*
 * Offers a wave-sequence bank dump for saving, under a file name built from the bank code inside
 * the dump itself.
 */
#include "velmora/files/WaveSequenceBankFile.h"

#include "velmora/State.h"
#include "velmora/data/DumpTypes.h"
#include "velmora/files/BankFiles.h"
#include "velmora/files/CommonDialog.h"
#include "velmora/files/ItemFiles.h"
#include "velmora/StatusLine.h"

namespace velmora {

std::optional<QString> waveSequenceBankFileName(int bankCode) {
    const auto label = bankFileLabel(bankCode);
    if (!label) return std::nullopt;
    return QStringLiteral("WaveSequence Bank ") + *label + QStringLiteral(".syx");
}

void SaveWaveSequenceBankFile() {
    SaveWaveSequenceBankFileOf(state().WaveSequenceBankData);
}

void SaveWaveSequenceBankFileOf(const QByteArray& bank) {
    // Data of any other length is dropped without a dialog, before the bank code is read from it.
    if (bank.size() != WaveSequenceBankDump::Length) return;
    // The cast keeps a byte above 127 from becoming a negative code where char is signed.
    const std::optional<QString> proposal = waveSequenceBankFileName(quint8(bank[BankCodeOffset]));
    const QString fileName = proposal ? *proposal : programFileDialog().FileName;
    saveThroughDialog({"syx", fileName, WaveSequenceBankFileFilter, bankSaveDialogTitle(fileName)}, bank);
}

} // namespace velmora
