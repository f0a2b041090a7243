#include "halvane/procedures/ModeSwitch.h"

#include "halvane/State.h"
#include "halvane/WindowCalls.h"
#include "halvane/midi/X3Messages.h"
#include "halvane/midi/X3Senders.h"
#include "halvane/models/ProgramModel.h"

namespace halvane {

namespace {

bool isEditMode(int mode) {
    return mode == X3EditModes::Program || mode == X3EditModes::Combination || mode == X3EditModes::DrumKit;
}

int modeByte(int mode) {
    if (mode == X3EditModes::Program) return X3ModeByte::ProgramPlay;
    if (mode == X3EditModes::Combination) return X3ModeByte::CombinationPlay;
    return X3ModeByte::DrumKit;
}

} // namespace

void X3ReassembleCurrentProgram() {
    HalvaneState& s = state();
    if (s.X3EditMode != X3EditModes::Program) return;
    // The name box takes every keystroke into the held name, and an emptied box (a mode switch or
    // list click) leaves the program its name.
    s.X3CurrentProgram = X3AssembleProgramRecord(s.X3CurrentProgramName);
    s.X3NameAwaited = false;
}

void X3ChangeEditMode(int mode, X3ModeOrigin origin) {
    if (!isEditMode(mode)) return;
    HalvaneState& s = state();
    const bool sending = origin == X3ModeOrigin::User;
    // A click on the pressed button would release it: the bar shows the mode chosen again.
    s.X3ModeButtonShown = mode;
    x3WindowCalls().hideCombinationLoader();

    if (mode == s.X3EditMode) {
        // The current mode chosen again: the X3 is told again, the windows stay as they are.
        if (mode == X3EditModes::DrumKit) x3WindowCalls().showDrumKitEditor();
        if (sending) X3SendModeChange(modeByte(mode));
        return;
    }

    // What waits at the transfers' gate for the mode the X3 left is dropped there.
    if (origin == X3ModeOrigin::X3) ++s.X3ModeReportsTaken;
    s.X3EditMode = mode;
    s.X3PlaceChosen = false;
    s.X3NameAwaited = true;
    x3WindowCalls().hideWindowsForMode(mode);
    // The effects editor shows next the effects of the item this mode edits.
    if (mode == X3EditModes::Program) s.X3CurrentEffectBlock = s.X3ProgramEffectBlock;
    if (mode == X3EditModes::Combination) s.X3CurrentEffectBlock = s.X3CombinationEffectBlock;
    if (mode == X3EditModes::DrumKit) {
        // The drum kit editor puts the X3 into drum kit mode itself when it activates.
        x3WindowCalls().showDrumKitEditor();
    } else if (sending) {
        X3SendModeChange(modeByte(mode));
    }
    X3ReassembleCurrentProgram();
    stateChanges().changed(X3StateChange::Mode);
}

} // namespace halvane
