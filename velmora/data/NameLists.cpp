#include "velmora/data/NameLists.h"

namespace velmora {

namespace {

constexpr qsizetype NumberLength = 3; // "07 "

QString readableText(const QByteArray& bytes) {
    QByteArray text = bytes;
    for (char& c : text)
        if (quint8(c) < 0x20 || quint8(c) == 0x7F) c = ' ';
    return QString::fromLatin1(text);
}

} // namespace

QStringList nameListEntries(const QList<QByteArray>& records, ItemKind kind, int bankList) {
    const int perBank = itemsPerBank(kind);
    QStringList entries;
    for (int item = 0; item < perBank; ++item) {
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
