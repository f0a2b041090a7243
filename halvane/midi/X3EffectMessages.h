#pragma once

#include <QByteArray>

// The effect setting's parameter change. Effect parameters are numbered as in program edit
// (X3EffectParameterMap); combination edit and multi number them lower, so the number is moved
// into the X3's numbering of the edit mode before it is sent.
namespace halvane {

// `number` (program numbering) as the X3 knows it in `editMode`: 19 less in combination edit, 11
// less in multi, unchanged otherwise.
int X3EffectParameterNumber(int number, int editMode);

// F0 42 3g 35 41 nL nH vL vH F7 with the number of the edit mode and the value in the one 14-bit
// coding of the parameter change (-1 is 7F 7F, 500 is 74 03).
QByteArray X3EffectParameterMessage(int globalChannel, int editMode, int number, int value);

} // namespace halvane
