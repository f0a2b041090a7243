/*
 * Turns banks and loose records into the text lines of lists, one line per record in position
 * order. The public functions choose the line format, and linesOf walks a whole bank with it.
 */
#include "halvane/data/BankLists.h"

#include "halvane/data/DefaultRecords.h"

namespace halvane {

namespace {

// The name is read from the first kX3NameLength bytes, so it must lead the record; a shorter
// record gives what it has.
QString bankListsNameOf(const QByteArray& record) {
    return QString::fromLatin1(record.left(kX3NameLength));
}

// Banks A .. D count their lines from 00.
QString abcdLine(int position, const QByteArray& record) {
    return QStringLiteral("%1  ").arg(position, 2, 10, QLatin1Char('0')) + bankListsNameOf(record);
}

// The GM bank counts from 01, with one space less from 100 on so that the names stay aligned.
QString gmLine(int position, const QByteArray& record) {
    const int number = position + 1;
    // Position 98 gives "99" and two spaces, position 99 gives "100" and one, so both names start
    // in the fifth column.
    const QString separator = number < 100 ? QStringLiteral("  ") : QStringLiteral(" ");
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')) + separator + bankListsNameOf(record);
}

QStringList linesOf(const X3RecordBanks& banks, int bank, QString (*line)(int, const QByteArray&)) {
    QStringList lines;
    const int size = banks.bankSize(bank);
    lines.reserve(size);
    for (int position = 0; position < size; ++position)
        lines.append(line(position, banks.record(bank, position)));
    return lines;
}

} // namespace

QStringList X3ProgramListLines(const X3ProgramBanks& banks, int bank) {
    if (bank < 0) return {};
    // Any index above D is listed as the GM bank, whatever its value.
    if (bank > X3ProgramBanks::D) return linesOf(banks, X3ProgramBanks::GM, gmLine);
    return linesOf(banks, bank, abcdLine);
}

QString X3RecordRowText(int position, const QByteArray& record) {
    return abcdLine(position, record);
}

// Numbers follow the order of the list, not the records' places in a bank.
QStringList X3RecordRowTexts(const QList<QByteArray>& records) {
    QStringList lines;
    for (int position = 0; position < records.size(); ++position)
        lines.append(abcdLine(position, records[position]));
    return lines;
}

QStringList X3CombinationListLines(const X3CombinationBanks& banks, int bank) {
    return linesOf(banks, bank, abcdLine);
}

} // namespace halvane
