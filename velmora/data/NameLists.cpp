/*
 * Cuts one bank list's block out of the cached records and formats it as fixed-width entries. The
 * item's number is always written anew, so the entries sort in item order even when a record is
 * missing or damaged.
 */
#include "velmora/data/NameLists.h"

#include "velmora/data/ShownName.h"

namespace velmora {

namespace {

constexpr qsizetype NumberLength = 3; // "07 "

QString readableText(const QByteArray& bytes) {
    QString text = shownName(bytes);
    text.replace(QChar(0x7F), u' ');
    return text;
}

} // namespace

QStringList nameListEntries(const QList<QByteArray>& records, ItemKind kind, int bankList) {
    const int perBank = itemsPerBank(kind);
    QStringList entries;
    for (int item = 0; item < perBank; ++item) {
        // Lists count from 1, so patch list 2 starts at record 1 * 35 = 35. A list number below 1
        // or a record past the cache gives an empty record, and the entry is then just the number
        // padded to 18 characters.
        const qsizetype record = qsizetype(bankList - 1) * perBank + item;
        const QByteArray read = bankList >= 1 && record < records.size()
                                    ? records[record].left(NameCacheRecordLength)
                                    : QByteArray();
        const QString number = itemNumberText(item) + u' ';
        // A record that begins with its number is listed as read; any other keeps only its name part.
        const QString name = readableText(read.mid(NumberLength));
        entries.append(
            (number + name).leftJustified(NameCacheRecordLength, u' ').left(NameCacheRecordLength));
    }
    return entries;
}

} // namespace velmora
