#pragma once

#include <QByteArray>

// An effect parameter change applied to the effect block of a program or combination record as
// the X3 applies it to its edit buffer, through the effects editor's own model of the block: a
// type chosen plays with its default settings, a placement chosen sets the mix as the X3 does, and
// a slot takes its value where its type keeps it.
namespace halvane {

// Effect parameter `number` (program numbering) set to `value` in the effect block at
// `blockOffset` of `record`; false, and nothing changed, where the block's types and placement
// have nothing under that number (a balance two slots of a type share: the number does not say
// which) or the record holds no whole block there.
bool X3ApplyEffectParameter(QByteArray& record, qsizetype blockOffset, int number, int value);

} // namespace halvane
