#include "velmora/Forms.h"

#include "platform/forms/ProgramEnd.h"
#include "velmora/State.h"

namespace velmora {

VelmoraForms& forms() {
    static VelmoraForms registry;
    return registry;
}

void unloadAllForms() {
    // Closing the controller window now must not ask whether to switch to the editor.
    state().ExitMode = 1;
    VelmoraForms& all = forms();
    all.state.unload();
    all.writec.unload();
    all.gbx.unload();
    all.f1.unload();
    all.md.unload();
    all.jsk.unload();
    all.jsk2.unload();
    all.micc.unload();
    all.joys.unload();
    all.intr.unload();
    all.rini.unload();
    all.LastCom.unload();
    all.waveselect.unload();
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
    all.srmess.unload();
    all.adex.unload();
    all.Mesx.unload();
    all.mj.unload();
}

void EndProgram() {
    forms::endProgram(unloadAllForms);
}

} // namespace velmora
