/*
 * Checks the catalogue of effect types part by part: which family owns a type, which parameters a
 * slot sends, how a family's decode turns 16 raw values into slot values, and which values a type
 * starts with. Most decode tests take one path: rawOf or rawEntries builds the raw values, a
 * DecodeCase pairs them with the expected results, and runDecodeCases finds the family by type and
 * runs its decode. Their cases aim at sign bits, carries and nibbles that decide whether a slot is
 * written at all. Starting values are compared in order, between related types, and with the
 * ranges in the family's rows.
 */
#include "velmora/data/EffectCatalogue.h"

#include "support/common/QtGtestPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <span>

namespace {

using velmora::EffectTypeCatalogue;

// The 29 ranges join without a gap from 1 to 55. Both ends of the range are checked for each type,
// so two families merged into one fail even though each type still finds a family. Types that
// decode alike can still be families of their own, as 37 and 38 are.
TEST(EffectTypeCatalogue, PutsEveryTypeInOneFamily) {
    const std::pair<int, int> families[] = {
        {1, 9},   {10, 12}, {13, 14}, {15, 16}, {17, 17}, {18, 20}, {21, 23}, {24, 24}, {25, 27}, {28, 28},
        {29, 30}, {31, 32}, {33, 33}, {34, 35}, {36, 36}, {37, 37}, {38, 38}, {39, 39}, {40, 40}, {41, 41},
        {42, 42}, {43, 44}, {45, 45}, {46, 46}, {47, 47}, {48, 48}, {49, 49}, {50, 53}, {54, 55},
    };
    for (const auto& [first, last] : families)
        for (int type = first; type <= last; ++type) {
            const velmora::EffectFamily* family = EffectTypeCatalogue(type);
            ASSERT_NE(family, nullptr) << type;
            EXPECT_EQ(family->firstType, first) << type;
            EXPECT_EQ(family->lastType, last) << type;
        }
    for (int type : {0, 56, 63, -1})
        EXPECT_EQ(EffectTypeCatalogue(type), nullptr) << type;
}

// A modulation slot gives two numbers, source before amount, as type 7 slot 9 does with 271 and
// 318. Slots 0, 8 and 10 are not shown by the types 1 to 9, and types 0 and 56 have no family;
// both cases give an empty list.
TEST(EffectParameterMap, GivesTheParametersOfAShownSlot) {
    const struct {
        int type, slot;
        std::vector<int> parameters;
    } cases[] = {
        {1, 1, {296}}, {9, 2, {305}}, {5, 3, {307}},      {5, 4, {306}}, {5, 5, {308}},
        {5, 6, {327}}, {5, 7, {328}}, {7, 9, {271, 318}}, {5, 0, {}},    {5, 8, {}},
        {5, 10, {}},   {0, 1, {}},    {56, 1, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(velmora::EffectParameterMap(c.type, c.slot), c.parameters) << c.type << " " << c.slot;
}

// The reverb's decode, on raw values r0 .. r15.
TEST(ReverbFamily, DecodesSignsCarriesAndTheSplitMix) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> raw; // index, value; the others 0
        std::vector<std::pair<velmora::EffectControl, int>> decoded;
        // The decode works on the caller's array and may lower r12 there, so the value it leaves
        // behind is part of the result.
        int r12After;
    };
    using C = velmora::EffectControl;
    // An r6 of 8 takes 16 from the amount (5 gives -11) and 128 from r7 (140 gives 12). An odd r12
    // makes slot 6 negative and is lowered by one before slot 1 is worked out as r12 * 8 + r1: 7
    // and 3 give 6 * 8 + 3 = 51, with slot 6 at 14 - 16 = -2. The value 15 is exempt and gives 15
    // * 8 + 3 = 123. In r14, 1 makes slot 7 negative, 2 adds 256 to slot 2, 3 does both and 4 does
    // neither.
    const Case cases[] = {
        {"plain fields",
         {{0, 4}, {10, 6}, {9, 77}, {3, 5}, {7, 90}, {13, 9}, {12, 2}, {1, 3}, {15, 8}, {5, 200}},
         {{C::Slot9Source, 4},
          {C::Slot4, 6},
          {C::Slot3, 77},
          {C::Slot9Amount, 5},
          {C::Slot5, 90},
          {C::Slot6, 9},
          {C::Slot1, 19},
          {C::Slot7, 8},
          {C::Slot2, 200}},
         2},
        {"r6 from 8: negative amount and damping",
         {{6, 8}, {7, 140}, {3, 5}},
         {{C::Slot5, 12}, {C::Slot9Amount, -11}},
         0},
        {"odd r12: negative low EQ, r12 lowered",
         {{12, 7}, {13, 14}, {1, 3}},
         {{C::Slot6, -2}, {C::Slot1, 51}},
         6},
        {"r12 15: neither", {{12, 15}, {13, 14}, {1, 3}}, {{C::Slot6, 14}, {C::Slot1, 123}}, 15},
        {"r14 3: both carries", {{14, 3}, {15, 4}, {5, 10}}, {{C::Slot7, -12}, {C::Slot2, 266}}, 0},
        {"r14 1: negative high EQ", {{14, 1}, {15, 4}, {5, 10}}, {{C::Slot7, -12}, {C::Slot2, 10}}, 0},
        {"r14 2: ninth pre-delay bit", {{14, 2}, {15, 4}, {5, 10}}, {{C::Slot7, 4}, {C::Slot2, 266}}, 0},
        {"r14 4: neither", {{14, 4}, {15, 4}, {5, 10}}, {{C::Slot7, 4}, {C::Slot2, 10}}, 0},
    };
    const velmora::EffectFamily* reverb = EffectTypeCatalogue(1);
    // The decode is called through a pointer below, so both family and pointer are checked first.
    ASSERT_TRUE(reverb && reverb->decode);
    for (const Case& c : cases) {
        velmora::EffectRawValues raw{};
        for (const auto& [index, value] : c.raw)
            raw[static_cast<std::size_t>(index)] = value;
        velmora::EffectSlotValues values;
        values.Slot0 = 99; // not the reverb's: kept
        values.Slot10Source = 98;
        reverb->decode(raw, values);
        for (const auto& [control, value] : c.decoded)
            EXPECT_EQ(values[control], value) << c.name << " control " << static_cast<int>(control);
        // Of the cases here, just the one with r12 = 7 changes the entry, to 6; 15 stays 15.
        EXPECT_EQ(raw[12], c.r12After) << c.name;
        EXPECT_EQ(values.Slot0, 99) << c.name;
        EXPECT_EQ(values.Slot10Source, 98) << c.name;
    }
}

// The defaults of a type as control -> value, for comparing types.
std::map<velmora::EffectControl, int> defaultsOf(int type) {
    // The map drops the order, so two types can be compared by content. A control listed twice
    // would silently overwrite its first value, hence the check before each store.
    std::map<velmora::EffectControl, int> byControl;
    for (const velmora::EffectTypeDefault& d : velmora::EffectTypeDefaults(type)) {
        EXPECT_FALSE(byControl.contains(d.control)) << type << " sets a control twice";
        byControl[d.control] = d.value;
    }
    return byControl;
}

// Vectors compare in order, so these lists fix the order as well as the values: slots ascending,
// and a source before its amount. Type 24 has two modulation slots, with the amounts 7 and -7.
// Type 13 has a source in slot 13 and no amount to go with it.
TEST(EffectTypeDefaults, GiveEachTypesStartingValuesInColumnOrder) {
    using C = velmora::EffectControl;
    using D = velmora::EffectTypeDefault;
    EXPECT_EQ(velmora::EffectTypeDefaults(24), (std::vector<D>{{C::Slot1, 22},
                                                               {C::Slot2, 46},
                                                               {C::Slot3, 35},
                                                               {C::Slot4, 100},
                                                               {C::Slot5, 1},
                                                               {C::Slot9Source, 2},
                                                               {C::Slot9Amount, 7},
                                                               {C::Slot10Source, 2},
                                                               {C::Slot10Amount, -7},
                                                               {C::Slot12Switch, 0}}));
    EXPECT_EQ(velmora::EffectTypeDefaults(50), (std::vector<D>{{C::Slot1, 50},
                                                               {C::Slot2, 50},
                                                               {C::Slot3, 0},
                                                               {C::Slot9Source, 6},
                                                               {C::Slot9Amount, 8},
                                                               {C::Slot15, 0},
                                                               {C::Slot16, 1}}));
    EXPECT_EQ(velmora::EffectTypeDefaults(13), (std::vector<D>{{C::Slot1, 50},
                                                               {C::Slot2, 0},
                                                               {C::Slot3, 30},
                                                               {C::Slot4, 10},
                                                               {C::Slot5, 50},
                                                               {C::Slot13Source, 6}}));
    // Types without a family have no starting values, and asking for them gives an empty list.
    for (int type : {0, 56, -1})
        EXPECT_TRUE(velmora::EffectTypeDefaults(type).empty()) << type;
}

TEST(EffectTypeDefaults, TwinTypesAgreeAndNeighboursDifferOnlyWhereTheyShould) {
    using C = velmora::EffectControl;
    EXPECT_EQ(defaultsOf(22), defaultsOf(23));
    // Starts from the values of type 22 and changes just what may differ in type 21, so a
    // difference outside slots 3, 4 and 5 fails.
    std::map<C, int> type21 = defaultsOf(22);
    type21[C::Slot3] = 15;
    type21[C::Slot4] = 60;
    type21[C::Slot5] = 10;
    EXPECT_EQ(defaultsOf(21), type21);
    // A fixed value beside the comparisons, which by themselves would still hold if the types were
    // all wrong in the same way.
    EXPECT_EQ(defaultsOf(22)[C::Slot5], -11);

    // Type 16 is type 15 with slot 3 at 0 instead of 1. The 1 is checked before it is replaced, so
    // the difference is known to be real.
    std::map<C, int> type16 = defaultsOf(15);
    EXPECT_EQ(type16[C::Slot3], 1);
    type16[C::Slot3] = 0;
    EXPECT_EQ(defaultsOf(16), type16);
    EXPECT_EQ(type16[C::Slot11Source], 0);
    EXPECT_EQ(type16[C::Slot11Amount], 0);

    // The few beyond the columns.
    EXPECT_EQ(defaultsOf(37)[C::Slot0], 2);
    EXPECT_EQ(defaultsOf(37)[C::Slot8], 2);
    EXPECT_EQ(defaultsOf(38)[C::Slot0], 0);
    EXPECT_EQ(defaultsOf(38)[C::Slot8], 0);
    EXPECT_EQ(defaultsOf(49)[C::Slot14Bus], 0);
    EXPECT_EQ(defaultsOf(55)[C::Slot16], 1);
    EXPECT_FALSE(defaultsOf(49).contains(C::Slot15));
}

// Every default of every type sets a slot its family shows, to a value inside its range: scroll bars
// the family's, sources 0 .. 14, amounts -15 .. 15, buses 0 .. 6 and 0 .. 3.
TEST(EffectTypeDefaults, LieInsideTheirFamilysRanges) {
    // Counts the values looked at, so that the test cannot pass on empty lists alone.
    int checked = 0;
    for (int type = 1; type <= 55; ++type) {
        const velmora::EffectFamily* family = EffectTypeCatalogue(type);
        ASSERT_NE(family, nullptr);
        ASSERT_FALSE(family->rows.empty()) << type;
        for (const velmora::EffectTypeDefault& d : velmora::EffectTypeDefaults(type)) {
            // The source and the amount of a modulation slot are two controls of one slot, so the
            // row is found by slot and not by control.
            const int slot = velmora::slotOfControl(d.control);
            const auto row = std::ranges::find(family->rows, slot, &velmora::EffectPanelRow::slot);
            // The row may be read below, so a value for a slot that the family does not show ends
            // the test here.
            ASSERT_NE(row, family->rows.end()) << "type " << type << " slot " << slot;
            int low = 0, high = 0;
            // Amounts have to be sorted out first. They share slots 9 to 11 with the sources, and
            // judged by slot they would get the range 0 to 14, where a value such as -7 fails.
            if (d.control == velmora::amountControl(9) || d.control == velmora::amountControl(10) ||
                d.control == velmora::amountControl(11)) {
                low = -15, high = 15;
            } else if (slot <= 8) {
                // Scroll bars are the one group whose limits differ from family to family, so
                // these come from the row.
                low = row->minimum, high = row->maximum;
            } else if (slot == 12) {
                high = 1;
            } else if (slot == 14) {
                high = 6;
            } else if (slot >= 15) {
                high = 3;
            } else {
                // Reached by the sources in slots 9, 10, 11 and 13.
                high = 14;
            }
            EXPECT_GE(d.value, low) << "type " << type << " slot " << slot;
            EXPECT_LE(d.value, high) << "type " << type << " slot " << slot;
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

// The raw values r0 .. r15 of parameter bytes p0 .. p7, as a dump is unpacked: each byte's nibbles,
// with p2, p3 and p4 also whole in r5, r7 and r9.
velmora::EffectRawValues rawOf(std::array<int, 8> p) {
    // For example p2 = 56h gives r4 = 5 and r5 = 56h. The low nibbles of p2, p3 and p4 have no
    // entry of their own, so a decode has to take them out of r5, r7 and r9.
    velmora::EffectRawValues r{};
    r[0] = p[0] >> 4, r[1] = p[0] & 15, r[2] = p[1] >> 4, r[3] = p[1] & 15;
    r[4] = p[2] >> 4, r[5] = p[2], r[6] = p[3] >> 4, r[7] = p[3], r[8] = p[4] >> 4, r[9] = p[4];
    r[10] = p[5] >> 4, r[11] = p[5] & 15, r[12] = p[6] >> 4, r[13] = p[6] & 15;
    r[14] = p[7] >> 4, r[15] = p[7] & 15;
    return r;
}

// A decode case: the type, the raw values (from bytes or given entry by entry), the slot values it
// must give, the slots it must leave as they were, and raw entries it must leave changed.
struct DecodeCase {
    const char* name;
    int type;
    velmora::EffectRawValues raw;
    std::vector<std::pair<velmora::EffectControl, int>> decoded;
    // Used where a raw nibble makes the decode leave a slot alone, which a written 0 would
    // otherwise hide.
    std::vector<velmora::EffectControl> kept;
    // Also used to show that an entry stayed as it was, as with r12 = 9 in the multi-tap.
    std::vector<std::pair<int, int>> rawAfter;
};

// Names just the entries that matter and leaves the rest at 0. Unlike rawOf it can build values
// that no eight bytes give, such as r7 = 200 beside r6 = 0, to test one entry by itself.
velmora::EffectRawValues rawEntries(std::initializer_list<std::pair<int, int>> entries) {
    velmora::EffectRawValues r{};
    for (const auto& [index, value] : entries)
        r[static_cast<std::size_t>(index)] = value;
    return r;
}

// Higher than any value the cases expect, the largest being 1023, so a slot that still holds it
// was not written.
constexpr int Untouched = 1234;

// A control named in neither decoded nor kept is not looked at, so a case states just what it is
// about. A case without a family or decode ends the run, because ASSERT returns from this helper.
void runDecodeCases(std::span<const DecodeCase> cases) {
    for (const DecodeCase& c : cases) {
        const velmora::EffectFamily* family = EffectTypeCatalogue(c.type);
        ASSERT_TRUE(family && family->decode) << c.name;
        velmora::EffectSlotValues values;
        // Casting the counter to the enum relies on the controls being numbered from 0 to
        // EffectControlCount - 1 without holes.
        for (int k = 0; k < velmora::EffectControlCount; ++k)
            values[static_cast<velmora::EffectControl>(k)] = Untouched;
        // A copy, as the table is const and a decode may change entries.
        velmora::EffectRawValues raw = c.raw;
        family->decode(raw, values);
        for (const auto& [control, value] : c.decoded)
            EXPECT_EQ(values[control], value) << c.name << " control " << static_cast<int>(control);
        for (velmora::EffectControl control : c.kept)
            EXPECT_EQ(values[control], Untouched) << c.name << " control " << static_cast<int>(control);
        for (const auto& [index, value] : c.rawAfter)
            EXPECT_EQ(raw[static_cast<std::size_t>(index)], value) << c.name << " r" << index;
    }
}

// A common sign form is a nibble pair: a high nibble of 1 takes 16 from the low one, so 14h gives
// 4 - 16 = -12 while 0Ch stays 12. The enhancer does so for a 2 as well, and 2Eh gives -2. Longer
// delays need a ninth bit from another byte: F4h is 244, and a carry of 1 adds 256 to make 500.
TEST(EffectFamilyDecode, SignsCarriesAndPackedFieldsOfTheSingleEffectFamilies) {
    using C = velmora::EffectControl;
    // In the dual mono delay the feedback bytes 112 and 156 have 256 taken off, giving -144 and
    // -100, while 100 stays. Its carry counts as a 1 and nothing else, so a 2 leaves the delay at
    // 244. The small vocoder packs two buses into the high nibble of p0: 6 is binary 01 10, which
    // gives slot 16 = 1 and slot 15 = 2, and F gives 3 twice. The compressor's bus is not limited
    // by the decode: 7 comes out as 7.
    const DecodeCase cases[] = {
        {"early reflections, low EQ -12", 10, rawOf({0, 0, 0, 0, 0, 0x14, 0, 0}), {{C::Slot4, -12}}, {}, {}},
        {"early reflections, low EQ +12", 12, rawOf({0, 0, 0, 0, 0, 0x0C, 0, 0}), {{C::Slot4, 12}}, {}, {}},
        {"early reflections, amount -15 and the rest",
         11,
         rawOf({0x1E, 0x07, 0x11, 150, 44, 0, 0x1F, 0}),
         {{C::Slot1, 30},
          {C::Slot9Source, 7},
          {C::Slot9Amount, -15},
          {C::Slot2, 150},
          {C::Slot3, 44},
          {C::Slot5, -1}},
         {C::Slot0, C::Slot6, C::Slot10Source},
         {}},
        {"gated reverb",
         13,
         rawOf({0x32, 0x28, 6, 77, 120, 0x45, 0, 0}),
         {{C::Slot1, 50},
          {C::Slot2, 120},
          {C::Slot3, 69},
          {C::Slot4, 40},
          {C::Slot13Source, 6},
          {C::Slot5, 77}},
         {C::Slot9Source, C::Slot6},
         {}},
        {"dual mono delay, delay left 500, feedbacks +100 and -100 by byte",
         17,
         rawOf({0x07, 0xF4, 1, 100, 9, 0x20, 0x01, 0x9C}),
         {{C::Slot5, 500}, {C::Slot3, 100}, {C::Slot4, -100}, {C::Slot1, 9}, {C::Slot2, 7}, {C::Slot6, 288}},
         {},
         {}},
        {"dual mono delay, feedback left 156 is -100; a carry of 2 adds nothing",
         17,
         rawOf({0, 0xF4, 2, 156, 0, 0x20, 0x02, 0x70}),
         {{C::Slot3, -100}, {C::Slot5, 244}, {C::Slot6, 32}, {C::Slot4, 112 - 256}},
         {},
         {}},
        {"enhancer, EQs negative from any high nibble",
         28,
         rawOf({0x06, 0x50, 12, 70, 40, 0x2E, 0x13, 0}),
         {{C::Slot1, 6},
          {C::Slot2, 80},
          {C::Slot3, 12},
          {C::Slot4, 70},
          {C::Slot5, 40},
          {C::Slot6, -2},
          {C::Slot7, -13}},
         {},
         {}},
        {"rotary speaker, footswitch on and mix 5",
         33,
         rawOf({0, 0, 90, 0, 0x63, 0x70, 0x15, 0}),
         {{C::Slot12Switch, 1},
          {C::Slot1, 5},
          {C::Slot2, 7},
          {C::Slot3, 6},
          {C::Slot13Source, 3},
          {C::Slot4, 0},
          {C::Slot5, 90}},
         {},
         {}},
        {"rotary speaker, footswitch off",
         33,
         rawOf({0, 0, 0, 0, 0, 0, 0x05, 0}),
         {{C::Slot12Switch, 0}},
         {},
         {}},
        {"delay and hall, delay 500, pre-delay 200",
         39,
         rawOf({0x05, 0xF4, 1, 0x9C, 60, 200, 0x2A, 0x63}),
         {{C::Slot1, 5},
          {C::Slot2, 500},
          {C::Slot3, -100},
          {C::Slot4, 60},
          {C::Slot5, 200},
          {C::Slot6, 42},
          {C::Slot7, 99}},
         {},
         {}},
        {"delay and room, the same decode",
         40,
         rawOf({0x05, 0xF4, 1, 0x64, 0, 200, 0, 0}),
         {{C::Slot2, 500}, {C::Slot3, 100}, {C::Slot5, 200}},
         {},
         {}},
        {"delay and rotary",
         46,
         rawOf({0x04, 0xF4, 1, 0x80, 30, 0x50, 0x3C, 0}),
         {{C::Slot1, 4},
          {C::Slot2, 500},
          {C::Slot3, -128},
          {C::Slot6, 12},
          {C::Slot5, 30},
          {C::Slot4, 80},
          {C::Slot13Source, 3}},
         {},
         {}},
        {"pitch shift, amount -15, delay left 500",
         47,
         rawOf({0x03, 0x04, 0xF1, 50, 0xF4, 0x20, 0x01, 0x01}),
         {{C::Slot4, 50},
          {C::Slot9Amount, -15},
          {C::Slot2, 500},
          {C::Slot9Source, 4},
          {C::Slot1, 3},
          {C::Slot3, 288}},
         {},
         {}},
        {"compressor, control source BUS A",
         49,
         rawOf({0x02, 0x03, 10, 20, 30, 40, 50, 0}),
         {{C::Slot14Bus, 3}, {C::Slot1, 10}, {C::Slot2, 20}, {C::Slot3, 30}, {C::Slot4, 40}, {C::Slot5, 50}},
         {},
         {}},
        {"compressor, a control source past the list",
         49,
         rawOf({0x02, 0x07, 0, 0, 0, 0, 0, 0}),
         {{C::Slot14Bus, 7}},
         {},
         {}},
        {"small vocoder, buses C and B",
         50,
         rawOf({0x62, 0x40, 55, 0x37, 0x1E, 0, 0, 0}),
         {{C::Slot15, 2},
          {C::Slot16, 1},
          {C::Slot1, 64},
          {C::Slot2, 55},
          {C::Slot3, 7},
          {C::Slot9Source, 3},
          {C::Slot9Amount, -2}},
         {},
         {}},
        {"small vocoder, bus D twice",
         53,
         rawOf({0xF2, 0, 0, 0, 0, 0, 0, 0}),
         {{C::Slot15, 3}, {C::Slot16, 3}},
         {},
         {}},
    };
    runDecodeCases(cases);
}

// Some nibbles decide whether a slot is written at all. In the stereo delay an r6 of 2 leaves slot
// 9's amount as it was, and so does an r6 of 0 when r11 is 12. In the multi-tap an r4 of 4 sets
// neither amount, and an r12 of 9 sets neither delay. A decode that wrote 0 in these cases would
// change settings it should keep.
TEST(EffectFamilyDecode, StereoDelayAndMultiTap) {
    using C = velmora::EffectControl;
    // Slot 10's amount in the stereo delay is r10 * 2 plus the top bit of r11, read as two's
    // complement: r10 = 8 and r11 = 9 give 17 - 32 = -15. Its feedback stays at 100 but turns to
    // 101 - 256 = -155. In the multi-tap an r12 of 5 makes slot 5 negative (15 - 16 = -1) and is
    // lowered to 4, with 256 added to slot 3 (40 + 256 = 296). An r14 of 7 becomes 6, and slot 1
    // is 6 * 8 + 2 = 50, but 15 stays whole and gives 15 * 8 + 2 = 122.
    const DecodeCase cases[] = {
        {"stereo delay, amount 11 negative",
         15,
         rawEntries({{4, 15}, {5, 250}}),
         {{C::Slot11Amount, -6}},
         {},
         {}},
        {"stereo delay, amount 11 out of range",
         15,
         rawEntries({{4, 14}, {5, 230}}),
         {{C::Slot11Amount, 230}},
         {},
         {}},
        {"stereo delay, feedback -155", 16, rawEntries({{9, 101}}), {{C::Slot4, -155}}, {}, {}},
        {"stereo delay, feedback 100", 16, rawEntries({{9, 100}}), {{C::Slot4, 100}}, {}, {}},
        {"stereo delay, ratio from r7 200", 15, rawEntries({{7, 200}}), {{C::Slot3, 8}}, {}, {}},
        {"stereo delay, ratio 63", 15, rawEntries({{7, 63}}), {{C::Slot3, 63}}, {}, {}},
        {"stereo delay, delay carry",
         15,
         rawEntries({{12, 1}, {13, 4}, {15, 13}}),
         {{C::Slot2, 276}},
         {},
         {}},
        {"stereo delay, no delay carry",
         15,
         rawEntries({{12, 1}, {13, 4}, {15, 3}}),
         {{C::Slot2, 20}},
         {},
         {}},
        {"stereo delay, mix 100 through r14",
         15,
         rawEntries({{14, 1}, {15, 9}, {1, 4}}),
         {{C::Slot1, 100}},
         {},
         {}},
        {"stereo delay, mix 50 through r15", 15, rawEntries({{15, 13}, {1, 2}}), {{C::Slot1, 50}}, {}, {}},
        {"stereo delay, mix amount -15", 15, rawEntries({{6, 4}, {11, 12}}), {{C::Slot9Amount, -15}}, {}, {}},
        {"stereo delay, mix amount 15", 15, rawEntries({{6, 12}, {11, 3}}), {{C::Slot9Amount, 15}}, {}, {}},
        {"stereo delay, r6 2 keeps the mix amount",
         15,
         rawEntries({{6, 2}, {11, 12}}),
         {},
         {C::Slot9Amount},
         {}},
        {"stereo delay, r6 0 with k 4 keeps it",
         15,
         rawEntries({{6, 0}, {11, 12}}),
         {},
         {C::Slot9Amount},
         {}},
        {"stereo delay, sources",
         16,
         rawEntries({{0, 3}, {2, 5}, {3, 9}}),
         {{C::Slot9Source, 3}, {C::Slot11Source, 5}, {C::Slot10Source, 9}},
         {},
         {}},
        // The level amount as one 5-bit two's-complement number.
        {"stereo delay, level amount -1",
         15,
         rawEntries({{10, 15}, {11, 8}}),
         {{C::Slot10Amount, -1}},
         {},
         {}},
        {"stereo delay, level amount -15",
         15,
         rawEntries({{10, 8}, {11, 9}}),
         {{C::Slot10Amount, -15}},
         {},
         {}},
        {"stereo delay, level amount 6 (even)",
         15,
         rawEntries({{10, 3}, {11, 2}}),
         {{C::Slot10Amount, 6}},
         {},
         {}},
        {"stereo delay, level amount 15",
         15,
         rawEntries({{10, 7}, {11, 15}}),
         {{C::Slot10Amount, 15}},
         {},
         {}},
        {"stereo delay, level amount -16 is outside",
         15,
         rawEntries({{10, 8}, {11, 0}}),
         {{C::Slot10Amount, -16}},
         {},
         {}},
        {"multi-tap, amounts -11 and -14",
         18,
         rawEntries({{4, 3}, {3, 5}, {5, 50}}),
         {{C::Slot9Amount, -11}, {C::Slot10Amount, -14}},
         {},
         {}},
        {"multi-tap, r4 4 sets neither amount",
         18,
         rawEntries({{4, 4}, {3, 5}}),
         {},
         {C::Slot9Amount, C::Slot10Amount},
         {}},
        {"multi-tap, odd r12 lowered, delay 2 carried",
         19,
         rawEntries({{12, 5}, {13, 15}, {7, 30}, {9, 40}}),
         {{C::Slot5, -1}, {C::Slot3, 296}, {C::Slot2, 30}},
         {},
         {{12, 4}}},
        {"multi-tap, r12 9 sets no delay",
         20,
         rawEntries({{12, 9}, {13, 15}}),
         {{C::Slot5, 15}},
         {C::Slot2, C::Slot3},
         {{12, 9}}},
        {"multi-tap, r14 15: mix 120 + r1",
         18,
         rawEntries({{14, 15}, {15, 3}, {1, 2}}),
         {{C::Slot6, 3}, {C::Slot1, 122}},
         {},
         {{14, 15}}},
        {"multi-tap, odd r14 lowered",
         18,
         rawEntries({{14, 7}, {15, 3}, {1, 2}}),
         {{C::Slot6, -13}, {C::Slot1, 50}},
         {},
         {{14, 6}}},
        {"multi-tap, feedback negative from r10 7",
         18,
         rawEntries({{10, 7}, {11, 0}}),
         {{C::Slot4, -144}},
         {},
         {}},
    };
    runDecodeCases(cases);
}

// One nibble often steers two slots. In the chorus an r10 of 9 adds 256 to slot 2 (16 + 256 = 272)
// and 16 to slot 5 (4 + 16 = 20). A 3 adds nothing and leaves slot 5 unwritten, and 14 gives slot
// 5 the value 4 - 32 = -28. An r12 of 9 turns the switch on and makes slot 6 negative (13 - 16 =
// -3), while 5 does neither.
TEST(EffectFamilyDecode, ChorusHarmonicChorusAndFlanger) {
    using C = velmora::EffectControl;
    // The switch moves between the types. The harmonic chorus has it on for r12 = 7 and off for 6.
    // The flanger keeps it in r2, where 12 is 8 for the switch plus 4 for the value, so slot 2 is
    // 4 * 16 + 4 = 68. The flanger's negative amounts take 256 from r9: 251 gives -5. Its r6 of 3
    // makes both equalizers negative, 5 - 16 = -11 and 4 - 16 = -12. With 4 neither is written,
    // yet the source is still read from the low nibble of r7: 70 = 46h gives 6.
    const DecodeCase cases[] = {
        {"chorus, r8 7: depth -8, delay left carried",
         21,
         rawEntries({{8, 7}, {9, 120}, {0, 1}, {1, 2}}),
         {{C::Slot4, -8}, {C::Slot1, 274}},
         {},
         {}},
        {"chorus, r10 9",
         22,
         rawEntries({{10, 9}, {11, 4}, {2, 1}, {3, 0}}),
         {{C::Slot2, 272}, {C::Slot5, 20}},
         {},
         {}},
        {"chorus, r10 3 keeps the shape",
         22,
         rawEntries({{10, 3}, {2, 1}}),
         {{C::Slot2, 16}},
         {C::Slot5},
         {}},
        {"chorus, r10 14", 23, rawEntries({{10, 14}, {11, 4}}), {{C::Slot5, -28}}, {}, {}},
        {"chorus, footswitch on, low EQ -3",
         21,
         rawEntries({{12, 9}, {13, 13}}),
         {{C::Slot12Switch, 1}, {C::Slot6, -3}},
         {},
         {}},
        {"chorus, footswitch off",
         21,
         rawEntries({{12, 5}, {13, 13}}),
         {{C::Slot12Switch, 0}, {C::Slot6, 13}},
         {},
         {}},
        {"chorus, r14 9",
         21,
         rawEntries({{14, 9}, {15, 2}, {6, 3}}),
         {{C::Slot7, -14}, {C::Slot9Amount, -13}},
         {},
         {}},
        {"chorus, r14 4 keeps both",
         21,
         rawEntries({{14, 4}, {15, 2}, {6, 3}}),
         {},
         {C::Slot7, C::Slot9Amount},
         {}},
        {"chorus, source from p3's low nibble",
         21,
         rawOf({0, 0, 33, 0x2B, 0, 0, 0, 0}),
         {{C::Slot9Source, 11}, {C::Slot3, 33}},
         {},
         {}},
        {"harmonic chorus, footswitch from r12 7", 24, rawEntries({{12, 7}}), {{C::Slot12Switch, 1}}, {}, {}},
        {"harmonic chorus, r12 6 off", 24, rawEntries({{12, 6}}), {{C::Slot12Switch, 0}}, {}, {}},
        {"harmonic chorus, split point raised", 24, rawEntries({{12, 9}, {13, 2}}), {{C::Slot5, 18}}, {}, {}},
        {"harmonic chorus, r10 2 keeps delay and depth amount",
         24,
         rawEntries({{10, 2}}),
         {},
         {C::Slot1, C::Slot10Amount},
         {}},
        {"harmonic chorus, r10 9 and r14 1",
         24,
         rawEntries({{10, 9}, {11, 3}, {0, 0}, {1, 5}, {14, 1}, {15, 4}, {2, 2}, {3, 0}, {8, 2}, {9, 0x25}}),
         {{C::Slot1, 261},
          {C::Slot10Amount, -13},
          {C::Slot2, 32},
          {C::Slot9Amount, -12},
          {C::Slot9Source, 2},
          {C::Slot10Source, 5}},
         {},
         {}},
        {"flanger, footswitch in r2",
         25,
         rawEntries({{2, 12}, {3, 4}, {0, 3}, {1, 1}}),
         {{C::Slot2, 68}, {C::Slot12Switch, 1}, {C::Slot1, 49}},
         {},
         {}},
        {"flanger, amount -5", 26, rawEntries({{8, 15}, {9, 251}}), {{C::Slot9Amount, -5}}, {}, {}},
        {"flanger, amount -236", 26, rawEntries({{8, 1}, {9, 20}}), {{C::Slot9Amount, -236}}, {}, {}},
        {"flanger, r6 4 keeps both EQs",
         27,
         rawEntries({{6, 4}, {7, 70}}),
         {{C::Slot9Source, 6}},
         {C::Slot6, C::Slot7},
         {}},
        {"flanger, r6 3",
         27,
         rawEntries({{6, 3}, {7, 50}, {12, 4}, {13, 5}}),
         {{C::Slot6, -11}, {C::Slot7, -12}},
         {},
         {}},
        {"flanger, output mix -10", 25, rawEntries({{14, 1}, {15, 6}}), {{C::Slot4, -10}}, {}, {}},
        {"flanger, resonance negative", 25, rawEntries({{10, 9}, {11, 12}}), {{C::Slot5, -100}}, {}, {}},
    };
    runDecodeCases(cases);
}

// The distortion lowers odd nibbles in the raw array, and rawAfter holds it to that: r6 goes from
// 3 to 2, r10 from 13 to 12, r12 from 9 to 8. An r12 of 5 is lowered to 4 even though slot 10's
// amount is then left alone. The odd bit of r6 is a sign: r7 = 53 = 35h gives 5 - 16 = -11,
// whereas with an even r6 the 36 = 24h gives plain 4.
TEST(EffectFamilyDecode, DistortionPhaserModulatedPanAndParametricEq) {
    using C = velmora::EffectControl;
    // The phaser keeps its switch in r2: 9 is 8 for the switch plus 1, and slot 2 is 1 * 16 + 2 =
    // 18. Its r0 of 1 makes slot 1 negative (6 - 16 = -10), but 2 does not. In the parametric EQ a
    // sign can sit in another byte than its value: r2 = 8 turns r1 = 4 into -12, and p3 = 9Eh
    // gives slot 5 the value 158 - 128 = 30 while slot 9's amount becomes 5 - 16 = -11. An r10 of
    // 3 makes slots 2 and 4 negative; 4 leaves both unwritten.
    const DecodeCase cases[] = {
        {"distortion, footswitch in r4",
         29,
         rawEntries({{4, 7}, {5, 120}}),
         {{C::Slot12Switch, 1}, {C::Slot3, -8}},
         {},
         {}},
        {"distortion, odd r6 lowered, r8 9",
         29,
         rawEntries({{6, 3}, {7, 53}, {8, 9}}),
         {{C::Slot9Amount, -11}, {C::Slot10Source, 9}},
         {},
         {{6, 2}}},
        {"distortion, odd r6, r8 2",
         30,
         rawEntries({{6, 3}, {7, 53}, {8, 2}}),
         {{C::Slot10Source, 1}},
         {},
         {}},
        {"distortion, even r6", 29, rawEntries({{6, 2}, {7, 36}}), {{C::Slot9Amount, 4}}, {}, {{6, 2}}},
        {"distortion, odd r10, level amount from r12 2",
         29,
         rawEntries({{10, 13}, {11, 15}, {12, 2}, {13, 1}}),
         {{C::Slot6, -1}, {C::Slot7, 1}, {C::Slot10Amount, 14}},
         {},
         {{10, 12}}},
        {"distortion, r12 9 lowered to 8",
         29,
         rawEntries({{12, 9}, {10, 4}}),
         {{C::Slot10Amount, -14}},
         {},
         {{12, 8}}},
        {"distortion, r12 4 keeps the level amount", 29, rawEntries({{12, 4}}), {}, {C::Slot10Amount}, {}},
        {"distortion, r12 5 keeps it too", 29, rawEntries({{12, 5}}), {}, {C::Slot10Amount}, {{12, 4}}},
        {"distortion, r12 6", 29, rawEntries({{12, 6}, {10, 6}}), {{C::Slot10Amount, -5}}, {}, {}},
        {"distortion, output level",
         29,
         rawOf({0x35, 0x6F, 0, 0, 0, 0, 0, 0x50}),
         {{C::Slot9Source, 3}, {C::Slot1, 5}, {C::Slot2, 111}, {C::Slot5, 80}},
         {},
         {}},
        {"phaser, mix -10", 31, rawEntries({{0, 1}, {1, 6}}), {{C::Slot1, -10}}, {}, {}},
        {"phaser, r0 2 leaves r1", 31, rawEntries({{0, 2}, {1, 6}}), {{C::Slot1, 6}}, {}, {}},
        {"phaser, footswitch in r2",
         32,
         rawEntries({{2, 9}, {3, 2}, {1, 4}}),
         {{C::Slot2, 18}, {C::Slot12Switch, 1}, {C::Slot1, 4}},
         {},
         {}},
        {"phaser, feedback -10", 32, rawEntries({{14, 15}, {15, 6}}), {{C::Slot5, -10}}, {}, {}},
        {"phaser, amounts and sources",
         31,
         rawEntries({{6, 1}, {7, 20}, {10, 4}, {11, 5}, {12, 1}, {13, 3}, {5, 70}, {9, 33}}),
         {{C::Slot9Amount, -12},
          {C::Slot9Source, 4},
          {C::Slot10Source, 5},
          {C::Slot10Amount, -13},
          {C::Slot3, 70},
          {C::Slot4, 33}},
         {},
         {}},
        {"modulated pan, source and depth from p3",
         34,
         rawOf({0, 0, 0, 55, 0, 0, 0, 0}),
         {{C::Slot10Source, 3}, {C::Slot2, 7}},
         {},
         {}},
        {"modulated pan, signs",
         35,
         rawOf({0x2B, 0x14, 40, 0, 0x1E, 0x1D, 0x13, 0}),
         {{C::Slot9Source, 2},
          {C::Slot1, 11},
          {C::Slot9Amount, -12},
          {C::Slot3, 40},
          {C::Slot10Amount, -2},
          {C::Slot4, -3},
          {C::Slot5, -13}},
         {},
         {}},
        {"parametric EQ, r2 8",
         36,
         rawEntries({{2, 8}, {3, 5}, {1, 4}}),
         {{C::Slot3, 5}, {C::Slot7, -12}},
         {},
         {}},
        {"parametric EQ, r10 4 keeps both levels", 36, rawEntries({{10, 4}}), {}, {C::Slot2, C::Slot4}, {}},
        {"parametric EQ, r10 3 and the rest",
         36,
         rawOf({0x03, 0x32, 0x05, 0x9E, 0x2B, 0x34, 0x1C, 0x14}),
         {{C::Slot7, 3},
          {C::Slot3, 50},
          {C::Slot5, 30},
          {C::Slot9Amount, -11},
          {C::Slot9Source, 11},
          {C::Slot2, -14},
          {C::Slot4, -12},
          {C::Slot6, 28},
          {C::Slot1, 20}},
         {},
         {}},
    };
    runDecodeCases(cases);
}

// One block, p1 = C8h with p2 = 1, p3 = ECh, p7 = 9Ch, read by each delay combination.
TEST(EffectFamilyDecode, DelayCombinationsReadTheirFeedbacksBySlotAndSign) {
    using C = velmora::EffectControl;
    // The delay is 200 + 256 = 456, and p3 gives 236 - 256 = -20. The last byte sets the types
    // apart: 9Ch is the plain number 156 for types 39, 40, 43 and 44, but the signed 156 - 256 =
    // -100 for 41, 42 and 45.
    const velmora::EffectRawValues block = rawOf({0x07, 0xC8, 1, 0xEC, 44, 0x1E, 0x32, 0x9C});
    // The -20 goes to slot 5 in types 41, 42 and 45 and to slot 3 in the others, so the decodes
    // cannot simply be swapped. The carry is read in two ways as well: type 39 multiplies it by
    // 256, so a 2 gives 16 + 512 = 528, while type 41 counts a 1 and nothing else, so a 2 leaves
    // 200.
    const DecodeCase cases[] = {
        {"delay and chorus",
         41,
         block,
         {{C::Slot1, 7},
          {C::Slot2, 456},
          {C::Slot5, -20},
          {C::Slot4, 44},
          {C::Slot3, 30},
          {C::Slot6, 50},
          {C::Slot7, -100}},
         {},
         {}},
        {"delay and flanger", 42, block, {{C::Slot2, 456}, {C::Slot5, -20}, {C::Slot7, -100}}, {}, {}},
        {"delay and phaser",
         45,
         block,
         {{C::Slot1, 7}, {C::Slot2, 456}, {C::Slot5, -20}, {C::Slot7, -100}},
         {},
         {}},
        {"delay and distortion",
         43,
         block,
         {{C::Slot2, 456}, {C::Slot3, -20}, {C::Slot4, 44}, {C::Slot5, 30}, {C::Slot6, 50}, {C::Slot7, 156}},
         {},
         {}},
        {"delay and overdrive", 44, block, {{C::Slot3, -20}, {C::Slot7, 156}}, {}, {}},
        {"delay and hall", 39, block, {{C::Slot2, 456}, {C::Slot3, -20}, {C::Slot7, 156}}, {}, {}},
        {"delay and room", 40, block, {{C::Slot2, 456}, {C::Slot3, -20}, {C::Slot7, 156}}, {}, {}},
        {"delay and hall, a carry of 2 adds 512",
         39,
         rawOf({0, 0x10, 2, 0, 0, 0, 0, 0}),
         {{C::Slot2, 528}},
         {},
         {}},
        {"delay and chorus, a carry of 2 adds nothing",
         41,
         rawOf({0, 0xC8, 2, 0, 0, 0, 0, 0}),
         {{C::Slot2, 200}},
         {},
         {}},
    };
    runDecodeCases(cases);
}

// The first case of each type fills all eight bytes, so a flag bit that leaks into the value
// beside it shows at once. In the pitch shift p3 = B2h = 178 must give slot 6 just 178 - 128 = 50.
TEST(EffectFamilyDecode, ModulatedPitchShiftAndStereoVocoderFromWholeBlocks) {
    using C = velmora::EffectControl;
    // In the pitch shift, p5 = 2Ch and p6 = 10h each gain 256 and give 300 and 272. With a high
    // nibble of 8 in p4 just the second gains it: 12h gives 274 and slot 3 stays 0. The vocoder's
    // slot 5 has ten bits: p5, plus 256 for the top bit of p6, plus 512 for the top bit of p7. E8h
    // is 232, so the cases give 232 + 256 = 488 and 232 + 512 = 744, and 255 + 256 + 512 = 1023.
    // The top bits do not count in slots 6 and 7: A8h gives 40.
    const DecodeCase cases[] = {
        {"pitch shift, signs of the shift and the mix amount, both ninth bits",
         48,
         rawOf({0x61, 0x35, 0x27, 0xB2, 0xE9, 0x2C, 0x10, 0x46}),
         {{C::Slot1, 6},
          {C::Slot10Source, 2},
          {C::Slot9Source, 5},
          {C::Slot6, 50},
          {C::Slot3, 300},
          {C::Slot2, 272},
          {C::Slot4, 70},
          {C::Slot9Amount, -13},
          {C::Slot10Amount, 9},
          {C::Slot5, -9}},
         {C::Slot7, C::Slot11Source},
         {{8, 14}, {9, 0xE9}}},
        {"vocoder, delay 488",
         54,
         rawOf({0x58, 0x4B, 0x9E, 0x63, 0x37, 0xE8, 0xA8, 0x32}),
         {{C::Slot3, 5},
          {C::Slot1, 30},
          {C::Slot9Amount, -9},
          {C::Slot2, 75},
          {C::Slot15, 2},
          {C::Slot16, 1},
          {C::Slot9Source, 3},
          {C::Slot4, 3},
          {C::Slot5, 488},
          {C::Slot6, 40},
          {C::Slot7, 50}},
         {},
         {}},
        {"vocoder, delay 744",
         55,
         rawOf({0x58, 0x4B, 0x9E, 0x63, 0x37, 0xE8, 0x28, 0xB2}),
         {{C::Slot5, 744}, {C::Slot6, 40}, {C::Slot7, 50}},
         {},
         {}},
        {"vocoder, delay 1023",
         55,
         rawOf({0, 0, 0, 0, 0, 0xFF, 0x80, 0x80}),
         {{C::Slot5, 1023}, {C::Slot6, 0}, {C::Slot7, 0}},
         {},
         {}},
        {"pitch shift, the left delay's ninth bit alone",
         48,
         rawOf({0x30, 0x40, 0x04, 0x21, 0x85, 0, 0x12, 0x34}),
         {{C::Slot2, 274},
          {C::Slot9Amount, 4},
          {C::Slot10Amount, 5},
          {C::Slot5, 4},
          {C::Slot3, 0},
          {C::Slot6, 33},
          {C::Slot4, 52}},
         {},
         {}},
        {"vocoder, positive amount",
         54,
         rawOf({0, 0, 0x40, 0, 0x25, 0, 0, 0}),
         {{C::Slot1, 64}, {C::Slot9Amount, 5}, {C::Slot4, 2}},
         {},
         {}},
    };
    runDecodeCases(cases);
}

// Type 38 is given the same block as type 37 to show that the two families decode alike, although
// their starting values differ.
TEST(EffectFamilyDecode, ChainedChorusOrFlangerAndDelay) {
    using C = velmora::EffectControl;
    // The top bit of p1 = 85h belongs to another slot: it adds 256 to slot 6 (44 + 256 = 300), and
    // slot 2 keeps 5. p2 = F6h is a signed byte, 246 - 256 = -10.
    const velmora::EffectRawValues block = rawOf({0x28, 0x85, 0xF6, 0x2C, 0x32, 0x7A, 0xB3, 0x5E});
    // Here r12 = 11 splits into 8 for the switch, 2 for another 16 in slot 1 (7 + 16 = 23) and 1
    // for a negative slot 8 (3 - 16 = -13). r14 = 5 splits into 4, worth 32 in slot 5 (10 + 32 =
    // 42), and 1 for the sign of slot 0 (14 - 16 = -2). Unlike the multi-tap, this decode leaves
    // both nibbles unchanged. Later cases try single bits: r12 = 8 sets the switch and no sign,
    // and r14 = 1 with r15 = 0 gives -16, so the sign counts even on a value of 0.
    const DecodeCase cases[] = {
        {"chorus and delay",
         37,
         block,
         {{C::Slot3, 40},
          {C::Slot4, -10},
          {C::Slot2, 5},
          {C::Slot6, 300},
          {C::Slot7, 50},
          {C::Slot12Switch, 1},
          {C::Slot8, -13},
          {C::Slot1, 23},
          {C::Slot0, -2},
          {C::Slot5, 42}},
         {C::Slot9Source},
         {{12, 11}, {14, 5}}},
        {"flanger and delay, the same decode",
         38,
         block,
         {{C::Slot1, 23}, {C::Slot5, 42}, {C::Slot0, -2}},
         {},
         {}},
        {"footswitch bit alone",
         37,
         rawEntries({{12, 8}, {10, 5}}),
         {{C::Slot12Switch, 1}, {C::Slot8, 0}, {C::Slot1, 5}},
         {},
         {}},
        {"negative high equalizer of -16, mix from r11 alone",
         38,
         rawEntries({{14, 1}, {15, 0}, {11, 9}}),
         {{C::Slot0, -16}, {C::Slot5, 9}},
         {},
         {}},
        {"all signs off",
         37,
         rawOf({0, 0x05, 0x10, 0x20, 0x30, 0x4A, 0x42, 0x44}),
         {{C::Slot4, 16},
          {C::Slot2, 5},
          {C::Slot6, 32},
          {C::Slot7, 48},
          {C::Slot12Switch, 0},
          {C::Slot8, 2},
          {C::Slot1, 36},
          {C::Slot0, 4},
          {C::Slot5, 42}},
         {},
         {}},
    };
    runDecodeCases(cases);
}

} // namespace
