/*
 * Checks the parameter change X3EffectParameterMessage builds from an effect parameter number,
 * whose place on the wire depends on the edit mode.
 */
#include "halvane/midi/X3EffectMessages.h"
#include "halvane/midi/X3Messages.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace halvane;

TEST(X3EffectParameter, NumbersMoveByModeAndValuesUseTheFourteenBitCoding) {
    struct Case {
        int editMode;
        int number;
        int value;
        const char* message;
    };
    // Number and value both go low seven bits first. Combination mode takes 19 off the number: 156
    // becomes 137, sent as 09 01. Multi takes off 11, giving 145 or 11 01, and Program sends it
    // unchanged. A value of 500 is 3 * 128 + 116, so 74 03.
    const std::vector<Case> cases{
        {X3EditModes::Combination, 156, 20, "f0 42 30 35 41 09 01 14 00 f7"}, // FX2 type
        {X3EditModes::Combination, 166, 3, "f0 42 30 35 41 13 01 03 00 f7"},  // FX1 modulation source
        {X3EditModes::Combination, 158, 1, "f0 42 30 35 41 0b 01 01 00 f7"},  // FX2 on/off
        {X3EditModes::Multi, 156, 20, "f0 42 30 35 41 11 01 14 00 f7"},
        {X3EditModes::Multi, 166, 3, "f0 42 30 35 41 1b 01 03 00 f7"},
        {X3EditModes::Program, 155, 0, "f0 42 30 35 41 1b 01 00 00 f7"},
        {X3EditModes::Program, 168, -1, "f0 42 30 35 41 28 01 7f 7f f7"},
        {X3EditModes::Program, 168, 500, "f0 42 30 35 41 28 01 74 03 f7"},
        {X3EditModes::Program, 170, -128, "f0 42 30 35 41 2a 01 00 7f f7"},
        {X3EditModes::Program, 168, 300, "f0 42 30 35 41 28 01 2c 02 f7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(X3EffectParameterMessage(0, c.editMode, c.number, c.value).toHex(' '),
                  QByteArray(c.message))
            << c.editMode << " " << c.number << " " << c.value;
    // The channel goes into the low half of the third byte, so channel 5 gives 35.
    EXPECT_EQ(X3EffectParameterMessage(5, X3EditModes::Program, 165, 3).toHex(' '),
              QByteArray("f0 42 35 35 41 25 01 03 00 f7"));
}

} // namespace
