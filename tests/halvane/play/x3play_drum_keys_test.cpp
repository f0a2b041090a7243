/*
 * Checks the drum key setup from its text file of 49 lines up to the MIDI bytes that reach the
 * simulated X3. The X3DrumKitFile tests call the serializer and the parser directly; the
 * X3DrumKeyWindow tests drive the window. Loading the window takes DrumKit.ini into its boxes and
 * into the tables in state(), edits go on to those tables, the digit keys play from them, and
 * closing writes the file. A test with a file of its own must therefore write it before it first
 * asks for the window. sent() empties the record of received messages, so a check covers what went
 * out since the last look.
 */
#include "halvane/play/DrumKeyCalibration.h"

#include "halvane/main/MainWindow.h"
#include "halvane/play/x3play_fixture.h"
#include "support/common/FullDisk.h"
#include "support/common/HandTickedTimers.h"
#include "support/common/MenuClicks.h"
#include "support/common/OutputFolders.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>

#include <utility>

namespace {

using halvane::state;
using halvane::X3DrumKeys;
using halvane::X3DrumKitFile;
using x3play::hexList;

// The file of 16 keys named "Drum", note 0, channel index 0: what a first run writes.
QByteArray defaultFile() {
    // One heading and three blocks of 16 lines: names, notes, channels. The order of the blocks is
    // the format itself, since a line carries no key number, and the channel lines have a blank on
    // either side.
    QByteArray bytes = "[Drum Calibration]\r\n";
    for (int key = 0; key < 16; ++key)
        bytes += "Drum\r\n";
    for (int key = 0; key < 16; ++key)
        bytes += "0\r\n";
    for (int key = 0; key < 16; ++key)
        bytes += " 0 \r\n";
    return bytes;
}

// Serializes a file with awkward entries, compares it byte for byte, then parses the expected
// bytes, so that writer and reader are held to the same layout.
TEST(X3DrumKitFile, WritesItsFortyNineLinesExactly) {
    X3DrumKitFile file;
    for (int key = 0; key < 16; ++key) {
        file.names[key] = QStringLiteral("Key %1").arg(key + 1);
        file.noteTexts[key] = QString::number(36 + key);
        file.channels[key] = key;
    }
    // A line break inside a name would push all later lines one place down and turn names into
    // notes. The CR and the LF each become a blank, hence the two blanks in "Cajón  Low" below.
    file.names[3] = QString::fromLatin1("Caj\xf3n\r\nLow");
    // The note text is written just as it stands; it becomes a number on reading, where 12.6 gives
    // 13.
    file.noteTexts[15] = QStringLiteral("12.6");

    QByteArray expected = "[Drum Calibration]\r\n";
    for (int key = 0; key < 16; ++key)
        expected +=
            key == 3 ? QByteArray("Caj\xc3\xb3n  Low\r\n") : "Key " + QByteArray::number(key + 1) + "\r\n";
    for (int key = 0; key < 15; ++key)
        expected += QByteArray::number(36 + key) + "\r\n";
    expected += "12.6\r\n";
    for (int key = 0; key < 16; ++key)
        expected += " " + QByteArray::number(key) + " \r\n";
    EXPECT_EQ(halvane::X3SerializeDrumKitFile(file), expected);

    // Reading brings back the cleaned name, not the one with the line break. Key 15 has note text
    // 36 + 14 = 50 and comes back as that number.
    const std::optional<X3DrumKeys> read = halvane::X3ParseDrumKitFile(expected);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->names[0], "Key 1");
    EXPECT_EQ(read->names[3], QString::fromLatin1("Caj\xf3n  Low"));
    EXPECT_EQ(read->notes[14], 50);
    EXPECT_EQ(read->notes[15], 13);
    EXPECT_EQ(read->channels[15], 15);

    // A file written before, with its names in Latin-1, reads the same names.
    const std::optional<X3DrumKeys> older =
        halvane::X3ParseDrumKitFile(QByteArray(expected).replace("Caj\xc3\xb3n", "Caj\xf3n"));
    // In the older bytes 0xF3 is followed by a plain "n", which is no valid UTF-8, so the reader
    // has to fall back to Latin-1 to get the same "ó".
    ASSERT_TRUE(older);
    EXPECT_EQ(older->names, read->names);
}

// One text is read both as a note, held to 0..127, and as a channel index, held to 0..15: "38"
// stays note 38 but becomes channel 15. Halves go to the even neighbour, 12.5 to 12 and 13.5 to
// 14. Text after the number is dropped, text without a leading number counts as 0, and a number
// too long for an integer ends at the upper limit.
TEST(X3DrumKitFile, ReadsNumbersByTheirLeadingValueWithinRange) {
    const struct {
        const char* line;
        int note;
        int channel;
    } cases[] = {
        {" 9 ", 9, 9},    {"38", 38, 15},
        {"12.5", 12, 12}, {"13.5", 14, 14},
        {"abc", 0, 0},    {"", 0, 0},
        {"200", 127, 15}, {"-5", 0, 0},
        {"  7x", 7, 7},   {"99999999999999999999", 127, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        QByteArray file = "[Drum Calibration]\r\n";
        for (int line = 1; line < 49; ++line)
            file += (line == 17 || line == 33 ? QByteArray(c.line) : QByteArray("x")) + "\n";
        const std::optional<X3DrumKeys> read = halvane::X3ParseDrumKitFile(file);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->notes[0], c.note);
        EXPECT_EQ(read->channels[0], c.channel);
    }
}

// A file that breaks off is filled up with empty names and zeros, even when its last line has no
// line end; one that is far too long gives no result at all.
TEST(X3DrumKitFile, MissingLinesAreEmptyAndAnOverlongFileIsRefused) {
    const std::optional<X3DrumKeys> shortFile = halvane::X3ParseDrumKitFile("[Drum Calibration]\r\nBD\r\nSD");
    ASSERT_TRUE(shortFile);
    EXPECT_EQ(shortFile->names[0], "BD");
    EXPECT_EQ(shortFile->names[1], "SD");
    EXPECT_EQ(shortFile->names[2], "");
    EXPECT_EQ(shortFile->notes[0], 0);
    EXPECT_EQ(shortFile->channels[15], 0);

    // The limit lies between 102 and 103 of these three-byte lines. The accepted text has "x"
    // where the heading belongs, so the heading is not a condition for reading.
    EXPECT_TRUE(halvane::X3ParseDrumKitFile(QByteArray("x\r\n").repeated(102)));
    EXPECT_FALSE(halvane::X3ParseDrumKitFile(QByteArray("x\r\n").repeated(103)));
}

// Adds the external keyboard to the fixture. SetUp() asks withKeyboard() before it writes the
// settings, so the override decides whether the keyboard input is there when the ports open.
class X3DrumKeyWindow : public x3play::X3PlayTest {
protected:
    bool withKeyboard() const override { return true; }
    halvane::DrmCal* window() { return halvane::forms().DrmCal.get(); }
};

TEST_F(X3DrumKeyWindow, WithoutAFileTheDefaultsAreShownAndWrittenOnClosing) {
    halvane::DrmCal* w = window();
    EXPECT_EQ(w->windowTitle(), "Drum Calibration");
    EXPECT_EQ(w->NoteName[15]->text(), "Drum");
    EXPECT_EQ(state().DrumKeyNames[15], "Drum");
    EXPECT_EQ(w->NoteNo[0]->text(), "0");
    // Octaves count from -2, so note 0 is C-2 and note 127, ten octaves and seven semitones up, is
    // G8. Channels are held from 0 and shown from 1.
    EXPECT_EQ(w->LabK[0]->text(), "C-2");
    EXPECT_EQ(w->LabCH[0]->text(), "Ch 1");
    EXPECT_EQ(w->Label1[8]->toolTip(), "Computer Key <9>");
    EXPECT_EQ(w->Label1[9]->toolTip(), "");
    // The list has the 16 single channels first and then 16 entries that set all keys at once, so
    // entry 16 + n stands for channel index n on all keys.
    EXPECT_EQ(w->DRchan->count(), 32);
    EXPECT_EQ(w->DRchan->itemText(16), "All=1");
    EXPECT_EQ(w->keylist->count(), 128);
    EXPECT_EQ(w->keylist->itemText(127), "G8");
    // Loading with defaults must not create the file; it appears with the unload below.
    EXPECT_EQ(readHomeFile(QStringLiteral("DrumKit.ini")), "(missing)");

    halvane::forms().DrmCal.unload();
    EXPECT_EQ(readHomeFile(QStringLiteral("DrumKit.ini")), defaultFile());
}

TEST_F(X3DrumKeyWindow, TheFileRoundTripsThroughTheWindowAndFeedsTheDigitKeys) {
    // Each block has two lines of its own and 14 defaults, 16 in all. The text uses exactly the
    // writer's form, blanks around the channels included, so the unchanged window must give back
    // the same bytes.
    const QByteArray file = "[Drum Calibration]\r\nKick\r\nSnare\r\n" + QByteArray("Drum\r\n").repeated(14) +
                            "36\r\n38\r\n" + QByteArray("0\r\n").repeated(14) + " 9 \r\n 3 \r\n" +
                            QByteArray(" 0 \r\n").repeated(14);
    writeHomeFile(QStringLiteral("DrumKit.ini"), file);

    halvane::DrmCal* w = window();
    EXPECT_EQ(w->NoteName[1]->text(), "Snare");
    EXPECT_EQ(w->NoteNo[1]->text(), "38");
    EXPECT_EQ(w->LabK[1]->text(), "D1");
    EXPECT_EQ(w->LabCH[0]->text(), "Ch 10");
    EXPECT_EQ(w->LabCH[1]->text(), "Ch 4");
    EXPECT_EQ(state().DrumKeyNotes[0], 36);
    EXPECT_EQ(state().DrumKeyChannels[1], 3);

    int code = 50; // the digit 2
    halvane::X3PlayComputerKeyDown(code);
    // Digit 2 plays the key with index 1. Its channel index 3 gives the status byte 93 and the
    // text "Chn. 4", note 38 is hex 26, and velocity 100 is hex 64.
    EXPECT_EQ(status(), " Play Drum Chn. 4 Key: D1 Vel: 100 / Snare");
    EXPECT_EQ(sent(), hexList({"932664"}));

    halvane::forms().DrmCal.unload();
    EXPECT_EQ(readHomeFile(QStringLiteral("DrumKit.ini")), file);
    // The tables keep their values after the window has closed.
    EXPECT_EQ(state().DrumKeyNames[0], "Kick");
}

// Closing the window writes the file; on a full disk it keeps what it held and the failure is
// said the first time only, not at each closing.
TEST_F(X3DrumKeyWindow, AFileThatCannotBeWrittenOnClosingIsKeptAndSaidOnce) {
    const QByteArray file = "[Drum Calibration]\r\nKick\r\n" + QByteArray("Drum\r\n").repeated(15) +
                            QByteArray("0\r\n").repeated(16) + QByteArray(" 0 \r\n").repeated(16);
    writeHomeFile(QStringLiteral("DrumKit.ini"), file);
    // The window is loaded, edited and closed twice, so that the second failure has the chance to
    // put up a second message.
    for (int closing = 0; closing < 2; ++closing) {
        SCOPED_TRACE(closing);
        halvane::DrmCal* w = window();
        w->showForm();
        QTest::mouseClick(w->NoteName[0], Qt::LeftButton);
        QTest::keyClick(w->NoteName[0], Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w->NoteName[0], QStringLiteral("Big Kick"));
        // The disk is full from here to the end of this pass only: after the edit, so that the
        // closing alone meets it, and released before the window loads again.
        const testsupport::FullDisk full(0);
        w->close();
        ASSERT_FALSE(halvane::forms().DrmCal.isLoaded());
    }
    // One entry after two failed closings. The file must still hold "Kick", so a failed write may
    // not have emptied or cut it first.
    EXPECT_EQ(messages.texts(),
              QStringList{homeFile(QStringLiteral("DrumKit.ini")) + "\r\nFile could not be written!"});
    EXPECT_EQ(readHomeFile(QStringLiteral("DrumKit.ini")), file);
}

// Names typed in any script are written in UTF-8, as the program's other text files, and come back
// as they were typed.
TEST_F(X3DrumKeyWindow, TypedNamesAreWrittenAsUtf8AndReadBackAsTyped) {
    const QString cymbal = QStringLiteral("\u0422\u0430\u0440\u0435\u043B\u043A\u0430"); // Тарелка
    const QString crash = QStringLiteral("Crash \u20AC");
    halvane::AMAIN* main = halvane::forms().AMAIN.get();
    ASSERT_TRUE(testsupport::chooseMenuItem(main->mnuOptions, main->mnuDrumKeys));
    halvane::DrmCal* w = window();
    ASSERT_TRUE(w->isVisible());
    // Ctrl+A selects the old name, so the first character typed replaces it instead of being added
    // to "Drum".
    for (const auto& [key, name] : {std::pair{0, cymbal}, std::pair{1, crash}}) {
        QLineEdit* box = w->NoteName[key];
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        // Each character as a keyboard of its script delivers it: a key with that text.
        for (const QChar c : name) {
            QTest::sendKeyEvent(QTest::Press, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        ASSERT_EQ(box->text(), name);
    }
    w->close();
    ASSERT_FALSE(halvane::forms().DrmCal.isLoaded());

    // The seven Cyrillic letters take two bytes each and the euro sign three. Neither name fits
    // Latin-1, so a writer in that encoding would lose them.
    const QByteArray file = "[Drum Calibration]\r\n"
                            "\xD0\xA2\xD0\xB0\xD1\x80\xD0\xB5\xD0\xBB\xD0\xBA\xD0\xB0\r\n"
                            "Crash \xE2\x82\xAC\r\n" +
                            QByteArray("Drum\r\n").repeated(14) + QByteArray("0\r\n").repeated(16) +
                            QByteArray(" 0 \r\n").repeated(16);
    EXPECT_EQ(readHomeFile(QStringLiteral("DrumKit.ini")), file);
    const QString kept =
        testsupport::ownFolderIn(QStringLiteral("x3play-output")) + QStringLiteral("/DrumKit.ini");
    // QFile::copy() does not overwrite, so a copy left by an earlier run has to go first. There
    // may be none, hence no check on the result.
    QFile::remove(kept);
    EXPECT_TRUE(QFile::copy(homeFile(QStringLiteral("DrumKit.ini")), kept));

    ASSERT_TRUE(testsupport::chooseMenuItem(main->mnuOptions, main->mnuDrumKeys));
    // The window was unloaded on closing, so the pointer is fetched anew; the old one must not be
    // used any more.
    w = window();
    EXPECT_EQ(w->NoteName[0]->text(), cymbal);
    EXPECT_EQ(w->NoteName[1]->text(), crash);
    int code = 50; // the digit 2
    halvane::X3PlayComputerKeyDown(code);
    EXPECT_EQ(status(), " Play Drum Chn. 1 Key: C-2 Vel: 100 / " + crash);
    w->close();
    // Loading and closing without an edit has to leave the bytes as they were, or names would
    // change a little with each opening.
    EXPECT_EQ(readHomeFile(QStringLiteral("DrumKit.ini")), file);
}

TEST_F(X3DrumKeyWindow, ListsSetChannelsAndNotesAndANoteIsAuditionedAndEnded) {
    halvane::DrmCal* w = window();
    // Takes the audition timer into the test's hands: the sounding note ends where
    // AuditionTimer_Timer() is called, not after some real time that a slow run could miss.
    const testsupport::HandTickedTimers auditionEnd{&w->AuditionTimer};
    w->showForm();
    w->LabCH_Click(4);
    EXPECT_TRUE(w->DRchan->isVisible());
    w->DRchan->setCurrentIndex(25); // "All=10", as the user picks it
    // setCurrentIndex() does not emit activated(), which a user's pick does, so the signal is sent
    // by hand. Entry 25 is 16 + 9 and sets channel index 9, shown as "Ch 10", on all 16 keys.
    emit w->DRchan->activated(25);
    EXPECT_FALSE(w->DRchan->isVisible());
    for (int key = 0; key < 16; ++key) {
        EXPECT_EQ(state().DrumKeyChannels[key], 9) << key;
        EXPECT_EQ(w->LabCH[key]->text(), "Ch 10") << key;
    }
    w->LabCH_Click(4);
    w->DRchan->setCurrentIndex(1);
    // Entry 1 is a single channel and changes only the key whose label opened the list; its
    // neighbour stays on channel 10.
    w->DRchan_Click();
    EXPECT_EQ(w->LabCH[4]->text(), "Ch 2");
    EXPECT_EQ(w->LabCH[3]->text(), "Ch 10");

    w->LabK_Click(4);
    EXPECT_TRUE(w->learning());
    w->keylist->setCurrentIndex(42);
    w->keylist_Click();
    EXPECT_FALSE(w->learning());
    EXPECT_EQ(w->NoteNo[4]->text(), "42");
    EXPECT_EQ(w->LabK[4]->text(), "F#1");
    EXPECT_EQ(state().DrumKeyNotes[4], 42);
    // Picking a note plays it at once on the key's channel: index 1 gives 91, note 42 is 2A. The
    // timer's tick then sends the matching note off, 81 2A 00.
    EXPECT_EQ(sent(), hexList({"912A64"}));
    w->AuditionTimer_Timer();
    EXPECT_EQ(sent(), hexList({"812A00"}));

    // A second audition before the first has ended ends it first; closing ends the last one.
    w->NoteNo_RightDown(6);
    w->keylist->setCurrentIndex(40);
    w->keylist_Click();
    w->LabK_Click(6);
    w->keylist->setCurrentIndex(41);
    w->keylist_Click();
    EXPECT_TRUE(w->AuditionTimer.isActive());
    halvane::forms().DrmCal.unload();
    // Notes 40 and 41 are hex 28 and 29. The off for 28 has to come before the on for 29, and the
    // unload must send the last off itself, or the note would hang on the X3.
    EXPECT_EQ(sent(), hexList({"992864", "892800", "992964", "892900"}));
}

TEST_F(X3DrumKeyWindow, ANoteBoxKeepsItsNumberWithinTheNotes) {
    // The box is rewritten only when the number typed is out of range: 200 becomes "127" and -5
    // becomes "0". "12.6" and "x" stay as typed and count as 13 and 0. 127.6 is within range as
    // text but would round to 128, so the note is held at 127.
    halvane::DrmCal* w = window();
    const struct {
        const char* typed;
        const char* box;
        int note;
        const char* name;
    } cases[] = {
        {"200", "127", 127, "G8"}, {"38", "38", 38, "D1"}, {"12.6", "12.6", 13, "C#-1"},
        {"-5", "0", 0, "C-2"},     {"x", "x", 0, "C-2"},   {"127.6", "127.6", 127, "G8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        w->NoteNo[2]->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(w->NoteNo[2]->text(), c.box);
        EXPECT_EQ(state().DrumKeyNotes[2], c.note);
        EXPECT_EQ(w->LabK[2]->text(), c.name);
    }
    w->NoteNo_MouseMove(2);
    EXPECT_EQ(w->SSKey->text(), "G8");
}

TEST_F(X3DrumKeyWindow, TheExternalKeyboardShowsItsNotesAndTeachesTheOpenKey) {
    halvane::DrmCal* w = window();
    // Two keys get the same note, to show that an incoming note lights both of them and not just
    // the first match.
    w->NoteNo[0]->setText(QStringLiteral("38"));
    w->NoteNo[5]->setText(QStringLiteral("38"));
    w->showForm();
    ASSERT_TRUE(state().DrumCalibrationActive);

    // A note on shows itself on the status panel and on every key with its note.
    keyboard->sendToProgram(QByteArray::fromHex("994A50"));
    // Hex 26 is note 38 and hex 60 is velocity 96. The note before it, 4A, belongs to no key, so
    // the meters must show this one. MIDI input arrives on its own time, hence the wait.
    keyboard->sendToProgram(QByteArray::fromHex("992660"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return w->Nval[5]->text() == "96"; }));
    EXPECT_EQ(w->sspan->text(), " Note No. 38 - D1. Velocity - 96");
    EXPECT_EQ(w->um[0]->value(), 96);
    EXPECT_EQ(w->Nval[0]->text(), "96");
    EXPECT_EQ(w->Nval[1]->text(), "");
    // Nothing is learnt while no note list is open; the notes pass on to the X3.
    EXPECT_EQ(state().DrumKeyNotes[2], 0);
    EXPECT_EQ(sent(), hexList({"994A50", "992660"}));

    // A note off changes nothing shown.
    keyboard->sendToProgram(QByteArray::fromHex("992600"));
    // A note on with velocity 0 counts as a note off. Its arrival at the X3 is the sign that the
    // program has dealt with it; checking the panel sooner would prove nothing.
    ASSERT_TRUE(testsupport::waitUntil([&] { return x3->received().size() == 1; }));
    EXPECT_EQ(w->sspan->text(), " Note No. 38 - D1. Velocity - 96");
    EXPECT_EQ(w->um[0]->value(), 96);
    sent();

    // A click on a meter (or anywhere on the window) clears the meters.
    QTest::mouseClick(w->um[9], Qt::LeftButton);
    EXPECT_EQ(w->um[0]->value(), 0);
    EXPECT_EQ(w->um[5]->value(), 0);

    // With drum key 3's note list open, a controller teaches nothing; the next note does.
    w->LabK_Click(2);
    // A controller on channel index 4. Had it taught the key, the channel would be 4 and no longer
    // 0, and the list would be closed.
    keyboard->sendToProgram(QByteArray::fromHex("B40140"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return x3->received().size() == 1; }));
    EXPECT_TRUE(w->learning());
    EXPECT_EQ(state().DrumKeyChannels[2], 0);
    sent();

    keyboard->sendToProgram(QByteArray::fromHex("992664"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !w->learning(); }));
    EXPECT_EQ(w->NoteNo[2]->text(), "38");
    EXPECT_EQ(w->LabK[2]->text(), "D1");
    EXPECT_EQ(state().DrumKeyNotes[2], 38);
    EXPECT_EQ(state().DrumKeyChannels[2], 9);
    EXPECT_EQ(w->LabCH[2]->text(), "Ch 10");
    // The audition, then the keyboard's own note passed on.
    EXPECT_EQ(sent(), hexList({"992664", "992664"}));
}

TEST_F(X3DrumKeyWindow, OnlyTheActiveWindowListens) {
    halvane::X3ShowDrumKeySetup();
    halvane::DrmCal* w = window();
    ASSERT_TRUE(state().DrumCalibrationActive);
    // Showing another window takes the activation away from the drum window, which stays loaded.
    halvane::forms().MIDI_IOI->showForm();
    ASSERT_FALSE(state().DrumCalibrationActive);
    keyboard->sendToProgram(QByteArray::fromHex("992660"));
    // Waits until the note has passed through to the X3; only then does an empty panel show that
    // the window ignored it.
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return x3->received().contains(QByteArray::fromHex("992660")); }));
    EXPECT_EQ(w->sspan->text(), "");
}

} // namespace
