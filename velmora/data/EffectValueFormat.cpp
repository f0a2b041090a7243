/*
 * Turns an effect slot's value into its label text in two steps. effectValueFormat finds the
 * format from the effect type, slot and effect number, using a table with one row per run of
 * types; formatEffectValue then writes the value in that format, by arithmetic or from a name
 * list. effectValueText joins the two and falls back to the plain number when no format is found.
 * An empty result from the second step means that a name list has no entry for the value, which is
 * a different case from a missing format.
 */
#include "velmora/data/EffectValueFormat.h"

#include <array>

namespace velmora {

namespace {

// Shortens the many conversions below; negative values keep their minus.
QString number(int v) {
    return QString::number(v);
}

// The entry of `names` for `v`, counting from `first`; none past either end.
std::optional<QString> lookup(const QStringList& names, int first, int v) {
    // With `first` -10, the value -9 gives index 1. Checking the index rather than the value lets
    // one test serve lists that start at -10, 0, 1 or -21.
    const int index = v - first;
    if (index < 0 || index >= names.size()) return std::nullopt;
    return names[index];
}

const QStringList& signedDryWetNames() {
    // Read with `first` -10, so the 21 entries cover -10 .. 10 and the value 0 lands on index 10,
    // "+DRY". Adding or removing an entry shifts the meaning of the values after it.
    static const QStringList names{"-WET", "-1/9", "-2/8", "-3/7", "-4/6", "-5/5", "-6/4",
                                   "-7/3", "-8/2", "-9/1", "+DRY", "+9/1", "+8/2", "+7/3",
                                   "+6/4", "+5/5", "+4/6", "+3/7", "+2/8", "+1/9", "+WET"};
    return names;
}

const QStringList& eqFrequency30Names() {
    // The position is the slot value itself: 0 reads "20 Hz" and 17 reads "1 kHz". The spacing
    // before the unit differs from the 19-entry list, so the two cannot share texts.
    static const QStringList names{"20 Hz",   "25 Hz",   "32 Hz",   "40 Hz",   "50 Hz",   "64 Hz",
                                   "80 Hz",   "100Hz",   "125Hz",   "160Hz",   "200Hz",   "250Hz",
                                   "320Hz",   "400Hz",   "500Hz",   "640Hz",   "800Hz",   "1 kHz",
                                   "1.25kHz", "1.60kHz", "2.00kHz", "2.5kHz",  "3.2kHz",  "4.0kHz",
                                   "5.0kHz",  "6.4kHz",  "8.0kHz",  "10.0kHz", "12.5kHz", "15.0kHz"};
    return names;
}

const QStringList& eqFrequency19Names() {
    static const QStringList names{"160 Hz",  "200 Hz",  "250 Hz",  "320 Hz",  "400 Hz",
                                   "500 Hz",  "640 Hz",  "800 Hz",  "1 kHz",   "1.25 kHz",
                                   "1.6 kHz", "2.0 kHz", "2.5 kHz", "3.2 kHz", "4.0 kHz",
                                   "5.0 kHz", "6.4 kHz", "8.0 kHz", "10.0 kHz"};
    return names;
}

// Slots 4 and 5 spell the unit of the slow speeds, 1 .. 32, in lower case.
constexpr int LastLowerCaseSpeed = 32;
// Value 1 is entry 0 of the speed list, so a speed of 0 has no text.
constexpr int FirstSpeed = 1;

// The formats of slots 0 .. 8 per run of types; None where a type does not show the slot.
enum class F {
    None,
    P,
    Ms,
    Db,
    Dbs,
    Pc,
    W100,
    W10,
    W11,
    SW,
    EQ30,
    EQ19,
    MN,
    Sp,
    Ra,
    Sh,
};
// Both type bounds are inclusive, and the position in `formats` is the slot number.
struct FormatRow {
    int firstType, lastType;
    std::array<F, 9> formats;
};
using enum F;
// The rows cover types 1 .. 55 without gaps or overlaps, so at most one row matches a type. Type 0
// has no row and therefore no format. A new row must keep the runs disjoint, because the search
// stops at the first match.
constexpr FormatRow FormatTable[] = {
    {1, 9, {None, W100, Ms, Ms, P, P, Db, Db, None}},
    {10, 12, {None, W100, Ms, Ms, Db, Db, None, None, None}},
    {13, 14, {None, W100, Ms, Ms, Ms, P, None, None, None}},
    {15, 16, {None, W100, Ms, Ra, P, None, None, None, None}},
    {17, 17, {None, W11, W11, P, P, Ms, Ms, None, None}},
    {18, 20, {None, W100, Ms, Ms, P, Db, Db, None, None}},
    {21, 23, {None, Ms, Ms, Sp, P, Sh, Db, Db, None}},
    {24, 24, {None, Ms, Ms, Sp, P, EQ19, None, None, None}},
    {25, 27, {None, Ms, P, MN, P, P, Db, Db, None}},
    {28, 28, {None, W11, P, P, P, P, Db, Db, None}},
    {29, 30, {None, W10, P, P, P, P, Db, Db, None}},
    {31, 32, {None, SW, P, Sp, P, P, None, None, None}},
    {33, 33, {None, SW, P, P, Sp, Sp, None, None, None}}, // effect 2 shows slot 1 as DryWet10
    {34, 35, {None, W11, P, Sp, Dbs, Dbs, None, None, None}},
    {36, 36, {None, EQ30, Dbs, P, Dbs, P, EQ30, Db, None}},
    {37, 38, {Db, Ms, P, Sp, P, W100, Ms, P, Db}},
    {39, 40, {None, W11, Ms, P, W100, Ms, P, P, None}},
    {41, 42, {None, W11, Ms, Sp, Ms, P, P, P, None}},
    {43, 44, {None, W11, Ms, P, P, P, P, P, None}},
    {45, 45, {None, W11, Ms, Sp, P, P, P, P, None}},
    {46, 46, {None, W11, Ms, P, Sp, Sp, P, None, None}},
    {47, 47, {None, W11, Ms, Ms, P, None, None, None, None}},
    {48, 48, {None, W11, Ms, Ms, P, P, Pc, None, None}},
    {49, 49, {None, P, P, P, P, P, None, None, None}},
    {50, 53, {None, P, P, P, None, None, None, None, None}},
    {54, 55, {None, P, P, P, P, Ms, P, P, None}},
};

// P reaches the default branch and becomes the plain number. None would end there too, so
// effectValueFormat has to sort it out before calling this.
constexpr EffectValueFormat formatOf(F f) {
    switch (f) {
    case Ms:
        return EffectValueFormat::Milliseconds;
    case Db:
        return EffectValueFormat::Decibels;
    case Dbs:
        return EffectValueFormat::DecibelsShort;
    case Pc:
        return EffectValueFormat::Percent;
    case W100:
        return EffectValueFormat::DryWet100;
    case W10:
        return EffectValueFormat::DryWet10;
    case W11:
        return EffectValueFormat::DryWet11;
    case SW:
        return EffectValueFormat::SignedDryWet;
    case EQ30:
        return EffectValueFormat::EqFrequency30;
    case EQ19:
        return EffectValueFormat::EqFrequency19;
    case MN:
        return EffectValueFormat::ManualOrNumber;
    case Sp:
        return EffectValueFormat::ModSpeed;
    case Ra:
        return EffectValueFormat::Ratio;
    case Sh:
        return EffectValueFormat::LfoShape;
    default:
        return EffectValueFormat::PlainNumber;
    }
}

// The one type whose slot 1 depends on the effect number; effectValueFormat tests for it ahead of
// the table.
constexpr int RotarySpeakers = 33;

} // namespace

const QStringList& EffectModSpeedNames() {
    // The lambda runs once, on the first call, and adds the unit to the 100 bare numbers. The unit
    // must be spelled exactly "Hz", because formatEffectValue searches for that text when it
    // writes the lower-case form.
    static const QStringList names = [] {
        static constexpr const char* speeds[] = {
            "0.03",  "0.06",  "0.09",  "0.12",  "0.15",  "0.18",  "0.21",  "0.24",  "0.27",  "0.30",
            "0.33",  "0.36",  "0.39",  "0.42",  "0.45",  "0.48",  "0.51",  "0.54",  "0.57",  "0.60",
            "0.63",  "0.66",  "0.69",  "0.73",  "0.76",  "0.80",  "0.84",  "0.88",  "0.93",  "0.97",
            "1.00",  "1.07",  "1.13",  "1.18",  "1.24",  "1.31",  "1.37",  "1.44",  "1.51",  "1.59",
            "1.67",  "1.75",  "1.84",  "1.93",  "2.00",  "2.13",  "2.24",  "2.35",  "2.47",  "2.59",
            "2.72",  "2.86",  "3.00",  "3.15",  "3.31",  "3.48",  "3.65",  "3.83",  "4.00",  "4.23",
            "4.44",  "4.66",  "4.90",  "5.14",  "5.40",  "5.67",  "6.00",  "6.26",  "6.57",  "6.90",
            "7.25",  "7.61",  "8.00",  "8.39",  "8.82",  "9.26",  "9.72",  "10.21", "10.72", "11.26",
            "11.83", "12.42", "13.00", "13.70", "14.39", "15.11", "15.87", "16.67", "17.00", "18.38",
            "19.30", "20.27", "21.29", "22.36", "23.48", "24.66", "26.00", "27.00", "28.57", "30.00"};
        QStringList texts;
        for (const char* speed : speeds)
            texts.append(QString(speed) + "Hz");
        return texts;
    }();
    return names;
}

const QStringList& EffectRatioNames() {
    // The order is not by size: 0 .. 21 are the ratios up to 1, grouped by numerator, and the
    // larger ones start with "2/1" at 22. Sorting the list would change the text of stored values.
    static const QStringList names{"1/1", "1/2", "1/3", "1/4", "1/5", "1/6", "1/7", "1/8", "2/3",
                                   "2/5", "2/7", "3/4", "3/5", "3/7", "3/8", "4/5", "4/7", "5/6",
                                   "5/7", "5/8", "6/7", "7/8", "2/1", "3/1", "4/1", "5/1", "6/1",
                                   "7/1", "8/1", "3/2", "5/2", "7/2", "4/3", "5/3", "7/3", "8/3",
                                   "5/4", "7/4", "6/5", "7/5", "8/5", "7/6", "8/7"};
    return names;
}

const QStringList& EffectModShapeNames() {
    // A sine for 0 .. 20 (offset v - 10), a triangle for -1 .. -21 (offset -v - 11); the offset with
    // its sign, 0 as a blank and "0".
    static const QStringList names = [] {
        // QString::number already writes the minus of a negative offset, so a sign is added just
        // for positive ones. The blank before 0 keeps the sign column filled.
        const auto offsetText = [](int offset) {
            return offset == 0 ? QString(" 0") : (offset > 0 ? "+" : "") + QString::number(offset);
        };
        QStringList texts;
        // Starting at the lowest value puts `v` at index v + 21, which the lookup in
        // formatEffectValue relies on. For example, -1 gives the offset 1 - 11 and reads "TRI-10",
        // while 10 reads "SIN 0".
        for (int v = EffectModShapeLowest; v <= 20; ++v)
            texts.append(v >= 0 ? "SIN" + offsetText(v - 10) : "TRI" + offsetText(-v - 11));
        return texts;
    }();
    return names;
}

// `slot` matters for ModSpeed alone; the other formats ignore it.
std::optional<QString> formatEffectValue(EffectValueFormat format, int slot, int v) {
    switch (format) {
    case EffectValueFormat::PlainNumber:
        return number(v);
    case EffectValueFormat::Milliseconds:
        return number(v) + " ms";
    case EffectValueFormat::Decibels:
        return number(v) + " db";
    case EffectValueFormat::DecibelsShort:
        return number(v) + "db";
    case EffectValueFormat::Percent:
        return number(v) + " %";
    case EffectValueFormat::DryWet100:
        // Negative values read "DRY" here as well, whereas the next two formats compare with a
        // single value. A value of 35 gives "65/35".
        if (v < 1) return QString("DRY");
        if (v == 100) return QString("WET");
        return number(100 - v) + "/" + number(v);
    case EffectValueFormat::DryWet10:
        if (v == 0) return QString("DRY");
        if (v == 10) return QString("WET");
        return number(10 - v) + "/" + number(v);
    case EffectValueFormat::DryWet11:
        // This scale starts at 1 instead of 0, so the wet part is v - 1: the value 4 gives "7/3",
        // the text DryWet10 gives for 3.
        if (v == 1) return QString("DRY");
        if (v == 11) return QString("WET");
        return number(11 - v) + "/" + number(v - 1);
    case EffectValueFormat::SignedDryWet:
        return lookup(signedDryWetNames(), -10, v);
    case EffectValueFormat::EqFrequency30:
        return lookup(eqFrequency30Names(), 0, v);
    case EffectValueFormat::EqFrequency19:
        return lookup(eqFrequency19Names(), 0, v);
    case EffectValueFormat::ManualOrNumber:
        return v == 0 ? QString("MNL") : number(v);
    case EffectValueFormat::ModSpeed: {
        auto text = lookup(EffectModSpeedNames(), FirstSpeed, v);
        // lookup returned its own copy, so the replacement leaves the shared list unchanged. The
        // test of `text` comes first because a value outside 1 .. 100 has nothing to edit. On slot
        // 4 the value 32 reads "1.07hz" and 33 reads "1.13Hz".
        if (text && (slot == 4 || slot == 5) && v <= LastLowerCaseSpeed) text->replace("Hz", "hz");
        return text;
    }
    case EffectValueFormat::Ratio:
        return lookup(EffectRatioNames(), 0, v);
    case EffectValueFormat::LfoShape:
        return lookup(EffectModShapeNames(), EffectModShapeLowest, v);
    }
    // Each enumerator returns inside the switch, so this is reached just for a number that is none
    // of them.
    return std::nullopt;
}

std::optional<EffectValueFormat> effectValueFormat(int type, int slot, int effect) {
    // Keeps the index into the nine formats of a row within bounds. Slots 9 and up leave here and
    // get the plain number from effectValueText.
    if (slot < 0 || slot > 8) return std::nullopt;
    // Has to come before the search, since the table row for this type would give SignedDryWet.
    if (type == RotarySpeakers && slot == 1 && effect == 2) return EffectValueFormat::DryWet10;
    for (const FormatRow& row : FormatTable) {
        if (type < row.firstType || type > row.lastType) continue;
        const F f = row.formats[static_cast<std::size_t>(slot)];
        if (f == None) return std::nullopt;
        return formatOf(f);
    }
    return std::nullopt;
}

std::optional<QString> effectValueText(int type, int slot, int effect, int v) {
    // Type 15, slot 3 has the Ratio format, so the value 8 reads "2/3". Slot 0 of the same type
    // has no format, and 8 reads "8".
    const EffectValueFormat format =
        effectValueFormat(type, slot, effect).value_or(EffectValueFormat::PlainNumber);
    return formatEffectValue(format, slot, v);
}

} // namespace velmora
