/*
 * Plays the piano window through mouse events and direct handler calls, then checks the messages
 * sent against the window's controls, title and pressed keys. A note is the shared base note plus
 * the key index, sent on the shared channel at the shared velocity, so the computer keyboard and
 * the window's controls affect the same notes. Notes started by a drag stay listed until the drop,
 * a hide or a full list ends them. Reading sent() also empties it, so a later check sees just what
 * followed.
 */
#include "halvane/play/VirtualPiano.h"

#include "halvane/midi/ComputerKeyboard.h"
#include "halvane/play/x3play_fixture.h"

#include <QFrame>
#include <QMap>
#include <QScrollBar>
#include <QSlider>
#include <QTest>

namespace {

using halvane::state;
using x3play::hexList;

class X3VirtualPiano : public x3play::X3PlayTest {
protected:
    // Opening reads and adjusts the shared play state, so a test that needs a particular starting
    // velocity or channel must set it before the first call.
    halvane::piano* window() { return halvane::forms().piano.get(); }
    // A widget's geometry is relative to its parent, which suits the events below because they go
    // to the keys frame rather than to the single key.
    QPoint centreOf(int key) { return window()->kn[key]->geometry().center(); }
};

TEST_F(X3VirtualPiano, OpeningSetsTheOctaveAndRaisesALowVelocity) {
    state().X3PlayVelocity = 29;
    state().X3PlayChannel = 4;
    halvane::piano* w = window();
    EXPECT_EQ(w->windowTitle(), "V -Piano");
    EXPECT_EQ(state().X3PlayBaseNote, 36);
    EXPECT_EQ(w->vt->value(), 3);
    EXPECT_EQ(w->vtp->text(), "3");
    EXPECT_EQ(state().X3PlayVelocity, 100);
    EXPECT_EQ(w->VL->value(), 100);
    EXPECT_EQ(w->vlp->text(), "100");
    EXPECT_EQ(w->VL->toolTip(), " Note Velocity Setting: 100");
    EXPECT_EQ(w->chl[4]->styleSheet(), "color: red");
    EXPECT_EQ(w->chl[0]->styleSheet(), "color: black");
    EXPECT_EQ(sent(), QList<QByteArray>{});

    // A velocity of 30 or more is kept.
    halvane::forms().piano.unload();
    testsupport::processPendingEvents();
    state().X3PlayVelocity = 30;
    EXPECT_EQ(window()->VL->value(), 30);
}

TEST_F(X3VirtualPiano, ADragPlaysEachKeyItEntersAndTheReleaseEndsEveryNote) {
    halvane::piano* w = window();
    w->showForm();
    QTest::mousePress(w->keys, Qt::LeftButton, {}, centreOf(0));
    // Moving within the key plays nothing more.
    QTest::mouseMove(w->keys, centreOf(0) + QPoint(0, 5));
    QTest::mouseMove(w->keys, centreOf(0) + QPoint(1, 8));
    QTest::mouseMove(w->keys, centreOf(1));
    QTest::mouseMove(w->keys, centreOf(2));
    QTest::mouseMove(w->keys, centreOf(1));
    // Base note 36 is hex 24, so keys 0, 1 and 2 send 24, 25 and 26. Coming back to key 1 sounds
    // it a second time.
    EXPECT_EQ(sent(), hexList({"902464", "902564", "902664", "902564"}));
    for (int key : {0, 1, 2})
        EXPECT_TRUE(w->keyShownPressed(key)) << key;
    EXPECT_FALSE(w->keyShownPressed(3));

    QTest::mouseRelease(w->keys, Qt::LeftButton, {}, centreOf(1));
    // Notes end in the order they started, by a note on with velocity 0. Key 1 was entered twice
    // and so needs two endings.
    EXPECT_EQ(sent(), hexList({"902400", "902500", "902600", "902500"}));
    for (int key : {0, 1, 2})
        EXPECT_FALSE(w->keyShownPressed(key)) << key;
    EXPECT_TRUE(w->playedNotes().isEmpty());

    // The next movement over the keys has nothing left to end.
    QTest::mouseMove(w->keys, centreOf(5));
    EXPECT_EQ(sent(), QList<QByteArray>{});
}

TEST_F(X3VirtualPiano, NotesEndOnTheChannelTheyStartedOn) {
    halvane::piano* w = window();
    w->kn_DragOver(0);
    // The key handler can change the code it is given, so it needs a variable rather than a
    // literal.
    int code = 106; // keypad *: channel 2, while the mouse still holds the key
    halvane::X3PlayComputerKeyDown(code);
    w->kn_DragOver(4);
    w->kn_DragDrop();
    EXPECT_EQ(sent(), hexList({"902464", "912864", "902400", "912800"}));
}

TEST_F(X3VirtualPiano, HidingTheWindowEndsADragItCutShort) {
    halvane::piano* w = window();
    w->showForm();
    w->kn_DragOver(7);
    w->hideForm();
    EXPECT_EQ(sent(), hexList({"902B64", "902B00"}));
}

TEST_F(X3VirtualPiano, ALongDragEndsItsOldestNoteRatherThanLoseIt) {
    halvane::piano* w = window();
    const int played = halvane::piano::MaxPlayedNotes + 2;
    // Alternating between two keys makes every step enter a different key; staying on one would
    // add no notes.
    for (int step = 0; step < played; ++step)
        w->kn_DragOver(step % 2);
    EXPECT_EQ(w->playedNotes().size(), halvane::piano::MaxPlayedNotes);
    w->kn_DragDrop();

    // Every note on has its note off, and the first ones ended before the list took new ones.
    const QList<QByteArray> wire = sent();
    // Counts open notes by status and note byte. A count below zero would mean a note ended before
    // it began.
    QMap<QByteArray, int> sounding;
    for (const QByteArray& message : wire) {
        ASSERT_EQ(message.size(), 3);
        const QByteArray key = message.left(2);
        sounding[key] += message[2] != 0 ? 1 : -1;
        EXPECT_GE(sounding[key], 0);
    }
    for (auto it = sounding.cbegin(); it != sounding.cend(); ++it)
        EXPECT_EQ(it.value(), 0) << it.key().toHex().toStdString();
    EXPECT_EQ(wire.size(), 2 * played);
    // The list is full after the first MaxPlayedNotes messages, so the next step ends the oldest
    // note before starting its own. Expecting key 0 to start here relies on MaxPlayedNotes being
    // even.
    EXPECT_EQ(wire.mid(halvane::piano::MaxPlayedNotes, 3), hexList({"902400", "902464", "902500"}));
    EXPECT_FALSE(w->keyShownPressed(0));
}

TEST_F(X3VirtualPiano, OctavesAndTheHighestNotes) {
    halvane::piano* w = window();
    w->vt->setValue(4);
    EXPECT_EQ(state().X3PlayBaseNote, 48);
    w->kn_DragOver(59);
    w->kn_DragDrop();
    EXPECT_EQ(sent(), hexList({"906B64", "906B00"}));

    // The keyboard's highest octave puts the top keys past note 127: they play nothing.
    int code = 79; // O: base note 96
    halvane::X3PlayComputerKeyDown(code);
    // 96 + 31 is 127, the last MIDI note; key 32 would be 128.
    w->kn_DragOver(31);
    w->kn_DragOver(32);
    w->kn_DragDrop();
    EXPECT_EQ(sent(), hexList({"907F64", "907F00"}));
    EXPECT_FALSE(w->keyShownPressed(32));
}

TEST_F(X3VirtualPiano, ChannelOctaveAndVelocityControls) {
    halvane::piano* w = window();
    QTest::mouseClick(w->chl[9], Qt::LeftButton);
    EXPECT_EQ(state().X3PlayChannel, 9);
    EXPECT_EQ(w->windowTitle(), "Keyboard - Transmitting Channel: 10");
    EXPECT_EQ(w->chl[9]->styleSheet(), "color: red");
    EXPECT_EQ(w->chl[0]->styleSheet(), "color: black");

    w->vt->setValue(1);
    EXPECT_EQ(state().X3PlayBaseNote, 12);
    w->vtp_MouseMove();
    EXPECT_EQ(w->windowTitle(), "Keyboard - Octave: 1");

    w->VL->setValue(77);
    EXPECT_EQ(state().X3PlayVelocity, 77);
    EXPECT_EQ(w->VL->toolTip(), " Note Velocity Setting: 77");
    w->vlp_MouseMove();
    EXPECT_EQ(w->windowTitle(), "Keyboard - Note velocity: 77");
    // The slider cannot reach 0, a velocity that would end notes instead of playing them.
    w->VL->setValue(0);
    EXPECT_EQ(state().X3PlayVelocity, 1);

    // Activation shows the channel the keyboard chose meanwhile.
    state().X3PlayChannel = 2;
    // Changing the shared channel directly does not go through the window's buttons, so activation
    // has to recolour them.
    w->onActivate();
    EXPECT_EQ(w->chl[2]->styleSheet(), "color: red");
    EXPECT_EQ(w->chl[9]->styleSheet(), "color: black");
}

TEST_F(X3VirtualPiano, TheJoystickButtonShowsTheJoystickWindow) {
    halvane::piano* w = window();
    w->comj_Click();
    EXPECT_TRUE(halvane::forms().jsk->isVisible());
}

} // namespace
