#pragma once

#include "halvane/data/X3Banks.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The name lists of the patch view and the two patch-name exports for sequencer software, built
// from the banks, the drum kits and the name tables without any window. Every text is Latin-1,
// every line ends with CR LF, and a NUL in a name shows as a blank.
namespace halvane {

// The list buttons of the patch view, from the top: program banks A..D and G, combination banks
// A..D, drum kits A1, A2, B1, B2.
constexpr int kX3PatchViewButtons = 13;
QString X3PatchViewButtonCaption(int button);
// The text a list button shows: its caption, an empty line, then one line per item.
QString X3PatchViewButtonText(int button, const X3ProgramBanks& programs,
                              const X3CombinationBanks& combinations, const X3DrumEntries& drums,
                              const QStringList& drumSoundNames);

// A list number: two digits at least ("00" .. "99", then "100" and up).
QString X3ListNumber(int number);

// The sound a stored drum sound code names, as the drum kit editor reads it: the sound chooser
// stores the sounds from 163 on 27 higher, so a stored code of 163 or more is the sound less 27.
int X3DrumSoundOfStoredCode(int storedCode);
// The line of one drum note or drum library entry: "C" and the card sound's number for the card's
// sounds from 166 on, else the number, two blanks and the sound's name (empty for an unknown one).
QString X3DrumSoundLine(int number, int storedCode, const QStringList& drumSoundNames);

// The text ShowInPatchView puts into the patch view: `title`, an empty line, then per entry
// (counted from 0) for kind "P" and "C" the number, two blanks and 10 characters of the record;
// "F" the same with 80 characters; "D" the drum sound line of the entry's first byte; "O" the entry
// unchanged. Another kind gives the title alone; an empty entry of kind "D" gives no line.
QString X3PatchViewListText(const QString& kind, const QString& title, const QList<QByteArray>& list,
                            const QStringList& drumSoundNames);

// The DOP instrument definition file: program bank A's names beside the General MIDI programs and
// drum kits (PatchView.CreateDop).
QString X3DopFileText(const X3ProgramBanks& programs);

// The bank block of the Cubase patch-name script: four groups of 25 items.
QString AppendCubaseBankLines(const QString& title, const QString& letter, int bank,
                              const QList<QByteArray>& records);
// The whole Cubase patch-name script of the banks held in memory.
QString BuildCubaseScript(const X3ProgramBanks& programs, const X3CombinationBanks& combinations);

} // namespace halvane
