#pragma once

// What the main window's menus and tool bar do: each item calls one of these procedures (or a
// method of the main window where it changes that window's own controls), so a test or another
// window reaches an item's effect by its name.

namespace forms {
class Form;
}

namespace velmora {

// Shows `window` (restored when it was minimised) and moves the focus to it.
void openWindow(forms::Form& window);

// File
void OpenBankSysexManager();
void OpenPrintWindow();
void OpenPrintSetup();
// Mode
void OpenWaveSequenceChoice();
void OpenMultisetEditor();
void OpenMicroTuneWindow();
void OpenAnalogInputsWindow();
// Midi
void PreloadCardPerformances();
void PreloadCardPatches();
void PreloadCardWaveSequences();
void OpenMidiSetup();
// "Global Setup": asks for the global setup dump (0E 00) and shows the global settings window modally.
void RequestGlobalSetup();
void OpenLastSysexCommand();
// Performances
void OpenVelocityZones();
void OpenKeyboardZones();
void InitializePerformance();
// SR-Options: the synthesizer's own front-panel commands.
void SrOptionsOpened();
void SendSoloPart(bool solo);
void SendSrWrite();
void SendSrCompare();
void SendSrInitializeRam();
// Controls
void OpenControllerModule();
void OpenJoystick1();
void OpenJoystick2();
void OpenControllerMixer();
// Options
void OpenStatistics();
void OpenUtility();
// Help
void OpenHelpContents();
void OpenAbout();

} // namespace velmora
