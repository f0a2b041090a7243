/*
 * Checks how the organizer reads a combination's timbres and works out which programs are in use.
 * A timbre's program, group and mode bytes give a RAM program index from 0 to 199 or -1, and
 * separately a cell text. The timbre table collects these indices by timbre and combination, and
 * the usage count turns the table into one comma-terminated text per program.
 */
#include "halvane/data/OrganizerTables.h"

#include <gtest/gtest.h>

namespace {

// Timbre blocks are 12 bytes long and start at byte 40, so timbre 3 has its program at 76, group
// at 86 and mode at 87.
QByteArray x3libraryOrganizerTablesCombinationWithTimbre(int timbre, int program, int group, int mode) {
    QByteArray record(136, '\0');
    record[40 + 12 * timbre] = char(program);
    record[50 + 12 * timbre] = char(group);
    record[51 + 12 * timbre] = char(mode);
    return record;
}

// The first row sets low bits in group and mode that change nothing. Group 0x40 moves program 5 to
// C and 105 to D, 0x80 gives G, and mode 0x10 gives OFF whatever the group.
TEST(X3OrganizerTablesTest, EachTimbreGivesOneRamProgramOrNoneAndItsCellText) {
    const struct {
        int program, group, mode;
        int table;        // RecordTimbreProgram
        const char* cell; // nullptr: the cell keeps its text
    } cases[] = {
        {0, 0x00, 0x00, 0, " A:00"},     {99, 0x0F, 0x07, 99, " A:99"},  {100, 0x00, 0x00, 100, " B:00"},
        {199, 0x00, 0x00, 199, " B:99"}, {200, 0x00, 0x00, -1, " B:100"}, {5, 0x40, 0x00, -1, " C:05"},
        {105, 0x40, 0x00, -1, " D:05"},  {7, 0x80, 0x00, -1, " G:07"},   {127, 0x80, 0x00, -1, " G:127"},
        {5, 0x00, 0x20, -1, " P:05"},    {120, 0x40, 0x20, -1, " P:120"}, {5, 0x00, 0x30, -1, " P:05"},
        {5, 0x00, 0x10, -1, "OFF"},      {5, 0xC0, 0x10, -1, "OFF"},     {5, 0xC0, 0x00, -1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.program << " group " << c.group << " mode " << c.mode);
        const QByteArray record = x3libraryOrganizerTablesCombinationWithTimbre(3, c.program, c.group, c.mode);
        EXPECT_EQ(halvane::RecordTimbreProgram(record, 3), c.table);
        const std::optional<QString> cell = halvane::DescribeOrganizerTimbre(record, 3);
        if (c.cell)
            EXPECT_EQ(cell, QString::fromLatin1(c.cell));
        else
            EXPECT_FALSE(cell.has_value());
    }
    // A missing block reads as zero bytes; a timbre that does not exist plays nothing.
    EXPECT_EQ(halvane::RecordTimbreProgram(QByteArray(), 7), 0);
    // Timbre 7 ends at byte 135, the last of the record, so index 8 would start past it.
    EXPECT_EQ(halvane::RecordTimbreProgram(QByteArray(136, '\0'), 8), -1);
    EXPECT_FALSE(halvane::DescribeOrganizerTimbre(QByteArray(136, '\0'), -1).has_value());
}

TEST(X3OrganizerTablesTest, UsageNamesEveryTimbreInCombinationAndTimbreOrder) {
    QByteArray gm(136, '\0'); // every timbre GM program 0: no RAM program
    for (int t = 0; t < 8; ++t)
        gm[50 + 12 * t] = char(0x80);
    QList<QByteArray> combinations(200, gm);
    // Clearing the group byte makes the timbre a RAM program; the others keep group 0x80 and do
    // not count.
    const auto play = [&](int c, int t, int program) {
        combinations[c][40 + 12 * t] = char(program);
        combinations[c][50 + 12 * t] = char(0x00);
    };
    play(99, 0, 0);    // A:99 ch 1 plays A:00
    play(100, 7, 199); // B:00 ch 8 plays B:99
    play(5, 2, 0);     // A:05 ch 3 plays A:00 too
    // The table is indexed by timbre first, then by combination.
    const halvane::X3TimbreProgramTable table = halvane::X3BuildTimbreProgramTable(combinations);
    EXPECT_EQ(table[0][99], 0);
    EXPECT_EQ(table[7][100], 199);
    const std::array<QString, 200> usage = halvane::CountProgramUsage(table);
    // A:05 comes first although it was set last: the order follows the combination number, not the
    // calls.
    EXPECT_EQ(usage[0], "A:05 ch 3,A:99 ch 1,");
    EXPECT_EQ(usage[199], "B:00 ch 8,");
    EXPECT_EQ(halvane::X3UsageCount(usage[0]), 2);
    EXPECT_EQ(halvane::X3UsageItems(usage[0]), (QStringList{"A:05 ch 3", "A:99 ch 1"}));
    EXPECT_EQ(halvane::X3UsageCount(usage[1]), 0);
    // Labels count from 1, so 200 is the last slot of bank B.
    EXPECT_EQ(halvane::X3OrganizerLabel(1), "A:00");
    EXPECT_EQ(halvane::X3OrganizerLabel(200), "B:99");
}

} // namespace
