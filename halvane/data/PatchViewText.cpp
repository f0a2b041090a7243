/*
 * Turns bank records, drum entries and fixed name tables into finished text for the patch view and
 * for two sequencer exports. The list functions gather one string per item and pass them with a
 * title to titled(), while the exports assemble their sections line by line and join them with
 * lines(). NULs are replaced once the text is put together, so helpers further down may still
 * return them. No state is kept between calls: the tables are constant and the callers hand in the
 * banks. In several tables the position of an entry is its number, so reordering one changes the
 * output.
 */
#include "halvane/data/PatchViewText.h"

#include <array>

namespace halvane {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");
constexpr int kNameLength = 10;
constexpr int kEffectDescriptionLength = 80;
constexpr int kShiftedDrumSounds = 163; // the chooser stores sounds from here on 27 higher
constexpr int kDrumSoundShift = 27;
constexpr int kFirstCardLine = 166; // from here a drum line names the card sound "C<n>"
// One less than kFirstCardLine, so card numbering starts at 1: sound 166 becomes C1 and sound 170
// becomes C5.
constexpr int kCardSoundBase = 165;
constexpr int kGroupSize = 25;
constexpr int kGroups = 4;

QString latin1(const QByteArray& bytes) {
    return QString::fromLatin1(bytes);
}

// left() returns the whole record when it is shorter than `length`, so an empty record gives an
// empty name rather than an error. Names are not padded or trimmed here.
QString nameOf(const QByteArray& record, int length = kNameLength) {
    return latin1(record.left(length));
}

// Every list and file shows a NUL as a blank.
QString withBlanksForNul(QString text) {
    // One character replaces one character, so the text keeps its length and columns stay in line.
    return text.replace(QChar(u'\0'), QLatin1Char(' '));
}

// The last line gets its CR LF too, so blocks made here can be joined with += and need no
// separator. An empty list gives an empty text.
QString lines(const QStringList& all) {
    QString text;
    for (const QString& line : all)
        text += line + kLineEnd;
    return text;
}

// With no items the result is still the title and the empty line.
QString titled(const QString& title, const QStringList& items) {
    return withBlanksForNul(title + kLineEnd + kLineEnd + lines(items));
}


// The number is the position in the list, counted from 0, so callers must pass a bank whole and in
// order. An empty record keeps its line, with the number and no name; leaving it out would not
// renumber the others but would hide the slot.
QStringList numberedNames(const QList<QByteArray>& records, int length = kNameLength) {
    QStringList items;
    for (int number = 0; number < records.size(); ++number)
        items.append(X3ListNumber(number) + QStringLiteral("  ") + nameOf(records[number], length));
    return items;
}

// Indexed by bank number 0..3. Bank G is not in it and is handled separately wherever it appears.
const std::array<const char*, 4> kBankLetters = {"A", "B", "C", "D"};

// ---- The General MIDI tables ----

struct GmFamily {
    // Serves both as the entry in the list of families and as the section heading in
    // X3DopFileText, so the two spellings cannot drift apart.
    const char* name;
    // Written as it stands to the section's "picture=" line.
    int picture;
    // Position p in family f is program f * 8 + p, counted from 0: Violin, first in family 5, is
    // program 40.
    std::array<const char*, 8> programs;
};

// The order carries the program numbers, so a family must not be moved or left out. Names are
// written exactly as spelled, trailing blanks included.
const std::array<GmFamily, 16> kGmFamilies = {{
    {"Pianos",
     2,
     {"Acoustic Grand Piano", "Bright Acoustic Piano", "Electric Grand Piano", "Honky-tonk Piano",
      "Electric Piano 1", "Electric Piano 2", "Harpsichord", "Clavinet"}},
    {"Chromatic Percussion",
     3,
     {"Celesta", "Glockenspiel", "Music Box", "Vibraphone", "Marimba", "Xylophone", "Tubular Bells",
      "Dulcimer"}},
    {"Organs",
     4,
     {"Draw Organ", "Percussive Organ", "Rock Organ", "Church Organ", "Reed Organ", "Accordion", "Harmonica",
      "Tango Accordion"}},
    {"Guitars",
     5,
     {"Acoustic Guitar (nylon)", "Acoustic Guitar (steel)", "Electric Guitar (jazz)",
      "Electric Guitar (clean)", "Electric Guitar (muted)", "Overdriven Guitar", "Distortion Guitar",
      "Guitar Harmonics"}},
    {"Basses",
     6,
     {"Acoustic Bass", "Electric Bass (finger)", "Electric Bass (pick)", "Fretless Bass", "Slap Bass 1",
      "Slap Bass 2", "Synth Bass 1", "Synth Bass 2"}},
    {"Strings",
     7,
     {"Violin", "Viola", "Cello", "Contrabass", "Tremolo Strings", "Pizzicato Strings", "Orchestral Harp",
      "Timpani"}},
    {"Ensembles",
     8,
     {"String Ensemble 1", "String Ensemble 2", "SynthStrings 1", "SynthStrings 2", "Choir Aahs",
      "Voice Oohs", "Synth Voice", "Orchestra Hit"}},
    {"Brass",
     9,
     {"Trumpet", "Trombone ", "Tuba", "Muted Trumpet", "French Horn ", "Brass Section", "Synth Brass 1",
      "Synth Brass 2"}},
    {"Reeds",
     10,
     {"Soprano Sax", "Alto Sax", "Tenor Sax", "Baritone Sax", "Oboe", "English Horn", "Bassoon", "Clarinet"}},
    {"Pipes",
     11,
     {"Piccolo", "Flute", "Recorder", "Pan Flute", "Bottle Blow", "Shakuhachi", "Whistle", "Ocarina"}},
    {"Synth Lead",
     12,
     {"Lead 1 (square)", "Lead 2 (sawtooth)", "Lead 3 (calliope lead)", "Lead 4 (chiff lead)",
      "Lead 5 (charang)", "Lead 6 (voice)", "Lead 7 (fifths)", "Lead 8 (bass + lead)"}},
    {"Synth Pad",
     13,
     {"Pad 1 (new age)", "Pad 2 (warm)", "Pad 3 (polysynth)", "Pad 4 (choir)", "Pad 5 (bowed)",
      "Pad 6 (metallic)", "Pad 7 (halo)", "Pad 8 (sweep)"}},
    {"Synth Effects",
     14,
     {"FX 1 (rain)", "FX 2 (soundtrack)", "FX 3 (crystal)", "FX 4 (atmosphere)", "FX 5 (brightness)",
      "FX 6 (goblins)", "FX 7 (echoes)", "FX 8 (sci-fi)"}},
    {"Ethnic", 15, {"Sitar", "Banjo", "Shamisen", "Koto", "Kalimba", "Bagpipe", "Fiddle", "Shanai"}},
    {"Percussive",
     16,
     {"Tinkle Bell", "Agogo", "Steel Drums", "Woodblock", "Taiko Drum", "Melodic Tom", "Synth Drum ",
      "Reverse Cymbal"}},
    {"Sound Effects",
     17,
     {"Guitar Fret Noise", "Breath Noise", "Seashore", "Bird Tweet", "Telephone Ring", "Helicopter",
      "Applause", "Gunshot"}},
}};

// The script's own short names of the 128 General MIDI programs, 32 to a group.
const std::array<const char*, 128> kScriptGmNames = {
    "Piano",      "BritePiano", "HammerPno",  "HonkeyTonk", "New Tines",  "DigiPiano",  "Harpsicord",
    "Clav",       "Celeste",    "Glocken",    "Music Box",  "Vibes",      "Marimba",    "Xylophone",
    "Tubular",    "Santur",     "Full Organ", "Perc Organ", "BX-3 Organ", "ChurchPipe", "Positive",
    "Musette",    "Harmonica",  "Tango",      "ClassicGtr", "A.Guitar",   "JazzGuitar", "Clean Gtr",
    "MuteGuitar", "Over Drive", "Wah Guitar", "RockMonics", "Jazz Bass",  "Deep Bass",  "Pick Bass",
    "Fretless",   "SlapBass1",  "SlapBass2",  "SynthBass1", "SynthBass2", "Violin",     "Viola",
    "Cello",      "ContraBass", "TremeloStr", "Pizzicato",  "Harp",       "Timpani",    "Marcato",
    "SlowString", "Analog Pad", "String Pad", "Choir",      "Do Voice",   "Voices",     "Orch Hit",
    "Trumpet",    "Trombone 1", "Tuba",       "Muted Trpt", "FrenchHorn", "Brass 1",    "SynBrass 1",
    "SynBrass 2", "SopranoSax", "Alto Sax",   "Tenor Sax",  "Bari Sax",   "Sweet Oboe", "EnglishHrn",
    "BasoonOboe", "Clarinet",   "Piccolo",    "Flute",      "Recorder",   "Pan Flute",  "Bottle",
    "Shakuhachi", "Whistle",    "Ocarina",    "SquareWave", "SawWave",    "SynCaliope", "Syn Chiff",
    "Charang",    "Air Chorus", "Rezzo 4ths", "Bass&Lead",  "Fantasia",   "Warm Pad",   "Poly Pad",
    "Ghost Pad",  "BowedGlass", "Metal pad",  "Halo Pad",   "Sweep",      "Ice Rain",   "SoundTrack",
    "Crystal",    "Atmosfear",  "Brightness", "Goblin",     "Echo Drop",  "Star Theme", "Sitar",
    "Banjoe",     "Shamisen",   "Koto",       "Kalimba",    "Scotland",   "Fiddle",     "Shannai",
    "Metal Bell", "Agogo",      "SteelDrums", "WoodBlock",  "Taiko",      "A.Tom",      "Synth Tom",
    "Rev Cymbal", "Fret Noise", "Flute Taps", "Seashore",   "Birds",      "Telephone",  "Helicopter",
    "Stadium!!!", "Gun Shot",
};

// Complete script lines, copied unchanged behind the General MIDI groups. Their labels run from
// 129 to 136, following on from the 128 programs.
const char* const kScriptKitLines[] = {
    "[p2, 0, 62, 0] 129  GM Kit",     "[p2, 16, 62, 0] 130  Power Kit", "[p2, 25, 62, 0] 131  Analog Kit",
    "[p2, 32, 62, 0] 132  Jazz Kit",  "[p2, 40, 62, 0] 133  Brush Kit", "[p2, 65, 62, 0] 134  Perc Kit",
    "[p2, 27, 62, 0] 135  Dance Kit", "[p2, 49, 62, 0] 136  Orch Kit",
};

// Complete key lines for the "[GM Drums]" section. The keys are not those of the script's kit
// lines (Dance is 24 here and 27 there), so one table cannot stand in for the other.
const char* const kDopKitLines[] = {"1=GM",    "16=Power", "24=Dance",      "25=Analog",
                                    "32=Jazz", "40=Brush", "48=Orchestral", "64=Percussion"};

QString groupLine(const QString& title) {
    return QStringLiteral("[g1]        ") + title;
}

} // namespace

// The width of 2 is a minimum, so nothing is cut off: 7 gives "07" and 128 gives "128".
QString X3ListNumber(int number) {
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

// The ranges here must match those in X3PatchViewButtonText, which picks the records for the same
// button. Numbers outside 0..12 give an empty caption.
QString X3PatchViewButtonCaption(int button) {
    if (button >= 0 && button < 4)
        return QStringLiteral("Program Bank ") + QLatin1String(kBankLetters[std::size_t(button)]);
    if (button == 4) return QStringLiteral("Program Bank G");
    // Bank G takes button 4, so the combination banks start at 5: button 7 less 5 is 2, bank C.
    if (button >= 5 && button < 9)
        return QStringLiteral("Combination Bank ") + QLatin1String(kBankLetters[std::size_t(button - 5)]);
    static const char* const kits[] = {"Drum Kit A1", "Drum Kit A2", "Drum Kit B1", "Drum Kit B2"};
    if (button >= 9 && button < kX3PatchViewButtons) return QString::fromLatin1(kits[button - 9]);
    return QString();
}

// A button outside 0..12 matches no branch and gives only the two line ends of an empty title.
QString X3PatchViewButtonText(int button, const X3ProgramBanks& programs,
                              const X3CombinationBanks& combinations, const X3DrumEntries& drums,
                              const QStringList& drumSoundNames) {
    const QString caption = X3PatchViewButtonCaption(button);
    QStringList items;
    if (button >= 0 && button < 4) {
        items = numberedNames(programs.records(button));
    } else if (button == 4) {
        // The General MIDI bank counts from 1; from 100 on one blank keeps the names in line.
        const QList<QByteArray> records = programs.records(X3ProgramBanks::GM);
        // The shown number is one more than the index: records[0] is shown as "01" and
        // records[127] as "128".
        for (int number = 1; number <= records.size(); ++number)
            items.append(X3ListNumber(number) + (number < 100 ? QStringLiteral("  ") : QStringLiteral(" ")) +
                         nameOf(records[number - 1]));
    } else if (button >= 5 && button < 9) {
        items = numberedNames(combinations.records(button - 5));
    } else if (button >= 9 && button < kX3PatchViewButtons) {
        // Kits are counted from 0 here, so buttons 9..12 ask for kits 0..3 in the order of their
        // captions.
        const int first = X3DrumEntries::kitFirstEntry(button - 9);
        for (int note = 0; note < X3DrumEntries::kKitSize; ++note) {
            // An empty entry is skipped, but the notes after it keep their own numbers because
            // `note` counts on. The quint8 cast matters where char is signed: a stored 193 would
            // otherwise arrive as -63 and miss the shift and the card test.
            const QByteArray entry = drums.entry(first + note);
            if (!entry.isEmpty()) items.append(X3DrumSoundLine(note, quint8(entry[0]), drumSoundNames));
        }
    }
    return titled(caption, items);
}

int X3DrumSoundOfStoredCode(int storedCode) {
    return storedCode >= kShiftedDrumSounds ? storedCode - kDrumSoundShift : storedCode;
}

// The shift is undone before the card test. Stored 192 is sound 165, the last one looked up by
// name; stored 193 is sound 166 and gives "C1". A card line leaves out `number` altogether.
// value() returns an empty string for an index outside the name list, so a short list is no error.
QString X3DrumSoundLine(int number, int storedCode, const QStringList& drumSoundNames) {
    const int sound = X3DrumSoundOfStoredCode(storedCode);
    if (sound >= kFirstCardLine) return QStringLiteral("C%1").arg(sound - kCardSoundBase);
    return X3ListNumber(number) + QStringLiteral("  ") + drumSoundNames.value(sound);
}

// Kinds are compared exactly, in upper case. Only "D" uses `drumSoundNames`; for the other kinds
// its content does not matter.
QString X3PatchViewListText(const QString& kind, const QString& title, const QList<QByteArray>& list,
                            const QStringList& drumSoundNames) {
    QStringList items;
    if (kind == QLatin1String("O")) {
        for (const QByteArray& entry : list)
            items.append(latin1(entry));
    } else if (kind == QLatin1String("P") || kind == QLatin1String("C")) {
        items = numberedNames(list);
    } else if (kind == QLatin1String("F")) {
        items = numberedNames(list, kEffectDescriptionLength);
    } else if (kind == QLatin1String("D")) {
        for (int number = 0; number < list.size(); ++number)
            if (!list[number].isEmpty())
                items.append(X3DrumSoundLine(number, quint8(list[number][0]), drumSoundNames));
    }
    return titled(title, items);
}

QString X3DopFileText(const X3ProgramBanks& programs) {
    // Each entry in a section refers to a later section by its title. The keys 56 and 62 are also
    // the third number in BuildCubaseScript's General MIDI and drum kit lines.
    QStringList out = {"[Korg N]",
                       "levels=4",
                       "data=0",
                       "0=Korg Patches",
                       "56=General Midi",
                       "62=Drums",
                       "",
                       "[Korg Patches]",
                       "data=1",
                       "0=Bank A",
                       "",
                       "[Bank A]",
                       "",
                       "data=3"};
    const QList<QByteArray> bankA = programs.records(X3ProgramBanks::A);
    for (int number = 0; number < bankA.size(); ++number)
        out.append(X3ListNumber(number) + QLatin1Char('=') + nameOf(bankA[number]));
    // A peer program reads these two fixed keys after the bank's own.
    out << "98=Bright Pad"
        << "99=HarpPluck"
        << "";
    out << "[General Midi MSB]"
        << "data=1"
        << "0=General Midi"
        << "";
    out << "[General MIDI]"
        << ""
        << "; a logical grouping"
        << "data=2";
    // The key is the first program of the family: Basses, at position 4, gives "32=Basses". The
    // sections written below use the same names as headings.
    for (int family = 0; family < int(kGmFamilies.size()); ++family)
        out.append(QStringLiteral("%1=%2")
                       .arg(family * 8)
                       .arg(QLatin1String(kGmFamilies[std::size_t(family)].name)));
    out.append(QString());
    for (int family = 0; family < int(kGmFamilies.size()); ++family) {
        const GmFamily& gm = kGmFamilies[std::size_t(family)];
        out.append(QStringLiteral("[%1]").arg(QLatin1String(gm.name)));
        if (family == 0) out.append(QStringLiteral("; patch change"));
        // The Ensembles line alone ends in a blank; the other families' lines do not.
        out.append(QLatin1String(gm.name) == QLatin1String("Ensembles") ? QStringLiteral("data=3 ")
                                                                        : QStringLiteral("data=3"));
        out.append(QStringLiteral("picture=%1").arg(gm.picture));
        // Keys run on across the families, 0..127 in all, and do not restart in each section:
        // Trumpet, first in family 7, is "56=Trumpet".
        for (int program = 0; program < 8; ++program)
            out.append(QStringLiteral("%1=%2")
                           .arg(family * 8 + program)
                           .arg(QLatin1String(gm.programs[std::size_t(program)])));
        out.append(QString());
    }
    out << "[Drums]"
        << "data=1"
        << "0=GM Drums"
        << "";
    out << "[GM Drums]"
        << "Data=3"
        << "picture=16";
    for (const char* kit : kDopKitLines)
        out.append(QString::fromLatin1(kit));
    return withBlanksForNul(lines(out));
}

// Despite its name it appends to nothing: it returns the block and the caller adds it. It writes
// 100 items whatever the size of `records`, since value() gives an empty record past the end. Item
// 25 of bank 1, letter B, starts the second group and reads "[p2, 25, 0, 1] B25  " and the name.
QString AppendCubaseBankLines(const QString& title, const QString& letter, int bank,
                              const QList<QByteArray>& records) {
    QStringList out;
    for (int group = 0; group < kGroups; ++group) {
        out.append(groupLine(title + QString::number(group + 1)));
        // The numbers are filled in before the name is joined on, so a percent sign in a name is
        // not taken for a placeholder.
        for (int item = group * kGroupSize; item < (group + 1) * kGroupSize; ++item)
            out.append(QStringLiteral("[p2, %1, 0, %2] ").arg(item).arg(bank) + letter + X3ListNumber(item) +
                       QStringLiteral("  ") + nameOf(records.value(item)));
    }
    return withBlanksForNul(lines(out));
}

// The order of the steps is the order of the script: header, combinations, programs, General MIDI,
// drum kits, end mark. Each "[mode]" line has to come before the banks that belong to it.
QString BuildCubaseScript(const X3ProgramBanks& programs, const X3CombinationBanks& combinations) {
    QString text =
        lines({"[cubase parse file]", "[parser version 0001]", "", "[creators first name]Ostrelund Halvane",
               "[creators last name]", "[device manufacturer]Korg", "[device name]X3", "[script name]Korg X3",
               "[script version]version 1.00", "", "[define patchnames]", "", "[mode] Combinations"});
    // Adds to `text` through the captured reference, so each call must stand right after its mode
    // line. It covers banks A..D; the General MIDI names come from the fixed table instead of the
    // GM bank.
    const auto appendBanks = [&text](const X3RecordBanks& banks, const QString& kind) {
        for (int bank = 0; bank < 4; ++bank) {
            // Only a full bank takes part; this program always holds full banks.
            if (banks.bankSize(bank) < 100) continue;
            const QString letter = QLatin1String(kBankLetters[std::size_t(bank)]);
            // The title gets its group number in the callee: "Programs" and B become "Programs B1"
            // to "Programs B4".
            text += AppendCubaseBankLines(kind + QLatin1Char(' ') + letter, letter, bank,
                                          banks.records(bank));
        }
    };
    appendBanks(combinations, QStringLiteral("Combinations"));
    text += lines({"", "[mode] Programs"});
    appendBanks(programs, QStringLiteral("Programs"));
    QStringList gm;
    // Four groups of 32 use up the 128 names exactly; group 3 covers programs 96..127. The titles
    // count from 1, the program numbers from 0.
    for (int group = 0; group < 4; ++group) {
        gm.append(groupLine(QStringLiteral("GM %1").arg(group + 1)));
        for (int program = group * 32; program < (group + 1) * 32; ++program)
            gm.append(QStringLiteral("[p2, %1, 56, 0] ").arg(program) +
                      QLatin1String(kScriptGmNames[std::size_t(program)]));
    }
    gm.append(groupLine(QStringLiteral("Drum Kits")));
    for (const char* kit : kScriptKitLines)
        gm.append(QString::fromLatin1(kit));
    gm.append(QStringLiteral("[end]"));
    text += lines(gm);
    return withBlanksForNul(text);
}

} // namespace halvane
