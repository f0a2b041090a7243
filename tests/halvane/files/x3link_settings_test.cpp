/*
 * Checks how the X3 settings become text and how that text is read back. Byte arrays go straight
 * through `SerializeX3Settings` and `ParseX3Settings`, while `WriteX3SettingsFile` and
 * `ReadX3SettingsFile` work on paths in a temporary folder. The format is positional: a value is
 * known only by the number of its line, counted from 0 at the header, so a lost or added line
 * would shift what follows. Many cases start from one reference text, replace a single line and
 * then look at the parsed field, at `needsRewrite` and at the text written back.
 */
#include "halvane/files/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace halvane;

namespace {

const QByteArray FirstRunFile = "[Korg editor]\r\n"
                                "\r\n"
                                "\r\n"
                                " 0 \r\n" // 3 SysEx input entry
                                " 0 \r\n" // 4 output entry
                                " 0 \r\n" // 5 keyboard input entry
                                " 0 \r\n" // 6 keyboard Activate
                                " 0 \r\n" // 7 Midi Channel Thru
                                " 1 \r\n" // 8 SysEx Activate
                                " 1 \r\n" // 9 Start Midi on Start-Up
                                " 0 \r\n" // 10 global channel
                                " 0 \r\n"
                                " 0 \r\n"
                                " 0 \r\n"
                                " 0 \r\n"
                                " 0 \r\n"
                                " 0 \r\n" // 16 buffer step
                                "\r\n"
                                "\r\n";

// A file that cannot be opened gives the same empty array as an empty file, so compare the result
// with text that is not empty.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The function returns void because `ASSERT_TRUE` returns from it on failure; that ends only this
// helper, and the calling test goes on. The bytes are on disk when it returns, since the
// destructor of `QFile` closes the file.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The first-run file with one line replaced.
QByteArray firstRunFileWith(int line, const QByteArray& text) {
    QList<QByteArray> lines = FirstRunFile.split('\n');
    lines[line] = text + '\r';
    return lines.join('\n');
}

// One settings line holding `text`, and the value it must give.
struct LineCase {
    int line;
    const char* text;
    // A pointer to member lets one table check different fields; the loops apply it with
    // `read.settings.*c.member`.
    int X3Settings::*member;
    int value;
};

TEST(X3SettingsFile, IsNamedAfterTheFirstSevenCharactersOfTheTitle) {
    EXPECT_EQ(X3SettingsFileName("Halvane"), "Halvane.ini");
    EXPECT_EQ(X3SettingsFileName("Halvane X3 Editor"), "Halvane.ini");
    // A title shorter than seven characters is used whole.
    EXPECT_EQ(X3SettingsFileName("X3ed"), "X3ed.ini");
}

TEST(X3SettingsFile, FirstRunWritesTheDefaultLinesWithCrLf) {
    EXPECT_EQ(SerializeX3Settings(X3Settings{}), FirstRunFile);

    QTemporaryDir dir;
    const QString path = dir.filePath("Halvane.ini");
    // Nothing has been written in the new folder yet, so this read covers the missing file: it
    // hands out defaults and asks for them to be written.
    const X3SettingsRead missing = ReadX3SettingsFile(path);
    EXPECT_TRUE(missing.needsRewrite);
    ASSERT_TRUE(WriteX3SettingsFile(path, missing.settings));
    EXPECT_EQ(readFile(path), FirstRunFile);

    // Reading the fresh file must not ask for another write, or each start would write it again.
    const X3SettingsRead again = ReadX3SettingsFile(path);
    EXPECT_FALSE(again.needsRewrite);
    EXPECT_EQ(again.settings.sysexActivate, 1);
    EXPECT_EQ(again.settings.startMidiOnStartUp, 1);
    EXPECT_EQ(again.settings.lines.size(), 19);
}

TEST(X3SettingsFile, EveryValueSurvivesAWriteAndARead) {
    // Each field gets a value other than its default, so a field that is dropped on the way cannot
    // pass by falling back to it.
    X3Settings settings;
    settings.setTextLine(1, "reserved one");
    settings.setTextLine(2, "reserved two");
    settings.midiInSelection = 2;
    settings.midiOutSelection = 3;
    settings.keyboardInSelection = 4;
    settings.keyboardActivate = 1;
    settings.channelThru = 1;
    settings.sysexActivate = 0;
    settings.startMidiOnStartUp = 0;
    settings.globalChannel = 15;
    settings.joystickXController = 7;
    settings.joystickYController = 10;
    settings.keyboardLayout = 1;
    settings.no3DGraphics = 1;
    settings.noEditorPreload = -1;
    settings.midiInBufferStep = -1;
    settings.setTextLine(X3SettingsLine::CubaseScriptPath, "/home/me/x3.scr");
    settings.setTextLine(X3SettingsLine::PatchNameDefinitionPath, "/home/me/x3.ins");

    const QByteArray bytes = SerializeX3Settings(settings);
    // A number that is not negative has a blank where the minus sign would stand, and one blank
    // follows either kind: `" 15 "` but `"-1 "`. The text lines are written without padding.
    EXPECT_EQ(
        bytes,
        "[Korg editor]\r\nreserved one\r\nreserved two\r\n 2 \r\n 3 \r\n 4 \r\n 1 \r\n 1 \r\n 0 \r\n"
        " 0 \r\n 15 \r\n 7 \r\n 10 \r\n 1 \r\n 1 \r\n-1 \r\n-1 \r\n/home/me/x3.scr\r\n/home/me/x3.ins\r\n");

    const X3SettingsRead read = ParseX3Settings(bytes);
    EXPECT_FALSE(read.needsRewrite);
    const X3Settings& back = read.settings;
    EXPECT_EQ(back.midiInSelection, 2);
    EXPECT_EQ(back.midiOutSelection, 3);
    EXPECT_EQ(back.keyboardInSelection, 4);
    EXPECT_EQ(back.keyboardActivate, 1);
    EXPECT_EQ(back.channelThru, 1);
    EXPECT_EQ(back.sysexActivate, 0);
    EXPECT_EQ(back.startMidiOnStartUp, 0);
    EXPECT_EQ(back.globalChannel, 15);
    EXPECT_EQ(back.joystickXController, 7);
    EXPECT_EQ(back.joystickYController, 10);
    EXPECT_EQ(back.keyboardLayout, 1);
    EXPECT_EQ(back.no3DGraphics, 1);
    EXPECT_EQ(back.noEditorPreload, -1);
    EXPECT_EQ(back.midiInBufferStep, -1);
    EXPECT_EQ(back.textLine(1), "reserved one");
    EXPECT_EQ(back.textLine(X3SettingsLine::PatchNameDefinitionPath), "/home/me/x3.ins");
    EXPECT_EQ(SerializeX3Settings(back), bytes);
}

TEST(X3SettingsFile, LinesAfterItsOwnSurviveAWrite) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Halvane.ini");
    writeFile(path, FirstRunFile + "/home/me/combis\r\nsomething else\r\n");

    X3SettingsRead read = ReadX3SettingsFile(path);
    EXPECT_FALSE(read.needsRewrite);
    EXPECT_EQ(read.settings.textLine(X3SettingsLine::CombinationLoaderFolder), "/home/me/combis");

    // Changing one number shows that a write puts in the new value and still carries along the
    // lines it has no field for.
    read.settings.globalChannel = 3;
    ASSERT_TRUE(WriteX3SettingsFile(path, read.settings));
    EXPECT_EQ(readFile(path), firstRunFileWith(X3SettingsLine::GlobalChannel, " 3 ") +
                                  "/home/me/combis\r\nsomething else\r\n");
}

TEST(X3SettingsFile, ReadsLfLineEndsAndALastLineWithoutEnd) {
    QByteArray unix = FirstRunFile;
    unix.replace("\r\n", "\n");
    unix += "/home/me/combis"; // no line end
    const X3SettingsRead read = ParseX3Settings(unix);
    EXPECT_FALSE(read.needsRewrite);
    EXPECT_EQ(read.settings.startMidiOnStartUp, 1);
    EXPECT_EQ(read.settings.textLine(19), "/home/me/combis");
    EXPECT_EQ(SerializeX3Settings(read.settings), FirstRunFile + "/home/me/combis\r\n");
}

TEST(X3SettingsFile, NumbersAreReadFromTheStartOfTheirLine) {
    // Leading blanks and tabs are skipped, a sign is accepted and whatever follows the number is
    // ignored. A half goes to the even neighbour, so 2.5 gives 2 but 3.5 gives 4, while 3.49 gives
    // 3. Both ends of the signed 16-bit range, -32768 and 32767, are still good. In `"- 4"` the
    // blank parts the sign from the digit, so no number is found.
    const LineCase cases[] = {
        {X3SettingsLine::MidiInBufferStep, "-1 ", &X3Settings::midiInBufferStep, -1},
        {X3SettingsLine::MidiInBufferStep, " 18 ", &X3Settings::midiInBufferStep, 18},
        {X3SettingsLine::GlobalChannel, "\t 7 trailing words", &X3Settings::globalChannel, 7},
        {X3SettingsLine::GlobalChannel, "+5", &X3Settings::globalChannel, 5},
        {X3SettingsLine::GlobalChannel, " 2.5 ", &X3Settings::globalChannel, 2},
        {X3SettingsLine::GlobalChannel, " 3.5 ", &X3Settings::globalChannel, 4},
        {X3SettingsLine::GlobalChannel, " 3.49 ", &X3Settings::globalChannel, 3},
        {X3SettingsLine::SysexActivate, " 2 ", &X3Settings::sysexActivate, 2},
        {X3SettingsLine::NoEditorPreload, " 5 ", &X3Settings::noEditorPreload, 5},
        {X3SettingsLine::KeyboardLayout, "-32768", &X3Settings::keyboardLayout, -32768},
        {X3SettingsLine::No3DGraphics, "32767", &X3Settings::no3DGraphics, 32767},
        {X3SettingsLine::MidiOutSelection, " 32767 ", &X3Settings::midiOutSelection, 32767},
        // A line without a number counts as 0.
        {X3SettingsLine::StartMidiOnStartUp, "yes", &X3Settings::startMidiOnStartUp, 0},
        {X3SettingsLine::StartMidiOnStartUp, "", &X3Settings::startMidiOnStartUp, 0},
        {X3SettingsLine::MidiOutSelection, "- 4", &X3Settings::midiOutSelection, 0},
        {X3SettingsLine::KeyboardInSelection, ".", &X3Settings::keyboardInSelection, 0},
        {X3SettingsLine::GlobalChannel, "channel 5", &X3Settings::globalChannel, 0},
    };
    for (const auto& c : cases) {
        const X3SettingsRead read = ParseX3Settings(firstRunFileWith(c.line, c.text));
        EXPECT_EQ(read.settings.*c.member, c.value) << c.line << " '" << c.text << "'";
        // A line without a number is no reason for a rewrite either; only a number that is refused
        // sets the flag.
        EXPECT_FALSE(read.needsRewrite) << c.line << " '" << c.text << "'";
    }
}

TEST(X3SettingsFile, AValueThatCannotBeReadTakesItsDefaultAndTheRewriteHoldsAGoodOne) {
    // These values lie just or far outside what a line accepts: the buffer step runs from -1 to
    // 18, so -2 and 19 fail, and global channel 16 fails where 15 passes. The result is the
    // default and not the nearest good value: 19 gives 0 rather than 18, and 5 for `sysexActivate`
    // gives 1.
    const LineCase cases[] = {
        {X3SettingsLine::KeyboardActivate, " 3 ", &X3Settings::keyboardActivate, 0},
        {X3SettingsLine::ChannelThru, "-1 ", &X3Settings::channelThru, 0},
        {X3SettingsLine::SysexActivate, " 5 ", &X3Settings::sysexActivate, 1},
        {X3SettingsLine::MidiInBufferStep, " 19 ", &X3Settings::midiInBufferStep, 0},
        {X3SettingsLine::MidiInBufferStep, "-2 ", &X3Settings::midiInBufferStep, 0},
        {X3SettingsLine::GlobalChannel, " 16 ", &X3Settings::globalChannel, 0},
        {X3SettingsLine::JoystickXController, " 128 ", &X3Settings::joystickXController, 0},
        {X3SettingsLine::MidiInSelection, "-1 ", &X3Settings::midiInSelection, 0},
        {X3SettingsLine::KeyboardLayout, " 32768 ", &X3Settings::keyboardLayout, 0},
        {X3SettingsLine::No3DGraphics, "-32769", &X3Settings::no3DGraphics, 0},
        {X3SettingsLine::NoEditorPreload, " 99999999999999999999999 ", &X3Settings::noEditorPreload, 0},
    };
    for (const auto& c : cases) {
        const QByteArray bad = firstRunFileWith(c.line, c.text);
        const X3SettingsRead read = ParseX3Settings(bad);
        EXPECT_EQ(read.settings.*c.member, c.value) << c.line << " '" << c.text << "'";
        EXPECT_TRUE(read.needsRewrite) << c.line << " '" << c.text << "'";
        // The rewrite stores the default, so the next read is clean: no second rewrite, no loop.
        const QByteArray rewritten = SerializeX3Settings(read.settings);
        // The other lines already hold their defaults, so replacing the one bad value must lead
        // back to the first-run text exactly.
        EXPECT_EQ(rewritten, FirstRunFile) << c.line << " '" << c.text << "'";
        EXPECT_FALSE(ParseX3Settings(rewritten).needsRewrite) << c.line << " '" << c.text << "'";
    }
}

TEST(X3SettingsFile, AShortFileKeepsWhatItHasAndIsRewrittenWhole) {
    const X3SettingsRead read = ParseX3Settings("[Korg editor]\r\n\r\n\r\n 1 \r\n 2 \r\n 3 \r\n 1 \r\n");
    EXPECT_TRUE(read.needsRewrite);
    EXPECT_EQ(read.settings.midiInSelection, 1);
    EXPECT_EQ(read.settings.keyboardInSelection, 3);
    EXPECT_EQ(read.settings.keyboardActivate, 1);
    // This line lies past the end of the text, so the 1 is its default and was not read.
    EXPECT_EQ(read.settings.sysexActivate, 1);
    EXPECT_EQ(
        SerializeX3Settings(read.settings),
        "[Korg editor]\r\n\r\n\r\n 1 \r\n 2 \r\n 3 \r\n 1 \r\n 0 \r\n 1 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n"
        " 0 \r\n 0 \r\n 0 \r\n 0 \r\n\r\n\r\n");

    const X3SettingsRead empty = ParseX3Settings(QByteArray());
    EXPECT_TRUE(empty.needsRewrite);
    EXPECT_EQ(SerializeX3Settings(empty.settings), FirstRunFile);
}

TEST(X3SettingsFile, ALineBreakInAStoredPathCannotShiftTheLinesAfterIt) {
    X3Settings settings;
    // The break is removed when the text is stored, before any writing, so the two parts join to
    // `/tmp/ab`.
    settings.setTextLine(X3SettingsLine::CubaseScriptPath, "/tmp/a\r\nb");
    EXPECT_EQ(settings.textLine(X3SettingsLine::CubaseScriptPath), "/tmp/ab");
    const X3SettingsRead read = ParseX3Settings(SerializeX3Settings(settings));
    EXPECT_EQ(read.settings.lines.size(), 19);
    EXPECT_EQ(read.settings.textLine(X3SettingsLine::PatchNameDefinitionPath), "");
}

TEST(X3SettingsFile, PathsAreWrittenAsUtf8AndAnOlderLatin1LineStillReads) {
    X3Settings settings;
    // The Cyrillic letter, the Chinese character and the euro sign do not exist in Latin-1, so
    // this path survives only if it is written as UTF-8.
    const QString cubase = QStringLiteral("/home/me/Kl\u00E4nge \u0416\u97F3 \u20AC/x3.txt");
    const QString dop = QStringLiteral("/tmp/M\u00FCller.ini");
    settings.setTextLine(X3SettingsLine::CubaseScriptPath, cubase);
    settings.setTextLine(X3SettingsLine::PatchNameDefinitionPath, dop);
    const QByteArray bytes = SerializeX3Settings(settings);
    EXPECT_TRUE(bytes.endsWith(" 0 \r\n/home/me/Kl\xC3\xA4nge \xD0\x96\xE9\x9F\xB3 \xE2\x82\xAC/x3.txt\r\n"
                               "/tmp/M\xC3\xBCller.ini\r\n"));
    const X3Settings back = ParseX3Settings(bytes).settings;
    EXPECT_EQ(back.textLine(X3SettingsLine::CubaseScriptPath), cubase);
    EXPECT_EQ(back.textLine(X3SettingsLine::PatchNameDefinitionPath), dop);

    // A file written by an earlier run holds its paths in Latin-1.
    QByteArray older = FirstRunFile;
    older.chop(4);
    older += "/tmp/M\xfcller.scr\r\n/tmp/\xC9t\xE9.ini\r\n";
    const X3SettingsRead read = ParseX3Settings(older);
    // The lone bytes FC, C9 and E9 do not form valid UTF-8 here, which is what makes the reader
    // take the line as Latin-1. The old encoding alone does not call for a rewrite.
    EXPECT_FALSE(read.needsRewrite);
    EXPECT_EQ(read.settings.textLine(X3SettingsLine::CubaseScriptPath),
              QStringLiteral("/tmp/M\u00FCller.scr"));
    EXPECT_EQ(read.settings.textLine(X3SettingsLine::PatchNameDefinitionPath),
              QStringLiteral("/tmp/\u00C9t\u00E9.ini"));
}

TEST(X3SettingsFile, AFailedWriteReportsItAndLeavesNoFile) {
    QTemporaryDir dir;
    // The parent folder does not exist, so opening fails whatever rights the user running the
    // tests has.
    const QString path = dir.filePath("no such folder/Halvane.ini");
    QString error;
    EXPECT_FALSE(WriteX3SettingsFile(path, X3Settings{}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}

TEST(X3SettingsFile, AnUnreadablePathGivesTheDefaultsToBeWritten) {
    QTemporaryDir dir;
    // A folder bearing the file's name exists but cannot be opened as a file. It has to be treated
    // like a missing file: defaults, and a request to write them.
    const QString folderInstead = dir.filePath("Halvane.ini");
    ASSERT_TRUE(QDir().mkdir(folderInstead));
    const X3SettingsRead read = ReadX3SettingsFile(folderInstead);
    EXPECT_TRUE(read.needsRewrite);
    EXPECT_EQ(SerializeX3Settings(read.settings), FirstRunFile);
}

} // namespace
