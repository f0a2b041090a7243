#pragma once

#include "halvane/data/NameTables.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// One note of a drum kit (an X3DrumEntry of 7 bytes) and what the drum kit editor makes of it: its
// fields, the texts the editor shows for them and the parameter change that carries an edit to the
// X3. Nothing here reads outside an entry or a name table: a short entry reads as if padded with
// zero bytes, and a value without a name shows an empty text.
namespace halvane {

class X3DrumEntries;

// Byte offsets inside an entry.
constexpr qsizetype kX3DrumSoundOffset = 0;
constexpr qsizetype kX3DrumKeyOffset = 1;
constexpr qsizetype kX3DrumGroupPanOffset = 2; // exclusive group in bits 5-7, pan in bits 0-4
constexpr qsizetype kX3DrumTuneOffset = 3;
constexpr qsizetype kX3DrumLevelOffset = 4;
constexpr qsizetype kX3DrumDecayOffset = 5;
constexpr qsizetype kX3DrumSendsOffset = 6; // send C in the high nibble, send D in the low one

// The parameter numbers of the drum kit parameter change, as the editor sends them.
namespace X3DrumParameter {
constexpr int Sound = 0;
constexpr int Tune = 2;
constexpr int Level = 3;
constexpr int Decay = 4;
constexpr int Group = 5;
constexpr int Pan = 6;
constexpr int SendC = 7;
constexpr int SendD = 8;
} // namespace X3DrumParameter

// Ranges of the editor's controls.
constexpr int kX3DrumTuneLimit = 120;   // -120..120
constexpr int kX3DrumLevelLimit = 99;   // level and decay -99..99
constexpr int kX3DrumPanHighest = 30;   // 0..30, "A15" .. "CNT" .. "B15"
constexpr int kX3DrumSendHighest = 9;   // send C and send D 0..9
constexpr int kX3DrumGroupCount = 8;    // "---", "EX 1 " .. "EX 6 ", "SELF"

// Sound codes: the sound index n is stored as n below 163 and as n + 27 from 163 on.
constexpr int kX3DrumSoundShiftFrom = 163;
constexpr int kX3DrumSoundShift = 27;
// The note list counts every code above this one as this one.
constexpr int kX3DrumListHighestCode = 242;
// The highest sound index whose code still fits the one byte of an entry.
constexpr int kX3HighestStorableDrumSound = 255 - kX3DrumSoundShift;
// "Initialize Kit" gives note n of a kit the key 35 + n.
constexpr int kX3InitialDrumKey = 35;
// Note indexes above this one cannot travel in the one data byte of the parameter change.
constexpr int kX3HighestSendableDrumNote = 127;

int X3DrumSoundCode(int soundIndex);
int X3DrumSoundIndex(int soundCode);

// The fields of one entry. Reading and writing back gives the same 7 bytes for every entry.
struct X3DrumNote {
    int soundCode = 0; // 0..255 as stored
    int key = 0;       // 0..255 as stored; the X3 uses 0..127
    int group = 0;     // 0..7
    int pan = 0;       // 0..31
    int tune = 0;      // -128..127
    int level = 0;     // -128..127
    int decay = 0;     // -128..127
    int sendC = 0;     // 0..15
    int sendD = 0;     // 0..15

    int soundIndex() const { return X3DrumSoundIndex(soundCode); }

    // A short entry reads as if filled up with zero bytes; bytes after the seventh are not read.
    static X3DrumNote fromEntry(const QByteArray& entry);
    // Each field is held to its bits: the entry is always 7 bytes.
    QByteArray toEntry() const;
};

// The value of an editor parameter (X3DrumParameter) in a note; 0 for an unknown number.
int X3DrumParameterValue(const X3DrumNote& note, int parameter);
// `entry` with the field of an editor parameter set to `value`, every other bit kept; the sound
// takes a sound index and stores its code. An unknown parameter leaves the entry as it is.
QByteArray X3SetDrumParameter(const QByteArray& entry, int parameter, int value);

// F0 42 3g 35 53 00 nn pp vL vH F7 for note index nn (the entry's index in X3DrumEntries): the value
// in the two-byte coding of every X3 parameter (0..127 as v 00, 128..255 as v-128 01, -1..-128 as
// v+128 7F). Nothing for a note index outside 0..127, which the one data byte cannot carry.
std::optional<QByteArray> X3DrumParameterChangeMessage(int globalChannel, int noteIndex, int parameter,
                                                       int value);

// `entries` with the drum parameter change `message` (as X3DrumParameterChangeMessage builds it)
// applied to its note, as the X3 applies it; false (nothing changed) for any other message.
bool X3ApplyDrumParameterChange(X3DrumEntries& entries, const QByteArray& message);
// An edit of the kits that crossed the X3's dump of them, applied to what arrived as the X3 applied
// it: a drum parameter change to its note, the kits sent ("Transmit Drum Kits") in place of them
// all. False, and nothing changed, for any other message.
bool X3ApplyDrumKitsEdit(X3DrumEntries& entries, const QByteArray& message);

// The first entry of the kit behind kit button 0 or 60: kits A1 and A2, or B1 and B2 while program
// bank B is current.
int X3DrumKitOfButton(int button, int programBank);

// The key an audition plays: the note's key raised by `octaves` octaves; nothing above 127.
std::optional<int> X3DrumAuditionKey(int key, int octaves);

// ---- Texts ----

// "---", "EX 1 " .. "EX 6 ", "SELF".
const QStringList& X3DrumGroupNames();
// The headings of grid columns 1..10.
const QStringList& X3DrumGridHeadings();
// A note number in two digits: "05", "59".
QString X3DrumNoteNumberText(int note);
// Entry `index` of a name list; empty when the list has none.
QString X3NameAt(const QStringList& names, int index);
QString X3DrumSoundName(const X3NameTables& names, int soundIndex);
QString X3DrumPanName(const X3NameTables& names, int pan);
QString X3DrumKeyName(const X3NameTables& names, int key);
// A line of the note list: the note number, two spaces and the sound name, a code above 242
// counting as 242.
QString X3DrumListLine(const X3NameTables& names, int note, const QByteArray& entry);
// The texts of grid columns 1..9 for an entry: sound, key, tune, level, decay, pan, group, send C,
// send D.
QStringList X3DrumGridTexts(const X3NameTables& names, const QByteArray& entry);

// ---- Whole-note and whole-kit changes (nothing is sent for them) ----

// The 60 entries of an initialised kit: empty notes with the keys 35..94.
QByteArray X3InitialDrumKit();
// `target` takes everything of `clipboard` but its key.
QByteArray X3PasteDrumSound(const QByteArray& target, const QByteArray& clipboard);
// Two entries swap everything but their keys.
std::pair<QByteArray, QByteArray> X3ExchangeDrumSounds(const QByteArray& first, const QByteArray& second);

// The drum kit editor's program-wide state.
struct X3DrumKitState {
    int DrumKitOffset = 0;         // first entry of the kit being edited: 0, 60, 120 or 180
    QByteArray DrumKitClipboard;   // a copied kit, 420 bytes; empty until "&Copy Kit"
    QByteArray DrumSoundClipboard; // a copied note, 7 bytes; empty until a note is copied
    int DrumStripFirstNote = 0;    // the kit note the editor's first strip shows (its scroll position)
    int DrumChooserStrip = 0;      // the editor's strip whose sound the drum sound chooser picks
    bool DrumChooserActive = false; // the chooser is the active window: the editor marks that strip
};

} // namespace halvane
