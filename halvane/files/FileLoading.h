#pragma once

#include "halvane/data/X3DumpsResult.h"
#include "platform/forms/CallPoint.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// Loading the X3's data from files. Every file is a dump exactly as it travels on the wire, or the
// all-data image, without a header of its own; a file is accepted only at the exact length of its
// kind, and loading sends nothing to the X3.
namespace halvane {

// The largest file any loader reads. The biggest X3 file is the 61,708-byte all-data image; a raw
// SysEx file is capped far above that, so that choosing a huge file by mistake cannot exhaust
// memory.
constexpr qsizetype kX3LargestReadableFile = 16 * 1024 * 1024;


// A whole file as bytes. FileUnreadable when it cannot be opened or read, WrongLength when it is
// larger than kX3LargestReadableFile (nothing is read then).
X3Result<QByteArray> ReadWholeFile(const QString& path);

// What LoadFileByContent recognised and loaded.
enum class X3LoadedFile { ProgramBanks, CombinationBanks, AllData };

// Loads a program bank dump (37,493 bytes with 4C in byte 5: banks A and B of the programs), a
// combination bank dump (31,093 bytes with 4D: combination banks A and B) or an all-data file
// (61,708 bytes of any content: banks A and B of both kinds, the drum kits and the global setup),
// and writes " Loaded - <path> - Program Bank" (" - Combi Bank", " - All Data") on the main window's
// status. Any other file, or a dump whose data are corrupt, changes nothing and shows nothing; the
// reason comes back.
X3Result<X3LoadedFile> LoadFileByContent(const QString& path);

// What a load tells the procedures that take it: the files never call a procedure themselves.
// Installed as the program starts (installProcedureCalls).
struct X3FileNews {
    // A whole set of banks was loaded (an all-data file): bank `bank` of the programs is to be listed.
    forms::CallPoint<void(int bank)> banksLoaded{"banksLoaded"};
    // A drum kits dump file was read: the dump goes through the dispatcher, as from the X3.
    forms::CallPoint<void(const QByteArray& dump)> drumKitsDumpLoaded{"drumKitsDumpLoaded"};
};

X3FileNews& x3FileNews();

// The File menu's loaders: the dialog, shown again until a file of the accepted length is chosen
// or the user cancels, then LoadFileByContent.
void LoadProgramBankFile();
void LoadCombinationBankFile();
void LoadAllDataFile();

// A single program (194 bytes) or combination (162 bytes) dump file; empty on Cancel or when the
// file cannot be read.
QByteArray LoadProgramFile();
QByteArray LoadCombinationFile();

// The drum kit window's loader, given the first entry of the kit being edited (0, 60, 120 or 180).
// A 420-byte file holds one kit: its 60 entries replace that kit's and -1 comes back. A 1,927-byte
// file holds a drum kits dump and goes through the dispatcher (X3FileNews::drumKitsDumpLoaded),
// which replaces all four kits; the first entry comes back unchanged, as it does on Cancel.
int LoadDrumKitsFile(int firstEntry);

// A raw SysEx file of any length, for sending as it is; the dialog is shown once. Empty on Cancel
// or when the file cannot be read.
QByteArray LoadRawSysexFile();

// Replaces banks A and B of both kinds, the drum entries and the global record with the content of
// X3AllDataImage when it is 61,708 bytes long, then lists the current bank again when the main
// window shows bank A or B of the kind just replaced. False, and nothing changed, otherwise.
bool X3SplitAllDataImage();

} // namespace halvane
