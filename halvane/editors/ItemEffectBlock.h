#pragma once

#include <QByteArray>

namespace halvane {

// Each program and combination keeps its own effect block, the multi setup keeps one too, and the
// effects editor holds the block it edits in its controls while it is active. Everything that reads
// "the current effect" or puts a block into the current item goes through these two functions, so an
// edit reaches the item it belongs to whichever window holds the block at the moment.

// The effect block of the item the edit mode edits: what the effects editor shows while it is
// active for that item, otherwise the item's own block. A mode without an item of its own (or an
// item that holds no whole block yet) gives the hand-over buffer when it holds a whole block, and
// the default block otherwise.
QByteArray X3CurrentItemEffectBlock();

// `block` becomes the effect block of the item of `editMode` (its own block). When that item is the
// one the current mode edits (or the mode edits no item), it also becomes the hand-over buffer and
// the shared effect state, and an open effects editor for that item shows it at once, so its next
// write-back keeps it; an item of the other kind leaves them to the mode's item. Records are left to
// the caller and nothing is sent.
void X3TakeItemEffectBlock(int editMode, const QByteArray& block);

} // namespace halvane
