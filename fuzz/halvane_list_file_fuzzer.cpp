// The remembered file lists (all_lib.ini and the libraries' lists) of any content: read as lines,
// and a list written reads back as itself; read as numbers, every line gives one 16-bit number,
// and numbers written read back as themselves.

#include "FuzzSupport.h"
#include "halvane/files/ListFiles.h"

#include <algorithm>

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

    QList<int> numbers{1234};
    ReadNumberListFile(path, numbers);
    fuzz::check(numbers.size() == list.size(), "numbers and lines differ in count");
    for (qsizetype line = 0; line < list.size(); ++line) {
        fuzz::check(numbers[line] >= -32768 && numbers[line] <= 32767, "a number beyond 16 bits");
        fuzz::check(numbers[line] == X3ListLineNumber(list[line]), "a line read as another number");
    }
    if (!WriteNumberListFile(path, numbers)) fuzz::fail("cannot write the number list");
    QList<int> numbersBack;
    ReadNumberListFile(path, numbersBack);
    // Element by element: the toolkit's list comparison hands a null pointer to memcmp for two
    // empty lists.
    fuzz::check(numbersBack.size() == numbers.size() &&
                    std::equal(numbers.cbegin(), numbers.cend(), numbersBack.cbegin()),
                "written numbers read back differently");
    return 0;
}
