#include "halvane/Forms.h"

#include "halvane/main/ProcedureCalls.h"
#include "halvane/midi/X3Gate.h"
#include "halvane/midi/X3Ports.h"
#include "platform/forms/ProgramEnd.h"

namespace halvane {

HalvaneForms& forms() {
    // The procedures reach the windows through their calls, which are there before any window loads.
    [[maybe_unused]] static const bool procedureCallsInstalled = (installProcedureCalls(), true);
    static HalvaneForms registry;
    return registry;
}

void unloadAllForms() {
    HalvaneForms& all = forms();
    // A selection sequence still running would send after the ports closed.
    X3StopSelectionSequence();
    all.PullB.unload();
    all.MidiRec.unload();
    all.MidiTran.unload();
    all.glbKorg.unload();
    all.AMAIN.unload();
    all.FX_K.unload();
    all.Prg.unload();
    all.Combi.unload();
    all.osl.unload();
    all.Slider.unload();
    all.MENU.unload();
    all.PEG.unload();
    all.PGM.unload();
    all.VDF.unload();
    all.VDA.unload();
    all.Zones.unload();
    all.PrgSel.unload();
    all.DrumS.unload();
    all.DrumSel.unload();
    all.Lib_PR.unload();
    all.Lib_CB.unload();
    all.Lib_FX.unload();
    all.DrLib.unload();
    all.SndMut.unload();
    all.CmbMut.unload();
    all.CombiLoad.unload();
    all.SeQe.unload();
    all.SeqSel.unload();
    all.Chn16.unload();
    all.AOrg.unload();
    all.PatchView.unload();
    all.WinSeek.unload();
    all.FileL.unload();
    all.MsOK.unload();
    all.writec.unload();
    // The play windows end their notes and the drum keys write their file while the port is open.
    all.piano.unload();
    all.jsk.unload();
    all.DrmCal.unload();
    all.MIDI_IOI.unload();
    X3EndPorts();
    all.MeSBOX.unload();
}

void EndProgram() {
    forms::endProgram({.synthesizer = X3SynthesizerName, .unloadAll = unloadAllForms});
}

} // namespace halvane
