/*
 * Builds the lists of display texts that turn raw parameter values into names. Fixed texts sit in
 * plain arrays and are copied into string lists or given numbers by small helpers, while speed and
 * note names are computed. The two sound tables start with the ROM names and end with names from a
 * card, taken from a file or from a list in memory. Card files and card text in memory are both
 * read through cardNamesOn, so they follow the same line rules. BuildX3NameTables fills the whole
 * set in one call.
 */
#include "halvane/data/NameTables.h"

#include "halvane/data/X3Banks.h"

#include <QBuffer>
#include <QFile>
#include <limits>

namespace halvane {

namespace {

// The X3's ROM multisounds 000..339 and drum sounds 000..163.
const char* const kRomMultisounds[] = {
    "A.Piano",      "A.Piano1LP",   "A.Piano 2",   "E.Piano 1",    "E. Piano1LP", "E.Piano 2",
    "E.Piano 2LP",  "Soft EP",      "Soft EP LP",  "Hard EP",      "Hard EP LP",  "PianoPad 1",
    "PianoPad 2",   "Clav",         "Clav LP",     "Harpsicord",   "HarpsicdLP",  "PercOrgan1",
    "PercOrg1LP",   "PercOrgan2",   "PercOrg2LP",  "Organ 1",      "Organ 1 LP",  "Organ 2",
    "Organ 2 LP",   "Organ 3",      "Organ 4",     "Organ 5",      "RotaryOrg1",  "RotaryOrg2",
    "PipeOrgan1",   "PipeOrg1LP",   "PipeOrgan2",  "PipeOrg2LP",   "PipeOrgan3",  "PipeOrg3LP",
    "Musette",      "Musette V",    "Bandneon",    "BandbeonLP",   "Accordion",   "AcordionLP",
    "Harmonica",    "G.Guitar",     "G.Guitar LP", "F.Guitar",     "F.Guitar LP", "F.Guitar V",
    "A.Gtr Harm",   "E.Guitar 1",   "E.Guitr1 V",  "E.Guitar 2",   "E.Guitar 3",  "MuteGuitar",
    "Funky Gtr",    "FunkyGtrV",    "E.GuitarHrm", "DistGuitar",   "DistGtrLP",   "DistGuitrV",
    "OverDrive",    "OverDrv LP",   "OverDrv F4",  "MuteDstGtr",   "MtDstGtr V",  "PowerChord",
    "PowerChd V",   "OverDvChrd",   "Gtr Slide",   "GtrSlide V",   "Sitar 1",     "Sitar 2",
    "Sitar LP",     "Santur",       "Bouzuki",     "BouzukLP",     "Banjoe",      "Shamisen",
    "Koto",         "Uood",         "Harp",        "MandlinTrm",   "A. Bass 1",   "A. Bass 1LP",
    "A. Bass 2",    "A. Bass 2LP",  "E. Bass 1",   "E. Bass 1LP",  "E. Bass 2",   "E. Bass 2LP",
    "PickBass1",    "PicBass1LP",   "PickBass2",   "Fretless",     "FretlessLP",  "Slap Bass1",
    "Slap Bass2",   "SlpBass2LP",   "Slap Bass3",  "SynthBass1",   "SynBass1LP",  "SynthBass2",
    "SynBass2LP",   "HouseBass",    "FM Bass",     "FM Bass LP",   "Kalimba",     "Music Box",
    "MusicBoxLP",   "Log Drum",     "Marimba",     "Xylophone",    "Vibe",        "Celeste",
    "Glocken",      "BrightBell",   "B.Bell LP",   "Metal Bell",   "M.Bell LP",   "Gamelan",
    "Pole",         "Pole LP",      "Tubular",     "Split Drum",   "Split Bell",  "Flute",
    "Pan Flute",    "PanFluteLP",   "Shakuhachi",  "ShakhachLP",   "Bottle",      "Recorder",
    "Ocarina",      "Oboe",         "EnglishHrn",  "Eng.HornLP",   "BassonOboe",  "BsonOboeLP",
    "Clarinet",     "ClarinetLP",   "Bari.Sax",    "Bari.SaxLP",   "Tenor Sax",   "T.Sax LP",
    "Alto Sax",     "A.Sax LP",     "SopranoSax",  "S.Sax LP",     "Tuba",        "Tuba LP",
    "Horn",         "FlugelHorn",   "Trombone 1",  "Trombone 2",   "Trumpet",     "Trumpet LP",
    "Mute TP",      "Mute LP TP",   "Brass 1",     "Brass 1LP",    "Brass 2",     "Brass 2LP",
    "StringEns.",   "StrEns.V1",    "StrEns.V2",   "StrEns.V3",    "AnaString",   "PWM",
    "Violin",       "Cello",        "CelloLP",     "Pizzicato",    "Voice",       "Choir",
    "Soft Choir",   "Air Vox",      "DooVoice",    "DooVoiceLP",   "Syn Vox",     "Syn Vox LP",
    "White Pad",    "Ether Bell",   "E.Bell LP",   "Mega Pad",     "Spectrum 1",  "Spectrum 2",
    "Stadium",      "Stadium NT",   "BrushNoise",  "BruNoiseNT",   "Steel Drum",  "Steel DrumLP",
    "BrushSwirl",   "Belltree",     "BellTreeNT",  "BellTreVNT",   "Tri Roll",    "TriRoll NT",
    "Telephon",     "TheleponNT",   "Clicker",     "ClickerNT",    "Crickets 1",  "Crickts1NT",
    "Crickets 2",   "Crickts2NT",   "MagicBell",   "Sporing",      "Rattle",      "Kava 1",
    "Kava 2",       "Fever 1",      "Fever 2",     "Zappers 1",    "Zappers 2",   "Bugs",
    "Surfy",        "SleighBell",   "Elec Beat",   "Idling",       "EthnicBeat",  "Taps",
    "Tap 1",        "Tap 2",        "Tap 3",       "Tap 4",        "Tap 5",       "Orch Perc",
    "SnareRl/Ht",   "Syn Snare",    "Rev Snare",   "PowerSnare",   "Orch Hit",    "CrshCymbal",
    "CrshCymbalLP", "CrshCymLPNT",  "China Cym",   "Splash Cym",   "Orch Crash",  "Tite HH",
    "Tite HH NT",   "Bell Ride",    "Ping Ride",   "Timpani",      "Timpani LP",  "Cabasa",
    "Cabasa NT",    "Agogo",        "Cowbell",     "Low Bongo",    "Claves",      "Timbale",
    "WoodBlock1",   "WoodBlock2",   "WoodBlock3",  "Taiko Hit",    "Syn Claves",  "Melo Tom",
    "Procces Tom",  "Syn Tom 1",    "Syn Tom 2",   "VocalSnare",   "Zap 1",       "Zap 2",
    "Fret Zap 1",   "Fret Zap 2",   "Vibla Slap",  "Indust",       "Thing",       "Thing NT",
    "Finger Snap",  "FingerSnapNT", "Tambourine",  "Hand Clap",    "HandClapNT",  "Gun Shot",
    "Castanet",     "Castanet NT",  "Snap",        "Snap NT",      "GT Scratch",  "Side Stick",
    "SideStikNT",   "TimbleSide",   "TimblSidNT",  "Syn Rim",      "Syn Rim NT",  "Open HH",
    "OpenSyn HH",   "CloseSynHH",   "Sagat",       "Sagat NT",     "Sagatty",     "Sagatty NT",
    "JingleBell",   "Taiko",        "Slap Bongo",  "Open Conga",   "Slap Conga",  "PaLM Conga",
    "Mute Conga",   "Tabla 1",      "Tabla 2",     "Maracas",      "SynMaracas",  "SynMaracasNT",
    "MuteTriang",   "OpenTriang",   "Guiro",       "Guiro LP",     "Scratch Hi",  "ScratchHiNT",
    "Scratch Lo",   "ScratchLoNT",  "ScratchDbl",  "ScratchDblNT", "Mini 1a",     "Digital 1",
    "VS 102",       "VS 48",        "VS 52",       "VS 58",        "VS 71",       "VS 72",
    "VS 88",        "VS 89",        "13 - 35",     "DWGSOrgan1",   "DWGSOrgan2",  "DWGS E.P.",
    "Saw",          "Ramp",         "Square",      "Pulse 25%",    "Pulse  8%",   "Pulse  4%",
    "Syn Sine",     "Sine",         "DJ Kit 1",    "DJ Kit 2",
};

// BuildDrumSoundNames reads 164 entries from here by a constant, not by the array's own size, so
// the array must not become shorter than kX3RomDrumSoundEntries - 1.
const char* const kRomDrumSounds[] = {
    "Fat Kick",    "Rock Kick",   "Ambi Kick",   "Crisp Kick",  "Punch Kick",  "Real Kick",   "Dance Kick",
    "Gated Kick",  "Proces Kick", "Metal Kick",  "Syn Kick 1",  "Syn Kick 2",  "Syn Kick 3",  "Orch B.Drm",
    "Snare 1",     "Snare 2",     "Snare 3",     "Snare 4",     "PicloSnare",  "Soft Snare",  "LightSnare",
    "TightSnare",  "AmbiSnare",   "Rev Snare",   "RollSnare1",  "RollSnare2",  "Rock Snare",  "Gated Snare",
    "PowerSnare",  "Syn Snare 1", "Syn Snare 2", "Gun Shot",    "Brush Slap",  "BrushSwish",  "BrushSwirl",
    "Brush Tap",   "Side Kick",   "Syn Rim",     "VocalSnr1",   "VocalSnr2",   "Crash Cyml",  "Crash LP",
    "China Cym",   "China LP",    "SplashCym",   "Splash LP",   "Orch Crash",  "OrchCym LP",  "Tite HH",
    "Open HH",     "Pedal HH",    "CloseSyn HH", "Open Syn HH", "Sagat",       "Ride Edge",   "Ride Cup",
    "Ride Cym 1",  "Ride Cym 2",  "Tom Hi",      "Tom Lo",      "Process Tom", "SynTom1 Hi",  "SynTom1 Lo",
    "Syn Tom 2",   "Brush Tom",   "Agogo",       "Lo Bongo",    "Hi Bongo",    "Slap Bongo",  "Claves",
    "Syn Claves",  "Open Conga",  "Slap Conga",  "Palm Conga",  "Mute Conga",  "Baya 1",      "Baya 2",
    "Tabla 1",     "Tabla 2",     "Tabla 3",     "Maracas",     "Cabasa",      "SynMaracas",  "MuteTriang",
    "Open Triang", "Tamburine",   "Cowbell",     "SynCowbell",  "R-Timbal",    "Hi Timbal",   "Lo Timbal",
    "WoodBlock1",  "WoodBlock2",  "WoodBlock3",  "Hand Claps",  "Syn Claps",   "Zap 1",       "Zap 2",
    "Scratch Hi",  "Scratch Lo",  "Scratch Dbl", "Thing",       "MuteCuica",   "OpenCuica",   "Vibraslap",
    "Guiro S",     "Guiro L",     "Castanet",    "FingerSnap",  "Timbales",    "Kalimba 1",   "Kalimba 2",
    "Marimba 1",   "Marimba 2",   "Marimba 3",   "Marimba 4",   "Xylofon 1",   "Xylofon 2",   "Xylofon 3",
    "Log Drum 1",  "Log Drum 2",  "Log Drum 3",  "Log Drum 4",  "Log Drum 5",  "Snap",        "Brite Bell",
    "Metal Bell",  "Gamelan 1",   "Gamelan 2",   "Celeste",     "Glocken",     "Vibe 1",      "Vibe 2",
    "Vibe 3",      "Vibe 4",      "Pole",        "TabulBell 1", "TabulBell 2", "TabulBell 3", "GT Scratch",
    "Chic 1",      "Chic 2",      "Spectrum 1",  "Spectrum 2",  "Stadium",     "BrushNoise",  "Gt Slide",
    "BellTree",    "Tri Roll",    "JingleBell",  "Whistle S",   "Whistle L",   "Tampani",     "Taico Hi",
    "Taico Lo",    "Music Box 1", "Music Box 2", "Clicker 1",   "Clicker 2",   "Clicker 3",   "Crickets",
    "Orch Hit",    "Metronome 1", "Metronome 2",
};

// The index is the effect number, with 0 for off; the number is also part of the text, so a moved
// entry would show the wrong one.
const char* const kEffectTypes[] = {
    "     OFF",
    " 01  Hall",
    " 02  Ensemble Hall",
    " 03  Concert Hall",
    " 04  Room",
    " 05  Large Room",
    " 06  Live Stage",
    " 07  Wet Plate",
    " 08  Dry Plate",
    " 09  Spring Rev",
    " 10  Early Reflect 1",
    " 11  Early Reflect 2",
    " 12  Early Reflect 3",
    " 13  Stereo Delay",
    " 14  Cross Delay",
    " 15  Dual Delay",
    " 16  Multi-Tap 1",
    " 17  Multi-Tap 2",
    " 18  Multi-Tap 3",
    " 19  Chorus 1",
    " 20  Chorus 2",
    " 21  Quad Chorus",
    " 22  Xover Chorus",
    " 23  Harmonic Chorus",
    " 24  Symphonic Ens",
    " 25  Flanger 1",
    " 26  Flanger 2",
    " 27  Xover Flanger",
    " 28  Exciter",
    " 29  Enhancer",
    " 30  Distortion",
    " 31  Over Drive",
    " 32  Phaser 1",
    " 33  Phaser 2",
    " 34  Rotary Spkr",
    " 35  Auto Pan",
    " 36  Tremolo",
    " 37  Parametric EQ",
    " 38  Chorus/Delay",
    " 39  Flanger/Delay",
    " 40  Delay/Hall",
    " 41  Delay/Room",
    " 42  Delay/Chorus",
    " 43  Delay/Flanger",
    " 44  Delay/Distor",
    " 45  Delay/OverDr",
    " 46  Delay/Phaser",
    " 47  Delay/RotSpk",
};

// The two waves run in opposite directions: TRI falls from +10 at index 0 to -10 at index 20, then
// SIN rises from -10 at index 21 to +10 at index 41. With the value being index - 21, a value of 0
// is "SIN-10" and a value of -1 is "TRI-10".
const char* const kShapes[] = {
    "TRI+10", "TRI+9", "TRI+8", "TRI+7", "TRI+6", "TRI+5", "TRI+4", "TRI+3", "TRI+2",  "TRI+1",  "TRI 0",
    "TRI-1",  "TRI-2", "TRI-3", "TRI-4", "TRI-5", "TRI-6", "TRI-7", "TRI-8", "TRI-9",  "TRI-10", "SIN-10",
    "SIN-9",  "SIN-8", "SIN-7", "SIN-6", "SIN-5", "SIN-4", "SIN-3", "SIN-2", "SIN-1",  "SIN 0",  "SIN+1",
    "SIN+2",  "SIN+3", "SIN+4", "SIN+5", "SIN+6", "SIN+7", "SIN+8", "SIN+9", "SIN+10",
};

// Index 0 is "A15", the centre "CNT" is index 15 and "B15" is index 30. "PRG" and "OFF" follow as
// 31 and 32, so they are not positions on the A to B scale.
const char* const kPans[] = {
    "A15", "A14", "A13", "A12", "A11", "A10", "A 9", "A 8", "A 7", "A 6", "A 5",
    "A 4", "A 3", "A 2", "A 1", "CNT", "B 1", "B 2", "B 3", "B 4", "B 5", "B 6",
    "B 7", "B 8", "B 9", "B10", "B11", "B12", "B13", "B14", "B15", "PRG", "OFF",
};

// The array is taken by reference so that its length N is deduced from the argument. The list then
// always has as many entries as the array, with no separate count to keep in step.
template <std::size_t N> QStringList listOf(const char* const (&texts)[N]) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(N));
    for (const char* text : texts)
        list.append(QString::fromLatin1(text));
    return list;
}

// " 007 Soft EP": a space, the three-digit number, a space and the name.
QString numberedName(int number, const char* name) {
    // The name is put in by the last arg() call, so a percent sign in it, as in "Pulse 25%", is
    // not searched for further place markers. The number is padded with zeros to three digits,
    // which keeps the names aligned.
    return QStringLiteral(" %1 %2").arg(number, 3, 10, QLatin1Char('0')).arg(QLatin1String(name));
}

// Adds card names behind the entries already in the table, so the ROM part has to be complete
// before this is called. Card numbering starts again at 0: in the multisound table the first card
// name is at index 340 but reads " C00".
void appendCardEntries(QStringList& table, const QList<QByteArray>& names, int tableSize) {
    // Room is what the ROM part leaves free: 501 - 340 = 161 for multisounds and 301 - 165 = 136
    // for drum sounds. Names beyond that are dropped without notice, and a full table gives room 0
    // and takes none.
    const int room = tableSize - static_cast<int>(table.size());
    for (int line = 0; line < names.size() && line < room; ++line)
        table.append(cardNameEntry(line, names[line]));
}

// A card name file holds nothing when it is this long or shorter.
constexpr qint64 kLongestEmptyCardNameFile = 9;

// The names on the lines of an open card name file, at most `maxNames`.
QList<QByteArray> cardNamesOn(QIODevice& file, int maxNames) {
    QList<QByteArray> names;
    // The limit is tested first, so no further line is read once enough names are held. A final
    // line break adds no empty name, because the device is then at its end. Blank lines in between
    // are kept as empty names, since a name's place in the list becomes its card number and
    // skipping one would shift those after it.
    while (names.size() < maxNames && !file.atEnd()) {
        QByteArray line = file.readLine();
        // The LF has to go first, because the CR of a CR LF pair is the last character only after
        // that. One of each is cut at most, and spaces in the name are left alone.
        if (line.endsWith('\n')) line.chop(1);
        if (line.endsWith('\r')) line.chop(1);
        names.append(line);
    }
    return names;
}

// Speed entry k (1..217) in hundredths of a hertz, with its text form.
QString modSpeedName(int k) {
    // Up to entry 100 the step is 0.03 Hz: k = 45 gives 135 hundredths, shown as "1.35Hz". The
    // remainder is padded to two digits, without which k = 1 would read 0.3 instead of 0.03.
    // Whole-number arithmetic keeps rounding out of the texts.
    if (k <= 100) {
        const int hundredths = 3 * k;
        // The unit's spelling changes within this run: k = 32 gives "0.96hz" and k = 33 gives
        // "0.99Hz".
        return QStringLiteral("%1.%2%3")
            .arg(hundredths / 100)
            .arg(hundredths % 100, 2, 10, QLatin1Char('0'))
            .arg(k <= 32 ? "hz" : "Hz");
    }
    // The formula below would also give 31 tenths here, but with a small h in the unit, so this
    // entry is written out whole.
    if (k == 101) return QStringLiteral("3.1 Hz");
    // Three runs, all in tenths: k = 102 to 169 covers 3.2 to 9.9 and k = 170 to 200 covers 10.0
    // to 13.0, both in steps of 0.1, then k = 201 to 217 covers 14.0 to 30.0 in whole hertz. For k
    // = 150 this is 30 + 50 = 80, shown as "8.0 hz".
    const int tenths = k <= 169 ? 30 + (k - 100) : k <= 200 ? 100 + (k - 170) : 140 + 10 * (k - 201);
    // The space before the unit is left out from 10.0 on, where the number has one more digit, so
    // "9.9 hz" and "10.0hz" are both six characters wide.
    return QStringLiteral("%1.%2%3").arg(tenths / 10).arg(tenths % 10).arg(k <= 169 ? " hz" : "hz");
}

} // namespace

const QStringList& X3PitchClassNames() {
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    // noteNames and X3ScaleKeyNames both depend on this order.
    static const QStringList names{"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    return names;
}

QStringList noteNames(int octaveOfNoteZero) {
    QStringList names;
    // 132 notes are eleven full octaves. The remainder picks the pitch class and the quotient the
    // octave: note 61 with octave -1 for note 0 gives 61 % 12 = 1 and 61 / 12 - 1 = 4, so "C#4".
    for (int note = 0; note < 132; ++note)
        names.append(X3PitchClassNames()[note % 12] + QString::number(note / 12 + octaveOfNoteZero));
    return names;
}

QString cardNameEntry(int line, const QByteArray& name) {
    return QStringLiteral(" C%1  ").arg(line, 2, 10, QLatin1Char('0')) + QString::fromLatin1(name);
}

QList<QByteArray> X3ReadCardNameFile(const QString& path, int maxNames) {
    // An empty path stands for no card file; the table builders then produce the ROM names alone.
    if (path.isEmpty() || maxNames <= 0) return {};
    QFile file(path);
    // Opened without the Text flag, so line ends arrive as they are stored and cardNamesOn cuts
    // them. The size is asked for only after the file has opened.
    if (!file.open(QIODevice::ReadOnly) || file.size() <= kLongestEmptyCardNameFile) return {};
    return cardNamesOn(file, maxNames);
}

QByteArray X3CardNameFileText(const QList<QByteArray>& names) {
    QByteArray text;
    // Each name is copied, because replace() changes it in place and the caller's list must stay
    // as it is.
    for (QByteArray name : names) {
        // One space replaces each character, so a CR LF inside a name becomes two spaces and the
        // length stays the same. Without this the name would be read back as two, and the card
        // numbers after it would move up by one.
        name.replace('\r', ' ').replace('\n', ' ');
        text.append(name).append("\r\n");
    }
    return text;
}

QList<QByteArray> X3CardNamesInText(QByteArray text) {
    // The same threshold as for a file on disk, so the result matches what a later start would
    // read. It counts line ends too: a single name of 7 bytes makes 9 with its CR LF and gives
    // back nothing.
    if (text.size() <= kLongestEmptyCardNameFile) return {};
    // The buffer works on the parameter through a pointer. The text is therefore taken by value,
    // as an array this function owns and which outlives the buffer.
    QBuffer file(&text);
    file.open(QIODevice::ReadOnly);
    return cardNamesOn(file, std::numeric_limits<int>::max());
}

bool X3WriteCardNameFile(const QString& path, const QList<QByteArray>& names) {
    return writeWholeFile(path, X3CardNameFileText(names));
}

// Asks for no more lines than the table can hold after its ROM entries, so a long file is not read
// to its end for nothing. The other overload applies the limit again, for callers that pass a list
// of their own.
QStringList BuildMultisoundNames(const QString& cardNameFile) {
    return BuildMultisoundNames(
        X3ReadCardNameFile(cardNameFile, kX3MultisoundTableSize - kX3RomMultisoundCount));
}

QStringList BuildMultisoundNames(const QList<QByteArray>& cardNames) {
    QStringList table;
    table.reserve(kX3MultisoundTableSize);
    // ROM entries come first and without gaps, so the index equals the sound number shown: index 7
    // is " 007 Soft EP".
    for (int number = 0; number < kX3RomMultisoundCount; ++number)
        table.append(numberedName(number, kRomMultisounds[number]));
    appendCardEntries(table, cardNames, kX3MultisoundTableSize);
    return table;
}

QStringList BuildDrumSoundNames(const QString& cardNameFile) {
    return BuildDrumSoundNames(
        X3ReadCardNameFile(cardNameFile, kX3DrumSoundTableSize - kX3RomDrumSoundEntries));
}

QStringList BuildDrumSoundNames(const QList<QByteArray>& cardNames) {
    QStringList table;
    table.reserve(kX3DrumSoundTableSize);
    // "No Assign" takes index 0, so index and printed number differ by one from here on: index 1
    // is " 000 Fat Kick" and index 164 is " 163 Metronome 2". The first card sound follows at
    // index 165.
    table.append(QStringLiteral(" --- No Assign"));
    // One less than the entry count, because that count includes "No Assign", which has no element
    // in the array.
    for (int number = 0; number < kX3RomDrumSoundEntries - 1; ++number)
        table.append(numberedName(number, kRomDrumSounds[number]));
    appendCardEntries(table, cardNames, kX3DrumSoundTableSize);
    return table;
}

QStringList BuildEffectTypeNames() {
    return listOf(kEffectTypes);
}

QStringList BuildEffectModSpeedNames() {
    QStringList names;
    // Starts at 1 because modSpeedName counts from 1, so the text for k ends up at index k - 1.
    for (int k = 1; k <= 217; ++k)
        names.append(modSpeedName(k));
    return names;
}

QStringList BuildEffectModShapeNames() {
    return listOf(kShapes);
}

// A card file that is missing or too short does not make this fail; the sound table concerned just
// ends after its ROM entries.
X3NameTables BuildX3NameTables(const QString& multisoundCardFile, const QString& drumSoundCardFile) {
    // Given by its code point, so the character does not depend on how the source text is encoded.
    const QString superscriptOne(QChar(0x00B9));
    X3NameTables tables;
    tables.NoteNamesFromCm1 = noteNames(-1);
    tables.NoteNamesFromCm2 = noteNames(-2);
    tables.PanNames = listOf(kPans);
    tables.X3EffectPlacementNames = {"SERIAL",    "PARALLEL",   "PARALLEL2",
                                     "PARALLEL3", "SERIAL SUB", "PARAL SUB"};
    tables.OscModeNames = {"SINGLE", "DOUBLE", "DRUMS"};
    tables.AssignModeNames = {"POLY", "MONO"};
    // The lowest value is -2, at index 0, so the normal value 0 shows the third text, the one
    // starting with 8.
    tables.OctaveNames = {"32 " + superscriptOne, "16 " + superscriptOne, "8 " + superscriptOne,
                          "4 " + superscriptOne};
    tables.SignNames = {" ", "+", "-"};
    tables.LowHighAllNames = {"OFF", "LOW", "HIGH", "ALL"};
    tables.NoteNamesFromC0 = noteNames(0);
    tables.LfoWaveNames = {"TRIANGLE", "SAW UP", "SAW DOWN", "SQUARE 1", "RANDOM", "SQUARE2"};
    tables.OffOnNames = {"OFF", "ON"};
    tables.OscSelectNames = {"OFF", "OSC1", "OSC2", "BOTH"};
    tables.X3EffectModSpeedNames = BuildEffectModSpeedNames();
    tables.X3EffectModShapeNames = BuildEffectModShapeNames();
    tables.X3EffectTypeNames = BuildEffectTypeNames();
    tables.MultisoundNames = BuildMultisoundNames(multisoundCardFile);
    tables.DrumSoundNames = BuildDrumSoundNames(drumSoundCardFile);
    return tables;
}

} // namespace halvane
