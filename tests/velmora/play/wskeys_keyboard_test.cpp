/*
 * Tests playing notes from the computer keyboard at two levels. The first fixture calls the
 * key-down and key-up functions directly with key codes; the second sends Qt key events to real
 * windows and so also covers focus, auto-repeat and modal windows. Both compare raw MIDI bytes
 * through `wire()`, which empties the synthesizer's record as it reads, so a check sees what was
 * sent since the previous read. The keys and the tests share one global state: channel, velocity,
 * base note and the table of held keys. A test sets it before pressing, and the keys change it in
 * turn.
 */
#include "velmora/play/wskeys_fixture.h"

#include "platform/forms/VirtualKeys.h"
#include "velmora/play/ComputerKeyboard.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using namespace wskeys;
namespace vk = forms::vk;

// Presses here bypass Qt events and focus, so a test sees just what the key functions do to the
// wire, the shared state and the status label.
class ComputerKeyboard : public KeysFixture {
protected:
    void SetUp() override {
        KeysFixture::SetUp();
        // Reaching through `f1` loads the main window, which owns the label; the fixture only
        // borrows it. The text "before" is a marker that stays in place when a key writes no
        // status.
        status = velmora::forms().f1->stat[0];
        status->setText("before");
    }
    // A key-down as a window hands it over; returns the key code it leaves.
    static int down(int keyCode) {
        // The function changes the key code through a reference. Working on this by-value copy
        // lets tests pass literals and read the outcome as a return value: 0 if the key was
        // consumed, the code itself if it was left for others.
        velmora::PlayComputerKeyDown(keyCode);
        return keyCode;
    }
    static int up(int keyCode) {
        velmora::PlayComputerKeyUp(keyCode);
        return keyCode;
    }
    QLabel* status = nullptr;
};

TEST_F(ComputerKeyboard, VAtBaseNote48PlaysE2) {
    velmora::state().PlayBaseNote = 48;
    EXPECT_EQ(down('V'), 0);
    // Status byte 0x90 is a note-on for channel 0, 0x34 is 52 (base note 48 plus V's offset 4),
    // and 0x64 is velocity 100.
    EXPECT_EQ(wire(), hexList({"903464"}));
    EXPECT_EQ(status->text(), "Playing Chn. 1 Key: E2  Vel: 100");
}

TEST_F(ComputerKeyboard, EachKeyDoesWhatItsTableSays) {
    struct Case {
        const char* name;
        // Channels are stored from 0 but shown from 1, so 15 gives status byte 9F on the wire and
        // "Chn. 16" in the label.
        int channel, velocity, baseNote; // before
        int key;
        QList<QByteArray> wire;
        const char* status;
        int keyCodeLeft;
        int channelAfter, velocityAfter, baseNoteAfter;
    };
    // Note n is named in octave n / 12 - 2: K above base 36 is 46 (0x2E), and 46 / 12 is 3, hence
    // A#1. The channel keys stop at 0 and 15 but still write the status. Velocity moves in steps
    // of 5. Adding is refused when the sum would pass 126, so 122 stays and the status is
    // untouched, while subtracting is cut off at 1, so 5 becomes 1 and not 0.
    const Case cases[] = {
        // Note keys: consumed; offsets 0 .. 12 above the base note.
        {"X at start", 0, 100, 0, 'X', hexList({"900064"}), "Playing Chn. 1 Key: C-2  Vel: 100", 0, 0, 100,
         0},
        {"D", 0, 100, 60, 'D', hexList({"903D64"}), "Playing Chn. 1 Key: C#3  Vel: 100", 0, 0, 100, 60},
        {"K on channel 16", 15, 37, 36, 'K', hexList({"9F2E25"}), "Playing Chn. 16 Key: A#1  Vel: 37", 0, 15,
         37, 36},
        {"comma", 2, 100, 24, vk::OemComma, hexList({"922364"}), "Playing Chn. 3 Key: B0  Vel: 100", 0, 2,
         100, 24},
        {"period at 96 is the top", 0, 127, 96, vk::OemPeriod, hexList({"906C7F"}),
         "Playing Chn. 1 Key: C7  Vel: 127", 0, 0, 127, 96},
        // Octave keys: not consumed.
        {"Q", 0, 100, 48, 'Q', {}, " Octave -2", 'Q', 0, 100, 0},
        {"E", 0, 100, 0, 'E', {}, " Octave 0", 'E', 0, 100, 24},
        {"T", 0, 100, 0, 'T', {}, " Octave 2", 'T', 0, 100, 48},
        {"O", 0, 100, 0, 'O', {}, " Octave 6", 'O', 0, 100, 96},
        // Channel keys of the numeric pad.
        {"multiply", 4, 100, 0, vk::Multiply, {}, "Play Channel: 6", vk::Multiply, 5, 100, 0},
        {"multiply at 16", 15, 100, 0, vk::Multiply, {}, "Play Channel: 16", vk::Multiply, 15, 100, 0},
        {"divide", 4, 100, 0, vk::Divide, {}, " Play Channel: 4", vk::Divide, 3, 100, 0},
        {"divide at 1", 0, 100, 0, vk::Divide, {}, " Play Channel: 1", vk::Divide, 0, 100, 0},
        // Velocity keys.
        {"add", 0, 100, 0, vk::Add, {}, " Note Velocity: 105", vk::Add, 0, 105, 0},
        {"add at 121", 0, 121, 0, vk::Add, {}, " Note Velocity: 126", vk::Add, 0, 126, 0},
        {"add at 122", 0, 122, 0, vk::Add, {}, "before", vk::Add, 0, 122, 0},
        {"subtract", 0, 100, 0, vk::Subtract, {}, " Note Velocity: 95", vk::Subtract, 0, 95, 0},
        {"subtract at 5 stops at 1", 0, 5, 0, vk::Subtract, {}, " Note Velocity: 1", vk::Subtract, 0, 1, 0},
        {"subtract at 1", 0, 1, 0, vk::Subtract, {}, "before", vk::Subtract, 0, 1, 0},
        // Anything else.
        {"A", 0, 100, 0, 'A', {}, "before", 'A', 0, 100, 0},
        {"Return", 0, 100, 0, vk::Return, {}, "before", vk::Return, 0, 100, 0},
    };
    for (const Case& c : cases) {
        velmora::VelmoraState& s = velmora::state();
        s.PlayChannel = c.channel;
        s.PlayVelocity = c.velocity;
        s.PlayBaseNote = c.baseNote;
        // The cases press keys without releasing them, so the held table is cleared here; a key
        // still marked as held would send nothing.
        s.HeldNoteKeys = {};
        status->setText("before");
        EXPECT_EQ(down(c.key), c.keyCodeLeft) << c.name;
        EXPECT_EQ(wire(), c.wire) << c.name;
        EXPECT_EQ(status->text(), c.status) << c.name;
        EXPECT_EQ(s.PlayChannel, c.channelAfter) << c.name;
        EXPECT_EQ(s.PlayVelocity, c.velocityAfter) << c.name;
        EXPECT_EQ(s.PlayBaseNote, c.baseNoteAfter) << c.name;
    }
}

// Each message is controller 123 (0x7B), All Notes Off, with value 0, once per channel from 0 to
// 15.
TEST_F(ComputerKeyboard, SpaceSendsAllNotesOffOnEverySixteenChannelsAndKeepsHeldKeys) {
    EXPECT_EQ(down('V'), 0);
    status->setText("kept");
    // Drops V's own note-on, so the next read holds the messages of Space alone.
    wire();
    EXPECT_EQ(down(vk::Space), 0);
    EXPECT_EQ(wire(),
              hexList({"B07B00", "B17B00", "B27B00", "B37B00", "B47B00", "B57B00", "B67B00", "B77B00",
                       "B87B00", "B97B00", "BA7B00", "BB7B00", "BC7B00", "BD7B00", "BE7B00", "BF7B00"}));
    EXPECT_EQ(status->text(), "kept");
    // The key is still held: it plays again only after its release.
    EXPECT_EQ(down('V'), 'V');
    EXPECT_EQ(wire(), QList<QByteArray>{});
    up('V');
    down('V');
    // The base note is still 0, so V is note 4. The release sends its note-off even though Space
    // has already silenced the channel, because the held entry survived.
    EXPECT_EQ(wire(), hexList({"800400", "900464"}));
}

// No auto-repeat flag is passed at this level: the second and third C are recognised by the held
// entry that the first one made.
TEST_F(ComputerKeyboard, ARepeatedKeyDownSendsNothingAndLeavesTheKey) {
    velmora::state().PlayBaseNote = 48;
    EXPECT_EQ(down('C'), 0);
    EXPECT_EQ(down('C'), 'C');
    EXPECT_EQ(down('C'), 'C');
    EXPECT_EQ(up('C'), 'C');
    EXPECT_EQ(wire(), hexList({"903264", "803200"}));
}

TEST_F(ComputerKeyboard, TheNoteOffGoesWhereItsNoteOnWent) {
    velmora::VelmoraState& s = velmora::state();
    s.PlayBaseNote = 48;
    down('V');          // E2 on channel 1
    down('Y');          // octave 3
    down(vk::Multiply); // channel 2
    down('V');          // still held: nothing
    s.PlayVelocity = 64;
    down('B'); // F3 on channel 2
    // Base note and channel are now 60 and 1, so working the note out afresh would send 814000 and
    // leave E2 sounding. The note-off has to use what was stored at the press, which gives 803400.
    up('V');
    up('B');
    EXPECT_EQ(wire(), hexList({"903464", "914140", "803400", "814100"}));
    // The held table is indexed by the key's offset above the base note; 4 is V.
    EXPECT_FALSE(s.HeldNoteKeys[4].held);
}

TEST_F(ComputerKeyboard, AReleaseWithoutANoteOnGoesToTheNoteAndChannelOfNow) {
    velmora::VelmoraState& s = velmora::state();
    s.PlayBaseNote = 72;
    s.PlayChannel = 9;
    EXPECT_EQ(up(vk::OemPeriod), vk::OemPeriod);
    EXPECT_EQ(up('A'), 'A');
    // With no stored press to go by, the current values count: 72 + 12 is 84 (0x54), on channel 9.
    // A is not a note key and adds nothing.
    EXPECT_EQ(wire(), hexList({"895400"}));
}

TEST_F(ComputerKeyboard, NoteOnsKeepTheirVelocityAndChannelWithinRange) {
    // Values set elsewhere (a slider, a hand-edited setting) never leave the data-byte range, and a
    // note-on never has velocity 0, which would end the note instead of playing it.
    struct Case {
        int channel, velocity;
        const char* noteOn;
        const char* status;
    };
    const Case cases[] = {
        {0, 0, "900001", "Playing Chn. 1 Key: C-2  Vel: 1"},
        {0, -20, "900001", "Playing Chn. 1 Key: C-2  Vel: 1"},
        {0, 300, "90007F", "Playing Chn. 1 Key: C-2  Vel: 127"},
        {20, 100, "9F0064", "Playing Chn. 16 Key: C-2  Vel: 100"},
        {-3, 100, "900064", "Playing Chn. 1 Key: C-2  Vel: 100"},
    };
    for (const Case& c : cases) {
        velmora::VelmoraState& s = velmora::state();
        s.PlayChannel = c.channel;
        s.PlayVelocity = c.velocity;
        down('X');
        // Releasing frees X again; otherwise the next case's press would count as a repeat and
        // send no note-on.
        up('X');
        const QList<QByteArray> sent = wire();
        ASSERT_EQ(sent.size(), 2) << c.noteOn;
        EXPECT_EQ(sent[0], hex(c.noteOn));
        EXPECT_EQ(status->text(), c.status);
    }
}

// Runs without a fixture because `ComputerKeyboard::SetUp` would load the main window itself. For
// the same reason the test resets the shared state at its start and cleans up at its end.
TEST(ComputerKeyboardWithoutMainWindow, PlayingDoesNotLoadTheMainWindow) {
    velmora::state() = velmora::VelmoraState{};
    int keyCode = 'T';
    velmora::PlayComputerKeyDown(keyCode);
    EXPECT_EQ(velmora::state().PlayBaseNote, 48);
    EXPECT_FALSE(velmora::forms().f1.isLoaded());
    velmora::unloadAllForms();
    testsupport::processPendingEvents();
    velmora::state() = velmora::VelmoraState{};
}

// ---- Through the windows ----

class KeysInWindows : public KeysFixture {
protected:
    void SetUp() override {
        KeysFixture::SetUp();
        velmora::state().PlayBaseNote = 48;
    }
};

TEST_F(KeysInWindows, EveryPlayingWindowPlaysAndSwallowsTheKey) {
    struct Case {
        const char* name;
        // A function rather than a pointer, so a window is fetched only when its turn in the loop
        // comes.
        std::function<forms::Form*()> window;
    };
    velmora::VelmoraForms& all = velmora::forms();
    const Case cases[] = {
        {"joys", [&] { return static_cast<forms::Form*>(all.joys.get()); }},
        {"f1", [&] { return static_cast<forms::Form*>(all.f1.get()); }},
        {"md", [&] { return static_cast<forms::Form*>(all.md.get()); }},
        {"rini", [&] { return static_cast<forms::Form*>(all.rini.get()); }},
        {"jsk", [&] { return static_cast<forms::Form*>(all.jsk.get()); }},
        {"jsk2", [&] { return static_cast<forms::Form*>(all.jsk2.get()); }},
        {"micc", [&] { return static_cast<forms::Form*>(all.micc.get()); }},
        {"exf1", [&] { return static_cast<forms::Form*>(all.exf1.get()); }},
    };
    for (const Case& c : cases) {
        forms::Form* window = c.window();
        window->showForm();
        ASSERT_TRUE(testsupport::activateAndWait(window)) << c.name;
        wire(); // the setup window's activation sends its device inquiry
        // Opened, the window plays at once: its focus is not in a text box.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        EXPECT_EQ(target->window(), window) << c.name;
        press(target, Qt::Key_V, "v");
        release(target, Qt::Key_V, "v");
        EXPECT_EQ(wire(), hexList({"903464", "803400"})) << c.name;
        window->hideForm();
    }
}

TEST_F(KeysInWindows, HoldingAKeySendsOneNoteOn) {
    QWidget* target = velmora::forms().joys->Cows;
    press(target, Qt::Key_N, "n");
    for (int repeat = 0; repeat < 5; ++repeat)
        press(target, Qt::Key_N, "n", true);
    release(target, Qt::Key_N, "n");
    EXPECT_EQ(wire(), hexList({"903764", "803700"}));
}

TEST_F(KeysInWindows, AnAutoRepeatNeverPlaysEvenWhenTheKeyWasNotHeld) {
    // The key went down while a name box had the focus, so it played nothing; its repeats, once the
    // focus moved, play nothing either.
    velmora::joys& window = *velmora::forms().joys.get();
    window.showForm();
    // Nothing is held at this point, so the auto-repeat flag alone has to stop the note; the held
    // table could not.
    press(window.Cows, Qt::Key_N, "n", true);
    EXPECT_EQ(wire(), QList<QByteArray>{});
}

TEST_F(KeysInWindows, ANameBoxTakesTypedTextAndPlaysNothing) {
    velmora::joys& window = *velmora::forms().joys.get();
    window.showForm();
    ASSERT_TRUE(testsupport::activateAndWait(&window));
    QLineEdit* name = window.snh[0]->lineEdit();
    name->setFocus();
    // With the old text selected, the first typed character replaces it, so the result is exactly
    // what was typed.
    name->selectAll();
    for (const auto& [code, text] :
         {std::pair{Qt::Key_V, "v"}, {Qt::Key_B, "b"}, {Qt::Key_Space, " "}, {Qt::Key_X, "x"}}) {
        press(name, code, text);
        release(name, code, text);
    }
    EXPECT_EQ(name->text(), "vb x");
    EXPECT_EQ(velmora::state().ControllerSetNames[0][0], "vb x");
    EXPECT_EQ(wire(), QList<QByteArray>{});

    // The focus back on a button, keys play again.
    window.Cows->setFocus();
    press(window.Cows, Qt::Key_V, "v");
    release(window.Cows, Qt::Key_V, "v");
    EXPECT_EQ(wire(), hexList({"903464", "803400"}));
}

TEST_F(KeysInWindows, ANoteHeldWhileTheFocusMovesStillEnds) {
    velmora::joys& window = *velmora::forms().joys.get();
    window.showForm();
    ASSERT_TRUE(testsupport::activateAndWait(&window));
    struct Case {
        const char* name;
        // Called only after the press, so the focus moves while the note is already sounding.
        std::function<QWidget*()> releasedOn;
    };
    // Into a name box, into another playing window, into a window that does not play at all.
    QWidget plain;
    const Case cases[] = {
        {"name box",
         [&] {
             window.snh[1]->lineEdit()->setFocus();
             return window.snh[1]->lineEdit();
         }},
        {"setup window", [&] { return velmora::forms().md->centralWidget(); }},
        {"plain window", [&] { return &plain; }},
    };
    for (const Case& c : cases) {
        window.Cows->setFocus();
        press(window.Cows, Qt::Key_M, "m");
        wire();
        // Changed between press and release: M worked out afresh would be 69 on channel 3
        // (834500), whereas the note to end is 57 on channel 0 (803900).
        velmora::state().PlayBaseNote = 60;
        velmora::state().PlayChannel = 3;
        release(c.releasedOn(), Qt::Key_M, "m");
        EXPECT_EQ(wire(), hexList({"803900"})) << c.name;
        velmora::state().PlayBaseNote = 48;
        velmora::state().PlayChannel = 0;
    }
}

TEST_F(KeysInWindows, UnderAModalWindowTheMainWindowNeitherPlaysNorTakesKeys) {
    velmora::f1& main = *velmora::forms().f1.get();
    main.showForm();
    ASSERT_TRUE(testsupport::activateAndWait(&main));
    QWidget* mainKeys = main.focusWidget() ? main.focusWidget() : main.centralWidget();
    // A note held down before the modal window came up.
    press(mainKeys, Qt::Key_M, "m");
    ASSERT_EQ(wire(), hexList({"903964"}));
    main.stat[0]->setText("before");

    QList<QByteArray> underModal, inModal, heldEnds;
    // Starting at -1 makes the later check for 48 fail if the queued work never ran; an empty
    // `underModal` would not reveal that.
    int baseNoteUnderModal = -1;
    QString statusUnderModal;
    // Queued before the menu action is triggered, because these steps must run while the manager
    // is open. They only record results, which are compared afterwards, and end by unloading the
    // manager.
    testsupport::runLater([&] {
        wire(); // whatever the manager's opening sent
        press(mainKeys, Qt::Key_X, "x");
        release(mainKeys, Qt::Key_X, "x");
        QTest::keyClick(mainKeys, Qt::Key_Q, Qt::ControlModifier);
        underModal = wire();
        baseNoteUnderModal = velmora::state().PlayBaseNote;
        statusUnderModal = main.stat[0]->text();
        // The held key let go in the main window still ends its note.
        release(mainKeys, Qt::Key_M, "m");
        heldEnds = wire();
        // The modal window itself plays.
        QWidget* own = velmora::forms().unpk->focusWidget();
        press(own ? own : velmora::forms().unpk->centralWidget(), Qt::Key_V, "v");
        release(own ? own : velmora::forms().unpk->centralWidget(), Qt::Key_V, "v");
        inModal = wire();
        velmora::forms().unpk.unload();
    });
    for (QAction* action : main.findChildren<QAction*>())
        if (action->text() == "WS Bank Sysex Manager") action->trigger();
    testsupport::processPendingEvents();

    EXPECT_EQ(underModal, QList<QByteArray>{});
    EXPECT_EQ(baseNoteUnderModal, 48);
    EXPECT_EQ(statusUnderModal, "before");
    EXPECT_EQ(heldEnds, hexList({"803900"}));
    EXPECT_EQ(inModal, hexList({"903464", "803400"}));

    // With the manager closed the main window plays again (Ctrl+Q is its Quit there).
    press(mainKeys, Qt::Key_Q, "q");
    release(mainKeys, Qt::Key_Q, "q");
    press(mainKeys, Qt::Key_X, "x");
    release(mainKeys, Qt::Key_X, "x");
    EXPECT_EQ(velmora::state().PlayBaseNote, 0);
    EXPECT_EQ(wire(), hexList({"900064", "800000"}));
}

} // namespace
