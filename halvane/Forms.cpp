#include "halvane/Forms.h"

#include <QCoreApplication>

namespace halvane {

HalvaneForms& forms() {
    static HalvaneForms registry;
    return registry;
}

void unloadAllForms() {
    HalvaneForms& all = forms();
    all.PullB.unload();
    all.MidiRec.unload();
    all.MidiTran.unload();
    all.glbKorg.unload();
    all.AMAIN.unload();
    all.MIDI_IOI.unload();
    all.MeSBOX.unload();
}

void EndProgram() {
    static bool ending = false;
    if (ending) return;
    ending = true;
    unloadAllForms();
    ending = false;
    QCoreApplication::quit();
}

} // namespace halvane
