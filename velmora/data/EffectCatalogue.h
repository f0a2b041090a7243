#pragma once

// The effect type catalogue: which family each effect type belongs to, and per family the panels its
// layout shows (place, caption, range, parameters) and how it turns a dump's raw values into slot
// values. No widgets: the effects editor runs a family's rows on its panels.

#include "velmora/data/EffectBlock.h"
#include "velmora/data/EffectSlots.h"

#include <QString>

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace velmora {

// One panel of a family's layout. Rows are numbered 1 .. 6 from the top of the effect's frame, with
// row 1 level with the type list; column 1 is the left, column 2 the right.
struct EffectPanelRow {
    int slot;             // 0 .. 16
    int column;           // 1, 2
    int row;              // 1 .. 6
    const char* caption;  // with its leading blank
    const char* caption2; // effect 2's caption where it differs, else null
    int minimum, maximum; // the scroll bar's range, for the slots 0 .. 8 only
    int parameter;        // for slots 9 .. 11 the source list's
    int amountParameter;  // slots 9 .. 11: the amount scroll bar's; else 0

    QString captionFor(int effect) const { return effect == 2 && caption2 ? caption2 : caption; }
};

// Panel places in twips inside the effect's frame.
inline constexpr int EffectPanelLeftTwips[2] = {90, 4620};
inline constexpr int EffectPanelTopTwips[6] = {180, 510, 840, 1170, 1500, 1830};

using EffectRawValues = std::array<int, 16>;
// Turns raw values r0 .. r15 into slot values. It may change the raw values it is given: callers
// hand it a copy.
using EffectFamilyDecode = void (*)(EffectRawValues& r, EffectSlotValues& values);

struct EffectFamily {
    int firstType, lastType;
    std::span<const EffectPanelRow> rows; // empty: the family shows no panel
    EffectFamilyDecode decode;            // null with the rows
};

// The family of a type 1 .. 55; none for type 0 and for a type past 55. A family without rows shows
// no panel.
const EffectFamily* EffectTypeCatalogue(int type);
// All the families, in type order.
std::span<const EffectFamily> EffectFamilies();

// Where an effect block arrives (a performance, a multiset), after its types are settled in
// `settings`: each effect's raw values into its slot values by the family of its type. An effect whose
// type has no panels keeps the values it had. Clears the block's EffectBlockLoaded: it is decoded.
void decodeEffectSlotValues(UnpackedEffectBlock& block, const EffectSettings& settings,
                            EffectSlotValues& effect1, EffectSlotValues& effect2);

// Where an effect's type is settled (a block decoded, a type chosen): the address of each control
// that the type's panels show, written into `addresses`. A control the type does not show keeps the
// address an earlier type gave it.
void addressEffectSlots(int type, EffectSlotAddresses& addresses);
// Both effects, by the types in `settings`.
void addressEffectSlots(const EffectSettings& settings, EffectSlotAddresses& effect1,
                        EffectSlotAddresses& effect2);

// The parameters a slot of a type sends: one, or for slots 9 .. 11 the source's and then the amount's;
// none for a slot the type does not show.
std::vector<int> EffectParameterMap(int type, int slot);

// The controls a panel row addresses, in the order they are stored: the scroll bar or list of the
// slot, or for slots 9 .. 11 its source list and then its amount scroll bar.
std::vector<EffectControl> effectRowControls(int slot);

// One starting value of a type: the control and its scroll value or list position; for the
// footswitch 0, which shows "OFF".
struct EffectTypeDefault {
    EffectControl control;
    int value;
    friend bool operator==(const EffectTypeDefault&, const EffectTypeDefault&) = default;
};

// The starting values a type shows when the user picks it, the same for both effects, in the order
// they are put in: slots 1 .. 7, slot 9's source and amount, slot 10's, slot 13's source, the
// footswitch, then the few others. None for type 0 and for a type past 55.
std::vector<EffectTypeDefault> EffectTypeDefaults(int type);

} // namespace velmora
