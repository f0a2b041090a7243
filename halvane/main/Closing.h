#pragma once

#include <QString>

// What happens when the main window closes: the all-data image `_x3.dat`, the settings, the
// libraries' lists and the list of all-data files `all_lib.ini` are written, in that order, and the
// program ends.
namespace halvane {

// `_x3.dat` in the program folder: the all-data image the start-up loads.
QString X3StartupImagePath();

// What decides whether closing writes the all-data image into `_x3.dat`.
struct X3StartupImageFacts {
    bool startUpRan = false;      // the start-up filled the banks (from a file or with INIT records)
    bool fileExists = false;      // `_x3.dat` is there now
    bool loadedAtStartUp = false; // the start-up loaded `_x3.dat` itself
    bool dataChanged = false;     // the image (banks, drum kits, global setup) is no longer what
                                  // the start-up left
    bool changedOnDisk = false;   // `_x3.dat` is no longer what this run found there at its start
                                  // or last wrote there (another run or the user wrote, replaced or
                                  // removed it), nor what closing would write
};

// What closing does with `_x3.dat`.
enum class X3StartupImageStep {
    Keep,     // leaves the file on disk as it is
    Write,    // writes the image
    AskFirst, // asks X3StartupImageChangedText; "Yes" writes the image, "No" keeps the file
};

// The image is written on a first run and whenever `_x3.dat` was the file the start-up loaded. A
// `_x3.dat` that the start-up did not load (not an all-data file, or another file was named on the
// command line) is replaced only when the run changed anything the image holds (banks A and B, the
// drum kits, the global setup: a master tune set in the global editor lives on only through it),
// so that a run of INIT records never wipes a file the user still has. A file changed on disk
// during the run is kept when the run changed nothing (it holds someone's newer data), and asked
// about when the run changed something. Before the start-up has run the banks hold nothing of the
// user's and nothing is written.
X3StartupImageStep X3StartupImageStepAtClosing(const X3StartupImageFacts& facts);

// Remembers the image as the start-up left it (loaded or INIT records), and `_x3.dat` as it is on
// disk then; closing compares with these, not with the start-up file as it is on disk by then.
void X3RememberStartupImage();

// The facts of this run.
X3StartupImageFacts X3CurrentStartupImageFacts();

// The question closing asks before it writes over a `_x3.dat` changed on disk during the run.
inline const QString X3StartupImageChangedText =
    QStringLiteral("_x3.dat was changed since this run loaded it. Replace it with this run's banks?");

// The question closing asks when `_x3.dat` could not be written, below the path and "File could not
// be written!".
inline const QString X3EndWithoutStartupImageText =
    QStringLiteral("The banks, drum kits and global setup of this run will not be there at the next "
                   "start. End the program anyway?");

// The first step of closing, taken before anything is unloaded or ended: the all-data image is
// rebuilt from the banks, the drum kits and the global setup and, at its exact length of 61,708
// bytes, becomes the whole content of `_x3.dat` (see X3StartupImageStepAtClosing); the new file
// replaces the old only once written whole. When that write fails, the path, "File could not be
// written!" and X3EndWithoutStartupImageText are asked: false for "No", so that the program, its
// ports and windows run on and the user can make room or save the data elsewhere. True when the
// image was written, needed no writing, was kept (the file changed on disk and the user chose to
// keep it), or the user chose to end all the same.
bool X3KeepRunDataBeforeClosing();

// Closing the main window ("&Exit" or its close box), in this order:
// 0. every loaded library holding changes asks "Save?"; when a save fails (or its save dialog is
//    cancelled) nothing more happens and false is given back: the program runs on;
// 1. the all-data image goes into `_x3.dat` (X3KeepRunDataBeforeClosing); when that fails and the
//    user does not choose to end anyway, nothing more happens and false is given back;
// 2. the settings file (only when the MIDI window read it in this run: a settings file is never
//    rewritten from defaults);
// 3. the play windows are unloaded (their sounding notes end while the port is still open), then
//    the MIDI window (which closes the ports), the effect, program and combination libraries and
//    the organiser (the libraries write their list files as they unload);
// 4. `all_lib.ini` gets the list of all-data files when the list was read in this run;
// 5. the program folder is let go (X3LetGoOfProgramFolder) and the program ends.
// A file that cannot be written is said, once in the run for each file (`_x3.dat` as step 1 says);
// closing goes on. Reached again while it runs, it does nothing and gives false. True when the
// program ends.
bool X3CloseMainWindow();

} // namespace halvane
