// The remembered file lists (all_lib.ini and the libraries' lists) of any content: read as lines,
// and a list written reads back as itself.

#include "FuzzSupport.h"
#include "halvane/files/ListFiles.h"

using namespace halvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray content = fuzz::bytesOf(data, size);
    const QString path = fuzz::scratchFile(QStringLiteral("list.ini"), content);
    QStringList list{QStringLiteral("left from before")};
    ReadListFile(path, list);
    for (const QString& entry : list)
        fuzz::check(!entry.contains(QLatin1Char('\n')), "a line end in an entry");
    fuzz::check(list.size() <= content.count('\n') + 1, "more entries than lines");
    if (content.isEmpty()) fuzz::check(list.isEmpty(), "an empty file gives entries");

    if (!WriteListFile(path, list)) fuzz::fail("cannot write the list file");
    QStringList reread;
    ReadListFile(path, reread);
    fuzz::check(reread == list, "a written list reads back differently");
    return 0;
}
