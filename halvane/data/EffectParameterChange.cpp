#include "halvane/data/EffectParameterChange.h"

#include "halvane/data/DefaultRecords.h"
#include "halvane/data/EffectBlock.h"

namespace halvane {

namespace {

// A mix control of the effects into the mix bytes: mix 3 and mix 4 of placements 0..2 (a split s
// held as 102 - s, off as 102), the four levels of PARALLEL3 (a nibble each). Only the controls
// the placement has.
bool placeEffectMix(X3EffectSettings& settings, int number, int value) {
    namespace Map = X3EffectParameterMap;
    auto& bytes = settings.MixValues;
    if (settings.Placement < 3 && number >= Map::Mix && number < Map::Mix + 2) {
        bytes[std::size_t(number - Map::Mix)] = kX3MixSplitMaximum + 1 - value;
        return true;
    }
    if (settings.Placement == 3 && number >= Map::Level && number < Map::Level + 4) {
        const int level = number - Map::Level;
        int& byte = bytes[std::size_t(level / 2)];
        byte = level % 2 == 0 ? value * 16 + byte % 16 : byte / 16 * 16 + value;
        return true;
    }
    return false;
}

// A placement chosen: PARALLEL3 starts with its four levels at 5, and leaving it puts mix 3 full
// right and mix 4 full left.
void placeEffectPlacement(X3EffectSettings& settings, int placement) {
    if (settings.Placement == 3) settings.MixValues = {1, kX3MixSplitMaximum};
    settings.Placement = placement;
    if (placement == 3) settings.MixValues = {0x55, 0x55};
}

// The slot of `processor` that a change of `number` sets; none where the type shows none under it,
// or two (types 15, 40 and 41 number both their balance slots alike: which one the change is for
// the message does not say).
X3EffectSlot* effectSlotNumbered(X3EffectProcessor& processor, int number) {
    X3EffectSlot* found = nullptr;
    for (X3EffectSlot& slot : processor.slot)
        if (slot.shown && slot.number == number) {
            if (found) return nullptr;
            found = &slot;
        }
    return found;
}

} // namespace

bool X3ApplyEffectParameter(QByteArray& record, qsizetype blockOffset, int number, int value) {
    namespace Map = X3EffectParameterMap;
    X3EffectSlots model;
    X3EffectSettings settings;
    if (blockOffset < 0 || blockOffset + X3EffectBlock::Length > record.size()) return false;
    if (!X3DecodeEffectBlock(record.mid(blockOffset, X3EffectBlock::Length), model, settings)) return false;
    bool placed = number == Map::Placement || placeEffectMix(settings, number, value);
    if (number == Map::Placement) placeEffectPlacement(settings, value);
    for (int fx = 0; fx < 2 && !placed; ++fx) {
        X3EffectProcessor& processor = model.fx[std::size_t(fx)];
        if ((placed = number == Map::Type + fx)) {
            // A type chosen plays with its default settings.
            X3SelectEffectType(processor, fx, value);
            LoadEffectTypeDefaults(processor, processor.type);
            settings.FxType[std::size_t(fx)] = processor.type;
        } else if ((placed = number == Map::OnOff + fx)) {
            settings.FxOn[std::size_t(fx)] = value ? 1 : 0;
        } else if ((placed = number == Map::ModSource + Map::ProcessorStep * fx)) {
            processor.modSource = value;
        } else if ((placed = number == processor.modAmountNumber)) {
            processor.modAmount = value;
        } else if (X3EffectSlot* slot = effectSlotNumbered(processor, number)) {
            slot->value = value;
            placed = true;
        }
    }
    if (placed) record.replace(blockOffset, X3EffectBlock::Length, X3EncodeEffectBlock(model, settings));
    return placed;
}

} // namespace halvane
