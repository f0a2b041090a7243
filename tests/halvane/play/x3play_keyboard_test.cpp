#include "halvane/midi/ComputerKeyboard.h"

#include "halvane/play/ComputerKeyboardForm.h"
#include "halvane/play/x3play_fixture.h"

#include <QLineEdit>
#include <QTest>

namespace {

using halvane::state;
using x3play::hexList;

class X3ComputerKeyboard : public x3play::X3PlayTest {
protected:
    // Returns the key code as the player leaves it.
    int down(int code) {
        halvane::X3PlayComputerKeyDown(code);
        return code;
    }
    int up(int code) {
        halvane::X3PlayComputerKeyUp(code);
        return code;
    }
};

constexpr const char* Unchanged = "(unchanged)";

TEST_F(X3ComputerKeyboard, EachKeyOfTheMapFromAFreshStart) {
    const struct {
        int layout;
        int code;
        const char* bytes; // what the key sends, as hex
        const char* status;
        bool consumed;
        int baseNote, channel, velocity; // the play state afterwards
    } cases[] = {
        {0, 88, "903064", " Play Chn. 1 Key: C2 Vel: 100", true, 48, 0, 100},  // X
        {0, 68, "903164", " Play Chn. 1 Key: C#2 Vel: 100", true, 48, 0, 100}, // D
        {0, 75, "903A64", " Play Chn. 1 Key: A#2 Vel: 100", true, 48, 0, 100}, // K
        {0, 188, "903B64", " Play Chn. 1 Key: B2 Vel: 100", true, 48, 0, 100}, // comma
        {0, 190, "903C64", " Play Chn. 1 Key: C3 Vel: 100", true, 48, 0, 100}, // period
        {0, 49, "900064", " Play Drum Chn. 1 Key: C-2 Vel: 100 / ", true, 48, 0, 100},
        {0, 57, "900064", " Play Drum Chn. 1 Key: C-2 Vel: 100 / ", true, 48, 0, 100},
        {0, 81, "", " Octave -2", false, 0, 0, 100}, // Q
        {0, 82, "", " Octave 1", false, 36, 0, 100}, // R
        {0, 89, "", " Octave 3", false, 60, 0, 100}, // Y
        {0, 79, "", " Octave 6", false, 96, 0, 100}, // O
        {0, 90, "", Unchanged, false, 48, 0, 100},   // Z: no key of QWERTY
        {1, 90, "", " Octave 3", false, 60, 0, 100}, // Z of QWERTZ takes Y's place
        {1, 89, "", Unchanged, false, 48, 0, 100},   // and Y does nothing
        {1, 88, "903064", " Play Chn. 1 Key: C2 Vel: 100", true, 48, 0, 100},
        {0, 106, "", " Play Channel: 2", false, 48, 1, 100},
        {0, 111, "", " Play Channel: 1", false, 48, 0, 100}, // already the lowest
        {0, 107, "", " Note Velocity: 105", false, 48, 0, 105},
        {0, 109, "", " Note Velocity: 95", false, 48, 0, 95},
        {0, 65, "", Unchanged, false, 48, 0, 100}, // A
        {0, 48, "", Unchanged, false, 48, 0, 100}, // the digit 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "layout " << c.layout << " code " << c.code);
        state().X3KeyboardLayout = c.layout;
        state().X3PlayBaseNote = 48;
        state().X3PlayChannel = 0;
        state().X3PlayVelocity = 100;
        halvane::forms().AMAIN->Stat[0]->setText(Unchanged);
        const int left = down(c.code);
        EXPECT_EQ(sent(), c.bytes[0] ? hexList({c.bytes}) : QList<QByteArray>{});
        EXPECT_EQ(status(), c.status);
        EXPECT_EQ(left, c.consumed ? 0 : c.code);
        EXPECT_EQ(state().X3PlayBaseNote, c.baseNote);
        EXPECT_EQ(state().X3PlayChannel, c.channel);
        EXPECT_EQ(state().X3PlayVelocity, c.velocity);
        up(c.code);
        sent();
    }
}

TEST_F(X3ComputerKeyboard, SpaceSilencesEveryChannelWithoutAStatusText) {
    halvane::forms().AMAIN->Stat[0]->setText(Unchanged);
    EXPECT_EQ(down(32), 0);
    EXPECT_EQ(sent(),
              hexList({"B07B00", "B17B00", "B27B00", "B37B00", "B47B00", "B57B00", "B67B00", "B77B00",
                       "B87B00", "B97B00", "BA7B00", "BB7B00", "BC7B00", "BD7B00", "BE7B00", "BF7B00"}));
    EXPECT_EQ(status(), Unchanged);
}

TEST_F(X3ComputerKeyboard, AHeldNoteKeyPlaysOnceAndEndsTheNoteItStarted) {
    EXPECT_EQ(down(88), 0);
    // Key repeats of the held key send nothing and are not taken from the focused control.
    EXPECT_EQ(down(88), 88);
    EXPECT_EQ(down(88), 88);
    EXPECT_EQ(sent(), hexList({"903064"}));

    // Octave and channel change while the key is held; its note off still ends the note it played.
    down(82);
    down(106);
    EXPECT_EQ(up(88), 88);
    EXPECT_EQ(sent(), hexList({"803000"}));

    // The next press plays in the new octave on the new channel.
    down(88);
    up(88);
    EXPECT_EQ(sent(), hexList({"912464", "812400"}));
    EXPECT_EQ(status(), " Play Chn. 2 Key: C1 Vel: 100");
}

TEST_F(X3ComputerKeyboard, AKeyUpWithoutItsKeyDownSendsNothing) {
    up(88);
    up(49);
    EXPECT_EQ(sent(), QList<QByteArray>{});
}

TEST_F(X3ComputerKeyboard, AHeldDrumKeyRepeatsItsNoteOnAndEndsOnItsOwnChannel) {
    state().DrumKeyNotes[0] = 38;
    state().DrumKeyChannels[0] = 9;
    state().DrumKeyNames[0] = QStringLiteral("Snare");
    down(49);
    down(49);
    down(49);
    EXPECT_EQ(status(), " Play Drum Chn. 10 Key: D1 Vel: 100 / Snare");
    up(49);
    EXPECT_EQ(sent(), hexList({"992664", "992664", "992664", "892600"}));

    // The key's note changes while it is held (the drum key window learnt a new one): the note it
    // started ends before the new one sounds, and the key-up ends the new one.
    down(49);
    state().DrumKeyNotes[0] = 40;
    down(49);
    up(49);
    EXPECT_EQ(sent(), hexList({"992664", "892600", "992864", "892800"}));
}

TEST_F(X3ComputerKeyboard, VelocityStepsStopAtTheirLimitsAndNeverReachZero) {
    for (int press = 1; press <= 19; ++press)
        down(109);
    EXPECT_EQ(state().X3PlayVelocity, 5);
    down(109);
    EXPECT_EQ(state().X3PlayVelocity, 1);
    EXPECT_EQ(status(), " Note Velocity: 1");
    halvane::forms().AMAIN->Stat[0]->setText(Unchanged);
    down(109);
    EXPECT_EQ(state().X3PlayVelocity, 1);
    EXPECT_EQ(status(), Unchanged);
    down(88);
    EXPECT_EQ(sent(), hexList({"903001"}));
    up(88);

    state().X3PlayVelocity = 100;
    for (int press = 1; press <= 5; ++press)
        down(107);
    EXPECT_EQ(state().X3PlayVelocity, 125);
    halvane::forms().AMAIN->Stat[0]->setText(Unchanged);
    down(107);
    EXPECT_EQ(state().X3PlayVelocity, 125);
    EXPECT_EQ(status(), Unchanged);

    // A velocity of 0 set anywhere else still sends a note on, not a note off.
    state().X3PlayVelocity = 0;
    sent();
    down(68);
    EXPECT_EQ(sent(), hexList({"903101"}));
}

TEST_F(X3ComputerKeyboard, ChannelKeysStopAtSixteenAndStillSayIt) {
    state().X3PlayChannel = 15;
    halvane::forms().AMAIN->Stat[0]->setText(Unchanged);
    down(106);
    EXPECT_EQ(state().X3PlayChannel, 15);
    EXPECT_EQ(status(), " Play Channel: 16");
}

TEST_F(X3ComputerKeyboard, TheHighestOctaveKeepsNotesWithinRange) {
    down(79); // base 96
    down(190);
    EXPECT_EQ(sent(), hexList({"906C64"})); // 108
}

// Windows hand their keys to the player through their key preview.
TEST_F(X3ComputerKeyboard, WindowsPlayTheirKeysAndDropTypedCharacters) {
    halvane::MIDI_IOI* midiWindow = halvane::forms().MIDI_IOI.get();
    midiWindow->showForm();
    ASSERT_TRUE(testsupport::activateAndWait(midiWindow));
    QTest::keyPress(midiWindow, Qt::Key_X);
    QTest::keyRelease(midiWindow, Qt::Key_X);
    QTest::keyClick(midiWindow, Qt::Key_Space);
    QList<QByteArray> fromMidiWindow = sent();
    // Its activation asked the X3 who it is; the keys sent the rest.
    fromMidiWindow.removeIf([](const QByteArray& message) { return message.startsWith('\xF0'); });
    ASSERT_EQ(fromMidiWindow.size(), 18);
    EXPECT_EQ(fromMidiWindow.mid(0, 2), hexList({"903064", "803000"}));

    halvane::jsk* joystick = halvane::forms().jsk.get();
    joystick->showForm();
    ASSERT_TRUE(testsupport::activateAndWait(joystick));
    QTest::keyPress(joystick, Qt::Key_C);
    QTest::keyRelease(joystick, Qt::Key_C);
    EXPECT_EQ(sent(), hexList({"903264", "803200"}));
}

TEST_F(X3ComputerKeyboard, ABoxForTypedTextTakesTheKeysAndPlaysNothing) {
    halvane::DrmCal* drums = halvane::forms().DrmCal.get();
    drums->showForm();
    ASSERT_TRUE(testsupport::activateAndWait(drums));
    drums->NoteName[0]->setFocus();
    ASSERT_TRUE(testsupport::processEventsUntil([&] { return drums->NoteName[0]->hasFocus(); }));
    drums->NoteName[0]->selectAll();
    QTest::keyClicks(drums->NoteName[0], QStringLiteral("Kick 1"));
    EXPECT_EQ(drums->NoteName[0]->text(), "Kick 1");
    EXPECT_EQ(state().DrumKeyNames[0], "Kick 1");
    EXPECT_EQ(sent(), QList<QByteArray>{});

    // Outside the box the same keys play.
    drums->centralWidget()->setFocus();
    ASSERT_FALSE(halvane::X3TypingBoxHasFocus());
    QTest::keyPress(drums, Qt::Key_1);
    QTest::keyRelease(drums, Qt::Key_1);
    EXPECT_EQ(sent(), hexList({"900064", "800000"}));
}

// The window system gives a window under a modal one no keys; a key that reaches it anyway plays
// nothing there.
TEST_F(X3ComputerKeyboard, UnderAModalWindowTheMainWindowNeitherPlaysNorTakesKeys) {
    halvane::AMAIN* main = halvane::forms().AMAIN.get();
    main->showForm();
    ASSERT_TRUE(testsupport::activateAndWait(main));
    const int baseNote = state().X3PlayBaseNote;
    // A note held down before the modal window came up.
    QTest::keyPress(main, Qt::Key_M);
    ASSERT_EQ(sent(), hexList({"903964"}));
    main->Stat[0]->setText(Unchanged);
    QList<QByteArray> underModal, heldEnds;
    int baseNoteUnderModal = -1;
    QString statusUnderModal;
    testsupport::runLater([&] {
        sent(); // whatever the transmit window's opening sent
        QTest::keyPress(main, Qt::Key_X);
        QTest::keyRelease(main, Qt::Key_X);
        QTest::keyClick(main, Qt::Key_Q, Qt::ControlModifier);
        underModal = sent();
        baseNoteUnderModal = state().X3PlayBaseNote;
        statusUnderModal = main->Stat[0]->text();
        // The held key let go in the main window still ends its note.
        QTest::keyRelease(main, Qt::Key_M);
        heldEnds = sent();
        halvane::forms().MidiTran.unload();
    });
    main->mnuTransmit->trigger();
    testsupport::processPendingEvents();

    EXPECT_EQ(underModal, QList<QByteArray>{});
    EXPECT_EQ(baseNoteUnderModal, baseNote);
    EXPECT_EQ(statusUnderModal, Unchanged);
    EXPECT_EQ(heldEnds, hexList({"803900"}));

    // With the transmit window closed the main window plays again.
    QTest::keyClick(main, Qt::Key_Q, Qt::ControlModifier);
    QTest::keyPress(main, Qt::Key_X);
    QTest::keyRelease(main, Qt::Key_X);
    EXPECT_EQ(state().X3PlayBaseNote, 0);
    EXPECT_EQ(sent(), hexList({"900064", "800000"}));
}

} // namespace
