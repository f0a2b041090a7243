#include "halvane/models/ItemEffectBlock.h"

#include "halvane/State.h"
#include "halvane/data/DefaultRecords.h"
#include "halvane/data/EffectBlock.h"
#include "halvane/midi/X3Messages.h"
#include "halvane/models/CombinationModel.h"
#include "halvane/models/ProgramModel.h"

namespace halvane {

namespace {

// The item's own block of `editMode`; none for a mode without one.
QByteArray* ownBlock(HalvaneState& s, int editMode) {
    if (editMode == X3EditModes::Program) return &s.X3ProgramEffectBlock;
    if (editMode == X3EditModes::Combination) return &s.X3CombinationEffectBlock;
    if (editMode == X3EditModes::Multi) return &s.X3MultiEffectBlock;
    return nullptr;
}

bool whole(const QByteArray& block) {
    return block.size() == X3EffectBlock::Length;
}

// The block becomes the edited one, its mix routed for its placement.
void editBlock(HalvaneState& s, const QByteArray& block) {
    X3DecodeEffectBlock(block, s.X3EffectEditSlots, s.X3EffectEditState);
    X3RouteMix(s.X3EffectEditSlots, s.X3EffectEditState);
}

} // namespace

QByteArray X3EditedEffectBlock() {
    const HalvaneState& s = state();
    return X3EncodeEffectBlock(s.X3EffectEditSlots, s.X3EffectEditState);
}

QByteArray X3CurrentItemEffectBlock() {
    HalvaneState& s = state();
    if (s.X3EffectEditOpen && s.X3EffectEditItemMode == s.X3EditMode) return X3EditedEffectBlock();
    if (const QByteArray* own = ownBlock(s, s.X3EditMode); own && whole(*own)) return *own;
    return whole(s.X3CurrentEffectBlock) ? s.X3CurrentEffectBlock : X3MakeDefaultEffectBlock();
}

void X3TakeItemEffectBlock(int editMode, const QByteArray& block) {
    HalvaneState& s = state();
    if (QByteArray* own = ownBlock(s, editMode)) *own = block;
    // The hand-over buffer and the shared effect state belong to the item the mode edits: a
    // combination shown in program mode (the organiser) or a program taken in combination mode
    // must not become what the effects editor shows and stores into the mode's item.
    if (editMode != s.X3EditMode && ownBlock(s, s.X3EditMode)) return;
    s.X3CurrentEffectBlock = block;
    s.X3EffectEditState = X3EffectSettingsFromBlock(block, s.X3EffectEditState);
    // The edited block follows the item. The block a store hands back is the edited one already:
    // it is not decoded again.
    if (whole(block) && block != X3EditedEffectBlock()) editBlock(s, block);
    stateChanges().changed(X3StateChange::Effects);
}

void X3OpenEffectEdit() {
    HalvaneState& s = state();
    s.X3EffectEditOpen = true;
    s.X3EffectEditItemMode = s.X3EditMode;
    if (whole(s.X3CurrentEffectBlock)) {
        editBlock(s, s.X3CurrentEffectBlock);
    } else {
        X3RouteMix(s.X3EffectEditSlots, s.X3EffectEditState);
    }
    s.X3CurrentEffectBlock.clear();
}

void X3TellEffectEdit(const QObject* origin) {
    HalvaneState& s = state();
    if (QByteArray* own = ownBlock(s, s.X3EffectEditItemMode); own && s.X3EffectEditOpen)
        *own = X3EditedEffectBlock();
    stateChanges().changed(X3StateChange::Effects, origin);
}

QByteArray X3PutEffectBlockIntoItem(int editMode, const QByteArray& block) {
    HalvaneState& s = state();
    if (editMode == X3EditModes::Program) {
        QByteArray record = X3AssembleProgramRecord(s.X3CurrentProgramName);
        record.replace(X3ProgramRecord::EffectBlockOffset, X3EffectBlock::Length, block);
        return s.X3CurrentProgram = record;
    }
    if (editMode == X3EditModes::Combination) {
        QByteArray record = X3AssembleCombinationRecord(s.X3CurrentCombinationName);
        record.replace(X3CombinationRecord::EffectBlockOffset, X3EffectBlock::Length, block);
        return s.X3CurrentCombination = record;
    }
    return {};
}

void X3StoreEffectEdit() {
    HalvaneState& s = state();
    if (!s.X3EffectEditOpen) return;
    s.X3EffectEditOpen = false;
    const QByteArray block = X3EditedEffectBlock();
    s.X3CurrentEffectBlock = block;
    const int itemMode = s.X3EffectEditItemMode;
    const QByteArray record = X3PutEffectBlockIntoItem(itemMode, block);
    if (itemMode == X3EditModes::Program) ApplyProgramRecord(record);
    if (itemMode == X3EditModes::Combination) ApplyCombinationRecord(record);
    if (itemMode == X3EditModes::Multi) s.X3MultiEffectBlock = block;
}

} // namespace halvane
