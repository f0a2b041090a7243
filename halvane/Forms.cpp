#include "halvane/Forms.h"

#include <QCoreApplication>

namespace halvane {

HalvaneForms& forms() {
    static HalvaneForms registry;
    return registry;
}

void unloadAllForms() {
    HalvaneForms& all = forms();
    all.AMAIN.unload();
    // The play windows end their notes and the drum keys write their file while the port is open.
    all.piano.unload();
    all.jsk.unload();
    all.DrmCal.unload();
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
