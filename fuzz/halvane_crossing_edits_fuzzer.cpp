// Any bytes as a record and as edits applied to it again (as a program's and as a combination's,
// effect parameters too), and as drum kit edits applied to the kits, as Halvane does for an edit
// that crossed the X3's dump.
// Nothing is read past a message or the record, the record keeps its length, the kits their 1,680
// bytes, and a message of another function changes nothing.

#include "FuzzSupport.h"
#include "halvane/data/DrumKitEntry.h"
#include "halvane/data/ProgramParameterChange.h"
#include "halvane/data/X3Banks.h"

using namespace halvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(fuzz::bytesOf(data, size));
    const qsizetype length = (input.byte() << 8 | input.byte()) % 400;
    QByteArray record = input.take(length);
    X3DrumEntries kits;
    while (!input.empty()) {
        const QByteArray message = input.take(input.byte() % 16);
        const QByteArray before = record;
        const bool applied = X3ApplyProgramEdit(record, message);
        fuzz::check(record.size() == before.size(), "the record keeps its length");
        fuzz::check(applied || record == before, "a change not applied leaves the record");
        const QByteArray beforeCombination = record;
        const bool combined = X3ApplyCombinationEdit(record, message);
        fuzz::check(record.size() == before.size(), "the record keeps its length as a combination");
        fuzz::check(combined || record == beforeCombination, "a change not applied leaves the combination");
        const X3DrumEntries kitsBefore = kits;
        const bool kitChanged = X3ApplyDrumKitsEdit(kits, message);
        fuzz::check(kits.bytes().size() == 1680, "the kits keep their 1,680 bytes");
        fuzz::check(kitChanged || kits == kitsBefore, "a change not applied leaves the kits");
    }
    return 0;
}
