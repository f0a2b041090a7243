// joycont.ini of any content: every line becomes one entry, and the file the program saves from
// them reads back as the same entries, with " None" first.

#include "FuzzSupport.h"
#include "velmora/files/ControllerNames.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(fuzz::bytesOf(data, size));
    // Moves the byte down by two so that negative entry numbers are tried too, as well as numbers
    // past the end of the list.
    const int entry = int(input.byte()) - 2;
    const QByteArray text = input.rest();

    const QStringList entries = parseControllerNames(text);
    for (const QString& name : entries)
        fuzz::check(!name.contains(QLatin1Char('\r')) && !name.contains(QLatin1Char('\n')),
                    "line end in an entry");
    // Each entry has to be paid for by at least one byte, so empty text must give no entries.
    fuzz::check(entries.size() <= text.size(), "more entries than bytes");
    if (!text.isEmpty()) fuzz::check(!entries.isEmpty(), "a file with text lost all of it");

    // Saving puts "None" in first place whatever was there, and an empty list gains that one
    // entry. All other entries must come back unchanged.
    QStringList expected = entries;
    if (expected.isEmpty())
        expected.append(QStringLiteral("None"));
    else
        expected.front() = QStringLiteral("None");
    fuzz::check(parseControllerNames(savedControllerNamesText(entries)) == expected,
                "saved names read back differently");
    // The first entry is left out of this comparison; only those after it must match.
    fuzz::check(parseControllerNames(controllerNamesText(entries)).mid(1) == entries.mid(1),
                "written names read back differently");

    for (const QString& name : entries) {
        // The same number is tried on every entry, so it mostly does not belong to the name.
        // Whatever is removed may only come off the front.
        const QString shown = controllerNameWithoutNumber(name, entry);
        fuzz::check(name.endsWith(shown), "the name without its number is not the end of the entry");
    }
    return 0;
}
