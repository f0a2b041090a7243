/*
 * Rebuilds the current record from the editor's model and then sends it; the record must be stored
 * first, as X3SendCurrentRecord takes no argument.
 */
#include "halvane/models/EditedCurrent.h"

#include "halvane/State.h"
#include "halvane/midi/X3Senders.h"
#include "halvane/models/CombinationModel.h"
#include "halvane/models/ProgramModel.h"

namespace halvane {

void X3SendEditedCurrent() {
    HalvaneState& s = state();
    if (s.X3EditMode == X3EditModes::Program)
        s.X3CurrentProgram = X3AssembleProgramRecord(s.X3CurrentProgramName);
    else if (s.X3EditMode == X3EditModes::Combination)
        s.X3CurrentCombination = X3AssembleCombinationRecord(s.X3CurrentCombinationName);
    X3SendCurrentRecord();
}

} // namespace halvane
