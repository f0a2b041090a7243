#pragma once

#include <QByteArray>

class QObject;

namespace halvane {

// Each program and combination keeps its own effect block, the multi setup keeps one too, and the
// state holds the block the effects editor edits (X3EffectEditSlots with X3EffectEditState).
// Everything that reads "the current effect", puts a block into the current item or opens and
// stores an edit goes through these functions, so an edit reaches the item it belongs to whether
// the editor is open or not.

// The effect block of the item the edit mode edits: the edited block while an edit of that item is
// open, otherwise the item's own block. A mode without an item of its own (or an item that holds
// no whole block yet) gives the hand-over buffer when it holds a whole block, and the default
// block otherwise.
QByteArray X3CurrentItemEffectBlock();

// `block` becomes the effect block of the item of `editMode` (its own block). When that item is the
// one the current mode edits (or the mode edits no item), it also becomes the hand-over buffer, the
// shared effect state and the edited block, and the change is told; an item of the other kind
// leaves them to the mode's item. Records are left to the caller and nothing is sent.
void X3TakeItemEffectBlock(int editMode, const QByteArray& block);

// The edited block as it stands.
QByteArray X3EditedEffectBlock();

// An edit of the current mode's item opens (the effects editor's activation): the hand-over buffer,
// when it holds a whole block, becomes the edited block, otherwise the mix controls are routed for
// the placement held; the buffer is emptied. Sends nothing and tells nothing.
void X3OpenEffectEdit();

// An edit of the open edit was made (by `origin`): the item it belongs to holds the edited block as
// its own, so its summaries show it and whatever reads the item's effect gets it; the change is
// told. Its record takes the block when the edit is stored. Sends nothing.
void X3TellEffectEdit(const QObject* origin);

// Stores an open edit into the item it belongs to and closes it: the edited block becomes the
// hand-over buffer and goes into the current program's record (bytes of the block) followed by
// ApplyProgramRecord, into the current combination's followed by ApplyCombinationRecord, or into
// the multi setup's block. The records are assembled from the editors' models, so edits made there
// meanwhile are kept. Nothing is sent; without an open edit nothing happens.
void X3StoreEffectEdit();

// The record of the item of `editMode` (program or combination) as the editors hold it with
// `block` as its effects, made the current record and given back; none for the other modes.
QByteArray X3PutEffectBlockIntoItem(int editMode, const QByteArray& block);

} // namespace halvane
