#pragma once

#include "platform/forms/FormSlot.h"
#include "velmora/effects/EffectLibraryWindow.h"
#include "velmora/effects/EffectsEditorWindow.h"
#include "velmora/librarian/SettingsEditorWindow.h"
#include "velmora/librarian/AnalogInputsWindow.h"
#include "velmora/librarian/BankSysexManager.h"
#include "velmora/librarian/GlobalSettingsWindow.h"
#include "velmora/librarian/KeyboardZonesWindow.h"
#include "velmora/librarian/LibrarianWindows.h"
#include "velmora/librarian/MainWindow.h"
#include "velmora/librarian/MessageWindow.h"
#include "velmora/librarian/MicroTuneWindow.h"
#include "velmora/librarian/MultisetEditorWindow.h"
#include "velmora/librarian/MultisetSelectWindow.h"
#include "velmora/librarian/OrganiserWindow.h"
#include "velmora/librarian/PartControlsWindow.h"
#include "velmora/librarian/PrintBanksWindow.h"
#include "velmora/librarian/SmallDialogs.h"
#include "velmora/librarian/SplashWindow.h"
#include "velmora/librarian/StatisticsWindow.h"
#include "velmora/librarian/VelocityZonesWindow.h"
#include "velmora/librarian/WriteDialog.h"
#include "velmora/librarian/DumpWaitWindow.h"
#include "velmora/librarian/MidiSetupWindow.h"
#include "velmora/patch/CopyWaveSequenceWindow.h"
#include "velmora/patch/EnvelopeGraphWindow.h"
#include "velmora/patch/ModulationDialog.h"
#include "velmora/patch/OscillatorWindow.h"
#include "velmora/patch/VectorSynthesisWindow.h"
#include "velmora/patch/WaveSelectWindow.h"
#include "velmora/patch/WaveSequenceReportWindow.h"
#include "velmora/patch/WaveSequenceWindow.h"
#include "velmora/patch/WaveStepEditorWindow.h"
#include "velmora/play/ControllerMixerWindow.h"
#include "velmora/play/ControllerWindow.h"
#include "velmora/play/JoystickPadWindow.h"

namespace velmora {

// Every window of Velmora, one slot each, named as the windows are. Touching a slot loads its
// window; `isLoaded` asks without loading.
struct VelmoraForms {
    forms::FormSlot<velmora::intr> intr;
    forms::FormSlot<velmora::f1> f1;
    forms::FormSlot<velmora::joys> joys;
    forms::FormSlot<velmora::md> md;
    forms::FormSlot<velmora::jsk> jsk;   // "Joystick 1"
    forms::FormSlot<velmora::jsk2> jsk2; // "Joystick 2"
    forms::FormSlot<velmora::micc> micc; // the control-change mixer
    forms::FormSlot<velmora::rini> rini;
    forms::FormSlot<velmora::Mesx> Mesx;
    forms::FormSlot<velmora::srmess> srmess;
    forms::FormSlot<velmora::adex> adex;
    forms::FormSlot<velmora::LastCom> LastCom;
    forms::FormSlot<velmora::waveselect> waveselect; // the wave directory, hidden until asked for
    forms::FormSlot<velmora::DumpWaitWindow> state;  // the dump-wait window
    forms::FormSlot<velmora::gbx> gbx;               // "Wavestation Global Settings"
    forms::FormSlot<velmora::writec> writec;         // the write dialog
    forms::FormSlot<velmora::zon> zon;               // keyboard zones
    forms::FormSlot<velmora::v1> v1;                 // velocity zones
    forms::FormSlot<velmora::pcnt> pcnt;             // part controls
    forms::FormSlot<velmora::multi> multi;           // the multiset editor
    forms::FormSlot<velmora::mulsel> mulsel;         // the multiset choice
    forms::FormSlot<velmora::tune> tune;             // micro-tune scales
    forms::FormSlot<velmora::adfeat> adfeat;         // the A/D's analog inputs
    forms::FormSlot<velmora::unpk> unpk;             // the bank SysEx file manager
    forms::FormSlot<velmora::util> util;             // the organiser
    forms::FormSlot<velmora::wsstat> wsstat;         // usage statistics
    forms::FormSlot<velmora::printers> printers;     // bank printout
    forms::FormSlot<velmora::about> about;           // "Thanks..."
    forms::FormSlot<velmora::exf1> exf1;             // the effects editor
    forms::FormSlot<velmora::oscil1> oscil1;        // the oscillator windows "Osc 1" .. "Osc 4"
    forms::FormSlot<velmora::oscil2> oscil2;
    forms::FormSlot<velmora::oscil3> oscil3;
    forms::FormSlot<velmora::oscil4> oscil4;
    forms::FormSlot<velmora::cxosc> cxosc; // the oscillator settings dialog
    forms::FormSlot<velmora::cxfilter> cxfilter; // the modulation dialogs of EditOscillator
    forms::FormSlot<velmora::cxampmd> cxampmd;
    forms::FormSlot<velmora::cxenvm> cxenvm;
    forms::FormSlot<velmora::cxpitch> cxpitch;
    forms::FormSlot<velmora::cxlfo1> cxlfo1;
    forms::FormSlot<velmora::cxlfo2> cxlfo2;
    forms::FormSlot<velmora::cxabpan> cxabpan;
    forms::FormSlot<velmora::env> env;   // the amplitude envelope window
    forms::FormSlot<velmora::enva> enva; // the Envelope 1 window
    forms::FormSlot<velmora::vec> vec;     // "VECTOR SYNTHESIS"
    forms::FormSlot<velmora::waveseq> waveseq; // the wave-sequence editor
    forms::FormSlot<velmora::wse> wse;           // "Wave Step Edit"
    forms::FormSlot<velmora::cws> cws;           // "Copy Wave Sequence"
    forms::FormSlot<velmora::printwav> printwav; // the wave-sequence report
    forms::FormSlot<velmora::libr> libr;             // the effect library
    forms::FormSlot<velmora::librnm> librnm;         // its description dialog
    forms::FormSlot<velmora::cxvac> cxvac; // "A-C Mix"
    forms::FormSlot<velmora::cxvbd> cxvbd; // "B-D Mix"
};

VelmoraForms& forms();

// Closing the main window: the windows it opened, in the order that keeps each one's unload code
// safe (the multiset choice still sends while the ports are open; the MIDI setup window then closes
// the ports), the controller window last.
void unloadMainWindowFamily();

// Unloads every window in an order that keeps each one's unload code safe: the main window, the
// MIDI setup window (which closes and releases the ports), the controller window,
// then the rest. Nothing asks: the program is ending. The windows are destroyed from the event
// loop; `main` and the tests handle the pending destruction afterwards.
void unloadAllForms();

// Asked before the program ends, while everything still runs: a changed effect library is offered
// for saving. False when its save failed: the end stops and the library stays up, unsaved.
bool MayEndProgram();

// Ends the program: every window unloaded, the event loop left once the output has sent everything
// and the writes sent are confirmed or have lapsed (the end window says what still goes out, or that
// it waits for the Wavestation's answer). Safe to reach again from the unload code of the windows it
// unloads.
void EndProgram();
// A run's first window loads: an end of an earlier run in this process still under way is over.
void StartOfARun();

} // namespace velmora
