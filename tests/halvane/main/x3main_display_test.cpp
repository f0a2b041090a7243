// The main window draws what the state holds: banks and items the X3 sends by itself reach its
// list, its bank label and its timbre panel through its own display routine, with no other part of
// the program refilling them.
#include "halvane/data/CombinationRecord.h"
#include "halvane/editors/CombinationEditorWindow.h"
#include "halvane/editors/EffectsEditorWindow.h"
#include "halvane/editors/ProgramEditorWindow.h"
#include "halvane/main/x3edit_fixture.h"

#include <QLabel>
#include <QListWidget>
#include <QTest>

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

// The open item editor names the place chosen in the main window's list, and the effects editor
// the item the X3 then sends, while both stay open.
TEST_F(X3EditTest, TheOpenEditorsNameThePlaceChosenAndTheItemThatArrives) {
    const struct {
        bool programs;
        int bank, first, next;
        const char *firstLabel, *nextLabel, *firstTitle, *nextTitle;
    } cases[] = {
        {true, 1, 3, 42, "B: 03", "B: 42", "Effects Editor [PB 3      ]", "Effects Editor [PB 42     ]"},
        {false, 2, 4, 17, "C: 04", "C: 17", "Effects Editor [CC 4      ]", "Effects Editor [CC 17     ]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.programs ? "program" : "combination");
        if (c.programs)
            selectProgram(c.bank, c.first);
        else
            selectCombination(c.bank, c.first);
        window->EditA->click();
        QWidget* editor = c.programs ? static_cast<QWidget*>(halvane::forms().Prg.get())
                                     : static_cast<QWidget*>(halvane::forms().Combi.get());
        QLabel* label = c.programs ? halvane::forms().Prg->BnkLab : halvane::forms().Combi->BnkLab;
        QWidget* effects = c.programs ? static_cast<QWidget*>(halvane::forms().Prg->FXLab[0])
                                      : static_cast<QWidget*>(halvane::forms().Combi->FXLab[0]);
        ASSERT_TRUE(editor->isVisible());
        EXPECT_EQ(label->text(), c.firstLabel);
        QTest::mouseClick(effects, Qt::LeftButton);
        halvane::FX_K* fx = halvane::forms().FX_K.get();
        ASSERT_TRUE(fx->isVisible());
        EXPECT_EQ(fx->windowTitle(), c.firstTitle);

        QListWidget* list = c.programs ? window->ProgList : window->CombList;
        ASSERT_TRUE(testsupport::clickListRow(list, c.next));
        EXPECT_EQ(label->text(), c.nextLabel);
        runSelectionSequence();
        const QByteArray arriving = c.programs ? x3->programs[std::size_t(c.bank)][c.next]
                                               : x3->combinations[std::size_t(c.bank)][c.next];
        ASSERT_TRUE(waitUntil([&] {
            return (c.programs ? state().X3CurrentProgram : state().X3CurrentCombination) == arriving;
        }));
        EXPECT_EQ(fx->windowTitle(), c.nextTitle);
        EXPECT_EQ(label->text(), c.nextLabel);

        // A name typed into the editor names the item in the effects editor's title, and in the
        // main window's box as typed.
        QLineEdit* name = c.programs ? halvane::forms().Prg->scnam : halvane::forms().Combi->scnam;
        ASSERT_TRUE(testsupport::activateAndWait(editor));
        name->setFocus(Qt::MouseFocusReason);
        name->selectAll();
        QTest::keyClicks(name, "Warm Pad");
        EXPECT_EQ(fx->windowTitle(), "Effects Editor [Warm Pad  ]");
        EXPECT_EQ(window->scnam->text(), "Warm Pad");
        fx->close();
        editor->close();
    }
}

} // namespace
