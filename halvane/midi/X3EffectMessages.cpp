/*
 * Builds an effect setting's parameter change, shifting the number for the edit mode before number
 * and value are each coded as a two-byte field.
 */
#include "halvane/midi/X3EffectMessages.h"

#include "halvane/data/EffectBlock.h"
#include "halvane/midi/X3Messages.h"

namespace halvane {

int X3EffectParameterNumber(int number, int editMode) {
    if (editMode == X3EditModes::Combination) return number - X3EffectParameterMap::CombinationShift;
    if (editMode == X3EditModes::Multi) return number - X3EffectParameterMap::MultiShift;
    return number;
}

// Pass the number unshifted: shifted beforehand, program number 30 in multi would go out as 8, not
// 19.
QByteArray X3EffectParameterMessage(int globalChannel, int editMode, int number, int value) {
    return X3ParameterChangeMessage(globalChannel,
                                    X3TwoByteField::fromValue(X3EffectParameterNumber(number, editMode)),
                                    X3TwoByteField::fromValue(value));
}

} // namespace halvane
