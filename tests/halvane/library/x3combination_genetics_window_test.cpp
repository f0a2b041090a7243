/*
 * Works the combination genetics window through its buttons, lists and menus and compares the
 * kids, the saved files and the SysEx sent with records built by hand from the simulated X3's
 * banks. The usual path is to open the window, choose a parent, tick timbres and fields, breed,
 * and then look at `Mutants`. The parent has to come first, because the breeding buttons do
 * nothing without one. A record has 136 bytes: a ten-byte name at 0, a 29-byte effect block at 11
 * and eight timbres of 12 bytes from 40. Limits, top offspring and clipboards sit in the shared
 * `state()`, so they can outlive the window.
 */
#include "halvane/data/GeneticsGenerator.h"
#include "halvane/data/X3Dumps.h"
#include "halvane/library/CombinationGeneticsWindow.h"
#include "halvane/library/x3genetics_fixture.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/MenuClicks.h"
#include "support/common/PictureChecks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

using halvane::CmbMut;
using halvane::forms;
using halvane::state;
using namespace x3edit;
namespace Gene = halvane::CombinationGene;

// Gives the place of a timbre's byte in a record, for timbre 0 to 7 and field 0 to 11. Timbre 2,
// field 11 is 40 + 24 + 11 = 75; timbre 7, field 11 is 135, the last byte of the record.
constexpr int x3combinationGeneticsWindowTimbreByte(int timbre, int field) {
    return 40 + 12 * timbre + field;
}

// The combination genetics window opened from the main window's "&GENETICS" in combination mode,
// over the simulated X3's banks ("CA 0" .. "CA 99" in bank A). Draws come from the queue while one
// is set; files go to a temporary folder unless a test keeps them under x3library-output/.
class X3CombinationGeneticsWindow : public x3genetics::X3GeneticsTest {
protected:
    void TearDown() override {
        // The generator is shared between tests, and one test's draw source refers to a local
        // variable of its own, so no source may stay set after the test that made it.
        halvane::geneticsGenerator().setDrawSource({});
        X3EditTest::TearDown();
    }

    CmbMut* open() {
        // The mode is chosen first because the same menu item then opens the genetics window for
        // combinations.
        window->tbarCombis->trigger();
        window->mnuGenetics->trigger();
        CmbMut* genetics = forms().CmbMut.get();
        EXPECT_TRUE(genetics->isVisible());
        // Active, so that the focus moves as a user sees it (the rename box, the limit bar).
        EXPECT_TRUE(testsupport::activateAndWait(genetics));
        testsupport::processPendingEvents();
        // Comes after the pending events, so that messages caused by opening are dropped as well
        // and a test counts only what it causes itself.
        x3->clearReceived();
        return genetics;
    }
    // Every draw answers `r`.
    static void drawAlways(float r) {
        // Captures the number by value, since the source is called long after this function has
        // returned.
        halvane::geneticsGenerator().setDrawSource([r] { return r; });
    }
    // Chooses a parent by clicking it with both auditions off, so that nothing is sent.
    static void chooseParent(CmbMut* genetics, int row) {
        // Remembers both ticks, because a test may have set them on purpose and goes on with them
        // after the choice.
        const bool dump = genetics->Check1->isChecked(), edit = genetics->Check2->isChecked();
        genetics->Check1->setChecked(false);
        genetics->Check2->setChecked(false);
        ASSERT_TRUE(testsupport::clickListRow(genetics->PrList, row));
        genetics->Check1->setChecked(dump);
        genetics->Check2->setChecked(edit);
    }
    // Leaves the audition boxes as they are, unlike `chooseParent`, so this click can send a dump
    // and change the current combination.
    static void clickKid(CmbMut* genetics, int row) {
        ASSERT_TRUE(testsupport::clickListRow(genetics->Kids, row));
    }
    static QByteArray readFile(const QString& path) {
        QFile file(path);
        // The marker text tells a file that was not written from one that was written empty;
        // saving a bank without kids depends on that difference.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
    static QStringList limitTexts(const CmbMut* genetics, int row) {
        return {genetics->LLp[std::size_t(row)]->text(), genetics->LHp[std::size_t(row)]->text()};
    }

    QTemporaryDir folder;
};

TEST_F(X3CombinationGeneticsWindow, LoadingListsBankAAndShowsTheDesignedLimits) {
    // Set before opening, because the window fills its list of top offspring while it loads.
    state().CombinationTopOffspring = {x3->combinations[1][3], x3->combinations[1][4]};
    CmbMut* genetics = open();
    EXPECT_EQ(genetics->windowTitle(), QStringLiteral("Genetics"));
    EXPECT_EQ(state().WindowLoadedFlags[16], 1);
    ASSERT_EQ(genetics->PrList->count(), 100);
    EXPECT_EQ(genetics->PrList->item(0)->text(), QStringLiteral("00  CA 0      "));
    EXPECT_EQ(genetics->PrList->item(99)->text(), QStringLiteral("99  CA 99     "));
    EXPECT_EQ(genetics->parentRecords(), x3->combinations[0]);
    EXPECT_EQ(rows(genetics->TheBest), (QStringList{"00  CB 3      ", "01  CB 4      "}));
    EXPECT_EQ(genetics->Combo1->currentText(), QStringLiteral("1"));
    EXPECT_EQ(genetics->Combo1->count(), 16);
    EXPECT_TRUE(genetics->Check1->isChecked() && genetics->Check2->isChecked());
    EXPECT_EQ(state().CombinationKidChoice.pressed, -1);
    // Row 5 is left out because it has no limits; its panels are checked as hidden below. The
    // texts are what the panels show, not what is stored: row 6 holds note numbers, where 0 reads
    // C-2 and 127 reads G8.
    const struct {
        int row;
        const char *low, *high;
    } limits[] = {{0, "0", "535"},  {1, "0", "127"},   {2, "A15", "B15"}, {3, "-24", "24"},
                  {4, "-50", "50"}, {6, "C-2", "G8"},  {7, "1", "127"}};
    for (const auto& l : limits)
        EXPECT_EQ(limitTexts(genetics, l.row), (QStringList{l.low, l.high})) << "row " << l.row;
    EXPECT_FALSE(genetics->LLp[5]->isVisible());
    EXPECT_FALSE(genetics->GPaR[5]->isVisible());
    EXPECT_FALSE(genetics->LimitV->isVisible());

    // "E&xit" hides and keeps everything; the close box unloads, and the next load sets the limits
    // again but lists the top offspring it kept.
    state().CombinationGeneLimits.minimum[1] = 9;
    genetics->mnuExit->trigger();
    EXPECT_FALSE(genetics->isVisible());
    EXPECT_EQ(state().WindowLoadedFlags[16], 1);
    EXPECT_EQ(state().CombinationGeneLimits.minimum[1], 9);
    // The 9 put into the state serves as a marker: it must still be there after hiding and after
    // unloading, and only the next load may turn it back to 0.
    forms().CmbMut.unload();
    testsupport::processPendingEvents();
    EXPECT_EQ(state().WindowLoadedFlags[16], 0);
    EXPECT_EQ(state().CombinationGeneLimits.minimum[1], 9) << "the limits outlive the window";
    genetics = open();
    EXPECT_EQ(state().CombinationGeneLimits.minimum[1], 0);
    EXPECT_EQ(limitTexts(genetics, 1), (QStringList{"0", "127"}));
    EXPECT_EQ(genetics->TheBest->count(), 2);
}

// The X3 sends its combination banks by itself while the window is open: the parent list showing a
// bank renames its rows at once and keeps the parent chosen, and " =======" copies the parent the
// bank now holds; the mommy made from kids is the window's own and stays. Nothing goes out.
TEST_F(X3CombinationGeneticsWindow, BanksTheX3SendsRenameTheParentListShowingThem) {
    CmbMut* genetics = open();
    // Shows bank B, since the test changes records in `combinations[1]`; a list showing another
    // bank would have nothing to rename.
    genetics->BnCom[1]->click();
    chooseParent(genetics, 7);

    // The new name has exactly ten characters, so the record keeps its length and the bytes after
    // the name stay in place.
    x3->combinations[1][7].replace(0, 10, "Fresh CB07");
    x3->send(x3->combinationBanksDump());
    // The dump arrives through the simulated MIDI port some time later, so the test waits for the
    // stored record before it looks at the list.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return state().combinationBanks.record(1, 7).startsWith("Fresh CB07"); }));
    EXPECT_EQ(genetics->PrList->item(7)->text(), QStringLiteral("07  Fresh CB07"));
    EXPECT_EQ(genetics->PrList->currentRow(), 7);
    EXPECT_TRUE(x3->received().isEmpty());

    QTest::mouseClick(genetics->SSCommand2, Qt::LeftButton);
    EXPECT_EQ(genetics->Mutants, QList<QByteArray>(100, x3->combinations[1][7]));
    // From here on the parent list shows the kids and no longer bank B. They are copies of parent
    // 7 as it was named then, so row 7 must go on reading "Fresh CB07" when the bank changes
    // again.
    ASSERT_TRUE(testsupport::chooseMenuItem(genetics->mnuKids, genetics->mnuMakeMommy));
    x3->combinations[1][7].replace(0, 10, "Later CB07");
    x3->send(x3->combinationBanksDump());
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return state().combinationBanks.record(1, 7).startsWith("Later CB07"); }));
    EXPECT_EQ(genetics->PrList->item(7)->text(), QStringLiteral("07  Fresh CB07"));
}

TEST_F(X3CombinationGeneticsWindow, GenerateBreedsTheTickedFieldsOfTheTickedTimbres) {
    CmbMut* genetics = open();
    genetics->Gene[2]->click();
    genetics->GPaR[Gene::Programs]->click();
    // Program numbers run from 0 to 535, so a draw is scaled by 536: 250.5 / 536 lands on 250. The
    // extra half keeps float rounding from slipping to 249 or 251.
    drawAlways(float(250.5 / 536));
    genetics->SSCommand3->click();
    EXPECT_EQ(genetics->Kids->count(), 0) << "no parent chosen: nothing";

    chooseParent(genetics, 5);
    genetics->SSCommand3->click();
    const QByteArray parent = x3->combinations[0][5];
    ASSERT_EQ(genetics->Mutants.size(), 100);
    ASSERT_EQ(genetics->Kids->count(), 100);
    EXPECT_EQ(genetics->Kids->item(42)->text(), QStringLiteral("42  CA 5      "));
    QByteArray expected = parent;
    // Program 250 is spread over three bytes. Byte 0 takes 50, the upper half of byte 10 becomes
    // 64, and the upper half of byte 11 is cleared. The lower halves belong to other settings and
    // must stay the parent's. The remaining bytes, and the seven timbres not ticked, may not
    // change.
    expected[x3combinationGeneticsWindowTimbreByte(2, 0)] = char(50);
    expected[x3combinationGeneticsWindowTimbreByte(2, 10)] = char(quint8(parent[x3combinationGeneticsWindowTimbreByte(2, 10)]) % 16 + 64);
    expected[x3combinationGeneticsWindowTimbreByte(2, 11)] = char(quint8(parent[x3combinationGeneticsWindowTimbreByte(2, 11)]) % 16);
    for (const QByteArray& kid : genetics->Mutants)
        ASSERT_EQ(kid, expected);
    // The progress bar has to be back at 0 once the breeding is done.
    EXPECT_EQ(genetics->PBar->value(), 0);
    EXPECT_TRUE(x3->received().isEmpty()) << "breeding sends nothing";

    // "Regenerate" draws the ticked fields of every kid again; " =======" copies the mother.
    genetics->GPaR[Gene::Programs]->click();
    // The click before this one takes the tick off the programs, so only the level is drawn in the
    // next step.
    genetics->GPaR[Gene::Level]->click();
    drawAlways(0.0f);
    // Works on the kids already there and does not start from the parent again. That is why
    // `expected` still holds program 250 from the first breeding and only the level byte changes,
    // to its lower limit 0.
    genetics->SSCoGK->click();
    expected[x3combinationGeneticsWindowTimbreByte(2, 1)] = 0;
    for (const QByteArray& kid : genetics->Mutants)
        ASSERT_EQ(kid, expected);
    // Copying replaces the kids entirely, so what both breedings changed is gone.
    genetics->SSCommand2->click();
    EXPECT_EQ(genetics->Mutants, QList<QByteArray>(100, parent));
}

TEST_F(X3CombinationGeneticsWindow, TheChannelAndOnOffGenesFollowTheirControls) {
    CmbMut* genetics = open();
    genetics->GPaR[Gene::TurnOn]->click();
    genetics->GPaR[Gene::TurnOff]->click();
    EXPECT_FALSE(genetics->GPaR[Gene::TurnOn]->isChecked()) << "Turn OFF clears Turn ON";
    genetics->GPaR[Gene::TurnOn]->click();
    EXPECT_FALSE(genetics->GPaR[Gene::TurnOff]->isChecked()) << "and the other way round";
    // Clicking the ticked box once more clears it, which leaves neither of the two ticked: they
    // exclude each other, but one need not be on.
    genetics->GPaR[Gene::TurnOn]->click();

    // Ticks the first and the last timbre, so a loop that stops one short or runs over from one
    // timbre to the next would show.
    genetics->Gene[0]->click();
    genetics->Gene[7]->click();
    genetics->GPaR[Gene::SetToChannel]->click();
    genetics->GPaR[Gene::TurnOff]->click();
    genetics->Combo1->setCurrentIndex(genetics->Combo1->findText(QStringLiteral("7")));
    chooseParent(genetics, 0);
    genetics->SSCommand3->click();
    const QByteArray parent = x3->combinations[0][0];
    ASSERT_EQ(genetics->Mutants.size(), 100);
    // Looks at kid 99, the last one, which is reached only if the whole list was bred. Byte 11
    // holds the channel counted from 0 in its lower half and the off bit 0x10 above it, so channel
    // 7 switched off gives 0x16. Timbres 1 to 6 keep the parent's byte.
    for (int t = 0; t < 8; ++t) {
        const int byte = quint8(genetics->Mutants[99][x3combinationGeneticsWindowTimbreByte(t, 11)]);
        if (t == 0 || t == 7)
            EXPECT_EQ(byte, 0x16) << "channel 7 stored as 6, off bit set";
        else
            EXPECT_EQ(byte, quint8(parent[x3combinationGeneticsWindowTimbreByte(t, 11)]));
    }
}

TEST_F(X3CombinationGeneticsWindow, LimitPanelsOpenTheScrollBarAndDragTheOtherEnd) {
    CmbMut* genetics = open();
    // One scroll bar serves the limit panels. A click moves it to the panel and loads that limit's
    // range and present value, so these are checked anew after each click.
    QTest::mouseClick(genetics->LLp[6], Qt::LeftButton);
    ASSERT_TRUE(genetics->LimitV->isVisible());
    EXPECT_EQ(genetics->LimitV->minimum(), 0);
    EXPECT_EQ(genetics->LimitV->maximum(), 127);
    EXPECT_EQ(genetics->LimitV->value(), 0);
    EXPECT_EQ(genetics->LimitV->geometry().top(), genetics->LLp[6]->geometry().top());
    EXPECT_NEAR(genetics->LimitV->geometry().center().x(), genetics->LLp[6]->geometry().center().x(), 1)
        << "centred on the panel";
    // Notes go up twelve to the octave from C-2 at 0, so 60 reads C3.
    genetics->LimitV->setValue(60);
    EXPECT_EQ(limitTexts(genetics, 6), (QStringList{"C3", "G8"}));

    // Lowering the maximum below the minimum drags the minimum down.
    QTest::mouseClick(genetics->LHp[6], Qt::LeftButton);
    EXPECT_EQ(genetics->LimitV->value(), 127);
    // The maximum goes to 48 while the minimum stands at 60, so the minimum follows to 48 and both
    // panels read C2.
    genetics->LimitV->setValue(48);
    EXPECT_EQ(limitTexts(genetics, 6), (QStringList{"C2", "C2"}));
    EXPECT_EQ(state().CombinationGeneLimits.minimum[6], 48);

    // Raising the minimum above the maximum drags the maximum up.
    QTest::mouseClick(genetics->LHp[3], Qt::LeftButton);
    // This row is stored in octaves and shown in semitones: the bar runs from -2 to 2 while the
    // panels read -24 to 24.
    EXPECT_EQ(genetics->LimitV->minimum(), -2);
    genetics->LimitV->setValue(-1);
    QTest::mouseClick(genetics->LLp[3], Qt::LeftButton);
    // The maximum was set to -1 just before. Raising the minimum to 1 pulls it up as well, and
    // both panels then read 12.
    genetics->LimitV->setValue(1);
    EXPECT_EQ(limitTexts(genetics, 3), (QStringList{"12", "12"}));
    EXPECT_EQ(state().CombinationGeneLimits.maximum[3], 1);

    // The draws keep to the narrowed limits.
    genetics->Gene[1]->click();
    genetics->GPaR[Gene::Transpose]->click();
    genetics->GPaR[Gene::KeyWindow]->click();
    chooseParent(genetics, 9);
    // No draw source is set, so these draws are random. The result is still certain, because lower
    // and upper limit are equal: 12 for the transposition and 48 for both ends of the key window.
    genetics->SSCommand3->click();
    ASSERT_EQ(genetics->Mutants.size(), 100);
    for (const QByteArray& kid : genetics->Mutants) {
        ASSERT_EQ(quint8(kid[x3combinationGeneticsWindowTimbreByte(1, 2)]), 12);
        ASSERT_EQ(quint8(kid[x3combinationGeneticsWindowTimbreByte(1, 6)]), 48);
        ASSERT_EQ(quint8(kid[x3combinationGeneticsWindowTimbreByte(1, 7)]), 48);
    }

    // The scroll bar goes away with the focus.
    QTest::mouseClick(genetics->LLp[1], Qt::LeftButton);
    // Waits until the bar really has the focus. It hides when it loses the focus, so moving the
    // focus away too early would not test that.
    ASSERT_TRUE(testsupport::processEventsUntil([&] { return genetics->LimitV->hasFocus(); }));
    genetics->Kids->setFocus();
    EXPECT_TRUE(testsupport::processEventsUntil([&] { return !genetics->LimitV->isVisible(); }));
}

TEST_F(X3CombinationGeneticsWindow, OnGlobalChannel6AClickedKidIsSentOnThatChannel) {
    // A failed assertion inside the helper ends only the helper; the wrapper makes it end this
    // test too. The argument counts channels from 0, so 5 is the channel a user calls 6, and the
    // dump is packed with the same 5.
    ASSERT_NO_FATAL_FAILURE(moveX3ToGlobalChannel(5));
    CmbMut* genetics = open();
    chooseParent(genetics, 3);
    genetics->Gene[0]->click();
    genetics->SSCommand3->click();
    ASSERT_EQ(genetics->Mutants.size(), 100);
    x3->clearReceived();
    genetics->Check1->setChecked(true);
    clickKid(genetics, 7);
    ASSERT_EQ(sysexSent().size(), 1);
    EXPECT_EQ(sysexSent()[0], halvane::X3PackCombinationDump(genetics->Mutants[7], 5));
    EXPECT_EQ(x3->editCombination, genetics->Mutants[7]); // the X3 took it
}

TEST_F(X3CombinationGeneticsWindow, AClickedKidIsSentAsOneCombinationDumpAndApplied) {
    CmbMut* genetics = open();
    chooseParent(genetics, 3);
    genetics->Gene[0]->click();
    // The levels are drawn at random, so the checks below compare with the kid found in `Mutants`
    // and not with fixed bytes.
    genetics->GPaR[Gene::Level]->click();
    genetics->SSCommand3->click();
    ASSERT_EQ(genetics->Mutants.size(), 100);

    // The two boxes work apart from each other: the first decides whether a dump is sent, the
    // second whether the kid becomes the current combination. Each case clicks another kid, so the
    // record of an earlier case cannot pass for the right one.
    const struct {
        bool dump, edit;
        int kid;
    } cases[] = {{true, true, 7}, {false, true, 8}, {true, false, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kid);
        x3->clearReceived();
        // Emptied for each case, so that a kid left from the case before is not taken for a fresh
        // one when the second box is off.
        state().X3CurrentCombination.clear();
        genetics->Check1->setChecked(c.dump);
        genetics->Check2->setChecked(c.edit);
        clickKid(genetics, c.kid);
        const QByteArray kid = genetics->Mutants[c.kid];
        if (c.dump) {
            ASSERT_EQ(sysexSent().size(), 1);
            EXPECT_EQ(sysexSent()[0].size(), 162);
            EXPECT_EQ(sysexSent()[0], halvane::X3PackCombinationDump(kid, 0));
        } else {
            EXPECT_TRUE(sysexSent().isEmpty());
        }
        EXPECT_EQ(state().X3CurrentCombination, c.edit ? kid : QByteArray());
        if (c.edit) {
            // Breeding leaves the name alone, so the kid still carries that of parent 3.
            EXPECT_EQ(forms().Combi->windowTitle(), QStringLiteral("Combination [ CA 3       ]"));
        }
        // The clicked row is remembered whichever boxes are ticked.
        EXPECT_EQ(state().CombinationKidChoice.pressed, c.kid);
    }

    // Parents and top offspring audition alike.
    genetics->Check1->setChecked(true);
    x3->clearReceived();
    ASSERT_TRUE(testsupport::clickListRow(genetics->PrList, 11));
    ASSERT_EQ(sysexSent().size(), 1);
    EXPECT_EQ(sysexSent()[0], halvane::X3PackCombinationDump(x3->combinations[0][11], 0));
}

TEST_F(X3CombinationGeneticsWindow, EveryClickAuditionsAlsoOnTheRecordAlreadySelected) {
    CmbMut* genetics = open();
    chooseParent(genetics, 3);
    genetics->SSCommand2->click();
    ASSERT_EQ(genetics->Mutants.size(), 100);
    clickKid(genetics, 6);
    // Uses the text of the current kid's row as the dragged text, which is what the list of top
    // offspring accepts.
    dropText(genetics->TheBest->viewport(), genetics->Kids->currentItem()->text());
    ASSERT_EQ(state().CombinationTopOffspring.size(), 1);
    // Clicking a row that is already selected brings no change of selection, so a window that
    // listened only for such changes would stay silent here. Each entry gives a label, the list,
    // the row and the record expected from the click.
    expectEveryClickAuditions(
        {
            {"the parent, already selected", genetics->PrList, 3, x3->combinations[0][3]},
            {"a kid, already selected", genetics->Kids, 6, genetics->Mutants[6]},
            {"a top offspring", genetics->TheBest, 0, state().CombinationTopOffspring[0]},
        },
        halvane::X3PackCombinationDump, state().X3CurrentCombination);
}

TEST_F(X3CombinationGeneticsWindow, SaveAsBankWritesTheKidsInOrder) {
    CmbMut* genetics = open();
    const QString empty = QDir(folder.path()).filePath(QStringLiteral("none.1cb"));
    // The answer has to be queued before the menu item is triggered, because the simulated dialog
    // needs it as soon as it opens.
    files.queueChoice(empty);
    genetics->mnuSaveBank->trigger();
    ASSERT_FALSE(files.requests.empty());
    // Taken as a copy, since later dialogs add to the list of requests and could move its
    // elements.
    const forms::FileDialogRequest asked = files.requests.back();
    EXPECT_EQ(asked.kind, forms::FileDialogRequest::Save);
    EXPECT_EQ(asked.title, QStringLiteral("Save Combi Bank"));
    EXPECT_EQ(asked.defaultExt, QStringLiteral("1cb"));
    EXPECT_EQ(asked.filter, QStringLiteral("Combi Single Bank (*.1cb)|*.1cb|"));
    EXPECT_EQ(asked.flags, 4098);
    EXPECT_TRUE(asked.fileName.isEmpty());
    EXPECT_EQ(readFile(empty), QByteArray()) << "no kids: an empty file";

    chooseParent(genetics, 0);
    genetics->SSCommand1[0]->click(); // FX Wiz: kid n is parent 0 with the effect block of parent n
    ASSERT_EQ(genetics->Mutants.size(), 100);
    const QString kept = outputFolder() + QStringLiteral("/kids.1cb");
    files.queueChoice(kept);
    clickKid(genetics, 0);
    ASSERT_TRUE(testsupport::chooseMenuItem(genetics->mnuKids, genetics->mnuSaveBank));
    const QByteArray bank = readFile(kept);
    // 100 kids of 136 bytes each, stored one after another without header or separator, so kid n
    // starts at 136 * n.
    ASSERT_EQ(bank.size(), 13600);
    for (int n = 0; n < 100; ++n) {
        // Builds the expected kid: the record of parent 0 with bytes 11 to 39 taken from parent n.
        // Byte 40 already belongs to the first timbre and stays that of parent 0.
        QByteArray kid = x3->combinations[0][0];
        kid.replace(11, 29, x3->combinations[0][n].mid(11, 29));
        ASSERT_EQ(bank.mid(136 * n, 136), kid) << n;
    }

    // Cancel writes nothing.
    files.queueCancel();
    genetics->mnuSaveBank->trigger();
    EXPECT_EQ(readFile(kept).size(), 13600);
}

TEST_F(X3CombinationGeneticsWindow, KidsDroppedOnTheTopOffspringAndTheLibrary) {
    CmbMut* genetics = open();
    chooseParent(genetics, 2);
    genetics->SSCommand2->click();
    // With both auditions off, the clicks below select kids without sending them.
    genetics->Check1->setChecked(false);
    genetics->Check2->setChecked(false);
    // Kid 4 renamed, so that it can be told from the others.
    clickKid(genetics, 4);
    ASSERT_TRUE(testsupport::chooseMenuItem(genetics->mnuKids, genetics->mnuRename));
    ASSERT_TRUE(genetics->Text1->isVisible());
    // The box shows the name without the blanks that fill it up to ten characters in the record.
    EXPECT_EQ(genetics->Text1->text(), QStringLiteral("CA 2"));
    genetics->Text1->clear();
    // A single rename takes effect with each key and needs no Enter. The six letters are filled up
    // with four blanks to the ten bytes of the name.
    QTest::keyClicks(genetics->Text1, QStringLiteral("Fourth"));
    EXPECT_EQ(genetics->Mutants[4].left(10), QByteArray("Fourth    "));
    EXPECT_EQ(genetics->Kids->item(4)->text(), QStringLiteral("04  Fourth    "));
    // The kids started as equal copies, so this neighbour shows that renaming one does not touch
    // another.
    EXPECT_EQ(genetics->Mutants[3].left(10), QByteArray("CA 2      "));

    // Text that did not come from a dragged kid must be refused, as the list would otherwise take
    // any drop.
    dropText(genetics->TheBest->viewport(), QStringLiteral("something else"));
    EXPECT_TRUE(state().CombinationTopOffspring.isEmpty());
    dropText(genetics->TheBest->viewport(), genetics->Kids->currentItem()->text());
    ASSERT_EQ(state().CombinationTopOffspring.size(), 1);
    EXPECT_EQ(state().CombinationTopOffspring[0], genetics->Mutants[4]);
    EXPECT_EQ(rows(genetics->TheBest), QStringList{"00  Fourth    "});

    // "&LIBRARIAN" shows the combination library, which takes the dragged kid.
    genetics->mnuLibrarian->trigger();
    halvane::Lib_CB* library = forms().Lib_CB.get();
    ASSERT_TRUE(library->isVisible());
    state().CombinationLibraryContents.clear();
    // The library was emptied in the state behind the window's back, so its grid has to be filled
    // again to agree before the drop.
    library->editing->refillLibrary();
    dropText(library->GridX->viewport(), genetics->Kids->currentItem()->text());
    ASSERT_EQ(state().CombinationLibraryContents.size(), 1);
    EXPECT_EQ(state().CombinationLibraryContents[0], genetics->Mutants[4]);

    // The top offspring saved as a library file, then cleared.
    state().CombinationTopOffspring.append(x3->combinations[3][1]);
    const QString path = QDir(folder.path()).filePath(QStringLiteral("best.ncl"));
    files.queueChoice(path);
    genetics->TheBest->setCurrentRow(0);
    ASSERT_TRUE(testsupport::chooseMenuItem(genetics->mnuTop, genetics->mnuSaveLibrary));
    const forms::FileDialogRequest asked = files.requests.back();
    EXPECT_EQ(asked.title, QStringLiteral("Save X3 Combi Library File"));
    EXPECT_EQ(asked.defaultExt, QStringLiteral("ncl"));
    EXPECT_EQ(asked.filter, QStringLiteral("Combi Library (*.ncl)|*.ncl"));
    EXPECT_EQ(asked.flags, 4098);
    // The file is just the records in the order of the list, here 2 * 136 = 272 bytes. The second
    // was added to the state only, which shows that saving goes by the state and not by the
    // visible rows.
    EXPECT_EQ(readFile(path), genetics->Mutants[4] + x3->combinations[3][1]);
    ASSERT_TRUE(testsupport::chooseMenuItem(genetics->mnuTop, genetics->mnuClearTop));
    EXPECT_TRUE(state().CombinationTopOffspring.isEmpty());
    EXPECT_EQ(genetics->TheBest->count(), 0);
}

TEST_F(X3CombinationGeneticsWindow, KidsMenuCopiesRenamesAndMovesTheKids) {
    CmbMut* genetics = open();
    chooseParent(genetics, 6);
    genetics->SSCommand2->click();
    genetics->Check1->setChecked(false);
    genetics->Check2->setChecked(false);
    clickKid(genetics, 12);

    ASSERT_TRUE(testsupport::chooseMenuItem(genetics->mnuKids, genetics->mnuCopy));
    // The menu entry names the kid it would copy, by its number and its row text.
    EXPECT_EQ(genetics->mnuCopy->text(), QStringLiteral("&Copy 12  CA 6      "));
    EXPECT_EQ(state().CombinationClipboard, x3->combinations[0][6]);

    // "Rename All" names the kids by their number when Enter is pressed.
    ASSERT_TRUE(testsupport::chooseMenuItem(genetics->mnuKids, genetics->mnuRenameAll));
    genetics->Text1->clear();
    QTest::keyClicks(genetics->Text1, QStringLiteral("Strings Ensemble"));
    EXPECT_EQ(genetics->Mutants[12].left(10), QByteArray("CA 6      ")) << "not before Enter";
    // The first eight characters are kept and a two-digit number follows, which fills the ten
    // bytes: "Strings Ensemble" becomes "Strings 00" to "Strings 99". Unlike the single rename
    // this waits for Enter, since it overwrites the names of all kids.
    QTest::keyClick(genetics->Text1, Qt::Key_Return);
    EXPECT_FALSE(genetics->Text1->isVisible());
    EXPECT_EQ(genetics->Mutants[0].left(10), QByteArray("Strings 00"));
    EXPECT_EQ(genetics->Kids->item(99)->text(), QStringLiteral("99  Strings 99"));

    // "Paste Effect to All" takes the effect block after the clipboard's description.
    state().X3EffectClipboard.clear();
    clickKid(genetics, 0);
    EXPECT_FALSE(testsupport::chooseMenuItem(genetics->mnuKids, genetics->mnuPasteEffect)) << "empty clipboard";
    // The clipboard holds an 80-byte description and then the 29 bytes of the block. Blanks in
    // front and 3s behind make a wrong offset visible in the kids.
    state().X3EffectClipboard = QByteArray(80, ' ') + QByteArray(29, '\x03');
    ASSERT_TRUE(testsupport::chooseMenuItem(genetics->mnuKids, genetics->mnuPasteEffect));
    for (const QByteArray& kid : genetics->Mutants)
        ASSERT_EQ(kid.mid(11, 29), QByteArray(29, '\x03'));

    // "Move All Kids to Bank A" replaces bank A and the main window's list that shows it.
    const QList<QByteArray> kids = genetics->Mutants;
    ASSERT_TRUE(testsupport::chooseMenuItem(genetics->mnuKids, genetics->mnuMoveToBankA));
    // The bank must hold the kids' records in list order, in the state only; the check further
    // down shows that no SysEx went out.
    EXPECT_EQ(state().combinationBanks.bankBytes(0), kids.join());
    EXPECT_EQ(window->CombList->item(57)->text(), QStringLiteral("57  Strings 57"));
    EXPECT_TRUE(sysexSent().isEmpty()) << "nothing goes to the X3";

    // "Make Mommy from Kids" and "Transfer to Kids".
    ASSERT_TRUE(testsupport::chooseMenuItem(genetics->mnuKids, genetics->mnuMakeMommy));
    EXPECT_EQ(genetics->parentRecords(), kids);
    EXPECT_EQ(genetics->PrList->item(3)->text(), QStringLiteral("03  Strings 03"));
    // Pressing a bank button drops the mommy made from kids and shows that bank's records again.
    genetics->BnCom[1]->click();
    EXPECT_EQ(genetics->parentRecords(), x3->combinations[1]);
    EXPECT_EQ(genetics->PrList->item(3)->text(), QStringLiteral("03  CB 3      "));
    // Works in the other direction: the 100 parents now shown, those of bank B, replace the kids.
    ASSERT_TRUE(testsupport::chooseMenuItem(genetics->mnuParent, genetics->mnuTransfer));
    EXPECT_EQ(genetics->Mutants, x3->combinations[1]);
    EXPECT_EQ(genetics->Kids->item(3)->text(), QStringLiteral("03  CB 3      "));
    ASSERT_TRUE(testsupport::chooseMenuItem(genetics->mnuParent, genetics->mnuInsert[3]));
    EXPECT_EQ(genetics->parentRecords(), x3->combinations[3]);
    EXPECT_FALSE(genetics->mnuInsertFile->isEnabled());
}

TEST_F(X3CombinationGeneticsWindow, KidFxWizGivesEachKidADrawnParentsEffect) {
    CmbMut* genetics = open();
    genetics->SSCommand1[1]->click();
    EXPECT_TRUE(genetics->Mutants.isEmpty()) << "no parent chosen: nothing";
    chooseParent(genetics, 1);
    // Gives each kid the record of parent 1, so that afterwards only the effect block can differ
    // from it.
    genetics->SSCommand2->click();
    int drawn = 0;
    // Counts down through the parents: the first draw is 0.995 and picks parent 99, the last is
    // 0.005 and picks parent 0. The half keeps each draw in the middle of its hundredth, away from
    // rounding, and the remainder keeps the value within 0 to 1 if more than 100 draws are made.
    halvane::geneticsGenerator().setDrawSource([&] { return float((99 - drawn++ % 100 + 0.5) / 100.0); });
    genetics->SSCommand1[1]->click();
    ASSERT_EQ(genetics->Mutants.size(), 100);
    for (int n = 0; n < 100; ++n) {
        QByteArray kid = x3->combinations[0][1];
        // Kid n gets the block of parent 99 - n; its name and timbres stay those of parent 1.
        kid.replace(11, 29, x3->combinations[0][99 - n].mid(11, 29));
        ASSERT_EQ(genetics->Mutants[n], kid) << n;
    }
    EXPECT_EQ(genetics->PBar->value(), 0);
}

// A picture of the window with kids and top offspring, in x3library-screenshots/.
TEST_F(X3CombinationGeneticsWindow, Screenshot) {
    state().CombinationTopOffspring = {x3->combinations[1][3], x3->combinations[1][4]};
    CmbMut* genetics = open();
    genetics->Gene[2]->click();
    genetics->GPaR[Gene::Programs]->click();
    genetics->GPaR[Gene::Pan]->click();
    chooseParent(genetics, 5);
    genetics->SSCommand3->click();
    // Opens the scroll bar on the upper limit of row 2, so that the picture shows it together with
    // a changed limit.
    QTest::mouseClick(genetics->LHp[2], Qt::LeftButton);
    genetics->LimitV->setValue(20);
    genetics->Kids->setCurrentRow(3);
    // Lets the window finish its updates before it is drawn into the picture.
    testsupport::processPendingEvents();
    const QString shots = QCoreApplication::applicationDirPath() + QStringLiteral("/x3library-screenshots");
    // The folder is made first, as the picture is saved into it.
    ASSERT_TRUE(QDir().mkpath(shots));
    testsupport::expectPicture(genetics, shots + QStringLiteral("/cmbmut.png"), {});
}

} // namespace
