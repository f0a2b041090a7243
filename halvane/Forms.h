#pragma once

#include "halvane/editors/CombinationEditorWindow.h"
#include "halvane/editors/DrumKitEditor.h"
#include "halvane/editors/DrumSoundChooser.h"
#include "halvane/editors/EffectsEditorWindow.h"
#include "halvane/editors/EnvelopeEditors.h"
#include "halvane/editors/ProgramChooser.h"
#include "halvane/editors/ProgramEditorWindow.h"
#include "halvane/editors/ProgramPopups.h"
#include "halvane/editors/ZonesWindow.h"
#include "halvane/library/CombinationGeneticsWindow.h"
#include "halvane/library/CombinationLoaderWindow.h"
#include "halvane/library/CombinationOrganizerWindow.h"
#include "halvane/library/ConfirmWindow.h"
#include "halvane/library/DrumLibraryWindow.h"
#include "halvane/library/EffectLibraryWindow.h"
#include "halvane/library/FileListWindows.h"
#include "halvane/library/LibraryWindow.h"
#include "halvane/library/PatchViewWindow.h"
#include "halvane/library/ProgramGeneticsWindow.h"
#include "halvane/library/RecordLibraryWindows.h"
#include "halvane/library/SongSetupChooser.h"
#include "halvane/library/SongSetupSliders.h"
#include "halvane/library/SongSetupWindow.h"
#include "halvane/main/BankPull.h"
#include "halvane/main/GlobalEditorWindow.h"
#include "halvane/main/MainWindow.h"
#include "halvane/main/MessageWindow.h"
#include "halvane/main/MidiSetupWindow.h"
#include "halvane/main/ReceiveWindow.h"
#include "halvane/main/TransmitWindow.h"
#include "halvane/main/WriteDialog.h"
#include "halvane/play/DrumKeyCalibration.h"
#include "halvane/play/JoystickWindow.h"
#include "halvane/play/VirtualPiano.h"
#include "platform/forms/FormSlot.h"

namespace halvane {

// Every window of Halvane, one slot each, named as the windows are. Touching a slot loads its
// window; `isLoaded` asks without loading. Later windows add their slots here.
struct HalvaneForms {
    forms::FormSlot<halvane::AMAIN> AMAIN;
    forms::FormSlot<halvane::MIDI_IOI> MIDI_IOI;
    forms::FormSlot<halvane::MeSBOX> MeSBOX;
    forms::FormSlot<halvane::jsk> jsk;
    forms::FormSlot<halvane::piano> piano;
    forms::FormSlot<halvane::DrmCal> DrmCal;
    forms::FormSlot<halvane::glbKorg> glbKorg;
    forms::FormSlot<halvane::MidiTran> MidiTran;
    forms::FormSlot<halvane::MidiRec> MidiRec;
    forms::FormSlot<halvane::PullB> PullB;

    // The sound editors' windows.
    forms::FormSlot<halvane::FX_K> FX_K;
    forms::FormSlot<halvane::Prg> Prg;
    forms::FormSlot<halvane::Combi> Combi;
    forms::FormSlot<halvane::osl> osl;
    forms::FormSlot<halvane::Slider> Slider;
    forms::FormSlot<halvane::MENU> MENU;
    forms::FormSlot<halvane::PEG> PEG;
    forms::FormSlot<halvane::PGM> PGM;
    forms::FormSlot<halvane::VDF> VDF;
    forms::FormSlot<halvane::VDA> VDA;
    forms::FormSlot<halvane::PrgSel> PrgSel;
    forms::FormSlot<halvane::Zones> Zones;
    forms::FormSlot<halvane::DrumS> DrumS;
    forms::FormSlot<halvane::DrumSel> DrumSel;

    // The library, genetics and song windows.
    forms::FormSlot<halvane::Lib_PR> Lib_PR;
    forms::FormSlot<halvane::Lib_CB> Lib_CB;
    forms::FormSlot<halvane::Lib_FX> Lib_FX;
    forms::FormSlot<halvane::DrLib> DrLib;
    forms::FormSlot<halvane::SndMut> SndMut;
    forms::FormSlot<halvane::CmbMut> CmbMut;
    forms::FormSlot<halvane::CombiLoad> CombiLoad;
    forms::FormSlot<halvane::SeQe> SeQe;
    forms::FormSlot<halvane::Chn16> Chn16;
    forms::FormSlot<halvane::SeqSel> SeqSel;
    forms::FormSlot<halvane::AOrg> AOrg;
    forms::FormSlot<halvane::PatchView> PatchView;
    forms::FormSlot<halvane::FileL> FileL;
    forms::FormSlot<halvane::WinSeek> WinSeek;
    forms::FormSlot<halvane::MsOK> MsOK;

    // The main window's write dialog.
    forms::FormSlot<halvane::writec> writec;
};

HalvaneForms& forms();

// Unloads every window in an order that keeps each one's unload code safe: the transfer windows
// and the global editor (whose unload code may reach the main window), then the main window, then
// the editor, library and song windows, then the play windows (which end their notes and write the
// drum keys' file), then the MIDI window (which closes the ports), then the message window.
// Nothing asks: the program is ending. The windows are destroyed from the event loop; `main` and
// the tests handle the pending destruction afterwards.
void unloadAllForms();

// Ends the program: every window unloaded, the event loop left. Safe to reach again from the
// unload code of the windows it unloads.
void EndProgram();

// A window hidden or unloaded only while it is loaded: none is loaded merely to go.
template <class Slot> void hideIfLoaded(Slot& slot) {
    if (slot.isLoaded()) slot->hideForm();
}

template <class Slot> void unloadIfLoaded(Slot& slot) {
    if (slot.isLoaded()) slot.unload();
}

} // namespace halvane
