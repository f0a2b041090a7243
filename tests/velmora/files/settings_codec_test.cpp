/*
 * Checks the translation between the text lines of the settings file and VelmoraState, in both
 * directions. A sample file goes through splitTextLines and takeSettingsLines into a state, the
 * fields are compared with the sample, and settingsFileText has to turn that state back into the
 * same bytes. Further cases use over-long, cut-off, out-of-range and multi-line values, because a
 * line gets its meaning from its position and one shifted line would spoil those after it. The
 * last table ties line numbers to the captions that describe them.
 */
#include "support/velmora/SettingsFileText.h"
#include "velmora/State.h"
#include "velmora/files/SettingsCodec.h"
#include "velmora/files/SettingsLineCaptions.h"

#include <gtest/gtest.h>

namespace {

using velmora::PortEnables;
using velmora::VelmoraState;

// A file with a different value in nearly every line, so a line read into the wrong place shows.
QList<QByteArray> distinctLines() {
    QList<QByteArray> l;
    l << "[Joystick]"
      << "reserved one"
      << "reserved two"
      << "1"
      << "2"
      << "15"
      << "3"
      << "False"
      << "4"
      << "True"
      << "5"
      << "False";
    for (int set = 0; set < 4; ++set)
        l << QByteArray::number(set + 6);
    l << "/data/velmora ini";
    for (int i = 0; i < 16; ++i)
        l << QByteArray::number(20 + i);
    // Counts down while the controller numbers before it count up, so entry 0 holds 15 and entry
    // 15 holds 0. No entry equals its own index, which exposes a reader that stores the index or
    // runs the wrong way.
    for (int i = 0; i < 16; ++i)
        l << QByteArray::number(15 - i);
    for (int pad = 0; pad < 2; ++pad) {
        for (int set = 0; set < 4; ++set)
            l << "Pad" + QByteArray::number(pad + 1) + " set " + QByteArray::number(set + 1);
        for (int i = 0; i < 8; ++i)
            l << QByteArray::number(40 + pad * 10 + i);
    }
    l << "dupa";
    return l;
}

TEST(SettingsCodec, FirstRunFileHoldsTheDefaultsLineByLine) {
    VelmoraState s;
    velmora::clearSettingsNumbers(s);
    // With no folder in the fresh state, the last argument ends up both in the text and in the
    // state. The state is therefore an output of this call too, which the checks after it rely on.
    const QByteArray text =
        velmora::settingsFileText(s, PortEnables{true, false, true}, "/home/user/Velmora");
    EXPECT_EQ(text, testsupport::firstRunSettingsText("/home/user/Velmora"));
    EXPECT_EQ(velmora::splitTextLines(text).size(), velmora::SettingsLine::Count);
    // Written in memory too, as the program keeps them.
    EXPECT_EQ(s.IniFileFolder, "/home/user/Velmora");
    EXPECT_EQ(s.ControllerSetNames[1][3], "None");
}

// The round trip catches what the field checks alone could miss: a line read and written with the
// same wrong index passes the byte comparison but fails a field check, and a line dropped on
// writing does the reverse.
TEST(SettingsCodec, EveryLineReachesItsSettingAndIsWrittenBackUnchanged) {
    const QByteArray file = velmora::joinCrLfLines(distinctLines());
    VelmoraState s;
    velmora::takeSettingsLines(velmora::splitTextLines(file), s);

    EXPECT_EQ(s.SettingsLine1, "reserved one");
    EXPECT_EQ(s.SettingsLine2, "reserved two");
    EXPECT_EQ(s.WindowsMode, 1);
    EXPECT_EQ(s.SynthModel, 2);
    EXPECT_EQ(s.GlobalChannel, 15);
    EXPECT_EQ(s.MidiOutSelection, 3);
    EXPECT_EQ(s.MidiInSelection[0], 4);
    EXPECT_EQ(s.MidiInSelection[1], 5);
    EXPECT_EQ(s.SavedPortEnables[0], false);
    EXPECT_EQ(s.SavedPortEnables[1], true);
    EXPECT_EQ(s.SavedPortEnables[2], false);
    // The extra parentheses keep the commas of the braced list from being taken as separators
    // between macro arguments.
    EXPECT_EQ(s.ControllerSetChannel, (std::array<int, 4>{6, 7, 8, 9}));
    EXPECT_EQ(s.IniFileFolder, "/data/velmora ini");
    EXPECT_EQ(s.MixerControllerNumbers[0], 20);
    EXPECT_EQ(s.MixerControllerNumbers[15], 35);
    EXPECT_EQ(s.MixerChannels[0], 15);
    EXPECT_EQ(s.MixerChannels[15], 0);
    EXPECT_EQ(s.ControllerSetNames[0][0], "Pad1 set 1");
    EXPECT_EQ(s.ControllerSetNames[1][3], "Pad2 set 4");
    // Per set the left controller, then the right one.
    EXPECT_EQ(s.MouseLeftController[0], (std::array<int, 4>{40, 42, 44, 46}));
    EXPECT_EQ(s.MouseRightController[0], (std::array<int, 4>{41, 43, 45, 47}));
    EXPECT_EQ(s.MouseLeftController[1], (std::array<int, 4>{50, 52, 54, 56}));
    EXPECT_EQ(s.MouseRightController[1], (std::array<int, 4>{51, 53, 55, 57}));

    const PortEnables enables{false, true, false}; // as the boxes took them from lines 7, 9, 11
    EXPECT_EQ(velmora::settingsFileText(s, enables, "/elsewhere"), file);
}

TEST(SettingsCodec, TheWholeFileIsReadNotItsFirstThousandCharacters) {
    QList<QByteArray> l = distinctLines();
    // Widening an early text line pushes the numbers behind it past character 1000 without
    // changing any line number, so the last mouse controller must still arrive as 57.
    l[velmora::SettingsLine::Reserved2] = QByteArray(1200, 'x');
    const QByteArray file = velmora::joinCrLfLines(l);
    VelmoraState s;
    velmora::takeSettingsLines(velmora::splitTextLines(file), s);
    EXPECT_EQ(s.MouseRightController[1][3], 57); // line 72, far beyond character 1000
    EXPECT_EQ(velmora::settingsFileText(s, PortEnables{false, true, false}, "/elsewhere"), file);
}

TEST(SettingsCodec, MissingLinesAndValuesThatCannotBeTakenKeepTheirValues) {
    VelmoraState s;
    // These starting values differ from what distinctLines holds in the same places, for example
    // model 1 against 2 and controller 7 against 20. A value that survives was therefore really
    // kept and not read from the file.
    s.SynthModel = 1;
    s.MidiOutSelection = 2;
    s.MixerControllerNumbers[0] = 7;
    s.MixerChannels[1] = 3;
    s.ControllerSetChannel[0] = 4;
    s.MouseLeftController[1][3] = 9;
    s.ControllerSetNames[1][3] = "Kept";
    QList<QByteArray> l = distinctLines();
    l[velmora::SettingsLine::SynthModel] = "3";               // no such model
    l[velmora::SettingsLine::MidiOutSelection] = "";          // empty
    // 128 is one above the highest MIDI controller number, 127, and the -1 below is one under the
    // first channel, 0, so both probe the edge of the range.
    l[velmora::SettingsLine::MixerControllerNumbers] = "128"; // no controller
    l[velmora::SettingsLine::MixerChannels + 1] = "-1";       // no channel
    l[velmora::SettingsLine::ControllerSetChannels] = "two";  // no number
    l[velmora::SettingsLine::GlobalChannel] = " 12 ";         // blanks around a number are fine
    l = l.mid(0, 66);                                         // lines 66 .. 73 missing
    velmora::takeSettingsLines(l, s);
    EXPECT_EQ(s.SynthModel, 1);
    EXPECT_EQ(s.MidiOutSelection, 2);
    EXPECT_EQ(s.MixerControllerNumbers[0], 7);
    EXPECT_EQ(s.MixerChannels[1], 3);
    EXPECT_EQ(s.ControllerSetChannel[0], 4);
    EXPECT_EQ(s.GlobalChannel, 12);
    EXPECT_EQ(s.MouseLeftController[1][0], 50); // line 65, still there
    EXPECT_EQ(s.MouseLeftController[1][3], 9);
    // "Kept" is replaced although lines before and after this one failed: a bad or absent line
    // costs its own setting and does not stop the reading.
    EXPECT_EQ(s.ControllerSetNames[1][3], "Pad2 set 4"); // line 64 is there
}

TEST(SettingsCodec, LinesEndWithCrLfOrLfAndALastLineWithoutEndCounts) {
    // A line end closes a line and does not open another, so "a" and "b" with a final line end
    // give two entries, not three, and an empty text gives none. Empty lines in between must stay,
    // or later settings would move up.
    const struct {
        const char* what;
        QByteArray text;
        QList<QByteArray> lines;
    } cases[] = {
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"LF", "a\nb\n", {"a", "b"}},
        {"last line without end", "a\r\nb", {"a", "b"}},
        {"empty lines kept", "\r\n\r\nc\r\n", {"", "", "c"}},
        {"nothing", "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(velmora::splitTextLines(c.text), c.lines) << c.what;
}

TEST(SettingsCodec, TruthValues) {
    // An empty optional is not equal to one holding false, so the last two rows demand that
    // unknown text is reported as no value and not as "off".
    const struct {
        const char* text;
        std::optional<bool> value;
    } cases[] = {{"True", true}, {"False", false}, {"true", true},     {"-1", true},
                 {"1", true},    {"0", false},     {"", std::nullopt}, {"Yes", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(velmora::parseTruthValue(c.text), c.value) << c.text;
}

TEST(SettingsCodec, ALineBreakInsideATextValueDoesNotMoveTheLinesAfterIt) {
    VelmoraState s;
    s.ControllerSetNames[0][0] = "Two\nlines";
    s.IniFileFolder = "/odd\r\nfolder";
    const QList<QByteArray> written =
        velmora::splitTextLines(velmora::settingsFileText(s, PortEnables{}, "/unused"));
    // Stops the test here if the count is off, before the fixed indexes below could reach past the
    // end of the list.
    ASSERT_EQ(written.size(), velmora::SettingsLine::Count);
    EXPECT_EQ(written[49], "Two lines");
    EXPECT_EQ(written[16], "/odd  folder");
    EXPECT_EQ(written[73], "dupa");
}

TEST(SettingsLineCaptions, CaptionPerLine) {
    const struct {
        int line;
        const char* caption; // nullptr: the caption stays as it is
    } cases[] = {
        {0, nullptr},
        {2, nullptr},
        {3, "Windows Mode 0-Win 3.1 1-Win95"},
        {4, "Wavestation Mode 0-WS SR 1-WS AD 2-WS EX"},
        {5, "Global Channel setting (+1)"},
        {6, "Midi OUT setting - selection no.(+1)"},
        {7, "Midi OUT checked - activated: 0=OFF -1=ON"},
        {8, "Midi In (Keyboard) setting - selection no.(+1)"},
        {9, "Midi In (Keyboard) checked - activated 0=OFF -1=ON"},
        {10, "Midi In (WS Sysex) setting - selection no.(+1)"},
        {11, "Midi In (WS Sysex) checked - activated 0=OFF -1=ON"},
        {12, "Channel setting for Controller Set 1(+1)"},
        {15, "Channel setting for Controller Set 4(+1)"},
        {16, "Path to ws.ini"},
        {17, "Controller no. assigned for chn.1 Midi 1 of Contr Mix"},
        {32, "Controller no. assigned for chn.16 Midi 1 of Contr Mix"},
        {33, "Midi Channel assigned for chn.1 Midi 1 of Contr Mix"},
        {48, "Midi Channel assigned for chn.16 Midi 1 of Contr Mix"},
        {49, "Name of Controller Set 1 - Midi 1"},
        {52, "Name of Controller Set 4 - Midi 1"},
        {53, "Controller set 1 Midi 1 - Controller no. Mouse Left"},
        {54, "Controller set 1 Midi 1- Controller no. Mouse Right"},
        {59, "Controller set 4 Midi 1 - Controller no. Mouse Left"},
        {56, "Controller set 2 Midi 1 - Controller no. Mouse Right"},
        {58, "Controller set 3 Midi 1 - Controller no. Mouse Right"},
        {60, "Controller set 4 Midi 1 - Controller no. Mouse Right"},
        {61, "Name of Controller Set 1 - Midi 2"},
        {64, "Name of Controller Set 4 - Midi 2"},
        {65, "Controller set 1 Midi 2 - Controller no. Mouse Left"},
        {66, "Controller set 1 Midi 2- Controller no. Mouse Right"},
        {68, "Controller set 2 Midi 2 - Controller no. Mouse Right"},
        {70, "Controller set 3 Midi 2 - Controller no. Mouse Right"},
        {72, "Controller set 4 Midi 2 - Controller no. Mouse Right"},
        {73, "Number of Midi In (KBD) Interface listings in Midi setup"},
        {74, "Number of Midi IN (WS Sysex) Interface listings in Midi setup"},
        {75, "Number of Midi Out Interface listings in Midi setup"},
        {76, "Midi In 1 / Midi Out 1 / Midi In 2 / Midi Out 2 Names"},
        {-1, nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<QString> caption = velmora::settingsLineCaption(c.line);
        // A null entry demands that no caption is returned at all; an empty QString inside the
        // optional would fail.
        if (c.caption)
            EXPECT_EQ(caption, QString(c.caption)) << c.line;
        else
            EXPECT_FALSE(caption) << c.line;
    }
}

} // namespace
