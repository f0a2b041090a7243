// The effect catalogue checked as a whole against tables written out here on their own: which family
// each type belongs to, the parameters every shown control sends, and that the value labels' formats
// and the families' ranges agree slot by slot.

#include "velmora/data/EffectCatalogue.h"
#include "velmora/data/EffectValueFormat.h"

#include "support/common/QtGtestPrinters.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using velmora::EffectValueFormat;

// Goes one type past each end, to 0 and 56, where no family may match. Counting the owners instead
// of stopping at the first one finds overlapping ranges as well as gaps.
TEST(EffectCatalogueAgreement, EveryTypeBelongsToExactlyOneOfTheFamilies) {
    const std::span<const velmora::EffectFamily> families = velmora::EffectFamilies();
    EXPECT_EQ(families.size(), 29u);
    for (int type = 0; type <= 56; ++type) {
        int owners = 0;
        for (const velmora::EffectFamily& family : families)
            if (type >= family.firstType && type <= family.lastType) ++owners;
        EXPECT_EQ(owners, type >= 1 && type <= 55 ? 1 : 0) << "type " << type;
    }
    for (const velmora::EffectFamily& family : families) {
        EXPECT_FALSE(family.rows.empty()) << family.firstType;
        EXPECT_NE(family.decode, nullptr) << family.firstType;
        // Compares addresses, so the lookup must return this very entry and not a copy. Asking for
        // the last type also shows that a lookup honours the whole range and not just its first
        // type.
        EXPECT_EQ(velmora::EffectTypeCatalogue(family.lastType), &family) << family.lastType;
    }
}

// The slot parameters by type, written out slot by slot: one number, or a modulation slot's source
// and amount. Parameters from 384 on use function 43h, the rest 41h.
struct ParameterRow {
    // Both ends are included. A row may cover more than one family, as the row for 37 and 38 does.
    int firstType, lastType;
    // A slot without an entry is one the type does not show, which is checked as well.
    std::map<int, std::vector<int>> bySlot;
};
// The order of the rows is free, since parameterRowOf goes by range, and 45 stands before 43. The
// rows must cover 1 to 55, and they must not overlap, because the first match wins.
const ParameterRow ParameterTable[] = {
    {1,
     9,
     {{1, {296}}, {2, {305}}, {3, {307}}, {4, {306}}, {5, {308}}, {6, {327}}, {7, {328}}, {9, {271, 318}}}},
    {10, 12, {{1, {296}}, {2, {305}}, {3, {306}}, {4, {321}}, {5, {322}}, {9, {271, 318}}}},
    {13, 14, {{1, {296}}, {2, {306}}, {3, {307}}, {4, {303}}, {5, {305}}, {13, {272}}}},
    {15,
     16,
     {{1, {296}}, {2, {308}}, {3, {289}}, {4, {329}}, {9, {271, 318}}, {10, {279, 327}}, {11, {274, 321}}}},
    {17, 17, {{1, {356}}, {2, {357}}, {3, {318}}, {4, {321}}, {5, {303}}, {6, {306}}}},
    {18,
     20,
     {{1, {296}},
      {2, {308}},
      {3, {309}},
      {4, {324}},
      {5, {325}},
      {6, {326}},
      {9, {271, 318}},
      {10, {274, 321}}}},
    {21,
     23,
     {{1, {305}},
      {2, {306}},
      {3, {283}},
      {4, {310}},
      {5, {270}},
      {6, {326}},
      {7, {327}},
      {9, {276, 323}},
      {12, {268}}}},
    {24,
     24,
     {{1, {304}},
      {2, {305}},
      {3, {282}},
      {4, {309}},
      {5, {288}},
      {9, {275, 322}},
      {10, {278, 325}},
      {12, {268}}}},
    {25,
     27,
     {{1, {305}},
      {2, {306}},
      {3, {359}},
      {4, {316}},
      {5, {324}},
      {6, {325}},
      {7, {326}},
      {9, {276, 323}},
      {12, {268}}}},
    {28, 28, {{1, {356}}, {2, {303}}, {3, {304}}, {4, {305}}, {5, {306}}, {6, {321}}, {7, {322}}}},
    {29,
     30,
     {{1, {299}},
      {2, {304}},
      {3, {305}},
      {4, {308}},
      {5, {311}},
      {6, {323}},
      {7, {324}},
      {9, {274, 321}},
      {10, {279, 327}},
      {12, {268}}}},
    {31,
     32,
     {{1, {299}},
      {2, {304}},
      {3, {281}},
      {4, {308}},
      {5, {325}},
      {9, {274, 321}},
      {10, {277, 324}},
      {12, {268}}}},
    {33, 33, {{1, {299}}, {2, {304}}, {3, {306}}, {4, {284}}, {5, {285}}, {12, {268}}, {13, {275}}}},
    {34, 35, {{1, {356}}, {2, {306}}, {3, {281}}, {4, {323}}, {5, {324}}, {9, {271, 318}}, {10, {275, 322}}}},
    {36,
     36,
     {{1, {294}}, {2, {324}}, {3, {304}}, {4, {321}}, {5, {308}}, {6, {292}}, {7, {317}}, {9, {273, 320}}}},
    {37,
     38,
     {{0, {326}},
      {1, {302}},
      {2, {304}},
      {3, {280}},
      {4, {319}},
      {5, {298}},
      {6, {307}},
      {7, {324}},
      {8, {325}},
      {12, {269}}}},
    {39, 40, {{1, {356}}, {2, {303}}, {3, {318}}, {4, {297}}, {5, {306}}, {6, {307}}, {7, {308}}}},
    {41, 42, {{1, {356}}, {2, {303}}, {3, {282}}, {4, {305}}, {5, {318}}, {6, {307}}, {7, {322}}}},
    {45, 45, {{1, {356}}, {2, {303}}, {3, {282}}, {4, {305}}, {5, {318}}, {6, {307}}, {7, {322}}}},
    {43, 44, {{1, {356}}, {2, {303}}, {3, {318}}, {4, {305}}, {5, {306}}, {6, {307}}, {7, {308}}}},
    {46, 46, {{1, {356}}, {2, {303}}, {3, {318}}, {4, {285}}, {5, {284}}, {6, {306}}, {13, {275}}}},
    {47, 47, {{1, {356}}, {2, {306}}, {3, {307}}, {4, {305}}, {9, {271, 318}}}},
    {48,
     48,
     {{1, {356}},
      {2, {310}},
      {3, {309}},
      {4, {311}},
      {5, {319}},
      {6, {306}},
      {9, {271, 318}},
      {10, {275, 322}}}},
    {49, 49, {{1, {303}}, {2, {304}}, {3, {305}}, {4, {306}}, {5, {307}}, {14, {405}}}},
    {50, 53, {{1, {303}}, {2, {305}}, {3, {306}}, {9, {275, 322}}, {15, {397}}, {16, {398}}}},
    {54,
     55,
     {{1, {303}},
      {2, {305}},
      {3, {306}},
      {4, {309}},
      {5, {310}},
      {6, {311}},
      {7, {312}},
      {9, {275, 322}},
      {15, {397}},
      {16, {398}}}},
};

// Gives null for a type that no row covers, which the test reports as a hole in the table.
const ParameterRow* parameterRowOf(int type) {
    for (const ParameterRow& row : ParameterTable)
        if (type >= row.firstType && type <= row.lastType) return &row;
    return nullptr;
}

// Table and catalogue are compared in both directions. Equal row counts rule out a catalogue row
// that the table lacks, and then all slots below EffectSlotCount are asked, shown or not.
TEST(EffectCatalogueAgreement, EveryShownControlOfEveryTypeSendsTheParameterOfTheTable) {
    for (int type = 1; type <= 55; ++type) {
        const ParameterRow* row = parameterRowOf(type);
        // The row is dereferenced below, so a hole in the table has to end the test here.
        ASSERT_NE(row, nullptr) << type;
        const velmora::EffectFamily* family = velmora::EffectTypeCatalogue(type);
        ASSERT_NE(family, nullptr) << type;
        EXPECT_EQ(family->rows.size(), row->bySlot.size()) << "type " << type;
        for (int slot = 0; slot < velmora::EffectSlotCount; ++slot) {
            const auto expected = row->bySlot.find(slot);
            // A slot missing from the table is expected to give an empty list. Vectors compare in
            // order, so a modulation slot must give its source before its amount: slot 9 of type 1
            // gives 271 and then 318.
            const std::vector<int> parameters =
                expected == row->bySlot.end() ? std::vector<int>{} : expected->second;
            EXPECT_EQ(velmora::EffectParameterMap(type, slot), parameters)
                << "type " << type << " slot " << slot;
        }
    }
    // The types just outside the range must give an empty list for every slot, not the parameters
    // of a neighbour.
    for (int type : {0, 56})
        for (int slot = 0; slot < velmora::EffectSlotCount; ++slot)
            EXPECT_TRUE(velmora::EffectParameterMap(type, slot).empty()) << type << " " << slot;
}

// An address is the function byte followed by the parameter number in two 7-bit parts, low part
// first. 296 = 2 * 128 + 40 gives 41 28 02, and 397 = 3 * 128 + 13 gives 43 0D 03. The rows stand
// on both sides of 384, where the function changes.
TEST(EffectCatalogueAgreement, SlotParametersTravelWithTheirFunctionAndBothParts) {
    const struct {
        int parameter;
        const char* address;
    } cases[] = {
        {268, "410c02"}, {296, "412802"}, {359, "416702"}, {397, "430d03"}, {398, "430e03"}, {405, "431503"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(velmora::EffectParameterAddress(c.parameter), QByteArray::fromHex(c.address))
            << c.parameter;
}

// The values each label format is made for; a shown slot's range must lie inside them, and every
// value of that range must give its label a text.
struct FormatRange {
    // Both ends belong to the range.
    int low, high;
};
// There is no default case, so a compiler that checks enum switches can point out a format added
// later. PlainNumber leaves the switch and gets the full 16-bit range, so its slots are held to no
// tighter limit here.
FormatRange rangeUsed(EffectValueFormat format) {
    switch (format) {
    case EffectValueFormat::Milliseconds:
        return {0, 1000};
    case EffectValueFormat::Decibels:
    case EffectValueFormat::DecibelsShort:
        return {-12, 12};
    case EffectValueFormat::Percent:
    case EffectValueFormat::ModSpeed:
        return {1, 100};
    case EffectValueFormat::DryWet100:
    case EffectValueFormat::ManualOrNumber:
        return {0, 100};
    case EffectValueFormat::DryWet10:
        return {0, 10};
    case EffectValueFormat::DryWet11:
        return {1, 11};
    case EffectValueFormat::SignedDryWet:
        return {-10, 10};
    case EffectValueFormat::EqFrequency30:
        return {0, 29};
    case EffectValueFormat::EqFrequency19:
        return {0, 18};
    case EffectValueFormat::Ratio:
        return {0, 42};
    case EffectValueFormat::LfoShape:
        return {-21, 20};
    case EffectValueFormat::PlainNumber:
        break;
    }
    return {-32768, 32767};
}

// Slots 0 to 8 are the scroll bars. Both effects are asked, because the format lookup takes the
// effect number as well as type and slot.
TEST(EffectCatalogueAgreement, EveryShownScrollBarHasALabelFormatCoveringItsWholeRange) {
    for (int type = 1; type <= 55; ++type) {
        const velmora::EffectFamily* family = velmora::EffectTypeCatalogue(type);
        ASSERT_NE(family, nullptr) << type;
        for (int effect : {1, 2})
            for (int slot = 0; slot <= 8; ++slot) {
                const std::string where = "type " + std::to_string(type) + " effect " +
                                          std::to_string(effect) + " slot " + std::to_string(slot);
                // Searches by the row's slot member; the end iterator means that the family does
                // not show this slot.
                const auto row = std::ranges::find(family->rows, slot, &velmora::EffectPanelRow::slot);
                const std::optional<EffectValueFormat> format =
                    velmora::effectValueFormat(type, slot, effect);
                // A format must exist exactly where the family has a row. This has to hold before
                // the row is used: once it does, a format that is present proves that the iterator
                // is not the end.
                ASSERT_EQ(format.has_value(), row != family->rows.end()) << where;
                if (!format) continue;
                const FormatRange used = rangeUsed(*format);
                // First the row's limits are held against the range of the format, then every
                // value between them is turned into text, since a single value without a text
                // would not show in the limits.
                EXPECT_GE(row->minimum, used.low) << where;
                EXPECT_LE(row->maximum, used.high) << where;
                for (int v = row->minimum; v <= row->maximum; ++v)
                    EXPECT_TRUE(velmora::effectValueText(type, slot, effect, v).has_value())
                        << where << " value " << v;
            }
    }
}

} // namespace
