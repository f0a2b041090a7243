#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The display texts of raw parameter values, shared by every window. MultisoundNames and
// DrumSoundNames are indexed from 0 by the sound number; every other list holds entry v + 1 of the
// old numbering at index v (OctaveNames: value + 2, X3EffectModShapeNames: value + 21).
namespace halvane {

constexpr int kX3RomMultisoundCount = 340;
constexpr int kX3MultisoundTableSize = 501; // ROM entries and room for 161 card multisounds
constexpr int kX3RomDrumSoundEntries = 165; // "No Assign" and the 164 ROM drum sounds
constexpr int kX3DrumSoundTableSize = 301;  // ROM entries and room for 136 card drum sounds

// ROM multisounds " 000 A.Piano" .. " 339 DJ Kit 2", then one entry per line of the card multisound
// name file at `cardNameFile` (none when it is missing or 9 bytes or shorter), as far as the table
// has room. The last index (MultisoundCount) is size() - 1.
QStringList BuildMultisoundNames(const QString& cardNameFile);
// The same with the card names given, as far as the table has room.
QStringList BuildMultisoundNames(const QList<QByteArray>& cardNames);
// " --- No Assign", ROM drum sounds " 000 Fat Kick" .. " 163 Metronome 2", then the card's.
QStringList BuildDrumSoundNames(const QString& cardNameFile);
QStringList BuildDrumSoundNames(const QList<QByteArray>& cardNames);
QStringList BuildEffectTypeNames();     // 48: "     OFF", " 01  Hall" .. " 47  Delay/RotSpk"
QStringList BuildEffectModSpeedNames(); // 217: "0.03hz" .. "30.0hz"
QStringList BuildEffectModShapeNames(); // 42: "TRI+10" (value -21) .. "SIN+10" (value 20)

// The note names of note numbers 0..131 with the octave of note 0 given: 0 gives C0 .. B10,
// -1 gives C-1 .. B9, -2 gives C-2 .. B8.
QStringList noteNames(int octaveOfNoteZero);
// "C", "C#" .. "B".
const QStringList& X3PitchClassNames();

// The card name files in the program folder: multisound names come in a 45 dump, drum-sound names
// in a 47 dump.
inline constexpr char kX3MultisoundCardFile[] = "multicrd.nam";
inline constexpr char kX3DrumSoundCardFile[] = "drumcrd.nam";

// The text of card entry `line` (from 0): " C00  name" .. " C09  name", " C10  name", ...
QString cardNameEntry(int line, const QByteArray& name);

// The names in a card name file, one per line (CR LF or LF), at most `maxNames`; none when the file
// is missing, unreadable, or 9 bytes or shorter.
QList<QByteArray> X3ReadCardNameFile(const QString& path, int maxNames);
// Writes one name per line, each ended by CR LF. A CR or LF inside a name is written as a space, so
// every name stays on its own line. False when the file could not be written (the old one is kept).
bool X3WriteCardNameFile(const QString& path, const QList<QByteArray>& names);
// The text X3WriteCardNameFile writes for `names`.
QByteArray X3CardNameFileText(const QList<QByteArray>& names);
// The names a card name file of `text` gives back, as X3ReadCardNameFile reads them (without a
// limit): what the names that arrived become once stored, whether or not the file could be written.
QList<QByteArray> X3CardNamesInText(QByteArray text);

// Every shared name table, built once at start-up; the two sound tables are built again when new
// card names have been stored.
struct X3NameTables {
    QStringList MultisoundNames;
    QStringList DrumSoundNames;
    QStringList X3EffectTypeNames;
    QStringList X3EffectModSpeedNames;
    QStringList X3EffectModShapeNames;
    QStringList X3EffectPlacementNames;
    QStringList OscModeNames;
    QStringList AssignModeNames;
    QStringList OctaveNames;
    QStringList SignNames;
    QStringList LowHighAllNames;
    QStringList NoteNamesFromC0;
    QStringList LfoWaveNames;
    QStringList OffOnNames;
    QStringList OscSelectNames;
    QStringList NoteNamesFromCm1;
    QStringList NoteNamesFromCm2;
    QStringList PanNames;

    int MultisoundCount() const { return static_cast<int>(MultisoundNames.size()) - 1; }
    int DrumSoundCount() const { return static_cast<int>(DrumSoundNames.size()) - 1; }
};

X3NameTables BuildX3NameTables(const QString& multisoundCardFile, const QString& drumSoundCardFile);

} // namespace halvane
