#pragma once

// Copying a wave sequence on the synthesizer: which directory slots a model can copy to, the bank
// codes of the source and the destination, and the four parameter changes that name them. The
// synthesizer does the copy; the program then names the destination slot after the source.

#include "velmora/data/BankMap.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace velmora {

// The directory positions of the destinations, in list order: RAM 1 and 2, RAM 3 (not on the EX),
// then the card.
QList<int> copyDestinationPositions(WsModel model);

// The source bank's label as the copy window shows it, from the bank label of the editor's caption
// ("01" -> "1", "RC" stays), and the source number from its sequence digits ("07" -> "7").
QString copySourceBankText(const QString& bankLabel);
QString copySourceNumberText(const QString& numberDigits);

// The bank code sent for the source ("1" .. "11", "RC") and for a destination entry ("S:01", "S:02",
// "S:03", "S:RC" at its start); none for any other text.
std::optional<int> copySourceBankCode(const QString& bankText);
std::optional<int> copyDestinationBankCode(const QString& entry);

struct CopyParameterChange {
    int parameter;
    QByteArray valueText;
    friend bool operator==(const CopyParameterChange&, const CopyParameterChange&) = default;
};
// Source bank (176), source number (175), destination bank (233), destination number (234, the two
// digits of the destination entry); none when a bank is unknown.
std::optional<QList<CopyParameterChange>> copyParameterChanges(const QString& sourceBankText,
                                                               const QString& sourceNumberText,
                                                               const QString& destinationEntry);

inline constexpr int CopyCommandParameter = 476; // the SR's copy command, "+1"

// The destination's new directory entry: its prefix "S:bb:nn " and the source's name with the
// character after it (9 characters, characters 9 .. 17 of the source's entry).
QString copiedEntryText(const QString& destinationEntry, const QString& sourceName);

} // namespace velmora
