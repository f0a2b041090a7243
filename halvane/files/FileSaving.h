#pragma once

#include <QByteArray>
#include <QString>

// Saving the X3's data to files: each file is a dump exactly as it travels on the wire, or the
// all-data image, written whole through WriteStringToFile after a save dialog. Every saver gives
// true only when the file was written; Cancel writes nothing.
namespace halvane {

// The all-data image, rebuilt from the banks before the dialog opens.
bool SaveAllDataFile();

// A program (combination) bank dump of the pair of banks starting at `bank`: bank B starts the
// pair at A, so with A or B current the file holds A and B; with C current it holds C and D. Where
// fewer than 200 records follow the start (program bank D with GM, combination bank D) the missing
// records are INIT records, so the file is always a standard dump. The caller's bank is unchanged.
bool SaveProgramBankFile(int bank);
bool SaveCombinationBankFile(int bank);

// A single program (combination) dump, proposed under `proposedName`. A dump that is not 194 (162)
// bytes long is not saved, silently; one of that length without 40 (49) in byte 5 is refused with
// "Program not loaded!" ("Combination not loaded!") before any dialog.
bool SaveProgramFile(const QByteArray& dump, const QString& proposedName);
bool SaveCombinationFile(const QByteArray& dump, const QString& proposedName);

inline const QString X3ProgramNotLoadedText = QStringLiteral("Program not loaded!");
inline const QString X3CombinationNotLoadedText = QStringLiteral("Combination not loaded!");

// The drum kit window's saver, given the first entry of the kit being edited (0, 60, 120 or 180).
// A name ending in ".x_d" or ".syx" (in any case) gets the drum kits dump of all four kits (1,927
// bytes); any other name the 420 bytes of the kit being edited, a name without extension getting
// ".drk".
bool SaveDrumKitsFile(int firstEntry);

// Received data saved as they arrived: kind 0 offers them as all data ("*.nal"), kind 1 as
// sequencer data ("*.nsq"). The dialog's title gives the number of bytes offered.
bool SaveRawSysexFile(const QByteArray& bytes, int kind);

} // namespace halvane
