#pragma once

#include "halvane/data/X3Banks.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The lists of one bank's programs or combinations that every window shows: one line per record,
// its position in the bank, then the record's name. The banks are given: the lists read nothing else.
namespace halvane {

// Bank 0 A .. 3 D: 100 lines "00  name" .. "99  name". Any index above 3 is the GM bank: 136 lines
// "01  name" .. "99  name", "100 name" .. "136 name", so every name starts in the fifth character.
// A negative index lists nothing. Only the first 10 characters of a record are shown.
QStringList X3ProgramListLines(const X3ProgramBanks& banks, int bank);
// Bank 0 A .. 3 D of the combinations, numbered as program banks A .. D; no GM bank, so any other
// index lists nothing.
QStringList X3CombinationListLines(const X3CombinationBanks& banks, int bank);

// The rows of any other list of records (offspring, top offspring): position n from "00", two
// blanks and the record's first 10 characters.
QString X3RecordRowText(int position, const QByteArray& record);
QStringList X3RecordRowTexts(const QList<QByteArray>& records);

// Fill `list` (a list box, a combo box: anything that can be cleared, shown and appended to) with
// the lines of one bank. The previous lines and selection are gone, and the list is visible after
// the fill whatever it was before. A line's position in the list is the record's position in the
// bank.
template <class List> void fillBankList(List& list, const QStringList& lines) {
    list.setUpdatesEnabled(false);
    list.clear();
    list.addItems(lines);
    list.setUpdatesEnabled(true);
    list.setVisible(true);
}

template <class List> void FillProgramList(const X3ProgramBanks& banks, int bank, List& list) {
    fillBankList(list, X3ProgramListLines(banks, bank));
}

template <class List> void FillCombinationList(const X3CombinationBanks& banks, int bank, List& list) {
    fillBankList(list, X3CombinationListLines(banks, bank));
}

} // namespace halvane
