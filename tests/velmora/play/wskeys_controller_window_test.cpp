/*
 * Drives the controller window through its menus, lists, sliders and buttons, and checks its
 * captions, the shared state, joycont.ini, wavestat.ini and the MIDI bytes that leave. A test
 * first puts its data into velmora::state() or the home folder, then calls open(), because the
 * window takes them over as it loads. wire() hands over what was sent since its last call, so a
 * bare wire() throws away earlier traffic before the step under test. ControllerWindow holds the
 * common steps, and UnwritableNames and ControllerSets add a blocked name file and two pads with
 * four controller sets. Where a message blocks its caller, the answer is arranged before the step
 * that raises it.
 */
#include "velmora/play/wskeys_fixture.h"

#include "support/common/CaptionCheck.h"
#include "support/common/FullDisk.h"
#include "support/common/PictureChecks.h"
#include "velmora/files/ControllerNames.h"
#include "velmora/librarian/MessageWindow.h"
#include "velmora/midi/MidiPortProcedures.h"
#include "velmora/midi/ProgressMeters.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QApplication>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTest>
#include <functional>

namespace {

using namespace wskeys;

// Counts from 0 and splits at LF alone, so a line of a CRLF file keeps its "\r" and expected
// values must include it. An index past the end gives an empty array.
QByteArray line(const QByteArray& file, int index) {
    return file.split('\n').value(index);
}

// Base of all the tests here. A window is loaded by open() and may be closed and opened again
// within one test, which then has to take the new reference.
class ControllerWindow : public KeysFixture {
protected:
    // Pending events are handled before returning, so the tests find the window shown and laid out
    // when they click at positions inside it.
    velmora::joys& open() {
        velmora::joys& window = *velmora::forms().joys.get();
        window.showForm();
        testsupport::processPendingEvents();
        return window;
    }
    // Closes the window the way "Velmora" leaves it, without the question, so that it can load anew.
    void closeQuietly() {
        // ExitMode has to be 2 while the window unloads, the value that "Open Velmora" leaves
        // behind; with 0 the close would ask its question. It goes back to 0 afterwards so that
        // the next window closes in the ordinary way.
        velmora::state().ExitMode = 2;
        velmora::forms().joys.unload();
        testsupport::processPendingEvents();
        velmora::state().ExitMode = 0;
    }
    // Entry n of the list is controller n, so the tests index it by controller number.
    static QStringList entries(const velmora::joys& window) { return window.controllerNames(); }
    // Sends a real mouse click to the centre, which also works for labels and panels that have no
    // click() of their own.
    static void click(QWidget* control) {
        QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
    }
    // Looks one level deep, in the menus of the menu bar but not in their submenus. The text must
    // match exactly, with the "&" of its shortcut letter, and the first match wins.
    static QAction* menuAction(velmora::joys& window, const QString& text) {
        for (QAction* menu : window.menuBar()->actions())
            for (QAction* item : menu->menu()->actions())
                if (item->text() == text) return item;
        // Callers that go on to read the action's state check for this null first.
        return nullptr;
    }
};

// ---- joycont.ini ----

TEST_F(ControllerWindow, AFirstRunWritesTheDefaultNamesAndTheNextRunReadsThemBack) {
    // The home folder has no joycont.ini yet, so opening the window both fills the list and
    // creates the file.
    velmora::joys& first = open();
    const QByteArray written = readHomeFile("joycont.ini");
    EXPECT_EQ(written.size(), 1303);
    EXPECT_TRUE(written.startsWith(" None\r\n1:Modulation\r\n2:BreathCnt\r\n"));
    EXPECT_TRUE(written.endsWith("\r\n98:Control\r\n99:Control\r\n"));
    const QStringList firstRun = entries(first);
    ASSERT_EQ(firstRun.size(), 100);
    EXPECT_EQ(firstRun[0], " None");
    // The closing quote mark belongs to the default name and has to survive the round trip through
    // the file.
    EXPECT_EQ(firstRun[16], "16:GenPurp1\"");
    closeQuietly();

    // Loads a second window from the file that the first one wrote.
    velmora::joys& next = open();
    const QStringList nextRun = entries(next);
    ASSERT_EQ(nextRun.size(), 100);
    // Entry 0 loses its leading space when it is read from the file, while a first run lists it as
    // " None". That is why the comparison below starts at entry 1.
    EXPECT_EQ(nextRun[0], "None");
    EXPECT_EQ(nextRun.mid(1), firstRun.mid(1));
    // Loading an existing file must not write it again in another form.
    EXPECT_EQ(readHomeFile("joycont.ini"), written);

    // "Save Settings" writes the very same bytes, and the settings file beside them.
    next.csav->click();
    EXPECT_EQ(readHomeFile("joycont.ini"), written);
    EXPECT_TRUE(QFileInfo::exists(homeFile("wavestat.ini")));
}

// Entry 0 is a special case: it can be renamed in the list, but the file's first line stays "
// None".
TEST_F(ControllerWindow, SaveSettingsWritesRenamedEntriesAndNoneFirst) {
    velmora::joys& window = open();
    const QByteArray before = readHomeFile("joycont.ini");
    for (const auto& [entry, name] : {std::pair{0, "Nothing"}, {5, "Glide"}, {99, "Ribbon"}}) {
        // Goes through the window's own rename steps: open the name, select the row, type into
        // Text2 and take it over with cex3. Entries 0 and 99 are the two ends of the default list.
        window.OpenRename(entry);
        window.con->setCurrentRow(entry);
        window.Text2->setText(name);
        window.cex3->click();
    }
    // The number in front is put there by the program; only the part after the colon was typed.
    EXPECT_EQ(window.con->item(0)->text(), "0:Nothing");
    EXPECT_EQ(window.con->item(5)->text(), "5:Glide");
    EXPECT_EQ(window.con->currentRow(), 99);

    menuAction(window, "&Save Settings")->trigger();
    // The expected file is the old one with two lines exchanged, so a change to any other byte
    // fails the test. The line ends on both sides of the pattern keep "5:" from matching inside a
    // longer number such as "65:".
    QByteArray expected = before;
    expected.replace("\r\n5:Port Time\r\n", "\r\n5:Glide\r\n");
    expected.replace("\r\n99:Control\r\n", "\r\n99:Ribbon\r\n");
    EXPECT_EQ(readHomeFile("joycont.ini"), expected);
    // Confirms that the comparison above really covered a file whose first line ignores the new
    // name "Nothing".
    EXPECT_EQ(line(expected, 0), " None\r");
}

TEST_F(ControllerWindow, AHandWrittenFileIsKeptWholeThroughALoadAndASave) {
    // Lines ended by LF only, far beyond 2,000 characters, the last one without its end.
    QByteArray file = " None\n";
    // What a save should make of the same entries: each line ended by CRLF, the last one too.
    QByteArray expected = " None\r\n";
    // Entries 1 to 149 follow " None", which makes 150 lines, more than the 128 controllers the
    // list can show.
    for (int entry = 1; entry < 150; ++entry) {
        const QByteArray text = QByteArray::number(entry) + ":Controller with a long name";
        file += text + (entry < 149 ? "\n" : "");
        expected += text + "\r\n";
    }
    // Guards the test's own premise. The entries come to 4,511 characters, and with 148 line feeds
    // and the 6 bytes of the first line the file has 4,665.
    ASSERT_GT(file.size(), 4000);
    writeHomeFile("joycont.ini", file);
    velmora::joys& window = open();
    EXPECT_EQ(window.con->count(), 128); // controllers 0..127; the file keeps the rest
    EXPECT_EQ(window.con->item(127)->text(), "127:Controller with a long name");
    EXPECT_EQ(readHomeFile("joycont.ini"), file); // reading writes nothing
    window.SaveSettings();
    // Entries 128 to 149 never appear in the list, yet a save must write them back. Only the line
    // ends differ from the file that was read.
    EXPECT_EQ(readHomeFile("joycont.ini"), expected);
}

TEST_F(ControllerWindow, AnEmptyFileIsReplacedByTheDefaultOne) {
    // The file exists but holds no names; it is treated like a missing one, so the 100 defaults
    // are listed and written out.
    writeHomeFile("joycont.ini", "");
    velmora::joys& window = open();
    EXPECT_EQ(window.con->count(), 100);
    EXPECT_EQ(readHomeFile("joycont.ini").size(), 1303);
}

TEST_F(ControllerWindow, ANameFileThatCannotBeReadIsNotOverwritten) {
    // A folder of that name exists but cannot be read as a file. This separates "cannot be read"
    // from "is not there", where the defaults would be written.
    ASSERT_TRUE(QDir(home.path()).mkdir("joycont.ini"));
    velmora::joys& window = open();
    EXPECT_EQ(window.con->count(), 100); // the defaults, to work with
    EXPECT_TRUE(QFileInfo(homeFile("joycont.ini")).isDir());
}

// On a full disk "Save Settings" keeps both files as they were and says so; the next start lists
// the names the file held.
TEST_F(ControllerWindow, SaveSettingsOnAFullDiskKeepsTheFilesWholeAndSaysSo) {
    velmora::joys& window = open();
    // Opening the window wrote this file while there was still room; it is the state that the
    // failed save must preserve.
    const QByteArray names = readHomeFile("joycont.ini");
    ASSERT_EQ(names.size(), 1303);
    writeHomeFile("wavestat.ini", "saved before");
    const QStringList shown = entries(window);
    // Drops earlier messages, so that the list compared below holds those of the save alone.
    messages.requests.clear();

    {
        // The disk counts as full only inside this block. It must have room again before the
        // window is closed and opened anew below.
        const testsupport::FullDisk full(0);
        menuAction(window, "&Save Settings")->trigger();
    }

    // Exactly one message is expected: the save stops at joycont.ini and does not go on to report
    // wavestat.ini as well.
    EXPECT_EQ(
        testsupport::shownMessages(messages),
        QStringList{"WS Velmora - Velmora|" + homeFile("joycont.ini") + "\nFile could not be written!"});
    EXPECT_EQ(readHomeFile("joycont.ini"), names);
    EXPECT_EQ(readHomeFile("wavestat.ini"), "saved before");
    closeQuietly();
    // Entry 0 is left out because a first run lists it with a leading space and a later run
    // without it.
    EXPECT_EQ(entries(open()).mid(1), shown.mid(1));
}

// A folder where joycont.ini belongs: the write fails, for root too. The settings file was saved
// before with other bytes, which a stopped "Save Settings" must leave as they are.
class UnwritableNames : public ControllerWindow {
protected:
    // Called once the window is open, which wrote the file.
    void blockTheNameFile() {
        // The file has to go first, since a folder cannot be created under a name that is taken. A
        // failed ASSERT leaves only this helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(QFile::remove(homeFile("joycont.ini")));
        ASSERT_TRUE(QDir(home.path()).mkdir("joycont.ini"));
        writeHomeFile("wavestat.ini", "saved before");
    }
    // Both halves matter: the folder was not replaced by a file, and the settings file was not
    // written after the names had failed.
    void expectNothingSaved() {
        EXPECT_TRUE(QFileInfo(homeFile("joycont.ini")).isDir());
        EXPECT_EQ(readHomeFile("wavestat.ini"), "saved before");
    }
};

TEST_F(UnwritableNames, TheMenuItemReportsTheFileAndStops) {
    velmora::joys& window = open();
    ASSERT_NO_FATAL_FAILURE(blockTheNameFile());
    menuAction(window, "&Save Settings")->trigger();
    EXPECT_EQ(testsupport::shownMessages(messages),
              QStringList{"WS Velmora - Velmora|" + homeFile("joycont.ini") + "\nFile could not be written!"});
    expectNothingSaved();
    // The names are saved by a step of their own that returns false on failure, the result a
    // caller needs in order to stop before the settings file.
    EXPECT_FALSE(window.SaveControllerNames());
}

TEST_F(UnwritableNames, CtrlSShowsTheFailureInTheProgramsOwnMessageWindow) {
    velmora::joys& window = open();
    ASSERT_NO_FATAL_FAILURE(blockTheNameFile());
    // Replaces the fixture's recording presenter with the program's message window. The call
    // returns the previous presenter, which is put back below for the rest of the run.
    const forms::MessagePresenter responder = forms::setMessagePresenter(velmora::messageWindowPresenter({}));
    // The shortcut reaches the window only while it is active.
    ASSERT_TRUE(testsupport::activateAndWait(&window));
    QStringList read;
    // Must be scheduled before the key is pressed: the key click does not return until the modal
    // message is closed, and this step is what closes it.
    testsupport::runLater([&] {
        velmora::Mesx* shown = velmora::forms().Mesx.get();
        // Joins title, text and modality into one string; the "1" at the end of the expected value
        // means that the window was shown modally.
        read << shown->windowTitle() + "|" + shown->Label->text() + "|" + QString::number(shown->isShownModally());
        QTest::mouseClick(shown->cmdOK, Qt::LeftButton);
    });
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    forms::setMessagePresenter(responder);
    EXPECT_EQ(read, QStringList{"WS Velmora - Velmora|" + homeFile("joycont.ini") + "\nFile could not be written!|1"});
    // OK unloads the message window and does not merely hide it.
    EXPECT_FALSE(velmora::forms().Mesx.isLoaded());
    expectNothingSaved();
}

// ---- Controller sets and the play channel ----

class ControllerSets : public ControllerWindow {
protected:
    // Sample data indexed by pad first and set second: pad 2's third set, for instance, is "Hold"
    // with LM 64 and RM 93. Values differ between neighbouring sets so that a wrong index shows
    // up. A test that needs other values changes them before open().
    void SetUp() override {
        ControllerWindow::SetUp();
        velmora::VelmoraState& s = velmora::state();
        s.ControllerSetNames = {{{"Filter", "Volume", "Pan", "Wheel"}, {"Breath", "Foot", "Hold", "Phaser"}}};
        s.MouseLeftController = {{{74, 7, 10, 1}, {2, 4, 64, 95}}};
        s.MouseRightController = {{{71, 11, 0, 5}, {1, 0, 93, 92}}};
        // One channel for each set, counted from 0, with no index for the pad: 2 is shown as
        // "Chn.3".
        s.ControllerSetChannel = {2, 5, 9, 15};
    }
};

TEST_F(ControllerSets, LoadingChoosesTheFirstSetOfBothPads) {
    velmora::joys& window = open();
    EXPECT_EQ(window.snh[0]->count(), 4);
    EXPECT_EQ(window.snh[0]->itemText(3), "Wheel");
    EXPECT_EQ(window.snh[1]->currentText(), "Breath");
    // A caption is the button's prefix followed by the text of the list entry, here entry 74.
    EXPECT_EQ(window.conv[0]->text(), " LM: 74:Brightness");
    EXPECT_EQ(window.conh[0]->text(), " RM: 71:HarmonicCo");
    EXPECT_EQ(window.conv[1]->text(), " LM: 2:BreathCnt");
    EXPECT_EQ(window.conh[1]->text(), " RM: 1:Modulation");
    EXPECT_EQ(window.chany->count(), 16);
    EXPECT_EQ(window.chany->itemText(15), "Chn.16");
    EXPECT_EQ(window.chany->currentIndex(), 2);
    const velmora::VelmoraState& s = velmora::state();
    EXPECT_EQ(s.PlayChannel, 2);
    // The current controllers are copies of set 0 of each pad: 74 and 2 from the left table, 71
    // and 1 from the right one.
    EXPECT_EQ(s.PadLeftController, (std::array<int, 2>{74, 2}));
    EXPECT_EQ(s.PadRightController, (std::array<int, 2>{71, 1}));
    // The meters are switched on by loading; -1 stands for on and 0 for off.
    EXPECT_EQ(s.ActivityMetersOn, -1);
    EXPECT_EQ(s.PcJoystickActive, 1);
}

TEST_F(ControllerSets, OnlyTheFirstPadsSetsChooseTheChannel) {
    velmora::joys& window = open();
    velmora::VelmoraState& s = velmora::state();
    // Set index 3 has channel 15 in ControllerSetChannel. The play channel must stay 2, because it
    // was the second pad that changed its set.
    testsupport::chooseComboRow(window.snh[1], 3);
    EXPECT_EQ(s.PlayChannel, 2);
    EXPECT_EQ(s.PadCurrentSet[1], 3);
    EXPECT_EQ(window.conv[1]->text(), " LM: 95:Phaser Dep");
    EXPECT_EQ(window.conh[1]->text(), " RM: 92:TremoloDep");

    testsupport::chooseComboRow(window.snh[0], 2);
    EXPECT_EQ(s.PlayChannel, 9);
    EXPECT_EQ(window.chany->currentIndex(), 9);
    // The two spaces are the one of the prefix and the one that begins " None".
    EXPECT_EQ(window.conh[0]->text(), " RM:  None"); // entry 0 as a first run lists it
    EXPECT_EQ(s.PadRightController[0], 0);

    // A channel chosen now belongs to the first pad's set 3 (index 2).
    testsupport::chooseComboRow(window.chany, 12);
    EXPECT_EQ(s.PlayChannel, 12);
    // Only index 2 changes, from 9 to 12, as that is the first pad's current set.
    EXPECT_EQ(s.ControllerSetChannel, (std::array<int, 4>{2, 5, 12, 15}));
    // Set index 0 has channel 2, so a channel still at 12 shows again that the second pad has no
    // say in it.
    testsupport::chooseComboRow(window.snh[1], 0);
    EXPECT_EQ(s.PlayChannel, 12);
}

// Picking the row that is already shown does not change the list's index, so a reaction to index
// changes alone would miss it. The choice itself has to set the channel.
TEST_F(ControllerSets, ChoosingTheChannelOrSetShownAgainPlaysOnItAgain) {
    velmora::joys& window = open();
    ASSERT_TRUE(testsupport::activateAndWait(&window));
    velmora::VelmoraState& s = velmora::state();
    s.PlayVelocity = 100;
    s.PlayBaseNote = 48;
    const struct {
        const char* what;
        std::function<void()> choose;
    } cases[] = {
        {"the channel shown", [&] { testsupport::chooseComboRow(window.chany, 2); }},
        {"the set shown", [&] { testsupport::chooseComboRow(window.snh[0], 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The keypad's "*" moves the play channel on; the list still shows "Chn.3".
        for (int step = 0; step < 3; ++step)
            QTest::keyClick(&window, Qt::Key_Asterisk, Qt::KeypadModifier);
        // Three steps from channel index 2 give 5, and the list is not updated with them. Both
        // cases need this difference between list and state, or the choice would have nothing to
        // restore.
        ASSERT_EQ(s.PlayChannel, 5);
        ASSERT_EQ(window.chany->currentText(), "Chn.3");
        wire();

        c.choose();
        EXPECT_EQ(s.PlayChannel, 2);
        QTest::keyClick(&window, Qt::Key_V);
        // Base note 48 is hex 30 and V plays four semitones above it, hex 34. Velocity 100 is hex
        // 64, and the 2 in 92 and 82 is channel 3.
        EXPECT_EQ(wire(), (QList<QByteArray>{QByteArray::fromHex("923464"), QByteArray::fromHex("823400")}));
    }
}

TEST_F(ControllerSets, SetChoicesWaitWhileSettingsLoad) {
    velmora::joys& window = open();
    // Set after the window has opened, so that loading itself is not affected. If the choice were
    // taken, set index 1 would move the channel to 5.
    velmora::state().SettingsLoading = 1;
    testsupport::chooseComboRow(window.snh[0], 1);
    EXPECT_EQ(velmora::state().PadCurrentSet[0], 0);
    EXPECT_EQ(velmora::state().PlayChannel, 2);
}

TEST_F(ControllerSets, ControllersBeyondTheNameListShowTheirNumber) {
    // 250 lies beyond the 100 default entries, so there is no name to show and the caption must
    // manage without reading past the list.
    velmora::state().MouseLeftController[0][0] = 250;
    velmora::joys& window = open();
    EXPECT_EQ(window.conv[0]->text(), " LM: 250");
}

TEST_F(ControllerSets, TypingInASetListRenamesTheCurrentSet) {
    velmora::joys& window = open();
    testsupport::chooseComboRow(window.snh[1], 2);
    ASSERT_TRUE(testsupport::activateAndWait(&window));
    window.snh[1]->setFocus(); // the user clicks into the name
    // Moves the cursor to the end without selecting, so that the typed characters are appended and
    // do not replace the name.
    window.snh[1]->lineEdit()->end(false);
    QTest::keyClicks(window.snh[1]->lineEdit(), " pedal");
    // The name changes with the typing itself; no Enter and no change of focus is needed. List
    // entry, edit line and state must agree.
    EXPECT_EQ(window.snh[1]->itemText(2), "Hold pedal");
    EXPECT_EQ(window.snh[1]->lineEdit()->text(), "Hold pedal");
    EXPECT_EQ(velmora::state().ControllerSetNames[1][2], "Hold pedal");
    EXPECT_EQ(velmora::state().ControllerSetNames[1][0], "Breath");
    // Letter keys such as V play notes in this window, so the edit line has to keep them to itself
    // while it has the focus.
    EXPECT_EQ(wire(), QList<QByteArray>{}); // typing plays nothing
}

// The settings files hold one byte a character: a character they cannot hold is refused as it is
// typed, so the name the window shows is the one the file keeps and gives back.
TEST_F(ControllerSets, ANameKeepsOnlyCharactersItsFileCanHold) {
    const struct {
        const char* what;
        QString typed;
        QString shown;
        const char* file;
        int line;
        QByteArray written;
    } cases[] = {
        {"a set name", QString::fromUtf8("Sweep \u20ac"), "Sweep ", "wavestat.ini", 49, "Sweep \r"},
        {"a controller name", QString::fromUtf8("\u03a3 Volume \u00e9"), "7: Volume \u00e9", "joycont.ini", 7,
         "7: Volume \xe9\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        velmora::joys& window = open();
        ASSERT_TRUE(testsupport::activateAndWait(&window));
        // The line number tells the two cases apart: 49 is the set name, 7 the controller name.
        const bool setName = c.line == 49;
        QLineEdit* box = window.snh[0]->lineEdit();
        if (!setName) {
            // A double click on controller 7 of the chooser opens its name.
            click(window.conv[0]);
            testsupport::processPendingEvents();
            // The entry must be scrolled into view before its rectangle is taken, as the click
            // goes to a position in the viewport.
            window.con->scrollToItem(window.con->item(7));
            const QPoint entry = window.con->visualItemRect(window.con->item(7)).center();
            QTest::mouseClick(window.con->viewport(), Qt::LeftButton, {}, entry);
            QTest::mouseDClick(window.con->viewport(), Qt::LeftButton, {}, entry);
            box = window.Text2;
        }
        box->setFocus();
        // Selects the old name, so that the first accepted character replaces it.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        for (const QChar character : c.typed) {
            // Sends each character as the event's text with an unknown key, so that characters
            // without a key code of their own can be typed too.
            press(box, Qt::Key_unknown, character);
            release(box, Qt::Key_unknown, character);
        }
        // A set name is taken over while it is typed; a controller name needs cex3 to accept it
        // and Comx to close the chooser.
        if (!setName) {
            click(window.cex3);
            click(window.Comx);
        }
        menuAction(window, "&Save Settings")->trigger();

        const QString shown = setName ? window.snh[0]->currentText() : window.con->item(7)->text();
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(line(readHomeFile(c.file), c.line), c.written);
        // With the "\r" cut off and the bytes read as Latin-1, the file must give back just what
        // the window shows.
        EXPECT_EQ(QString::fromLatin1(line(readHomeFile(c.file), c.line).chopped(1)), shown);
        // Each case starts with a freshly loaded window, now reading the files that the case
        // before it saved.
        closeQuietly();
    }
}

// ---- The controller chooser ----

TEST_F(ControllerSets, TheChooserOpensOverThePanelAndDoneStoresTheControllerInTheSet) {
    velmora::joys& window = open();
    // Moves pad 2 to set index 1, so the test can tell the current set from the first one.
    testsupport::chooseComboRow(window.snh[1], 1);
    velmora::VelmoraState& s = velmora::state();

    click(window.conh[1]);
    EXPECT_TRUE(window.cntr->isVisible());
    // The panel sits exactly over the caption that was clicked. The caption's position is
    // converted to the central widget's coordinates, in which the panel is placed.
    EXPECT_EQ(window.cntr->pos(), window.conh[1]->mapTo(window.centralWidget(), QPoint(0, 0)));
    EXPECT_EQ(window.con->currentRow(), 0); // the set's RM controller
    window.con->setCurrentRow(93);
    click(window.Comx);
    EXPECT_FALSE(window.cntr->isVisible());
    EXPECT_EQ(window.conh[1]->text(), " RM: 93:Chorus Dep");
    EXPECT_EQ(s.PadRightController[1], 93);
    // Only the current set's RM entry changes, from 0 to 93. The 93 after it was there before, and
    // the LM table stays as it was.
    EXPECT_EQ(s.MouseRightController[1], (std::array<int, 4>{1, 93, 93, 92}));
    EXPECT_EQ(s.MouseLeftController[1], (std::array<int, 4>{2, 4, 64, 95}));

    // The chooser is shared by all four captions, so opening it for another one must select that
    // caption's controller and store to that place only.
    click(window.conv[0]);
    EXPECT_EQ(window.con->currentRow(), 74);
    window.con->setCurrentRow(11);
    click(window.Comx);
    EXPECT_EQ(window.conv[0]->text(), " LM: 11:Expression");
    EXPECT_EQ(s.MouseLeftController[0], (std::array<int, 4>{11, 7, 10, 1}));
    // The caption changed first must not follow the second choice.
    EXPECT_EQ(window.conh[1]->text(), " RM: 93:Chorus Dep");
}

TEST_F(ControllerSets, RenamingAnEntryShowsAtTheNextDone) {
    velmora::joys& window = open();
    click(window.conv[0]);
    testsupport::processPendingEvents();
    window.con->scrollToItem(window.con->item(74));
    const QRect entry = window.con->visualItemRect(window.con->item(74));
    ASSERT_TRUE(window.con->viewport()->rect().contains(entry.center()));
    // The right button neither opens the entry's name nor moves the chooser.
    const int shownRow = window.con->currentRow();
    QTest::mouseClick(window.con->viewport(), Qt::RightButton, {}, entry.center());
    QTest::mouseDClick(window.con->viewport(), Qt::RightButton, {}, entry.center());
    QTest::mouseRelease(window.con->viewport(), Qt::RightButton, {}, entry.center()); // QTest's double click leaves it held
    EXPECT_FALSE(window.Text2->isVisible());
    // The row is compared with the one before the right clicks, as the chooser opened on the
    // caption's own controller.
    EXPECT_EQ(window.con->currentRow(), shownRow);
    QTest::mouseClick(window.con->viewport(), Qt::LeftButton, {}, entry.center());
    QTest::mouseDClick(window.con->viewport(), Qt::LeftButton, {}, entry.center());
    EXPECT_TRUE(window.Text2->isVisible());
    EXPECT_EQ(window.Text2->text(), "Brightness");
    // The chooser grows to make room for the name box: 181 pixels here against 159 once Done has
    // closed it.
    EXPECT_EQ(window.cntr->height(), 2715 / 15);

    window.Text2->setText("Cutoff");
    click(window.cex3);
    EXPECT_EQ(window.con->item(74)->text(), "74:Cutoff");
    EXPECT_EQ(window.con->currentRow(), 74);
    // The caption keeps the old name until Done, although the list already shows the new one.
    EXPECT_EQ(window.conv[0]->text(), " LM: 74:Brightness");
    click(window.Comx);
    EXPECT_EQ(window.conv[0]->text(), " LM: 74:Cutoff");
    EXPECT_EQ(window.cntr->height(), 2385 / 15);
    EXPECT_FALSE(window.Text2->isVisibleTo(&window));
}

TEST_F(ControllerSets, AClickOnTheBackgroundHidesTheChooser) {
    velmora::joys& window = open();
    click(window.conv[1]);
    ASSERT_TRUE(window.cntr->isVisible());
    // The corner of the central widget lies outside the panel and the controls, so the click lands
    // on the background.
    QTest::mouseClick(window.centralWidget(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_FALSE(window.cntr->isVisible());
    // Hiding the chooser this way stores nothing; pad 2 keeps the LM controller of its first set.
    EXPECT_EQ(velmora::state().PadLeftController[1], 2);
}

// ---- Manual sliders ----

TEST_F(ControllerSets, ManualSlidersSendTheirPadsControllersAndValuePanelsReset) {
    velmora::joys& window = open(); // channel 3, pad 0: LM 74, RM 71; pad 1: LM 2, RM 1
    wire();
    struct Case {
        const char* name;
        QSlider* slider;
        QLabel* panel;
        const char* moved;
        const char* reset;
    };
    // The bytes are control changes on channel 3: B2, the controller, the value. In the first case
    // hex 4A is controller 74 and hex 39 is the value 57. Each slider has a controller of its own,
    // so a mix-up of pads or buttons cannot pass.
    const Case cases[] = {
        {"pad 1 LM", window.vsaa[0], window.sva[0], "B24A39", "B24A00"},
        {"pad 1 RM", window.vsbb[0], window.svb[0], "B24739", "B24700"},
        {"pad 2 LM", window.vsaa[1], window.sva[1], "B20239", "B20200"},
        {"pad 2 RM", window.vsbb[1], window.svb[1], "B20139", "B20100"},
    };
    for (const Case& c : cases) {
        c.slider->setSliderPosition(57); // the thumb dragged
        EXPECT_EQ(wire(), hexList({c.moved})) << c.name;
        EXPECT_EQ(c.panel->text(), "57") << c.name;
        // A click on the value panel sends the controller with 0 and also returns the slider and
        // the number shown to 0.
        click(c.panel);
        EXPECT_EQ(wire(), hexList({c.reset})) << c.name;
        EXPECT_EQ(c.panel->text(), "0") << c.name;
        EXPECT_EQ(c.slider->value(), 0) << c.name;
    }
}

TEST_F(ControllerSets, SlidersSetByCodeSendNothing) {
    // The pads reset these controls when their buttons are released; that must not send again.
    velmora::joys& window = open();
    wire();
    // In Qt setValue does not raise actionTriggered, whereas setSliderPosition does on a slider
    // that tracks. That difference lets a window tell a dragged thumb from a value set by code.
    window.vsaa[0]->setValue(90);
    window.vsbb[1]->setValue(0);
    EXPECT_EQ(wire(), QList<QByteArray>{});
}

TEST_F(ControllerSets, AControllerNumberBeyondTheDataRangeSendsNothing) {
    velmora::state().MouseLeftController[0][0] = 200; // a hand-edited settings file
    velmora::joys& window = open();
    wire();
    window.vsaa[0]->setSliderPosition(20);
    // A MIDI data byte ends at 127, so 200 cannot be sent as a controller number. The panel still
    // follows the slider.
    EXPECT_EQ(wire(), QList<QByteArray>{});
    EXPECT_EQ(window.sva[0]->text(), "20");
}

// ---- Auto reset, meters, the other windows ----

TEST_F(ControllerWindow, AutoResetButtonsAndMenusFlipTogether) {
    velmora::joys& window = open();
    velmora::VelmoraState& s = velmora::state();
    struct Case {
        int pad;
        QPushButton* button;
        QAction* menu;
    };
    // Each pad has its own button, menu item and flag. The flag counts the other way round from
    // the menu's tick: 1 in PadAutoResetOff means unticked.
    const Case cases[] = {
        {0, window.coma, menuAction(window, "Joystick 1 Auto Reset ON")},
        {1, window.Comr, menuAction(window, "Joystick 2 Auto Reset ON")},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.menu, nullptr);
        EXPECT_EQ(c.button->text(), "JS Auto Reset");
        EXPECT_TRUE(c.menu->isChecked());
        c.button->click();
        EXPECT_EQ(c.button->text(), "JS Auto R Off");
        EXPECT_FALSE(c.menu->isChecked());
        EXPECT_EQ(s.PadAutoResetOff[c.pad], 1);
        c.menu->trigger();
        EXPECT_EQ(c.button->text(), "JS Auto Reset");
        EXPECT_TRUE(c.menu->isChecked());
        EXPECT_EQ(s.PadAutoResetOff[c.pad], 0);
        // Leaves the reset off for both pads, the opposite of the default, so that the window
        // opened below has something to show.
        c.button->click();
    }
    // Shown again, the window says what holds.
    closeQuietly();
    velmora::joys& again = open();
    EXPECT_EQ(again.coma->text(), "JS Auto R Off");
    EXPECT_EQ(again.Comr->text(), "JS Auto R Off");
}

TEST_F(ControllerWindow, MetersShowWhatTheyAreGivenWithinRange) {
    velmora::joys& window = open();
    velmora::SetActivityMeter(3, 80);
    // A value above 127 is cut to 127, while the channels 16 and -1 below lie outside the 16
    // meters and are ignored.
    velmora::SetActivityMeter(15, 300);
    velmora::SetActivityMeter(16, 50);
    velmora::SetActivityMeter(-1, 50);
    EXPECT_EQ(window.bin[3]->value(), 80);
    EXPECT_EQ(window.bin[15]->value(), 127);
    // Meter 0 stays untouched, so neither of the two invalid channels was bent to the nearest or
    // wrapped to the first.
    EXPECT_EQ(window.bin[0]->value(), 0);
    EXPECT_EQ(window.bin[3]->height(), 765 / 15);

    window.cmr[0]->setChecked(false);
    EXPECT_EQ(velmora::state().ActivityMetersOn, 0);
    window.cmr[0]->setChecked(true);
    EXPECT_EQ(velmora::state().ActivityMetersOn, -1);
}

TEST_F(ControllerWindow, TheExternalKeyboardDrivesTheMetersWhileTheyAreOn) {
    velmora::joys& window = open();
    velmora::md& setup = *velmora::forms().md.get();
    // Without the box the messages would move to the play channel, and all of them would show on
    // one meter.
    setup.Check1->setChecked(true); // "Midi Channel Thru": each message keeps its channel
    velmora::OpenKeyboardMidiIn();
    // Here the synthesizer's device also takes the part of the keyboard, so its input has to be
    // open before anything is sent from it.
    ASSERT_EQ(synth->openInputCount(), 1);
    struct Case {
        const char* fromKeyboard;
        int meter;
        int value;
    };
    // The low digit of the first byte selects the meter. 933C50 is a note-on on index 3 with
    // velocity hex 50, so meter 3 shows 80. The note-off 833C00 brings that same meter back to 0,
    // which is why it must follow the first case.
    const Case cases[] = {
        {"933C50", 3, 80},
        {"9F4064", 15, 100},
        {"833C00", 3, 0},
        {"B0077F", 0, 127},
    };
    for (const Case& c : cases) {
        synth->sendToProgram(hex(c.fromKeyboard));
        // What the keyboard sends is passed on unchanged; the meters only watch it.
        EXPECT_EQ(wire(), hexList({c.fromKeyboard})) << c.fromKeyboard;
        EXPECT_EQ(window.bin[c.meter]->value(), c.value) << c.fromKeyboard;
    }
    // Unticked, the meters stand still.
    window.cmr[0]->setChecked(false);
    synth->sendToProgram(hex("953C40"));
    wire();
    EXPECT_EQ(window.bin[5]->value(), 0);
}

TEST_F(ControllerWindow, ButtonsAndMenusOpenTheirWindows) {
    velmora::VelmoraForms& all = velmora::forms();
    struct Case {
        const char* name;
        std::function<void(velmora::joys&)> action;
        std::function<QWidget*()> opened;
    };
    // The opened window is looked up by a function so that this happens after the action, not
    // while the table is built.
    const Case cases[] = {
        {"Joystick 1", [](velmora::joys& w) { w.cexa->click(); }, [&] { return all.jsk.get(); }},
        {"Joystick 2", [](velmora::joys& w) { w.cexb->click(); }, [&] { return all.jsk2.get(); }},
        {"Control Mixer", [](velmora::joys& w) { w.mctr->click(); }, [&] { return all.micc.get(); }},
        {"Midi Setup", [](velmora::joys& w) { w.cex0->click(); }, [&] { return all.md.get(); }},
        {"F3", [](velmora::joys& w) { menuAction(w, "Joystick Midi 1")->trigger(); },
         [&] { return all.jsk.get(); }},
        {"F4", [](velmora::joys& w) { menuAction(w, "Joystick Midi 2")->trigger(); },
         [&] { return all.jsk2.get(); }},
        {"F5", [](velmora::joys& w) { menuAction(w, "C. Controller Mixer Midi 1")->trigger(); },
         [&] { return all.micc.get(); }},
        {"settings editor", [](velmora::joys& w) { menuAction(w, "E&dit wavestat.ini File")->trigger(); },
         [&] { return all.rini.get(); }},
    };
    for (const Case& c : cases) {
        velmora::joys& window = open();
        c.action(window);
        testsupport::processPendingEvents();
        EXPECT_TRUE(c.opened()->isVisible()) << c.name;
        // Hidden again because several entries open the same window: F3 opens the one that the
        // "Joystick 1" button opened, and must not find it already visible.
        c.opened()->hide();
    }
}

TEST_F(ControllerWindow, PcJoystickActiveIsUnavailableAndUntickedWithoutAJoystickDevice) {
    // Set before the window loads and pointing to a path where no file was created, so no device
    // is found.
    qputenv("VELMORA_JOYSTICK", QFile::encodeName(homeFile("js7")));
    velmora::joys& window = open();
    QAction* menu = menuAction(window, "PC Joystick Active");
    ASSERT_NE(menu, nullptr);
    // The stored setting stays 1 though the item is unticked: a missing device changes what the
    // menu shows, not what is saved in the state.
    EXPECT_EQ(velmora::state().PcJoystickActive, 1);
    EXPECT_FALSE(menu->isEnabled());
    EXPECT_FALSE(menu->isChecked());
    // The environment belongs to the whole process, so the variable is removed for the tests that
    // follow.
    qunsetenv("VELMORA_JOYSTICK");
}

TEST_F(ControllerWindow, PcJoystickActiveReopensTheFirstPadWithTheFlagFlipped) {
    // An empty file at the path is enough for the menu item to be available.
    writeHomeFile("js0", QByteArray()); // a joystick device is there
    qputenv("VELMORA_JOYSTICK", QFile::encodeName(homeFile("js0")));
    velmora::joys& window = open();
    QAction* menu = menuAction(window, "PC Joystick Active");
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_TRUE(menu->isChecked());
    velmora::forms().jsk->showForm();
    // A QPointer turns null when its object is destroyed, which lets the test see that the old pad
    // window is gone even though a new one has taken its place.
    const QPointer<QWidget> before = velmora::forms().jsk.get();
    menu->trigger();
    testsupport::processPendingEvents();
    EXPECT_EQ(velmora::state().PcJoystickActive, 0);
    EXPECT_FALSE(menu->isChecked());
    EXPECT_TRUE(before.isNull()); // closed, and a new one loaded
    EXPECT_TRUE(velmora::forms().jsk->isVisible());
    // The second trigger turns the flag back, which shows that the item flips it and does not just
    // switch it off.
    menu->trigger();
    EXPECT_EQ(velmora::state().PcJoystickActive, 1);
    EXPECT_TRUE(menu->isChecked());
    qunsetenv("VELMORA_JOYSTICK");
}

TEST_F(ControllerWindow, ClosingWithNoClosesThePadsAndTheMixerToo) {
    velmora::joys& window = open();
    window.cexa->click();
    window.cexb->click();
    window.mctr->click();
    // The answer has to be waiting before Exit is triggered, because the question is asked during
    // the close.
    messages.queueAnswer(forms::Answer::No);
    menuAction(window, "&Exit")->trigger();
    testsupport::processPendingEvents();
    ASSERT_EQ(messages.texts(), QStringList{"Do you want to switch to \r\nVelmora?"});
    velmora::VelmoraForms& all = velmora::forms();
    EXPECT_FALSE(all.joys.isLoaded());
    EXPECT_FALSE(all.jsk.isLoaded());
    EXPECT_FALSE(all.jsk2.isLoaded());
    EXPECT_FALSE(all.micc.isLoaded());
    // "No" ends the controller window and its companions without opening the main window.
    EXPECT_FALSE(all.f1.isLoaded());
    EXPECT_EQ(velmora::state().ActivityMetersOn, 0);
}

// Escape on "Do you want to switch to Velmora?" closes the question with neither answer: the
// window stays open, nothing ends, and the next close asks again.
TEST_F(ControllerWindow, EscapeOnTheSwitchQuestionKeepsTheWindowAndTheNextCloseAsksAgain) {
    velmora::joys& window = open();
    const int metersBefore = velmora::state().ActivityMetersOn;
    // The question as the program shows it: the toolkit's box behind the message window.
    const forms::MessagePresenter responder = forms::setMessagePresenter({});
    QStringList asked;
    for (int close = 0; close < 2; ++close) {
        SCOPED_TRACE(close);
        // Scheduled before Exit is triggered, since the trigger does not return while the box is
        // open. It waits until the active modal window really is a message box and then presses
        // Escape in it.
        testsupport::runLater([&] {
            ASSERT_TRUE(testsupport::processEventsUntil(
                [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }));
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            asked << box->text();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        menuAction(window, "&Exit")->trigger();
        testsupport::processPendingEvents();
        // One question for each attempt, so the first Escape neither suppresses the second
        // question nor causes an extra one.
        EXPECT_EQ(asked.size(), close + 1);
        ASSERT_TRUE(velmora::forms().joys.isLoaded());
        EXPECT_TRUE(window.isVisible());
        // The state must look as if no close had been tried: still no exit mode, and the meters as
        // they were.
        EXPECT_EQ(velmora::state().ExitMode, 0);
        EXPECT_EQ(velmora::state().ActivityMetersOn, metersBefore);
        EXPECT_FALSE(velmora::forms().f1.isLoaded());
    }
    forms::setMessagePresenter(responder);
    EXPECT_EQ(asked, QStringList(2, "Do you want to switch to \r\nVelmora?"));
}

TEST_F(ControllerWindow, OpenVelmoraSwitchesToTheEditorWithoutAsking) {
    velmora::joys& window = open();
    menuAction(window, "Open Velmora")->trigger();
    testsupport::processPendingEvents();
    EXPECT_TRUE(messages.requests.empty());
    EXPECT_FALSE(velmora::forms().joys.isLoaded());
    EXPECT_TRUE(velmora::forms().f1->isVisible());
    // The 2 marks an exit that goes to the editor, the same value closeQuietly() uses to avoid the
    // question.
    EXPECT_EQ(velmora::state().ExitMode, 2);
    EXPECT_EQ(velmora::state().ActivityMetersOn, 0);
}

TEST_F(ControllerWindow, HintsFollowThePointer) {
    velmora::joys& window = open();
    struct Case {
        QWidget* control;
        const char* hint;
    };
    // Each hint is compared character by character, with its spelling and trailing spaces.
    const Case cases[] = {
        {window.Comx, "Check Wavestation Manual for information on Implementation of C.Controllers"},
        {window.StatusBar1, "Check Wavestation Manual for information on Implementation of C.Controllers"},
        {window.con, "Select and press DONE, Double Click to Rename "},
        {window.conh[1], "Click to select C.Controler for Right Mouse Button "},
        {window.conv[0], "Click to select C.Controler for Left Mouse Button "},
        {window.Cows, "Open Velmora"},
        {window.csav, "Save Settings for C. Controller Setup"},
        {window.mctr, "Show Continuos Controller Tools and Sliders"},
        {window.transmitLabel, "Midi Transmiting Channel for Notes and Controllers"},
        {window.svb[1], "Click to Reset Controller Value"},
        {window.vsaa[1], "Change No. 2 Controller Value (LM)"},
        {window.vsbb[0], "Change No. 1 Controller Value (RM)"},
        {window.cex0, "Velmora Midi Interfeace Test and Setup"},
        {window.cexa, "Joystick Grid 1 for Mouse-Joystick or PC Joystick "},
        {window.cexb, "Joystick Grid 2 for Mouse-Joystick"},
        {window.cmr[0], "Graph of Midi in activity on chn 1 - 16"},
        {window.coma, "State of C.Controler after a release of Mouse Buttons or PC Joystick "},
        {window.Comr, "State of C.Controler after a release of Mouse Buttons"},
    };
    for (const Case& c : cases) {
        // The enter event is sent straight to the control, so the test depends on neither the
        // pointer's position nor on what lies on top.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(c.control, &enter);
        EXPECT_EQ(window.StatusPanel[1]->text(), c.hint);
    }
}

TEST_F(ControllerSets, AHeadlessScreenshotShowsTheWholeWindow) {
    velmora::joys& window = open();
    velmora::SetActivityMeter(0, 100);
    velmora::SetActivityMeter(9, 40);
    // The slider is moved by code and the panel's text is set beside it, so that the picture has a
    // "64" to be looked for.
    window.vsaa[0]->setValue(64);
    window.sva[0]->setText("64");
    testsupport::processPendingEvents();
    EXPECT_EQ(window.windowTitle(), "Velmora  ");
    for (QWidget* control :
         {static_cast<QWidget*>(window.padTitle[0]), static_cast<QWidget*>(window.padTitle[1]),
          static_cast<QWidget*>(window.bin[15]), static_cast<QWidget*>(window.Cows),
          static_cast<QWidget*>(window.chany), static_cast<QWidget*>(window.vsbb[1])})
        EXPECT_TRUE(control->isVisible());
    EXPECT_FALSE(window.cntr->isVisible());
    // The save button is not shown in this layout; the other tests reach the same function through
    // the menu.
    EXPECT_FALSE(window.csav->isVisible());
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/wskeys-screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    testsupport::expectPicture(
        &window, folder + QStringLiteral("/joys.png"),
        {" LM: 74:Brightness", " RM: 71:HarmonicCo", " LM: 2:BreathCnt", " RM: 1:Modulation", "64", "Chn.3"});
    // Checked before the chooser opens, because its panel covers captions on purpose.
    EXPECT_EQ(testsupport::cutOrCoveredTexts(&window), QStringList{});
    // The controller chooser opens over the pad's captions, as a list that drops down does.
    click(window.conv[1]);
    testsupport::expectPicture(&window, folder + QStringLiteral("/joys-chooser.png"),
                               {" None", "1:Modulation", "8:Balance", "Done"});
}

} // namespace
