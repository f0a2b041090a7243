#include "velmora/midi/wshandlers_fixture.h"

#include "platform/forms/FillingControls.h"
#include "support/common/HeadlessWindow.h"
#include "velmora/data/BankMap.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

namespace {

using wshandlers::HandlerFixture;

class MainWindowStateTest : public HandlerFixture {};

TEST_F(MainWindowStateTest, NameBoxesKeepFifteenCharactersAndSendNothing) {
    main->sper->setText("A Very Long Performance Name");
    main->spat->setText("Sixteen chars!!!");
    EXPECT_EQ(main->sper->text(), "A Very Long Per");
    EXPECT_EQ(main->spat->text(), "Sixteen chars!!");
    EXPECT_TRUE(synth->received().isEmpty());
}

TEST_F(MainWindowStateTest, ClicksReportTheUsersChoiceOnlyWhileControlsAreNotBeingFilled) {
    fillList(main->combopatch[4], 35, "Rom");
    fillList(main->comboperf[12], 50, "Card");
    QSignalSpy patches(main, &velmora::f1::patchListClicked);
    QSignalSpy performances(main, &velmora::f1::performanceListClicked);
    QSignalSpy mutes(main, &velmora::f1::partMuteClicked);
    QSignalSpy waves(main, &velmora::f1::waveOscillatorClicked);

    main->showForm();
    // The patch lists are reached in the performance edit mode as they are in the patch mode.
    main->patchnames->show();
    main->VScroll2->setValue(velmora::pageOfList(4, velmora::WsModel::SR));
    main->VScroll1->setValue(velmora::pageOfList(12, velmora::WsModel::SR));
    {
        // While the window is being filled no click of its reports a choice.
        const forms::WindowFill filling(main);
        ASSERT_TRUE(testsupport::clickListRow(main->combopatch[4], 6));
        ASSERT_TRUE(testsupport::clickListRow(main->comboperf[12], 2));
        main->partmute[3]->click();
        QTest::mouseClick(main->waveosc[2], Qt::LeftButton);
        EXPECT_EQ(patches.count() + performances.count() + mutes.count() + waves.count(), 0);
    }
    // The program selecting entries is no choice of the user's.
    main->combopatch[4]->setCurrentRow(7);
    main->comboperf[12]->setCurrentRow(3);
    EXPECT_EQ(patches.count() + performances.count(), 0);
    ASSERT_TRUE(testsupport::clickListRow(main->combopatch[4], 9));
    ASSERT_TRUE(testsupport::clickListRow(main->comboperf[12], 49));
    main->partmute[3]->click();
    main->partmute[5]->setChecked(true); // set by code: no mouse, no report
    QTest::mouseClick(main->waveosc[2], Qt::LeftButton);
    EXPECT_EQ(patches, (QList<QList<QVariant>>{{4, 9}}));
    EXPECT_EQ(performances, (QList<QList<QVariant>>{{12, 49}}));
    EXPECT_EQ(mutes, (QList<QList<QVariant>>{{3, false}}));
    EXPECT_EQ(waves, (QList<QList<QVariant>>{{2}}));
    // The performance edit mode: the patch is assigned to the current part (ROM bank 4 is code 5 on
    // the SR); the performance is selected and requested. The mute box's release selects part 4
    // without a sign and gives back the Vol cell's text, empty before any performance was shown.
    using wshandlers::hex;
    EXPECT_EQ(synth->received(), (QList<QByteArray>{hex("F04230284139003500F7"), hex("F0423028413A003900F7"),
                                                    hex("F0423028410000"
                                                        "2B3300F7"),
                                                    hex("F0423028410200"
                                                        "2B343900F7"),
                                                    hex("F0423028190331"
                                                        "00F7"),
                                                    hex("F04230284138003400F7"), hex("F0423028413D0000F7")}));
}

// Cells that the tables' values cannot name stay empty rather than show something else.
TEST_F(MainWindowStateTest, GridLeavesCellsEmptyForValuesWithoutAnEntry) {
    fillList(main->combopatch[10], 35, "Rom");
    fillList(main->combopatch[12], 3, "Card");
    velmora::VelmoraState& s = velmora::state();
    s.PartPatchIndex = {-1, 9 * 35 + 34, 11 * 35 + 2, 11 * 35 + 3, 1 * 35 + 0, 12 * 35, 0, 34};
    s.PartVoiceMode = {7, 11, 15, 6, 4, 1, 0, 3};
    s.PartPlayMode = {3, 4, 8, 2, 0, 1, 2, 0};
    s.PartScaleKey = {12, 15, 11, 0, 0, 0, 0, 0};
    s.PartScale = {16, 15, 0, 0, 0, 0, 0, 0};
    s.PartTranspose = {200, 24, 128, 255, 0, 0, 0, 0};
    s.PartDetune = {151, 49, 0, 0, 0, 0, 0, 0};

    velmora::state().PerformanceShown = 1; // as a performance received leaves it
    velmora::stateChanges().changed(velmora::StateChange::Performance);

    const QStringList patchCells{"", "10:34 Rom 34", "RC:02 Card 02", "", "", "", "", ""};
    const QStringList modeCells{"", "", "", "UNI L", "UNI L", "UNI R", "POLYP", "UNI R"};
    const QStringList playCells{"", "", "", "BOTH", "LOCAL", "MIDI (off)", "BOTH", "LOCAL"};
    const QStringList keyCells{"", "", "B", "C", "C", "C", "C", "C"};
    const QStringList scaleCells{"", "USER12", "EqTmp1", "EqTmp1", "EqTmp1", "EqTmp1", "EqTmp1", "EqTmp1"};
    const QStringList transposeCells{"-56", "24", "-128", "-1", "0", "0", "0", "0"};
    QStringList patch, mode, play, key, scale, transpose;
    for (int k = 0; k < 8; ++k) {
        patch << main->partpatch[k]->text();
        mode << main->combp->item(k, velmora::f1::ModeColumn)->text();
        play << main->combp->item(k, velmora::f1::PlayColumn)->text();
        key << main->combp->item(k, velmora::f1::KeyColumn)->text();
        scale << main->combp->item(k, velmora::f1::ScaleColumn)->text();
        transpose << main->combp->item(k, velmora::f1::TrnsColumn)->text();
    }
    EXPECT_EQ(patch, patchCells);
    EXPECT_EQ(mode, modeCells);
    EXPECT_EQ(play, playCells);
    EXPECT_EQ(key, keyCells);
    EXPECT_EQ(scale, scaleCells);
    EXPECT_EQ(transpose, transposeCells);
    EXPECT_EQ(main->combp->item(0, velmora::f1::DtnColumn)->text(), "-105");
    // Drawing the grid writes no table.
    EXPECT_EQ(s.PartTranspose, (std::array<int, 8>{200, 24, 128, 255, 0, 0, 0, 0}));
    EXPECT_EQ(s.PartDetune[0], 151);
}

TEST_F(MainWindowStateTest, WaveDirectoryGivesTheEntryAtAWaveListIndexAndNothingPastItsEnds) {
    fillWaveDirectory();
    const velmora::waveselect& directory = *velmora::forms().waveselect.get();
    EXPECT_EQ(directory.waveName(0), "R 032 Wave        ");
    EXPECT_EQ(directory.waveName(483), "R 515 Wave        ");
    EXPECT_EQ(directory.waveName(484), "S:01:00 Seq       ");
    EXPECT_EQ(directory.waveName(579), "S:03:31 Seq       ");
    EXPECT_EQ(directory.waveName(580), "S:04:00           ");
    EXPECT_EQ(directory.waveName(867), "S:RC:31           ");
    EXPECT_EQ(directory.waveName(868), "");
    EXPECT_EQ(directory.waveName(-1), "");
    EXPECT_FALSE(directory.isVisible());
}

} // namespace
