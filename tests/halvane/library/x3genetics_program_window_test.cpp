/*
 * Drives the program genetics window with clicks, keys and drops, and checks the kids, what
 * reaches the simulated X3 and the program's shared state. SetUp opens the window on a known
 * generator state; insertBank fills a parent list, breed chooses both parents and presses a
 * breeding button, and kidsMenu and dragKid work on the kids that result. Expected kids come from
 * calling BreedProgramKids directly with a new generator, which matches only for the first
 * breeding after SetUp. Top offspring, clipboards and banks are held in state() and not in the
 * window.
 */
#include "halvane/data/X3Dumps.h"
#include "halvane/library/ProgramGeneticsWindow.h"
#include "halvane/library/x3genetics_fixture.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/MenuClicks.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

#include <set>
#include <tuple>

namespace {

using halvane::forms;
using halvane::state;
using namespace x3edit;

// The program genetics window opened from "&GENETICS" in program mode, over the simulated X3's
// banks, with the program's generator back at its start.
class X3ProgramGeneticsTest : public x3genetics::X3GeneticsTest {
protected:
    // The generator and the top offspring are not the window's own, so both are reset before it
    // opens; otherwise kids would depend on earlier tests and TheBest would open with their
    // entries. The received messages are cleared last, after the pending events, so that traffic
    // from opening the window is not counted in a test.
    void SetUp() override {
        X3EditTest::SetUp();
        halvane::geneticsGenerator().reseed(halvane::GeneticsGenerator::StartSeed);
        state().ProgramTopOffspring.clear();
        window->tbarPrograms->trigger();
        window->mnuGenetics->trigger();
        genetics = forms().SndMut.get();
        ASSERT_TRUE(genetics->isVisible());
        testsupport::processPendingEvents();
        x3->clearReceived();
    }

    // Opens the menu of the list under the pointer; a menu item is chosen only after this, so that
    // it acts on the right list.
    void rightClick(QListWidget* list) {
        QTest::mouseClick(list->viewport(), Qt::RightButton, {}, QPoint(4, 4));
    }
    // "Insert From Bank ..." on a parent list's menu.
    void insertBank(int parent, int bank) {
        rightClick(genetics->PrList[std::size_t(parent)]);
        ASSERT_TRUE(testsupport::chooseMenuItem(genetics->mnuParent, genetics->mnuInsert[std::size_t(bank)]));
    }
    // Mother `mother` of bank A and father `father` of bank B, chosen by clicks, then a breeding button.
    void breed(int mode, int mother = 3, int father = 5) {
        // The mode is an index into the breeding buttons: 0 is Mix, 1 Morph and 3 Generate. The
        // clicks on the parents can audition them, so the received messages are cleared at the end
        // and a test sees only what it causes afterwards. A failed ASSERT in here leaves this
        // helper but not the calling test.
        insertBank(0, 0);
        insertBank(1, 1);
        ASSERT_TRUE(testsupport::clickListRow(genetics->PrList[0], mother));
        ASSERT_TRUE(testsupport::clickListRow(genetics->PrList[1], father));
        QTest::mouseClick(genetics->SSCommand1[std::size_t(mode)], Qt::LeftButton);
        ASSERT_EQ(genetics->Mutants.size(), 100);
        x3->clearReceived();
    }
    // The left click comes first because the menu's items work on the chosen kid, and a right
    // click does not choose one.
    void kidsMenu(QAction* item, int kid = 0) {
        ASSERT_TRUE(testsupport::clickListRow(genetics->Kids, kid));
        rightClick(genetics->Kids);
        ASSERT_TRUE(testsupport::chooseMenuItem(genetics->mnuKids, item));
    }
    // Drags kid `kid` onto `target`, as a press on the kid and a drop of the list's text.
    void dragKid(int kid, QWidget* target) {
        ASSERT_TRUE(testsupport::clickListRow(genetics->Kids, kid));
        dropText(target, genetics->Kids->currentItem()->text());
    }
    // Only a click on the check mark itself ticks an entry; one on its name just chooses that
    // byte. The style is therefore asked where it draws the mark in this row. Scrolling comes
    // first, since the rectangle is in viewport coordinates and a row out of view could not be
    // clicked.
    static void tick(QListWidget* list, int row) {
        QListWidgetItem* entry = list->item(row);
        list->scrollToItem(entry);
        QStyleOptionViewItem option;
        option.initFrom(list);
        option.rect = list->visualItemRect(entry);
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
    }
    // Removes what an earlier run left, so that a file found afterwards was written by this test.
    static QString outputPath(const QString& name) {
        const QString path = outputFolder() + QLatin1Char('/') + name;
        QFile::remove(path);
        return path;
    }

    halvane::SndMut* genetics = nullptr;
};

// Each press meets another missing piece: no list filled, only the mother's list filled, both
// filled with nobody chosen, and only a mother chosen. The first two give the "No Data" message
// and the last two ask for a selection. The four presses also use four different breeding buttons.
TEST_F(X3ProgramGeneticsTest, BreedingRefusesWithoutBothParentsChosen) {
    QTest::mouseClick(genetics->SSCommand1[0], Qt::LeftButton);
    insertBank(0, 0);
    QTest::mouseClick(genetics->SSCommand1[1], Qt::LeftButton);
    insertBank(1, 1);
    QTest::mouseClick(genetics->SSCommand1[2], Qt::LeftButton);
    ASSERT_TRUE(testsupport::clickListRow(genetics->PrList[0], 0));
    QTest::mouseClick(genetics->SSCommand1[3], Qt::LeftButton);
    EXPECT_EQ(messages.texts(),
              (QStringList{"No Data, Click Right mouse on mommy and daddy to insert",
                           "No Data, Click Right mouse on mommy and daddy to insert",
                           "Please select Parent 1 and 2!", "Please select Parent 1 and 2!"}));
    EXPECT_TRUE(genetics->Mutants.isEmpty());
    EXPECT_EQ(genetics->Kids->count(), 0);
    EXPECT_EQ(genetics->PrList[0]->count(), 100);
    EXPECT_EQ(genetics->PrList[1]->item(7)->text(),
              QStringLiteral("07  ") + QString::fromLatin1(x3->programs[1][7].left(10)));
}

TEST_F(X3ProgramGeneticsTest, MixBreedsFromTheProgramsGeneratorAndListsTheKids) {
    EXPECT_TRUE(genetics->Text2->isVisible());
    // One entry for each of the bytes 0 to 134; the effect starts at byte 135 and is not listed.
    EXPECT_EQ(genetics->ListEn->count(), 135);
    EXPECT_EQ(genetics->ListEn->item(12)->text(), QStringLiteral("12  OSC-1 MULTISOUND"));
    breed(0);
    EXPECT_FALSE(genetics->Text2->isVisible()) << "the first click on a parent hides the hint";

    // The same breeding straight from the engine, from the generator's start.
    halvane::GeneticsGenerator start;
    halvane::ProgramGeneOptions options;
    // The window leaves byte 11 out of breeding whatever is ticked, so the direct call has to
    // exclude it too or the kids would differ.
    options.excluded[11] = true;
    const QList<QByteArray> expected =
        halvane::BreedProgramKids(x3->programs[0][3], x3->programs[1][5], x3->programs[0],
                                  halvane::ProgramBreedMode::Mix, options, start);
    EXPECT_EQ(genetics->Mutants, expected);
    ASSERT_EQ(genetics->Kids->count(), 100);
    EXPECT_EQ(genetics->Kids->item(0)->text(),
              QStringLiteral("00  ") + QString::fromLatin1(expected[0].left(10)));
    EXPECT_EQ(genetics->Kids->item(99)->text(),
              QStringLiteral("99  ") + QString::fromLatin1(expected[99].left(10)));
    // The progress bar is back at zero once the breeding is done.
    EXPECT_EQ(genetics->PBar->value(), 0);

    // The picture is for looking at: the test checks only that it could be saved.
    const QString shots = QCoreApplication::applicationDirPath() + QStringLiteral("/x3library-screenshots");
    QDir().mkpath(shots);
    testsupport::processPendingEvents();
    EXPECT_TRUE(genetics->grab().save(shots + QStringLiteral("/sndmut-mix.png")));
}

// Two DRUMS parents, kit 5 in bank A and kit 7 in bank B: Mix gives each kid one parent's kit, Morph
// runs from one kit to the other, and a click on a kid plays its kit on the X3.
TEST_F(X3ProgramGeneticsTest, KidsOfTwoDrumsParentsPlayTheirParentsKits) {
    // Programs 3 of bank A and 5 of bank B are the parents breed() chooses by default. They are
    // changed in the program's banks before the first breeding, so that the window inserts the
    // changed records.
    for (const auto& [bank, number, kit] : {std::tuple{0, 3, 5}, std::tuple{1, 5, 7}}) {
        QByteArray parent = state().programBanks.record(bank, number);
        parent[10] = 2; // DRUMS
        parent[12] = char(kit);
        parent[13] = 0;
        state().programBanks.setRecord(bank, number, parent);
    }
    // A lastKidsKit of -1 skips that check, since with Mix the last kid may have either kit. With
    // Morph the kits run 5, 6, 7 and kid 99 has to arrive at the father's 7.
    const struct {
        const char* what;
        int mode;
        std::set<int> kits;
        int lastKidsKit;
    } cases[] = {
        {"Mix", 0, {5, 7}, -1},
        {"Morph", 1, {5, 6, 7}, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The second breeding goes on from where the first left the generator, so this test
        // compares the sets of kits and not exact kids.
        breed(c.mode);
        std::set<int> kits;
        for (const QByteArray& kid : genetics->Mutants) {
            ASSERT_EQ(kid[10], 2);
            kits.insert(static_cast<unsigned char>(kid[12]));
        }
        EXPECT_EQ(kits, c.kits);
        if (c.lastKidsKit >= 0) EXPECT_EQ(genetics->Mutants[99][12], c.lastKidsKit);

        ASSERT_TRUE(testsupport::clickListRow(genetics->Kids, 99));
        QList<QByteArray> dumps;
        for (const QByteArray& message : sysexSent())
            if (message.size() == 194) dumps.append(message);
        // Exactly one program dump may go out for the click; messages of other lengths are
        // ignored.
        EXPECT_EQ(dumps, QList<QByteArray>{halvane::X3PackProgramDump(genetics->Mutants[99], 0)});
        EXPECT_TRUE(testsupport::waitUntil([&] { return x3->editProgram == genetics->Mutants[99]; }));
    }
}

TEST_F(X3ProgramGeneticsTest, TickedParametersKeepTheMothersBytesAndGenesAreRead) {
    // Options are set before breed(), as the breeding button is what puts them to use.
    tick(genetics->ListEn, 20);
    tick(genetics->ListEn, 11); // always excluded: ticking it changes nothing
    tickBox(genetics->Gene[std::size_t(halvane::ProgramGene::DrumToMultisounds)]);
    breed(3);
    halvane::GeneticsGenerator start;
    halvane::ProgramGeneOptions options;
    options.excluded[11] = options.excluded[20] = true;
    options.set(halvane::ProgramGene::DrumToMultisounds, true);
    EXPECT_EQ(genetics->Mutants,
              halvane::BreedProgramKids(x3->programs[0][3], x3->programs[1][5], x3->programs[0],
                                        halvane::ProgramBreedMode::Generate, options, start));
    // The mother's byte, within the byte's limits 0..99.
    const int mothers =
        std::min(static_cast<unsigned char>(x3->programs[0][3][20]), static_cast<unsigned char>(99));
    for (const QByteArray& kid : genetics->Mutants)
        ASSERT_EQ(static_cast<unsigned char>(kid[20]), mothers);
}

TEST_F(X3ProgramGeneticsTest, AClickOnAKidAuditionsItOnTheX3AndInTheEditor) {
    breed(0);
    ASSERT_TRUE(testsupport::clickListRow(genetics->Kids, 4));
    QList<QByteArray> dumps;
    for (const QByteArray& message : sysexSent())
        if (message.size() == 194) dumps.append(message);
    ASSERT_EQ(dumps.size(), 1);
    EXPECT_EQ(dumps.first(), halvane::X3PackProgramDump(genetics->Mutants[4], 0));
    EXPECT_EQ(state().X3CurrentProgram, genetics->Mutants[4]);
    EXPECT_EQ(state().ProgramKidChoice.pressed, 4);

    // Neither box ticked: a click only notes the kid.
    tickBox(genetics->Check1);
    // tickBox toggles, so these two clicks switch auditions off only because both boxes are ticked
    // when the window opens.
    tickBox(genetics->Check2);
    x3->clearReceived();
    ASSERT_TRUE(testsupport::clickListRow(genetics->Kids, 6));
    EXPECT_TRUE(sysexSent().isEmpty());
    // The editor still holds kid 4 while the pressed kid is already 6: noting the kid does not
    // depend on the boxes.
    EXPECT_EQ(state().X3CurrentProgram, genetics->Mutants[4]);
    EXPECT_EQ(state().ProgramKidChoice.pressed, 6);
}

TEST_F(X3ProgramGeneticsTest, EveryClickAuditionsAlsoOnTheRecordAlreadySelected) {
    breed(0);
    // Puts one entry in TheBest, so that all four lists have a record to click.
    dragKid(2, genetics->TheBest->viewport());
    ASSERT_EQ(state().ProgramTopOffspring.size(), 1);
    // breed() has left mother 3 and father 5 selected, so even the first click on them changes no
    // row. An audition tied to a change of the current row would miss those clicks. The editor's
    // record is passed by reference because the helper empties it before each click and then looks
    // for the record in it.
    expectEveryClickAuditions(
        {
            {"the mother, already selected", genetics->PrList[0], 3, x3->programs[0][3]},
            {"the father, already selected", genetics->PrList[1], 5, x3->programs[1][5]},
            {"a kid", genetics->Kids, 4, genetics->Mutants[4]},
            {"a top offspring", genetics->TheBest, 0, state().ProgramTopOffspring[0]},
        },
        halvane::X3PackProgramDump, state().X3CurrentProgram);
}

TEST_F(X3ProgramGeneticsTest, OnGlobalChannel6AKidIsAuditionedOnThatChannel) {
    // Channels count from 0 here, so 5 is global channel 6. The X3 is moved before the breeding,
    // and the same 5 goes into the expected dump.
    ASSERT_NO_FATAL_FAILURE(moveX3ToGlobalChannel(5));
    breed(0);
    x3->clearReceived();
    ASSERT_TRUE(testsupport::clickListRow(genetics->Kids, 4));
    QList<QByteArray> dumps;
    for (const QByteArray& message : sysexSent())
        if (message.size() == 194) dumps.append(message);
    ASSERT_EQ(dumps.size(), 1);
    EXPECT_EQ(dumps.first(), halvane::X3PackProgramDump(genetics->Mutants[4], 5));
    EXPECT_EQ(x3->editProgram, genetics->Mutants[4]); // the X3 took it
}

TEST_F(X3ProgramGeneticsTest, RenameOneKidAndRenameAll) {
    breed(1);
    kidsMenu(genetics->mnuKidRename, 2);
    ASSERT_TRUE(genetics->Text1->isVisible());
    QTest::keyClick(genetics->Text1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(genetics->Text1, QStringLiteral("Zed"));
    EXPECT_EQ(genetics->Mutants[2].left(10), QByteArray("Zed       "));
    EXPECT_EQ(genetics->Kids->item(2)->text(), QStringLiteral("02  Zed       "));
    QTest::keyClick(genetics->Text1, Qt::Key_Return);
    EXPECT_FALSE(genetics->Text1->isVisible());

    kidsMenu(genetics->mnuRenameAll, 5);
    // Only trailing blanks are cut, as a name may start with blanks that belong to it; trimmed()
    // would remove those too.
    QString shown = QString::fromLatin1(genetics->Mutants[5].left(10));
    while (shown.endsWith(QLatin1Char(' ')))
        shown.chop(1);
    EXPECT_EQ(genetics->Text1->text(), shown) << "the kid's name without its trailing blanks";
    // Emptying the box must leave the kid alone, unlike the rename of a single kid above, which
    // follows each key.
    const QByteArray before = genetics->Mutants[5];
    QTest::keyClick(genetics->Text1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(genetics->Text1, Qt::Key_Delete);
    EXPECT_EQ(genetics->Mutants[5], before) << "typing for Rename All renames nothing before Enter";
    QTest::keyClick(genetics->Text1, Qt::Key_Return);
    // An empty name still gets its number: eight blanks and then two digits, so kid 57 is "
    // 57". Its row reads "57", two separating blanks, and that name, which makes ten blanks
    // between the numbers.
    for (int n : {0, 2, 57, 99}) {
        EXPECT_EQ(genetics->Mutants[n].left(10),
                  QByteArray("        ") + QByteArray::number(n).rightJustified(2, '0'));
        EXPECT_EQ(genetics->Kids->item(n)->text(),
                  QString::number(n).rightJustified(2, QLatin1Char('0')) + QStringLiteral("          ") +
                      QString::number(n).rightJustified(2, QLatin1Char('0')));
    }
}

TEST_F(X3ProgramGeneticsTest, TopOffspringAreNumberedSavedAndCleared) {
    // Saving with no top offspring still writes a file, with nothing in it. The answer to the file
    // dialog is queued before the menu item is triggered, because the dialog is asked for during
    // the trigger.
    const QString none = outputPath(QStringLiteral("no-offspring.npl"));
    files.queueChoice(none);
    genetics->mnuBestSave->trigger();
    ASSERT_TRUE(QFile::exists(none));
    EXPECT_EQ(QFileInfo(none).size(), 0);
    // A cancelled dialog still counts as a request, which makes two.
    files.queueCancel();
    genetics->mnuBestSave->trigger();
    EXPECT_EQ(files.requests.size(), 2u);

    // Eleven kids take the numbering past 09, where the row number must stay two digits wide: "09"
    // is followed by "10" and not "010".
    breed(0);
    for (int kid = 0; kid < 11; ++kid)
        dragKid(kid, genetics->TheBest->viewport());
    ASSERT_EQ(state().ProgramTopOffspring.size(), 11);
    EXPECT_EQ(state().ProgramTopOffspring[10], genetics->Mutants[10]);
    EXPECT_EQ(genetics->TheBest->item(9)->text().left(4), QStringLiteral("09  "));
    EXPECT_EQ(genetics->TheBest->item(10)->text(),
              QStringLiteral("10  ") + QString::fromLatin1(genetics->Mutants[10].left(10)));
    // A drop is accepted only when its text is that of a kid; other text adds nothing.
    dropText(genetics->TheBest->viewport(), QStringLiteral("not a kid"));
    EXPECT_EQ(state().ProgramTopOffspring.size(), 11);

    const QString saved = outputPath(QStringLiteral("top-offspring.npl"));
    files.queueChoice(saved);
    // One row is selected, yet the whole list has to be saved.
    ASSERT_TRUE(testsupport::clickListRow(genetics->TheBest, 1));
    rightClick(genetics->TheBest);
    ASSERT_TRUE(testsupport::chooseMenuItem(genetics->mnuBest, genetics->mnuBestSave));
    const forms::FileDialogRequest& request = files.requests.back();
    EXPECT_EQ(request.kind, forms::FileDialogRequest::Save);
    EXPECT_EQ(request.title, QStringLiteral("Save X3 Program File"));
    EXPECT_EQ(request.filter, QStringLiteral("Program Library (*.npl)|*.npl"));
    EXPECT_EQ(request.defaultExt, QStringLiteral("npl"));
    EXPECT_EQ(request.fileName, QString());
    EXPECT_EQ(request.flags, 4098);
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is the plain records one after another, with no header or separators: 11 records of
    // 164 bytes make 1804.
    EXPECT_EQ(file.readAll(), state().ProgramTopOffspring.join());

    rightClick(genetics->TheBest);
    ASSERT_TRUE(testsupport::chooseMenuItem(genetics->mnuBest, genetics->mnuBestClear));
    EXPECT_TRUE(state().ProgramTopOffspring.isEmpty());
    EXPECT_EQ(genetics->TheBest->count(), 0);
}

TEST_F(X3ProgramGeneticsTest, AKidDroppedOnTheProgramLibraryLandsBeforeTheSelectedRow) {
    breed(2);
    // The library's contents are set directly in the state, so the grid is refilled below before a
    // row is selected in it.
    state().ProgramLibraryContents = {x3->programs[2][0], x3->programs[2][1], x3->programs[2][2]};
    genetics->mnuLibrary->trigger();
    halvane::Lib_PR* library = forms().Lib_PR.get();
    ASSERT_TRUE(library->isVisible());
    library->editing->refillLibrary();
    // Grid row 2 stands for index 1 of the contents. The kid therefore lands at index 1 and the
    // record that was there moves to index 2.
    library->GridX->setCurrentCell(2, 1);
    dragKid(7, library->GridX->viewport());
    ASSERT_EQ(state().ProgramLibraryContents.size(), 4);
    EXPECT_EQ(state().ProgramLibraryContents[1], genetics->Mutants[7]);
    EXPECT_EQ(state().ProgramLibraryContents[2], x3->programs[2][1]);
}

TEST_F(X3ProgramGeneticsTest, KidsMenuCopiesTransfersAndMovesKids) {
    breed(0);
    kidsMenu(genetics->mnuKidCopy, 8);
    EXPECT_EQ(state().ProgramClipboard, genetics->Mutants[8]);
    // The menu item takes on the row text of the kid copied, so it shows what the clipboard holds.
    EXPECT_EQ(genetics->mnuKidCopy->text(), QStringLiteral("&Copy ") + genetics->Kids->item(8)->text());

    // The effect of an effect library entry, after its 80-character description.
    state().X3EffectClipboard = QByteArray(80, ' ') + QByteArray(29, '\x05');
    // The effect goes to all kids and not just to the one clicked: bytes 135 to 163, the last 29
    // of a record, are replaced. The 80 characters of description in front of it must not be
    // copied along.
    kidsMenu(genetics->mnuPasteEffect, 0);
    for (const QByteArray& kid : genetics->Mutants)
        ASSERT_EQ(kid.mid(135), QByteArray(29, '\x05'));

    tickBox(genetics->Check1); // no auditions from here on
    tickBox(genetics->Check2);
    // kidsMenu clicks a kid first, which would send a dump with a box still ticked. With both off,
    // anything received after this line would come from the move itself.
    x3->clearReceived();
    kidsMenu(genetics->mnuMoveToBankA, 1);
    for (int n : {0, 50, 99})
        EXPECT_EQ(state().programBanks.record(0, n), genetics->Mutants[n]);
    EXPECT_TRUE(sysexSent().isEmpty()) << "the kids stay in memory";
    EXPECT_EQ(window->ProgList->item(50)->text(),
              QStringLiteral("50  ") + QString::fromLatin1(genetics->Mutants[50].left(10)))
        << "the main window shows bank A: its list is refilled";

    kidsMenu(genetics->mnuMakeMommy, 1);
    EXPECT_EQ(genetics->parentRecords(0), genetics->Mutants);
    EXPECT_EQ(rows(genetics->PrList[0]), rows(genetics->Kids));

    // " =====" copies the mother chosen; "Transfer to Kids" takes the first 100 of a list.
    ASSERT_TRUE(testsupport::clickListRow(genetics->PrList[0], 9));
    QTest::mouseClick(genetics->SSCommand2, Qt::LeftButton);
    // All 100 kids become copies of mother 9, with her name unchanged.
    EXPECT_EQ(genetics->Mutants, QList<QByteArray>(100, genetics->parentRecords(0)[9]));
    insertBank(1, 4);
    // This bank has 136 programs, more than there are kids, so the transfer drops rows 100 to 135.
    ASSERT_EQ(genetics->PrList[1]->count(), 136);
    rightClick(genetics->PrList[1]);
    ASSERT_TRUE(testsupport::chooseMenuItem(genetics->mnuParent, genetics->mnuTransfer));
    EXPECT_EQ(genetics->Mutants, x3->programs[4].mid(0, 100));
    EXPECT_EQ(genetics->Kids->item(99)->text().left(4), QStringLiteral("99  "));
    EXPECT_FALSE(genetics->mnuInsertFile->isEnabled());
}

// The X3 sends its program banks by itself while the window is open: the parent lists that show a
// bank rename their rows at once and keep the parent chosen, and breeding takes the parents the
// banks now hold; the mommy made from kids is the window's own and stays. Nothing goes out.
TEST_F(X3ProgramGeneticsTest, BanksTheX3SendsRenameTheParentListsShowingThem) {
    insertBank(0, 0);
    insertBank(1, 1);
    ASSERT_TRUE(testsupport::clickListRow(genetics->PrList[0], 3));
    ASSERT_TRUE(testsupport::clickListRow(genetics->PrList[1], 5));
    x3->clearReceived();

    // The new names are exactly ten characters, like the ones they replace, so the records keep
    // their length and the other bytes their places.
    x3->programs[0][3].replace(0, 10, "Fresh A03 ");
    x3->programs[1][5].replace(0, 10, "Fresh B05 ");
    x3->send(x3->programBanksDump());
    // Waits for the bank's record only. The rows are then checked without another wait, so they
    // must have been renamed along with the bank.
    ASSERT_TRUE(testsupport::waitUntil([&] { return state().programBanks.record(1, 5).startsWith("Fresh B05"); }));
    EXPECT_EQ(genetics->PrList[0]->item(3)->text(), "03  Fresh A03 ");
    EXPECT_EQ(genetics->PrList[1]->item(5)->text(), "05  Fresh B05 ");
    EXPECT_EQ(genetics->PrList[0]->currentRow(), 3);
    EXPECT_EQ(genetics->PrList[1]->currentRow(), 5);
    EXPECT_TRUE(x3->received().isEmpty());

    tickBox(genetics->Check1); // no auditions from here on
    tickBox(genetics->Check2);
    // Pressed directly and not through breed(), which would insert the banks and choose the
    // parents again and so hide a lost selection or an old record.
    QTest::mouseClick(genetics->SSCommand1[0], Qt::LeftButton);
    halvane::GeneticsGenerator start;
    halvane::ProgramGeneOptions options;
    options.excluded[11] = true;
    EXPECT_EQ(genetics->Mutants,
              halvane::BreedProgramKids(x3->programs[0][3], x3->programs[1][5], x3->programs[0],
                                        halvane::ProgramBreedMode::Mix, options, start));

    kidsMenu(genetics->mnuMakeMommy, 1);
    // From here the mother's list holds kids and no longer shows bank A, so the new name of A01
    // must not appear in it. The father's list still shows bank B.
    const QStringList kidsRows = rows(genetics->Kids);
    x3->programs[0][1].replace(0, 10, "Later A01 ");
    x3->send(x3->programBanksDump());
    ASSERT_TRUE(testsupport::waitUntil([&] { return state().programBanks.record(0, 1).startsWith("Later A01"); }));
    EXPECT_EQ(rows(genetics->PrList[0]), kidsRows);
    EXPECT_EQ(genetics->PrList[1]->item(5)->text(), "05  Fresh B05 ");
}

TEST_F(X3ProgramGeneticsTest, ExitUnloadsAndTheTopOffspringStay) {
    breed(0);
    dragKid(3, genetics->TheBest->viewport());
    genetics->mnuExit->trigger();
    // After the unload `genetics` still holds the address of the first window and must not be
    // used; the checks below go through forms().SndMut.
    testsupport::processPendingEvents();
    EXPECT_FALSE(forms().SndMut.isLoaded());
    EXPECT_EQ(state().WindowLoadedFlags[halvane::X3WindowEntry::SndMut], 0);
    window->mnuGenetics->trigger();
    EXPECT_EQ(state().WindowLoadedFlags[halvane::X3WindowEntry::SndMut], 1);
    // The reopened window fills TheBest from the state, while its kids start empty because they
    // belonged to the window that was closed.
    EXPECT_EQ(forms().SndMut->TheBest->count(), 1);
    EXPECT_TRUE(forms().SndMut->Mutants.isEmpty());
}

TEST_F(X3ProgramGeneticsTest, ChoosingTheByteShownAgainReadsTheKidsValueBack) {
    constexpr int kDetune = 19;
    breed(0);
    ASSERT_TRUE(testsupport::clickListRow(genetics->Kids, 5));
    // Row 19 is the row already current when it is chosen again below. Qt reports no change of
    // index then, so the window has to react to the choice itself to read the kid's value back.
    testsupport::chooseComboRow(genetics->compar, kDetune);
    ASSERT_EQ(genetics->compar->currentText(), QStringLiteral("19  DETUNE"));
    const int kidsValue = genetics->HScroll1->value();
    const QString kidsLabel = genetics->valab->text();
    // Moves the scroll bar to the end where the kid's value is not: to the minimum if the value
    // lies above it, otherwise to the maximum. The bar thus always leaves the value, and finding
    // it there again proves that it was read back.
    const auto tryAnotherValue = [&] {
        genetics->HScroll1->triggerAction(kidsValue > genetics->HScroll1->minimum()
                                              ? QAbstractSlider::SliderToMinimum
                                              : QAbstractSlider::SliderToMaximum);
        ASSERT_NE(genetics->HScroll1->value(), kidsValue);
    };

    // The byte chosen again in the parameter box, and through its entry of the exclusion list.
    tryAnotherValue();
    testsupport::chooseComboRow(genetics->compar, kDetune);
    EXPECT_EQ(genetics->HScroll1->value(), kidsValue);
    EXPECT_EQ(genetics->valab->text(), kidsLabel);
    tryAnotherValue();
    ASSERT_TRUE(testsupport::clickListRow(genetics->ListEn, kDetune));
    EXPECT_EQ(genetics->compar->currentIndex(), kDetune);
    EXPECT_EQ(genetics->HScroll1->value(), kidsValue);
    EXPECT_EQ(genetics->valab->text(), kidsLabel);
    EXPECT_EQ(genetics->ListEn->item(kDetune)->checkState(), Qt::Unchecked)
        << "a click on the name ticks nothing";
}

TEST_F(X3ProgramGeneticsTest, ChangeKidsParameterShowsTheChosenByteAndDoSetsItInEveryKid) {
    // With no byte chosen there is nothing to set, so the button is off and the scroll bar has its
    // wide starting range. Choosing a byte narrows the range to that byte's own values.
    EXPECT_FALSE(genetics->DoPar->isEnabled());
    EXPECT_EQ(genetics->HScroll1->minimum(), -99);
    EXPECT_EQ(genetics->HScroll1->maximum(), 127);
    EXPECT_EQ(genetics->valab->text(), QStringLiteral("0"));
    ASSERT_EQ(genetics->compar->count(), 135);
    EXPECT_EQ(genetics->compar->itemText(12), QStringLiteral("12  OSC-1 MULTISOUND"));

    breed(0);
    // A click on an entry of the exclusion list chooses its byte; no kid is selected yet.
    ASSERT_TRUE(testsupport::clickListRow(genetics->ListEn, 85));
    EXPECT_EQ(genetics->compar->currentIndex(), 85);
    EXPECT_TRUE(genetics->DoPar->isEnabled());
    EXPECT_EQ(genetics->HScroll1->minimum(), 0);
    EXPECT_EQ(genetics->HScroll1->maximum(), 15);

    // A click on a kid puts its value on the scroll bar.
    QByteArray kid = genetics->Mutants[3];
    ASSERT_TRUE(testsupport::clickListRow(genetics->Kids, 3));
    const int v = static_cast<unsigned char>(kid[85]);
    // Byte 85 holds two values of 0 to 3, one in its lowest two bits and one in bits 4 and 5. The
    // scroll bar joins them as upper * 4 + lower, which gives its range of 0 to 15.
    EXPECT_EQ(genetics->HScroll1->value(), ((v / 16) % 4) * 4 + v % 4);

    // Starting from the minimum of 0, nine steps give position 9 = 2 * 4 + 1, which is stored as 2
    // * 16 + 1 = 33.
    genetics->HScroll1->triggerAction(QAbstractSlider::SliderToMinimum);
    for (int step = 0; step < 9; ++step)
        genetics->HScroll1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(genetics->valab->text(), QStringLiteral("VF:LOW VA:HIGH"));
    QTest::mouseClick(genetics->DoPar, Qt::LeftButton);
    for (const QByteArray& changed : genetics->Mutants)
        ASSERT_EQ(changed[85], char(33));
    kid[85] = char(33);
    EXPECT_EQ(genetics->Mutants[3], kid) << "only the chosen byte changes";
    EXPECT_EQ(genetics->Kids->count(), 100);

    // Byte 82 through the parameter box itself.
    genetics->compar->showPopup();
    QAbstractItemView* choices = genetics->compar->view();
    const QModelIndex entry82 = choices->model()->index(82, 0);
    // The entry has to be scrolled into view before its rectangle is taken, or the click would
    // miss the viewport.
    choices->scrollTo(entry82);
    QTest::mouseClick(choices->viewport(), Qt::LeftButton, {}, choices->visualRect(entry82).center());
    ASSERT_EQ(genetics->compar->currentIndex(), 82);
    genetics->HScroll1->triggerAction(QAbstractSlider::SliderToMinimum);
    // Position 35 shows as 3 and 5, and the byte stores them in its two halves: 3 * 16 + 5 = 53.
    for (int step = 0; step < 35; ++step)
        genetics->HScroll1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(genetics->valab->text(), QStringLiteral("SC:3  -  SD:5"));
    QTest::mouseClick(genetics->DoPar, Qt::LeftButton);
    EXPECT_EQ(genetics->Mutants[0][82], char(53));
    EXPECT_EQ(genetics->Mutants[99][82], char(53));

    const QString shots = QCoreApplication::applicationDirPath() + QStringLiteral("/x3library-screenshots");
    QDir().mkpath(shots);
    testsupport::processPendingEvents();
    EXPECT_TRUE(genetics->grab().save(shots + QStringLiteral("/sndmut-section.png")));
}

} // namespace
