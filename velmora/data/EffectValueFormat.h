#pragma once

// What the value label beside each slot scroll bar of the effects editor shows: the plain number, the
// number with a unit, a dry/wet balance, or a name looked up by value. No widgets: the editor writes
// the text these functions give into its labels.

#include <QString>
#include <QStringList>

#include <optional>

namespace velmora {

enum class EffectValueFormat {
    PlainNumber,    // "-12", "0", "35"
    Milliseconds,   // "250 ms"
    Decibels,       // "-3 db"
    DecibelsShort,  // "-3db"
    Percent,        // "50 %"
    DryWet100,      // (100 - v) "/" v; "DRY" below 1, "WET" at 100
    DryWet10,       // (10 - v) "/" v; "DRY" at 0, "WET" at 10
    DryWet11,       // (11 - v) "/" (v - 1); "DRY" at 1, "WET" at 11
    SignedDryWet,   // "-WET" .. "+DRY" .. "+WET" for -10 .. 10
    EqFrequency30,  // "20 Hz" .. "15.0kHz" for 0 .. 29
    EqFrequency19,  // "160 Hz" .. "10.0 kHz" for 0 .. 18
    ManualOrNumber, // "MNL" at 0, else the number
    ModSpeed,       // EffectModSpeedNames; slots 4 and 5 write "hz" for 1 .. 32
    Ratio,          // EffectRatioNames
    LfoShape,       // EffectModShapeNames
};

// The lookups, as tables. Speeds for the values 1 .. 100 ("0.03Hz" .. "30.00Hz", entry 0 is value 1);
// ratios for 0 .. 42 ("1/1" .. "8/7"); LFO shapes for -21 .. 20 (entry 0 is -21: "TRI+10"; entry 21
// is 0: "SIN-10").
const QStringList& EffectModSpeedNames();
const QStringList& EffectRatioNames();
const QStringList& EffectModShapeNames();
inline constexpr int EffectModShapeLowest = -21;

// The text of value `v` in `format` on slot `slot`; none where a lookup lists no such value (the label
// then keeps its text).
std::optional<QString> formatEffectValue(EffectValueFormat format, int slot, int v);

// The format of slot 0 .. 8 of an effect type, for effect 1 or 2 (they differ only in type 33's slot
// 1); none for a slot the type does not show and for type 0 or a type past 55.
std::optional<EffectValueFormat> effectValueFormat(int type, int slot, int effect);

// The label text of slot 0 .. 11 of an effect (slots 9 .. 11: their amounts, always the plain
// number). A slot the type does not show has no prescribed format: it shows the plain number too.
// None where the slot's lookup lists no such value.
std::optional<QString> effectValueText(int type, int slot, int effect, int v);

} // namespace velmora
