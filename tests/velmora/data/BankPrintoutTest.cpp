/*
 * Checks the printout of bank lists: which pages a model gets for the chosen kinds, in what order,
 * and the text on them. The tests hand in entriesOf as the source of performance and patch names
 * and waveList as the wave directory. Both make entries that spell out their own list or index, so
 * an entry taken from the wrong bank shows in the text. Pages are split again with printedLines,
 * and titles keeps just their first lines.
 */
#include "velmora/data/BankPrintout.h"

#include "support/common/QtGtestPrinters.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

// Entries that tell their list and place: "P1 00" .. for performances, "C12 34" for patches.
QStringList entriesOf(ListKind kind, int bankList) {
    // The numbers are not padded: performance list 1 runs from "P1 0" to "P1 49", and a patch list
    // ends at 34.
    QStringList entries;
    const int count = kind == ListKind::Performance ? 50 : 35;
    for (int n = 0; n < count; ++n)
        entries << QStringLiteral("%1%2 %3").arg(kind == ListKind::Performance ? "P" : "C").arg(bankList).arg(n);
    return entries;
}

QStringList waveList(int count) {
    QStringList list;
    for (int n = 0; n < count; ++n)
        list << QStringLiteral("W%1").arg(n);
    return list;
}

QStringList titles(const QStringList& pages) {
    // value(0) gives an empty string for a page without lines, where an index would fail.
    QStringList out;
    for (const QString& page : pages)
        out << printedLines(page).value(0).trimmed();
    return out;
}

} // namespace

// With performances alone chosen, the SR prints lists 1, 2, 3 and 12, so the fourth page is bank
// RC. The line end after the last entry must not count as a further line: 1 + 1 + 50 = 52.
TEST(BankPrintout, APerformancePageIsTheTitleAnEmptyLineAnd50Entries) {
    const QStringList pages = bankPrintoutPages(WsModel::SR, {true, false, false}, entriesOf, {});
    ASSERT_EQ(pages.size(), 4);
    QString expected = "             Performance Bank 1\r\n\r\n";
    for (int n = 0; n < 50; ++n)
        expected += QStringLiteral("P1 %1\r\n").arg(n);
    EXPECT_EQ(pages[0], expected);
    const QStringList lines = printedLines(pages[3]);
    ASSERT_EQ(lines.size(), 52);
    EXPECT_EQ(lines[0], "             Performance Bank RC");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "P12 0");
    EXPECT_EQ(lines[51], "P12 49");
    EXPECT_EQ(printedLines(bankPageText("             Patch Bank 1", {})),
              (QStringList{"             Patch Bank 1", ""})); // an empty list prints its title alone
}

// The wave lists are just long enough for bank RC: 580 + 32 = 612 on the EX, 612 + 32 = 644 on the
// A/D. With nothing chosen there are no pages, however long the list.
TEST(BankPrintout, PagesInOrderPerModel) {
    EXPECT_EQ(titles(bankPrintoutPages(WsModel::EX, {true, true, true}, entriesOf, waveList(612))),
              (QStringList{"Performance Bank 1", "Performance Bank 2", "Performance Bank RC", "Patch Bank 1",
                           "Patch Bank 2", "Patch Bank RC", "WaveSequence Bank 1", "WaveSequence Bank 2",
                           "WaveSequence Bank RC"}));
    EXPECT_EQ(titles(bankPrintoutPages(WsModel::AD, {false, true, false}, entriesOf, waveList(644))),
              (QStringList{"Patch Bank 1", "Patch Bank 2", "Patch Bank 3", "Patch Bank RC"}));
    EXPECT_TRUE(bankPrintoutPages(WsModel::SR, {}, entriesOf, waveList(868)).isEmpty());
}

// A block has 32 entries, so a page has 34 lines and the card's last entry is cardFirst + 31.
TEST(BankPrintout, WaveSequencePagesListTheirBlockOfTheWaveList) {
    const struct {
        WsModel model;
        int cardFirst;
    } cards[] = {{WsModel::SR, 836}, {WsModel::AD, 612}, {WsModel::EX, 580}};
    for (const auto& c : cards) {
        const QStringList pages = bankPrintoutPages(c.model, {false, false, true}, entriesOf, waveList(c.cardFirst + 32));
        const QStringList lines = printedLines(pages.last());
        ASSERT_EQ(lines.size(), 34);
        EXPECT_EQ(lines[0], "             WaveSequence Bank RC");
        EXPECT_EQ(lines[2], QStringLiteral("W%1").arg(c.cardFirst));
        EXPECT_EQ(lines[33], QStringLiteral("W%1").arg(c.cardFirst + 31));
    }
    EXPECT_EQ(printedLines(bankPrintoutPages(WsModel::EX, {false, false, true}, entriesOf, waveList(612))[1]).mid(2, 1),
              QStringList{"W516"});
}

// One missing entry drops the whole page. EX bank 1 covers entries 484 to 515, so a list of 515
// entries ends one short and prints nothing. A/D bank 3 ends at 579 and needs 580 entries, so 579
// loses both it and RC.
TEST(BankPrintout, ABlockTheWaveListDoesNotHoldWholeIsSkipped) {
    const struct {
        WsModel model;
        int listSize;
        QStringList titles;
    } cases[] = {
        {WsModel::AD, 644, {"WaveSequence Bank 1", "WaveSequence Bank 2", "WaveSequence Bank 3", "WaveSequence Bank RC"}},
        {WsModel::AD, 643, {"WaveSequence Bank 1", "WaveSequence Bank 2", "WaveSequence Bank 3"}},
        {WsModel::AD, 579, {"WaveSequence Bank 1", "WaveSequence Bank 2"}},
        {WsModel::SR, 867, {"WaveSequence Bank 1", "WaveSequence Bank 2", "WaveSequence Bank 3"}},
        {WsModel::EX, 611, {"WaveSequence Bank 1", "WaveSequence Bank 2"}},
        {WsModel::EX, 515, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(titles(bankPrintoutPages(c.model, {false, false, true}, entriesOf, waveList(c.listSize))), c.titles)
            << int(c.model) << " " << c.listSize;
}
