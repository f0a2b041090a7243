#include "velmora/data/StoredBankCode.h"

#include <array>

namespace velmora {

namespace {

constexpr std::array<int, 12> BankListOfStored{1, 2, 11, 12, 4, 5, 3, 6, 7, 8, 9, 10};

// Card list 12 is labelled "12" on the SR, "5" on the A/D and "4" on the EX; "3" (RAM 3) exists on
// the SR and the A/D only.
std::optional<int> bankListOfDisplayNumber(int display, WsModel model) {
    switch (display) {
    case 1:
        return 1;
    case 2:
        return 2;
    case 3:
        if (model == WsModel::SR || model == WsModel::AD) return 3;
        return std::nullopt;
    case 4:
        if (model == WsModel::EX) return 12;
        return std::nullopt;
    case 5:
        if (model == WsModel::AD) return 12;
        return std::nullopt;
    case 12:
        if (model == WsModel::SR) return 12;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

WsModel known(WsModel model) {
    return (model == WsModel::SR || model == WsModel::AD) ? model : WsModel::EX;
}

} // namespace

int bankCodeOfStored(int stored) {
    switch (stored) {
    case 4:
        return 5;
    case 5:
        return 6;
    case 6:
        return 4;
    default:
        return stored;
    }
}

int storedOfBankCode(int bankCode) {
    switch (bankCode) {
    case 4:
        return 6;
    case 5:
        return 4;
    case 6:
        return 5;
    default:
        return bankCode;
    }
}

std::optional<int> bankListIndexOfStored(int stored) {
    if (stored < 0 || stored >= int(BankListOfStored.size())) return std::nullopt;
    return BankListOfStored[stored];
}

std::optional<int> displayBankNumber(int bankCode, WsModel model) {
    const int code = bankCode & 0x0F;
    switch (known(model)) {
    case WsModel::SR: {
        constexpr std::array<int, 5> first{1, 2, 11, 12, 3};
        if (code < 5) return first[code];
        if (code <= 11) return code - 1;
        return std::nullopt;
    }
    case WsModel::AD: {
        constexpr std::array<int, 5> first{1, 2, 4, 5, 3};
        if (code < 5) return first[code];
        return std::nullopt;
    }
    case WsModel::EX:
        return code + 1;
    }
    return std::nullopt;
}

int itemsPerBank(ItemKind kind) {
    return kind == ItemKind::Patch ? 35 : 50;
}

QString nameCacheFileName(ItemKind kind) {
    return kind == ItemKind::Patch ? QStringLiteral("wspatch.dtn") : QStringLiteral("wsperf.dtn");
}

std::optional<NameCacheTarget> nameCacheTarget(ItemKind kind, int bankCode, int number, WsModel model) {
    const int perBank = itemsPerBank(kind);
    if (number < 0 || number >= perBank) return std::nullopt;
    const auto display = displayBankNumber(bankCode, model);
    if (!display) return std::nullopt;
    const auto list = bankListOfDisplayNumber(*display, known(model));
    if (!list) return std::nullopt;
    // The cache holds the 12 lists one after another, perBank records each.
    return NameCacheTarget{*list, number, (*list - 1) * perBank + number + 1};
}

QString itemNumberText(int number) {
    return number >= 0 && number < 10 ? QStringLiteral("0") + QString::number(number)
                                      : QString::number(number);
}

QByteArray nameCacheEntry(const QString& numberText, const QString& name) {
    const QString text = (numberText + u' ' + name).left(NameCacheRecordLength);
    return text.leftJustified(NameCacheRecordLength, u' ').toLatin1();
}

QString itemStatusText(const QString& bankLabel, const QByteArray& entry) {
    return bankLabel + u':' + QString::fromLatin1(entry);
}

} // namespace velmora
