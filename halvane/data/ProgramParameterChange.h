#pragma once

#include <QByteArray>
#include <functional>
#include <optional>
#include <vector>

// A parameter change applied to a program or combination record as the X3 applies it to its edit buffer: the field the
// parameter number names takes the bits that send the value, every other bit kept. Halvane uses it
// for an edit that crossed the X3's dump of the item (the dump lacks it, the X3 holds it).
namespace halvane {

// The byte `candidates` offers first that `sends` turns into `value`, the byte held first: a
// field keeps its other bits, and of the bytes that mean the same value none is changed.
std::optional<int> X3ByteSending(int held, int value, const std::vector<int>& candidates,
                                 const std::function<int(int byte)>& sends);
// 0 .. bound - 1.
std::vector<int> X3BytesBelow(int bound);
// Every byte, those that change fewest bits of `held` first: a field's value depends on its own
// bits alone (a switch on two of them), so the first byte that sends a value keeps every other field.
std::vector<int> X3BytesNearest(int held);

// Program parameter `parameter` set to `value` in a program record (an oscillator's multisound
// with its low byte and bank byte); false, and nothing changed, for a number the record does not
// have or a value no byte sends.
bool X3ApplyProgramParameter(QByteArray& record, int parameter, int value);

// A combination parameter (a timbre's) set to `value` in a combination record, numbered and coded
// as the combination codecs number and code them. `twoReadings` tells a timbre's program value that
// two bank groups send alike (300..327 is both GM 100..127 and ROM C 00..27): the one the timbre
// holds first is taken, as the X3 reads it.
bool X3ApplyCombinationParameter(QByteArray& record, int parameter, int value, bool& twoReadings);

// An edit of the program edit buffer that crossed the X3's dump of it, applied to what arrived as
// the X3 applied it to its buffer: a parameter change (F0 42 3g 35 41 pL pH vL vH F7; an effect
// parameter too) to its field, a
// program dump sent into the buffer ("Send Current", an audition) in place of the whole record.
// False, and nothing changed, for any other message.
bool X3ApplyProgramEdit(QByteArray& record, const QByteArray& message);
// The same for the combination edit buffer, whose effect parameters the X3 numbers lower.
bool X3ApplyCombinationEdit(QByteArray& record, const QByteArray& message);

} // namespace halvane
