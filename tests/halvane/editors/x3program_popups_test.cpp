#include "halvane/data/DefaultRecords.h"
#include "halvane/editors/ProgramEditorWindow.h"
#include "halvane/editors/ProgramPopups.h"
#include "halvane/editors/x3editors_fixture.h"
#include "halvane/library/ConfirmWindow.h"
#include "halvane/main/MessageWindow.h"
#include "halvane/models/ProgramModel.h"
#include "platform/forms/ActivationTracker.h"
#include "platform/forms/FileDialogSeam.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/ModalAnswerer.h"
#include "support/common/PictureChecks.h"
#include "support/halvane/X3DumpBuilder.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <functional>

namespace {

using halvane::forms;
using halvane::state;
using x3main::hex;
using x3main::modeChange;

constexpr int kX3programPopupsMode = 10;

using x3editors::programInMode;

TEST(X3SliderPopup, GoesBesideTheLabelAndStaysOnTheScreen) {
    const QSize popup(48, 180);
    const QRect screen(0, 0, 1024, 768);
    const struct {
        const char* what;
        QRect control;
        QPoint expected;
    } cases[] = {
        {"room on the right", QRect(100, 200, 40, 16), QPoint(144, 200)},
        {"right edge: left of the label", QRect(990, 200, 30, 16), QPoint(946, 200)},
        {"bottom edge: raised by its height", QRect(100, 700, 40, 16), QPoint(144, 520)},
        {"room below", QRect(100, 100, 40, 16), QPoint(144, 100)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(halvane::X3SliderPopupPosition(c.control, popup, screen), c.expected);
    }
    // Raised by its height, but never above the top of the screen.
    EXPECT_EQ(halvane::X3SliderPopupPosition(QRect(10, 100, 40, 16), QSize(48, 700), screen), QPoint(54, 0));
    // A desktop's panels take the top 30 and the bottom 40 pixels: the edges are the free area's.
    const QRect room(0, 30, 1024, 698);
    EXPECT_EQ(halvane::X3SliderPopupPosition(QRect(100, 560, 40, 16), popup, room), QPoint(144, 380));
    EXPECT_EQ(halvane::X3SliderPopupPosition(QRect(100, 560, 40, 16), popup, screen), QPoint(144, 560));
    EXPECT_EQ(halvane::X3SliderPopupPosition(QRect(10, 100, 40, 16), QSize(48, 700), room), QPoint(54, 30));
}

TEST(X3SliderPopup, CycleStepsMinimumMiddleMaximum) {
    QSlider slider;
    const struct {
        int minimum, maximum, from, to;
    } cases[] = {{-99, 99, -99, 0}, {-99, 99, 0, 99}, {-99, 99, 99, -99}, {0, 99, 0, 49},
                 {0, 99, 49, 99},   {0, 9, 5, 0},     {0, 9, 4, 9}};
    for (const auto& c : cases) {
        slider.setRange(c.minimum, c.maximum);
        slider.setValue(c.from);
        halvane::CycleSliderValue(&slider);
        EXPECT_EQ(slider.value(), c.to) << c.minimum << ".." << c.maximum << " from " << c.from;
    }
    halvane::CycleSliderValue(nullptr);
}

using X3ProgramPopupsTest = x3editors::X3ProgramEditorTest;

TEST_F(X3ProgramPopupsTest, TheSliderEditsTheClickedValueOnceAStep) {
    editor->showForm();
    x3->clearReceived();
    QTest::mouseClick(editor->YTY.at(26), Qt::LeftButton); // oscillator 1 level, 0..99
    halvane::Slider& popup = *forms().Slider.get();
    ASSERT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.VS->minimum(), 0);
    EXPECT_EQ(popup.VS->maximum(), 99);
    EXPECT_TRUE(sysexSent().isEmpty());

    QTest::mouseClick(popup.laB, Qt::LeftButton); // 0 -> 49
    EXPECT_EQ(popup.laB->text(), "49");
    EXPECT_EQ(sysexSent(), QList<QByteArray>{hex("F04230354119003100F7")});
    x3->clearReceived();
    popup.VS->setValue(50);
    popup.VS->setValue(50);
    EXPECT_EQ(sysexSent(), QList<QByteArray>{hex("F04230354119003200F7")});
    EXPECT_EQ(editor->YTY.at(26)->text(), "50");

    // Outside program mode the slider sends nothing.
    x3->clearReceived();
    state().X3EditMode = 1;
    popup.VS->setValue(60);
    EXPECT_TRUE(sysexSent().isEmpty());
    state().X3EditMode = 0;

    // In SINGLE mode interval, detune and delay start open no slider.
    popup.hideForm();
    QTest::mouseClick(editor->QXQ.at(8), Qt::LeftButton);
    EXPECT_FALSE(popup.isVisible());
}

// The pop-up slider goes away when the user leaves it, but not under a message, a question or a
// file dialog shown over it: the program's real message and confirm windows, the toolkit's dialog.
TEST_F(X3ProgramPopupsTest, TheSliderStaysUnderTheProgramsOwnMessagesAndDialogs) {
    const forms::MessagePresenter scripted =
        forms::setMessagePresenter(halvane::confirmWindowPresenter(halvane::messageWindowPresenter({})));
    const forms::FileDialogPresenter scriptedFiles = forms::setFileDialogPresenter({});
    editor->showForm();
    ASSERT_TRUE(testsupport::activateAndWait(editor));
    testsupport::processPendingEvents();
    QTest::mouseClick(editor->YTY.at(26), Qt::LeftButton);
    halvane::Slider& popup = *forms().Slider.get();
    ASSERT_TRUE(testsupport::activateAndWait(&popup));
    testsupport::processPendingEvents();
    {
        testsupport::ModalAnswerer user;
        ASSERT_EQ(forms::ActivationTracker::instance().lastActive(), &popup);
        halvane::X3ShowMessage("File could not be written!");
        EXPECT_TRUE(popup.isVisible()) << "after the message";
        EXPECT_EQ(halvane::X3Confirm("Confirm", "Save?"), 1);
        EXPECT_TRUE(popup.isVisible()) << "after the question";
        forms::FileDialogRequest open;
        open.title = "Open";
        EXPECT_EQ(forms::runFileDialog(open), std::nullopt);
        testsupport::processPendingEvents();
        EXPECT_EQ(user.answered.size(), 3);
    }
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(forms::ActivationTracker::instance().lastActive(), &popup);
    // Leaving it for the editor hides it.
    ASSERT_TRUE(testsupport::activateAndWait(editor));
    testsupport::processPendingEvents();
    EXPECT_FALSE(popup.isVisible());
    forms::setFileDialogPresenter(scriptedFiles);
    forms::setMessagePresenter(scripted);
}

// A program the X3 sends while a slider over the program stays active moves the slider too: its
// next step goes on from the value that arrived (20 before, 60 now: the step sends 61), never from
// the value of the program before.
TEST_F(X3ProgramPopupsTest, ASliderOverTheProgramFollowsADumpWhileItStaysActive) {
    editor->showForm();
    const struct {
        const char* what;
        qsizetype offset; // of the value in the record
        std::function<QAbstractSlider*()> open;
        QByteArray step; // the message of one step up from 60
    } cases[] = {
        {"pop-up slider on oscillator 1's level", 65,
         [this] {
             QTest::mouseClick(editor->YTY.at(26), Qt::LeftButton);
             return forms().Slider->VS;
         },
         hex("F04230354119003D00F7")},
        {"VDF cutoff", 50,
         [this] {
             QTest::mouseClick(editor->Picture2[0], Qt::LeftButton);
             return forms().VDF->mv.at(11);
         },
         hex("F0423035411F003D00F7")},
        {"VDA EG time velocity sense", 70,
         [this] {
             QTest::mouseClick(editor->Picture3[0], Qt::LeftButton);
             return forms().VDA->mv.at(31);
         },
         hex("F04230354141003D00F7")},
        {"pitch EG level velocity sense", 28,
         [this] {
             QTest::mouseClick(editor->Picture1, Qt::LeftButton);
             return forms().PEG->mv.at(17);
         },
         hex("F04230354109003D00F7")},
        {"pitch MG frequency", 42,
         [this] {
             QTest::mouseClick(editor->PGM1Heading(), Qt::LeftButton);
             return forms().PGM->mv.at(3);
         },
         hex("F0423035414F003D00F7")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray before = programInMode(0);
        before[c.offset] = char(20);
        load(before);
        QAbstractSlider* slider = c.open();
        QWidget* window = slider->window();
        ASSERT_TRUE(testsupport::activateAndWait(window));
        ASSERT_EQ(slider->value(), 20);

        QByteArray arrived = before;
        arrived[c.offset] = char(60);
        x3->send(x3->programDump(arrived));
        ASSERT_TRUE(testsupport::waitUntil([&] { return state().X3CurrentProgram == arrived; }));
        EXPECT_EQ(slider->value(), 60);
        x3->clearReceived();
        slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(sysexSent(), QList<QByteArray>{c.step});
        window->close();
        ASSERT_TRUE(testsupport::activateAndWait(editor));
    }
}

// The pop-up slider sent its minimum, then the X3 sent a program with another value: the minimum
// chosen again is sent again, so that the program and the X3 hold what the slider shows.
TEST_F(X3ProgramPopupsTest, TheSliderSendsAValueSentBeforeOnceADumpMovedItAway) {
    editor->showForm();
    QByteArray before = programInMode(0);
    before[65] = char(20);
    load(before);
    QTest::mouseClick(editor->YTY.at(26), Qt::LeftButton);
    halvane::Slider& popup = *forms().Slider.get();
    ASSERT_TRUE(testsupport::activateAndWait(&popup));
    popup.VS->triggerAction(QAbstractSlider::SliderToMinimum);
    ASSERT_EQ(popup.VS->value(), 0);
    ASSERT_EQ(state().OscillatorValues[0][26], 0);

    QByteArray arrived = before;
    arrived[65] = char(60);
    x3->send(x3->programDump(arrived));
    ASSERT_TRUE(testsupport::waitUntil([&] { return state().X3CurrentProgram == arrived; }));
    ASSERT_EQ(popup.VS->value(), 60);
    x3->clearReceived();
    popup.VS->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(sysexSent(), QList<QByteArray>{hex("F04230354119000000F7")});
    EXPECT_EQ(state().OscillatorValues[0][26], 0);
    EXPECT_EQ(popup.laB->text(), "0");
}

// The panels "OSC Mode" and "Assign" at the top of the editor pop up their menus on a click, and
// an item chosen there sends its value.
// The X3 reports combination mode while the pop-up slider stands over the program editor: it closes
// with the editor, as every window of the mode left does.
TEST_F(X3ProgramPopupsTest, TheSliderClosesWithTheProgramEditorWhenTheX3ReportsAnotherMode) {
    editor->showForm();
    ASSERT_TRUE(testsupport::activateAndWait(editor));
    QTest::mouseClick(editor->YTY.at(26), Qt::LeftButton);
    halvane::Slider& popup = *forms().Slider.get();
    ASSERT_TRUE(testsupport::activateAndWait(&popup));
    testsupport::processPendingEvents();

    x3->send(modeChange(1));
    ASSERT_TRUE(
        testsupport::waitUntil([] { return state().X3EditMode == halvane::X3EditModes::Combination; }));
    testsupport::processPendingEvents();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_FALSE(popup.isVisible());
}

TEST_F(X3ProgramPopupsTest, TheTopPanelsPopUpTheOscillatorModeAndAssignMenus) {
    editor->showForm();
    x3->silent = true;
    halvane::MENU& menus = *forms().MENU.get();
    const struct {
        int panel;
        QMenu* menu;
        int item;
        QByteArray sent;
    } cases[] = {{0, menus.mnuQOM, 1, hex("F04230354100000100F7")},  // DOUBLE
                 {1, menus.mnuASN, 1, hex("F04230354101000100F7")}}; // MONO
    for (const auto& c : cases) {
        SCOPED_TRACE(c.panel);
        QMenu* menu = c.menu;
        x3->clearReceived();
        QTest::mouseClick(editor->QXQ.at(c.panel), Qt::LeftButton);
        ASSERT_TRUE(testsupport::processEventsUntil([menu] { return menu->isVisible(); }));
        QTest::mouseClick(menu, Qt::LeftButton, {},
                          menu->actionGeometry(menu->actions().at(c.item)).center());
        testsupport::processPendingEvents();
        EXPECT_FALSE(menu->isVisible());
        ASSERT_FALSE(sysexSent().isEmpty());
        EXPECT_EQ(sysexSent().front(), c.sent);
    }
}

TEST_F(X3ProgramPopupsTest, TheMultisoundListChoosesRomAndCardMultisounds) {
    halvane::osl& list = *forms().osl.get();
    list.Tag = 0;
    ASSERT_GE(list.oscL->count(), 340);
    list.oscL_Click(list.oscL->item(300));
    EXPECT_EQ(sysexSent(), QList<QByteArray>{hex("F04230354118002C02F7")});
    const QByteArray record = halvane::X3AssembleProgramRecord("x");
    EXPECT_EQ(record.mid(12, 2), hex("2C01"));

    // A card entry: its number is in the text.
    x3->clearReceived();
    list.oscL->addItem(QStringLiteral(" C05  Card Bell"));
    list.oscL_Click(list.oscL->item(list.oscL->count() - 1));
    EXPECT_EQ(sysexSent(), QList<QByteArray>{hex("F04230354118005902F7")});
    EXPECT_EQ(halvane::X3AssembleProgramRecord("x").mid(12, 2), hex("0510"));

    // YTY(100) opens the list for oscillator 1 outside DRUMS mode.
    editor->showForm();
    list.hideForm();
    QTest::mouseClick(editor->YTY.at(100), Qt::LeftButton);
    EXPECT_TRUE(list.isVisible());
    EXPECT_EQ(list.windowTitle(), "Oscillator 1 Multisound");
}

// The list names the card's multisounds as the X3 reports them, also while it is open.
TEST_F(X3ProgramPopupsTest, TheMultisoundListFollowsTheCardNamesTheX3Sends) {
    halvane::osl& list = *forms().osl.get();
    list.Tag = 1;
    list.showForm();
    ASSERT_EQ(list.oscL->count(), 340);
    EXPECT_EQ(list.windowTitle(), "Oscillator 2 Multisound");
    x3->clearReceived();
    x3->send(x3test::buildCardNamesDump(0x45, 2, "Card MS 0 Card MS 1 ", 0));
    ASSERT_TRUE(testsupport::waitUntil([&] { return list.oscL->count() == 342; }));
    EXPECT_EQ(list.oscL->item(339)->text(), state().nameTables.MultisoundNames.at(339));
    EXPECT_EQ(list.oscL->item(340)->text(), " C00  Card MS 0 ");
    EXPECT_EQ(list.oscL->item(341)->text(), " C01  Card MS 1 ");
    EXPECT_TRUE(sysexSent().isEmpty());
}

TEST_F(X3ProgramPopupsTest, MenuItemsSetTheirValues) {
    halvane::MENU& menus = *forms().MENU.get();
    EXPECT_FALSE(menus.QPGM[5]->isVisible()); // five waveforms offered
    EXPECT_EQ(menus.mnuDrum[8]->text(), "ROM D.Kit 1");
    EXPECT_EQ(menus.mnuD->actions().size(), 16);

    load(programInMode(1));
    menus.octaveTag = QStringLiteral("201");
    menus.mnuOct->actions().at(0)->trigger(); // "OCT 32'"
    EXPECT_EQ(sysexSent(), QList<QByteArray>{hex("F0423035415D007E7FF7")});
    EXPECT_EQ(halvane::X3AssembleProgramRecord("x").at(17), char(254));

    x3->clearReceived();
    menus.modeTag = QStringLiteral("158");
    menus.mnuQMode->actions().at(3)->trigger(); // VDA keyboard track mode ALL, oscillator 2
    EXPECT_EQ(sysexSent(), QList<QByteArray>{hex("F0423035410A010300F7")}); // parameter 138

    // In DRUMS mode YTY(100) offers the 16 kits; a kit chosen sends its renumbered index.
    load(programInMode(2));
    menus.mnuDrum[4]->trigger();
    EXPECT_EQ(sysexSent(), QList<QByteArray>{hex("F04230354118000C00F7")});
}

TEST_F(X3ProgramPopupsTest, ChoosingDoubleRedisplaysAndAsksForTheProgramUnlessOffLine) {
    halvane::MENU& menus = *forms().MENU.get();
    halvane::SetProgramParameter(0, 26, 77, halvane::X3Sending::Send); // an edit not yet stored anywhere
    x3->silent = true;
    x3->clearReceived();
    menus.QOscMode[1]->trigger();
    EXPECT_EQ(sysexSent(),
              (QList<QByteArray>{hex("F04230354100000100F7"), modeChange(3), hex("F042303510F7")}));
    EXPECT_TRUE(editor->YTVC.at(39)->isEnabled());

    // Off-line: no request, the program keeps the new mode and the edit.
    window->mnuOL->setChecked(true);
    x3->clearReceived();
    menus.QOscMode[2]->trigger();
    EXPECT_EQ(sysexSent(), (QList<QByteArray>{hex("F04230354100000200F7"), modeChange(3)}));
    const QByteArray record = halvane::X3AssembleProgramRecord("x");
    EXPECT_EQ(record.at(kX3programPopupsMode), char(2));
    EXPECT_EQ(record.at(65), char(77));
}

TEST_F(X3ProgramPopupsTest, ThePitchMgWindowSetsTheWaveformAndKeySync) {
    QByteArray record = programInMode(0);
    record[41] = char(128 + 1); // oscillator 1: SAW UP, key sync on
    load(record);
    editor->showForm();
    x3->clearReceived();
    QTest::mouseClick(editor->PGM1Heading(), Qt::LeftButton);
    halvane::PGM& window = *forms().PGM.get();
    ASSERT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "PGM 1 - Program ()");
    EXPECT_TRUE(window.csx[2]->isVisibleTo(&window));
    EXPECT_FALSE(window.csy[2]->isVisibleTo(&window));
    EXPECT_FALSE(window.csx[6]->isVisibleTo(&window));
    EXPECT_FALSE(window.csy[6]->isVisibleTo(&window));

    QTest::mouseClick(window.csy[3], Qt::LeftButton); // "Saw Down"
    EXPECT_EQ(window.csy[3]->toolTip(), "Saw Down");
    EXPECT_EQ(sysexSent(), QList<QByteArray>{hex("F0423035414E000200F7")});
    EXPECT_EQ(halvane::X3AssembleProgramRecord("x").at(41), char(128 + 2)); // key sync kept
    EXPECT_TRUE(window.csx[3]->isVisibleTo(&window));

    x3->clearReceived();
    QTest::mouseClick(window.YTYI2, Qt::LeftButton);
    EXPECT_EQ(sysexSent(), QList<QByteArray>{hex("F04230354153000000F7")});

    x3->clearReceived();
    window.mv.at(10)->setValue(7);
    EXPECT_EQ(sysexSent(), QList<QByteArray>{hex("F04230354155000700F7")});
    EXPECT_EQ(window.mh.at(10)->text(), "7");
}

TEST_F(X3ProgramPopupsTest, Screenshots) {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/x3editors-screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    editor->showForm();
    QTest::mouseClick(editor->YTY.at(26), Qt::LeftButton);
    halvane::Slider& popup = *forms().Slider.get();
    testsupport::processPendingEvents();
    testsupport::expectPicture(&popup, folder + QStringLiteral("/slider.png"), {});
    halvane::osl& list = *forms().osl.get();
    list.showForm();
    testsupport::processPendingEvents();
    testsupport::expectPicture(&list, folder + QStringLiteral("/osl.png"), {});
    halvane::PGM& pitchMg = *forms().PGM.get();
    pitchMg.showForm();
    testsupport::processPendingEvents();
    testsupport::expectPicture(&pitchMg, folder + QStringLiteral("/pgm.png"), {});
}

} // namespace
