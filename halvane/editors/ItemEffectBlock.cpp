#include "halvane/editors/ItemEffectBlock.h"

#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/data/DefaultRecords.h"
#include "halvane/data/EffectBlock.h"
#include "halvane/editors/EffectsEditorWindow.h"
#include "halvane/midi/X3Messages.h"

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

// The effects editor when it is shown for the item of `editMode`.
FX_K* openEffectsEditor(int editMode) {
    if (!forms().FX_K.isLoaded()) return nullptr;
    FX_K* editor = forms().FX_K.get();
    return editor->isVisible() && editor->itemMode() == editMode ? editor : nullptr;
}

} // namespace

QByteArray X3CurrentItemEffectBlock() {
    HalvaneState& s = state();
    if (FX_K* editor = openEffectsEditor(s.X3EditMode); editor && editor->isActiveEditor())
        return editor->shownBlock();
    if (const QByteArray* own = ownBlock(s, s.X3EditMode); own && whole(*own)) return *own;
    return whole(s.X3CurrentEffectBlock) ? s.X3CurrentEffectBlock : X3MakeDefaultEffectBlock();
}

void X3TakeItemEffectBlock(int editMode, const QByteArray& block) {
    HalvaneState& s = state();
    if (QByteArray* own = ownBlock(s, editMode)) *own = block;
    // The hand-over buffer and the shared effect state belong to the item the mode edits: a
    // combination shown in program mode (the organiser) or a program taken in combination mode
    // must not become what the effects editor shows and writes back into the mode's item.
    if (editMode != s.X3EditMode && ownBlock(s, s.X3EditMode)) return;
    s.X3CurrentEffectBlock = block;
    s.X3EffectEditState = X3EffectSettingsFromBlock(block, s.X3EffectEditState);
    if (FX_K* editor = openEffectsEditor(editMode)) editor->takeItemBlock(block);
    stateChanges().changed(X3StateChange::Effects);
}

} // namespace halvane
