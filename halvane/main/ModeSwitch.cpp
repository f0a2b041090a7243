#include "halvane/main/ModeSwitch.h"

#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/editors/ItemEffectBlock.h"
#include "halvane/editors/ProgramModel.h"
#include "halvane/midi/X3Messages.h"
#include "halvane/midi/X3Senders.h"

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

// Windows of the other modes are hidden (or unloaded) only while they are loaded: none is loaded
// merely to be hidden.
void hideWindowsForMode(int mode) {
    HalvaneForms& all = forms();
    const bool toProgram = mode == X3EditModes::Program;
    const bool toCombination = mode == X3EditModes::Combination;
    const bool toDrums = mode == X3EditModes::DrumKit;
    if (!toProgram) {
        // The pop-up slider stands over the program editor and edits one of its values.
        hideIfLoaded(all.Slider);
        hideIfLoaded(all.Prg);
        hideIfLoaded(all.VDF);
        hideIfLoaded(all.VDA);
        hideIfLoaded(all.PEG);
        hideIfLoaded(all.PGM);
        hideIfLoaded(all.Lib_PR);
        hideIfLoaded(all.SndMut);
    }
    hideIfLoaded(all.osl);
    if (!toCombination) {
        // Keyboard Zones first: it is modal over the combination editor and edits its timbres.
        hideIfLoaded(all.Zones);
        hideIfLoaded(all.Combi);
        hideIfLoaded(all.Lib_CB);
        hideIfLoaded(all.CmbMut);
    }
    // The effects editor goes after the item editors: the edit it holds open is stored into the item
    // it belongs to (also when the editor was unloaded meanwhile), and that item's editor, already
    // hidden, must not put the X3 back into its mode.
    X3StoreEffectEdit();
    hideIfLoaded(all.FX_K);
    if (toDrums) unloadIfLoaded(all.FX_K);
    unloadIfLoaded(all.PrgSel);
    if (!toDrums) {
        hideIfLoaded(all.DrumS);
        hideIfLoaded(all.DrumSel);
        hideIfLoaded(all.DrLib);
    }
    if (toDrums) hideIfLoaded(all.Lib_FX);
    hideIfLoaded(all.SeQe);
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
    hideIfLoaded(forms().CombiLoad);

    if (mode == s.X3EditMode) {
        // The current mode chosen again: the X3 is told again, the windows stay as they are.
        if (mode == X3EditModes::DrumKit) forms().DrumS->showForm();
        if (sending) X3SendModeChange(modeByte(mode));
        return;
    }

    // What waits at the transfers' gate for the mode the X3 left is dropped there.
    if (origin == X3ModeOrigin::X3) ++s.X3ModeReportsTaken;
    s.X3EditMode = mode;
    s.X3PlaceChosen = false;
    s.X3NameAwaited = true;
    hideWindowsForMode(mode);
    // The effects editor shows next the effects of the item this mode edits.
    if (mode == X3EditModes::Program) s.X3CurrentEffectBlock = s.X3ProgramEffectBlock;
    if (mode == X3EditModes::Combination) s.X3CurrentEffectBlock = s.X3CombinationEffectBlock;
    if (mode == X3EditModes::DrumKit) {
        // The drum kit editor puts the X3 into drum kit mode itself when it activates.
        forms().DrumS->showForm();
    } else if (sending) {
        X3SendModeChange(modeByte(mode));
    }
    X3ReassembleCurrentProgram();
    stateChanges().changed(X3StateChange::Mode);
}

} // namespace halvane
