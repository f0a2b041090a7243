// The patch view's name lists and the patch-name exports from any records, drum entries and lists:
// every button, every kind, the DOP file and the Cubase script. Each text ends its lines with CR LF,
// holds no NUL, and the exports keep their line counts whatever the names hold.

#include "FuzzSupport.h"
#include "halvane/data/DefaultRecords.h"
#include "halvane/data/PatchViewText.h"

using namespace halvane;

namespace {

void checkText(const QString& text) {
    fuzz::check(!text.contains(QChar(u'\0')), "a NUL in a list");
    fuzz::check(text.endsWith(QStringLiteral("\r\n")), "a text without its last line end");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(fuzz::bytesOf(data, size));
    X3ProgramBanks programs(input.take(X3ProgramRecord::Length));
    X3CombinationBanks combinations(input.take(X3CombinationRecord::Length));
    X3DrumEntries drums;
    // A few records of any length in any place; the banks fit them to their length.
    for (int count = input.choice(8); count > 0; --count) {
        programs.setRecord(input.choice(6), input.byte(), input.take(input.byte()));
        combinations.setRecord(input.choice(5), input.byte(), input.take(input.byte()));
    }
    drums.setBytes(
        input.take(X3DrumEntries::kEntryCount * 7).leftJustified(X3DrumEntries::kEntryCount * 7, '\x7F'));
    QStringList names;
    for (int count = input.choice(400); count > 0; --count)
        names.append(QStringLiteral("n%1").arg(count));

    for (int button = -1; button <= kX3PatchViewButtons; ++button) {
        const QString text = X3PatchViewButtonText(button, programs, combinations, drums, names);
        checkText(text);
    }
    QList<QByteArray> list;
    for (int count = input.choice(20); count > 0; --count)
        list.append(input.take(input.byte()));
    for (const char* kind : {"O", "P", "C", "F", "D", "X", ""}) {
        const QString text =
            X3PatchViewListText(QString::fromLatin1(kind), QStringLiteral("T\0x"), list, names);
        fuzz::check(text.startsWith(QStringLiteral("T x\r\n\r\n")), "a list without its title");
    }
    const QString dop = X3DopFileText(programs);
    checkText(dop);
    fuzz::check(dop.count(QStringLiteral("\r\n")) >= 350, "a DOP file short of its lines");
    const QString script = BuildCubaseScript(programs, combinations);
    checkText(script);
    fuzz::check(script.endsWith(QStringLiteral("[end]\r\n")), "a script without its end");
    fuzz::check(script.count(QStringLiteral("\r\n[p2, ")) >= 800 + 128 + 8, "a script without its items");
    return 0;
}
