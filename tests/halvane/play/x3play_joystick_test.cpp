#include "halvane/play/JoystickWindow.h"

#include "platform/joystick/Joystick.h"
#include "halvane/play/x3play_fixture.h"
#include "support/common/ScrollBarClicks.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QWheelEvent>
#include <fcntl.h>
#include <linux/joystick.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using halvane::state;
using halvane::X3PadLine;
using x3play::hexList;

// A line is x1, y1, x2, y2 in pad units. lh stands upright at the pointer's X, from the bottom at
// 2560 up to the pointer; at rest it shrinks to a point in the lower left corner.
const X3PadLine VerticalAtRest{0, 2560, 0, 2560};
// lv runs level from the left edge to the pointer, at the pointer's Y; at rest it is a point at
// the origin, not at the bottom like lh.
const X3PadLine HorizontalAtRest{0, 0, 0, 0};

// Keeps the device path, which is shared by the whole program, inside the test's home folder and
// puts the usual path back afterwards, so that a real joystick on the machine cannot disturb a
// test.
class X3JoystickWindow : public x3play::X3PlayTest {
protected:
    void SetUp() override {
        x3play::X3PlayTest::SetUp();
        // No joystick unless a test makes one.
        halvane::X3JoystickDevicePath() = home.filePath(QStringLiteral("no-joystick"));
    }
    void TearDown() override {
        // -1 means that no device is open for writing, as in the tests that never plug one in.
        if (writer >= 0) ::close(writer);
        x3play::X3PlayTest::TearDown();
        halvane::X3JoystickDevicePath() = QStringLiteral("/dev/input/js0");
    }

    halvane::jsk* window() { return halvane::forms().jsk.get(); }

    // A joystick device the test writes the driver's records into; the window switched to it.
    void plugJoystick() {
        const QString path = home.filePath(QStringLiteral("js0"));
        // A named pipe stands in for the device file: what is written at one end can be read by
        // the window as joystick records, and closing the writing end looks like pulling the plug.
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        halvane::X3JoystickDevicePath() = path;
        // The window has to open its reading end first. Opening a pipe for writing with O_NONBLOCK
        // fails while nobody reads it.
        window()->pcj_Click();
        ASSERT_EQ(window()->pcj->text(), "PC Joystick ON");
        writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(writer, 0);
    }
    // Writes one whole record and has the window read it at once, so that no test needs to wait
    // for the event loop. The time field stays 0.
    void feed(quint8 type, quint8 number, qint16 value) {
        js_event event{};
        event.value = value;
        event.type = type;
        event.number = number;
        ASSERT_EQ(::write(writer, &event, sizeof event), qsizetype(sizeof event));
        window()->jys->readAvailable();
    }

    int writer = -1;
};

TEST_F(X3JoystickWindow, LoadsWithTheDefaultControllersAndTheLinesAtRest) {
    halvane::jsk* w = window();
    EXPECT_EQ(w->windowTitle(), " Joystick Controls");
    EXPECT_EQ(state().X3JoystickXController, 7);
    EXPECT_EQ(state().X3JoystickYController, 10);
    EXPECT_EQ(w->conh->text(), " RM: 7:Volume");
    EXPECT_EQ(w->conv->text(), " LM: 10:Panpot");
    EXPECT_EQ(w->jop->text(), "0/0");
    EXPECT_EQ(w->pcj->text(), "PC Joystick OFF");
    EXPECT_EQ(w->lh, VerticalAtRest);
    EXPECT_EQ(w->lv, HorizontalAtRest);
    EXPECT_EQ(w->vsph->value(), 64);
    ASSERT_EQ(w->chan->count(), 16);
    EXPECT_EQ(w->chan->itemText(15), "Chan 16");
    // Loading sends nothing.
    EXPECT_EQ(sent(), QList<QByteArray>{});

    // Entry 0 is " None" and entries 1 to 99 are the controllers of the same number, so the list
    // index can serve as controller number. The name function also answers beyond the list, as for
    // 120.
    ASSERT_EQ(w->con->count(), 100);
    const std::pair<int, const char*> entries[] = {
        {0, " None"},
        {1, "1:Pitch Modulation"},
        {2, "2:VDF Modulation"},
        {3, "3:CC"},
        {6, "6:DataEntMSB"},
        {8, "8:Balance"},
        {11, "11:Expression"},
        {12, "12:Effect Cnt1"},
        {13, "13:Effect Cnt2"},
        {32, "32:BankSelLSB"},
        {64, "64:Damper Ped"},
        {91, "91:Effect1 ON/OFF"},
        {92, "92:Effect2 ON/OFF"},
        {99, "99:CC"},
    };
    for (const auto& [entry, text] : entries)
        EXPECT_EQ(w->con->itemText(entry), text) << entry;
    EXPECT_EQ(halvane::X3JoystickControllerName(120), "120:CC");
}

// The left button sends Y and moves lh, the right one sends X and moves lv; with both held X goes
// out first. The values fit steps of 20 with the rest dropped: X 1000 / 20 = 50, Y (2560 - 1560) /
// 20 = 50, and 2549 / 20 = 127. X 0, X 2550 and Y 2560 lie just outside the area, and a move there
// changes nothing.
TEST_F(X3JoystickWindow, ThePadSendsTheAxesOfTheButtonsHeld) {
    const Qt::MouseButtons both = Qt::LeftButton | Qt::RightButton;
    const struct {
        Qt::MouseButtons buttons;
        int x, y;
        const char* jop;
        QList<QByteArray> bytes;
        X3PadLine lh, lv;
    } cases[] = {
        {both,
         1000,
         1560,
         "50/50",
         hexList({"B00732", "B00A32"}),
         {1000, 2560, 1000, 1560},
         {0, 1560, 1000, 1560}},
        {Qt::LeftButton, 1000, 1560, "0/50", hexList({"B00A32"}), {1000, 2560, 1000, 1560}, HorizontalAtRest},
        {Qt::RightButton, 1000, 1560, "50/0", hexList({"B00732"}), VerticalAtRest, {0, 1560, 1000, 1560}},
        {both, 2549, 1, "127/127", hexList({"B0077F", "B00A7F"}), {2549, 2560, 2549, 1}, {0, 1, 2549, 1}},
        {both, 19, 2559, "0/0", hexList({"B00700", "B00A00"}), {19, 2560, 19, 2559}, {0, 2559, 19, 2559}},
        // Outside the working area, or without a button: nothing.
        {both, 0, 1000, "0/0", {}, VerticalAtRest, HorizontalAtRest},
        {both, 2550, 1000, "0/0", {}, VerticalAtRest, HorizontalAtRest},
        {both, 1000, 2560, "0/0", {}, VerticalAtRest, HorizontalAtRest},
        {Qt::NoButton, 1000, 1000, "0/0", {}, VerticalAtRest, HorizontalAtRest},
        {Qt::MiddleButton, 1000, 1000, "0/0", {}, VerticalAtRest, HorizontalAtRest},
    };
    halvane::jsk* w = window();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " buttons " << int(c.buttons));
        // Lines and text keep their last state when a move is ignored, so each case starts from
        // rest; otherwise the "nothing" cases would show what the case before them left.
        w->lh = VerticalAtRest;
        w->lv = HorizontalAtRest;
        w->jop->setText(QStringLiteral("0/0"));
        w->Picture1_MouseMove(c.buttons, c.x, c.y);
        EXPECT_EQ(w->jop->text(), c.jop);
        EXPECT_EQ(sent(), c.bytes);
        EXPECT_EQ(w->lh, c.lh);
        EXPECT_EQ(w->lv, c.lv);
    }
}

TEST_F(X3JoystickWindow, RealMouseMovesOnThePadArriveInTwips) {
    halvane::jsk* w = window();
    w->showForm();
    // Channel index 2 gives the status byte B2, which shows that the pad takes the channel from
    // the shared state.
    state().X3PlayChannel = 2;
    // Pixel (66, 104) is twip (990, 1560): X value 49, Y value 50.
    QTest::mousePress(w->Picture1, Qt::LeftButton, {}, QPoint(66, 104));
    // A twip is a fifteenth of a pixel here: 66 * 15 = 990 and 104 * 15 = 1560. With the left
    // button only Y goes out, 50 or hex 32, and the X side of the text stays 0.
    QTest::mouseMove(w->Picture1, QPoint(66, 104));
    EXPECT_EQ(w->jop->text(), "0/50");
    EXPECT_EQ(sent(), hexList({"B20A32"}));
    QTest::mouseRelease(w->Picture1, Qt::LeftButton, {}, QPoint(66, 104));
}

TEST_F(X3JoystickWindow, ReleasingResetsOnlyWithAutoReset) {
    halvane::jsk* w = window();
    const Qt::MouseButtons both = Qt::LeftButton | Qt::RightButton;
    w->Picture1_MouseMove(both, 1000, 1560);
    sent();
    // Without auto reset, letting go sends nothing, and text and lines stay where the drag left
    // them.
    w->Picture1_MouseUp(Qt::LeftButton);
    EXPECT_EQ(sent(), QList<QByteArray>{});
    EXPECT_EQ(w->jop->text(), "50/50");
    EXPECT_EQ(w->lh, (X3PadLine{1000, 2560, 1000, 1560}));

    w->Jarx->setChecked(true);
    const struct {
        Qt::MouseButtons released;
        QList<QByteArray> bytes;
        X3PadLine lh, lv;
    } cases[] = {
        {both, hexList({"B00700", "B00A00"}), VerticalAtRest, HorizontalAtRest},
        {Qt::LeftButton, hexList({"B00A00"}), VerticalAtRest, {0, 1560, 1000, 1560}},
        {Qt::RightButton, hexList({"B00700"}), {1000, 2560, 1000, 1560}, HorizontalAtRest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.released));
        w->Picture1_MouseMove(both, 1000, 1560);
        sent();
        w->Picture1_MouseUp(c.released);
        EXPECT_EQ(w->jop->text(), "0/0");
        EXPECT_EQ(sent(), c.bytes);
        EXPECT_EQ(w->lh, c.lh);
        EXPECT_EQ(w->lv, c.lv);
    }
}

// The play channel changed while the pad is held: the drag and its spring back stay on the channel
// the drag started on; the next drag goes to the new one.
TEST_F(X3JoystickWindow, AReleaseSpringsBackOnTheChannelTheDragWentTo) {
    halvane::jsk* w = window();
    w->showForm();
    w->Jarx->setChecked(true);
    testsupport::chooseComboRow(w->chan, 2);
    sent();
    w->Picture1_MouseMove(Qt::LeftButton | Qt::RightButton, 1000, 1560);
    testsupport::chooseComboRow(w->chan, 5);
    ASSERT_EQ(state().X3PlayChannel, 5);
    w->Picture1_MouseMove(Qt::LeftButton | Qt::RightButton, 1000, 1000);
    w->Picture1_MouseUp(Qt::RightButton);
    w->Picture1_MouseUp(Qt::LeftButton);
    // The second move has Y (2560 - 1000) / 20 = 78, hex 4E. The buttons are let go one after the
    // other, so the drag's channel 2 has to last until the second release; dropping it at the
    // first would send Y's 0 to channel 5 and leave channel 2 at 78.
    EXPECT_EQ(sent(), hexList({"B20732", "B20A32", "B20732", "B20A4E", "B20700", "B20A00"}));
    w->Picture1_MouseMove(Qt::LeftButton, 1000, 1560);
    w->Picture1_MouseUp(Qt::LeftButton);
    EXPECT_EQ(sent(), hexList({"B50A32", "B50A00"}));
}

TEST_F(X3JoystickWindow, SlidersSendTheirMessagesOnThePlayChannel) {
    halvane::jsk* w = window();
    state().X3PlayChannel = 4;
    w->vsaa[0]->setValue(20);
    w->vsbb[0]->setValue(30);
    w->vsph->setValue(100);
    w->vsaf->setValue(90);
    // vsaa sends the Y controller and vsbb the X controller. Pitch bend carries the slider's value
    // in its high byte with a low byte of 0: 100 gives 00 64. Aftertouch has one data byte, 90 or
    // hex 5A, followed by a 0.
    EXPECT_EQ(sent(), hexList({"B40A14", "B4071E", "E40064", "D45A00"}));
    EXPECT_EQ(w->sva[0]->text(), "20");
    EXPECT_EQ(w->svb[0]->text(), "30");

    // Letting go of the bend and aftertouch sliders sends their rest values and puts them back.
    QTest::mouseRelease(w->vsph, Qt::LeftButton);
    EXPECT_EQ(w->vsph->value(), 64);
    QTest::mouseRelease(w->vsaf, Qt::LeftButton);
    EXPECT_EQ(w->vsaf->value(), 0);
    // Two messages for each slider: one from the release itself and one from the slider moving
    // back to its rest value, 64 for the bend and 0 for aftertouch.
    EXPECT_EQ(sent(), hexList({"E40040", "E40040", "D40000", "D40000"}));

    // The value labels: sva steps its slider 0, 63, 127, 0; svb sends 0 and puts its slider to 0.
    w->vsaa[0]->setValue(0);
    sent();
    for (int click = 0; click < 3; ++click)
        QTest::mouseClick(w->sva[0], Qt::LeftButton);
    EXPECT_EQ(sent(), hexList({"B40A3F", "B40A7F", "B40A00"}));
    QTest::mouseClick(w->svb[0], Qt::LeftButton);
    // The click sends 0, and the slider's way from 30 to 0 sends it again. Qt signals a value only
    // when it changes, so a slider already at 0 would add no second message.
    EXPECT_EQ(sent(), hexList({"B40700", "B40700"}));
    EXPECT_EQ(w->vsbb[0]->value(), 0);
    EXPECT_EQ(w->svb[0]->text(), "0");
}

// The play channel stepped on with the keypad's "*" while a spring slider is held: the release and
// the slider's return to rest go to the channel its move went to, the next move to the new one.
TEST_F(X3JoystickWindow, ASpringSliderReturnsOnTheChannelItsMoveWentTo) {
    halvane::jsk* w = window();
    const struct {
        const char* what;
        QSlider* slider;
        QList<QByteArray> held, released, next;
    } cases[] = {
        {"pitch bend", w->vsph, hexList({"E20064"}), hexList({"E20040", "E20040"}), hexList({"E30064"})},
        {"after touch", w->vsaf, hexList({"D26400"}), hexList({"D20000", "D20000"}), hexList({"D36400"})},
    };
    w->showForm();
    ASSERT_TRUE(testsupport::activateAndWait(w));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::chooseComboRow(w->chan, 2);
        sent();
        // The user takes the slider's handle and drags it to 100.
        const QPoint handle = testsupport::sliderHandleCentre(c.slider);
        // The press must hit the handle itself: the slider has to count as held down, since that
        // is what ties its messages to one channel.
        QTest::mousePress(c.slider, Qt::LeftButton, {}, handle);
        ASSERT_TRUE(c.slider->isSliderDown());
        c.slider->setSliderPosition(100);
        EXPECT_EQ(sent(), c.held);
        // Steps the play channel from 2 to 3 in the middle of the drag. The two messages of the
        // release must still carry 2, or the bend on that channel would never return to the
        // centre.
        QTest::keyClick(w, Qt::Key_Asterisk, Qt::KeypadModifier);
        ASSERT_EQ(state().X3PlayChannel, 3);
        QTest::mouseRelease(c.slider, Qt::LeftButton, {}, handle);
        EXPECT_EQ(sent(), c.released);
        // Set without a drag, the value goes to the play channel of now, index 3, so the old drag
        // has left no channel behind.
        c.slider->setValue(100);
        EXPECT_EQ(sent(), c.next);
        QTest::mouseRelease(c.slider, Qt::LeftButton);
        sent();
    }
}

// A wheel turn or a key on a spring slider is over at once: the next one, and a drag after it, go
// to the play channel of their moment. Only the drag keeps its channel until it is let go.
TEST_F(X3JoystickWindow, AWheelOrKeyOnASpringSliderGoesToThePlayChannelOfItsMoment) {
    halvane::jsk* w = window();
    const struct {
        const char* what;
        QSlider* slider;
        QList<QByteArray> wheelOnChan3, wheelAndKeyOnChan6, dragAndRelease;
    } cases[] = {
        {"pitch bend", w->vsph, hexList({"E20043"}), hexList({"E50046", "E50047"}),
         hexList({"E50064", "E50040", "E50040"})},
        {"after touch", w->vsaf, hexList({"D20300"}), hexList({"D50600", "D50700"}),
         hexList({"D56400", "D50000", "D50000"})},
    };
    w->showForm();
    ASSERT_TRUE(testsupport::activateAndWait(w));
    const auto turnWheelUp = [](QSlider* slider) {
        const QPointF inside(slider->width() / 2.0, slider->height() / 2.0);
        // An angle of 120 is one notch of the wheel. It moves the slider three steps: the bend
        // from 64 to 67, hex 43, aftertouch from 0 to 3.
        QWheelEvent wheel(inside, slider->mapToGlobal(inside), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(slider, &wheel);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::chooseComboRow(w->chan, 2);
        sent();
        turnWheelUp(c.slider);
        EXPECT_EQ(sent(), c.wheelOnChan3);
        testsupport::chooseComboRow(w->chan, 5);
        turnWheelUp(c.slider);
        c.slider->setFocus();
        QTest::keyClick(c.slider, Qt::Key_Up);
        // The second notch goes on from the first, 67 + 3 = 70 or hex 46, and the key adds one.
        // The slider does not spring back between them, for no mouse button is let go; the channel
        // has changed to index 5 all the same.
        EXPECT_EQ(sent(), c.wheelAndKeyOnChan6);
        const QPoint handle = testsupport::sliderHandleCentre(c.slider);
        QTest::mousePress(c.slider, Qt::LeftButton, {}, handle);
        c.slider->setSliderPosition(100);
        QTest::mouseRelease(c.slider, Qt::LeftButton, {}, handle);
        // A drag after wheel and key begins afresh: the move to 100 and both return messages go to
        // index 5.
        EXPECT_EQ(sent(), c.dragAndRelease);
    }
}

TEST_F(X3JoystickWindow, ChoosingTheChannelShownPlaysOnItAgain) {
    state().X3PlayChannel = 2;
    halvane::jsk* w = window();
    w->showForm();
    ASSERT_TRUE(testsupport::activateAndWait(w));
    EXPECT_EQ(w->chan->currentText(), "Chan 3");
    // The keypad's "*" steps the play channel on to 10; the list still shows "Chan 3".
    for (int step = 0; step < 7; ++step)
        QTest::keyClick(w, Qt::Key_Asterisk, Qt::KeypadModifier);
    ASSERT_EQ(state().X3PlayChannel, 9);
    EXPECT_EQ(w->chan->currentText(), "Chan 3");
    sent();

    // The chosen row is the one already shown, so the list's index does not change. The window has
    // to act on the pick itself; waiting for a change of index would leave the play channel at 9.
    testsupport::chooseComboRow(w->chan, 2);
    EXPECT_EQ(state().X3PlayChannel, 2);
    w->vsaa[0]->setValue(40);
    w->vsaf->setValue(40);
    EXPECT_EQ(sent(), hexList({"B20A28", "D22800"}));
}

TEST_F(X3JoystickWindow, AChosenControllerHoldsUntilTheWindowLoadsAgain) {
    halvane::jsk* w = window();
    w->showForm();
    // One list serves both axes: the label clicked decides which of them the next pick sets, and
    // the list opens at that axis's present controller.
    w->conh_Click();
    EXPECT_TRUE(w->con->isVisible());
    EXPECT_EQ(w->con->currentIndex(), 7);
    w->con->hidePopup();
    w->con->setCurrentIndex(0); // " None", as the user picks it
    // setCurrentIndex() alone does not emit activated(), so the test sends the signal that a
    // user's pick would send.
    emit w->con->activated(0);
    EXPECT_FALSE(w->con->isVisible());
    EXPECT_EQ(state().X3JoystickXController, 0);
    EXPECT_EQ(w->conh->text(), " RM:  None"); // the entry itself starts with a blank

    w->conv_Click();
    EXPECT_EQ(w->con->currentIndex(), 10);
    w->con->hidePopup();
    w->con->setCurrentIndex(91);
    emit w->con->activated(91);
    EXPECT_EQ(state().X3JoystickYController, 91);
    EXPECT_EQ(w->conv->text(), " LM: 91:Effect1 ON/OFF");

    w->Picture1_MouseMove(Qt::LeftButton | Qt::RightButton, 1000, 1560);
    // " None" does not silence the axis: X still goes out, as controller 0. Y uses 91, hex 5B.
    EXPECT_EQ(sent(), hexList({"B00032", "B05B32"}));

    halvane::forms().jsk.unload();
    testsupport::processPendingEvents();
    window();
    // Loading replaces an X controller of 0 by the default 7, while the chosen 91 for Y is kept. "
    // None" therefore lasts only as long as the window.
    EXPECT_EQ(state().X3JoystickXController, 7);
    EXPECT_EQ(state().X3JoystickYController, 91);
}

TEST_F(X3JoystickWindow, WithoutAJoystickTheSwitchStaysOff) {
    // The path set in SetUp() names no existing file, so opening fails, and the caption must not
    // say ON.
    window()->pcj_Click();
    EXPECT_EQ(window()->pcj->text(), "PC Joystick OFF");
    EXPECT_FALSE(window()->jys->enabled());
}

TEST_F(X3JoystickWindow, TheJoystickSendsOnlyWhileAButtonIsHeld) {
    plugJoystick();
    halvane::jsk* w = window();

    // Without a button nothing is sent, but the position is remembered: the 127 for X in the next
    // check comes from this record.
    feed(JS_EVENT_AXIS, 0, 32767);
    EXPECT_EQ(sent(), QList<QByteArray>{});

    // Button 1: the whole travel. Right edge, centre: 127 across, 63 up.
    feed(JS_EVENT_BUTTON, 0, 1);
    EXPECT_EQ(w->heldJoystickButton(), 1);
    feed(JS_EVENT_AXIS, 1, 0);
    // An axis record sends both axes, also the one that did not move. The centre, 0, becomes 63 or
    // hex 3F.
    EXPECT_EQ(sent(), hexList({"B0077F", "B00A3F"}));
    EXPECT_EQ(w->jop->text(), "127/63");
    // The values are turned back into pad units with 20 to the step: 127 * 20 = 2540 across and
    // 2560 - 63 * 20 = 1300 up.
    EXPECT_EQ(w->lh, (X3PadLine{2540, 2560, 2540, 1300}));
    // The driver counts upwards as negative, so -32767 is the top edge and gives Y 127.
    feed(JS_EVENT_AXIS, 1, -32767);
    EXPECT_EQ(sent(), hexList({"B0077F", "B00A7F"}));

    // Without auto reset the release keeps everything.
    feed(JS_EVENT_BUTTON, 0, 0);
    EXPECT_EQ(sent(), QList<QByteArray>{});
    EXPECT_EQ(w->jop->text(), "127/127");

    // Button 2: the upper right quarter at finer steps; elsewhere nothing.
    feed(JS_EVENT_BUTTON, 1, 1);
    feed(JS_EVENT_AXIS, 0, 16384);
    feed(JS_EVENT_AXIS, 1, -16384);
    // With this button half the deflection, 16384, gives 64, as the quarter alone spans the full
    // range of values. The first pair still has Y at 127 from the earlier record; the second has
    // both at 64.
    EXPECT_EQ(sent(), hexList({"B00740", "B00A7F", "B00740", "B00A40"}));
    // Just left of the centre is outside the quarter, and the move is dropped rather than sent as
    // 0.
    feed(JS_EVENT_AXIS, 0, -100);
    EXPECT_EQ(sent(), QList<QByteArray>{});

    // With auto reset a release sets everything back to 0.
    w->Jarx->setChecked(true);
    w->vsaa[0]->setValue(9);
    sent();
    feed(JS_EVENT_BUTTON, 1, 0);
    // The first message comes from the Y slider going from 9 back to 0, the other two from the
    // axes themselves. The X slider was at 0 already and adds none.
    EXPECT_EQ(sent(), hexList({"B00A00", "B00700", "B00A00"}));
    EXPECT_EQ(w->jop->text(), "0/0");
    EXPECT_EQ(w->sva[0]->text(), "0");
    EXPECT_EQ(w->lh, VerticalAtRest);
    EXPECT_EQ(w->lv, HorizontalAtRest);

    // Switched off, the joystick is let go.
    w->pcj_Click();
    EXPECT_EQ(w->pcj->text(), "PC Joystick OFF");
    EXPECT_FALSE(w->jys->enabled());
}

TEST_F(X3JoystickWindow, AnUnpluggedJoystickLetsGoOfItsButton) {
    plugJoystick();
    halvane::jsk* w = window();
    w->Jarx->setChecked(true);
    feed(JS_EVENT_BUTTON, 0, 1);
    feed(JS_EVENT_AXIS, 0, 32767);
    sent();
    ::close(writer);
    // The descriptor is closed already; without this TearDown() would close the same number a
    // second time.
    writer = -1;
    // Reading now meets the end of the pipe, which the window treats as an unplugged joystick.
    w->jys->readAvailable();
    EXPECT_EQ(w->heldJoystickButton(), 0);
    EXPECT_EQ(w->pcj->text(), "PC Joystick OFF");
    // The lost joystick can no longer report its button as released, so the window does it: with
    // auto reset on, both axes get their 0 and no value is left standing on the X3.
    EXPECT_EQ(sent(), hexList({"B00700", "B00A00"}));
}

} // namespace
