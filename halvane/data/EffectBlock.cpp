/*
 * Translates between the fixed-length effect block and the slots, switches and mix sliders of two
 * effect processors. One catalogue, built on first use from the family rows below, tells which
 * slots a type uses, their ranges, captions and text forms, and the bytes that keep them;
 * decoding, encoding, formatting and type selection look it up. A decode selects both types first,
 * because later reads clip into the ranges the selection has set, then takes parameters, head
 * bytes and mix in turn. Encoding takes types and slot values from the model, but placement,
 * switches and mix bytes from the settings.
 */
#include "halvane/data/EffectBlock.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <vector>

namespace halvane {

namespace {

using S = X3EffectShown;
using St = X3EffectStore;

// A family row: one slot of the types in `types` (a bit per type; 0 = every type of the family).
struct Row {
    // Position of the slot in the processor, 0 to 7. It is independent of the byte position: slot
    // 1 of type 1 is kept in p3.
    int slot;
    const char* caption;
    // The two ends of the slot's range. They may run backwards, as Tremolo's 1 to 0 does, so
    // values are compared with them through X3ClipToRange.
    int minimum;
    int maximum;
    S text;
    St store;
    // Indexes into p0..p7. Single-byte stores use low alone, a word uses both, and the head-byte
    // stores use neither.
    int low;
    int high;
    // The largest byte a Signed slot still reads as it stands; 256 is taken off larger ones.
    int threshold;
    // The parameter number for the first processor; X3AssignEffectParameterNumbers adds the shift
    // for the second.
    int number;
    quint64 types = 0;
};

// Builds the type mask of a row, so only({1, 2, 3}) gives 2 + 4 + 8 = 14. The shift is done in 64
// bits because type numbers reach 47, and a type of 64 or more would not fit.
constexpr quint64 only(std::initializer_list<int> types) {
    quint64 mask = 0;
    for (int type : types)
        mask |= quint64(1) << type;
    return mask;
}

// Storage helpers: the byte or bytes that keep a slot.
struct Where {
    St store;
    int low = 0;
    int high = 0;
    int threshold = 0;
};
// One byte read unsigned, 0 to 255.
constexpr Where plain(int p) {
    return {St::Plain, p, 0, 0};
}
// Two bytes making low + 256 * high, for ranges beyond 255 such as the 500 ms delays. The
// arguments are byte positions, not values.
constexpr Where word(int low, int high) {
    return {St::Word, low, high, 0};
}
// One byte holding a value that may be negative. The threshold must lie at or above the row's
// maximum and below the byte of its minimum: a pre delay of 150 needs 150, since with 127 the byte
// 144 would read as -112.
constexpr Where sgn(int p, int threshold) {
    return {St::Signed, p, 0, threshold};
}
// One byte holding the value plus 2, so the wave forms 0 and 1 are stored as 2 and 3.
constexpr Where plusTwo(int p) {
    return {St::PlusTwo, p, 0, 0};
}
// These two name a head byte outside p0..p7. The byte's place depends on the processor and type,
// so headBytes finds it and no index is kept here.
constexpr Where X{St::Extra};
constexpr Where B{St::Balance};

// Flattens the storage rule into the row, which lets the tables below name a rule in one word.
// Leaving out the mask makes the row apply to the whole family.
Row row(int slot, const char* caption, int minimum, int maximum, S text, Where where, int number,
        quint64 types = 0) {
    return {slot,      caption,    minimum,         maximum, text, where.store,
            where.low, where.high, where.threshold, number,  types};
}

// Types that share a slot layout, with the rows describing it. Rows with a type mask cover the
// points where the members differ.
struct Family {
    std::vector<int> types;
    std::vector<Row> rows;
};

// Slot 7 as the dry/wet balance, kept in the balance head byte. The families of types 43 and 47
// pass 176 in place of the default number.
Row balance(int number = 175) {
    return row(7, " FX Balance", 0, 100, S::DryWet, B, number);
}
// The two equalizer rows differ between families only in slot, storage and number. Bytes p6 and p7
// swap roles from family to family, so take the position from the row and never from the caption.
Row equalLow(int slot, Where where, int number) {
    return row(slot, " Equal Low (db)", -12, 12, S::Db, where, number);
}
Row equalHigh(int slot, Where where, int number) {
    return row(slot, " Equal High (db)", -12, 12, S::Db, where, number);
}

// The slot layouts of types 1 to 47; type 0 is filled in by buildCatalogue. Two rows may name the
// same slot only if their masks keep them apart, as with the reverb time, which ends at 97 for
// types 1 to 3 and at 47 for types 4 to 6. Otherwise the later row would replace the earlier one.
// When adding a row, check that no other row of the same type uses its bytes, since the encoder
// would let the later slot overwrite them.
std::vector<Family> families() {
    return {
        {{1, 2, 3, 4, 5, 6},
         {row(0, " Reverb Time (s)", 0, 97, S::Seconds, plain(0), 168, only({1, 2, 3})),
          row(0, " Reverb Time (s)", 0, 47, S::Seconds, plain(0), 168, only({4, 5, 6})),
          row(1, " Pre Delay (ms)", 0, 200, S::Ms, plain(3), 169),
          row(2, " E.R. Level", 0, 99, S::Number, sgn(4, 127), 170),
          row(3, " High Dump", 0, 99, S::Percent, sgn(2, 127), 171), equalLow(5, sgn(7, 150), 172),
          equalHigh(6, sgn(6, 99), 173), balance()}},
        {{7, 8, 9},
         {row(0, " Reverb Time (s)", 0, 99, S::Number, plain(3), 168),
          row(1, " Pre Delay (ms)", 0, 200, S::Ms, word(0, 1), 169),
          row(2, " E.R. Level", 1, 10, S::Number, sgn(2, 127), 170),
          row(3, " High Dump", 0, 99, S::Percent, sgn(4, 127), 171), equalLow(5, sgn(6, 99), 172),
          equalHigh(6, sgn(7, 150), 173), balance()}},
        {{10, 11, 12},
         {row(0, " E.R Time (ms)", 0, 70, S::MsTimes10Plus100, plain(0), 168),
          row(2, " Pre Delay (ms)", 0, 200, S::Number, plain(1), 169), equalLow(5, sgn(7, 150), 170),
          equalHigh(6, sgn(6, 99), 171), balance()}},
        {{13, 14},
         {row(0, " Time Left (ms)", 0, 500, S::Ms, word(0, 1), 168),
          row(1, " Time Right (ms)", 0, 500, S::Ms, word(4, 5), 169),
          row(2, " Feedback (%)", -99, 99, S::Percent, sgn(2, 127), 170),
          row(3, " High Dump (%)", 0, 99, S::Percent, plain(3), 171), equalLow(5, sgn(7, 150), 172),
          equalHigh(6, sgn(6, 99), 173), balance()}},
        {{15},
         {row(0, " Time Left (ms)", 0, 500, S::Ms, word(0, 1), 168),
          row(1, " Feedback L (%)", -99, 99, S::Percent, sgn(2, 127), 169),
          row(2, " High Dump L", 0, 99, S::Percent, plain(3), 170),
          row(3, " Dry/FX Balance", 0, 100, S::DryWet, X, 175),
          row(4, " Time Right (ms)", 0, 500, S::Ms, word(4, 5), 171),
          row(5, " Feedback R (%)", -99, 99, S::Percent, sgn(6, 99), 172),
          row(6, " High Dump R", 0, 99, S::Percent, sgn(7, 150), 173), balance()}},
        {{16, 17, 18},
         {row(0, " Delay Time 1", 0, 500, S::Ms, word(0, 1), 168),
          row(2, " Delay Time 2", 0, 500, S::Ms, word(2, 3), 169),
          row(3, " Feedback (%)", -99, 99, S::Percent, sgn(4, 127), 170), equalLow(5, sgn(6, 99), 171),
          equalHigh(6, sgn(7, 150), 172), balance()}},
        {{19, 20},
         {row(0, " Time (ms)", 0, 200, S::Ms, plain(4), 168),
          row(1, " Mod Speed (Hz)", 0, 216, S::Speed, plain(1), 169),
          row(2, " Mod Depth", 0, 99, S::Number, plain(0), 170),
          row(3, " Wave Form", 0, 1, S::TriSin, plusTwo(2), 171, only({19})),
          row(3, " Wave Form", 0, 1, S::TriSin, sgn(2, 127), 171, only({20})), equalLow(5, sgn(7, 150), 172),
          equalHigh(6, sgn(6, 99), 173), balance()}},
        {{21, 22},
         {row(0, " Delay Time L", 0, 250, S::Ms, plain(0), 168),
          row(1, " Delay Time R", 0, 250, S::Ms, plain(1), 169),
          row(2, " Mod Speed", 0, 99, S::Number, sgn(2, 127), 170),
          row(3, " Mod Depth", 0, 99, S::Number, plain(3), 171),
          row(4, " LFO Shape", -21, 20, S::Shape, sgn(4, 127), 172), equalLow(5, sgn(6, 99), 173),
          equalHigh(6, sgn(7, 150), 174), balance()}},
        {{23},
         {row(0, " Delay Time L", 0, 500, S::Ms, word(0, 1), 168),
          row(1, " Delay Time R", 0, 500, S::Ms, word(2, 3), 169),
          row(3, " Mod Speed", 1, 99, S::Number, sgn(4, 127), 170),
          row(4, " Mod Depth", 0, 99, S::Number, plain(5), 171),
          row(5, " Filter Sp Pnt", 0, 18, S::Number, sgn(6, 99), 172), balance()}},
        {{24},
         {row(0, " Mod Depth", 0, 99, S::Number, plain(0), 168), equalLow(5, sgn(7, 150), 169),
          equalHigh(6, sgn(6, 99), 170), balance()}},
        {{25, 26, 27},
         {row(0, " Delay Time", 0, 200, S::Ms, plain(0), 168),
          row(1, " Mod Depth", 0, 99, S::Number, plain(1), 169),
          row(2, " Mod Speed", 1, 99, S::Number, sgn(2, 127), 170),
          row(4, " Resonance", -99, 99, S::Number, sgn(3, 99), 171), equalLow(5, sgn(6, 99), 172),
          equalHigh(6, sgn(7, 150), 173), balance()}},
        {{28},
         {row(0, " Blend", -99, 99, S::Number, sgn(0, 99), 168),
          row(2, " Emphatic Point", 1, 10, S::Number, plain(1), 169), equalLow(5, sgn(7, 150), 170),
          equalHigh(6, sgn(6, 99), 171), balance()}},
        {{29},
         {row(0, " Harmonic Dens", 1, 99, S::Number, plain(0), 168),
          row(1, " Hot Spot", 1, 20, S::Number, plain(1), 169),
          row(2, " Stereo Width", 0, 99, S::Number, sgn(2, 127), 170),
          row(3, " Delay", 1, 99, S::Number, plain(3), 171), equalLow(5, sgn(6, 99), 172),
          equalHigh(6, sgn(7, 150), 173), balance()}},
        {{30, 31},
         {row(0, " Drive (Edge)", 1, 111, S::Number, plain(0), 168),
          row(1, " Hot Spot", 0, 99, S::Number, plain(1), 169),
          row(2, " Resonance", 0, 99, S::Number, sgn(2, 127), 170), equalLow(3, sgn(6, 99), 171),
          equalHigh(4, sgn(7, 150), 172), row(5, " Output Level", 0, 99, S::Number, plain(3), 173),
          balance()}},
        {{32, 33},
         {row(0, " Manual", 0, 99, S::Number, plain(4), 168),
          row(1, " Mod Speed (Hz)", 0, 216, S::Speed, plain(1), 169),
          row(2, " Mod Depth", 0, 99, S::Number, plain(0), 170),
          row(3, " Feedback (%)", -99, 99, S::Percent, sgn(3, 99), 171),
          row(4, " Wave Form", 0, 1, S::TriSin, plusTwo(2), 172, only({32})),
          row(4, " Wave Form", 0, 1, S::TriSin, sgn(2, 127), 172, only({33})), balance()}},
        {{34},
         {row(0, " Vibrato Depth", 0, 15, S::Number, plain(0), 168),
          row(2, " Acceleration", 1, 15, S::Number, plain(1), 169),
          row(4, " Speed Slow", 1, 99, S::Number, sgn(2, 127), 170),
          row(6, " Speed Fast", 1, 99, S::Number, plain(3), 171), balance()}},
        {{35, 36},
         {row(0, " Wave Form", 0, 1, S::TriSin, plusTwo(2), 168, only({35})),
          // Tremolo's wave form runs the other way: TRI at the low end.
          row(0, " Wave Form", 1, 0, S::TriSin, sgn(2, 127), 168, only({36})),
          row(1, " Shape", -99, 99, S::Number, sgn(3, 99), 169),
          row(2, " Mod Speed (Hz)", 0, 216, S::Speed, plain(1), 170),
          row(3, " Mod Depth", 0, 99, S::Number, plain(0), 171), equalLow(5, sgn(7, 150), 172),
          equalHigh(6, sgn(6, 99), 173), balance()}},
        {{37},
         {row(0, " Frequency Low", 0, 29, S::Number, plain(0), 168),
          row(1, " Gain Low (db)", -12, 12, S::Db, sgn(1, 127), 169),
          row(2, " Frequency Mid", 0, 99, S::Number, sgn(2, 127), 170),
          row(3, " Gain Mid (db)", -12, 12, S::Db, sgn(3, 99), 171),
          row(4, " Width Middle", 0, 99, S::Number, sgn(4, 127), 172),
          row(5, " Frequency High", 0, 29, S::Number, plain(5), 173),
          row(6, " Gain High (db)", -12, 12, S::Db, sgn(6, 99), 174), balance()}},
        {{38, 39},
         {row(0, " Delay Time", 0, 50, S::Ms, plain(0), 168),
          row(1, " Feedback", -99, 99, S::Percent, sgn(3, 99), 169),
          row(2, " Mod Speed (Hz)", 0, 99, S::Number, plain(1), 170),
          row(3, " Mod Depth", 0, 99, S::Number, sgn(2, 127), 171),
          row(4, " Delay Time", 0, 225, S::TwiceMs, plain(4), 172, only({38})),
          row(4, " Delay Time", 0, 225, S::Ms, plain(4), 172, only({39})),
          row(5, " Feedback", -99, 99, S::Percent, sgn(5, 99), 173), balance()}},
        {{40, 41},
         {row(0, " Delay Time", 0, 500, S::Ms, word(0, 1), 168),
          row(1, " Feedback", -99, 99, S::Percent, sgn(2, 127), 169),
          row(2, " High Dump (%)", 0, 99, S::Percent, plain(3), 170),
          row(3, " FX Balance", 0, 100, S::DryWet, X, 175, only({40})),
          row(3, " FX Balance Dly", 0, 100, S::DryWet, X, 175, only({41})),
          row(4, " Reverb Time (s)", 0, 97, S::Seconds, sgn(4, 127), 171, only({40})),
          row(4, " Reverb Time (s)", 0, 47, S::Seconds, sgn(4, 127), 171, only({41})),
          row(5, " Pre Delay", 0, 150, S::Ms, sgn(7, 150), 172),
          row(6, " High Dump (%)", 0, 99, S::Percent, sgn(6, 99), 173), balance()}},
        {{42},
         {row(0, " Delay Time", 0, 500, S::Ms, word(0, 1), 168),
          row(1, " Feedback", -99, 99, S::Percent, sgn(2, 127), 169),
          row(2, " High Dump (%)", 0, 99, S::Percent, plain(3), 170),
          row(3, " FX Balance Dly", 0, 100, S::DryWet, X, 175),
          row(4, " Mod Speed (Hz)", 0, 216, S::Speed, plain(5), 171),
          row(5, " Mod Depth", 0, 99, S::Number, sgn(4, 127), 172),
          row(6, " Wave Form", 0, 1, S::TriSin, sgn(6, 99), 173),
          row(7, " FX Balance Chr", 0, 100, S::DryWet, B, 176)}},
        {{43, 46},
         {row(0, " Delay Time", 0, 500, S::Ms, word(0, 1), 168),
          row(1, " Feedback", -99, 99, S::Percent, sgn(2, 127), 169),
          row(2, " High Dump (%)", 0, 99, S::Percent, plain(3), 170),
          row(3, " FX Balance", 0, 100, S::DryWet, X, 175),
          row(4, " Mod Speed (Hz)", 0, 216, S::Speed, plain(5), 171),
          row(5, " Mod Depth", 0, 99, S::Number, sgn(4, 127), 172),
          // Type 43's own p6 is always 4; its feedback lives in p7.
          row(6, " Feedback", -99, 99, S::Percent, sgn(7, 150), 173, only({43})),
          row(6, " Feedback", -99, 99, S::Percent, sgn(6, 99), 173, only({46})), balance(176)}},
        {{44, 45},
         {row(0, " Delay Time", 0, 500, S::Ms, word(0, 1), 168),
          row(1, " Feedback", -99, 99, S::Percent, sgn(2, 127), 169),
          row(3, " FX Balance", 0, 100, S::DryWet, X, 175),
          row(4, " Drive", 0, 111, S::Number, plain(3), 170),
          row(5, " Hot Spot", 1, 99, S::Number, sgn(4, 127), 171),
          row(6, " Resonance", 0, 99, S::Number, plain(5), 172),
          row(7, " Distortion", 1, 99, S::Number, plain(6), 173)}},
        {{47},
         {row(0, " Delay Time", 0, 500, S::Ms, word(0, 1), 168),
          row(1, " Feedback", -99, 99, S::Percent, sgn(2, 127), 169),
          row(3, " FX Balance", 0, 100, S::DryWet, X, 175),
          row(4, " Acceleration", 1, 15, S::Number, plain(3), 170),
          row(5, " Speed Slow", 1, 99, S::Number, sgn(4, 127), 171),
          row(6, " Speed Fast", 1, 99, S::Number, plain(5), 172), balance(176)}},
    };
}

// Indexed by type number, so the order matters; the number inside the text is only part of the
// name.
const char* const kTypeNames[kX3EffectTypeCount] = {"0 No Effect",
                                                    "1 Hall",
                                                    "2 Ensemble Hall",
                                                    "3 Concert Hall",
                                                    "4 Room",
                                                    "5 Large Room",
                                                    "6 Live Stage",
                                                    "7 Wet Plate",
                                                    "8 Dry Plate",
                                                    "9 Spring Rev",
                                                    "10 Early Reflect 1",
                                                    "11 Early Reflect 2",
                                                    "12 Early Reflect 3",
                                                    "13 Stereo Delay",
                                                    "14 Cross Delay",
                                                    "15 Dual Delay",
                                                    "16 Multi-Tap 1",
                                                    "17 Multi-Tap 2",
                                                    "18 Multi-Tap 3",
                                                    "19 Chorus 1",
                                                    "20 Chorus 2",
                                                    "21 Quad Chorus",
                                                    "22 Xover Chorus",
                                                    "23 Harmonic Chorus",
                                                    "24 Symphonic Ens",
                                                    "25 Flanger 1",
                                                    "26 Flanger 2",
                                                    "27 Xover Flanger",
                                                    "28 Exciter",
                                                    "29 Enhancer",
                                                    "30 Distortion",
                                                    "31 Over Drive",
                                                    "32 Phaser 1",
                                                    "33 Phaser 2",
                                                    "34 Rotary Spkr",
                                                    "35 Auto Pan",
                                                    "36 Tremolo",
                                                    "37 Parametric EQ",
                                                    "38 Chorus/Delay",
                                                    "39 Flanger/Delay",
                                                    "40 Delay/Hall",
                                                    "41 Delay/Room",
                                                    "42 Delay/Chorus",
                                                    "43 Delay/Flanger",
                                                    "44 Delay/Distor",
                                                    "45 Delay/OverDr",
                                                    "46 Delay/Phaser",
                                                    "47 Delay/RotSpkr"};

// p0..p7 that each type loads.
const quint8 kDefaults[kX3EffectTypeCount][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},         {21, 0, 31, 60, 62, 0, 255, 253}, {29, 0, 32, 15, 23, 0, 253, 255},
    {31, 0, 41, 80, 46, 0, 252, 254}, {11, 0, 36, 8, 68, 0, 2, 1},      {22, 0, 32, 25, 51, 0, 2, 255},
    {20, 0, 36, 12, 81, 0, 252, 251}, {29, 0, 7, 59, 51, 0, 0, 252},    {26, 0, 5, 30, 47, 0, 2, 2},
    {0, 0, 9, 25, 30, 0, 2, 252},     {12, 0, 0, 0, 0, 0, 252, 252},    {8, 30, 0, 0, 0, 0, 0, 1},
    {20, 90, 0, 0, 0, 0, 0, 0},       {185, 0, 216, 10, 114, 1, 0, 0},  {190, 0, 40, 10, 124, 1, 0, 0},
    {20, 0, 0, 0, 40, 0, 0, 0},       {175, 0, 94, 1, 30, 0, 0, 0},     {200, 0, 144, 1, 0, 0, 0, 0},
    {250, 0, 244, 1, 20, 0, 0, 0},    {99, 10, 3, 0, 3, 0, 4, 4},       {84, 13, 1, 0, 2, 0, 4, 3},
    {24, 12, 30, 50, 245, 0, 0, 0},   {2, 24, 16, 99, 245, 0, 0, 0},    {4, 0, 12, 0, 36, 99, 3, 0},
    {92, 0, 0, 0, 0, 0, 0, 0},        {5, 50, 20, 80, 0, 0, 0, 0},      {24, 99, 42, 36, 0, 0, 0, 0},
    {1, 60, 22, 80, 0, 0, 0, 0},      {60, 1, 0, 0, 0, 0, 3, 3},        {28, 3, 85, 25, 0, 0, 0, 0},
    {107, 99, 7, 6, 0, 0, 0, 0},      {85, 70, 63, 8, 0, 0, 0, 0},      {90, 7, 3, 96, 98, 0, 0, 0},
    {90, 7, 0, 90, 96, 0, 0, 0},      {2, 12, 25, 69, 0, 0, 0, 0},      {96, 6, 3, 96, 0, 0, 0, 0},
    {99, 108, 1, 157, 0, 0, 0, 0},    {15, 6, 50, 6, 50, 12, 6, 0},     {24, 12, 75, 24, 60, 16, 0, 0},
    {1, 4, 99, 80, 150, 30, 0, 0},    {30, 0, 0, 0, 28, 0, 34, 68},     {20, 0, 0, 0, 9, 0, 28, 0},
    {220, 0, 15, 50, 99, 12, 1, 0},   {144, 1, 20, 60, 96, 6, 4, 181},  {250, 0, 40, 105, 99, 7, 10, 0},
    {94, 1, 50, 65, 90, 63, 20, 0},   {44, 1, 15, 60, 90, 22, 99, 0},   {24, 1, 15, 10, 25, 69, 0, 0}};

// Which dynamic modulation caption each type shows (index into kDynamicModulationCaptions).
const int kDynamicModulation[kX3EffectTypeCount] = {0, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
                                                    4, 4, 4, 4, 4, 1, 1, 1, 4, 1, 1, 1, 4, 4, 2, 2,
                                                    1, 1, 0, 4, 4, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4};

// Type 43 writes 4 into its p6 whatever its slots hold.
constexpr int kFixedByteType = 43, kFixedByteIndex = 6, kFixedByteValue = 4;
// Types whose extra slot takes both head bytes of FX2's pair (the other one holding 100).
constexpr int kBothHeadBytesTypes[] = {44, 45};
// Written to the balance position of headBytes while the extra slot fills the other byte.
constexpr int kFullHeadByte = 100;

// Builds the table in two passes: first the per-type data that needs no slots, then the slots from
// the family rows. A slot without a row keeps its default spec.
std::array<X3EffectTypeSpec, kX3EffectTypeCount> buildCatalogue() {
    std::array<X3EffectTypeSpec, kX3EffectTypeCount> catalogue{};
    for (int type = 0; type < kX3EffectTypeCount; ++type) {
        X3EffectTypeSpec& spec = catalogue[std::size_t(type)];
        spec.name = kTypeNames[type];
        std::copy(std::begin(kDefaults[type]), std::end(kDefaults[type]), spec.defaults.begin());
        spec.fixed.fill(0);
        spec.dynamicModulation = kDynamicModulation[type];
    }
    // No row of type 43 is stored in p6, so this byte survives the encoder's slot loop, which
    // starts from the fixed bytes.
    catalogue[kFixedByteType].fixed[kFixedByteIndex] = kFixedByteValue;
    for (int type : kBothHeadBytesTypes)
        catalogue[std::size_t(type)].extraFillsBothHeadBytes = true;
    // No effect keeps the balance its head bytes carry, in a slot that is never shown.
    catalogue[0].slotSpecs[7] = {true, false, "", 0, 100, S::DryWet, St::Balance, 0, 0, 0, 175};
    for (const Family& family : families()) {
        for (int type : family.types) {
            for (const Row& r : family.rows) {
                // A mask of 0 lets the row through for the whole family; otherwise the type's own
                // bit must be set.
                if (r.types != 0 && !(r.types & (quint64(1) << type))) continue;
                // The leading pair marks the slot as listed, meaning it has a range and is stored,
                // and as shown, meaning it has a caption and text. For family rows both hold; slot
                // 7 of type 0 is listed but not shown.
                catalogue[std::size_t(type)].slotSpecs[std::size_t(r.slot)] = {
                    true,    true,  r.caption, r.minimum,   r.maximum, r.text,
                    r.store, r.low, r.high,    r.threshold, r.number};
            }
        }
    }
    return catalogue;
}

// The cast matters where char is signed: byte 0xFD must arrive as 253, not -3, because the
// thresholds in readParameter compare against 0 to 255.
int effectBlockByteAt(const QByteArray& bytes, int index) {
    return quint8(bytes.at(index));
}

// A slot's value from the parameter bytes by its reading rule; nothing for the head-byte slots.
std::optional<int> readParameter(const X3EffectSlotSpec& spec, const std::array<int, 8>& p) {
    switch (spec.store) {
    case St::Plain:
        return p[std::size_t(spec.low)];
    case St::Word:
        // Type 13 loads 114 and 1 into p4 and p5, which gives 114 + 256 = 370 ms for the right
        // delay.
        return p[std::size_t(spec.low)] + 256 * p[std::size_t(spec.high)];
    case St::Signed: {
        const int b = p[std::size_t(spec.low)];
        // With threshold 127 the byte 216 becomes -40, while 99 stays 99. The encoder's final mask
        // to 8 bits undoes this.
        return b > spec.threshold ? b - 256 : b;
    }
    case St::PlusTwo: {
        const int b = p[std::size_t(spec.low)];
        // The byte is made signed before the 2 is taken off: 3 gives 1, and 0 gives -2, which the
        // later clip raises to the slot's minimum.
        return (b > 127 ? b - 256 : b) - 2;
    }
    // Those bytes are not in p, so the empty result tells readParameters to leave the slot for the
    // decoder's head-byte pass.
    case St::Extra:
    case St::Balance:
        break;
    }
    return std::nullopt;
}

// Clips to the range now held by the slot, not the one in the catalogue, so SetEffectSlotRanges
// has to run before values for a new type are stored.
void setSlotValue(X3EffectSlot& slot, int value) {
    slot.value = X3ClipToRange(value, slot.minimum, slot.maximum);
}

// Fills the slots that p0..p7 can supply, using the layout of processor.type. Head-byte slots and
// unlisted slots keep what they held, so the type and the ranges must be set beforehand.
void readParameters(X3EffectProcessor& processor, const std::array<int, 8>& p) {
    const X3EffectTypeSpec& spec = X3EffectTypeCatalogue(processor.type);
    for (int s = 0; s < kX3EffectSlotCount; ++s) {
        const X3EffectSlotSpec& slot = spec.slotSpecs[std::size_t(s)];
        if (!slot.listed) continue;
        if (const std::optional<int> value = readParameter(slot, p))
            setSlotValue(processor.slot[std::size_t(s)], *value);
    }
}

// The head bytes of a processor: its extra byte (X) and its balance byte (B).
struct HeadBytes {
    // Both fields are offsets into the block, not the bytes themselves.
    int extra;
    int balance;
};
HeadBytes headBytes(int fx, const X3EffectTypeSpec& spec) {
    if (fx == 0) return {X3EffectBlockOffset::Fx1Extra, X3EffectBlockOffset::Fx1Balance};
    // For types 44 and 45 on FX2 the two places trade roles: the extra slot lives at the balance
    // offset and the constant 100 goes to the extra offset. Decoder and encoder both ask here, so
    // they agree on the swap.
    if (spec.extraFillsBothHeadBytes) return {X3EffectBlockOffset::Fx2Balance, X3EffectBlockOffset::Fx2Extra};
    return {X3EffectBlockOffset::Fx2Extra, X3EffectBlockOffset::Fx2Balance};
}

// Turns a stored split byte into a slider position. The scale runs backwards: byte 1 is the
// slider's maximum, and kX3MixSplitMaximum gives 1. Byte 0 and kX3MixSplitMaximum + 1 both mean
// position 0, and larger bytes are clipped to it.
int mixSplitFromByte(int byte) {
    return byte == 0 ? 0 : X3ClipToRange(kX3MixSplitMaximum + 1 - byte, 0, kX3MixSplitMaximum);
}

} // namespace

// The static is built at the first call and shared from then on, so the returned reference stays
// valid until the program's statics are destroyed.
const X3EffectTypeSpec& X3EffectTypeCatalogue(int type) {
    static const std::array<X3EffectTypeSpec, kX3EffectTypeCount> catalogue = buildCatalogue();
    // An unknown type falls back to type 0. X3SelectEffectType behaves differently: it clips, so
    // there 200 becomes 47.
    return catalogue[std::size_t(type >= 0 && type < kX3EffectTypeCount ? type : 0)];
}

const QString& X3EffectDynamicModulationCaption(int type) {
    static const QString captions[] = {
        QStringLiteral("Dynamic Modulation      "),
        QStringLiteral("Dynamic Modulation - Modul Speed      "),
        QStringLiteral("Dynamic Modulation - Hot Spot      "),
        QStringLiteral("Dynamic Modulation - Freq Middle      "),
        QStringLiteral("Dynamic Modulation - FX Balance      "),
    };
    // The order of the captions must match the numbers in kDynamicModulation; type 37, for
    // example, holds 3 and gets the middle frequency. Going through the catalogue keeps an unknown
    // type inside the array.
    return captions[X3EffectTypeCatalogue(type).dynamicModulation];
}

const QStringList& X3EffectModSourceNames() {
    static const QStringList names{"NONE",   "JS(+Y)",   "JS(-Y)",   "AFTH",   "PEDAL1", "PEDAL2", "VDA-EG",
                                   "SLIDER", "S+JS(+Y)", "S+JS(-Y)", "S+AFTH", "S+PDL1", "S+PDL2", "S+VDA"};
    return names;
}

// Accepts the ends in either order. std::clamp requires its low bound not to exceed its high
// bound, and Tremolo's wave form arrives as 1 to 0.
int X3ClipToRange(int value, int minimum, int maximum) {
    return std::clamp(value, std::min(minimum, maximum), std::max(minimum, maximum));
}

// Changes visibility only. Values, ranges and numbers stay, so on its own this does not switch a
// processor to another type.
void ShowEffectTypeSlots(X3EffectProcessor& processor, int type) {
    const X3EffectTypeSpec& spec = X3EffectTypeCatalogue(type);
    for (int s = 0; s < kX3EffectSlotCount; ++s)
        processor.slot[std::size_t(s)].shown = spec.slotSpecs[std::size_t(s)].shown;
}

// Hidden slots keep their previous caption, so look at shown before using one.
void SetEffectSlotNames(X3EffectProcessor& processor, int type) {
    const X3EffectTypeSpec& spec = X3EffectTypeCatalogue(type);
    for (int s = 0; s < kX3EffectSlotCount; ++s)
        if (spec.slotSpecs[std::size_t(s)].shown)
            processor.slot[std::size_t(s)].caption =
                QString::fromLatin1(spec.slotSpecs[std::size_t(s)].caption);
}

// Sets the ranges of the listed slots and leaves the others untouched; X3SelectEffectType has
// reset those to 0 beforehand.
void SetEffectSlotRanges(X3EffectProcessor& processor, int type) {
    const X3EffectTypeSpec& spec = X3EffectTypeCatalogue(type);
    for (int s = 0; s < kX3EffectSlotCount; ++s) {
        const X3EffectSlotSpec& slotSpec = spec.slotSpecs[std::size_t(s)];
        if (!slotSpec.listed) continue;
        X3EffectSlot& slot = processor.slot[std::size_t(s)];
        slot.minimum = slotSpec.minimum;
        slot.maximum = slotSpec.maximum;
        // Stores the slot's own value again so that it is clipped to the new range: a 97 kept
        // under a maximum of 47 becomes 47.
        setSlotValue(slot, slot.value);
    }
}

// Gives the listed slots their parameter numbers, including the hidden balance of type 0. The
// first processor (fx 0) uses the catalogue numbers as they are and the second has ProcessorStep
// added; unlisted slots keep their old number.
void X3AssignEffectParameterNumbers(X3EffectProcessor& processor, int fx, int type) {
    const X3EffectTypeSpec& spec = X3EffectTypeCatalogue(type);
    const int shift = X3EffectParameterMap::ProcessorStep * fx;
    for (int s = 0; s < kX3EffectSlotCount; ++s)
        if (spec.slotSpecs[std::size_t(s)].listed)
            processor.slot[std::size_t(s)].number = spec.slotSpecs[std::size_t(s)].number + shift;
    processor.modAmountNumber = X3EffectParameterMap::ModAmount + shift;
}

// Reads the type's default bytes as if they came from a block. Balance and extra slots are not
// among p0..p7, so they keep their current values.
void LoadEffectTypeDefaults(X3EffectProcessor& processor, int type) {
    const X3EffectTypeSpec& spec = X3EffectTypeCatalogue(type);
    std::array<int, 8> p{};
    std::copy(spec.defaults.begin(), spec.defaults.end(), p.begin());
    // The bytes belong to the type argument but are read by the layout of processor.type, and
    // clipped to the ranges in the slots. X3SelectEffectType must therefore have run with the same
    // type.
    readParameters(processor, p);
}

// Switches a processor to a type and resets its slots to their minimum, not to the type's default
// bytes; LoadEffectTypeDefaults or a decode supplies real values afterwards. It leaves
// previousType, the modulation source and the modulation amount alone.
void X3SelectEffectType(X3EffectProcessor& processor, int fx, int type) {
    // Clipped before it is stored, because processor.type later indexes the catalogue and is
    // written to the block.
    type = X3ClipToRange(type, 0, kX3EffectTypeCount - 1);
    processor.type = type;
    const X3EffectTypeSpec& spec = X3EffectTypeCatalogue(type);
    for (int s = 0; s < kX3EffectSlotCount; ++s) {
        X3EffectSlot& slot = processor.slot[std::size_t(s)];
        const X3EffectSlotSpec& slotSpec = spec.slotSpecs[std::size_t(s)];
        // Slots the new type does not list stay at this empty range with value 0, so nothing of
        // the previous type remains in them.
        slot.minimum = slot.maximum = 0;
        // Uses the row's first end even when the range is reversed, so Tremolo's wave form starts
        // at 1. The value is set directly, as the range is still 0 to 0 and a clip would lose it.
        slot.value = slotSpec.listed ? slotSpec.minimum : 0;
    }
    ShowEffectTypeSlots(processor, type);
    SetEffectSlotNames(processor, type);
    X3AssignEffectParameterNumbers(processor, fx, type);
    // Comes after the reset above, which would otherwise wipe the ranges set here. The values
    // already lie inside them, so the clip changes nothing.
    SetEffectSlotRanges(processor, type);
}

// Gives the text for a slot value by the type's text rule. A slot number outside 0 to 7 or a slot
// that is not shown gives an empty string. The value is not clipped, so pass one within the slot's
// range.
QString FormatEffectSlotValue(int type, int slot, int value, const X3NameTables& names) {
    if (slot < 0 || slot >= kX3EffectSlotCount) return {};
    const X3EffectSlotSpec& spec = X3EffectTypeCatalogue(type).slotSpecs[std::size_t(slot)];
    if (!spec.shown) return {};
    switch (spec.text) {
    case S::Number:
        return QString::number(value);
    case S::Seconds: {
        // The value counts tenths of a second from 0.2: 0 gives "02" and then "0.2", 97 gives
        // "9.9". The padding supplies the digit before the point.
        const QString digits = QString::number(value + 2).rightJustified(2, QLatin1Char('0'));
        return digits.left(digits.size() - 1) + QLatin1Char('.') + digits.right(1);
    }
    case S::Ms:
        return QString::number(value) + QStringLiteral(" ms");
    case S::MsTimes10Plus100:
        // The range 0 to 70 covers 100 to 800 ms in steps of 10.
        return QString::number(value * 10 + 100) + QStringLiteral(" ms");
    case S::TwiceMs:
        return QString::number(value * 2) + QStringLiteral(" ms");
    case S::Percent:
        return QString::number(value) + QStringLiteral(" %");
    case S::Db:
        return QString::number(value) + QStringLiteral(" dB");
    case S::TriSin:
        // The meaning of the value is the same for types with a reversed range: 1 is TRI and 0 is
        // SIN. Only the slider end at which it sits differs.
        return value != 0 ? QStringLiteral("TRI") : QStringLiteral("SIN");
    case S::Speed:
        return names.X3EffectModSpeedNames.value(value);
    case S::Shape:
        // Shapes run from -21 to 20, and the shift makes them list positions 0 to 41.
        return names.X3EffectModShapeNames.value(value + 21);
    case S::DryWet:
        // The number is the wet share: 30 reads as 70/30, with words in place of the two ends.
        if (value <= 0) return QStringLiteral("DRY");
        if (value == 100) return QStringLiteral("WET");
        return QString::number(100 - value) + QLatin1Char('/') + QString::number(value);
    }
    return {};
}

// The inverse of the reading half of X3RouteMix. Call it after a slider moves so the settings
// follow the model; for a placement above 3 the stored bytes stay as they are.
void X3MixValuesFromSliders(const X3EffectSlots& model, X3EffectSettings& settings) {
    if (settings.Placement < 3) {
        // Position 0 is written as kX3MixSplitMaximum + 1, and the maximum as 1.
        settings.MixValues = {kX3MixSplitMaximum + 1 - model.mix[0], kX3MixSplitMaximum + 1 - model.mix[1]};
    } else if (settings.Placement == 3) {
        // Two levels share a byte, the first in the upper four bits: 9 and 5 give 9 * 16 + 5 =
        // 149. A second level above 15 would spill into the first.
        settings.MixValues = {model.mix[0] * 16 + model.mix[1], model.mix[2] * 16 + model.mix[3]};
    }
}

// Sets up the mix sliders for the current placement and fills them from settings.MixValues.
// Placement has to be set first, since it decides how the same two bytes are understood.
void X3RouteMix(X3EffectSlots& model, X3EffectSettings& settings) {
    const int placement = settings.Placement;
    if (placement < 3) {
        model.mixShown = {true, true, false, false};
        model.mixMaximum[0] = model.mixMaximum[1] = kX3MixSplitMaximum;
        // Only sliders 0 and 1 are in use here; the values of the hidden ones are left as they
        // were.
        model.mix[0] = mixSplitFromByte(settings.MixValues[0]);
        model.mix[1] = mixSplitFromByte(settings.MixValues[1]);
    } else if (placement == 3) {
        model.mixShown = {true, true, true, true};
        model.mixMaximum.fill(kX3MixLevelMaximum);
        // Undoes the packing: 149 gives 149 / 16 = 9 and 149 % 16 = 5. The levels are clipped
        // afterwards, as four bits can hold up to 15.
        const int levels[4] = {settings.MixValues[0] / 16, settings.MixValues[0] % 16,
                               settings.MixValues[1] / 16, settings.MixValues[1] % 16};
        for (int i = 0; i < 4; ++i)
            model.mix[std::size_t(i)] = X3ClipToRange(levels[i], 0, kX3MixLevelMaximum);
    } else {
        // No slider applies, and the early return keeps both the slider values and the stored mix
        // bytes unchanged.
        model.mixShown = {false, false, false, false};
        return;
    }
    // Writes the clipped sliders back so that settings and model agree. A split byte of 0 thus
    // becomes kX3MixSplitMaximum + 1, the other form of position 0.
    X3MixValuesFromSliders(model, settings);
}

// Placement 3 shows plain levels. For other placements position 0 is off, and the rest runs from
// left to right.
QString X3MixText(int placement, int value) {
    if (placement == 3) return QString::number(value);
    if (value == 0) return QStringLiteral("OFF");
    if (value == 1) return QStringLiteral("LEFT");
    if (value == kX3MixSplitMaximum) return QStringLiteral("RIGHT");
    // The two shares always add up to kX3MixSplitMaximum - 1: each step to the right moves one
    // from the first to the second.
    return QString::number(kX3MixSplitMaximum - value) + QLatin1Char('/') + QString::number(value - 1);
}

// Captions 2 and 3 of the split list exist for a complete set of four, though X3RouteMix hides
// those sliders for placements below 3. An index outside 0 to 3 gives an empty string.
QString X3MixCaption(int placement, int index) {
    static const QString split[] = {QStringLiteral(" Mix 3"), QStringLiteral(" Mix 4"),
                                    QStringLiteral(" FX2 L"), QStringLiteral(" FX2 R")};
    static const QString levels[] = {QStringLiteral(" FX1 L"), QStringLiteral(" FX1 R"),
                                     QStringLiteral(" FX2 L"), QStringLiteral(" FX2 R")};
    if (index < 0 || index > 3) return {};
    return placement == 3 ? levels[index] : split[index];
}

// Fills model and settings from a block, clipping slot and modulation values that lie outside
// their ranges. Encoding the result may therefore give bytes that differ from the input.
bool X3DecodeEffectBlock(const QByteArray& block, X3EffectSlots& model, X3EffectSettings& settings) {
    // Checked before anything is written, so a block of the wrong length leaves both outputs
    // unchanged, and the fixed offsets below stay inside the array.
    if (block.size() != X3EffectBlock::Length) return false;
    namespace O = X3EffectBlockOffset;
    const int flags = effectBlockByteAt(block, O::Flags);
    // Each processor has a pair of bits, which the encoder sets together; the lower bit of the
    // pair decides here.
    settings.FxOn = {flags & 1, (flags >> 2) & 1};
    // The upper four bits hold the placement, and the remainder keeps a larger number within the
    // known placements.
    settings.Placement = flags / 16 % kX3PlacementCount;
    for (int fx = 0; fx < 2; ++fx) {
        X3EffectProcessor& processor = model.fx[std::size_t(fx)];
        // Must come before the parameters are read: it sets the layout and the ranges they are
        // clipped to, and resets the slots, so running it later would lose decoded values.
        X3SelectEffectType(processor, fx, effectBlockByteAt(block, O::Type + fx));
        processor.previousType = processor.type;
        settings.FxType[std::size_t(fx)] = processor.type;
    }
    for (int fx = 0; fx < 2; ++fx) {
        X3EffectProcessor& processor = model.fx[std::size_t(fx)];
        std::array<int, 8> p{};
        for (int i = 0; i < 8; ++i)
            p[std::size_t(i)] = effectBlockByteAt(block, O::Parameters[fx] + i);
        readParameters(processor, p);
        processor.modSource = X3ClipToRange(effectBlockByteAt(block, O::ModSource[fx]), 0, kX3EffectModSourceCount - 1);
        const int amount = effectBlockByteAt(block, O::ModAmount[fx]);
        // The same signed reading as in the slots, with threshold 99: 246 becomes -10. The clip
        // then handles bytes that fall outside the limits.
        processor.modAmount = X3ClipToRange(amount > 99 ? amount - 256 : amount, -kX3EffectModAmountLimit,
                                            kX3EffectModAmountLimit);
    }
    for (int fx = 0; fx < 2; ++fx) {
        X3EffectProcessor& processor = model.fx[std::size_t(fx)];
        const X3EffectTypeSpec& spec = X3EffectTypeCatalogue(processor.type);
        // The head bytes sit outside the parameter bytes and their places depend on the selected
        // type, so they are read in a pass of their own.
        const HeadBytes head = headBytes(fx, spec);
        for (int s = 0; s < kX3EffectSlotCount; ++s) {
            const X3EffectSlotSpec& slotSpec = spec.slotSpecs[std::size_t(s)];
            if (!slotSpec.listed) continue;
            if (slotSpec.store == St::Extra)
                setSlotValue(processor.slot[std::size_t(s)], effectBlockByteAt(block, head.extra));
            if (slotSpec.store == St::Balance)
                setSlotValue(processor.slot[std::size_t(s)], effectBlockByteAt(block, head.balance));
        }
    }
    // Stored raw first, since X3RouteMix takes its input from the settings and then replaces it
    // with the clipped form.
    settings.MixValues = {effectBlockByteAt(block, O::Mix), effectBlockByteAt(block, O::Mix + 1)};
    X3RouteMix(model, settings);
    return true;
}

// Builds a block from the model and settings without changing either. The type bytes come from the
// model, not from settings.FxType. Values are collected as int and cut to bytes at the end, and
// they are not clipped here, so they should already be in range.
QByteArray X3EncodeEffectBlock(const X3EffectSlots& model, const X3EffectSettings& settings) {
    namespace O = X3EffectBlockOffset;
    std::array<int, X3EffectBlock::Length> b{};
    for (int fx = 0; fx < 2; ++fx)
        b[std::size_t(O::Type + fx)] = model.fx[std::size_t(fx)].type;
    // Both head bytes start with slot 7, so a type without an extra slot carries its balance in
    // both. This has to precede the slot loop, which puts the extra value over one of them; for
    // types 44 and 45, whose slot 7 is not a balance, it replaces both.
    b[O::Fx1Extra] = b[O::Fx1Balance] = model.fx[0].slot[7].value;
    b[O::Fx2Balance] = b[O::Fx2Extra] = model.fx[1].slot[7].value;
    // A processor that is on sets both bits of its pair, 3 or 12. Placement 3 with both on gives
    // 48 + 3 + 12 = 63. FxOn has to be 0 or 1, as another number would reach into neighbouring
    // bits.
    b[O::Flags] = settings.Placement * 16 + settings.FxOn[0] * 3 + settings.FxOn[1] * 12;
    b[O::Mix] = settings.MixValues[0];
    b[O::Mix + 1] = settings.MixValues[1];
    for (int fx = 0; fx < 2; ++fx) {
        const X3EffectProcessor& processor = model.fx[std::size_t(fx)];
        const X3EffectTypeSpec& spec = X3EffectTypeCatalogue(processor.type);
        std::array<int, 8> p{};
        // Starts from the type's fixed bytes, so those that no slot claims are written as 0, or as
        // 4 for p6 of type 43.
        std::copy(spec.fixed.begin(), spec.fixed.end(), p.begin());
        const HeadBytes head = headBytes(fx, spec);
        for (int s = 0; s < kX3EffectSlotCount; ++s) {
            const X3EffectSlotSpec& slotSpec = spec.slotSpecs[std::size_t(s)];
            if (!slotSpec.listed) continue;
            const int value = processor.slot[std::size_t(s)].value;
            switch (slotSpec.store) {
            case St::Plain:
            case St::Signed:
                // Signed needs no case of its own, because the mask at the end turns -40 into 216,
                // the byte readParameter turns back into -40.
                p[std::size_t(slotSpec.low)] = value;
                break;
            case St::Word:
                // A delay of 500 is stored as 244 and 1, since 244 + 256 = 500. The split expects
                // a value that is not negative.
                p[std::size_t(slotSpec.low)] = value % 256;
                p[std::size_t(slotSpec.high)] = value / 256;
                break;
            case St::PlusTwo:
                p[std::size_t(slotSpec.low)] = value + 2;
                break;
            case St::Extra:
                b[std::size_t(head.extra)] = value;
                // Types 44 and 45 have no balance slot, so nothing later in the loop overwrites
                // this byte.
                if (spec.extraFillsBothHeadBytes) b[std::size_t(head.balance)] = kFullHeadByte;
                break;
            case St::Balance:
                b[std::size_t(head.balance)] = value;
                break;
            }
        }
        // Copied only after the slot loop, when words and fixed bytes are complete in p.
        for (int i = 0; i < 8; ++i)
            b[std::size_t(O::Parameters[fx] + i)] = p[std::size_t(i)];
        b[std::size_t(O::ModSource[fx])] = processor.modSource;
        b[std::size_t(O::ModAmount[fx])] = processor.modAmount;
    }
    QByteArray block(X3EffectBlock::Length, '\0');
    // Keeps the low 8 bits of each value, which stores negative numbers in the form the decoder
    // expects: -3 becomes 253.
    for (int i = 0; i < X3EffectBlock::Length; ++i)
        block[i] = char(b[std::size_t(i)] & 0xFF);
    return block;
}

} // namespace halvane
