#include "velmora/Forms.h"
#include "velmora/midi/WaveSequenceUploads.h"

#include "velmora/CallPoints.h"

#include "platform/forms/ProgramEnd.h"
#include "velmora/librarian/MultisetBankProcedures.h"
#include "velmora/State.h"
#include "velmora/midi/MidiPortProcedures.h"
#include "velmora/midi/WritesAtTheEnd.h"

namespace velmora {

VelmoraForms& forms() {
    static VelmoraForms registry;
    static const bool reachable = (installRequestWindowCallPoints(), true);
    Q_UNUSED(reachable);
    return registry;
}

void unloadMainWindowFamily() {
    VelmoraForms& all = forms();
    all.adex.unload();
    all.wsstat.unload();
    all.cws.unload();
    all.exf1.unload();
    all.gbx.unload();
    all.zon.unload();
    all.mulsel.unload();
    BackToPerformanceModeAtClosing();
    all.multi.unload();
    all.state.unload();
    all.tune.unload();
    all.util.unload();
    all.vec.unload();
    all.v1.unload();
    all.wse.unload();
    all.jsk.unload();
    all.jsk2.unload();
    all.micc.unload();
    all.md.unload();
    all.joys.unload();
}

void unloadAllForms() {
    // Closing the controller window now must not ask whether to switch to the editor.
    state().ExitMode = 1;
    VelmoraForms& all = forms();
    all.writec.unload();
    all.unpk.unload();
    all.adfeat.unload();
    all.f1.unload();
    unloadMainWindowFamily();
    all.pcnt.unload();
    all.printers.unload();
    all.about.unload();
    all.intr.unload();
    all.rini.unload();
    all.LastCom.unload();
    all.waveselect.unload();
    all.librnm.unload();
    all.libr.unload();
    all.exf1.unload();
    all.oscil1.unload();
    all.oscil2.unload();
    all.oscil3.unload();
    all.oscil4.unload();
    all.cxosc.unload();
    all.cxfilter.unload();
    all.cxampmd.unload();
    all.cxenvm.unload();
    all.cxpitch.unload();
    all.cxlfo1.unload();
    all.cxlfo2.unload();
    all.cxabpan.unload();
    all.env.unload();
    all.enva.unload();
    all.vec.unload();
    all.printwav.unload();
    all.waveseq.unload();
    all.srmess.unload();
    all.adex.unload();
    all.Mesx.unload();
}

bool MayEndProgram() {
    // Ending the program would stop an upload with the sequence half rebuilt.
    if (RefusedWhileWaveSequenceUploads()) return false;
    return !forms().libr.isLoaded() || forms().libr->askToSaveBeforeEnd();
}

void EndProgram() {
    // Before the windows go: from now on only the confirmations of the writes sent are taken.
    BeginTakingOnlyWriteConfirmations();
    forms::endProgram({.synthesizer = OutputSynthesizerName,
                       .unloadAll = unloadAllForms,
                       .stillAwaiting = ConfirmationsAwaitedAtTheEnd,
                       .ended = EndOfTheRun});
}

void StartOfARun() {
    // An earlier run of this process (the tests run one after another) ends at once.
    forms::endEarlierRunNow();
}

} // namespace velmora
