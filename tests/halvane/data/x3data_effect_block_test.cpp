/*
 * Checks that a 29-byte effect block and its decoded form turn into each other correctly, and that
 * the effect catalogue gives the right captions, ranges and value texts. The usual path is to
 * alter a default block, let decode() split it into slots and settings, and have
 * X3EncodeEffectBlock join the two again for comparison with literal bytes. Offsets 0 and 1 hold
 * the types, 6 and 7 the mix, 8 the placement and switches, 9 to 16 and 19 to 26 the parameters p0
 * to p7 of FX1 and FX2. FX1's modulation source and amount sit between them at 17 and 18.
 */
#include "halvane/data/DefaultRecords.h"
#include "halvane/data/EffectBlock.h"
#include "halvane/data/NameTables.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using namespace halvane;

// Built once on first use and then shared through a const reference, so the text checks do not
// build the tables again.
const X3NameTables& x3dataEffectBlockNames() {
    static const X3NameTables tables = BuildX3NameTables(QString(), QString());
    return tables;
}

// The two halves that one decode fills. The encoder needs both: slots and mix are in the model,
// placement and switches in the settings.
struct Decoded {
    X3EffectSlots model;
    X3EffectSettings settings;
};

// Decodes a block that is expected to be accepted. A refusal is recorded as a failure but does not
// stop the test: ASSERT_TRUE cannot be used in a function that returns a value, so the caller goes
// on with whatever is in d.
Decoded decode(const QByteArray& block) {
    Decoded d;
    EXPECT_TRUE(X3DecodeEffectBlock(block, d.model, d.settings));
    return d;
}

// A block with FX1 of `type1` and FX2 of `type2`, both loaded with their default bytes, serial,
// both off, mix 3 left and mix 4 right.
QByteArray blockOfTypes(int type1, int type2) {
    // Types and parameters are replaced below; the balance bytes and the modulation source and
    // amount stay as the default block has them. A test that reads a balance slot therefore sees
    // the default block's balance.
    QByteArray block = X3MakeDefaultEffectBlock();
    block[0] = char(type1);
    block[1] = char(type2);
    for (int i = 0; i < 8; ++i) {
        // These are raw storage bytes, before signs and two-byte values are resolved. The last of
        // the eight, i = 7, lands on offset 16 for FX1 and 26 for FX2.
        block[9 + i] = char(X3EffectTypeCatalogue(type1).defaults[std::size_t(i)]);
        block[19 + i] = char(X3EffectTypeCatalogue(type2).defaults[std::size_t(i)]);
    }
    return block;
}

// Formats by the type the processor decoded to, because the same slot value reads differently from
// one type to another.
QString text(const Decoded& d, int fx, int slot) {
    const X3EffectProcessor& processor = d.model.fx[std::size_t(fx)];
    return FormatEffectSlotValue(processor.type, slot, processor.slot[std::size_t(slot)].value, x3dataEffectBlockNames());
}

// The default block has parameters of its own, which are not the catalogue defaults of its types.
// Its reverb time "2.0" is a slot value of 18, by the (value + 2) / 10 rule that the samples in
// ValueTexts follow, while type 1's catalogue default is 21, which would read 2.3.
TEST(X3EffectBlock, TheDefaultBlockShowsHallAndChorusInSerialAndEncodesBackByteForByte) {
    const Decoded d = decode(X3MakeDefaultEffectBlock());
    EXPECT_STREQ(X3EffectTypeCatalogue(d.model.fx[0].type).name, "1 Hall");
    EXPECT_STREQ(X3EffectTypeCatalogue(d.model.fx[1].type).name, "19 Chorus 1");
    const std::vector<std::pair<int, QString>> fx1{
        {0, "2.0"}, {1, "60 ms"}, {5, "-3 dB"}, {6, "-1 dB"}, {7, "WET"}};
    for (const auto& [slot, shown] : fx1)
        EXPECT_EQ(text(d, 0, slot), shown) << slot;
    EXPECT_EQ(d.model.fx[0].slot[0].caption, " Reverb Time (s)");
    EXPECT_EQ(text(d, 1, 0), "26 ms");
    EXPECT_EQ(text(d, 1, 3), "TRI");
    EXPECT_EQ(d.settings.Placement, 0);
    // The extra parentheses keep the commas of the array type and its values from being taken as
    // separators between macro arguments.
    EXPECT_EQ(d.settings.FxOn, (std::array<int, 2>{0, 0}));
    EXPECT_EQ(d.settings.FxType, (std::array<int, 2>{1, 19}));
    EXPECT_EQ(X3MixText(0, d.model.mix[0]), "LEFT");
    EXPECT_EQ(X3MixText(0, d.model.mix[1]), "RIGHT");
    EXPECT_EQ(X3EncodeEffectBlock(d.model, d.settings), X3MakeDefaultEffectBlock());
}

// The Default column of every type: the values its default bytes give, slot by slot; every other
// listed slot stands at its minimum.
TEST(X3EffectBlock, EveryTypesDefaultBytesDecodeToItsDefaultsAndEncodeBack) {
    // The outer key is the type, the inner key the slot, and the value is the decoded one, with
    // signs and byte pairs resolved. Type 13's slot 1 is 370, which needs two bytes, 1 x 256 +
    // 114; its slot 2 is -40, stored as 216.
    const std::map<int, std::map<int, int>> expected{
        {0, {}},
        {1, {{0, 21}, {1, 60}, {2, 62}, {3, 31}, {5, -3}, {6, -1}}},
        {2, {{0, 29}, {1, 15}, {2, 23}, {3, 32}, {5, -1}, {6, -3}}},
        {3, {{0, 31}, {1, 80}, {2, 46}, {3, 41}, {5, -2}, {6, -4}}},
        {4, {{0, 11}, {1, 8}, {2, 68}, {3, 36}, {5, 1}, {6, 2}}},
        {5, {{0, 22}, {1, 25}, {2, 51}, {3, 32}, {5, -1}, {6, 2}}},
        {6, {{0, 20}, {1, 12}, {2, 81}, {3, 36}, {5, -5}, {6, -4}}},
        {7, {{0, 59}, {1, 29}, {2, 7}, {3, 51}, {5, 0}, {6, -4}}},
        {8, {{0, 30}, {1, 26}, {2, 5}, {3, 47}, {5, 2}, {6, 2}}},
        {9, {{0, 25}, {1, 0}, {2, 9}, {3, 30}, {5, 2}, {6, -4}}},
        {10, {{0, 12}, {2, 0}, {5, -4}, {6, -4}}},
        {11, {{0, 8}, {2, 30}, {5, 1}, {6, 0}}},
        {12, {{0, 20}, {2, 90}, {5, 0}, {6, 0}}},
        {13, {{0, 185}, {1, 370}, {2, -40}, {3, 10}, {5, 0}, {6, 0}}},
        {14, {{0, 190}, {1, 380}, {2, 40}, {3, 10}, {5, 0}, {6, 0}}},
        {15, {{0, 20}, {1, 0}, {2, 0}, {4, 40}, {5, 0}, {6, 0}}},
        {16, {{0, 175}, {2, 350}, {3, 30}, {5, 0}, {6, 0}}},
        {17, {{0, 200}, {2, 400}, {3, 0}, {5, 0}, {6, 0}}},
        {18, {{0, 250}, {2, 500}, {3, 20}, {5, 0}, {6, 0}}},
        {19, {{0, 3}, {1, 10}, {2, 99}, {3, 1}, {5, 4}, {6, 4}}},
        {20, {{0, 2}, {1, 13}, {2, 84}, {3, 1}, {5, 3}, {6, 4}}},
        {21, {{0, 24}, {1, 12}, {2, 30}, {3, 50}, {4, -11}, {5, 0}, {6, 0}}},
        {22, {{0, 2}, {1, 24}, {2, 16}, {3, 99}, {4, -11}, {5, 0}, {6, 0}}},
        {23, {{0, 4}, {1, 12}, {3, 36}, {4, 99}, {5, 3}}},
        {24, {{0, 92}, {5, 0}, {6, 0}}},
        {25, {{0, 5}, {1, 50}, {2, 20}, {4, 80}, {5, 0}, {6, 0}}},
        {26, {{0, 24}, {1, 99}, {2, 42}, {4, 36}, {5, 0}, {6, 0}}},
        {27, {{0, 1}, {1, 60}, {2, 22}, {4, 80}, {5, 0}, {6, 0}}},
        {28, {{0, 60}, {2, 1}, {5, 3}, {6, 3}}},
        {29, {{0, 28}, {1, 3}, {2, 85}, {3, 25}, {5, 0}, {6, 0}}},
        {30, {{0, 107}, {1, 99}, {2, 7}, {3, 0}, {4, 0}, {5, 6}}},
        {31, {{0, 85}, {1, 70}, {2, 63}, {3, 0}, {4, 0}, {5, 8}}},
        {32, {{0, 98}, {1, 7}, {2, 90}, {3, 96}, {4, 1}}},
        {33, {{0, 96}, {1, 7}, {2, 90}, {3, 90}, {4, 0}}},
        {34, {{0, 2}, {2, 12}, {4, 25}, {6, 69}}},
        {35, {{0, 1}, {1, 96}, {2, 6}, {3, 96}, {5, 0}, {6, 0}}},
        {36, {{0, 1}, {1, -99}, {2, 108}, {3, 99}, {5, 0}, {6, 0}}},
        {37, {{0, 15}, {1, 6}, {2, 50}, {3, 6}, {4, 50}, {5, 12}, {6, 6}}},
        {38, {{0, 24}, {1, 24}, {2, 12}, {3, 75}, {4, 60}, {5, 16}}},
        {39, {{0, 1}, {1, 80}, {2, 4}, {3, 99}, {4, 150}, {5, 30}}},
        {40, {{0, 30}, {1, 0}, {2, 0}, {4, 28}, {5, 68}, {6, 34}}},
        {41, {{0, 20}, {1, 0}, {2, 0}, {4, 9}, {5, 0}, {6, 28}}},
        {42, {{0, 220}, {1, 15}, {2, 50}, {4, 12}, {5, 99}, {6, 1}}},
        {43, {{0, 400}, {1, 20}, {2, 60}, {4, 6}, {5, 96}, {6, -75}}},
        {44, {{0, 250}, {1, 40}, {4, 105}, {5, 99}, {6, 7}, {7, 10}}},
        {45, {{0, 350}, {1, 50}, {4, 65}, {5, 90}, {6, 63}, {7, 20}}},
        {46, {{0, 300}, {1, 15}, {2, 60}, {4, 22}, {5, 90}, {6, 99}}},
        {47, {{0, 280}, {1, 15}, {4, 10}, {5, 25}, {6, 69}}},
    };
    // Stops when table and catalogue differ in size, since a type without a row would otherwise go
    // unchecked.
    ASSERT_EQ(expected.size(), std::size_t(kX3EffectTypeCount));
    for (const auto& [type, values] : expected) {
        SCOPED_TRACE(type);
        // Both processors get the type, because each is decoded from its own byte range.
        const QByteArray block = blockOfTypes(type, type);
        const Decoded d = decode(block);
        for (int fx = 0; fx < 2; ++fx) {
            const X3EffectProcessor& processor = d.model.fx[std::size_t(fx)];
            // The same values come out of the type choice's defaults.
            X3EffectProcessor chosen;
            // The type is selected first, which sets up captions and ranges, and its defaults are
            // loaded after that. This route does not touch a block, so it checks the defaults
            // independently of the decoder.
            X3SelectEffectType(chosen, fx, type);
            LoadEffectTypeDefaults(chosen, type);
            const X3EffectTypeSpec& spec = X3EffectTypeCatalogue(type);
            for (int slot = 0; slot < kX3EffectSlotCount; ++slot) {
                if (!spec.slotSpecs[std::size_t(slot)].shown) continue;
                const auto found = values.find(slot);
                const int want =
                    found != values.end() ? found->second : spec.slotSpecs[std::size_t(slot)].minimum;
                EXPECT_EQ(chosen.slot[std::size_t(slot)].value, want) << "fx " << fx << " slot " << slot;
                // A slot without an entry is not compared on the decoded side, because its value
                // can come from outside p0 to p7. Type 1's slot 7 is read from the balance bytes,
                // which still hold the default block's WET, while the type choice leaves it at its
                // minimum.
                if (found != values.end()) {
                    EXPECT_EQ(processor.slot[std::size_t(slot)].value, want) << slot;
                }
            }
        }
        // Encoding gives the same p0..p7 except the bytes the encoder writes itself.
        const QByteArray encoded = X3EncodeEffectBlock(d.model, d.settings);
        // Has to hold before the loop below reads as far as offset 26.
        ASSERT_EQ(encoded.size(), 29);
        const X3EffectTypeSpec& spec = X3EffectTypeCatalogue(type);
        // Marks which of p0 to p7 carry a slot of this type. Extra and Balance slots are kept
        // outside these eight bytes, and a Word slot takes two of them.
        std::array<bool, 8> holdsSlot{};
        for (const X3EffectSlotSpec& slot : spec.slotSpecs) {
            if (!slot.listed) continue;
            if (slot.store == X3EffectStore::Extra || slot.store == X3EffectStore::Balance) continue;
            holdsSlot[std::size_t(slot.low)] = true;
            if (slot.store == X3EffectStore::Word) holdsSlot[std::size_t(slot.high)] = true;
        }
        for (int i = 0; i < 8; ++i) {
            // A byte that carries a slot must come back as the default that went in; one that
            // carries none takes the catalogue's fixed value.
            const int want =
                holdsSlot[std::size_t(i)] ? spec.defaults[std::size_t(i)] : spec.fixed[std::size_t(i)];
            // The cast matters where char is signed: a stored 181 would otherwise compare as -75.
            EXPECT_EQ(quint8(encoded[9 + i]), want) << "FX1 p" << i;
            EXPECT_EQ(quint8(encoded[19 + i]), want) << "FX2 p" << i;
        }
    }
}

TEST(X3EffectBlock, TypeFortyThreesFixedByteAndEveryHeldByteAreTheOnlyOnesThatChangeOnTheWayBack) {
    // Type 43's p6 is always written as 4; a default p6 of anything but 4 would show here.
    EXPECT_EQ(X3EffectTypeCatalogue(43).defaults[6], 4);
    const Decoded d = decode(blockOfTypes(43, 46));
    const QByteArray encoded = X3EncodeEffectBlock(d.model, d.settings);
    // Read in order: 90 01 is 0x0190 = 400 for slot 0, 14 is 20, 3c is 60, 60 is 96 for slot 5, 06
    // is slot 4, 04 is the fixed byte and b5 is -75. Slots 4 and 5 are stored in swapped order,
    // and type 46 below does the same with 5a (90) and 16 (22).
    EXPECT_EQ(encoded.mid(9, 8).toHex(' '), QByteArray("90 01 14 3c 60 06 04 b5"));
    EXPECT_EQ(encoded.mid(19, 8).toHex(' '), QByteArray("2c 01 0f 3c 5a 16 63 00"));
}

// One slot value and the bytes it must produce. The list can also name bytes the encoder fills
// itself, such as the 100 beside slot 3 of type 44.
struct SlotCase {
    int fx;
    int type;
    int slot;
    int value;
    std::vector<std::pair<int, int>> bytes; // block offset (from 0), byte
};

TEST(X3EffectBlock, SlotValuesAreStoredByTheirRulesAndReadBack) {
    // Entries count offsets from 0, while byte numbers in the notes on the right count from 1:
    // "byte 5 = slot 3" is offset 4. A 16-bit 300 is 1 x 256 + 44, and p2 of FX2 is offset 19 + 2
    // = 21.
    const std::vector<SlotCase> cases{
        {0, 13, 0, 300, {{9, 44}, {10, 1}}},   // 16-bit: low byte, high byte
        {1, 13, 2, -40, {{21, 216}}},          // signed: -40 + 256
        {0, 19, 3, 1, {{11, 3}}},              // +2
        {0, 20, 3, 1, {{11, 1}}},              // signed (127)
        {1, 7, 1, 150, {{19, 150}, {20, 0}}},  // a pre-delay of 150 stays below the high byte
        {0, 43, 6, -75, {{15, 4}, {16, 181}}}, // type 43: p6 = 4, feedback in p7
        {1, 46, 6, -75, {{25, 181}, {26, 0}}}, // type 46: feedback in p6, p7 = 0
        {1, 44, 3, 60, {{4, 60}, {5, 100}}},   // FX2 type 44: byte 5 = slot 3, byte 6 = 100
        {0, 44, 3, 60, {{2, 60}, {3, 100}}},   // FX1 type 44: byte 3 = slot 3, byte 4 = 100
        {0, 1, 7, 30, {{2, 30}, {3, 30}}},     // balance into B, copied into X
        {1, 15, 3, 45, {{5, 45}}},             // FX2 dual delay: slot 3 in byte 6
        {0, 36, 0, 0, {{11, 0}}},              // tremolo's wave form at its high end
    };
    for (const SlotCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "fx " << c.fx << " type " << c.type << " slot " << c.slot);
        Decoded d = decode(blockOfTypes(c.fx == 0 ? c.type : 1, c.fx == 1 ? c.type : 1));
        // Goes straight into the model, so the encoder is the first code to see the value.
        d.model.fx[std::size_t(c.fx)].slot[std::size_t(c.slot)].value = c.value;
        const QByteArray encoded = X3EncodeEffectBlock(d.model, d.settings);
        for (const auto& [offset, byte] : c.bytes)
            EXPECT_EQ(quint8(encoded[offset]), byte) << "byte " << offset + 1;
        // The byte check pins the storage, and this one shows that the decoder undoes it. A round
        // trip alone would miss the same mistake made in both directions.
        const Decoded back = decode(encoded);
        EXPECT_EQ(back.model.fx[std::size_t(c.fx)].slot[std::size_t(c.slot)].value, c.value);
    }
}

// 0x1F has 1 in the upper bits and both switch pairs at 11, so it comes back unchanged. 0x61 has 6
// there, which wraps to placement 0, and FX1's pair at 01: one set bit already reads as on, but on
// is written as both bits, giving 0x03.
TEST(X3EffectBlock, FlagsKeepTwoBitsPerSwitchAndThePlacementModSix) {
    QByteArray block = X3MakeDefaultEffectBlock();
    block[8] = char(0x1F);
    Decoded d = decode(block);
    EXPECT_EQ(d.settings.Placement, 1);
    EXPECT_EQ(d.settings.FxOn, (std::array<int, 2>{1, 1}));
    EXPECT_EQ(quint8(X3EncodeEffectBlock(d.model, d.settings)[8]), 0x1F);
    block[8] = char(0x61);
    d = decode(block);
    EXPECT_EQ(d.settings.Placement, 0);
    EXPECT_EQ(d.settings.FxOn, (std::array<int, 2>{1, 0}));
    EXPECT_EQ(quint8(X3EncodeEffectBlock(d.model, d.settings)[8]), 0x03);
}

TEST(X3EffectBlock, MixBytesFollowThePlacement) {
    struct MixCase {
        int flags;
        // Named by position counted from 1, so byte7 and byte8 go to offsets 6 and 7.
        int byte7;
        int byte8;
        std::array<bool, 4> shown;
        std::vector<QString> texts; // the shown controls
        int written7;
        int written8;
    };
    // With placement 0, bytes 0 and 102 both read OFF and are written as 102. With placement 1, 31
    // shows as 30/70, one less than the byte. Placement 3 keeps a decimal digit in each half byte:
    // 0x85 gives 8 and 5, and the F of 0x2F is clipped to 9, so 0x29 is written. Placements 4 and
    // 5 show no controls and their bytes pass through, even 200.
    const std::vector<MixCase> cases{
        {0x00, 0, 102, {true, true, false, false}, {"OFF", "OFF"}, 102, 102},
        {0x10, 31, 100, {true, true, false, false}, {"30/70", "99/1"}, 31, 100},
        {0x30, 0x85, 0x2F, {true, true, true, true}, {"8", "5", "2", "9"}, 0x85, 0x29},
        {0x40, 0, 7, {false, false, false, false}, {}, 0, 7},
        {0x50, 200, 1, {false, false, false, false}, {}, 200, 1},
    };
    for (const MixCase& c : cases) {
        SCOPED_TRACE(c.flags);
        QByteArray block = X3MakeDefaultEffectBlock();
        block[8] = char(c.flags);
        block[6] = char(c.byte7);
        block[7] = char(c.byte8);
        const Decoded d = decode(block);
        EXPECT_EQ(d.model.mixShown, c.shown);
        // The size of texts bounds the loop, so hidden controls are not formatted.
        for (std::size_t i = 0; i < c.texts.size(); ++i)
            EXPECT_EQ(X3MixText(d.settings.Placement, d.model.mix[i]), c.texts[i]) << i;
        const QByteArray encoded = X3EncodeEffectBlock(d.model, d.settings);
        EXPECT_EQ(quint8(encoded[6]), c.written7);
        EXPECT_EQ(quint8(encoded[7]), c.written8);
    }
    EXPECT_EQ(X3MixCaption(3, 0), " FX1 L");
    EXPECT_EQ(X3MixCaption(0, 1), " Mix 4");
}

TEST(X3EffectBlock, ValuesOutsideTheirRangesAreClippedIntoThem) {
    QByteArray block = blockOfTypes(0, 13);
    block[0] = char(200);   // type beyond 47
    block[19] = char(0xFF); // time left 0x1FF = 511 > 500
    block[20] = char(0x01);
    block[17] = char(90);   // modulation source beyond 13
    block[18] = char(0x9C); // amount -100
    block[28] = char(20);   // amount 20
    const Decoded d = decode(block);
    // The clipped type has to reach both the model and the settings, which each hold a copy.
    EXPECT_EQ(d.model.fx[0].type, 47);
    EXPECT_EQ(d.settings.FxType[0], 47);
    EXPECT_EQ(d.model.fx[1].slot[0].value, 500);
    EXPECT_EQ(d.model.fx[0].modSource, 13);
    EXPECT_EQ(d.model.fx[0].modAmount, -15);
    EXPECT_EQ(d.model.fx[1].modAmount, 15);
    const QByteArray encoded = X3EncodeEffectBlock(d.model, d.settings);
    EXPECT_EQ(quint8(encoded[0]), 47);
    // The clipped amount is what gets written: -15 + 256 = 241.
    EXPECT_EQ(quint8(encoded[18]), 241);
    EXPECT_EQ(decode(encoded).model.fx[1].slot[0].value, 500);
}

// 28 and 30 lie on either side of the accepted length of 29. Placement is preset to 2 and the
// filler bytes are 1, so a decoder that wrote something before refusing would show as placement 0
// or type 1.
TEST(X3EffectBlock, ABlockOfAnotherLengthChangesNothing) {
    X3EffectSlots model;
    X3EffectSettings settings;
    settings.Placement = 2;
    for (const QByteArray& block : {QByteArray(), QByteArray(28, '\1'), QByteArray(30, '\1')})
        EXPECT_FALSE(X3DecodeEffectBlock(block, model, settings));
    EXPECT_EQ(settings.Placement, 2);
    EXPECT_EQ(model.fx[0].type, 0);
}

TEST(X3EffectCatalogue, TypeChoiceShowsNamesNumbersAndRangesOfTheTypesSlots) {
    X3EffectProcessor processor;
    // One processor goes through several selections in a row, so later checks also see what an
    // earlier choice left behind. The order of the calls matters.
    X3SelectEffectType(processor, 1, 15);
    EXPECT_EQ(processor.slot[3].caption, " Dry/FX Balance");
    EXPECT_EQ(processor.slot[3].number, 186); // 175 + 11: model 3 and 7 share the number
    EXPECT_EQ(processor.slot[7].number, 186);
    EXPECT_EQ(processor.slot[6].number, 184);
    EXPECT_EQ(processor.modAmountNumber, 178);
    EXPECT_EQ(processor.slot[7].value, 0);
    X3SelectEffectType(processor, 0, 36);
    // This range runs downwards, from minimum 1 to maximum 0, and the slot starts at its minimum.
    // Code that takes minimum <= maximum for granted does not hold for it.
    EXPECT_EQ(processor.slot[0].minimum, 1);
    EXPECT_EQ(processor.slot[0].maximum, 0);
    EXPECT_EQ(processor.slot[0].value, 1);
    EXPECT_TRUE(processor.slot[1].shown);
    EXPECT_FALSE(processor.slot[4].shown);
    // Hidden model keep their last captions.
    EXPECT_EQ(processor.slot[3].caption, " Mod Depth");
    X3SelectEffectType(processor, 0, 0);
    for (const X3EffectSlot& slot : processor.slot)
        EXPECT_FALSE(slot.shown);
    X3SelectEffectType(processor, 0, 42);
    EXPECT_EQ(processor.slot[7].caption, " FX Balance Chr");
    EXPECT_EQ(processor.slot[7].number, 176);
    // The text after the dash changes with the type, and type 34 has none. Trailing blanks are
    // part of the compared text.
    EXPECT_EQ(X3EffectDynamicModulationCaption(21), "Dynamic Modulation - Modul Speed      ");
    EXPECT_EQ(X3EffectDynamicModulationCaption(34), "Dynamic Modulation      ");
    EXPECT_EQ(X3EffectDynamicModulationCaption(30), "Dynamic Modulation - Hot Spot      ");
    EXPECT_EQ(X3EffectDynamicModulationCaption(37), "Dynamic Modulation - Freq Middle      ");
    EXPECT_EQ(X3EffectDynamicModulationCaption(1), "Dynamic Modulation - FX Balance      ");
    EXPECT_STREQ(X3EffectTypeCatalogue(1).slotSpecs[3].caption, " High Dump");
    EXPECT_STREQ(X3EffectTypeCatalogue(1).slotSpecs[5].caption, " Equal Low (db)");
    EXPECT_STREQ(X3EffectTypeCatalogue(10).slotSpecs[0].caption, " E.R Time (ms)");
}

TEST(X3EffectCatalogue, ValueTexts) {
    struct TextCase {
        int type;
        int slot;
        int value;
        const char* shown;
    };
    // Type 10's slot 0 reads value x 10 + 100, so 70 gives 800 ms. Types 38 and 39 show the same
    // 225 as 450 ms and 225 ms. A shape of -21 is entry 0 of the shape list, since the index is
    // value + 21. A balance of 30 reads 70/30, with the dry share first. Slots that the type does
    // not show give an empty text.
    const std::vector<TextCase> cases{
        {1, 0, 0, "0.2"},      {1, 0, 97, "9.9"},      {1, 0, 7, "0.9"},       {10, 0, 0, "100 ms"},
        {10, 0, 70, "800 ms"}, {38, 4, 225, "450 ms"}, {39, 4, 225, "225 ms"}, {19, 3, 1, "TRI"},
        {19, 3, 0, "SIN"},     {19, 1, 0, "0.03hz"},   {21, 4, -21, "TRI+10"}, {21, 4, -1, "TRI-10"},
        {21, 4, 0, "SIN-10"},  {1, 7, 0, "DRY"},       {1, 7, 100, "WET"},     {1, 7, 30, "70/30"},
        {13, 2, -40, "-40 %"}, {1, 5, -3, "-3 dB"},    {28, 0, -99, "-99"},    {1, 4, 5, ""},
        {0, 7, 50, ""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(FormatEffectSlotValue(c.type, c.slot, c.value, x3dataEffectBlockNames()), QString::fromLatin1(c.shown))
            << c.type << "/" << c.slot << "/" << c.value;
    // 216 is the last index of the 217 speed names.
    EXPECT_EQ(FormatEffectSlotValue(19, 1, 216, x3dataEffectBlockNames()), "30.0hz");
    // Fourteen names match the source range 0 to 13 to which the decoder clips.
    EXPECT_EQ(X3EffectModSourceNames().size(), 14);
    EXPECT_EQ(X3EffectModSourceNames().at(13), "S+VDA");
}

} // namespace
