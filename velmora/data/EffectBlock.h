#pragma once

// The 21-byte effect block of a performance (and of every multiset record): the two effect types, their
// routing and the mix, unpacked into the raw form the effects editor reads, and the editor's settings
// derived from it.
//
// How a caller uses it, after a performance or a multiset was decoded:
//   state.UnpackedEffects = *unpackEffectBlock(message, offset); // EffectBlockLoaded is 1 in it
//   applyEffectBlock(state.UnpackedEffects, state.Effects);
//   decodeEffectSlotValues(state.UnpackedEffects, state.Effects, ...); // EffectCatalogue.h
// so that the slot values are decoded whether the effects editor is loaded or not; the editor only
// draws them.

#include <QByteArray>

#include <array>
#include <optional>

namespace velmora {

inline constexpr qsizetype EffectBlockNibbleCount = 42; // 21 data bytes
inline constexpr int EffectTypeCount = 56;              // types 0 (no effect) .. 55

struct UnpackedEffectBlock {
    int Effect1TypeByte = 0;
    int Effect2TypeByte = 0;
    int Mix3LevelNibble = 0;
    int Mix4LevelNibble = 0;
    int Mix3ModAmountNibble = 0;
    int Mix4ModAmountNibble = 0;
    int Effect1ExtendedType = 0; // the low nibble of effect 1's first parameter byte
    int Effect2ExtendedType = 0;
    std::array<int, 16> Effect1RawValues{};
    std::array<int, 16> Effect2RawValues{};
    // The mix modulation sources are not kept here by the effects editor; they travel with the block
    // only so that applyEffectBlock can put them into EffectSettings.
    int Mix3ModSource = 0;
    int Mix4ModSource = 0;
    int EffectBlockLoaded = 0; // 1 after a block was unpacked, until its slot values are decoded
    friend bool operator==(const UnpackedEffectBlock&, const UnpackedEffectBlock&) = default;
};

// The effects editor's state as far as a decode sets it.
struct EffectSettings {
    int Effect1Type = 0; // 0 .. 55
    int Effect2Type = 0;
    int EffectRoutingParallel = 0; // 1 parallel, 0 serial; serial until a decode says otherwise
    int Mix3Level = 0;             // 0 .. 11
    int Mix4Level = 0;
    int Mix3ModSource = 0; // 0 .. 14
    int Mix4ModSource = 0;
    int Mix3ModAmount = 0; // signed
    int Mix4ModAmount = 0;
    friend bool operator==(const EffectSettings&, const EffectSettings&) = default;
};

// Unpacks the block whose first nibble is at message offset `blockOffset` (0-based); none when the
// message does not hold all 42 nibbles.
std::optional<UnpackedEffectBlock> unpackEffectBlock(const QByteArray& message, qsizetype blockOffset);

// The effect type of an EffectTypeCode byte and its effect's extended-type nibble: 1 .. 47 for the
// codes 3 .. 49 (in each of the four routing/sign variants), 48 .. 55 for the extended code 2. A byte
// the rules cannot place (an undefined code, or one whose type would lie past 55) gives 0, no effect:
// the effect is then defined and never keeps the type of the previous performance, nor points past
// the editor's catalogue.
int effectTypeOfCode(int typeByte, int extendedType);

// Sets Effect1Type, Effect2Type, EffectRoutingParallel, Mix3Level, Mix4Level, Mix3ModAmount and
// Mix4ModAmount from the unpacked block.
void DeriveEffectSettings(const UnpackedEffectBlock& block, EffectSettings& settings);

// Every decode's step: the two modulation sources straight from the block, then DeriveEffectSettings.
void applyEffectBlock(const UnpackedEffectBlock& block, EffectSettings& settings);

} // namespace velmora
