#pragma once

#include <QString>

// The commands of the main window's menus and side tool bar that are more than opening a window
// or calling one operation elsewhere.
namespace halvane {

inline const QString X3RequestingDrumNamesText = QStringLiteral(" Requesting CARD PCM Drum Names...");

// "&New Bank": the bank shown in the mode becomes INIT records (INIT PROG, INIT COMBI), all of
// its places (the GM bank's 136 as well), and is listed again. Nothing is asked and nothing sent.
void X3NewBank();

// "Request PCM Names": the drum sound chooser and the multisound list are unloaded, so that they
// rebuild their lists from the names that arrive, and the card's drum-sound names are asked for.
void X3RequestPcmNames();

// "Pull Current Bank": the X3 back from edit to play mode (as the main panel's "Mode" button), then
// the bank pull window, modally.
void X3PullCurrentBank();

// "X3 File List": the list of all-data files, read from all_lib.ini when it is empty, shown in the
// file list window.
void X3ShowAllDataFileList();

// "&GENETICS": program genetics in program mode, combination genetics in combination mode.
void X3ShowGenetics();

// "&Contents": the help file "Halvane.hlp" in the program folder; a missing file is told.
void X3ShowHelpContents();
inline const QString X3HelpFileMissingText = QStringLiteral("Help file not found!");

// "&About": the program's name and version.
void X3ShowAbout();

} // namespace halvane
