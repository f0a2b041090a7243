// The main window draws what the state holds: banks and items the X3 sends by itself reach its
// list, its bank label and its timbre panel through its own display routine, with no other part of
// the program refilling them.
#include "halvane/data/CombinationRecord.h"
#include "halvane/main/x3edit_fixture.h"

#include <QLabel>
#include <QListWidget>

namespace {

using halvane::state;
using namespace x3edit;
using testsupport::waitUntil;

TEST_F(X3EditTest, BanksTheX3SendsByItselfRenameTheListEntriesAndTheTimbresShown) {
    // Combination A 04: timbre 1 plays program A 05 (RAM group, channel 1, on) at volume 100.
    QByteArray& combination = x3->combinations[0][4];
    const qsizetype timbre1 = halvane::X3CombinationRecord::timbreOffset(0);
    combination[timbre1 + halvane::TimbreProgram] = char(5);
    combination[timbre1 + halvane::TimbreVolume] = char(100);
    combination[timbre1 + halvane::TimbreFilters] = char(0);
    combination[timbre1 + halvane::TimbreChannelMode] = char(0);
    selectCombination(0, 4);
    ASSERT_EQ(window->InsNam[0]->text(), QStringLiteral(" A:05   PA 5      "));
    ASSERT_EQ(window->InsVol[0]->text(), QStringLiteral("100"));
    ASSERT_EQ(window->BnkLab->text(), QStringLiteral("A: 04"));

    // The X3 sends its program banks, A 05 renamed: the timbre names the program it now plays.
    x3->programs[0][5] = renamed(x3->programs[0][5], "Fresh Pad");
    x3->send(x3->programBanksDump());
    ASSERT_TRUE(waitUntil([&] { return state().programBanks.record(0, 5) == x3->programs[0][5]; }));
    EXPECT_EQ(window->InsNam[0]->text(), QStringLiteral(" A:05   Fresh Pad "));

    // Then its combination banks, A 04 and A 30 renamed: the list names them, the current entry
    // stays selected and the bank label stays.
    x3->combinations[0][4] = renamed(x3->combinations[0][4], "Fresh CA");
    x3->combinations[0][30] = renamed(x3->combinations[0][30], "Other");
    x3->send(x3->combinationBanksDump());
    ASSERT_TRUE(waitUntil([&] { return state().combinationBanks.record(0, 30) == x3->combinations[0][30]; }));
    EXPECT_EQ(window->CombList->item(4)->text(), QStringLiteral("04  Fresh CA  "));
    EXPECT_EQ(window->CombList->item(30)->text(), QStringLiteral("30  Other     "));
    EXPECT_EQ(window->CombList->currentRow(), 4);
    EXPECT_EQ(window->BnkLab->text(), QStringLiteral("A: 04"));
    EXPECT_TRUE(x3->received().isEmpty()); // following the banks sends nothing
}

} // namespace
