/*
 * Converts bank numbers between stored code, wire code, bank list and shown number by searching
 * the bank map, and builds name-cache records. The stored-code conversions read the SR's banks
 * whatever the model, while the shown number and the cache target depend on the model passed in.
 */
#include "velmora/data/StoredBankCode.h"

namespace velmora {

int bankCodeOfStored(int stored) {
    for (const WsBank& bank : banksOf(WsModel::SR))
        if (bank.storedCode == stored) return bank.bankCode;
    return stored;
}

int storedOfBankCode(int bankCode) {
    if (const auto bank = bankOfCode(bankCode, WsModel::SR)) return bank->storedCode;
    return bankCode;
}

std::optional<int> bankListIndexOfStored(int stored) {
    for (const WsBank& bank : banksOf(WsModel::SR))
        if (bank.storedCode == stored) return bank.bankList;
    return std::nullopt;
}

std::optional<int> displayBankNumber(int bankCode, WsModel model) {
    // The high digit is dropped first, so 0x43 is looked up as code 3.
    const int code = bankCode & 0x0F;
    if (const auto bank = bankOfCode(code, model)) return bank->displayNumber;
    // The EX shows every code as code + 1, banks it does not have included.
    if (knownModel(model) == WsModel::EX) return code + 1;
    return std::nullopt;
}

int itemsPerBank(ItemKind kind) {
    return kind == ItemKind::Patch ? 35 : 50;
}

QString nameCacheFileName(ItemKind kind) {
    return kind == ItemKind::Patch ? QStringLiteral("wspatch.dtn") : QStringLiteral("wsperf.dtn");
}

// Patch 4 of bank list 3 gets record (3 - 1) * 35 + 4 + 1 = 75, at file offset 74 * 18 = 1332.
std::optional<NameCacheTarget> nameCacheTarget(ItemKind kind, int bankCode, int number, WsModel model) {
    const int perBank = itemsPerBank(kind);
    if (number < 0 || number >= perBank) return std::nullopt;
    const auto bank = bankOfCode(bankCode & 0x0F, model);
    if (!bank) return std::nullopt;
    // The cache holds the 12 lists one after another, perBank records each.
    return NameCacheTarget{bank->bankList, number, (bank->bankList - 1) * perBank + number + 1};
}

QString itemNumberText(int number) {
    return number >= 0 && number < 10 ? QStringLiteral("0") + QString::number(number)
                                      : QString::number(number);
}

QByteArray nameCacheEntry(const QString& numberText, const QString& name) {
    // Cutting before padding gives exactly 18 characters, so a long name cannot shift the records
    // behind it.
    const QString text = (numberText + u' ' + name).left(NameCacheRecordLength);
    return text.leftJustified(NameCacheRecordLength, u' ').toLatin1();
}

QString itemStatusText(const QString& bankLabel, const QByteArray& entry) {
    return bankLabel + u':' + QString::fromLatin1(entry);
}

} // namespace velmora
