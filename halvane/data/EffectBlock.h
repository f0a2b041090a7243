#pragma once

#include "halvane/data/DefaultRecords.h"
#include "halvane/data/NameTables.h"
#include "halvane/data/ProgramRecord.h"

#include <QByteArray>
#include <QString>
#include <array>

// The X3's effect setting: the 29-byte effect block, the catalogue of the 48 effect types, and the
// slot model that the effects editor shows. Every type-specific fact (which slots a type shows,
// their captions, ranges, value texts, where the block keeps them, their parameter numbers, the
// type's default bytes) lives in the one catalogue table; decoding, encoding, the defaults and the
// value texts all read it, so no code branches on a type number.
namespace halvane {

constexpr int kX3EffectTypeCount = 48;
constexpr int kX3EffectSlotCount = 8;
constexpr int kX3EffectModSourceCount = 14;
constexpr int kX3EffectModAmountLimit = 15; // the amount runs -15..15
constexpr int kX3MixLevelMaximum = 9;       // a PARALLEL3 level
constexpr int kX3MixSplitMaximum = 101;     // a mix 3 / mix 4 value of placements 0..2
constexpr int kX3PlacementCount = 6;
constexpr int kX3RoutedPlacements = 4; // placements the placement list offers

// Block offsets, counted from 0.
namespace X3EffectBlockOffset {
constexpr int Type = 0;       // + fx
constexpr int Fx1Extra = 2;   // X of FX1
constexpr int Fx1Balance = 3; // B of FX1
constexpr int Fx2Balance = 4; // B of FX2
constexpr int Fx2Extra = 5;   // X of FX2
constexpr int Mix = 6;        // + 0, 1
constexpr int Flags = 8;
constexpr int Parameters[2] = {9, 19}; // p0..p7 of FX1, FX2
constexpr int ModSource[2] = {17, 27};
constexpr int ModAmount[2] = {18, 28};
} // namespace X3EffectBlockOffset

// The parameter numbers of the effect setting, in program numbering.
namespace X3EffectParameterMap {
constexpr int Type = 155;  // + fx
constexpr int OnOff = 157; // + fx
constexpr int Mix = 159;   // + 0, 1: mix 3, mix 4 of placements 0..2
constexpr int Level = 161; // + 0..3: FX1 L, FX1 R, FX2 L, FX2 R of placement 3
constexpr int Placement = 165;
constexpr int ModSource = 166; // + 11 fx
constexpr int ModAmount = 167; // + 11 fx
constexpr int ProcessorStep = 11;
// Combination edit and multi numbering lie this much below program numbering.
constexpr int CombinationShift = 19;
constexpr int MultiShift = 11;
} // namespace X3EffectParameterMap

// How a slot's value is shown.
enum class X3EffectShown {
    Number,
    Seconds,
    Ms,
    MsTimes10Plus100,
    TwiceMs,
    Percent,
    Db,
    TriSin,
    Speed,
    Shape,
    DryWet
};

// Where a slot's value is kept in the block.
enum class X3EffectStore {
    Plain,   // p[low] is the value
    Word,    // p[low] + 256 p[high]
    Signed,  // p[low]; a byte above `threshold` is byte - 256
    PlusTwo, // p[low] is value + 2; a byte above 127 is first taken as negative
    Extra,   // the processor's extra head byte (X)
    Balance, // the processor's balance head byte (B)
};

struct X3EffectSlotSpec {
    bool listed = false; // the type has this slot
    bool shown = false;  // listed and visible (type 0's balance is kept but never shown)
    const char* caption = "";
    int minimum = 0;
    int maximum = 0; // type 36's wave form runs from 1 down to 0: minimum 1, maximum 0
    X3EffectShown text = X3EffectShown::Number;
    X3EffectStore store = X3EffectStore::Plain;
    int low = 0;  // parameter byte index
    int high = 0; // Word: the high byte's index
    int threshold = 0;
    int number = 0; // FX1's parameter number in program numbering; FX2 adds 11
};

struct X3EffectTypeSpec {
    const char* name; // the type list's text, "0 No Effect" .. "47 Delay/RotSpkr"
    std::array<X3EffectSlotSpec, kX3EffectSlotCount> slotSpecs;
    std::array<quint8, 8> defaults; // p0..p7 as the type loads them
    std::array<quint8, 8> fixed;    // parameter bytes that hold no slot, as the encoder writes them
    // Types 44 and 45: the extra slot takes FX2's balance byte, and the other head byte is 100.
    bool extraFillsBothHeadBytes = false;
    int dynamicModulation = 0; // index into X3EffectDynamicModulationCaptions
};

// X3EffectTypeCatalogue: the type's row; types outside 0..47 give type 0's.
const X3EffectTypeSpec& X3EffectTypeCatalogue(int type);
// The captions of the dynamic modulation label, each ending in six spaces.
const QString& X3EffectDynamicModulationCaption(int type);

// The 14 modulation sources, "NONE" .. "S+VDA".
const QStringList& X3EffectModSourceNames();

// `value` held inside minimum..maximum (in either order).
int X3ClipToRange(int value, int minimum, int maximum);

// One parameter slot of a processor as the window shows it.
struct X3EffectSlot {
    int value = 0;
    bool shown = false;
    QString caption;
    int minimum = 0;
    int maximum = 0;
    int number = 0; // parameter number in program numbering, of this slot's own processor
    bool operator==(const X3EffectSlot&) const = default;
};

struct X3EffectProcessor {
    int type = 0;         // the type list's selection
    int previousType = 0; // PreviousEffectType: the last accepted type
    std::array<X3EffectSlot, kX3EffectSlotCount> slot;
    int modSource = 0;
    int modAmount = 0;
    int modAmountNumber = X3EffectParameterMap::ModAmount;
    bool operator==(const X3EffectProcessor&) const = default;
};

// The effect window's model: both processors and the four mix sliders. On flags, placement and
// the mix bytes are the shared X3EffectEditState.
struct X3EffectSlots {
    std::array<X3EffectProcessor, 2> fx;
    std::array<int, 4> mix{};
    std::array<int, 4> mixMaximum{kX3MixSplitMaximum, kX3MixSplitMaximum, kX3MixLevelMaximum,
                                  kX3MixLevelMaximum};
    std::array<bool, 4> mixShown{true, true, false, false};
    bool operator==(const X3EffectSlots&) const = default;
};

// ---- Per-type operations on one processor (fx 0 FX1, 1 FX2) ----
void ShowEffectTypeSlots(X3EffectProcessor& processor, int type);
void SetEffectSlotNames(X3EffectProcessor& processor, int type);
// Listed slots take the type's range and their values move into it; the others are kept empty.
void SetEffectSlotRanges(X3EffectProcessor& processor, int type);
void X3AssignEffectParameterNumbers(X3EffectProcessor& processor, int fx, int type);
// The type's default bytes through the reading rules; the slots kept in X and B are not touched.
void LoadEffectTypeDefaults(X3EffectProcessor& processor, int type);
// The slots of a newly chosen type: every slot at its minimum, then shown, named, numbered and
// ranged for the type (the type is clipped to 0..47).
void X3SelectEffectType(X3EffectProcessor& processor, int fx, int type);

// The value text of `slot` at `value` for `type`; empty for a slot the type does not list.
QString FormatEffectSlotValue(int type, int slot, int value, const X3NameTables& names);

// ---- The mix controls ----
// The mix sliders of `placement` from MixValues, MixValues then derived back from the sliders (so
// an off byte of 0 becomes 102, PARALLEL3 levels are held to 0..9). Placements 4 and 5 hide the
// four controls and change nothing.
void X3RouteMix(X3EffectSlots& model, X3EffectSettings& settings);
// MixValues from the shown sliders, by placement (4 and 5: unchanged).
void X3MixValuesFromSliders(const X3EffectSlots& model, X3EffectSettings& settings);
// A mix control's text: "OFF", "LEFT", "RIGHT", "99/1".. for placements 0..2, the level for 3.
QString X3MixText(int placement, int value);
// The captions of the four mix panels by placement.
QString X3MixCaption(int placement, int index);

// ---- The block ----
// Shows the block in the model and the effect state: flags, types, parameter bytes, modulation,
// head bytes, mix bytes, in that order; values outside their slot's range are clipped into it. A
// block of another length than 29 bytes changes nothing and gives false.
bool X3DecodeEffectBlock(const QByteArray& block, X3EffectSlots& model, X3EffectSettings& settings);
// The 29-byte block of what the model shows.
QByteArray X3EncodeEffectBlock(const X3EffectSlots& model, const X3EffectSettings& settings);

} // namespace halvane
