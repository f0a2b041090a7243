// The main window driven as a user drives it: name lists from the caches, pages, selecting
// performances and part patches, the edit modes, menus, tool bar and piano, against a simulated
// Wavestation on virtual ports.

#include "velmora/midi/wschains_fixture.h"

#include "support/common/MenuClicks.h"

#include "platform/forms/FormSlot.h"
#include "platform/print/Printer.h"
#include "support/common/CaptionCheck.h"
#include "support/common/HandTickedTimers.h"
#include "support/common/PictureChecks.h"
#include "velmora/files/SettingsCodec.h"
#include "velmora/patch/OscillatorWindow.h"
#include "velmora/patch/WaveSelectWindow.h"
#include "velmora/patch/WaveSequenceWindow.h"
#include "velmora/play/PianoKeys.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolBar>

namespace {

using velmora::f1;
using velmora::state;
using velmora::WsModel;
using wschains::hexBytes;

// Shared ground for the window tests. A test first writes any cache files it needs, then calls
// open(), drives the returned window with simulated mouse and key events, and compares
// takeReceived() with the exact messages expected at the synth. The caches have to be in the
// program folder before open(), because the lists are filled from them. Widgets are reached
// through the window's public members, while the values behind them are read from and set in the
// shared state().
class MainWindowTest : public wschains::ChainFixture {
protected:
    // The main window of `model`, opened as the controller window opens it, with its lists from
    // whatever caches the test left in the program folder.
    f1& open(WsModel model) {
        // The model is set and the synth connected before f1.get() brings the window into being,
        // so its lists, menus and pages are built for that model.
        setModel(model);
        connectSynth();
        f1& main = *velmora::forms().f1.get();
        main.showForm();
        testsupport::activateAndWait(&main);
        // Whatever arrived while connecting and opening is dropped here, so a test's first
        // takeReceived() holds just the traffic its own actions caused.
        synth->device().clearReceived();
        return main;
    }

    // A left click (or another button) on entry `row` of a list, where the user sees it.
    static void clickEntry(QListWidget* list, int row, Qt::MouseButton button = Qt::LeftButton) {
        // ASSERT_TRUE leaves just this helper, not the calling test. A missing row is therefore
        // reported here and the test runs on without the click.
        QListWidgetItem* item = list->item(row);
        ASSERT_TRUE(item);
        // Scrolling comes first because visualItemRect() is measured in the viewport at its
        // present scroll position; a row out of view would give a point outside the visible part.
        // The events go to the viewport, since that is the widget an item view takes its mouse
        // input from.
        list->scrollToItem(item);
        const QPoint at = list->visualItemRect(item).center();
        QTest::mousePress(list->viewport(), button, {}, at);
        QTest::mouseRelease(list->viewport(), button, {}, at);
    }

    static void openMenu(f1& main, QMenu* menu) {
        QMenuBar* bar = main.menuBar();
        // Clicking the title in the menu bar raises the menu's aboutToShow, where ticks, texts and
        // enabled states can be brought up to date. The popup is then hidden again so that it does
        // not catch the input of later steps, while the updated items stay readable.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        testsupport::processPendingEvents();
        menu->hide();
        testsupport::processPendingEvents();
    }

    static QAction* item(QMenu* menu, const QString& text) {
        // The text is compared whole, so a caption must be given exactly as the action holds it.
        // With no match the failure is recorded and null returned, which callers that chain
        // ->trigger() or ->menu() do not check.
        for (QAction* action : menu->actions())
            if (action->text() == text) return action;
        ADD_FAILURE() << "no item " << text.toStdString();
        return nullptr;
    }

    // A modal window left up by a fault is closed after a while, and the test fails.
    static void failIfStillModal(forms::Form* window) {
        // The window is the timer's context object, so if it is destroyed within the 3 seconds the
        // lambda is not run and no dead pointer is touched. Hiding the window ends its modal loop,
        // which lets the blocked test return and report instead of hanging.
        QTimer::singleShot(3000, window, [window] {
            if (!window->isShownModally()) return;
            ADD_FAILURE() << "a modal window stayed up";
            window->hideForm();
        });
    }

    // "00 <prefix> 00" .. records of one list's block in a name cache.
    static QByteArray cacheBlock(int count, const QByteArray& prefix) {
        // A record is 18 bytes: two digits, a blank, the name, padded with blanks. With prefix
        // "Pad", entry 7 becomes "07 Pad 7" and ten blanks. leftJustified() pads but does not cut,
        // so a longer prefix would push the following records out of step; "49 Performance 49"
        // with its 17 characters still fits.
        QByteArray block;
        for (int n = 0; n < count; ++n)
            block +=
                (QByteArray::number(n).rightJustified(2, '0') + ' ' + prefix + ' ' + QByteArray::number(n))
                    .leftJustified(18, ' ');
        return block;
    }
};

// Without name files an entry is its two-digit number and 16 blanks, the same 18 characters as a
// cached record. The list arrays are used from index 1 to 12, with 50 performances or 35 patches
// to a list.
TEST_F(MainWindowTest, WithoutCachesEveryListHoldsItsNumbersOnly) {
    f1& main = open(WsModel::SR);
    EXPECT_EQ(main.windowTitle(), "WAVESTATION Velmora");
    for (int list = 1; list <= 12; ++list) {
        ASSERT_EQ(main.comboperf[list]->count(), 50) << list;
        ASSERT_EQ(main.combopatch[list]->count(), 35) << list;
        for (int n = 0; n < 50; ++n)
            EXPECT_EQ(main.comboperf[list]->item(n)->text(),
                      QStringLiteral("%1").arg(n, 2, 10, QChar('0')) + QString(16, ' '));
        EXPECT_TRUE(main.comboperf[list]->selectedItems().isEmpty());
    }
    EXPECT_EQ(state().EditorWindowOpen, 1);
    EXPECT_TRUE(synth->received().isEmpty()) << "opening the window sends nothing";
}

// Names are found by position in the file: record (list - 1) * 50 + entry for performances, (list
// - 1) * 35 + entry for patches, both counted from 0. The number shown comes from the position
// too, not from the bytes stored in the record.
TEST_F(MainWindowTest, CachedNamesKeepTheirNumbersEvenWithRecordsMissing) {
    // A cache that holds only record 58 (list 2, entry 7), zeros before it, and stray bytes in the
    // record of list 2, entry 3.
    QByteArray cache(57 * 18, '\0');
    cache += "07 Glass Choir    ";
    // Record 53 is 50 + 3, so list 2, entry 3. Its first two bytes are not digits, yet the entry
    // has to read "03 Stray".
    cache.replace(53 * 18, 18, "zz Stray          ");
    writeHomeFile("wsperf.dtn", cache);
    // The patch file ends after 55 records, in the middle of list 2. Entry 19 is the last with a
    // name, and entry 20 must fall back to its bare number rather than read past the end.
    writeHomeFile("wspatch.dtn", cacheBlock(35, "Pad") + cacheBlock(20, "Bass"));
    f1& main = open(WsModel::SR);
    EXPECT_EQ(main.comboperf[2]->item(7)->text(), "07 Glass Choir    ");
    EXPECT_EQ(main.comboperf[2]->item(3)->text(), "03 Stray          ");
    EXPECT_EQ(main.comboperf[2]->item(6)->text(), "06" + QString(16, ' '));
    EXPECT_EQ(main.combopatch[1]->item(12)->text(), "12 Pad 12         ");
    EXPECT_EQ(main.combopatch[2]->item(19)->text(), "19 Bass 19        ");
    EXPECT_EQ(main.combopatch[2]->item(20)->text(), "20" + QString(16, ' '));
}

// On the A/D the scroll bar walks through pages of four lists. Two single steps from the first
// page must lead back to the lists of page 1, which is why list 12 is seen, hidden and seen again.
TEST_F(MainWindowTest, PagesShowTheirListsAndTitles) {
    f1& main = open(WsModel::AD);
    EXPECT_TRUE(main.mnuAdInputs->isVisible());
    EXPECT_FALSE(main.mnuSROptions->menuAction()->isVisible());
    // The forty bytes are the character '0', not zero bytes.
    EXPECT_EQ(state().AnalogInputSettings, QByteArray(40, '0'));
    EXPECT_TRUE(main.performCaption->text().contains("Card Bank"));
    EXPECT_TRUE(main.comboperf[12]->isVisible());
    // triggerAction() goes the way of a click on the scroll bar's arrow, so the page changes
    // through the same signals as for a user.
    main.VScroll1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(main.VScroll1->value(), 2);
    EXPECT_TRUE(main.comboperf[11]->isVisible());
    EXPECT_FALSE(main.comboperf[12]->isVisible());
    // Column positions are given in twips at 15 to the pixel: 7140 / 15 = 476, the fourth column.
    EXPECT_EQ(main.comboperf[11]->x(), 7140 / 15);
    // simplified() folds runs of blanks into one, so the check covers the titles and their order
    // but not the spacing that sets them over the columns.
    const QString caption = main.performCaption->text().simplified();
    EXPECT_EQ(caption, "Ram Bank 1 Ram Bank 2 Ram Bank 3 Rom Bank");
    main.VScroll1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_TRUE(main.comboperf[12]->isVisible()) << "page 3 of the A/D is page 1";
}

TEST_F(MainWindowTest, TheExHasOneLayoutWithoutPages) {
    // Ten blank blocks of 35 records, 6300 bytes, put the "Rom" names into block 11. That the EX's
    // third patch list shows them proves that it reads block 11 and not block 3.
    writeHomeFile("wspatch.dtn", QByteArray(10 * 35 * 18, ' ') + cacheBlock(35, "Rom"));
    f1& main = open(WsModel::EX);
    EXPECT_TRUE(main.VScroll1->isHidden());
    EXPECT_TRUE(main.VScroll2->isHidden());
    EXPECT_TRUE(main.comboperf[11]->isVisible());
    // 4920 / 15 = 328 pixels is the third column: on the EX performance list 11 stands where list
    // 3 would otherwise be, and list 3 is hidden.
    EXPECT_EQ(main.comboperf[11]->x(), 4920 / 15);
    EXPECT_FALSE(main.comboperf[3]->isVisible());
    EXPECT_EQ(main.performCaption->text().simplified(), "Ram Bank 1 Ram Bank 2 ROM Bank 3 Card Bank");
    EXPECT_EQ(main.combopatch[3]->item(7)->text(), "07 Rom 7          ") << "patch list 3 shows the ROM";
}

// Performance list n, entry 5: parameter 0 = "+" code, parameter 2 = "+5", then the request.
TEST_F(MainWindowTest, SelectingAPerformanceSendsItsBankNumberAndRequest) {
    // The bank goes out twice, in two forms. The parameter message carries it as text, a plus sign
    // and decimal digits, while the request holds it as a raw byte: list 9 sends 2B 31 30, "+10",
    // and then 0A. The order of the lists is not that of the codes: list 11 has 2, list 12 has 3
    // and list 3 has 4.
    const struct {
        int list, pageSteps;
        const char* bankParameter;
        const char* request;
    } cases[] = {
        {9, 2, "F0 42 30 28 41 00 00 2B 31 30 00 F7", "F0 42 30 28 19 0A 05 00 F7"},
        {11, 2, "F0 42 30 28 41 00 00 2B 32 00 F7", "F0 42 30 28 19 02 05 00 F7"},
        {12, 0, "F0 42 30 28 41 00 00 2B 33 00 F7", "F0 42 30 28 19 03 05 00 F7"},
        {3, 0, "F0 42 30 28 41 00 00 2B 34 00 F7", "F0 42 30 28 19 04 05 00 F7"},
    };
    f1& main = open(WsModel::SR);
    // With the synth silent no dump comes back, so the traffic and the labels show the effect of
    // the click alone.
    synth->answering = false;
    // A patch name is put on show beforehand, so the empty label checked after the click is the
    // result of clearing and not just the state the window opened in.
    velmora::state().spat = "Old Patch";
    velmora::stateChanges().changed(velmora::StateChange::Performance | velmora::StateChange::Patch);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        // The scroll bar keeps its page from the case before, so it is set back to page 1 and the
        // steps are counted from there.
        main.VScroll1->setValue(1);
        for (int step = 0; step < c.pageSteps; ++step)
            main.VScroll1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        clickEntry(main.comboperf[c.list], 5);
        EXPECT_EQ(takeReceived(),
                  (QList<QByteArray>{hexBytes(c.bankParameter), hexBytes("F0 42 30 28 41 02 00 2B 35 00 F7"),
                                     hexBytes(c.request)}));
        // A selection in one list must clear the other eleven. Over the cases the selection moves
        // from list to list, so a forgotten list would show two rows selected in the window.
        for (int list = 1; list <= 12; ++list)
            EXPECT_EQ(main.comboperf[list]->selectedItems().size(), list == c.list ? 1 : 0) << list;
        EXPECT_EQ(main.spat->text(), "");
    }
}

// Clicking a row that is already selected causes no selection change in Qt, so the request has to
// hang on the click itself. Both clicks must send the same three messages: bank "+0", number "+5"
// and the request.
TEST_F(MainWindowTest, APerformanceClickedAgainIsFetchedAgain) {
    f1& main = open(WsModel::SR);
    synth->answering = false;
    const QList<QByteArray> fetch{hexBytes("F0 42 30 28 41 00 00 2B 30 00 F7"),
                                  hexBytes("F0 42 30 28 41 02 00 2B 35 00 F7"),
                                  hexBytes("F0 42 30 28 19 00 05 00 F7")};
    clickEntry(main.comboperf[1], 5);
    EXPECT_EQ(takeReceived(), fetch);
    clickEntry(main.comboperf[1], 5);
    EXPECT_EQ(takeReceived(), fetch);
}

TEST_F(MainWindowTest, GlobalChannelSixteen) {
    f1& main = open(WsModel::SR);
    // Items and channels count from 0, so index 15 is channel 16. The glb label holds the channel
    // with 48 added: 48 + 15 = 63, or 3F hex, the third byte of an exclusive message, which is 30
    // hex for channel 1.
    main.GlobalChannelItems[15]->trigger();
    EXPECT_EQ(main.glb->text(), "63");
    EXPECT_EQ(main.gh->text(), "Global Ch. 16");
    EXPECT_TRUE(main.GlobalChannelItems[15]->isChecked());
    // ChangeGlb() is called directly with the same zero-based channel and must bring label,
    // caption and state to the same result as the menu item.
    main.ChangeGlb(0);
    EXPECT_EQ(main.gh->text(), "Global Ch. 1");
    main.ChangeGlb(15);
    EXPECT_EQ(main.glb->text(), "63");
    EXPECT_EQ(main.gh->text(), "Global Ch. 16");
    EXPECT_EQ(state().GlobalChannel, 15);
}

// A patch chosen in a patch list: in the performance edit mode only assigned to the current part, in
// the patch edit mode requested first.
struct PatchChoice {
    // Used as the suffix of the test's name, so it may hold letters, digits and underscores but no
    // blanks or hyphens.
    const char* what;
    WsModel model;
    // The list is numbered from 1 as in the window's array. pageSteps is the number of scroll bar
    // steps from page 1 that bring it into view.
    int list, pageSteps;
    bool patchMode;
    // The messages the click on the entry must cause, in order. What switching the mode sends is
    // taken off beforehand and is not part of it.
    QList<QByteArray> sent;
    // Text of the bank label. It follows neither the list number nor the code sent: the A/D's list
    // 11 shows "4", though its message carries the digit 2.
    const char* bank;
    // What stands before the name in the part's grid cell: list number and patch number, with "RC"
    // in place of the number for list 12.
    const char* cell;
};

class PatchChoiceTest : public MainWindowTest, public testing::WithParamInterface<PatchChoice> {};

TEST_P(PatchChoiceTest, AssignsAndShowsThePatch) {
    const PatchChoice& c = GetParam();
    // 420 records are 12 lists of 35 patches. One alone gets a name, so the texts checked below
    // can only come from the intended record.
    QByteArray cache(420 * 18, ' ');
    const int block = c.model == WsModel::EX && c.list == 3 ? 11 : c.list; // the EX's list 3 is the ROM
    // Blocks count from 1, records from 0. For list 3 of the SR that is 2 * 35 + 7 = record 77, at
    // byte 1386; for the EX's list 3, read from block 11, it is 10 * 35 + 7 = record 357, at byte
    // 6426.
    cache.replace(((block - 1) * 35 + 7) * 18, 18, "07 Brass Pad      ");
    writeHomeFile("wspatch.dtn", cache);
    f1& main = open(c.model);
    // Parts count from 0 in the state but from 1 on the wire, so part index 2 is announced as "+3"
    // when the patch edit mode is entered.
    state().CurrentPart = 2;
    state().PerformanceShown = 1; // as a performance received leaves it: the grid shows its parts
    if (c.patchMode) {
        main.mnuxpat->trigger();
        ASSERT_TRUE(main.patchEditMode());
        // Besides checking the part message, takeReceived() empties the record, so the comparison
        // with c.sent begins at the click on the list.
        EXPECT_EQ(takeReceived(), QList<QByteArray>{hexBytes("F0 42 30 28 41 38 00 2B 33 00 F7")});
    } else {
        // A click on a grid patch cell shows the patch lists; the grid's own handling is to come.
        main.performnames->hide();
        main.patchnames->show();
    }
    // Back to page 1 before stepping, as pageSteps counts from there. The EX hides this scroll
    // bar, and its case takes no steps.
    main.VScroll2->setValue(1);
    for (int step = 0; step < c.pageSteps; ++step)
        main.VScroll2->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    clickEntry(main.combopatch[c.list], 7);
    EXPECT_EQ(takeReceived(), c.sent);
    EXPECT_EQ(main.partpatch[2]->text(), QString(c.cell) + " Brass Pad      ");
    EXPECT_EQ(main.spat->text(), "Brass Pad      ");
    EXPECT_EQ(main.pnkpat->text(), "07");
    EXPECT_EQ(main.bnkpat->text(), c.bank);
    EXPECT_EQ(main.patlab->text(), QString(c.bank) + ":07 Brass Pad      ");
}

// Parameter 57 (39 hex) of the current part takes the patch's bank code as a bare ASCII digit,
// without the plus sign that the part number in parameter 38 hex has: 34 is the digit 4.
const QByteArray Assign57Code4 = hexBytes("F0 42 30 28 41 39 00 34 00 F7");
const QByteArray Assign57Code2 = hexBytes("F0 42 30 28 41 39 00 32 00 F7");
const QByteArray Assign57Code3 = hexBytes("F0 42 30 28 41 39 00 33 00 F7");
// Parameter 58 (3A hex) takes the patch number as text, so 37 is the digit 7; a number such as 12
// goes out as the two digits 31 32.
const QByteArray Assign58Number7 = hexBytes("F0 42 30 28 41 3A 00 37 00 F7");
// In a request bank and number are raw bytes: bank 2, the ROM, and patch 7.
const QByteArray RequestRom7 = hexBytes("F0 42 30 28 10 02 07 00 F7");

// The cases pair lists whose number, bank label and bank code differ with both modes. The
// performance mode cases expect two assignments, the patch mode cases the request in front of
// them. The EX's list 3 and the A/D's list 11 must send the same bytes, since both show the ROM.
INSTANTIATE_TEST_SUITE_P(
    Models, PatchChoiceTest,
    testing::Values(
        PatchChoice{
            "SR_RAM3_performances", WsModel::SR, 3, 0, false, {Assign57Code4, Assign58Number7}, "3", "03:07"},
        PatchChoice{"AD_ROM_patches",
                    WsModel::AD,
                    11,
                    1,
                    true,
                    {RequestRom7, Assign57Code2, Assign58Number7},
                    "4",
                    "11:07"},
        PatchChoice{"EX_list3_patches",
                    WsModel::EX,
                    3,
                    0,
                    true,
                    {RequestRom7, Assign57Code2, Assign58Number7},
                    "3",
                    "03:07"},
        PatchChoice{"SR_card_performances",
                    WsModel::SR,
                    12,
                    0,
                    false,
                    {Assign57Code3, Assign58Number7},
                    "12",
                    "RC:07"}),
    [](const testing::TestParamInfo<PatchChoice>& info) { return std::string(info.param.what); });

// In the patch edit mode a patch chosen in a list is asked for, and the Wavestation's dump of it (0.3 s
// on the cable) fills the patch windows. The user chooses 07 of list 2 and waits for it, steps the
// pitch bend range of oscillator A in its window, and chooses 08: the range belonged to 07, and 08's
// dump shows its own. Then the user chooses 09 and steps the range at once, while 09's dump is on its
// way: the Wavestation took the step after it had put the dump together, and when the dump arrives
// the tables and the window keep the user's range.
TEST_F(MainWindowTest, APatchValueSetWhileThePatchsDumpIsOnItsWaySurvivesTheDump) {
    f1& main = open(WsModel::SR);
    state().CurrentPart = 0;
    main.mnuxpat->trigger();
    ASSERT_TRUE(main.patchEditMode());
    // Pacing makes the dump take its time on the simulated cable. Without it the dump could arrive
    // at once, and no moment would be left in which to change a value while it is on its way.
    synth->device().setWirePaced(true);
    const auto choose = [&](int number) { clickEntry(main.combopatch[2], number); };
    const auto dumpTaken = [&] {
        constexpr int DumpOnTheWireMs = 20000; // 0.3 s, far more on a busy machine
        // Three things must hold before the dump counts as taken: the program's bytes are out, the
        // synth's answer is delivered, and no transfer is pending in the state. The events are
        // drained afterwards so that the windows have caught up with the tables.
        EXPECT_TRUE(testsupport::processEventsUntil(
            [&] {
                return synth->device().cableFromProgramIdle() && synth->device().everythingDelivered() &&
                       state().TransferState.pending().empty();
            },
            DumpOnTheWireMs));
        testsupport::drainEvents();
    };
    choose(7);
    dumpTaken();
    // Taken from patch 7's dump, this is the measure for the rest of the test. The checks rely on
    // the simulated patches 8 and 9 carrying the same range, so a difference of one can only be
    // the user's step.
    const int dumpsRange = state().Osc[0].PitchParams[5];
    velmora::forms().oscil1->showForm();
    velmora::OscillatorWindow& window = *velmora::forms().oscil1.get();
    testsupport::activateAndWait(&window);
    ASSERT_EQ(window.pbend->currentIndex(), dumpsRange);

    // Key_Down moves a combo box to its next entry, so exactly one is added to the value, provided
    // the dump's range is not the last entry.
    QTest::keyClick(window.pbend, Qt::Key_Down);
    ASSERT_EQ(state().Osc[0].PitchParams[5], dumpsRange + 1);
    // The step made in patch 7 must not be laid over patch 8's dump. A change that was kept for
    // too long would show here as dumpsRange + 1.
    choose(8);
    dumpTaken();
    EXPECT_EQ(state().Osc[0].PitchParams[5], dumpsRange) << "a value of the patch left behind";
    EXPECT_EQ(window.pbend->currentIndex(), dumpsRange);

    choose(9);
    QTest::keyClick(window.pbend, Qt::Key_Down);
    // Proof that the step fell into the gap: the program's cable is still busy with it, so the
    // synth cannot have finished the exchange. Were the cable idle, the checks below would pass
    // without testing the overlap.
    ASSERT_FALSE(synth->device().cableFromProgramIdle()) << "the step went out behind the request";
    dumpTaken();
    EXPECT_EQ(main.pnkpat->text(), "09");
    EXPECT_EQ(state().Osc[0].PitchParams[5], dumpsRange + 1);
    EXPECT_EQ(window.pbend->currentIndex(), dumpsRange + 1);

    // A wave chosen for oscillator A while 10's dump is on its way, likewise.
    choose(10);
    QTest::mouseClick(main.waveosc[0], Qt::LeftButton);
    QListWidget* waves = velmora::forms().waveselect->wavenames;
    constexpr int ChosenWave = 5;
    // More than five waves must be listed, or item(ChosenWave) would be null in the lines that
    // follow.
    ASSERT_GT(waves->count(), ChosenWave);
    waves->scrollToItem(waves->item(ChosenWave));
    QTest::mouseClick(waves->viewport(), Qt::LeftButton, {}, waves->visualItemRect(waves->item(ChosenWave)).center());
    ASSERT_FALSE(synth->device().cableFromProgramIdle());
    dumpTaken();
    EXPECT_EQ(main.pnkpat->text(), "10");
    EXPECT_EQ(state().Osc[0].OscWaveIndex, ChosenWave);
    EXPECT_EQ(main.waveosc[0]->text(), state().WaveNames.entry(ChosenWave));
}

TEST_F(MainWindowTest, PatchEditModeButtonSelectsThePartsPatchAgain) {
    f1& main = open(WsModel::SR);
    state().CurrentPart = 1;
    // Patches are indexed across the banks, 35 to a bank and both counted from 0: 1 * 35 + 12 =
    // 47. Dividing again gives bank index 1, shown in list 2, and row 12.
    state().PartPatchIndex[1] = 1 * 35 + 12; // RAM 2, patch 12
    main.SSCommand3->click();
    EXPECT_TRUE(main.patchEditMode());
    EXPECT_TRUE(main.patchnames->isVisible());
    EXPECT_FALSE(main.performnames->isVisible());
    EXPECT_FALSE(main.combp->isVisible());
    EXPECT_TRUE(main.mnuxpat->isChecked());
    EXPECT_FALSE(main.mnuxper->isChecked());
    EXPECT_TRUE(main.partCellMarked(1));
    EXPECT_EQ(main.combopatch[2]->currentRow(), 12);
    // Order matters: part 2 is made current with "+2", then the patch is requested with raw bytes
    // (bank 1, number 0C = 12), and last it is assigned to the part as text, bank code "1" and
    // number "12".
    EXPECT_EQ(takeReceived(), (QList<QByteArray>{hexBytes("F0 42 30 28 41 38 00 2B 32 00 F7"),
                                                 hexBytes("F0 42 30 28 10 01 0C 00 F7"),
                                                 hexBytes("F0 42 30 28 41 39 00 31 00 F7"),
                                                 hexBytes("F0 42 30 28 41 3A 00 31 32 00 F7")}));
    // The same tool bar button serves both modes, so its tip has to change with the mode.
    EXPECT_EQ(main.toolButton("load")->toolTip(), "Load Single Patch from Disk");

    // "E&xit" (F5) goes back to the performances.
    QTest::keyClick(&main, Qt::Key_F5);
    EXPECT_FALSE(main.patchEditMode());
    EXPECT_TRUE(main.performnames->isVisible());
    EXPECT_TRUE(main.mnuxper->isChecked());
    EXPECT_EQ(main.toolButton("save")->toolTip(), "Save Single Performance to Disk");
    // Leaving the patch edit mode is a matter of the window alone; the synth is told nothing.
    EXPECT_TRUE(takeReceived().isEmpty());
}

TEST_F(MainWindowTest, ARightClickOnAPerformanceListSwitchesToPatchesAndSelectsNothing) {
    f1& main = open(WsModel::SR);
    clickEntry(main.comboperf[1], 4, Qt::RightButton);
    EXPECT_TRUE(main.patchEditMode());
    EXPECT_TRUE(main.comboperf[1]->selectedItems().isEmpty());
    const QList<QByteArray> sent = takeReceived();
    // first() on an empty list is not allowed, so the test stops here if nothing was sent. Just
    // the first message is compared: it makes part 1 current with "+1".
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent.first(), hexBytes("F0 42 30 28 41 38 00 2B 31 00 F7"));
}

TEST_F(MainWindowTest, SrOptionsSendTheirFrontPanelCommands) {
    f1& main = open(WsModel::SR);
    // Opening this menu is itself a command to the synth. It is opened twice to show that the
    // message goes out on both openings and not just on the first.
    openMenu(main, main.mnuSROptions);
    openMenu(main, main.mnuSROptions);
    EXPECT_EQ(takeReceived(), (QList<QByteArray>{hexBytes("F0 42 30 28 43 62 03 2B 31 00 F7"),
                                                 hexBytes("F0 42 30 28 43 62 03 2B 31 00 F7")}));
    // Solo is a toggle: the caption names what the next click will do, and the message carries
    // "+1" for switching on and "+0" for switching off.
    main.mnuSolo->trigger();
    EXPECT_EQ(main.mnuSolo->text(), "UnSolo Part");
    main.mnuSolo->trigger();
    EXPECT_EQ(main.mnuSolo->text(), "Solo Part");
    item(main.mnuSROptions, "Write (not working)")->trigger();
    EXPECT_EQ(takeReceived(), (QList<QByteArray>{hexBytes("F0 42 30 28 43 44 03 2B 31 00 F7"),
                                                 hexBytes("F0 42 30 28 43 44 03 2B 30 00 F7"),
                                                 hexBytes("F0 42 30 28 43 52 03 2B 31 00 F7")}));
}

TEST_F(MainWindowTest, FileMenuEnablesSavingOnlyWithADumpHeld) {
    f1& main = open(WsModel::SR);
    openMenu(main, main.mnuFile);
    EXPECT_FALSE(main.mnuSavePerformance->isEnabled());
    EXPECT_FALSE(main.mnuSavePatch->isEnabled());
    // Any bytes held count as a dump here; their content is not looked at for enabling the item.
    // The menu has to be opened again afterwards, since it is on opening that the items are
    // enabled or disabled.
    state().PatchDumpData = QByteArray(861, '\0');
    openMenu(main, main.mnuFile);
    EXPECT_FALSE(main.mnuSavePerformance->isEnabled());
    EXPECT_TRUE(main.mnuSavePatch->isEnabled());

    // "Load Single Patch" in the performance edit mode only switches the mode.
    item(main.mnuFile, "Load Single Patch")->trigger();
    EXPECT_TRUE(main.patchEditMode());
    EXPECT_TRUE(files.requests.empty());
    // Now that the window is in the patch edit mode, the same item goes on to ask for a file, and
    // the scripted dialog records that one request.
    item(main.mnuFile, "Load Single Patch")->trigger();
    ASSERT_EQ(files.requests.size(), 1u);
}

TEST_F(MainWindowTest, PreloadCardPatchBankFillsTheCardList) {
    f1& main = open(WsModel::SR);
    // The scripted answer belongs to requests with the bytes 1C 03, the patch bank dump of bank 3,
    // the card.
    synth->setReply(QByteArray("\x1C\x03", 2), wstest::patchBankDump(3, {"Card Strings"}));
    // Armed before the menu item is triggered, because trigger() may not return until the modal
    // wait window has closed. Normally the arriving dump closes it, and the window is unloaded by
    // the time the checks run.
    failIfStillModal(velmora::forms().state.get());
    QMenu* card = item(main.mnuMidi, "Preload Card")->menu();
    ASSERT_TRUE(card);
    item(card, "Patch Bank")->trigger();
    EXPECT_EQ(takeReceived(), QList<QByteArray>{hexBytes("F0 42 30 28 1C 03 00 F7")});
    // The bank holds one name, which lands in entry 0 of list 12, the card's list, without the
    // user having to scroll or select.
    EXPECT_EQ(main.combopatch[12]->item(0)->text(), "00 Card Strings    ");
    EXPECT_FALSE(velmora::forms().state.isLoaded());
    EXPECT_TRUE(QFile::exists(homeFile("Patch Bank RC.syx")));
}

TEST_F(MainWindowTest, PreloadCardShowsWhatItRequests) {
    f1& main = open(WsModel::SR);
    synth->answering = false;
    QString shown;
    // The wait window runs its own modal loop inside trigger(), so this lambda is queued first and
    // runs within that loop. It reads the status text while the request is pending, then hides the
    // window; with the synth silent no answer would close it.
    testsupport::runLater([&] {
        shown = main.stat[0]->text();
        velmora::forms().state->hideForm();
    });
    item(item(main.mnuMidi, "Preload Card")->menu(), "Patch Bank")->trigger();
    EXPECT_EQ(shown, "Requesting Dump - Patch Bn Card");
}

TEST_F(MainWindowTest, GlobalSetupRequestsTheSetupThenShowsTheSettingsModal) {
    f1& main = open(WsModel::SR);
    synth->answering = false;
    bool modal = false;
    // Queued before the key press, since Ctrl+G does not return while the settings window is
    // modal. The lambda records that it was and closes it. The variable starts as false, so a
    // window that does not come up modally fails the check.
    testsupport::runLater([&] {
        modal = velmora::forms().gbx->isShownModally();
        velmora::forms().gbx->hideForm();
    });
    QTest::keyClick(&main, Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(modal);
    EXPECT_EQ(takeReceived(), QList<QByteArray>{hexBytes("F0 42 30 28 0E 00 00 F7")});
}

TEST_F(MainWindowTest, WritingOrEffectsWithoutAnItemWarnThenOpenAllTheSame) {
    f1& main = open(WsModel::SR);
    // The write window opens in spite of the warning and would hold up the tool bar action, so its
    // closing is queued beforehand.
    testsupport::runLater([] { velmora::forms().writec->hideForm(); });
    main.toolButton("write")->trigger();
    main.toolButton("effects")->trigger();
    EXPECT_EQ(testsupport::shownMessages(messages),
              (QStringList{"WS Velmora - Velmora|No performance selected!",
                           "WS Velmora - Performance Editor|No Performance selected!"}));
    EXPECT_EQ(state().WritePatchMode, 0);
    EXPECT_TRUE(velmora::forms().exf1.isLoaded());
    EXPECT_EQ(velmora::forms().exf1->windowTitle(), "Effects Editor");
}

TEST_F(MainWindowTest, PianoEndsEachNoteOnTheChannelItsNoteOnUsed) {
    f1& main = open(WsModel::SR);
    // The status line shows the name of the key played by its note number, so the table needs an
    // entry for all 128 notes; "N57" then tells which one was looked up.
    state().NoteNames.clear();
    for (int n = 0; n < 128; ++n)
        state().NoteNames << QStringLiteral("N%1").arg(n);
    main.MidS->setValue(2);
    main.VolS->setValue(0); // velocity 0 would be a note-off: at least 1 is sent
    velmora::PianoKeys& keys = *main.PianoG;
    const QPoint a = keys.keyRect(57).center() + QPoint(0, 15); // the lower half: no black key
    const QPoint b = keys.keyRect(59).center() + QPoint(0, 15);
    QTest::mousePress(&keys, Qt::LeftButton, {}, a);
    QTest::mouseMove(&keys, a + QPoint(1, 0)); // staying on A plays it once
    // Dragging onto B starts B but does not end A: notes gather while the button is down and are
    // ended together at the release.
    QTest::mouseMove(&keys, b);
    // The channel changes while two notes sound on the old one. The second A therefore starts on
    // 95, and the release must end the first A on 82 and the second on 85; using the current
    // channel for both would leave notes hanging.
    main.MidS->setValue(5);
    QTest::mouseMove(&keys, a);
    QTest::mouseRelease(&keys, Qt::LeftButton, {}, a);
    EXPECT_EQ(main.stat[0]->text(), " Key: N57");
    EXPECT_TRUE(keys.isBordered(57));
    // With the button up, moving over a key plays nothing. It just takes away the border that key
    // 57 kept after the release.
    QTest::mouseMove(&keys, b);
    EXPECT_EQ(synth->device().received(),
              (QList<QByteArray>{hexBytes("92 39 01"), hexBytes("92 3B 01"), hexBytes("95 39 01"),
                                 hexBytes("82 39 00"), hexBytes("82 3B 00"), hexBytes("85 39 00")}));
    EXPECT_FALSE(keys.isBordered(57));
    EXPECT_TRUE(main.PianoHeldKeys.empty());
}

TEST_F(MainWindowTest, ChoosingAModelSavesItAndEndsTheProgram) {
    f1& main = open(WsModel::SR);
    // A MIDI input device must be present, for that is the case in which choosing a model ends the
    // program. Without one the program keeps running, as the off-line test further down shows.
    ASSERT_GT(velmora::forms().md->cbi[0]->count(), 0);
    main.mnuws[2]->trigger();
    EXPECT_EQ(testsupport::shownMessages(messages),
              QStringList{"WS Velmora - The Velmora|Done...Please restart the program"});
    // The settings file holds one value to a line, found by its index. The size is checked before
    // the index is used, and trimmed() drops a carriage return should the line end with one.
    const QList<QByteArray> lines = readHomeFile("wavestat.ini").split('\n');
    ASSERT_GT(lines.size(), velmora::SettingsLine::SynthModel);
    EXPECT_EQ(lines[velmora::SettingsLine::SynthModel].trimmed(), "2");
    EXPECT_FALSE(velmora::forms().f1.isLoaded());
    EXPECT_FALSE(velmora::forms().md.isLoaded());
}

// A folder stands where the settings file goes: the model is not saved, so the program says so
// instead of "Done...", keeps its model and goes on.
TEST_F(MainWindowTest, AModelThatCannotBeSavedIsNotTakenAndTheProgramGoesOn) {
    f1& main = open(WsModel::SR);
    ASSERT_GT(velmora::forms().md->cbi[0]->count(), 0);
    // The file has to go first, as a folder cannot be made under a name already taken.
    QFile::remove(homeFile("wavestat.ini"));
    ASSERT_TRUE(QDir(home.path()).mkdir("wavestat.ini"));
    main.mnuws[2]->trigger();
    EXPECT_EQ(testsupport::shownMessages(messages),
              QStringList{"WS Velmora - Velmora|" + homeFile("wavestat.ini") + "\nFile could not be written!"});
    // The choice must leave no trace: the state still holds 0, the SR, and the tick is back on the
    // first item, although triggering a checkable action may already have moved it.
    EXPECT_EQ(state().SynthModel, 0);
    EXPECT_TRUE(main.mnuws[0]->isChecked());
    EXPECT_FALSE(main.mnuws[2]->isChecked());
    EXPECT_TRUE(velmora::forms().f1.isLoaded());
    EXPECT_TRUE(QFileInfo(homeFile("wavestat.ini")).isDir());
}

TEST_F(MainWindowTest, ClosingTheWindowClosesEveryWindowItOpened) {
    f1& main = open(WsModel::SR);
    // The windows are opened in three ways: two from different menus and one by its shortcut F3.
    // Closing must not depend on how a window was opened.
    item(main.mnuMode, "Micro Tune Scale")->trigger();
    item(main.mnuOptions, "Wavestation Statistics")->trigger();
    QTest::keyClick(&main, Qt::Key_F3);
    EXPECT_TRUE(velmora::forms().tune.isLoaded());
    EXPECT_TRUE(velmora::forms().jsk.isLoaded());
    main.close();
    testsupport::processPendingEvents();
    // isLoaded() asks about a window without bringing it into being. The list also includes
    // windows this test did not open itself, md and joys.
    for (bool loaded : {velmora::forms().f1.isLoaded(), velmora::forms().tune.isLoaded(),
                        velmora::forms().wsstat.isLoaded(), velmora::forms().jsk.isLoaded(),
                        velmora::forms().md.isLoaded(), velmora::forms().joys.isLoaded()})
        EXPECT_FALSE(loaded);
}

// Opened from the controller window's "Velmora" button, the window comes up with its whole frame on
// the screen, centred, at the size it shows.
TEST_F(MainWindowTest, TheWindowComesUpCentredWithItsWholeFrameOnTheScreen) {
    setModel(WsModel::SR);
    connectSynth();
    velmora::forms().joys->showForm();
    QTest::mouseClick(velmora::forms().joys->Cows, Qt::LeftButton);
    f1& main = *velmora::forms().f1.get();
    // The switch is not finished when the click returns, so the events are run until the window is
    // visible before its place is measured.
    ASSERT_TRUE(testsupport::processEventsUntil([&] { return main.isVisible(); }));
    const QRect room = main.screen()->availableGeometry();
    // The distance is taken from the frame's centre, title bar and borders included. One pixel is
    // allowed because the centre of an even-sized rectangle is rounded.
    const auto offCentre = [&] { return (main.frameGeometry().center() - room.center()).manhattanLength(); };
    // The window system may move the window after it is shown, so this waits for the place to
    // settle. The result is left unused, since the next check reports the actual position if it
    // does not.
    testsupport::processEventsUntil([&] { return offCentre() <= 1; });
    EXPECT_LE(offCentre(), 1) << main.frameGeometry().x() << "," << main.frameGeometry().y();
    EXPECT_TRUE(room.contains(main.frameGeometry()));
}

// Before any performance arrived the grid is empty, its Part cells too: the tables hold none yet.
TEST_F(MainWindowTest, BeforeAnyPerformanceArrivedEveryPartCellIsEmpty) {
    f1& main = open(WsModel::SR);
    QStringList cells;
    for (const QLabel* cell : main.partpatch)
        cells << cell->text();
    EXPECT_EQ(cells, QStringList(8, QString()));
}

TEST_F(MainWindowTest, ControlsOpenTheControllerWindowsAgainAfterTheSwitch) {
    setModel(WsModel::SR);
    connectSynth();
    velmora::forms().joys->showForm();
    velmora::forms().joys->Cows->click();
    testsupport::processPendingEvents();
    // The switch to the main window has unloaded the controller window, so the menu item below
    // must create it anew rather than show an old one.
    ASSERT_FALSE(velmora::forms().joys.isLoaded());
    f1& main = *velmora::forms().f1.get();
    item(main.mnuControls, "Controller Module")->trigger();
    QTest::keyClick(&main, Qt::Key_F3);
    QTest::keyClick(&main, Qt::Key_F4);
    item(main.mnuControls, "C. C. Mixer")->trigger();
    // isLoaded() stands first so that the short circuit keeps the arrow from being used on a
    // window that is not there.
    EXPECT_TRUE(velmora::forms().joys.isLoaded() && velmora::forms().joys->isVisible());
    EXPECT_TRUE(velmora::forms().jsk.isLoaded() && velmora::forms().jsk->isVisible());
    EXPECT_TRUE(velmora::forms().jsk2.isLoaded() && velmora::forms().jsk2->isVisible());
    EXPECT_TRUE(velmora::forms().micc.isLoaded() && velmora::forms().micc->isVisible());
}

} // namespace

namespace {

// Grabs the main window headless per model and mode into wsmain-screenshots/ beside the test program.
// The window keeps its size: four lists a page at their columns, on a 1280 x 1024 screen.
class MainWindowScreenshot : public MainWindowTest, public testing::WithParamInterface<WsModel> {};

TEST_P(MainWindowScreenshot, EachModeFitsTheScreenWithEveryListTitled) {
    const WsModel model = GetParam();
    // Two lists of each kind get names, so the pictures show filled entries beside entries with
    // bare numbers.
    writeHomeFile("wsperf.dtn", cacheBlock(50, "Performance") + cacheBlock(50, "Strings"));
    writeHomeFile("wspatch.dtn", cacheBlock(35, "Patch") + cacheBlock(35, "Brass"));
    f1& main = open(model);
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/wsmain-screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString name = model == WsModel::SR ? "sr" : model == WsModel::AD ? "ad" : "ex";
    // Performances are looked at first, in the mode the window opens in; the second round switches
    // to the patches and stays there.
    for (bool patches : {false, true}) {
        if (patches) main.mnuxpat->trigger();
        testsupport::processPendingEvents();
        EXPECT_LE(main.frameGeometry().width(), 1280);
        EXPECT_LE(main.frameGeometry().height(), 1024);
        const QLabel* caption = patches ? main.patchCaption : main.performCaption;
        // Both kinds of list are reached through one pointer to their arrays. As the arrays are
        // used from index 1, the page's list numbers serve as indexes unchanged.
        QListWidget* const* lists = patches ? main.combopatch : main.comboperf;
        // The page description the window's layout is compared with: which four lists stand on
        // page 1 for this model, and their titles.
        const velmora::BankListPage page = velmora::bankListPage(
            1, patches ? velmora::ListKind::Patch : velmora::ListKind::Performance, model);
        for (int column = 0; column < 4; ++column) {
            QListWidget* list = lists[page.lists[column]];
            EXPECT_TRUE(list->isVisible()) << column;
            // At 15 twips to the pixel the columns begin at 32, 180, 328 and 476, the same for the
            // three models and both modes.
            constexpr int ColumnTwips[4] = {480, 2700, 4920, 7140};
            EXPECT_EQ(list->x(), ColumnTwips[column] / 15) << column;
            EXPECT_GT(list->height(), 100) << column;
            EXPECT_LE(list->geometry().right(), caption->parentWidget()->width()) << column;
            EXPECT_TRUE(caption->text().contains(page.titles[column])) << page.titles[column];
        }
        // The titles share one label, so a line wider than the label would cut off the title of
        // the last column.
        EXPECT_LE(caption->fontMetrics().horizontalAdvance(caption->text()), caption->width());
        testsupport::expectPicture(&main,
                                   folder + "/" + name + (patches ? "-patches.png" : "-performances.png"),
                                   patches ? QStringList{"00 Patch 0", "00 Brass 0"}
                                           : QStringList{"00 Performance 0", "00 Strings 0"});
        EXPECT_EQ(testsupport::cutOrCoveredTexts(&main), QStringList{});
    }
}

// The lambda names the instances after their models, so a failure reads as SR, AD or EX instead of
// an index.
INSTANTIATE_TEST_SUITE_P(Models, MainWindowScreenshot, testing::Values(WsModel::SR, WsModel::AD, WsModel::EX),
                         [](const testing::TestParamInfo<WsModel>& info) {
                             return std::string(info.param == WsModel::SR   ? "SR"
                                                : info.param == WsModel::AD ? "AD"
                                                                            : "EX");
                         });

} // namespace

namespace {

TEST_F(MainWindowTest, EveryModeFitsA1280By1024ScreenAndPerformancesComeBackToTheirSize) {
    f1& main = open(WsModel::SR);
    const QSize performances = main.size();
    // Room for a window frame and its title bar around the window.
    const QSize screen(1280 - 16, 1024 - 48);
    // The pending events are run first because a change of mode resizes the window through the
    // event loop, and sizes read too early would be those of the mode before.
    const auto fits = [&](const char* mode) {
        testsupport::processPendingEvents();
        EXPECT_LE(main.width(), screen.width()) << mode;
        EXPECT_LE(main.height(), screen.height()) << mode;
        // Everything down to the keyboard and the status bar inside the window.
        EXPECT_LE(main.VPiano->mapTo(&main, QPoint(0, main.VPiano->height())).y(), main.statusBar()->y()) << mode;
        EXPECT_LE(main.statusBar()->geometry().bottom(), main.height()) << mode;
    };
    fits("performances");
    // Two rounds, because a size that grows a little at each switch could still fit after the
    // first. The window must return to exactly the size it opened with.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(testsupport::chooseMenuItem(main.mnuMode, main.mnuxpat));
        fits("patches");
        ASSERT_TRUE(testsupport::chooseMenuItem(main.mnuMode, main.mnuxper));
        fits("performances again");
        EXPECT_EQ(main.size(), performances) << round;
    }
    // The tool bar's "exit" toggles the same way.
    QWidget* exit = main.Toolbar1->widgetForAction(main.toolButton("exit"));
    QTest::mouseClick(exit, Qt::LeftButton);
    fits("patches by the tool bar");
    EXPECT_TRUE(main.patchEditMode());
    QTest::mouseClick(exit, Qt::LeftButton);
    fits("performances by the tool bar");
    EXPECT_EQ(main.size(), performances);
}

TEST_F(MainWindowTest, TheToolkitsFileDialogShowsEachFiltersPatternsOnce) {
    f1& main = open(WsModel::SR);
    // An empty presenter makes the program show the toolkit's own dialog. The call returns the
    // scripted one, which is kept to be put back, as the setting holds until it is replaced.
    const forms::FileDialogPresenter scripted = forms::setFileDialogPresenter({});
    QStringList filters;
    int looks = 0;
    // The file dialog blocks the menu choice in a modal loop of its own, so a timer that keeps
    // firing inside that loop has to look at it and close it.
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // Looks again every 10 ms until the dialog is there, and gives up after 500 looks, about 5
        // seconds. In that case the filters stay empty and the comparison at the end fails.
        if (!dialog && ++looks < 500) return;
        look.stop();
        if (!dialog) return;
        filters = dialog->nameFilters();
        // Rejecting acts like Cancel: it ends the modal loop and lets the menu choice return, with
        // no file picked.
        dialog->reject();
    });
    look.start();
    ASSERT_TRUE(testsupport::chooseMenuItem(main.mnuFile, item(main.mnuFile, "Load Single Performance")));
    testsupport::processPendingEvents();
    forms::setFileDialogPresenter(scripted);
    EXPECT_EQ(filters, (QStringList{"Performance (*.wpr)", "Sysex (*.syx)", "All files (*)"}));
}

TEST_F(MainWindowTest, ToolBarButtonsShowAPictureAndTheirTipNeverTheirKey) {
    f1& main = open(WsModel::SR);
    QStringList keys;
    // The actions are visited in the order they stand on the bar, so the collected keys check the
    // buttons' sequence as well as their number.
    for (QAction* action : main.Toolbar1->actions()) {
        if (action->isSeparator()) continue;
        const QString key = action->objectName();
        keys.append(key);
        const auto* button = qobject_cast<const QToolButton*>(main.Toolbar1->widgetForAction(action));
        ASSERT_TRUE(button) << qPrintable(key);
        EXPECT_FALSE(button->icon().isNull()) << qPrintable(key);
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly) << qPrintable(key);
        // The key is the internal object name by which toolButton() finds the action. It must not
        // turn up as the button's text or tip.
        EXPECT_NE(button->text(), key);
        EXPECT_NE(action->toolTip(), key);
    }
    EXPECT_EQ(keys, (QStringList{"exit", "bankfile", "load", "save", "write", "writepat", "effects", "global",
                                 "midi", "joystick", "piano"}));
    EXPECT_EQ(main.toolButton("bankfile")->toolTip(), "WS Bank and Appended Sysex Manager");
    EXPECT_EQ(main.toolButton("writepat")->toolTip(), "Write Current Patch to WS");
}

TEST_F(MainWindowTest, HintsFollowThePointer) {
    f1& main = open(WsModel::SR);
    const struct {
        QWidget* control;
        const char* hint;
    } cases[] = {
        {main.comboperf[1]->viewport(), "Click to get dump and display Performance Settings"},
        {main.perflab, "Current Performance"},
        {main.SSCommand1, "Click for Graphical Keyboard Zones Editing"},
        {main.SSCommand2, "Click to show Velocity Zones for current Perf."},
        {main.combp->viewport(), ""},
    };
    for (const auto& c : cases) {
        // A marker text is set first, so the empty hint of combp has to be written by the event
        // and cannot be left over from before.
        main.stat[0]->setText("before");
        QEvent enter(QEvent::Enter);
        // sendEvent() delivers at once and needs no real pointer, so the hint can be read on the
        // next line.
        QCoreApplication::sendEvent(c.control, &enter);
        EXPECT_EQ(main.stat[0]->text(), c.hint);
    }
    main.mnuxpat->trigger();
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(main.combopatch[2]->viewport(), &enter);
    EXPECT_EQ(main.stat[0]->text(), "Click to change Patch in Part - Dbl Click to Change Mode");
}

TEST_F(MainWindowTest, NameBoxesTakeNoTypingAndTheKeysPlay) {
    f1& main = open(WsModel::SR);
    velmora::state().sper = "Warm Pad";
    velmora::stateChanges().changed(velmora::StateChange::Performance | velmora::StateChange::Patch);
    // The click puts the user in the name box as if to type. The X that follows must leave the
    // text alone and sound a note instead.
    QTest::mouseClick(main.sper, Qt::LeftButton);
    QTest::keyClick(&main, Qt::Key_X);
    QTest::keyRelease(&main, Qt::Key_X);
    EXPECT_EQ(main.sper->text(), "Warm Pad");
    EXPECT_FALSE(synth->device().received().isEmpty()) << "the key played a note";
}

TEST_F(MainWindowTest, AClickOnThePatchPanelsBackgroundDeselectsEveryPatchList) {
    f1& main = open(WsModel::SR);
    main.mnuxpat->trigger();
    clickEntry(main.combopatch[1], 3);
    ASSERT_EQ(main.combopatch[1]->selectedItems().size(), 1);
    // Selecting the patch has sent messages of its own; they are cleared so that the last check
    // speaks of the click on the background alone.
    synth->device().clearReceived();
    // The point lies 4 pixels in from the lower left corner of the panel, beside the lists, whose
    // first column starts further right.
    QTest::mouseClick(main.patchnames, Qt::LeftButton, {}, QPoint(4, main.patchnames->height() - 4));
    for (int list = 1; list <= 12; ++list)
        EXPECT_TRUE(main.combopatch[list]->selectedItems().isEmpty()) << list;
    EXPECT_TRUE(synth->received().isEmpty());
}

TEST_F(MainWindowTest, ADoubleClickOnAPatchSwitchesToPatchesAndRequestsIt) {
    f1& main = open(WsModel::SR);
    state().CurrentPart = 0;
    // The patch lists are shown while the window is still in the performance edit mode, the state
    // in which a double click changes the mode.
    main.performnames->hide();
    main.patchnames->show();
    QListWidget* list = main.combopatch[2];
    const QPoint at = list->visualItemRect(list->item(4)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(main.patchEditMode());
    // The click assigns; the double click selects the part, then requests and assigns again.
    EXPECT_EQ(takeReceived(),
              (QList<QByteArray>{
                  hexBytes("F0 42 30 28 41 39 00 31 00 F7"), hexBytes("F0 42 30 28 41 3A 00 34 00 F7"),
                  hexBytes("F0 42 30 28 41 38 00 2B 31 00 F7"), hexBytes("F0 42 30 28 10 01 04 00 F7"),
                  hexBytes("F0 42 30 28 41 39 00 31 00 F7"), hexBytes("F0 42 30 28 41 3A 00 34 00 F7")}));
}

TEST_F(MainWindowTest, HelpOpensItsFileThroughTheDesktopOrSaysItIsMissing) {
    f1& main = open(WsModel::SR);
    QStringList opened;
    // The opener is replaced by one that notes the path, so no help program starts on the desktop
    // where the tests run.
    velmora::helpFileOpener() = [&](const QString& path) { opened << path; };
    messages.requests.clear();
    QTest::keyClick(&main, Qt::Key_F1);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(messages.texts(), QStringList{homeFile("Velmora.hlp") + "\r\nHelp file not found!"});
    // The same key is pressed again once the file exists, so the check for the file has to be made
    // at the key press and not once at the start.
    writeHomeFile("Velmora.hlp", "help");
    messages.requests.clear();
    QTest::keyClick(&main, Qt::Key_F1);
    EXPECT_EQ(opened, QStringList{homeFile("Velmora.hlp")});
    EXPECT_TRUE(messages.requests.empty());
    openMenu(main, main.mnuHelp);
    EXPECT_EQ(main.mnuVersion->text(), "Version: 1.0");
}

TEST_F(MainWindowTest, ColorsToggleBetweenDarkAndLightLists) {
    f1& main = open(WsModel::SR);
    EXPECT_EQ(main.comboperf[1]->palette().color(QPalette::Base), QColor(Qt::black)) << "opens dark";
    EXPECT_EQ(main.combopatch[5]->palette().color(QPalette::Text), QColor(Qt::green));
    EXPECT_FALSE(main.comboperf[1]->font().bold());
    // One choice turns both kinds of list, on hidden pages too, from green on black to black on
    // white. The bold type belongs to the light colors.
    item(main.mnuOptions, "Colors")->trigger();
    EXPECT_EQ(main.comboperf[12]->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(main.comboperf[12]->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_TRUE(main.combopatch[1]->font().bold());
}

TEST_F(MainWindowTest, InitializePerformanceWarnsThenSendsTheCommand) {
    f1& main = open(WsModel::SR);
    // Opening the menu settles which items are enabled. Without a performance the initialization
    // is offered, but not the removal of a part.
    openMenu(main, main.mnuPerformances);
    EXPECT_TRUE(main.mnuInitPerformance->isEnabled());
    EXPECT_FALSE(main.mnuRemovePart->isEnabled());
    main.mnuInitPerformance->trigger();
    EXPECT_EQ(
        testsupport::shownMessages(messages),
        QStringList{"WS Velmora - Velmora|To see initialization settings use - write and get dump again"});
    EXPECT_EQ(takeReceived(), QList<QByteArray>{hexBytes("F0 42 30 28 43 63 03 2B 31 00 F7")});
}

TEST_F(MainWindowTest, ToolBarSaveWithoutAnItemSendsNothing) {
    f1& main = open(WsModel::SR);
    main.toolButton("save")->trigger();
    EXPECT_TRUE(takeReceived().isEmpty());
    // A bank alone is not yet a performance to save. The place is set next, and it counts from 0:
    // the label's "2" and "07" are ItemPlace{1, 7}, which the request carries as the bytes 01 07.
    velmora::state().bnk1 = "2";
    velmora::stateChanges().changed(velmora::StateChange::Performance | velmora::StateChange::Patch);
    velmora::state().pnk1 = "07";
    velmora::state().PerformancePlace = velmora::ItemPlace{1, 7}; // RAM 2, as the labels show it
    velmora::stateChanges().changed(velmora::StateChange::Performance | velmora::StateChange::Patch);
    // Saving begins by fetching the performance from the synth, so what goes out is the request
    // for its dump.
    main.toolButton("save")->trigger();
    EXPECT_EQ(takeReceived(), QList<QByteArray>{hexBytes("F0 42 30 28 19 01 07 00 F7")});
}

TEST_F(MainWindowTest, PrintSetupAsksThePrinter) {
    f1& main = open(WsModel::SR);
    auto recording = std::make_unique<printing::RecordingPrinter>();
    // The plain pointer is taken before the printer is moved into the program, which then owns it.
    // It may be used until installPrinter(nullptr) takes that printer out again.
    printing::RecordingPrinter* printer = recording.get();
    printing::installPrinter(std::move(recording));
    item(main.mnuFile, "Print Setup")->trigger();
    EXPECT_EQ(printer->setups, 1);
    printing::installPrinter(nullptr);
}

} // namespace

namespace {

// The model menu's ticks, SR, A/D, EX.
QList<bool> modelTicks(const f1& main) {
    // Returned as a list so that one comparison covers the chosen model's tick and the absence of
    // the other two.
    return {main.mnuws[0]->isChecked(), main.mnuws[1]->isChecked(), main.mnuws[2]->isChecked()};
}

// Oscillator A's wave cell, sequence 9 of RAM 2 chosen in Wave Select, "Edit Wave Sequence".
velmora::waveseq& openWaveSequenceEditor(f1& main) {
    QTest::mouseClick(main.waveosc[0], Qt::LeftButton);
    velmora::waveselect& select = *velmora::forms().waveselect.get();
    // The rows run on through the banks, and RAM 2's sequences begin at row 516, so sequence 9 is
    // row 525. EXPECT is used because ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(testsupport::clickListRow(select.wavenames, 516 + 9));
    QTest::mouseClick(select.SSCommand3, Qt::LeftButton);
    return *velmora::forms().waveseq.get();
}

// Adds what the tests of the model menu have in common: reading the saved model from the settings
// file, and telling by the wave-sequence editor's behaviour which model the running program still
// works as.
class ModelMenuTest : public MainWindowTest {
protected:
    QByteArray modelInTheSettingsFile() const {
        // A file with too few lines, or none, gives an empty result, which compares unequal to a
        // model's number instead of reading beyond the list.
        const QList<QByteArray> lines = readHomeFile("wavestat.ini").split('\n');
        return lines.size() > velmora::SettingsLine::SynthModel
                   ? lines[velmora::SettingsLine::SynthModel].trimmed()
                   : QByteArray();
    }
    // The wave-sequence editor behaves as the SR's: Reset asks nothing of the user at the panel,
    // and its File menu loads a sequence.
    void expectTheSrsWaveSequenceEditor(velmora::waveseq& editor) {
        // The messages so far are noted and compared after the Reset, so earlier ones do not
        // disturb the check.
        const QStringList before = testsupport::shownMessages(messages);
        QTest::mouseClick(editor.rcom, Qt::LeftButton);
        EXPECT_EQ(testsupport::shownMessages(messages), before);
        // The signal is raised directly, which makes the menu bring its items up to date without a
        // popup appearing.
        emit editor.mnuFile->aboutToShow();
        EXPECT_TRUE(editor.mnuLoad->isEnabled());
        editor.mnuFile->hide();
    }
};

// With no MIDI input device (off-line) an SR run's user chooses "Wavestation AD", then again: the
// settings file holds the A/D for the next start, the menu ticks the A/D alone both times, nothing
// is said, and the run stays an SR run, as its wave-sequence editor shows.
TEST_F(ModelMenuTest, OffLineTheModelChosenIsForTheNextStartAndTickedAlone) {
    setModel(WsModel::SR);
    // open() is not used, since it would connect the synth's ports; here the window comes up
    // without a device.
    f1& main = *velmora::forms().f1.get(); // no MIDI devices at all
    main.showForm();
    ASSERT_EQ(velmora::forms().md->cbi[0]->count(), 0); // loading it tells of the missing devices
    // Taken after the MIDI window has loaded and had its say, so one message more at the end would
    // come from choosing the model.
    const QStringList shown = testsupport::shownMessages(messages);
    // The second choice clicks an item that is already ticked. Qt would untick a plain checkable
    // action then, so the tick has to be set again.
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        main.mnuws[1]->trigger();
        EXPECT_EQ(modelTicks(main), (QList<bool>{false, true, false}));
        EXPECT_EQ(modelInTheSettingsFile(), "1");
    }
    EXPECT_EQ(testsupport::shownMessages(messages), shown);
    EXPECT_TRUE(velmora::forms().f1.isLoaded());
    EXPECT_EQ(state().SynthModel, int(WsModel::SR));
    expectTheSrsWaveSequenceEditor(openWaveSequenceEditor(main));
}

// An SR run loads a ".wss" into a wave sequence; while the upload runs the user chooses "Wavestation
// EX/Kbd". The program may not end: only the upload's message is shown, and the settings file, the
// model and the ticks stay as they were. The upload goes on, and the editor is still the SR's.
TEST_F(ModelMenuTest, DuringAnUploadTheChoiceIsRefusedAndNothingChanges) {
    // The editor's timers are held before the window and the editor exist, so the upload moves on
    // just when Timer2Tick() is called and cannot finish by itself between the steps.
    testsupport::HandTickedTimers editorClock;
    editorClock.holdTimersOfEvery<velmora::waveseq>();
    f1& main = open(WsModel::SR);
    velmora::waveseq& editor = openWaveSequenceEditor(main);
    writeHomeFile("one.wss", "1    Forwa1    1    1    0    032  99   24   24   0    0    ");
    // The answer to the file dialog is laid ready before the menu item asks for it.
    files.queueChoice(homeFile("one.wss"));
    editor.mnuLoad->trigger();
    ASSERT_TRUE(editor.uploading());
    // File and messages are noted once the upload is under way, so the comparisons below show the
    // effect of the model choice alone.
    const QByteArray settings = readHomeFile("wavestat.ini");
    const QStringList shown = testsupport::shownMessages(messages);

    main.mnuws[2]->trigger();
    const QStringList now = testsupport::shownMessages(messages);
    ASSERT_EQ(now.size(), shown.size() + 1);
    // The new message is compared by its beginning, as the sequence's name follows the colon.
    EXPECT_TRUE(now.back().startsWith("WS Velmora - Load Single WaveSequence|Loading Wave Sequence: "))
        << now.back().toStdString();
    EXPECT_EQ(readHomeFile("wavestat.ini"), settings);
    EXPECT_EQ(modelTicks(main), (QList<bool>{true, false, false}));
    EXPECT_EQ(state().SynthModel, int(WsModel::SR));
    EXPECT_FALSE(state().SynthModelForNextStart.has_value());
    EXPECT_TRUE(velmora::forms().f1.isLoaded());

    // The upload is driven to its end by hand. The limit of 5000 ticks keeps a stuck upload from
    // hanging the test, and the check after the loop tells which way it ended.
    for (int tick = 0; editor.uploading() && tick < 5000; ++tick)
        editor.Timer2Tick();
    EXPECT_FALSE(editor.uploading());
    expectTheSrsWaveSequenceEditor(editor);
}

} // namespace

namespace {

TEST_F(MainWindowTest, ClosingUnloadsTheWindowsInTheirOrder) {
    f1& main = open(WsModel::SR);
    velmora::VelmoraForms& all = velmora::forms();
    QStringList unloaded;
    // The name is captured by value because the lambda outlives this call, while the shared list
    // is captured by reference. The destroyed signal comes as a window is deleted, so the list
    // records the order of unloading.
    const auto watch = [&](QObject* window, const QString& name) {
        QObject::connect(window, &QObject::destroyed, [&unloaded, name] { unloaded << name; });
    };
    // In the order the closing goes; the dump-wait window, gbx and adex would send or ask on loading.
    watch(all.wsstat.get(), "wsstat");
    watch(all.exf1.get(), "exf1");
    watch(all.zon.get(), "zon");
    watch(all.mulsel.get(), "mulsel");
    watch(all.multi.get(), "multi");
    watch(all.tune.get(), "tune");
    watch(all.util.get(), "util");
    watch(all.v1.get(), "v1");
    watch(all.jsk.get(), "jsk");
    watch(all.jsk2.get(), "jsk2");
    watch(all.micc.get(), "micc");
    watch(all.md.get(), "md");
    watch(all.joys.get(), "joys");
    main.close();
    testsupport::processPendingEvents();
    EXPECT_EQ(unloaded, (QStringList{"wsstat", "exf1", "zon", "mulsel", "multi", "tune", "util", "v1", "jsk",
                                     "jsk2", "micc", "md", "joys"}));
}

} // namespace

namespace {

TEST_F(MainWindowTest, AFullPianoEndsItsOldestKeyFirst) {
    f1& main = open(WsModel::SR);
    velmora::PianoKeys& keys = *main.PianoG;
    const QPoint c = keys.keyRect(60).center() + QPoint(0, 15);
    const QPoint d = keys.keyRect(62).center() + QPoint(0, 15);
    QTest::mousePress(&keys, Qt::LeftButton, {}, c);
    // Moving within one key plays nothing, so the pointer goes back and forth: odd moves go to D,
    // even ones to C. With the first press that makes 750 held keys, and the last one, move 749,
    // is a D, so the next C is a new key.
    for (int move = 1; move < f1::MaxPianoHeldKeys; ++move)
        QTest::mouseMove(&keys, move % 2 ? d : c);
    ASSERT_EQ(main.PianoHeldKeys.size(), std::size_t(f1::MaxPianoHeldKeys));
    synth->device().clearReceived();
    QTest::mouseMove(&keys, c); // key 751: the first C ends, then this C starts
    // The note-off has to go out before the note-on: both are note 3C, 60, on the same channel,
    // and the other way round the note-off would silence the C just struck.
    EXPECT_EQ(synth->device().received(), (QList<QByteArray>{hexBytes("80 3C 00"), hexBytes("90 3C 01")}));
    EXPECT_EQ(main.PianoHeldKeys.size(), std::size_t(f1::MaxPianoHeldKeys));
    // Letting go of the button ends the held keys, so the window is not left with notes sounding
    // when the test is over.
    QTest::mouseRelease(&keys, Qt::LeftButton, {}, c);
}

} // namespace
