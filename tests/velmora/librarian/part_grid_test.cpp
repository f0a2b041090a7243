// The main window's part grid as a user edits it: presses and clicks on its cells, the in-place
// combos, the tick boxes and "Remove Current Part", with the bytes each sends to a simulated
// Wavestation, and the grid filled from the part tables.

#include "velmora/midi/wschains_fixture.h"

#include "support/common/CaptionCheck.h"
#include "support/common/PictureChecks.h"
#include "support/common/ScrollBarClicks.h"
#include "velmora/data/NoteNames.h"
#include "velmora/librarian/KeyboardZonesWindow.h"
#include "velmora/librarian/PartGrid.h"
#include "velmora/librarian/VelocityZonesWindow.h"

#include "velmora/librarian/MidiSetupWindow.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include <functional>

namespace {

using velmora::f1;
using velmora::state;
using velmora::WsModel;
using wschains::hexBytes;

class PartGridTest : public wschains::ChainFixture {
protected:
    f1& open() {
        setModel(WsModel::SR);
        connectSynth();
        f1& main = *velmora::forms().f1.get();
        main.showForm();
        testsupport::activateAndWait(&main);
        fillParts();
        synth->device().clearReceived();
        return main;
    }

    // A performance whose part k has volume 80 - k, and patch k of RAM bank 1.
    static void fillParts() {
        velmora::VelmoraState& s = state();
        for (int k = 0; k < 8; ++k) {
            s.PartVolume[k] = 80 - k;
            s.PartFxMix[k] = 30;
            s.PartPatchIndex[k] = k;
            s.PartVoiceMode[k] = 0;
            s.PartScale[k] = 1;
            s.PartScaleKey[k] = 2;
            s.PartPlayMode[k] = 2;
            s.PartSustain[k] = 0;
        }
        velmora::state().PerformanceShown = 1; // as a performance received leaves it
        velmora::stateChanges().changed(velmora::StateChange::Performance);
    }

    static QString cellText(f1& main, int part, int column) {
        const QTableWidgetItem* item = main.combp->item(part, column);
        return item ? item->text() : QString();
    }

    static QPoint cellCentre(f1& main, int part, int column) {
        return main.combp->visualRect(main.combp->model()->index(part, column)).center();
    }
    static void clickCell(f1& main, int part, int column) {
        QTest::mouseClick(main.combp->viewport(), Qt::LeftButton, {}, cellCentre(main, part, column));
    }
    static void clickBox(QCheckBox* box) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(12, box->height() / 2));
    }
    // Opens the visible combo's list and takes entry `position` with the keys.
    static void choose(QComboBox* combo, int position) {
        ASSERT_TRUE(combo->isVisible());
        combo->showPopup();
        QAbstractItemView* view = combo->view();
        testsupport::processPendingEvents();
        QTest::keyClick(view, Qt::Key_Home);
        for (int step = 0; step < position; ++step)
            QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Return);
        testsupport::processPendingEvents();
    }
};

TEST_F(PartGridTest, EachComboChoiceSendsItsPartParametersOnly) {
    const struct {
        int column;
        int position;
        QList<QByteArray> sent;
        const char* cell;
    } cases[] = {
        {f1::ModeColumn, 0, {hexBytes("F0 42 30 28 41 3C 00 2B 31 00 F7")}, "POLYP"},
        {f1::ModeColumn, 5,
         {hexBytes("F0 42 30 28 41 3C 00 2B 33 00 F7"), hexBytes("F0 42 30 28 41 47 00 2B 31 00 F7")},
         "UNI L"},
        {f1::ModeColumn, 1,
         {hexBytes("F0 42 30 28 41 3C 00 2B 32 00 F7"), hexBytes("F0 42 30 28 41 47 00 2B 30 00 F7")},
         "UNI R"},
        {f1::KeyColumn, 0, {hexBytes("F0 42 30 28 41 49 00 31 00 F7")}, "C"},
        {f1::ScaleColumn, 0, {hexBytes("F0 42 30 28 41 48 00 30 00 F7")}, "EqTmp1"},
        {f1::PlayColumn, 0, {hexBytes("F0 42 30 28 41 4B 00 31 00 F7")}, "LOCAL"},
    };
    f1& main = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        clickCell(main, 2, c.column);
        EXPECT_EQ(takeReceived(), QList<QByteArray>{hexBytes("F0 42 30 28 41 38 00 2B 33 00 F7")});
        EXPECT_EQ(state().CurrentPart, 2);
        EXPECT_TRUE(main.partCellMarked(2));
        QComboBox* combo = c.column == f1::ModeColumn    ? main.comd
                           : c.column == f1::ScaleColumn ? main.cosc
                           : c.column == f1::KeyColumn   ? main.coscn
                                                         : main.copl;
        choose(combo, c.position);
        EXPECT_EQ(takeReceived(), c.sent);
        EXPECT_EQ(cellText(main, 2, c.column), c.cell);
        EXPECT_TRUE(combo->isHidden());
    }
    EXPECT_EQ(state().PartVoiceMode[2], 1);
    EXPECT_EQ(state().PartScaleKey[2], 0);
    EXPECT_EQ(state().PartPlayMode[2], 0);

    // A combo set by code while hidden sends nothing; a press on a value cell puts a shown one away.
    main.copl->setCurrentIndex(2);
    clickCell(main, 1, f1::ScaleColumn);
    takeReceived();
    EXPECT_TRUE(main.cosc->isVisible());
    EXPECT_EQ(main.cosc->currentIndex(), 1) << "the combo opens at the part's value";
    QTest::mousePress(main.combp->viewport(), Qt::LeftButton, {}, cellCentre(main, 1, f1::VolColumn));
    EXPECT_TRUE(main.cosc->isHidden());
    EXPECT_TRUE(takeReceived().isEmpty());
}

// Part 3's Scale cell, "Stop", part 5's Scale cell (its select handed to the closed output reaches
// nothing), "Start", a scale picked: the Wavestation sets the scale of part 5, which the grid shows.
TEST_F(PartGridTest, APartSelectHandedToAClosedOutputDoesNotCount) {
    f1& main = open();
    md& setup = *velmora::forms().md.get();
    clickCell(main, 2, f1::ScaleColumn);
    setup.cex2->click();
    clickCell(main, 4, f1::ScaleColumn);
    setup.okwc->click();
    choose(main.cosc, 0);
    EXPECT_EQ(state().CurrentPart, 4);
    // The part the Wavestation's last part select named when the scale reached it.
    int selected = -1;
    int scaleWentTo = -1;
    for (const QByteArray& message : takeReceived()) {
        if (message.startsWith(hexBytes("F0 42 30 28 41 38 00 2B"))) selected = message[8] - '1';
        if (message.startsWith(hexBytes("F0 42 30 28 41 48 00"))) scaleWentTo = selected;
    }
    EXPECT_EQ(scaleWentTo, 4);
}

// The highlighted cell is the part's cell chosen with the left button: a right or middle press on
// another part's cell moves nothing and selects no part, though it still puts a shown list away.
TEST_F(PartGridTest, TheOtherButtonsLeaveTheChosenCellHighlighted) {
    f1& main = open();
    clickCell(main, 2, f1::ModeColumn);
    takeReceived();
    ASSERT_TRUE(main.comd->isVisible());
    QTest::mouseClick(main.combp->viewport(), Qt::RightButton, {}, cellCentre(main, 5, f1::VolColumn));
    EXPECT_TRUE(main.comd->isHidden());
    QTest::mouseClick(main.combp->viewport(), Qt::MiddleButton, {}, cellCentre(main, 6, f1::KeyColumn));
    EXPECT_EQ(main.combp->currentRow(), 2);
    EXPECT_EQ(main.combp->currentColumn(), int(f1::ModeColumn));
    EXPECT_EQ(main.combp->selectionModel()->selectedIndexes(),
              QModelIndexList{main.combp->model()->index(2, f1::ModeColumn)});
    EXPECT_EQ(state().CurrentPart, 2);
    EXPECT_TRUE(takeReceived().isEmpty());
}

TEST_F(PartGridTest, MuteAndSustainBoxesSelectOnPressAndSendOnRelease) {
    f1& main = open();
    state().CurrentPart = 6;
    QTest::mousePress(main.partmute[1], Qt::LeftButton, {}, QPoint(12, main.partmute[1]->height() / 2));
    EXPECT_EQ(takeReceived(), QList<QByteArray>{hexBytes("F0 42 30 28 41 38 00 2B 32 00 F7")});
    QTest::mouseRelease(main.partmute[1], Qt::LeftButton, {}, QPoint(12, main.partmute[1]->height() / 2));
    EXPECT_EQ(takeReceived(), (QList<QByteArray>{hexBytes("F0 42 30 28 41 38 00 32 00 F7"),
                                                 hexBytes("F0 42 30 28 41 3D 00 2B 30 00 F7")}));
    EXPECT_TRUE(main.partmute[1]->isChecked());
    EXPECT_TRUE(main.partCellMarked(1));
    EXPECT_EQ(state().CurrentPart, 6) << "the boxes leave the current part";

    clickBox(main.partmute[1]); // unticked: the Vol cell's text, 79
    EXPECT_EQ(takeReceived(), (QList<QByteArray>{hexBytes("F0 42 30 28 41 38 00 2B 32 00 F7"),
                                                 hexBytes("F0 42 30 28 41 38 00 32 00 F7"),
                                                 hexBytes("F0 42 30 28 41 3D 00 37 39 00 F7")}));

    // Sustain: shown ticked after the dump (PartSustain 0); a click unticks (+1), the next ticks (+0).
    ASSERT_TRUE(main.sustain[0]->isChecked());
    clickBox(main.sustain[0]);
    clickBox(main.sustain[0]);
    EXPECT_EQ(takeReceived(), (QList<QByteArray>{hexBytes("F0 42 30 28 41 38 00 2B 31 00 F7"),
                                                 hexBytes("F0 42 30 28 41 45 00 2B 31 00 F7"),
                                                 hexBytes("F0 42 30 28 41 38 00 2B 31 00 F7"),
                                                 hexBytes("F0 42 30 28 41 45 00 2B 30 00 F7")}));
    EXPECT_EQ(state().PartSustain[0], 0);
}

TEST_F(PartGridTest, RemovingThePartEmptiesItsCellForGood) {
    f1& main = open();
    QTest::mouseClick(main.partpatch[3], Qt::LeftButton);
    takeReceived();
    main.mnuPerformances->aboutToShow();
    ASSERT_TRUE(main.mnuRemovePart->isEnabled());
    main.mnuRemovePart->trigger();
    EXPECT_EQ(takeReceived(), (QList<QByteArray>{hexBytes("F0 42 30 28 41 38 00 2B 34 00 F7"),
                                                 hexBytes("F0 42 30 28 41 39 00 00 00 F7"),
                                                 hexBytes("F0 42 30 28 41 3A 00 2D 31 00 F7")}));
    EXPECT_EQ(main.partpatch[3]->text(), "");
    EXPECT_EQ(state().PartPatchIndex[3], -1);

    velmora::state().spat = "old";
    velmora::stateChanges().changed(velmora::StateChange::Performance | velmora::StateChange::Patch);
    QTest::mouseClick(main.partpatch[3], Qt::LeftButton);
    EXPECT_EQ(takeReceived(), QList<QByteArray>{hexBytes("F0 42 30 28 41 38 00 2B 34 00 F7")});
    for (int list = 1; list <= 12; ++list)
        EXPECT_TRUE(main.combopatch[list]->selectedItems().isEmpty()) << list;
    EXPECT_EQ(main.spat->text(), "");
}

TEST_F(PartGridTest, PatchCellShowsThePartsPatchInThePatchLists) {
    f1& main = open();
    state().PartPatchIndex[5] = 35 + 12; // RAM bank 2, patch 12
    velmora::state().PerformanceShown = 1; // as a performance received leaves it
    velmora::stateChanges().changed(velmora::StateChange::Performance);
    main.VScroll2->setValue(3);
    QTest::mouseClick(main.partpatch[5], Qt::LeftButton);
    EXPECT_EQ(takeReceived(), QList<QByteArray>{hexBytes("F0 42 30 28 41 38 00 2B 36 00 F7")});
    EXPECT_TRUE(main.patchnames->isVisible());
    EXPECT_FALSE(main.performnames->isVisible());
    EXPECT_EQ(main.VScroll2->value(), 1);
    ASSERT_EQ(main.combopatch[2]->selectedItems().size(), 1);
    EXPECT_EQ(main.combopatch[2]->row(main.combopatch[2]->selectedItems().first()), 12);
    EXPECT_EQ(main.bnkpat->text(), "2");
    EXPECT_EQ(main.pnkpat->text(), "12");
    EXPECT_EQ(main.spat->text(), main.partpatch[5]->text().mid(6));
    EXPECT_EQ(state().CurrentPart, 5);
    EXPECT_TRUE(main.partCellMarked(5));
}

// The patch already selected in its list, given to a second part: the click acts again.
TEST_F(PartGridTest, TheSamePatchGoesToASecondPartWithAClickOnItsSelectedEntry) {
    f1& main = open();
    QTest::mouseClick(main.partpatch[1], Qt::LeftButton);
    ASSERT_TRUE(testsupport::clickListRow(main.combopatch[1], 6));
    EXPECT_EQ(main.partpatch[1]->text().left(5), "01:06");
    clickCell(main, 4, f1::ModeColumn); // part 5 becomes the current part
    main.comd->hide();
    takeReceived();
    ASSERT_TRUE(main.patchnames->isVisible());

    ASSERT_TRUE(testsupport::clickListRow(main.combopatch[1], 6));
    EXPECT_EQ(takeReceived(), (QList<QByteArray>{hexBytes("F0 42 30 28 41 39 00 30 00 F7"),
                                                 hexBytes("F0 42 30 28 41 3A 00 36 00 F7")}));
    EXPECT_EQ(main.partpatch[4]->text(), main.partpatch[1]->text());
    EXPECT_EQ(state().PartPatchIndex[4], 6);
}

// An edit of another part selects that part on the synthesizer but leaves the current part as it
// is; a patch then picked in the lists goes to the current part, which is selected again first.
TEST_F(PartGridTest, APatchPickedAfterAnEditOfAnotherPartGoesToTheCurrentPart) {
    const struct {
        const char* edit;
        std::function<void(f1&)> editAnotherPart;
        int patch;
    } cases[] = {
        {"part 3's Sus box unticked", [](f1& main) { clickBox(main.sustain[2]); }, 6},
        {"part 3's Mute box ticked", [](f1& main) { clickBox(main.partmute[2]); }, 7},
        {"part 5's top velocity",
         [](f1& main) {
             QTest::mouseClick(main.SSCommand2, Qt::LeftButton);
             velmora::v1& zones = *velmora::forms().v1.get();
             testsupport::activateAndWait(&zones);
             zones.vzh[4]->triggerAction(QAbstractSlider::SliderSingleStepSub);
             QTest::mouseClick(zones.cex, Qt::LeftButton);
         },
         8},
        {"part 7's bottom key",
         [](f1& main) {
             QTest::mouseClick(main.SSCommand1, Qt::LeftButton);
             velmora::zon& zones = *velmora::forms().zon.get();
             testsupport::activateAndWait(&zones);
             QTest::mouseClick(zones.bp[6], Qt::LeftButton);
             testsupport::clickArrow(zones.vbs, QStyle::SC_ScrollBarAddLine);
             QTest::mouseClick(zones.cex, Qt::LeftButton);
         },
         9},
    };
    f1& main = open();
    state().NoteNames = velmora::makeNoteNames();
    state().PartVelocityLow[4] = 0;
    state().PartVelocityHigh[4] = 98;
    state().PartKeyLow[6] = 40;
    state().PartKeyHigh[6] = 60;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        QTest::mouseClick(main.partpatch[0], Qt::LeftButton);
        EXPECT_EQ(takeReceived(), QList<QByteArray>{hexBytes("F0 42 30 28 41 38 00 2B 31 00 F7")});
        c.editAnotherPart(main);
        const QList<QByteArray> edit = takeReceived();
        ASSERT_FALSE(edit.isEmpty());
        EXPECT_NE(edit.first(), hexBytes("F0 42 30 28 41 38 00 2B 31 00 F7")) << "another part is selected";
        EXPECT_EQ(state().CurrentPart, 0);

        ASSERT_TRUE(testsupport::clickListRow(main.combopatch[1], c.patch));
        EXPECT_EQ(takeReceived(),
                  (QList<QByteArray>{
                      hexBytes("F0 42 30 28 41 38 00 2B 31 00 F7"), hexBytes("F0 42 30 28 41 39 00 30 00 F7"),
                      hexBytes("F0 42 30 28 41 3A 00") + QByteArray::number(c.patch) + hexBytes("00 F7")}));
        EXPECT_EQ(main.partpatch[0]->text().left(5), QStringLiteral("01:0") + QString::number(c.patch));
        EXPECT_EQ(state().PartPatchIndex[0], c.patch);

        // Part 1 is selected now: the next pick sends the patch alone.
        ASSERT_TRUE(testsupport::clickListRow(main.combopatch[1], 12));
        EXPECT_EQ(takeReceived(), (QList<QByteArray>{hexBytes("F0 42 30 28 41 39 00 30 00 F7"),
                                                     hexBytes("F0 42 30 28 41 3A 00 31 32 00 F7")}));
    }
    EXPECT_EQ(state().PartVelocityHigh[4], 99);
    EXPECT_EQ(state().PartKeyLow[6], 41.0f);
}

TEST_F(PartGridTest, FillingTheGridShowsSignedValuesAndFxTexts) {
    f1& main = open();
    velmora::VelmoraState& s = state();
    s.PartTranspose[0] = 244;
    s.PartDetune[0] = 255;
    s.PartFxMix = {30, 0, 104, 106, 105, 100, -5, 99};
    s.PartPlayMode[1] = 3;
    s.PartScaleKey[1] = 12;
    s.PartPatchIndex[2] = -1;
    velmora::state().PerformanceShown = 1; // as a performance received leaves it
    velmora::stateChanges().changed(velmora::StateChange::Performance);
    EXPECT_EQ(cellText(main, 0, f1::TrnsColumn), "-12");
    EXPECT_EQ(s.PartTranspose[0], 244) << "drawing the grid writes no table";
    EXPECT_EQ(cellText(main, 0, f1::DtnColumn), "-1");
    const char* const fx[] = {"70/30", "BUS-A", "ALL", "70/30", "PATCH", "BUS-B", "BUS-A", "1/99"};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(cellText(main, k, f1::FxMixColumn), fx[k]) << k << ": 106 leaves the earlier text";
    EXPECT_EQ(cellText(main, 1, f1::PlayColumn), "");
    EXPECT_EQ(cellText(main, 1, f1::KeyColumn), "");
    EXPECT_EQ(cellText(main, 0, f1::KeyColumn), "D");
    EXPECT_EQ(main.partpatch[2]->text(), "");
}

// Every text a column can show stands whole in it: each entry of the mode, play, scale and key
// lists, each effect mix text and the transpose and detune ends.
TEST_F(PartGridTest, EveryTextAColumnCanShowStandsWhole) {
    f1& main = open();
    velmora::VelmoraState& s = state();
    const int fxMixes[] = {0, 1, 50, 99, 100, 101, 102, 103, 104, 105};
    QStringList findings;
    for (int round = 0; round < 16; ++round) {
        for (int k = 0; k < 8; ++k) {
            const int n = round * 8 + k;
            s.PartVoiceMode[k] = n % std::max(main.comd->count(), 1);
            s.PartPlayMode[k] = n % std::max(main.copl->count(), 1);
            s.PartScale[k] = n % std::max(main.cosc->count(), 1);
            s.PartScaleKey[k] = n % std::max(main.coscn->count(), 1);
            s.PartFxMix[k] = fxMixes[n % std::size(fxMixes)];
            s.PartTranspose[k] = n % 2 ? 24 : 256 - 24;
            s.PartDetune[k] = n % 2 ? 49 : 256 - 49;
            s.PartDelay[k] = 999;
            s.PartVolume[k] = 99;
        }
        velmora::state().PerformanceShown = 1; // as a performance received leaves it
        velmora::stateChanges().changed(velmora::StateChange::Performance);
        for (const QString& finding : testsupport::cutOrCoveredTexts(&main))
            if (!findings.contains(finding)) findings.append(finding);
    }
    EXPECT_EQ(findings, QStringList{});
}

TEST_F(PartGridTest, HoverTextsNameThePartAndTheColumn) {
    f1& main = open();
    QTest::mouseMove(main.combp->viewport(), cellCentre(main, 2, f1::VolColumn));
    EXPECT_EQ(main.stat[0]->text(), "Part 3 - Volume Level");
    QTest::mouseMove(main.combp->viewport(), cellCentre(main, 0, f1::PlayColumn));
    EXPECT_EQ(main.stat[0]->text(), "Part 1 - Keyboard control for Midi");
    EXPECT_EQ(velmora::PartGrid::hintOf(7, f1::DtnColumn), "Part 8 - Fine Tunning of the Part in cents +/-49");
    EXPECT_EQ(velmora::PartGrid::hintOf(0, f1::MuteColumn), "Toggle between LEVEL 0 a and original LEVEL Value.");
}

TEST_F(PartGridTest, Screenshot) {
    f1& main = open();
    clickCell(main, 1, f1::ModeColumn);
    testsupport::processPendingEvents();
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/wsparts-screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The first and the last row of the grid, and the list that the click on a mode cell opened.
    testsupport::expectPicture(main.combp, folder + "/grid.png",
                               {"01:00", "01:07", "80", "73", "EqTmp2", "POLYPHONIC"});
}

} // namespace

namespace {

// A performance the synthesizer makes current by itself sounds all its parts: the mute boxes go
// unticked without a message, as they do when the user selects a performance in a list.
TEST_F(PartGridTest, APerformanceTheSynthesizerSendsUnticksTheMuteBoxesWithoutSending) {
    f1& main = open();
    clickBox(main.partmute[2]);
    ASSERT_TRUE(main.partmute[2]->isChecked());
    // The press selects part 3, the release mutes it: volume 0.
    EXPECT_EQ(takeReceived(), (QList<QByteArray>{hexBytes("F0 42 30 28 41 38 00 2B 33 00 F7"),
                                                 hexBytes("F0 42 30 28 41 38 00 33 00 F7"),
                                                 hexBytes("F0 42 30 28 41 3D 00 2B 30 00 F7")}));

    // Performance RAM 1, 07 "Bravo" arrives; Velmora makes it current and sends nothing else.
    arrive(wstest::WsDumpBuilder::performance(0, 7).name("Bravo").message());

    EXPECT_EQ(takeReceived(), (QList<QByteArray>{hexBytes("F0 42 30 28 41 02 00 2B 37 00 F7"),
                                                 hexBytes("F0 42 30 28 41 00 00 30 00 F7")}));
    EXPECT_EQ(main.sper->text(), "Bravo          ");
    for (int part = 0; part < 8; ++part)
        EXPECT_FALSE(main.partmute[part]->isChecked()) << part;
    EXPECT_EQ(state().partmute, (std::array<bool, 8>{}));
}

} // namespace
