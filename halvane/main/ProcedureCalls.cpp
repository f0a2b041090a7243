#include "halvane/main/ProcedureCalls.h"

#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/WindowCalls.h"
#include "halvane/files/FileDialogs.h"
#include "halvane/files/FileLoading.h"
#include "halvane/midi/ReceivePath.h"
#include "halvane/midi/X3Ports.h"
#include "halvane/models/ItemEffectBlock.h"
#include "halvane/models/ProgramModel.h"
#include "halvane/procedures/BankChoice.h"
#include "halvane/procedures/ModeSwitch.h"

namespace halvane {

namespace {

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

void showStatusOnMainWindow(int field, const QString& text) {
    forms().AMAIN->Stat[std::size_t(field)]->setText(text);
}

void refreshProgramEditorForCurrentProgram() {
    HalvaneState& s = state();
    if (forms().Prg.isLoaded()) {
        // A shown program editor puts the X3 into program edit for the program made current; a hidden
        // one does so a second time on its next activation.
        s.EditorRefreshPending = 1;
        if (forms().Prg->isVisible()) X3SendProgramEditForCurrentProgram();
    }
}

} // namespace

void installProcedureCalls() {
    X3WindowCalls& calls = x3WindowCalls();
    calls.showStatus = &showStatusOnMainWindow;
    calls.mainWindowLoaded = [] { return forms().AMAIN.isLoaded(); };
    calls.hideWindowsForMode = &hideWindowsForMode;
    calls.hideCombinationLoader = [] { hideIfLoaded(forms().CombiLoad); };
    calls.showDrumKitEditor = [] { forms().DrumS->showForm(); };
    calls.programMadeCurrent = &refreshProgramEditorForCurrentProgram;
    X3ReceiveNews& receive = x3ReceiveNews();
    receive.drumKitArrived = &X3ChooseDrumKit;
    receive.editModeReported = [](int mode) { X3ChangeEditMode(mode, X3ModeOrigin::X3); };
    X3FileNews& fileNews = x3FileNews();
    fileNews.banksLoaded = &X3ListLoadedBank;
    fileNews.drumKitsDumpLoaded = [](const QByteArray& dump) {
        state().X3ReceivedMessage = dump;
        X3DispatchSysex();
    };
    x3FileDialogCalls().holdMidiInputsOff = [] { return std::make_shared<X3MidiInputsHeldOff>(); };
}

namespace {

// The calls are there from the start of the run, as the windows' controls were: a status text shown
// before any window was touched loads the main window to show it, as reaching its control did.
[[maybe_unused]] const bool kProcedureCallsInstalledAtStart = (installProcedureCalls(), true);

} // namespace

} // namespace halvane
