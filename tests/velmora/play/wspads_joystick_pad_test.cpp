#include "platform/joystick/Joystick.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/HexBytes.h"
#include "support/velmora/VelmoraFixture.h"
#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/play/JoystickPadWindow.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QSlider>
#include <QTest>
#include <fcntl.h>
#include <functional>
#include <linux/joystick.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::processEventsUntil;
using Messages = QList<QByteArray>;

using testsupport::bytes;

// Play channel 3 (status nibble 2); pad 0 sends LM 1 and RM 10, pad 1 LM 11 and RM 7.
class PadTest : public testsupport::VelmoraFixture {
protected:
    void SetUp() override {
        VelmoraFixture::SetUp();
        synth = addSynth();
        velmora::VelmoraState& s = velmora::state();
        s.MidiOutSelection = 1;
        s.PlayChannel = 2;
        s.PadLeftController = {1, 11};
        s.PadRightController = {10, 7};
        velmora::forms().md.get();
        ASSERT_EQ(synth->openOutputCount(), 1);
    }

    Messages sent() const { return synth->received(); }

    // The pointer on the pad picture, at `pixels` in the picture, as the window system reports it.
    static void mouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
                      QPointF pixels) {
        QMouseEvent event(type, pixels, widget->mapToGlobal(pixels), button, held, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
    static void moveOn(velmora::JoystickPadWindow* pad, Qt::MouseButtons held, QPointF pixels) {
        mouse(pad->Image1, QEvent::MouseMove, Qt::NoButton, held, pixels);
    }
    static void releaseOn(velmora::JoystickPadWindow* pad, Qt::MouseButton button, Qt::MouseButtons stillHeld,
                          QPointF pixels) {
        mouse(pad->Image1, QEvent::MouseButtonRelease, button, stillHeld, pixels);
    }

    std::shared_ptr<MidiioLib::VirtualMidiDevice> synth;
};

TEST_F(PadTest, LeftDragStraightUpSendsTheLmControllerRisingFrom0To127) {
    velmora::jsk* pad = velmora::forms().jsk.get();
    velmora::state().PadValueX[0] = 33;
    // Picture rows from the pad's bottom edge to its top; rows 147 .. 150 lie in the strip below the
    // pad square and send nothing.
    for (int row = 150; row >= 1; --row)
        moveOn(pad, Qt::LeftButton, QPointF(50, row));

    const Messages wire = sent();
    ASSERT_EQ(wire.size(), 146);
    EXPECT_EQ(wire.first(), bytes({0xB2, 1, 0}));
    EXPECT_EQ(wire.last(), bytes({0xB2, 1, 127}));
    int previous = 0;
    for (const QByteArray& message : wire) {
        ASSERT_EQ(message.left(2), bytes({0xB2, 1}));
        EXPECT_GE(message.at(2), previous);
        previous = message.at(2);
    }
    // The horizontal value is neither changed nor sent.
    EXPECT_EQ(velmora::state().PadValueX[0], 33);
    EXPECT_EQ(velmora::state().PadValueY[0], 127);
    EXPECT_EQ(pad->jop->text(), "33/127");
    // The red bar rises at the pointer from the bottom to the pointer.
    EXPECT_EQ(pad->Image1->lh.p1(), QPointF(50 * 15, 2565));
    EXPECT_NEAR(pad->Image1->lh.p2().y(), 15 / 0.8540148, 1e-9);
}

// Positions in pad units straight into the move handler: the value formula, its bounds and the
// edges of the pad square.
struct MoveCase {
    const char* name;
    Qt::MouseButtons held;
    double x, y;
    Messages expected;
    int valueX, valueY; // after the move; both start at 5
};

class PadMoves : public PadTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(PadMoves, SendsThePartsControllers) {
    const MoveCase& c = GetParam();
    velmora::state().PadValueX[1] = 5;
    velmora::state().PadValueY[1] = 5;
    velmora::forms().jsk2->PadMouseMove(c.held, c.x, c.y);
    EXPECT_EQ(sent(), c.expected);
    EXPECT_EQ(velmora::state().PadValueX[1], c.valueX);
    EXPECT_EQ(velmora::state().PadValueY[1], c.valueY);
}

INSTANTIATE_TEST_SUITE_P(
    Pad2, PadMoves,
    ::testing::Values(
        // Both buttons: RM (controller 7) with x first, then LM (controller 11) with y.
        MoveCase{"BothButtonsRmFirst",
                 Qt::LeftButton | Qt::RightButton,
                 1000,
                 1000,
                 {bytes({0xB2, 7, 50}), bytes({0xB2, 11, 78})},
                 50,
                 78},
        MoveCase{"RightAlone", Qt::RightButton, 2009.4, 10, {bytes({0xB2, 7, 100})}, 100, 5},
        // Rounded to whole units before the steps are counted: 2,019.5 is 2,020, step 101.
        MoveCase{"RightRoundsBeforeCounting", Qt::RightButton, 2019.5, 10, {bytes({0xB2, 7, 101})}, 101, 5},
        MoveCase{"LeftAlone", Qt::LeftButton, 2000, 2545, {bytes({0xB2, 11, 1})}, 5, 1},
        // A pointer finer than whole units close to the edges would give 128: held at 127.
        MoveCase{"FinePointerAtTheFarEdges",
                 Qt::LeftButton | Qt::RightButton,
                 2564.9,
                 0.2,
                 {bytes({0xB2, 7, 127}), bytes({0xB2, 11, 127})},
                 127,
                 127},
        // Outside the open square, and other sets of buttons: nothing.
        MoveCase{"OnTheLeftEdge", Qt::RightButton, 0, 100, {}, 5, 5},
        MoveCase{"RightOfThePad", Qt::RightButton, 2565, 100, {}, 5, 5},
        MoveCase{"BottomStrip", Qt::LeftButton, 100, 2565, {}, 5, 5},
        MoveCase{"BelowThePicture", Qt::LeftButton, 100, 3000, {}, 5, 5},
        MoveCase{"NoButton", Qt::NoButton, 100, 100, {}, 5, 5},
        MoveCase{"MiddleButton", Qt::MiddleButton, 100, 100, {}, 5, 5},
        MoveCase{"LeftAndMiddle", Qt::LeftButton | Qt::MiddleButton, 100, 100, {}, 5, 5}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

TEST_F(PadTest, EveryMoveSendsEvenWhenTheValueStaysTheSame) {
    velmora::jsk* pad = velmora::forms().jsk.get();
    moveOn(pad, Qt::RightButton, QPointF(40, 20));
    moveOn(pad, Qt::RightButton, QPointF(40.5, 20));
    EXPECT_EQ(sent(), (Messages{bytes({0xB2, 10, 30}), bytes({0xB2, 10, 30})}));
}

TEST_F(PadTest, ReleasingOneButtonAfterABothButtonDragResetsOnlyItsAxis) {
    velmora::jsk* pad = velmora::forms().jsk.get();
    const QPointF at(100, 50); // x 1,500 units, y about 878
    moveOn(pad, Qt::LeftButton | Qt::RightButton, at);
    ASSERT_EQ(sent(), (Messages{bytes({0xB2, 10, 75}), bytes({0xB2, 1, 84})}));
    synth->clearReceived();

    releaseOn(pad, Qt::RightButton, Qt::LeftButton, at);
    EXPECT_EQ(sent(), Messages{bytes({0xB2, 10, 0})});
    EXPECT_EQ(pad->jop->text(), "0/84");
    EXPECT_EQ(pad->Image1->lv, QLineF(0, 0, 0, 0));
    EXPECT_EQ(pad->Image1->lh.p1().x(), 1500); // the red bar stays

    releaseOn(pad, Qt::LeftButton, Qt::NoButton, at);
    EXPECT_EQ(sent(), (Messages{bytes({0xB2, 10, 0}), bytes({0xB2, 1, 0})}));
    EXPECT_EQ(pad->jop->text(), "0/0");
    EXPECT_EQ(pad->Image1->lh, QLineF(0, 2565, 0, 2565));
    EXPECT_EQ(velmora::state().PadValueX[0], 0);
    EXPECT_EQ(velmora::state().PadValueY[0], 0);
}

TEST_F(PadTest, WithAutoResetOffAReleaseSendsNothingAndTheBarsStay) {
    velmora::state().PadAutoResetOff[0] = 1;
    velmora::jsk* pad = velmora::forms().jsk.get();
    moveOn(pad, Qt::LeftButton | Qt::RightButton, QPointF(100, 50));
    const QLineF vertical = pad->Image1->lh;
    const QLineF horizontal = pad->Image1->lv;
    synth->clearReceived();

    releaseOn(pad, Qt::RightButton, Qt::LeftButton, QPointF(100, 50));
    releaseOn(pad, Qt::LeftButton, Qt::NoButton, QPointF(100, 50));
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(pad->jop->text(), "75/84");
    EXPECT_EQ(pad->Image1->lh, vertical);
    EXPECT_EQ(pad->Image1->lv, horizontal);
    EXPECT_EQ(velmora::state().PadValueX[0], 75);
}

TEST_F(PadTest, AReleaseSetsThePadsControlsInTheControllerWindowTo0WithoutSendingFromThere) {
    velmora::joys* controllers = velmora::forms().joys.get();
    controllers->hide(); // loaded, as after its own showing; it may not be on screen
    velmora::VelmoraState& s = velmora::state();
    s.PlayChannel = 2;
    s.PadLeftController = {1, 11};
    s.PadRightController = {10, 7};
    for (int pad = 0; pad < 2; ++pad) {
        controllers->vsaa[pad]->setValue(90);
        controllers->vsbb[pad]->setValue(91);
        controllers->sva[pad]->setText("90");
        controllers->svb[pad]->setText("91");
    }
    synth->clearReceived();

    velmora::forms().jsk2->PadMouseUp(Qt::MiddleButton);
    // Both axes of the second pad, nothing of the first; a middle button sends nothing.
    EXPECT_EQ(controllers->vsaa[1]->value(), 0);
    EXPECT_EQ(controllers->vsbb[1]->value(), 0);
    EXPECT_EQ(controllers->sva[1]->text(), "0");
    EXPECT_EQ(controllers->svb[1]->text(), "0");
    EXPECT_EQ(controllers->vsaa[0]->value(), 90);
    EXPECT_EQ(controllers->sva[0]->text(), "90");
    EXPECT_EQ(velmora::forms().jsk2->jop->text(), "0/0");
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(PadTest, AReleaseWhileTheControllerWindowIsClosedLeavesItClosed) {
    velmora::jsk* pad = velmora::forms().jsk.get();
    moveOn(pad, Qt::LeftButton, QPointF(10, 10));
    synth->clearReceived();
    releaseOn(pad, Qt::LeftButton, Qt::NoButton, QPointF(10, 10));
    EXPECT_EQ(sent(), Messages{bytes({0xB2, 1, 0})});
    EXPECT_FALSE(velmora::forms().joys.isLoaded());
}

TEST_F(PadTest, PitchBendSpringsBackToTheCentreAndAfterTouchTo0) {
    velmora::jsk2* pad = velmora::forms().jsk2.get();
    pad->show();
    ASSERT_EQ(pad->vsph->value(), 64);
    ASSERT_EQ(pad->vsaf->value(), 0);

    // A press in the upper part of the groove moves the slider up by a page.
    QTest::mousePress(pad->vsph, Qt::LeftButton, {}, QPoint(pad->vsph->width() / 2, 3));
    const int bent = pad->vsph->value();
    ASSERT_GT(bent, 64);
    EXPECT_TRUE(pad->Label1->isVisible());
    EXPECT_EQ(pad->Label1->text(), "Pitch Bend");
    EXPECT_EQ(pad->Label2->text(), QString::number(bent));
    QTest::mouseRelease(pad->vsph, Qt::LeftButton, {}, QPoint(pad->vsph->width() / 2, 3));
    EXPECT_EQ(sent(), (Messages{bytes({0xE2, 0, bent}), bytes({0xE2, 0, 0x40})}));
    EXPECT_EQ(pad->vsph->value(), 64);
    EXPECT_FALSE(pad->Label1->isVisible());
    EXPECT_FALSE(pad->Label2->isVisible());

    synth->clearReceived();
    QTest::mousePress(pad->vsaf, Qt::LeftButton, {}, QPoint(pad->vsaf->width() / 2, 3));
    const int pressure = pad->vsaf->value();
    ASSERT_GT(pressure, 0);
    EXPECT_EQ(pad->Label1->text(), "After Touch");
    QTest::mouseRelease(pad->vsaf, Qt::LeftButton, {}, QPoint(pad->vsaf->width() / 2, 3));
    EXPECT_EQ(sent(), (Messages{bytes({0xD2, pressure, 0}), bytes({0xD2, 0, 0})}));
    EXPECT_EQ(pad->vsaf->value(), 0);
}

TEST_F(PadTest, ReleasingPitchBendSendsTheCentreEvenWhenAlreadyThere) {
    velmora::jsk* pad = velmora::forms().jsk.get();
    pad->show();
    const QPoint bottom(pad->vsph->width() / 2, pad->vsph->height() - 3);
    // Dragging the thumb away and back, as the slider reports it.
    pad->vsph->setSliderDown(true);
    pad->vsph->setSliderPosition(100);
    pad->vsph->setSliderPosition(64);
    pad->vsph->setSliderDown(false);
    pad->PitchBendReleased();
    EXPECT_EQ(sent(), (Messages{bytes({0xE2, 0, 100}), bytes({0xE2, 0, 64}), bytes({0xE2, 0, 64})}));
    // The wheel does not bend: nothing would spring it back.
    synth->clearReceived();
    QWheelEvent wheel(QPointF(bottom), pad->vsph->mapToGlobal(QPointF(bottom)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(pad->vsph, &wheel);
    EXPECT_EQ(pad->vsph->value(), 64);
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(PadTest, TheTwoPadsStayOnTopWithTheirCaptions) {
    struct Expected {
        velmora::JoystickPadWindow* window;
        const char* caption;
        int pad;
        bool joystick;
    };
    for (const Expected& e : {Expected{velmora::forms().jsk.get(), "Joystick 1", 0, true},
                              Expected{velmora::forms().jsk2.get(), "Joystick 2", 1, false}}) {
        SCOPED_TRACE(e.caption);
        EXPECT_EQ(e.window->windowTitle(), e.caption);
        EXPECT_EQ(e.window->pad(), e.pad);
        EXPECT_TRUE(e.window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_FALSE(e.window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(e.window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_EQ(e.window->jys != nullptr, e.joystick);
        EXPECT_EQ(e.window->jop->text(), "0/0");
    }
}

// The PC joystick on a device file the test writes the driver's records into.
class PadJoystickTest : public PadTest {
protected:
    void SetUp() override {
        PadTest::SetUp();
        devicePath = home.filePath("js0");
        ASSERT_EQ(::mkfifo(QFile::encodeName(devicePath).constData(), 0600), 0);
        qputenv("VELMORA_JOYSTICK", QFile::encodeName(devicePath));
    }
    void TearDown() override {
        if (writer >= 0) ::close(writer);
        PadTest::TearDown();
        qunsetenv("VELMORA_JOYSTICK");
    }

    velmora::jsk* openPad() {
        velmora::state().PcJoystickActive = 1;
        velmora::jsk* pad = velmora::forms().jsk.get();
        EXPECT_TRUE(pad->jys->enabled());
        writer = ::open(QFile::encodeName(devicePath).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        EXPECT_GE(writer, 0);
        return pad;
    }

    static QByteArray record(quint8 type, quint8 number, qint16 value) {
        js_event event{};
        event.value = value;
        event.type = type;
        event.number = number;
        return QByteArray(reinterpret_cast<const char*>(&event), sizeof event);
    }
    static QByteArray press(quint8 button) { return record(JS_EVENT_BUTTON, button, 1); }
    static QByteArray release(quint8 button) { return record(JS_EVENT_BUTTON, button, 0); }
    static QByteArray axis(quint8 number, qint16 value) { return record(JS_EVENT_AXIS, number, value); }

    // Writes records and handles events until `count` messages have gone out.
    void feed(const QByteArray& records, int count) {
        ASSERT_EQ(::write(writer, records.constData(), records.size()), records.size());
        ASSERT_TRUE(processEventsUntil([&] { return sent().size() >= count; }))
            << "sent " << sent().size() << " of " << count;
    }

    QString devicePath;
    int writer = -1;
};

TEST_F(PadJoystickTest, FirstButtonSpansTheWholeTravelAndItsReleaseResetsBothAxes) {
    velmora::jsk* pad = openPad();
    // Far right at the centre height, then pushed fully forward; the device's y grows downward.
    feed(press(0) + axis(0, 32767) + axis(1, -32767), 4);
    EXPECT_EQ(sent(), (Messages{bytes({0xB2, 10, 127}), bytes({0xB2, 1, 63}), bytes({0xB2, 10, 127}),
                                bytes({0xB2, 1, 127})}));
    EXPECT_EQ(pad->jop->text(), "127/127");
    EXPECT_EQ(pad->Image1->lv, QLineF(0, 2565 - 2540, 2540, 2565 - 2540));
    EXPECT_EQ(pad->JoystickButton, 1);

    synth->clearReceived();
    feed(release(0), 2);
    EXPECT_EQ(sent(), (Messages{bytes({0xB2, 10, 0}), bytes({0xB2, 1, 0})}));
    EXPECT_EQ(pad->JoystickButton, 0);
    EXPECT_EQ(pad->jop->text(), "0/0");
    EXPECT_EQ(velmora::state().PadValueX[0], 0);
}

TEST_F(PadJoystickTest, SecondButtonWorksOnlyInTheUpperRightQuarter) {
    openPad();
    // Left of the centre, or right of it but pulled back: nothing. The far upper right corner gives
    // 127 on both axes, just right of the centre at the far top 0 and 127, just right of and above
    // the centre 0 on both.
    feed(press(1) + axis(0, -100) + axis(1, -32767) + axis(0, 32767) + axis(1, 200) + axis(0, 1) +
             axis(1, -32767) + axis(1, -1),
         6);
    EXPECT_EQ(sent(), (Messages{bytes({0xB2, 10, 127}), bytes({0xB2, 1, 127}), bytes({0xB2, 10, 0}),
                                bytes({0xB2, 1, 127}), bytes({0xB2, 10, 0}), bytes({0xB2, 1, 0})}));
}

TEST_F(PadJoystickTest, NoButtonHeldMovesNothingAndAutoResetOffKeepsTheValues) {
    velmora::jsk* pad = openPad();
    velmora::state().PadAutoResetOff[0] = 1;
    feed(axis(0, 32767) + press(0) + axis(1, 32767), 2);
    EXPECT_EQ(sent(), (Messages{bytes({0xB2, 10, 127}), bytes({0xB2, 1, 0})}));
    ASSERT_EQ(::write(writer, release(0).constData(), 8), 8);
    ASSERT_TRUE(processEventsUntil([&] { return pad->JoystickButton == 0; }));
    EXPECT_EQ(sent().size(), 2);
    EXPECT_EQ(pad->jop->text(), "127/0");
}

TEST_F(PadJoystickTest, OnlyTheSwitchInTheControllerWindowTurnsItOnAndClosingTurnsItOff) {
    velmora::state().PcJoystickActive = 0;
    EXPECT_FALSE(velmora::forms().jsk->jys->enabled());
    EXPECT_TRUE(velmora::forms().jsk->jys->isAvailable());
    velmora::forms().jsk.unload();
    testsupport::processPendingEvents();

    velmora::jsk* pad = openPad();
    JoystkLib::Joystk* stick = pad->jys;
    velmora::forms().jsk.unload();
    EXPECT_FALSE(stick->enabled()); // still there until the event loop destroys the window
}

TEST_F(PadJoystickTest, WithoutADeviceTheSwitchIsUnavailable) {
    qputenv("VELMORA_JOYSTICK", QFile::encodeName(home.filePath("js7")));
    velmora::state().PcJoystickActive = 1;
    velmora::jsk* pad = velmora::forms().jsk.get();
    EXPECT_FALSE(pad->jys->isAvailable());
    EXPECT_FALSE(pad->jys->enabled());
    // The mouse works as ever.
    pad->PadMouseMove(Qt::RightButton, 200, 200);
    EXPECT_EQ(sent(), Messages{bytes({0xB2, 10, 10})});
}

} // namespace

namespace {

// The pads and the mixer play from the computer keyboard like every window of the program.
class LiveToolKeys : public PadTest {};

TEST_F(LiveToolKeys, KeysPlayNotesOnThePlayChannel) {
    velmora::VelmoraState& s = velmora::state();
    s.PlayVelocity = 100;
    s.PlayBaseNote = 48;
    const std::vector<std::pair<const char*, std::function<QWidget*()>>> windows{
        {"Joystick 1", [] { return velmora::forms().jsk->Image1; }},
        {"Joystick 2", [] { return velmora::forms().jsk2->vsph; }},
        {"Mixer", [] { return velmora::forms().micc->vs[0]; }}};
    for (const auto& [name, target] : windows) {
        SCOPED_TRACE(name);
        synth->clearReceived();
        QWidget* widget = target();
        widget->window()->show();
        QTest::keyPress(widget, Qt::Key_V);
        EXPECT_EQ(sent(), Messages{bytes({0x92, 0x34, 0x64})});
        QTest::keyRelease(widget, Qt::Key_V);
        EXPECT_EQ(sent().size(), 2);
    }
}

} // namespace
