/*
 * Builds the bank printout as text pages, one per bank, and splits a page back into lines.
 * bankPrintoutPages goes through the model's user banks once for each ticked kind, in a fixed
 * order, and passes every title and entry list to bankPageText. printedLines undoes that joining,
 * so both rest on the same line end.
 */
#include "velmora/data/BankPrintout.h"

#include "velmora/data/UsageStatistics.h"
#include "velmora/data/WaveDirectory.h"

namespace velmora {

namespace {

const QString TitleIndent(13, QLatin1Char(' '));
const QString BankPrintoutLineEnd = QStringLiteral("\r\n");

QString bankTitle(const char* kind, const WsBank& bank) {
    return TitleIndent + QLatin1String(kind) + QStringLiteral(" Bank ") + QLatin1String(bank.fileLabel);
}

} // namespace

QString bankPageText(const QString& title, const QStringList& entries) {
    QString text = title + BankPrintoutLineEnd + BankPrintoutLineEnd;
    for (const QString& entry : entries)
        text += entry + BankPrintoutLineEnd;
    return text;
}

QStringList printedLines(const QString& pageText) {
    QStringList lines = pageText.split(BankPrintoutLineEnd);
    // The line end after the last entry leaves one empty string when split; blank lines inside the
    // page stay.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

QStringList bankPrintoutPages(WsModel model, const BankPrintoutChoice& choice, const ListEntries& listEntries,
                              const QStringList& waveList) {
    QStringList pages;
    const QList<WsBank> banks = userBanks(model);
    if (choice.performances)
        for (const WsBank& bank : banks)
            pages << bankPageText(bankTitle("Performance", bank), listEntries(ListKind::Performance, bank.bankList));
    if (choice.patches)
        for (const WsBank& bank : banks)
            pages << bankPageText(bankTitle("Patch", bank), listEntries(ListKind::Patch, bank.bankList));
    if (choice.waveSequences)
        for (const WsBank& bank : banks) {
            // mid would quietly return a shorter bank from a list that ends early.
            if (waveList.size() < bank.waveListBase + WaveSequencesPerBank) continue;
            pages << bankPageText(bankTitle("WaveSequence", bank), waveList.mid(bank.waveListBase, WaveSequencesPerBank));
        }
    return pages;
}

} // namespace velmora
