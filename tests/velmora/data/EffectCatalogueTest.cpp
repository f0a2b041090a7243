#include "velmora/data/EffectCatalogue.h"

#include "support/common/QtGtestPrinters.h"

#include <gtest/gtest.h>

namespace {

using velmora::EffectTypeCatalogue;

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
        int r12After;
    };
    using C = velmora::EffectControl;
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
        EXPECT_EQ(raw[12], c.r12After) << c.name;
        EXPECT_EQ(values.Slot0, 99) << c.name;
        EXPECT_EQ(values.Slot10Source, 98) << c.name;
    }
}

} // namespace
