#pragma once

// The pages of the bank printout: the name lists of the RAM banks and the card, one bank per page.
// A page is the bank's title (13 blanks, then "Performance Bank 1" and so on), an empty line and the
// bank's entries as the lists hold them. No widgets.

#include "velmora/data/BankMap.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace velmora {

// What the user ticked.
struct BankPrintoutChoice {
    bool performances = false;
    bool patches = false;
    bool waveSequences = false;
};

// One bank's page text: the title line, CR LF, CR LF and each entry followed by CR LF.
QString bankPageText(const QString& title, const QStringList& entries);

// The lines a page text prints: the text split at its CR LFs, without the empty line after the last.
QStringList printedLines(const QString& pageText);

// The page texts in printing order: performance banks, patch banks, then wave-sequence banks, each in
// bank order (RAM 1, 2, 3 where the model has it, the card). `listEntries(kind, bankList)` gives the
// entries of a main window's name list; `waveList` is the wave list by position. A wave-sequence bank
// is printed only when the wave list holds all 32 of its entries.
using ListEntries = std::function<QStringList(ListKind, int bankList)>;
QStringList bankPrintoutPages(WsModel model, const BankPrintoutChoice& choice, const ListEntries& listEntries,
                              const QStringList& waveList);

} // namespace velmora
