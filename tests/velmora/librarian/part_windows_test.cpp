// The part controls, keyboard zones and velocity zones windows as a user drives them, with the
// bytes each edit sends to a simulated Wavestation.

#include "velmora/midi/MidiPorts.h"
#include "velmora/midi/wschains_fixture.h"

#include "support/common/CaptionCheck.h"
#include "support/common/HandTickedTimers.h"
#include "support/common/PictureChecks.h"
#include "support/common/ScrollBarClicks.h"
#include "velmora/data/NoteNames.h"
#include "velmora/librarian/KeyboardZonesWindow.h"
#include "velmora/librarian/PartControlsWindow.h"
#include "velmora/librarian/PartGrid.h"
#include "velmora/librarian/VelocityZonesWindow.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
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

QString screenshotPath(const char* name) {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/wsparts-screenshots");
    QDir().mkpath(folder);
    return folder + "/" + name;
}

class PartWindowsTest : public wschains::ChainFixture {
protected:
    // With `keyboard`, an external keyboard on the second input plays into the program.
    f1& open(std::shared_ptr<MidiioLib::VirtualMidiDevice>* keyboard = nullptr) {
        setModel(WsModel::SR);
        state().NoteNames = velmora::makeNoteNames();
        if (keyboard) {
            synth = std::make_unique<wstest::SimulatedWavestation>(addSynth(), 0);
            *keyboard = midi->addDevice("Keyboard", MidiioLib::VirtualMidiDevice::Input);
            velmora::VelmoraState& s = state();
            s.GlobalChannel = 0;
            s.MidiOutSelection = 1;
            s.MidiInSelection = {1, 0};
            s.SavedPortEnables = {true, true, true};
            velmora::forms().md.get();
        } else {
            connectSynth();
        }
        f1& main = *velmora::forms().f1.get();
        main.showForm();
        testsupport::activateAndWait(&main);
        velmora::VelmoraState& s = state();
        for (int k = 0; k < 8; ++k) {
            s.PartVolume[k] = 90;
            s.PartFxMix[k] = 50;
            s.PartTranspose[k] = 2;
            s.PartDetune[k] = -3;
            s.PartDelay[k] = 100;
            s.PartKeyLow[k] = 10;
            s.PartKeyHigh[k] = 40;
            s.PartVelocityLow[k] = 20;
            s.PartVelocityHigh[k] = 100;
        }
        velmora::state().PerformanceShown = 1; // as a performance received leaves it
        velmora::stateChanges().changed(velmora::StateChange::Performance);
        synth->device().clearReceived();
        return main;
    }

    // The part controls of `part`, opened from its Vol cell.
    velmora::pcnt& openControls(f1& main, int part) {
        const QPoint at = main.combp->visualRect(main.combp->model()->index(part, f1::VolColumn)).center();
        QTest::mouseClick(main.combp->viewport(), Qt::LeftButton, {}, at);
        velmora::pcnt& controls = *velmora::forms().pcnt.get();
        testsupport::activateAndWait(&controls);
        return controls;
    }

    static QString cellText(f1& main, int part, int column) {
        const QTableWidgetItem* item = main.combp->item(part, column);
        return item ? item->text() : QString();
    }
};

TEST_F(PartWindowsTest, PartControlsSendEachSliderWithItsPartSelected) {
    f1& main = open();
    state().PartTranspose[2] = 0;
    velmora::pcnt& controls = openControls(main, 2);
    EXPECT_EQ(takeReceived(), QList<QByteArray>{hexBytes("F0 42 30 28 41 38 00 2B 33 00 F7")});
    EXPECT_EQ(controls.windowTitle(), "Part 3");
    EXPECT_EQ(controls.vstp->text(), "0");
    EXPECT_EQ(controls.vsdp->text(), "-3");
    EXPECT_EQ(controls.vsfp->text(), "50/50");

    // An octave down is one page of the transpose slider.
    QTest::keyClick(controls.vst, Qt::Key_PageDown);
    EXPECT_EQ(takeReceived(), (QList<QByteArray>{hexBytes("F0 42 30 28 41 38 00 2B 33 00 F7"),
                                                 hexBytes("F0 42 30 28 41 43 00 2D 31 32 00 F7")}));
    EXPECT_EQ(cellText(main, 2, f1::TrnsColumn), "-12");
    EXPECT_EQ(controls.vstp->text(), "-12");
    EXPECT_EQ(state().PartTranspose[2], -12);

    const struct {
        Qt::Key key;
        const char* text;
    } fx[] = {{Qt::Key_Home, "BUS-A"}, {Qt::Key_End, "PATCH"}};
    for (const auto& c : fx) {
        QTest::keyClick(controls.vsf, c.key);
        EXPECT_EQ(controls.vsfp->text(), c.text);
        EXPECT_EQ(cellText(main, 2, f1::FxMixColumn), c.text);
    }
    controls.vsf->setValue(25);
    EXPECT_EQ(controls.vsfp->text(), "75/25");
    EXPECT_EQ(cellText(main, 2, f1::FxMixColumn), "75/25");
    EXPECT_EQ(state().PartFxMix[2], 25);
}

TEST_F(PartWindowsTest, RestoreSendsOnlyTheSlidersThatChanged) {
    f1& main = open();
    velmora::pcnt& controls = openControls(main, 4);
    takeReceived();
    QTest::keyClick(controls.vsv, Qt::Key_Down);
    QTest::keyClick(controls.vsy, Qt::Key_Up);
    EXPECT_EQ(cellText(main, 4, f1::VolColumn), "89");
    EXPECT_EQ(cellText(main, 4, f1::DelayColumn), "101");
    takeReceived();
    QTest::mouseClick(controls.SSCommand1, Qt::LeftButton);
    EXPECT_EQ(takeReceived(), (QList<QByteArray>{hexBytes("F0 42 30 28 41 38 00 2B 35 00 F7"),
                                                 hexBytes("F0 42 30 28 41 3D 00 39 30 00 F7"),
                                                 hexBytes("F0 42 30 28 41 38 00 2B 35 00 F7"),
                                                 hexBytes("F0 42 30 28 41 46 00 31 30 30 00 F7")}));
    EXPECT_EQ(cellText(main, 4, f1::VolColumn), "90");

    // Dragging the volume unticks the part's mute box; Exit unloads the window.
    state().partmute[4] = true;
    velmora::stateChanges().changed(velmora::StateChange::Performance);
    ASSERT_TRUE(main.partmute[4]->isChecked());
    controls.vsv->setSliderDown(true);
    controls.vsv->setSliderPosition(70);
    EXPECT_FALSE(main.partmute[4]->isChecked());
    controls.vsv->setSliderDown(false);
    EXPECT_EQ(controls.vsvp->text(), "70");
    EXPECT_EQ(state().PartVolume[4], 70);
    EXPECT_TRUE(velmora::forms().pcnt.isLoaded());
    QTest::mouseClick(controls.Coxx, Qt::LeftButton);
    EXPECT_FALSE(velmora::forms().pcnt.isLoaded());
}

TEST_F(PartWindowsTest, PartControlsScreenshot) {
    f1& main = open();
    velmora::pcnt& controls = openControls(main, 0);
    testsupport::expectPicture(&controls, screenshotPath("pcnt.png"),
                               {" Volume", "FX Mix", "90", "50/50", "-3", "100"});
    EXPECT_EQ(testsupport::cutOrCoveredTexts(&controls), QStringList{});
}

class KeyboardZonesTest : public PartWindowsTest {
protected:
    velmora::zon& openZones(f1& main) {
        QTest::mouseClick(main.SSCommand1, Qt::LeftButton);
        velmora::zon& zones = *velmora::forms().zon.get();
        learningTimer.hold(zones.Timer1);
        testsupport::activateAndWait(&zones);
        return zones;
    }
    // The learning timer, ticked by hand only.
    testsupport::HandTickedTimers learningTimer;
    // Pixel x on a key strip whose twips give `key`: (x * 15 + 60 - 60) / 40.
    static QPoint stripPoint(int x) { return QPoint(x, 8); }
};

TEST_F(KeyboardZonesTest, DraggedEndsStayInOrderAndTheReleaseSendsTheNearestKey) {
    f1& main = open();
    velmora::zon& zones = openZones(main);
    EXPECT_TRUE(takeReceived().isEmpty()) << "opening sends nothing";
    EXPECT_EQ(zones.bp[2]->text(), "A#-1"); // key 10 names note 22
    EXPECT_EQ(zones.tp[2]->text(), "E2");   // key 40 names note 52

    // The left end dragged past the right end (key 40) stops there.
    velmora::ZoneKeyStrip* strip = zones.imk[2];
    QTest::mousePress(strip, Qt::LeftButton, {}, stripPoint(40));
    QTest::mouseMove(strip, stripPoint(200));
    EXPECT_EQ(state().PartKeyLow[2], 40.0f);
    EXPECT_TRUE(takeReceived().isEmpty()) << "nothing is sent while dragging";
    // Key 10.5 at x = 28 rounds half to even, to 10: the key the part has, so nothing is sent and
    // the zone goes back to the whole key.
    QTest::mouseMove(strip, stripPoint(28));
    EXPECT_EQ(state().PartKeyLow[2], 10.5f);
    QTest::mouseRelease(strip, Qt::LeftButton, {}, stripPoint(28));
    EXPECT_EQ(zones.ZoneSelectedPart, 2);
    EXPECT_TRUE(takeReceived().isEmpty());
    EXPECT_EQ(state().PartKeyLow[2], 10.0f);
    // Key 12.375 at x = 33 rounds to 12, which is sent.
    QTest::mousePress(strip, Qt::LeftButton, {}, stripPoint(33));
    QTest::mouseRelease(strip, Qt::LeftButton, {}, stripPoint(33));
    EXPECT_EQ(takeReceived(), (QList<QByteArray>{hexBytes("F0 42 30 28 41 38 00 2B 33 00 F7"),
                                                 hexBytes("F0 42 30 28 41 3F 00 31 32 00 F7")}));
    EXPECT_EQ(state().PartKeyLow[2], 12.0f);

    // The right end is not dragged below the left one, nor beyond x 5080 twips (key 125.5, which
    // rounds to the even 126).
    QTest::mousePress(strip, Qt::RightButton, {}, stripPoint(1));
    EXPECT_EQ(state().PartKeyHigh[2], 12.0f);
    QTest::mouseMove(strip, stripPoint(346));
    EXPECT_EQ(state().PartKeyHigh[2], 125.5f);
    QTest::mouseRelease(strip, Qt::RightButton, {}, stripPoint(346));
    EXPECT_EQ(takeReceived(), (QList<QByteArray>{hexBytes("F0 42 30 28 41 38 00 2B 33 00 F7"),
                                                 hexBytes("F0 42 30 28 41 40 00 31 32 36 00 F7")}));

    // The bottom bar pushed above the top key raises it without sending the top key.
    zones.vbs->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(takeReceived(), (QList<QByteArray>{hexBytes("F0 42 30 28 41 38 00 2B 33 00 F7"),
                                                 hexBytes("F0 42 30 28 41 3F 00 31 32 37 00 F7")}));
    EXPECT_EQ(state().PartKeyHigh[2], 127.0f);
    EXPECT_EQ(state().PartKeyLow[2], 127.0f);
    EXPECT_EQ(zones.tp[2]->text(), zones.bp[2]->text());
}

TEST_F(KeyboardZonesTest, AClickedPanelLearnsTheNextNoteOnOnly) {
    std::shared_ptr<MidiioLib::VirtualMidiDevice> keyboard;
    f1& main = open(&keyboard);
    const auto play = [&](QByteArray message) {
        keyboard->sendToProgram(message);
        testsupport::drainEvents();
    };
    play(QByteArray::fromHex("903270")); // note 50 before the window opens
    velmora::zon& zones = openZones(main);
    zones.Timer1Timer();
    EXPECT_TRUE(takeReceived().isEmpty()) << "activating takes no note played before";

    QTest::mouseClick(zones.bp[4], Qt::LeftButton);
    EXPECT_EQ(zones.ZoneLearnTarget, 4);
    play(QByteArray::fromHex("903070"));
    zones.Timer1Timer();
    EXPECT_EQ(takeReceived(), (QList<QByteArray>{hexBytes("F0 42 30 28 41 38 00 2B 35 00 F7"),
                                                 hexBytes("F0 42 30 28 41 3F 00 34 38 00 F7")}));
    play(QByteArray::fromHex("903070"));
    zones.Timer1Timer();
    EXPECT_TRUE(takeReceived().isEmpty()) << "the same note again";
    EXPECT_EQ(zones.bp[4]->text(), "C3");
    const QByteArray ignored[] = {QByteArray::fromHex("903000"), QByteArray::fromHex("B00140"),
                                  QByteArray::fromHex("907B40"), QByteArray::fromHex("803C40")};
    for (const QByteArray& message : ignored) {
        play(message);
        zones.Timer1Timer();
        EXPECT_TRUE(takeReceived().isEmpty()) << message.toHex().toStdString();
    }
    // The top panel of part 1: the next note sets the top key.
    QTest::mouseClick(zones.tp[0], Qt::LeftButton);
    play(QByteArray::fromHex("904870"));
    zones.Timer1Timer();
    EXPECT_EQ(takeReceived(), (QList<QByteArray>{hexBytes("F0 42 30 28 41 38 00 2B 31 00 F7"),
                                                 hexBytes("F0 42 30 28 41 40 00 37 32 00 F7")}));
    EXPECT_EQ(zones.tp[0]->text(), "C5");
    EXPECT_TRUE(zones.Timer1->isActive());

    testsupport::expectPicture(&zones, screenshotPath("zon.png"), {"C5", "E2", "C3", "A#-1"});
    EXPECT_EQ(testsupport::cutOrCoveredTexts(&zones), QStringList{});
    QTest::mouseClick(zones.cex, Qt::LeftButton);
    EXPECT_TRUE(zones.isHidden());
    EXPECT_TRUE(velmora::forms().zon.isLoaded()) << "Exit hides the window";
}

// The two bars serve every row: moved to a row they stand on its keys, so an arrow step, a drag
// or a learned key that differs from what that row shows reaches the synthesizer.
TEST_F(KeyboardZonesTest, TheBarsTakeTheKeysOfTheRowTheyMoveTo) {
    std::shared_ptr<MidiioLib::VirtualMidiDevice> keyboard;
    f1& main = open(&keyboard);
    state().PartKeyLow[4] = 40;
    state().PartKeyHigh[4] = 60;
    state().PartKeyHigh[5] = 60;
    velmora::zon& zones = openZones(main);
    zones.Timer1Timer();
    takeReceived();

    // Part 5 chosen, one arrow step up from its bottom key 40.
    QTest::mouseClick(zones.bp[4], Qt::LeftButton);
    testsupport::clickArrow(zones.vbs, QStyle::SC_ScrollBarAddLine);
    EXPECT_EQ(takeReceived(), (QList<QByteArray>{hexBytes("F0 42 30 28 41 38 00 2B 35 00 F7"),
                                                 hexBytes("F0 42 30 28 41 3F 00 34 31 00 F7")}));
    testsupport::clickArrow(zones.vbs, QStyle::SC_ScrollBarAddLine);
    takeReceived();
    EXPECT_EQ(zones.vbs->value(), 42);

    // Part 6's bottom key dragged from 10 to 42, the value the bar had on part 5's row.
    QTest::mousePress(zones.imk[5], Qt::LeftButton, {}, stripPoint(20));
    QTest::mouseMove(zones.imk[5], stripPoint(112));
    QTest::mouseRelease(zones.imk[5], Qt::LeftButton, {}, stripPoint(112));
    EXPECT_EQ(takeReceived(), (QList<QByteArray>{hexBytes("F0 42 30 28 41 38 00 2B 36 00 F7"),
                                                 hexBytes("F0 42 30 28 41 3F 00 34 32 00 F7")}));
    EXPECT_EQ(zones.bp[5]->text(), zones.bp[4]->text());

    // Part 7's bottom key (10) learned as 42 from the external keyboard.
    QTest::mouseClick(zones.bp[6], Qt::LeftButton);
    keyboard->sendToProgram(QByteArray::fromHex("902a70"));
    testsupport::drainEvents();
    zones.Timer1Timer();
    EXPECT_EQ(takeReceived(), (QList<QByteArray>{hexBytes("F0 42 30 28 41 38 00 2B 37 00 F7"),
                                                 hexBytes("F0 42 30 28 41 3F 00 34 32 00 F7")}));
    EXPECT_EQ(state().PartKeyLow[6], 42.0f);

    // A drag released on the key the row already has sends nothing and leaves no fraction.
    // (The top key followed the bottom one up to 42.)
    QTest::mousePress(zones.imk[6], Qt::RightButton, {}, stripPoint(113)); // key 42.375
    EXPECT_EQ(state().PartKeyHigh[6], 42.375f);
    QTest::mouseRelease(zones.imk[6], Qt::RightButton, {}, stripPoint(113));
    EXPECT_TRUE(takeReceived().isEmpty());
    EXPECT_EQ(state().PartKeyHigh[6], 42.0f);
}

TEST_F(PartWindowsTest, VelocityZonesKeepTheBottomBelowTheTopAndSendOneString) {
    f1& main = open();
    QTest::mouseClick(main.SSCommand2, Qt::LeftButton);
    velmora::v1& zones = *velmora::forms().v1.get();
    testsupport::activateAndWait(&zones);
    EXPECT_TRUE(takeReceived().isEmpty()) << "opening sends nothing";
    EXPECT_EQ(zones.vzh[0]->value(), 27);
    EXPECT_EQ(zones.vzl[0]->value(), 107);
    EXPECT_EQ(zones.lineTop(0), 2640 - 100 * 20);
    EXPECT_EQ(zones.lineBottom(0), 2640 - 20 * 20);

    // The top bar of part 1 dragged to velocity 7, below the bottom (20): it comes back to 20.
    zones.vzh[0]->triggerAction(QAbstractSlider::SliderToMaximum);
    const QByteArray handed = velmora::ports().moutc.lastSysex();
    EXPECT_EQ(handed, hexBytes("F0 42 30 28 41 38 00 2B 31 00 F7 F0 42 30 28 41 42 00 32 30 00 F7"));
    EXPECT_EQ(takeReceived(), (QList<QByteArray>{hexBytes("F0 42 30 28 41 38 00 2B 31 00 F7"),
                                                 hexBytes("F0 42 30 28 41 42 00 32 30 00 F7")}));
    EXPECT_EQ(zones.vzh[0]->value(), 107);
    EXPECT_EQ(zones.lvh[0]->text(), "20");
    EXPECT_EQ(state().PartVelocityHigh[0], 20);

    // The bottom of part 8 one step up: parameter 65 with the new text.
    zones.vzl[7]->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(takeReceived(), (QList<QByteArray>{hexBytes("F0 42 30 28 41 38 00 2B 38 00 F7"),
                                                 hexBytes("F0 42 30 28 41 41 00 32 31 00 F7")}));
    EXPECT_EQ(zones.lineBottom(7), 2640 - 21 * 20);

    testsupport::expectPicture(&zones, screenshotPath("v1.png"), {"20", "21", "100"});
    EXPECT_EQ(testsupport::cutOrCoveredTexts(&zones), QStringList{});
    QTest::mouseClick(zones.cex, Qt::LeftButton);
    EXPECT_FALSE(velmora::forms().v1.isLoaded());
}

TEST(KeyRounding, HalvesGoToTheEvenKey) {
    const struct {
        double key;
        int nearest;
    } cases[] = {{10.5, 10}, {11.5, 12}, {0.5, 0}, {10.49, 10}, {10.51, 11}, {127.0, 127}};
    for (const auto& c : cases)
        EXPECT_EQ(velmora::nearestKey(c.key), c.nearest) << c.key;
}

} // namespace
