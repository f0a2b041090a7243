#include "halvane/editors/CombinationEditorWindow.h"
#include "halvane/editors/EnvelopeEditors.h"
#include "halvane/main/x3edit_fixture.h"
#include "platform/forms/FillingControls.h"

#include <QListWidget>
#include <QScrollBar>
#include <QTest>

// A window filled from data runs none of its own handlers, so a fill sends nothing: whatever comes
// to be shown (an item loaded from a file, banks the X3 sends, a mode chosen), the wire carries
// only what the action itself sends. Each window's fill silences that window alone.
namespace {

using halvane::forms;
using halvane::state;
using namespace x3edit;

class X3WindowFillsTest : public X3EditTest {
protected:
    // The program editor and its pitch EG window up, as the user opens them; the envelope's value
    // bars are controls whose handlers send, the ones a fill sets.
    halvane::PEG& openProgramWindows() {
        forms().Prg->showForm();
        QTest::mouseClick(forms().Prg->Picture1, Qt::LeftButton);
        halvane::PEG& peg = *forms().PEG.get();
        EXPECT_TRUE(peg.isVisible());
        // The editors' activations put the X3 in program edit: that is no fill's.
        testsupport::drainEvents();
        x3->clearReceived();
        return peg;
    }
};

TEST_F(X3WindowFillsTest, AProgramLoadedFromAFileFillsTheOpenWindowsAndSendsOnlyTheProgram) {
    selectProgram(0, 9);
    halvane::PEG& peg = openProgramWindows();
    const QByteArray record = x3->programs[4][130];
    ASSERT_NE(record.mid(10), state().X3CurrentProgram.mid(10));
    files.queueChoice(writeHomeBytes(QStringLiteral("item.x_p"), programDump(record)));

    window->mnuLS->trigger();

    // The program goes out once; besides it only the editors' activations put the X3 in program
    // edit. No parameter change: the bars set by the fill reported nothing.
    const QByteArray edited = x3test::asEdited(record);
    QList<QByteArray> sent = x3->received();
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent.first(), modeChange(3));
    sent.removeAll(modeChange(3));
    EXPECT_EQ(sent, QList<QByteArray>{programDump(edited)});
    EXPECT_EQ(state().X3CurrentProgram, edited);
    // The fill drew what the bars' handlers would have: each bar's label shows its value.
    for (const auto& [index, bar] : peg.mv)
        EXPECT_EQ(peg.ma.at(index)->text(), QString::number(bar->value())) << index;
}

TEST_F(X3WindowFillsTest, BanksReceivedFromTheX3RefillTheListsAndSendNothing) {
    selectProgram(0, 9);
    openProgramWindows();
    // Entries beside the current program's: the current item stays as it is.
    x3->programs[0][10].replace(0, 10, "Fresh A10 ");
    x3->programs[0][11].replace(0, 10, "Fresh A11 ");

    x3->send(x3->programBanksDump());
    ASSERT_TRUE(testsupport::waitUntil([] { return state().programBanks.record(0, 10).startsWith("Fresh A10"); }));
    testsupport::drainEvents();

    EXPECT_EQ(window->ProgList->item(10)->text(), "10  Fresh A10 ");
    EXPECT_EQ(window->ProgList->item(11)->text(), "11  Fresh A11 ");
    EXPECT_EQ(window->ProgList->currentRow(), 9); // no entry chosen by the refill
    EXPECT_TRUE(x3->received().isEmpty());
}

TEST_F(X3WindowFillsTest, AModeChosenFillsTheWindowsOfTheModeAndSendsOnlyTheModeChange) {
    selectCombination(0, 1);
    forms().Combi->showForm();
    selectProgram(0, 9);
    openProgramWindows();

    window->tbarCombis->trigger();
    testsupport::drainEvents();

    EXPECT_EQ(state().X3EditMode, halvane::X3EditModes::Combination);
    EXPECT_EQ(x3->received(), QList<QByteArray>{modeChange(0)});
}

// A window's fill holds its own controls only: the user's edit in another window is sent as ever,
// also while that fill runs.
TEST_F(X3WindowFillsTest, AFillSilencesItsOwnWindowOnly) {
    selectProgram(0, 9);
    halvane::PEG& peg = openProgramWindows();
    QScrollBar* attackTime = peg.mv.at(11);
    const struct {
        const char* name;
        QWidget* filled;
        bool sent;
    } cases[] = {
        {"no fill", nullptr, true},
        {"the program editor filled", forms().Prg.get(), true},
        {"the main window filled", window, true},
        {"the pitch EG window filled", &peg, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        x3->clearReceived();
        const int before = attackTime->value();
        {
            const forms::WindowFill fill(c.filled);
            QTest::keyClick(attackTime, Qt::Key_Up);
        }
        if (c.sent) {
            ASSERT_NE(attackTime->value(), before);
            // Parameter 4 of the common part, the pitch EG's attack time, takes the bar's value.
            const QByteArray change = hex("F0423035410400").append(char(attackTime->value())).append(hex("00F7"));
            EXPECT_EQ(x3->received(), QList<QByteArray>{change});
            EXPECT_EQ(state().ProgramCommonValues[11], attackTime->value());
        } else {
            EXPECT_TRUE(x3->received().isEmpty());
        }
    }
}

} // namespace
