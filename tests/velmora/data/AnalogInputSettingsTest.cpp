/*
 * Checks the 40-character text that holds the analog input settings: decoding it whole, reading
 * and writing single fields, the bus presets, and loading a file over settings already held.
 * Numbers take three characters each, while the buses and the disabled flag take one character
 * each.
 */
#include "velmora/data/AnalogInputSettings.h"

#include <gtest/gtest.h>

using namespace velmora;

TEST(AnalogInputSettings, FortyZerosAreTheInitialSettings) {
    const AnalogInputs inputs = decodeAnalogInputs(QByteArray(40, '0'));
    EXPECT_EQ(inputs, AnalogInputs{});
}

TEST(AnalogInputSettings, ReadsEveryField) {
    //                        1  2  3  4  5  6  7  8  9  10 11 12 13 14
    const QByteArray settings = "127" "5  " "16 " "3  " "10100110" "99 " " 7 " "0  " "42 " "1" "abcdefg";
    // Eight numbers of three characters, eight buses, one flag and seven trailing characters make
    // 40. The trailing letters must not affect the decoded result.
    ASSERT_EQ(settings.size(), 40);
    AnalogInputs expected;
    expected.volume = {127, 5};
    expected.channel = {16, 3};
    expected.bus = {true, false, true, false, false, true, true, false};
    expected.filter = {99, 7};
    expected.exciter = {0, 42};
    expected.disabled = true;
    EXPECT_EQ(decodeAnalogInputs(settings), expected);
}

TEST(AnalogInputSettings, FieldTextReadsAsANumberWithinItsRange) {
    // Blanks are skipped even between digits, so "1 2" is 12, and reading ends at another
    // character, so "3x4" is 3 and "x12" is 0. The result is then held to the field's range: 200
    // becomes 99 for a filter but 127 would be the limit for a volume.
    struct Case {
        QByteArray text;
        AnalogField field;
        int value;
    } const cases[] = {
        {"0  ", AnalogVolume[0], 0},   {"000", AnalogVolume[0], 0},   {"90 ", AnalogVolume[0], 90},
        {"1 2", AnalogVolume[0], 12}, {"999", AnalogVolume[0], 127}, {"200", AnalogFilter[0], 99},
        {"-5 ", AnalogVolume[0], 0},   {"17 ", AnalogChannel[0], 16}, {"x12", AnalogVolume[0], 0},
        {"3x4", AnalogVolume[0], 3},   {"   ", AnalogVolume[0], 0},
    };
    for (const Case& c : cases) {
        QByteArray settings(40, '0');
        settings.replace(c.field.offset, 3, c.text.left(3));
        EXPECT_EQ(analogFieldValue(settings, c.field), c.value) << c.text.constData();
    }
}

TEST(AnalogInputSettings, WritesFieldsLeftAlignedAndBlankPadded) {
    QByteArray settings(40, '0');
    setAnalogField(settings, AnalogVolume[0], 5);
    setAnalogField(settings, AnalogVolume[1], 127);
    setAnalogField(settings, AnalogChannel[1], 16);
    setAnalogField(settings, AnalogExciter[1], 150); // clamped
    setAnalogBus(settings, 5, true);
    setAnalogDisabled(settings, true);
    // Writing 5 replaces all three characters, and 150 arrives as "99 ". Bus 5 is the sixth
    // character of its group because buses count from 0.
    EXPECT_EQ(settings, QByteArray("5  127000" "16 " "00000100" "000000000" "99 " "1" "0000000"));
}

TEST(AnalogInputSettings, PresetsRouteTheirBuses) {
    const char* patterns[8] = {"00000000", "10000000", "10000100", "00100001",
                               "11000000", "00110000", "11000011", "00111100"};
    for (int preset = 0; preset < 8; ++preset) {
        // Turns the preset's buses into text in bus order, so a mismatch prints as a readable
        // pattern.
        QByteArray shown;
        for (bool on : analogPresetBuses(preset)) shown += on ? '1' : '0';
        EXPECT_EQ(shown, patterns[preset]) << preset;
    }
}

TEST(AnalogInputSettings, AShortFileSetsOnlyTheCharactersItHas) {
    // Two volumes of 127 make it visible that a three-character file replaces the first and leaves
    // the second. Longer files are cut at 40 characters, and with nothing held the result is
    // filled up with zeros.
    const QByteArray held = "127127" + QByteArray(34, '0');
    EXPECT_EQ(analogInputsAfterLoad(held, "5  "), "5  127" + QByteArray(34, '0'));
    EXPECT_EQ(analogInputsAfterLoad(held, QByteArray(45, '1')), QByteArray(40, '1'));
    EXPECT_EQ(analogInputsAfterLoad(QByteArray(), ""), QByteArray(40, '0'));
}
