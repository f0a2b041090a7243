/*
 * Checks the text a slot's label shows for a raw value, given the effect type, the slot and which
 * of the two effects it belongs to. effectValueFormat tells whether a type shows a slot, and
 * effectValueText turns the number into text or gives nothing when the label keeps what it has.
 * The first test probes the ends of the value ranges, the second walks the format table for types
 * 1 to 55, and the third checks the lookup lists behind the texts.
 */
#include "velmora/data/EffectValueFormat.h"

#include "support/common/QtGtestPrinters.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using velmora::effectValueText;

// The label text of a slot, or "(kept)" where the label keeps its text.
QString shown(int type, int slot, int effect, int v) {
    // An empty result becomes a marker text, so that values outside a list can sit in the same
    // case table as the others.
    return effectValueText(type, slot, effect, v).value_or("(kept)");
}

// The lists start at different values: speeds at 1, ratios at 0 and LFO shapes at -21. A shape's
// list index is its value plus 21, so -11 is index 10, TRI 0, and 10 is index 31, SIN 0.
TEST(EffectValueText, LookupsAndTheirEdges) {
    // The balances use several scales. Type 1 counts 0 to 100 and shows 100 - v over v. Type 17
    // counts 1 to 11 and shows 11 - v over v - 1, so 2 reads 9/1. Type 31 runs from -10 to 10 with
    // the sign in front, so -1 reads -9/1. The ends read DRY and WET in place of a ratio.
    const struct {
        int type, slot, effect, value;
        const char* text;
    } cases[] = {
        // Speeds: "Hz" on slot 3, "hz" up to 32 on slots 4 and 5; 0 and 101 are not listed.
        {21, 3, 1, 1, "0.03Hz"},
        {33, 4, 1, 1, "0.03hz"},
        {46, 5, 2, 1, "0.03hz"},
        {21, 3, 2, 32, "1.07Hz"},
        {46, 4, 1, 32, "1.07hz"},
        {33, 5, 1, 32, "1.07hz"},
        {21, 3, 1, 33, "1.13Hz"},
        {33, 4, 2, 33, "1.13Hz"},
        {46, 5, 1, 33, "1.13Hz"},
        {24, 3, 1, 100, "30.00Hz"},
        {21, 3, 1, 0, "(kept)"},
        {46, 4, 1, 101, "(kept)"},
        // Ratios.
        {15, 3, 1, 0, "1/1"},
        {16, 3, 2, 21, "7/8"},
        {15, 3, 1, 22, "2/1"},
        {15, 3, 1, 42, "8/7"},
        {15, 3, 1, 43, "(kept)"},
        {15, 3, 1, -1, "(kept)"},
        // LFO shapes.
        {21, 5, 1, 10, "SIN 0"},
        {22, 5, 1, 0, "SIN-10"},
        {23, 5, 2, 20, "SIN+10"},
        {21, 5, 1, -1, "TRI-10"},
        {21, 5, 1, -11, "TRI 0"},
        {21, 5, 1, -21, "TRI+10"},
        {21, 5, 1, 21, "(kept)"},
        {21, 5, 1, -22, "(kept)"},
        // Units with and without their blank, the EQ frequencies.
        {36, 2, 1, -3, "-3db"},
        {36, 7, 1, -3, "-3 db"},
        {36, 1, 1, 29, "15.0kHz"},
        {36, 6, 2, 29, "15.0kHz"},
        {36, 1, 1, 0, "20 Hz"},
        {36, 1, 1, 17, "1 kHz"},
        {36, 1, 1, 30, "(kept)"},
        {24, 5, 1, 13, "3.2 kHz"},
        {24, 5, 2, 13, "3.2 kHz"},
        {24, 5, 1, 19, "(kept)"},
        {48, 6, 1, 50, "50 %"},
        // Type 33's slot 1 differs between the effects.
        {33, 1, 1, 5, "+5/5"},
        {33, 1, 2, 5, "5/5"},
        {33, 1, 2, 0, "DRY"},
        {33, 1, 1, 0, "+DRY"},
        // Dry/wet balances.
        {31, 1, 1, -10, "-WET"},
        {31, 1, 1, -1, "-9/1"},
        {31, 1, 1, 1, "+9/1"},
        {32, 1, 1, 10, "+WET"},
        {31, 1, 1, 11, "(kept)"},
        {1, 1, 1, 0, "DRY"},
        {1, 1, 1, 1, "99/1"},
        {1, 1, 1, 50, "50/50"},
        {1, 1, 1, 99, "1/99"},
        {1, 1, 1, 100, "WET"},
        {17, 1, 1, 1, "DRY"},
        {17, 1, 1, 2, "9/1"},
        {17, 2, 1, 6, "5/5"},
        {17, 1, 1, 11, "WET"},
        {29, 1, 1, 3, "7/3"},
        {25, 3, 1, 0, "MNL"},
        {25, 3, 1, 1, "1"},
        // The amounts of slots 9 .. 11, and slots a type does not show, show the plain number.
        {21, 9, 1, -7, "-7"},
        {36, 11, 2, 15, "15"},
        {0, 1, 1, 12, "12"},
        {50, 5, 1, 12, "12"},
    };
    // Two outcomes are easy to confuse: a number outside a slot's list keeps the label, but a slot
    // the type does not show gives the bare number, as type 0 does with 12.
    for (const auto& c : cases)
        EXPECT_EQ(shown(c.type, c.slot, c.effect, c.value), c.text)
            << "type " << c.type << " slot " << c.slot << " effect " << c.effect << " value " << c.value;
}

// One value per shown slot of every type, on both effects: the format table row by row.
TEST(EffectValueText, EveryShownSlotOfEveryType) {
    // One sample per slot: a raw value and the text it has to give on both effects.
    struct Cell {
        int value;
        const char* text; // null: the type does not show the slot
    };
    const Cell no{0, nullptr};
    // -3 separates the two decibel formats, which differ by a blank alone.
    const Cell plain{7, "7"}, ms{250, "250 ms"}, db{-3, "-3 db"}, dbShort{-3, "-3db"}, percent{50, "50 %"};
    // The same balance, three tenths wet, is 30, 3 or 4 depending on the scale, since wet11 counts
    // from 1. A type put on the wrong scale therefore gives a different text.
    const Cell wet100{30, "70/30"}, wet10{3, "7/3"}, wet11{4, "7/3"}, signedWet{-3, "-7/3"};
    const Cell eq30{29, "15.0kHz"}, eq19{13, "3.2 kHz"}, manual{0, "MNL"}, ratio{21, "7/8"},
        shape{-11, "TRI 0"};
    // The speed sample has to be 32 or less: from 33 on, slots 4 and 5 write "Hz" like slot 3, and
    // the two formats could not be told apart.
    const Cell speed3{1, "0.03Hz"}, speed45{1, "0.03hz"};
    // A row covers a run of neighbouring types with the same layout, and its cells are indexed by
    // slot, 0 to 8. Slots 0 and 8 are in use on types 37 and 38 alone.
    const struct {
        int firstType, lastType;
        Cell cells[9];
    } rows[] = {
        {1, 9, {no, wet100, ms, ms, plain, plain, db, db, no}},
        {10, 12, {no, wet100, ms, ms, db, db, no, no, no}},
        {13, 14, {no, wet100, ms, ms, ms, plain, no, no, no}},
        {15, 16, {no, wet100, ms, ratio, plain, no, no, no, no}},
        {17, 17, {no, wet11, wet11, plain, plain, ms, ms, no, no}},
        {18, 20, {no, wet100, ms, ms, plain, db, db, no, no}},
        {21, 23, {no, ms, ms, speed3, plain, shape, db, db, no}},
        {24, 24, {no, ms, ms, speed3, plain, eq19, no, no, no}},
        {25, 27, {no, ms, plain, manual, plain, plain, db, db, no}},
        {28, 28, {no, wet11, plain, plain, plain, plain, db, db, no}},
        {29, 30, {no, wet10, plain, plain, plain, plain, db, db, no}},
        {31, 32, {no, signedWet, plain, speed3, plain, plain, no, no, no}},
        {33, 33, {no, no, plain, plain, speed45, speed45, no, no, no}}, // slot 1 per effect, above
        {34, 35, {no, wet11, plain, speed3, dbShort, dbShort, no, no, no}},
        {36, 36, {no, eq30, dbShort, plain, dbShort, plain, eq30, db, no}},
        {37, 38, {db, ms, plain, speed3, plain, wet100, ms, plain, db}},
        {39, 40, {no, wet11, ms, plain, wet100, ms, plain, plain, no}},
        {41, 42, {no, wet11, ms, speed3, ms, plain, plain, plain, no}},
        {43, 44, {no, wet11, ms, plain, plain, plain, plain, plain, no}},
        {45, 45, {no, wet11, ms, speed3, plain, plain, plain, plain, no}},
        {46, 46, {no, wet11, ms, plain, speed45, speed45, plain, no, no}},
        {47, 47, {no, wet11, ms, ms, plain, no, no, no, no}},
        {48, 48, {no, wet11, ms, ms, plain, plain, percent, no, no}},
        {49, 49, {no, plain, plain, plain, plain, plain, no, no, no}},
        {50, 53, {no, plain, plain, plain, no, no, no, no, no}},
        {54, 55, {no, plain, plain, plain, plain, ms, plain, plain, no}},
    };
    // Holds the type the next row has to start with. A gap or an overlap between rows fails at
    // that row, and ending on 56 shows that the rows reach type 55.
    int covered = 1;
    for (const auto& row : rows) {
        EXPECT_EQ(row.firstType, covered);
        covered = row.lastType + 1;
        for (int type = row.firstType; type <= row.lastType; ++type)
            for (int slot = 0; slot < 9; ++slot) {
                const Cell& cell = row.cells[slot];
                // Type 33's slot 1 has a format although its cell is empty: a cell holds one text
                // for both effects, and that slot gives two. The exception keeps the empty cell
                // from demanding that there be no format.
                EXPECT_EQ(velmora::effectValueFormat(type, slot, 1).has_value(),
                          cell.text != nullptr || (type == 33 && slot == 1))
                    << "type " << type << " slot " << slot;
                if (!cell.text) continue;
                for (int effect : {1, 2})
                    EXPECT_EQ(shown(type, slot, effect, cell.value), cell.text)
                        << "type " << type << " slot " << slot << " effect " << effect;
            }
    }
    EXPECT_EQ(covered, 56);
    // The types just outside 1 to 55 have no format at all.
    EXPECT_FALSE(velmora::effectValueFormat(0, 1, 1).has_value());
    EXPECT_FALSE(velmora::effectValueFormat(56, 1, 1).has_value());
}

// The sizes fix the values the texts can take: 100 speeds for 1 to 100, 43 ratios for 0 to 42 and
// 42 shapes for -21 to 20. Growing a list moves the point at which a label starts keeping its
// text.
TEST(EffectLookupTables, HoldEveryValueOnce) {
    EXPECT_EQ(velmora::EffectModSpeedNames().size(), 100);
    EXPECT_EQ(velmora::EffectModSpeedNames()[88], "17.00Hz"); // value 89
    EXPECT_EQ(velmora::EffectModSpeedNames()[96], "26.00Hz"); // value 97
    EXPECT_EQ(velmora::EffectRatioNames().size(), 43);
    // removeDuplicates changes the list it is called on, hence the copy, and returns how many
    // entries it took out.
    QStringList ratios = velmora::EffectRatioNames();
    EXPECT_EQ(ratios.removeDuplicates(), 0);
    EXPECT_EQ(velmora::EffectModShapeNames().size(), 42);
    EXPECT_EQ(velmora::EffectModShapeNames().first(), "TRI+10");
    EXPECT_EQ(velmora::EffectModShapeNames().last(), "SIN+10");
}

} // namespace
