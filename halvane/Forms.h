#pragma once

#include "halvane/link/BankPull.h"
#include "halvane/link/GlobalEditorWindow.h"
#include "halvane/link/MainWindow.h"
#include "halvane/link/MessageWindow.h"
#include "halvane/link/MidiSetupWindow.h"
#include "halvane/link/ReceiveWindow.h"
#include "halvane/link/TransmitWindow.h"
#include "platform/forms/FormSlot.h"

namespace halvane {

// Every window of Halvane, one slot each, named as the windows are. Touching a slot loads its
// window; `isLoaded` asks without loading. Later windows add their slots here.
struct HalvaneForms {
    forms::FormSlot<halvane::AMAIN> AMAIN;
    forms::FormSlot<halvane::MIDI_IOI> MIDI_IOI;
    forms::FormSlot<halvane::MeSBOX> MeSBOX;
    forms::FormSlot<halvane::glbKorg> glbKorg;
    forms::FormSlot<halvane::MidiTran> MidiTran;
    forms::FormSlot<halvane::MidiRec> MidiRec;
    forms::FormSlot<halvane::PullB> PullB;
};

HalvaneForms& forms();

// Unloads every window in an order that keeps each one's unload code safe: the transfer windows
// and the global editor (whose unload code may reach the main window), then the main window,
// then the MIDI window (which closes the ports), then the message window. Nothing asks: the program
// is ending. The windows are destroyed from the event loop; `main` and the tests handle the
// pending destruction afterwards.
void unloadAllForms();

// Ends the program: every window unloaded, the event loop left. Safe to reach again from the
// unload code of the windows it unloads.
void EndProgram();

} // namespace halvane
