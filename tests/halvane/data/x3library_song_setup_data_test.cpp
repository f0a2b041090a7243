/*
 * Checks the song setup of 16 channels, each with a program code and seven controller values. A
 * code joins bank and program in one number from 0 to 535; it is split for display and turned into
 * bank select and program change messages on the channel. The file form is a flat list of 128
 * numbers, all channels of one field before the next field. Reading it back treats codes and
 * controllers differently when a number is out of range.
 */
#include "halvane/data/DefaultRecords.h"
#include "halvane/data/SongSetup.h"
#include "halvane/data/X3Banks.h"
#include "halvane/files/SongSetupFile.h"
#include "halvane/midi/SongSetupMessages.h"
#include "support/common/HexBytes.h"

#include <gtest/gtest.h>

namespace {

using namespace halvane;

// Every message becomes three bytes. A program change has only one data byte in MIDI, so its third
// byte is expected as 00.
QList<QByteArray> bytesOf(const QList<X3ChannelMessage>& messages) {
    QList<QByteArray> out;
    for (const X3ChannelMessage& m : messages)
        out.append(QByteArray().append(char(m.status)).append(char(m.data1)).append(char(m.data2)));
    return out;
}

using testsupport::hexList;

TEST(X3SongSetupData, ValuesReadAsThePanelsShowThem) {
    using F = X3SongSetupFormat;
    // Pan and Signed both count from 64: pan 30 is 34 below it and reads L34, 100 is 36 above it
    // and reads R36.
    const struct {
        F format;
        int value;
        const char* text;
    } cases[] = {
        {F::Pan, 30, "L34"},     {F::Pan, 100, "R36"},   {F::Pan, 64, "CNT"},   {F::Pan, 0, "L64"},
        {F::Pan, 127, "R63"},    {F::Signed, 0, "-64"},  {F::Signed, 127, "63"}, {F::Signed, 64, "0"},
        {F::Decimal, 90, "90"},  {F::Decimal, 0, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(X3SongSetupValueText(c.format, c.value), QLatin1String(c.text)) << c.value;
}

TEST(X3SongSetupData, ProgramPanelNamesBankNumberAndName) {
    X3ProgramBanks banks(QByteArray(164, 'x'));
    QByteArray named(164, '\0');
    // Twelve characters go in, but the expected texts show ten, so the name ends at Pian.
    named.replace(0, 12, "Grand Piano!");
    // Bank 1, program 7 is code 107 below, and bank 4, program 130 is code 530.
    banks.setRecord(1, 7, named);
    banks.setRecord(4, 130, named);
    banks.setRecord(4, 0, named);
    banks.setRecord(3, 99, named);
    const struct {
        int code;
        const char* text; // nullptr: names no program
    } cases[] = {
        {107, " B:07 Grand Pian"},  {399, " D:99 Grand Pian"}, {400, " G:00 Grand Pian"},
        {530, " G:130 Grand Pian"}, {0, " A:00 xxxxxxxxxx"},   {535, " G:135 xxxxxxxxxx"},
        {536, nullptr},             {-1, nullptr},            {999, nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<QString> text = X3SongSetupProgramText(c.code, banks);
        if (!c.text)
            EXPECT_FALSE(text) << c.code;
        else
            EXPECT_EQ(text.value_or(QStringLiteral("(none)")), QLatin1String(c.text)) << c.code;
    }
}

TEST(X3SongSetupData, ProgramChoicesGoOutOnTheSongChannel) {
    // Banks 0 to 3 send two controllers, with the bank in the second, then the program: 99 goes
    // out as 63 hex. Bank 4 sends one controller, 38 for programs up to 127 and 3E from 128 on,
    // where the program number no longer follows the index: 130 becomes 19 hex.
    const struct {
        int channel, bank, program;
        QList<QByteArray> messages;
    } cases[] = {
        {2, 1, 7, hexList({"B20000", "B22001", "C20700"})},
        {0, 3, 99, hexList({"B00000", "B02003", "C06300"})},
        {9, 4, 0, hexList({"B90038", "C90000"})},
        {9, 4, 127, hexList({"B90038", "C97F00"})},
        {9, 4, 128, hexList({"B9003E", "C90100"})},
        {9, 4, 130, hexList({"B9003E", "C91900"})},
        {15, 4, 135, hexList({"BF003E", "CF3100"})},
        // Nothing for what names no program or channel.
        {9, 4, 136, {}},
        {0, 0, 100, {}},
        {0, 5, 0, {}},
        {0, -1, 0, {}},
        {0, 0, -1, {}},
        {16, 0, 0, {}},
        {-1, 0, 0, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bytesOf(X3SongSetupProgramMessages(c.channel, c.bank, c.program)), c.messages)
            << c.channel << " " << c.bank << " " << c.program;
}

// Bank 4 holds 136 programs, so its codes run on past 499: 528 is bank 4, program 128, not bank 5.
TEST(X3SongSetupData, CodesSplitIntoBankAndProgram) {
    const struct {
        int code, bank, program;
    } cases[] = {{0, 0, 0}, {107, 1, 7}, {237, 2, 37}, {399, 3, 99}, {400, 4, 0}, {528, 4, 128}, {535, 4, 135}};
    for (const auto& c : cases) {
        const X3SongSetupProgram split = X3SplitProgramCode(c.code);
        EXPECT_EQ(split.bank, c.bank) << c.code;
        EXPECT_EQ(split.program, c.program) << c.code;
    }
}

// Every line of the file in turn with one text, and what each field then holds; the setup before
// holds program code 205 and every controller at 33.
TEST(X3SongSetupData, FileLinesAreTakenWithinTheirRanges) {
    // A code outside 0 to 535 is ignored and 205 stays, while a controller is limited to 0 to 127.
    // So 999 leaves the code alone but sets controllers to 127. Fractions are rounded, 2.5 going
    // to the even 2, and text without a number counts as 0.
    const struct {
        const char* line;
        int code;       // what a program code line gives
        int controller; // what a controller line gives
    } cases[] = {
        {" 107 ", 107, 107}, {"999", 205, 127},     {" 535 ", 535, 127}, {" 536 ", 205, 127},
        {"-1 ", 205, 0},     {" 3.6 ", 4, 4},       {" 2.5 ", 2, 2},     {"abc", 0, 0},
        {"", 0, 0},          {" 70000 ", 205, 127}, {"-99999999999999999999999", 205, 0},
        {"1e400", 1, 1}, // the leading number is the 1 before the letter
    };
    for (const auto& c : cases) {
        X3SongSetupChannels channels{};
        for (X3SongSetupChannel& channel : channels)
            channel = {205, 33, 33, 33, 33, 33, 33, 33};
        // The same text stands on every line, so one call tests all eight fields of all channels.
        X3TakeSongSetupLines(QStringList(kSongSetupFileLines, QLatin1String(c.line)), channels);
        for (const X3SongSetupChannel& channel : channels)
            EXPECT_EQ(channel, (X3SongSetupChannel{c.code, c.controller, c.controller, c.controller, c.controller,
                                                   c.controller, c.controller, c.controller}))
                << c.line;
    }
}

TEST(X3SongSetupData, FileNumbersRunFieldByFieldThroughTheChannels) {
    X3SongSetupChannels channels{};
    // The fields get different series, and all values lie within their ranges, so reading them
    // back changes none.
    for (int ch = 0; ch < kSongSetupChannelCount; ++ch)
        channels[std::size_t(ch)] = {ch, 100 + ch, 64 - ch, ch, 2 * ch, 3 * ch, 4 * ch, 5 * ch};
    const QList<int> numbers = X3SongSetupFileNumbers(channels);
    ASSERT_EQ(numbers.size(), 128);
    EXPECT_EQ(numbers[0], 0);
    EXPECT_EQ(numbers[15], 15);
    EXPECT_EQ(numbers[16], 100);
    // The index is 16 x field + channel: 47 is field 2 on channel 15.
    EXPECT_EQ(numbers[47], 64 - 15);
    EXPECT_EQ(numbers[127], 75);

    // Taken back into a setup of other values, they give the same setup; fewer lines change fewer.
    QStringList lines;
    for (int number : numbers)
        lines.append(QString::number(number));
    X3SongSetupChannels back = X3ResetSongSetupChannels();
    X3TakeSongSetupLines(lines, back);
    EXPECT_EQ(back, channels);
    X3SongSetupChannels codesOnly = X3ResetSongSetupChannels();
    // The first 16 lines are the program codes, so the controllers keep their reset values.
    X3TakeSongSetupLines(lines.mid(0, 16), codesOnly);
    for (int ch = 0; ch < kSongSetupChannelCount; ++ch) {
        X3SongSetupChannel expected = X3ResetSongSetupChannels()[std::size_t(ch)];
        expected.ProgramCode = ch;
        EXPECT_EQ(codesOnly[std::size_t(ch)], expected);
    }
}

} // namespace
