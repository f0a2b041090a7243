#pragma once

// Whole patch and performance banks saved to "*.syx" files, as they arrived: a request that asks
// for a bank to be saved offers the save dialog with its answer (SaveArrivedBank).

#include "velmora/data/DumpTypes.h"

#include "velmora/data/StoredBankCode.h"

#include <QString>

#include <optional>

namespace velmora {

// A patch bank dump as it arrived.
struct PatchBankFile {
    static constexpr qsizetype Length = PatchBankDump::Length;
    static inline const QString Filter =
        QStringLiteral("Sysex Patch Bank(*.syx)|*.syx|All files (*.*)|*.*|");
};

// A performance bank dump as it arrived.
struct PerformanceBankFile {
    static constexpr qsizetype Length = PerformanceBankDump::Length;
    static inline const QString Filter =
        QStringLiteral("Sysex Performance Bank(*.syx)|*.syx|All files (*.*)|*.*|");
};

// "1", "2", "3" or "RC" for the BankCodes 0, 1, 4 and 3: the banks with automatic bank files (RAM
// 1, 2, 3 and the card), whatever the model.
std::optional<QString> bankFileLabel(int bankCode);
// "Patch Bank 1.syx" .. "Performance Bank RC.syx", by BankCode.
std::optional<QString> bankFileName(ItemKind kind, int bankCode);

// The save dialog's title for a bank: the first 19 characters of the file name it proposes, and
// " in buffer".
QString bankSaveDialogTitle(const QString& fileName);

// The save dialogs for PatchBankData and PerformanceBankData. The file name proposed follows the
// bank ("Patch Bank 1.syx" .. "Performance Bank RC.syx"); a bank with no such name (a ROM bank)
// keeps the name the dialog holds.
void SavePatchBankFile();
void SavePerformanceBankFile();
// The save dialog of the bank that arrived (`bank`: a patch, performance or wave-sequence bank),
// kept in its buffer.
void SaveArrivedBank(const QByteArray& bank);

} // namespace velmora
