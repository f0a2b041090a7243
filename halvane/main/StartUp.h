#pragma once

#include "platform/forms/CallPoint.h"

#include <QString>
#include <QStringList>
#include <functional>

// Halvane's start-up. The main window is on the screen first; a moment later its start-up tick runs
// StartUp once: the default records become current, the MIDI window loads (settings, ports, device
// inquiry), the play defaults and the name tables are set, the editors are preloaded, and the banks
// are filled from the card caches and from the all-data file named on the command line or else
// `_x3.dat` in the program folder. No edit mode is active when it ends. SysEx input that arrives
// meanwhile is handled after it has returned.
namespace halvane {

// The file the start-up loads: the command line when it names one, else `_x3.dat` in the program
// folder.
struct X3StartupFile {
    QString path;
    bool fromCommandLine = false;
};
// `arguments` are the words after the program's own name; they are joined with blanks into one
// path (a path with blanks may arrive as several words), and a pair of enclosing quotes is removed.
// A path of 4 characters or fewer names no file.
X3StartupFile X3StartupFilePath(const QStringList& arguments, const QString& programFolder);

// The start-up tick's work, with the program's own command line. It first takes the program folder
// (X3TakeProgramFolder); when another running Halvane has it, the start says so and the program
// ends without reading or writing anything there.
void StartUp();
// The program's start, as its main runs it: it takes the program folder first, and a start that
// cannot have it shows only its message and gives false (the program ends without a window of its
// own). Otherwise the main window comes up, and the start-up tick (StartUp) follows it after 10 ms.
bool X3OpenProgram();
inline constexpr int kStartUpTickMs = 10;
// The whole start-up; `arguments` as for X3StartupFilePath.
void X3StartUp(const QStringList& arguments);
// The card caches in the program folder fill the card banks; without a usable cache the current
// program (combination) becomes INIT PROG (INIT COMBI) with `effectBlock` (the current item's), and
// so do the card banks.
void X3LoadCardCaches(const QByteArray& effectBlock);
// The card caches, then the start-up file or the default records for banks A and B, the drum kits
// and the global setup.
void LoadStartupData(const QStringList& arguments);
// Loads the file when it is exactly 61,708 bytes long: banks A and B of both kinds, the drum kits and
// the global setup, with " Loaded - <path> - All Data" on the main window. Any other file changes
// nothing and gives false.
bool LoadStartupAllData(const QString& path);

// Loads the program and combination editors hidden; called by the start-up unless NoEditorPreload
// is set. Empty until the editors exist.
forms::CallPoint<void()>& x3EditorPreloadHook();

} // namespace halvane
