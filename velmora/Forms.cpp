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
    all.exf1.unload();
    all.srmess.unload();
    all.adex.unload();
    all.Mesx.unload();
    all.mj.unload();
}

void EndProgram() {
    forms::endProgram(unloadAllForms);
}

} // namespace velmora
