/*
 * Checks how an effect parameter number becomes an address and how the numbered controls of an
 * effect map to slot fields, slot numbers and list texts. The control number ties these together:
 * one number indexes both EffectSlotValues and EffectSlotAddresses, while slotOfControl,
 * sliderControl, sourceControl and amountControl translate between it and a slot number. The tests
 * share no state and can run in whatever order.
 */
#include "velmora/data/EffectSlots.h"
#include "velmora/data/EffectBlock.h"

#include "support/common/QtGtestPrinters.h"

#include <gtest/gtest.h>

namespace {

using velmora::EffectControl;

// An address is three bytes: the function, the parameter's low seven bits, then the bits above
// them. 302 is 2 * 128 + 46 and ends in 2e 02, while 384 is 3 * 128 and ends in 00 03 under
// function 43.
TEST(EffectParameterAddress, TakesFunction41UpTo383And43From384) {
    const struct {
        int parameter;
        const char* bytes;
    } cases[] = {
        {256, "410002"}, {296, "412802"}, {302, "412e02"}, {383, "417f02"},
        {384, "430003"}, {397, "430d03"}, {398, "430e03"}, {405, "431503"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(velmora::EffectParameterAddress(c.parameter), QByteArray::fromHex(c.bytes)) << c.parameter;
}

// The controls are numbered in the order the addresses are kept; each number reaches the field of its
// name, in values and addresses alike.
TEST(EffectSlotFields, ControlsReachTheFieldsOfTheirNamesInAddressOrder) {
    velmora::EffectSlotValues values;
    velmora::EffectSlotAddresses addresses;
    // A distinct value per number makes swapped fields show up. Numbers 9 to 11 are the sources of
    // slots 9 to 11, but their amounts sit at 17 to 19, so slot 10's amount is number 18.
    for (int k = 0; k < velmora::EffectControlCount; ++k) {
        values[static_cast<EffectControl>(k)] = 100 + k;
        addresses[static_cast<EffectControl>(k)] = QByteArray::number(k);
    }
    EXPECT_EQ(values.Slot0, 100);
    EXPECT_EQ(values.Slot8, 108);
    EXPECT_EQ(values.Slot9Source, 109);
    EXPECT_EQ(values.Slot11Source, 111);
    EXPECT_EQ(values.Slot12Switch, 112);
    EXPECT_EQ(values.Slot13Source, 113);
    EXPECT_EQ(values.Slot14Bus, 114);
    EXPECT_EQ(values.Slot15, 115);
    EXPECT_EQ(values.Slot16, 116);
    EXPECT_EQ(values.Slot9Amount, 117);
    EXPECT_EQ(values.Slot11Amount, 119);
    EXPECT_EQ(addresses.Slot10Amount, "18");
    EXPECT_EQ(addresses.Slot14Bus, "14");

    // The controls of a slot number.
    EXPECT_EQ(velmora::sliderControl(0), EffectControl::Slot0);
    EXPECT_EQ(velmora::sliderControl(8), EffectControl::Slot8);
    EXPECT_EQ(velmora::sliderControl(15), EffectControl::Slot15);
    EXPECT_EQ(velmora::sliderControl(16), EffectControl::Slot16);
    EXPECT_EQ(velmora::sourceControl(10), EffectControl::Slot10Source);
    EXPECT_EQ(velmora::amountControl(9), EffectControl::Slot9Amount);
    EXPECT_EQ(velmora::amountControl(11), EffectControl::Slot11Amount);
    // And back: every control to its slot.
    const std::pair<EffectControl, int> owners[] = {
        {EffectControl::Slot0, 0},         {EffectControl::Slot8, 8},
        {EffectControl::Slot9Source, 9},   {EffectControl::Slot11Source, 11},
        {EffectControl::Slot12Switch, 12}, {EffectControl::Slot14Bus, 14},
        {EffectControl::Slot16, 16},       {EffectControl::Slot9Amount, 9},
        {EffectControl::Slot11Amount, 11},
    };
    // The amounts are where number and slot part: control 19 has to lead back to slot 11.
    for (const auto& [control, slot] : owners)
        EXPECT_EQ(velmora::slotOfControl(control), slot) << slot;
}

TEST(EffectListEntries, NamesEveryTypeSourceAndBus) {
    const QStringList& types = velmora::EffectTypeNames();
    // Stops on a wrong size, because the fixed indexes below would read past a shorter list.
    ASSERT_EQ(types.size(), velmora::EffectTypeCount);
    EXPECT_EQ(types[0], "0 No Effect");
    EXPECT_EQ(types[31], "31 Phaser 1 "); // the one name with a trailing blank
    EXPECT_EQ(types[32], "32 Phaser 2");
    EXPECT_EQ(types[55], "55 Stereo Vocoder 2");
    // Every entry starts with its own position.
    for (int t = 0; t < types.size(); ++t)
        EXPECT_TRUE(types[t].startsWith(QString::number(t) + ' ')) << types[t].toStdString();

    // Whole lists are compared, so an entry that is inserted or moved fails here as well as a
    // misspelt one.
    EXPECT_EQ(velmora::EffectModSourceNames(),
              (QStringList{"NONE", "WHEEL", "AFTH", "VEL", "KEY", "ENV", "KEYDN", "FXSW", "FXTOG", "PEDAL",
                           "MIDI1", "MIDI2", "WH+AT", "JOYAC", "JOYBD"}));
    EXPECT_EQ(velmora::EffectBusNames(),
              (QStringList{"NORMAL", "BUS A+B", "BUS C+D", "BUS A", "BUS B", "BUS C", "BUS D"}));
    EXPECT_EQ(velmora::EffectBusSliderTexts(), (QStringList{"Bus - A", "Bus - B", "Bus - C", "Bus - D"}));
}

TEST(EffectSettings, StartWithSerialRoutingAndEmptySlots) {
    // Value-initialised objects need defined contents before anything is loaded: zero for the
    // routing and the switch, an empty byte array for an address.
    EXPECT_EQ(velmora::EffectSettings{}.EffectRoutingParallel, 0);
    EXPECT_EQ(velmora::EffectSlotValues{}.Slot12Switch, 0);
    EXPECT_TRUE(velmora::EffectSlotAddresses{}.Slot1.isEmpty());
}

} // namespace
