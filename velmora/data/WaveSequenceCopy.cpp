/*
 * Turns a copy of one wave sequence onto another into directory positions, four parameter changes
 * and a new entry text. The source arrives as window labels and is matched whole, while the
 * destination arrives as a directory entry and is read by character position, so its "S:bb:nn "
 * layout must hold. Nothing here keeps state.
 */
#include "velmora/data/WaveSequenceCopy.h"

#include <array>

namespace velmora {

namespace {

constexpr int FirstRamSequence = 484;
constexpr int RamSequences = 64; // banks 1 and 2
constexpr int Ram3Sequences = 32;
constexpr int CardSequences = 32;
constexpr int EntryPrefixLength = 8; // "S:bb:nn "
constexpr int WaveSequenceCopyNameLength = 9;        // the name and the character after it

// The card is the last bank in the directory, so its start is 484 plus 32 for each bank before it:
// 11 on the SR gives 836, 4 on the A/D gives 612, 3 on the EX gives 580.
int cardPosition(WsModel model) {
    switch (model) {
    case WsModel::SR:
        return 836;
    case WsModel::AD:
        return 612;
    default:
        return 580;
    }
}

struct BankText {
    const char* text;
    int code;
};

// clang-format off
constexpr std::array<BankText, 12> SourceBanks{{
    {"1", 0}, {"2", 1}, {"3", 4}, {"4", 5}, {"5", 6}, {"6", 7}, {"7", 8}, {"8", 9}, {"9", 10}, {"10", 11},
    {"11", 2}, {"RC", 3}}};
// Codes don't follow the labels: 2 and 3 belong to 11 and RC, so bank 3 starts at 4.
constexpr std::array<BankText, 4> DestinationBanks{{{"S:01", 0}, {"S:02", 1}, {"S:03", 4}, {"S:RC", 3}}};
// clang-format on

QString withoutLeadingZero(const QString& digits) {
    // Text that isn't a number comes back unchanged; "00" becomes "0", not an empty text.
    bool number = false;
    const int value = digits.toInt(&number);
    return number ? QString::number(value) : digits;
}

} // namespace

QList<int> copyDestinationPositions(WsModel model) {
    QList<int> positions;
    const int ram = RamSequences + (model == WsModel::EX ? 0 : Ram3Sequences);
    for (int i = 0; i < ram; ++i)
        positions.append(FirstRamSequence + i);
    // On the EX the list runs 484 .. 547 and then 580 .. 611, so an index into it is not an offset
    // from 484.
    for (int i = 0; i < CardSequences; ++i)
        positions.append(cardPosition(model) + i);
    return positions;
}

QString copySourceBankText(const QString& bankLabel) {
    return bankLabel == u"RC" ? bankLabel : withoutLeadingZero(bankLabel);
}

QString copySourceNumberText(const QString& numberDigits) {
    return withoutLeadingZero(numberDigits);
}

// The whole text must match, so "01" finds nothing until copySourceBankText has made it "1".
std::optional<int> copySourceBankCode(const QString& bankText) {
    for (const BankText& bank : SourceBanks)
        if (bankText == QLatin1String(bank.text)) return bank.code;
    return std::nullopt;
}

std::optional<int> copyDestinationBankCode(const QString& entry) {
    for (const BankText& bank : DestinationBanks)
        if (entry.left(4) == QLatin1String(bank.text)) return bank.code;
    return std::nullopt;
}

std::optional<QList<CopyParameterChange>> copyParameterChanges(const QString& sourceBankText,
                                                               const QString& sourceNumberText,
                                                               const QString& destinationEntry) {
    const auto source = copySourceBankCode(sourceBankText);
    const auto destination = copyDestinationBankCode(destinationEntry);
    if (!source || !destination) return std::nullopt;
    const auto plus = [](const QString& text) { return QByteArray("+") + text.toLatin1(); };
    // Source "3", "7" and destination "S:RC:05 ..." give 176 "+4", 175 "+7", 233 "+3" and 234
    // "+05"; the destination number keeps its leading zero.
    return QList<CopyParameterChange>{{176, plus(QString::number(*source))},
                                      {175, plus(sourceNumberText)},
                                      {233, plus(QString::number(*destination))},
                                      {234, plus(destinationEntry.mid(5, 2))}};
}

QString copiedEntryText(const QString& destinationEntry, const QString& sourceName) {
    // Both parts are cut or filled to a fixed width, so the result is always 17 characters, even
    // for a short name.
    return destinationEntry.left(EntryPrefixLength).leftJustified(EntryPrefixLength, u' ') +
           sourceName.left(WaveSequenceCopyNameLength).leftJustified(WaveSequenceCopyNameLength, u' ');
}

} // namespace velmora
