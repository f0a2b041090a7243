// A name cache file of any content: only whole 18-byte records are read, and writing records keeps
// every other record where it was.

#include "FuzzSupport.h"
#include "velmora/files/NameCacheFile.h"

using namespace velmora;

// Writes up to three texts into a scratch cache file and compares what is read back with records
// worked out here from the original bytes. The first reading is checked against those bytes, then
// serves as the reference for records the write must leave alone.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(fuzz::bytesOf(data, size));
    // From -1 to 38, so refused numbers and starts past the file's end both occur.
    const int firstRecord = input.choice(40) - 1;
    const int count = input.choice(4);
    QList<QByteArray> texts;
    for (int i = 0; i < count; ++i)
        texts.append(input.take(input.choice(24)));
    const QByteArray content = input.rest();
    const QString path = fuzz::scratchFile(QStringLiteral("names.dtn"), content);

    const QList<QByteArray> before = readNameCache(path);
    fuzz::check(before.size() == content.size() / NameCacheRecordLength, "record count");
    for (qsizetype i = 0; i < before.size(); ++i)
        fuzz::check(before[i] == content.mid(i * NameCacheRecordLength, NameCacheRecordLength), "record");

    const bool written = writeNameCacheRecords(path, firstRecord, texts);
    fuzz::check(written == (firstRecord >= 1), "record numbers below 1 are refused");
    const QList<QByteArray> after = readNameCache(path);
    if (!written) {
        fuzz::check(after == before, "a refused write changed the file");
        return 0;
    }
    for (qsizetype i = 0; i < after.size(); ++i) {
        fuzz::check(after[i].size() == NameCacheRecordLength, "record length");
        const qsizetype text = i - (firstRecord - 1);
        // A written text wins over what stood there. With 40 bytes of content, indexes 0 and 1 are
        // whole records, index 2 is the last 4 bytes padded to 18, and later ones are blank unless
        // a text lands there.
        QByteArray wanted;
        if (text >= 0 && text < texts.size())
            wanted = texts[text].left(NameCacheRecordLength).leftJustified(NameCacheRecordLength, ' ');
        else if (i < before.size())
            wanted = before[i];
        else if (i * NameCacheRecordLength < content.size()) // the partial record, completed with blanks
            wanted = content.mid(i * NameCacheRecordLength).leftJustified(NameCacheRecordLength, ' ');
        else
            wanted = QByteArray(NameCacheRecordLength, ' ');
        fuzz::check(after[i] == wanted, "a record that was not written changed");
    }
    // The loop compares only records still present, so a lost tail shows up here alone.
    fuzz::check(after.size() >= before.size() && after.size() >= firstRecord - 1 + texts.size(),
                "record count");
    return 0;
}
