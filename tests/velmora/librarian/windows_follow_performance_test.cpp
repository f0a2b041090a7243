// The windows that show the current performance, its parts or its effects, left open while the
// Wavestation sends another performance by itself: they show the new one at once, and their next
// edit (a step, a Restore, a capture, a replay) acts on what they show.

#include "velmora/midi/wschains_fixture.h"

#include "platform/forms/FillingControls.h"
#include "support/common/ScrollBarClicks.h"
#include "velmora/data/NoteNames.h"
#include "velmora/effects/EffectLibraryWindow.h"
#include "velmora/effects/EffectsEditorWindow.h"
#include "velmora/librarian/KeyboardZonesWindow.h"
#include "velmora/librarian/PartControlsWindow.h"
#include "velmora/librarian/VelocityZonesWindow.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

using velmora::f1;
using velmora::state;
using velmora::WsModel;
using wschains::hexBytes;
using wstest::WsDumpBuilder;

// Effect type bytes are the type plus 2 below 48.
constexpr int typeByte(int type) {
    return type + 2;
}

// What one part of a performance holds, beyond the zeros of the rest.
struct PartFields {
    int volume = 90;
    int keyLow = 10;
    int keyHigh = 40;
    int velocityLow = 20;
    int velocityHigh = 100;
    int patch = 0; // of RAM 1
};

// A performance of RAM 2 (bank code 1) whose eight parts are alike, with effect 1 of `effect1Type`.
QByteArray performance(int number, const PartFields& parts, int effect1Type = 1) {
    WsDumpBuilder dump = WsDumpBuilder::performance(1, number);
    dump.byte(WsDumpBuilder::effectByte(0), typeByte(effect1Type))
        .byte(WsDumpBuilder::effectByte(1), typeByte(1));
    for (int k = 0; k < 8; ++k) {
        dump.byte(WsDumpBuilder::part(k, 2), parts.patch)
            .byte(WsDumpBuilder::part(k, 4), parts.volume)
            .byte(WsDumpBuilder::part(k, 10), parts.keyLow)
            .byte(WsDumpBuilder::part(k, 12), parts.keyHigh)
            .byte(WsDumpBuilder::part(k, 14), parts.velocityLow)
            .byte(WsDumpBuilder::part(k, 16), parts.velocityHigh);
    }
    return dump.message();
}

// What making RAM 2's performance `number` current sends: the number, then the bank.
QList<QByteArray> madeCurrent(int number) {
    return {hexBytes("F0 42 30 28 41 02 00 2B") + QByteArray::number(number) + hexBytes("00 F7"),
            hexBytes("F0 42 30 28 41 00 00 31 00 F7")};
}

class WindowsFollowPerformance : public wschains::ChainFixture {
protected:
    // The main window on an SR, shown and active, with performance 3 of RAM 2 received.
    f1& open() {
        setModel(WsModel::SR);
        connectSynth();
        state().NoteNames = velmora::makeNoteNames();
        f1& main = openEditor();
        main.showForm();
        testsupport::activateAndWait(&main);
        arrive(performance(3, PartFields{}));
        takeReceived();
        return main;
    }

    static void clickCell(f1& main, int part, int column) {
        QTest::mouseClick(main.combp->viewport(), Qt::LeftButton, {},
                          main.combp->visualRect(main.combp->model()->index(part, column)).center());
    }
};

TEST_F(WindowsFollowPerformance, EffectsEditorShowsTheArrivedEffectsAndItsStepAndCaptureActOnThem) {
    open();
    velmora::ShowEffectsEditor();
    velmora::exf1& editor = *velmora::forms().exf1.get();
    testsupport::activateAndWait(&editor);
    ASSERT_EQ(editor.fx1->currentIndex(), 1);
    takeReceived();

    // Performance 5 arrives with effect 1 of type 10, the editor staying active.
    arrive(performance(5, PartFields{}, 10));
    EXPECT_EQ(takeReceived(), madeCurrent(5));
    EXPECT_EQ(editor.fx1->currentIndex(), 10);

    // One step of slot 3 goes to type 10's parameter 306.
    const int before = editor.iv[3]->value();
    testsupport::clickArrow(editor.iv[3], QStyle::SC_ScrollBarAddLine);
    EXPECT_EQ(takeReceived(), (QList<QByteArray>{hexBytes("F0 42 30 28 41 0A 02 2B 31 00 F7"),
                                                 hexBytes("F0 42 30 28 41 32 02") +
                                                     QByteArray::number(before + 1) + hexBytes("00 F7")}));

    // "Effect Library" captures type 10 and the step just made.
    editor.mnuel->trigger();
    testsupport::processPendingEvents();
    const velmora::EffectEntryValueLists& captured = state().EffectEntryValues;
    EXPECT_EQ(captured.effect1[velmora::EffectEntryField::Type], 10);
    EXPECT_EQ(captured.effect1[3], before + 1);
}

TEST_F(WindowsFollowPerformance, ALibraryReplayEndsWhenAnotherPerformanceBecomesCurrent) {
    open();
    // One entry: effect 1 a type 24 with every field 1, effect 2 none, serial.
    QByteArray data;
    for (int field = 0; field < 49; ++field)
        data += QByteArray(field == 20 ? "24 " : field == 41 || field == 42 ? "0  " : "1  ");
    writeHomeFile("default.fx_", QByteArray(80, 'r') + data.leftJustified(147, ' '));
    velmora::ShowEffectsEditor();
    velmora::exf1& editor = *velmora::forms().exf1.get();
    testsupport::activateAndWait(&editor);
    editor.mnuel->trigger();
    velmora::libr& library = *velmora::forms().libr.get();
    testsupport::processPendingEvents();
    QTest::mouseClick(library.lbr->viewport(), Qt::LeftButton, {},
                      library.lbr->visualItemRect(library.lbr->item(0)).center());
    QTest::mouseClick(library.Command3D3, Qt::LeftButton);
    editor.Timer1->stop(); // ticked by hand
    for (int step = 1; step <= 3; ++step)
        editor.EffectReplay();
    takeReceived();

    arrive(performance(6, PartFields{}));
    EXPECT_EQ(takeReceived(), madeCurrent(6));
    EXPECT_EQ(editor.EffectReplayStep, 0);
    EXPECT_FALSE(editor.Timer1->isActive());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(editor.fx1->currentIndex(), 1);
    // The library says the entry did not reach the synthesizer whole, once.
    EXPECT_EQ(library.Label2->text(), " Apply stopped - other Effects current!");
    library.Label2->clear();
    arrive(performance(7, PartFields{}));
    EXPECT_EQ(library.Label2->text(), "");
}

TEST_F(WindowsFollowPerformance, PartControlsStepAndRestoreFromTheArrivedPart) {
    f1& main = open();
    clickCell(main, 0, f1::VolColumn);
    velmora::pcnt& controls = *velmora::forms().pcnt.get();
    testsupport::activateAndWait(&controls);
    ASSERT_EQ(controls.vsvp->text(), "90");
    takeReceived();

    PartFields quieter;
    quieter.volume = 50;
    arrive(performance(4, quieter));
    takeReceived();
    EXPECT_EQ(controls.vsvp->text(), "50");
    EXPECT_EQ(controls.vsv->value(), 50);

    QTest::keyClick(controls.vsv, Qt::Key_Down);
    EXPECT_EQ(takeReceived(), (QList<QByteArray>{hexBytes("F0 42 30 28 41 38 00 2B 31 00 F7"),
                                                 hexBytes("F0 42 30 28 41 3D 00 34 39 00 F7")}));
    // Restore goes back to what the window showed: 50, not the 90 of the performance before.
    QTest::mouseClick(controls.SSCommand1, Qt::LeftButton);
    EXPECT_EQ(takeReceived(), (QList<QByteArray>{hexBytes("F0 42 30 28 41 38 00 2B 31 00 F7"),
                                                 hexBytes("F0 42 30 28 41 3D 00 35 30 00 F7")}));
    EXPECT_EQ(state().PartVolume[0], 50);
}

TEST_F(WindowsFollowPerformance, ZoneWindowsStepFromTheArrivedZones) {
    f1& main = open();
    PartFields zones;
    zones.keyLow = 30;
    zones.keyHigh = 60;
    zones.velocityLow = 10;
    zones.velocityHigh = 80;

    QTest::mouseClick(main.SSCommand1, Qt::LeftButton);
    velmora::zon& keys = *velmora::forms().zon.get();
    testsupport::activateAndWait(&keys);
    QTest::mouseClick(keys.bp[0], Qt::LeftButton);
    takeReceived();
    arrive(performance(7, zones));
    takeReceived();
    EXPECT_EQ(keys.bp[0]->text(), velmora::state().NoteNames[42]); // key 30
    testsupport::clickArrow(keys.vbs, QStyle::SC_ScrollBarAddLine);
    EXPECT_EQ(takeReceived(), (QList<QByteArray>{hexBytes("F0 42 30 28 41 38 00 2B 31 00 F7"),
                                                 hexBytes("F0 42 30 28 41 3F 00 33 31 00 F7")}));
    keys.hideForm();

    QTest::mouseClick(main.SSCommand2, Qt::LeftButton);
    velmora::v1& velocities = *velmora::forms().v1.get();
    testsupport::activateAndWait(&velocities);
    arrive(performance(8, PartFields{}));
    takeReceived();
    EXPECT_EQ(velocities.lvh[0]->text(), "100");
    arrive(performance(9, zones));
    takeReceived();
    EXPECT_EQ(velocities.lvh[0]->text(), "80");
    EXPECT_EQ(velocities.lvl[0]->text(), "10");
    // One step up of part 1's top bar: velocity 81.
    velocities.vzh[0]->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(takeReceived(), (QList<QByteArray>{hexBytes("F0 42 30 28 41 38 00 2B 31 00 F7"),
                                                 hexBytes("F0 42 30 28 41 42 00 38 31 00 F7")}));
}

TEST_F(WindowsFollowPerformance, AnArrivedPerformanceClearsThePatchTheScreenNamed) {
    f1& main = open();
    {
        const forms::WindowFill filling(&main);
        for (int n = 0; n < 35; ++n)
            testsupport::addBankListEntry(main.combopatch[1], QString("%1 Patch %1").arg(n, 2, 10, QChar('0')));
        velmora::state().combopatch[1][3] = "03 Brass Pad";
        velmora::stateChanges().changed(velmora::StateChange::Banks);
    }
    // Part 1 plays patch 3 of RAM 1; the patch edit mode shows it in the box and the status.
    PartFields brass;
    brass.patch = 3;
    arrive(performance(1, brass));
    synth->answering = false;
    QTest::mouseClick(main.SSCommand3, Qt::LeftButton);
    testsupport::processPendingEvents();
    ASSERT_EQ(main.spat->text(), "Brass Pad");
    ASSERT_FALSE(main.patlab->text().isEmpty());
    takeReceived();

    arrive(performance(2, PartFields{}));
    EXPECT_EQ(takeReceived(), madeCurrent(2));
    EXPECT_EQ(main.spat->text(), "");
    EXPECT_EQ(main.patlab->text(), "");
}

TEST_F(WindowsFollowPerformance, AGridDropDownEditsThePartItWasOpenedFor) {
    f1& main = open();
    clickCell(main, 0, f1::ModeColumn);
    EXPECT_EQ(takeReceived(), QList<QByteArray>{hexBytes("F0 42 30 28 41 38 00 2B 31 00 F7")});
    ASSERT_TRUE(main.comd->isVisible());

    // Part 5's top velocity one step down in "Velocity Zones": the synthesizer now edits part 5.
    velmora::v1& velocities = *velmora::forms().v1.get();
    velocities.showForm();
    testsupport::activateAndWait(&velocities);
    velocities.vzh[4]->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(takeReceived(), (QList<QByteArray>{hexBytes("F0 42 30 28 41 38 00 2B 35 00 F7"),
                                                 hexBytes("F0 42 30 28 41 42 00 39 39 00 F7")}));

    // Back in part 1's drop-down: "UNI LEGATO k-HIGH" goes to part 1.
    testsupport::activateAndWait(&main);
    ASSERT_TRUE(main.comd->isVisible());
    main.comd->showPopup();
    testsupport::processPendingEvents();
    QAbstractItemView* view = main.comd->view();
    QTest::keyClick(view, Qt::Key_Home);
    for (int step = 0; step < 5; ++step)
        QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
    testsupport::processPendingEvents();
    EXPECT_EQ(takeReceived(), (QList<QByteArray>{hexBytes("F0 42 30 28 41 38 00 2B 31 00 F7"),
                                                 hexBytes("F0 42 30 28 41 3C 00 2B 33 00 F7"),
                                                 hexBytes("F0 42 30 28 41 47 00 2B 31 00 F7")}));
    EXPECT_EQ(state().PartVoiceMode[0], 5);
    EXPECT_EQ(state().PartVoiceMode[4], 0);
}

} // namespace
