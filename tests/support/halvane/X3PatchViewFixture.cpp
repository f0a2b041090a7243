/*
 * Builds full program and combination banks whose names tell their bank and number, so a misplaced
 * record shows by its name. One program gets a name with a zero byte inside.
 */
#include "support/halvane/X3PatchViewFixture.h"

#include "halvane/data/DefaultRecords.h"

namespace x3test {

namespace {

const char* const kLetters[] = {"A", "B", "C", "D", "G"};

// Bank 0, number 7 of kind "Pr" gives "PrA07 nm". The bank must be 0 to 4, the range of kLetters.
QByteArray itemName(const char* kind, int bank, int number) {
    return QStringLiteral("%1%2%3 nm")
        .arg(QLatin1String(kind), QLatin1String(kLetters[bank]))
        .arg(number, 2, 10, QLatin1Char('0'))
        .toLatin1();
}

} // namespace

QByteArray namedRecord(const QByteArray& name, qsizetype length) {
    QByteArray record = name.leftJustified(10, ' ', true);
    // Filler runs from 1 to 100 and repeats, so it is never 0: offset 10 holds 11, offset 100
    // holds 1.
    for (qsizetype at = record.size(); at < length; ++at)
        record.append(char(at % 100 + 1));
    return record;
}

halvane::X3ProgramBanks patchViewProgramBanks() {
    halvane::X3ProgramBanks banks(namedRecord("INIT PROG", halvane::X3ProgramRecord::Length));
    for (int bank = 0; bank < banks.bankCount(); ++bank)
        for (int number = 0; number < banks.bankSize(bank); ++number)
            banks.setRecord(bank, number,
                            namedRecord(itemName("Pr", bank, number), halvane::X3ProgramRecord::Length));
    // The explicit length 7 keeps the characters after the zero byte.
    banks.setRecord(0, 7, namedRecord(QByteArray("Nul\0A07", 7), halvane::X3ProgramRecord::Length));
    return banks;
}

halvane::X3CombinationBanks patchViewCombinationBanks() {
    halvane::X3CombinationBanks banks(namedRecord("INIT COMBI", halvane::X3CombinationRecord::Length));
    for (int bank = 0; bank < banks.bankCount(); ++bank)
        for (int number = 0; number < banks.bankSize(bank); ++number)
            banks.setRecord(bank, number,
                            namedRecord(itemName("Co", bank, number), halvane::X3CombinationRecord::Length));
    return banks;
}

} // namespace x3test
