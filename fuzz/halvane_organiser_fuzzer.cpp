// Banks of any content shown in the combination organiser: every timbre gives one RAM program or
// none, every cell text is one of the known forms, and the usage lists and counts of the program
// grid name exactly the timbres of the table, with no read outside a table.

#define FUZZ_WITHOUT_LEAK_CHECK
#include "HalvaneSession.h"
#include "halvane/Forms.h"
#include "halvane/data/DefaultRecords.h"
#include "halvane/data/OrganizerTables.h"
#include "halvane/library/CombinationOrganizerWindow.h"

#include <QRegularExpression>

using namespace halvane;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startHalvane();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(fuzz::bytesOf(data, size));
    HalvaneState& s = fuzz::freshHalvaneState();
    const bool window = input.flag();
    const QByteArray content = input.rest();

    // The input, repeated, as the 200 RAM combinations; a few of them cut short.
    QList<QByteArray> combinations;
    for (int c = 0; c < kX3OrganizerRows; ++c) {
        const qsizetype from = content.isEmpty() ? 0 : (qsizetype(c) * 37) % content.size();
        QByteArray record = (content.mid(from) + content).left(X3CombinationRecord::Length);
        combinations.append(c % 50 == 49 ? record.left(c % X3CombinationRecord::Length) : record);
    }
    const X3TimbreProgramTable table = X3BuildTimbreProgramTable(combinations);
    int used = 0;
    static const QRegularExpression cell(QStringLiteral("^( [ABCDG]:\\d{2,3}| P:\\d{2,3}|OFF)$"));
    for (int c = 0; c < kX3OrganizerRows; ++c)
        for (int t = 0; t < kX3TimbreCount; ++t) {
            const int program = table[std::size_t(t)][std::size_t(c)];
            fuzz::check(program >= -1 && program < kX3OrganizerRows, "a program outside the RAM banks");
            if (program >= 0) ++used;
            const std::optional<QString> text = DescribeOrganizerTimbre(combinations[c], t);
            fuzz::check(!text || cell.match(*text).hasMatch(), "an unknown cell text");
        }
    const std::array<QString, kX3OrganizerRows> usage = CountProgramUsage(table);
    int listed = 0;
    for (const QString& entries : usage) {
        fuzz::check(entries.size() % kX3UsageEntryLength == 0, "a usage entry of the wrong length");
        fuzz::check(X3UsageItems(entries).size() == X3UsageCount(entries), "list items and count differ");
        listed += X3UsageCount(entries);
    }
    fuzz::check(listed == used, "the usage lists do not name every timbre of the table");

    if (window) {
        for (int c = 0; c < kX3OrganizerRows; ++c)
            s.combinationBanks.setRecord(c / 100, c % 100, combinations[c]);
        AOrg* organizer = halvane::forms().AOrg.get();
        for (int row = 1; row <= kX3OrganizerRows; ++row) {
            const int count = X3UsageCount(organizer->ProgramUsage[std::size_t(row - 1)]);
            fuzz::check(organizer->GridP->cellText(row, 2) == (count ? QString::number(count) : QString()),
                        "a usage count the grid does not show");
        }
        organizer->SwapOrganizerCombinations(1 + int(content.size() % 200), 200);
        organizer->GridC_Click(1 + int(content.size() % 200), 2 + int(content.size() % 8));
        halvane::forms().AOrg.unload();
    }
    fuzz::checkHalvaneState(s);
    fuzz::settleEvents();
    return 0;
}
