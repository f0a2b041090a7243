#include "support/common/QtGtestPrinters.h"
#include "velmora/files/ControllerSetFile.h"

#include <gtest/gtest.h>

namespace {

using velmora::ControllerSet;

// Every slider different, so a value read into the wrong slider or list shows.
ControllerSet distinctSet() {
    ControllerSet set;
    for (int i = 0; i < 16; ++i) {
        set.controllers[i] = 7 + 8 * i; // 7, 15 .. 127
        set.channels[i] = 15 - i;
    }
    return set;
}

TEST(ControllerSetFile, AllZeroSetIs106BytesOfHeaderAndCrLfLines) {
    QByteArray expected = "[CC SET]\r\n";
    for (int line = 0; line < 32; ++line)
        expected += "0\r\n";
    const QByteArray text = velmora::controllerSetFileText(ControllerSet{});
    EXPECT_EQ(text, expected);
    EXPECT_EQ(text.size(), 106);
}

TEST(ControllerSetFile, EachSliderWritesItsControllerThenItsChannel) {
    const QByteArray text = velmora::controllerSetFileText(distinctSet());
    EXPECT_TRUE(text.startsWith("[CC SET]\r\n7\r\n15\r\n15\r\n14\r\n23\r\n13\r\n"));
    EXPECT_TRUE(text.endsWith("\r\n119\r\n1\r\n127\r\n0\r\n"));
    EXPECT_EQ(text.count("\r\n"), 33);
    EXPECT_EQ(text.count('\n'), 33);
}

TEST(ControllerSetFile, ReadsBackWhatItWrote) {
    ControllerSet read;
    velmora::takeControllerSetText(velmora::controllerSetFileText(distinctSet()), read);
    EXPECT_EQ(read.controllers, distinctSet().controllers);
    EXPECT_EQ(read.channels, distinctSet().channels);
}

// What a file that is not quite as the program writes it leaves in each slider. The set it is read
// into starts as distinctSet(), so "kept" values are the distinct ones.
struct ReadCase {
    const char* name;
    QByteArray text;
    int slider;
    int controller;
    int channel;
};

QByteArray linesOf(std::initializer_list<const char*> lines, const char* end = "\r\n") {
    QByteArray text;
    for (const char* line : lines)
        text += QByteArray(line) + end;
    return text;
}

class ControllerSetReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ControllerSetReading, TakesWhatIsThereAndKeepsTheRest) {
    const ReadCase& c = GetParam();
    ControllerSet set = distinctSet();
    velmora::takeControllerSetText(c.text, set);
    EXPECT_EQ(set.controllers[c.slider], c.controller);
    EXPECT_EQ(set.channels[c.slider], c.channel);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ControllerSetReading,
    ::testing::Values(
        // Lines ended by LF alone read the same; the header is not looked at.
        ReadCase{"LfLineEnds", linesOf({"whatever", "74", "4"}, "\n"), 0, 74, 4},
        // The last line needs no line end.
        ReadCase{"LastLineWithoutEnd", linesOf({"[CC SET]", "10", "3"}) + "11\r\n2", 1, 11, 2},
        // A file cut short: the sliders past its end keep their assignment.
        ReadCase{"CutShortKeepsLaterSliders", linesOf({"[CC SET]", "1", "1", "2", "2"}), 2, 23, 13},
        ReadCase{"CutAfterTheController", linesOf({"[CC SET]", "1", "1", "64"}), 1, 64, 14},
        ReadCase{"EmptyFile", QByteArray(), 15, 127, 0},
        // Values outside the MIDI ranges or no numbers at all keep what the slider had.
        ReadCase{"ControllerAbove127", linesOf({"[CC SET]", "128", "16"}), 0, 7, 15},
        ReadCase{"NegativeNumbers", linesOf({"[CC SET]", "-1", "-1"}), 0, 7, 15},
        ReadCase{"NotNumbers", linesOf({"[CC SET]", "Volume", "1a"}), 0, 7, 15},
        ReadCase{"BlanksAroundAreFine", linesOf({"[CC SET]", " 93 ", "\t9"}), 0, 93, 9},
        // Binary rubbish (a wrong file chosen) is read without harm.
        ReadCase{"Binary", QByteArray("\xF0\x42\x30\x28\x00\xF7\r\n\x00\x01", 10), 0, 7, 15}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

} // namespace
