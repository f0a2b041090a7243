/*
 * Decodes, edits and describes the 7-byte entries of a drum kit. X3DrumNote::fromEntry and toEntry
 * are the central pair: a parameter edit unpacks an entry, changes one field and packs it again,
 * and the display texts start from the same unpacked fields. X3DrumParameterChangeMessage encodes
 * an edit for the X3, and X3ApplyDrumParameterChange reads that message layout back and applies it
 * to an entry set. Whole-note operations work on the raw bytes and treat the key separately, since
 * it stays with its note.
 */
#include "halvane/data/DrumKitEntry.h"

#include "halvane/data/DefaultRecords.h"
#include "halvane/data/X3Banks.h"
#include "halvane/data/X3Dumps.h"
#include "halvane/data/X3MessageFrame.h"

#include <algorithm>

namespace halvane {

namespace {

constexpr quint8 kDrumParameterChange = 0x53;
constexpr char kSysexEnd = char(0xF7);
constexpr int kGroupShift = 5;
constexpr int kPanMask = 0x1F;
constexpr int kGroupMask = 0x07;
constexpr int kNibbleMask = 0x0F;
constexpr int kSemitonesPerOctave = 12;
constexpr int kHighestMidiNote = 127;

int unsignedAt(const QByteArray& entry, qsizetype offset) {
    return offset < entry.size() ? int(quint8(entry[offset])) : 0;
}

// Reads the byte as two's complement: 0xFB gives -5. byteOf is the reverse and turns -5 into 0xFB
// again.
int signedAt(const QByteArray& entry, qsizetype offset) {
    return offset < entry.size() ? int(qint8(entry[offset])) : 0;
}

char byteOf(int value) {
    return char(quint8(value & 0xFF));
}

QString signedText(int value) {
    return QString::number(value);
}

} // namespace

// Index 162 keeps code 162, while index 163 becomes code 190, so codes 163..189 are not produced
// here.
int X3DrumSoundCode(int soundIndex) {
    return soundIndex < kX3DrumSoundShiftFrom ? soundIndex : soundIndex + kX3DrumSoundShift;
}

int X3DrumSoundIndex(int soundCode) {
    return soundCode < kX3DrumSoundShiftFrom ? soundCode : soundCode - kX3DrumSoundShift;
}

// Keeps the sound as its raw code and not as an index, so writing the note back preserves codes
// that X3DrumSoundCode does not produce.
X3DrumNote X3DrumNote::fromEntry(const QByteArray& entry) {
    X3DrumNote note;
    note.soundCode = unsignedAt(entry, kX3DrumSoundOffset);
    note.key = unsignedAt(entry, kX3DrumKeyOffset);
    // Group and pan share a byte: 0x6F splits into group 3 and pan 15.
    const int groupPan = unsignedAt(entry, kX3DrumGroupPanOffset);
    note.group = groupPan >> kGroupShift;
    note.pan = groupPan & kPanMask;
    note.tune = signedAt(entry, kX3DrumTuneOffset);
    note.level = signedAt(entry, kX3DrumLevelOffset);
    note.decay = signedAt(entry, kX3DrumDecayOffset);
    const int sends = unsignedAt(entry, kX3DrumSendsOffset);
    note.sendC = sends >> 4;
    note.sendD = sends & kNibbleMask;
    return note;
}

// Values are masked to their bits, not clamped: a pan of 33 would be stored as 1. Callers have to
// keep values in range beforehand.
QByteArray X3DrumNote::toEntry() const {
    QByteArray entry(X3DrumEntry::Length, '\0');
    entry[kX3DrumSoundOffset] = byteOf(soundCode);
    entry[kX3DrumKeyOffset] = byteOf(key);
    entry[kX3DrumGroupPanOffset] = byteOf(((group & kGroupMask) << kGroupShift) | (pan & kPanMask));
    entry[kX3DrumTuneOffset] = byteOf(tune);
    entry[kX3DrumLevelOffset] = byteOf(level);
    entry[kX3DrumDecayOffset] = byteOf(decay);
    entry[kX3DrumSendsOffset] = byteOf(((sendC & kNibbleMask) << 4) | (sendD & kNibbleMask));
    return entry;
}

int X3DrumParameterValue(const X3DrumNote& note, int parameter) {
    switch (parameter) {
    case X3DrumParameter::Sound: return note.soundIndex();
    case X3DrumParameter::Tune: return note.tune;
    case X3DrumParameter::Level: return note.level;
    case X3DrumParameter::Decay: return note.decay;
    case X3DrumParameter::Group: return note.group;
    case X3DrumParameter::Pan: return note.pan;
    case X3DrumParameter::SendC: return note.sendC;
    case X3DrumParameter::SendD: return note.sendD;
    default: return 0;
    }
}

// The value is a sound index for Sound and the plain field value for the other parameters. An
// index above kX3HighestStorableDrumSound (228) has a code above 255, which does not fit the
// entry's byte. A known parameter returns 7 bytes even for a short entry; an unknown one returns
// the entry untouched, whatever its length.
QByteArray X3SetDrumParameter(const QByteArray& entry, int parameter, int value) {
    X3DrumNote note = X3DrumNote::fromEntry(entry);
    switch (parameter) {
    case X3DrumParameter::Sound: note.soundCode = X3DrumSoundCode(value); break;
    case X3DrumParameter::Tune: note.tune = value; break;
    case X3DrumParameter::Level: note.level = value; break;
    case X3DrumParameter::Decay: note.decay = value; break;
    case X3DrumParameter::Group: note.group = value; break;
    case X3DrumParameter::Pan: note.pan = value; break;
    case X3DrumParameter::SendC: note.sendC = value; break;
    case X3DrumParameter::SendD: note.sendD = value; break;
    default: return entry;
    }
    return note.toEntry();
}

bool X3ApplyDrumParameterChange(X3DrumEntries& entries, const QByteArray& message) {
    // These positions must match the order in which X3DrumParameterChangeMessage appends its
    // bytes: the function byte follows a 4-byte header, and a zero byte separates it from the note
    // index.
    constexpr qsizetype kLength = 11, kFunction = 4, kNote = 6, kParameter = 7, kLow = 8, kHigh = 9;
    if (message.size() != kLength || quint8(message[kFunction]) != kDrumParameterChange) return false;
    const int note = quint8(message[kNote]);
    const QByteArray entry = entries.entry(note);
    // An empty entry means there is no note to edit at this index, so the message is refused
    // before anything is written.
    if (entry.isEmpty()) return false;
    // The two data bytes carry negative values too: low 0x7B with high 0x7F stands for -5.
    const int value = X3TwoByteField{quint8(message[kLow]), quint8(message[kHigh])}.value();
    return entries.setEntry(note, X3SetDrumParameter(entry, quint8(message[kParameter]), value));
}

// A full dump is tried first and replaces all entries; a message that does not unpack as one is
// then tried as a single parameter change. The entries are assigned after unpacking has succeeded,
// so a failed attempt leaves them as they were.
bool X3ApplyDrumKitsEdit(X3DrumEntries& entries, const QByteArray& message) {
    if (X3Result<X3DrumEntries> kits = X3UnpackDrumKitsDump(message)) {
        entries = *kits;
        return true;
    }
    return X3ApplyDrumParameterChange(entries, message);
}

std::optional<QByteArray> X3DrumParameterChangeMessage(int globalChannel, int noteIndex, int parameter,
                                                       int value) {
    // The entry set holds four kits of 60 notes, so indexes 128..239 exist but cannot be sent this
    // way; callers must handle the empty result.
    if (noteIndex < 0 || noteIndex > kX3HighestSendableDrumNote) return std::nullopt;
    const X3TwoByteField coded = X3TwoByteField::fromValue(value);
    QByteArray message = X3SysexHeader(globalChannel);
    message.append(char(kDrumParameterChange));
    message.append('\0');
    message.append(char(noteIndex));
    message.append(char(parameter & 0x7F));
    message.append(char(coded.low));
    message.append(char(coded.high));
    message.append(kSysexEnd);
    return message;
}

// Any button value other than 0 selects the second kit of the pair. With bank B and button 60 the
// result is 120 + 60 = 180; every bank other than B uses the first pair.
int X3DrumKitOfButton(int button, int programBank) {
    const int pairStart = programBank == X3ProgramBanks::B ? 2 * X3DrumEntries::kKitSize : 0;
    return pairStart + (button == 0 ? 0 : X3DrumEntries::kKitSize);
}

// A key that leaves the MIDI range gives no result instead of being clamped to another note: key
// 120 raised one octave would be 132. Negative octaves lower the key and are checked against 0.
std::optional<int> X3DrumAuditionKey(int key, int octaves) {
    const int played = key + kSemitonesPerOctave * octaves;
    if (played < 0 || played > kHighestMidiNote) return std::nullopt;
    return played;
}

// The position in the list is the stored group number 0..7, so the order must not change.
const QStringList& X3DrumGroupNames() {
    static const QStringList names = {QStringLiteral("---"),   QStringLiteral("EX 1 "), QStringLiteral("EX 2 "),
                                      QStringLiteral("EX 3 "), QStringLiteral("EX 4 "), QStringLiteral("EX 5 "),
                                      QStringLiteral("EX 6 "), QStringLiteral("SELF")};
    return names;
}

const QStringList& X3DrumGridHeadings() {
    static const QStringList headings = {
        QStringLiteral("   Group/Voice"), QStringLiteral("Key"), QStringLiteral("Tune"), QStringLiteral("Level"),
        QStringLiteral("Decay"),          QStringLiteral("Pan"), QStringLiteral("Exc"),  QStringLiteral("SendC"),
        QStringLiteral("SendD"),          QStringLiteral("A")};
    return headings;
}

QString X3DrumNoteNumberText(int note) {
    return QStringLiteral("%1").arg(note, 2, 10, QLatin1Char('0'));
}

// Checks both ends of the list, so the sound, pan and key lookups built on it can pass on
// unchecked stored bytes.
QString X3NameAt(const QStringList& names, int index) {
    return index >= 0 && index < names.size() ? names[index] : QString();
}

QString X3DrumSoundName(const X3NameTables& names, int soundIndex) {
    return X3NameAt(names.DrumSoundNames, soundIndex);
}

QString X3DrumPanName(const X3NameTables& names, int pan) {
    return X3NameAt(names.PanNames, pan);
}

QString X3DrumKeyName(const X3NameTables& names, int key) {
    return X3NameAt(names.NoteNamesFromCm2, key);
}

// The cap applies to the code before it is turned into an index: code 250 counts as 242, which
// gives index 242 - 27 = 215.
QString X3DrumListLine(const X3NameTables& names, int note, const QByteArray& entry) {
    const int code = std::min(X3DrumNote::fromEntry(entry).soundCode, kX3DrumListHighestCode);
    return X3DrumNoteNumberText(note) + QStringLiteral("  ") + X3DrumSoundName(names, X3DrumSoundIndex(code));
}

// The order must match the first nine headings of X3DrumGridHeadings; the tenth column gets no
// text here. The sound name is looked up without the cap that X3DrumListLine applies.
QStringList X3DrumGridTexts(const X3NameTables& names, const QByteArray& entry) {
    const X3DrumNote note = X3DrumNote::fromEntry(entry);
    return {X3DrumSoundName(names, note.soundIndex()),
            X3DrumKeyName(names, note.key),
            signedText(note.tune),
            signedText(note.level),
            signedText(note.decay),
            X3DrumPanName(names, note.pan),
            X3NameAt(X3DrumGroupNames(), note.group),
            QString::number(note.sendC),
            QString::number(note.sendD)};
}

// Joins the 60 entries into one array of 420 bytes, the size of a copied kit. The key is the one
// byte set in each: note 0 gets 35 and note 59 gets 94.
QByteArray X3InitialDrumKit() {
    QByteArray kit;
    for (int note = 0; note < X3DrumEntries::kKitSize; ++note) {
        QByteArray entry = MakeEmptyDrumEntry();
        entry[kX3DrumKeyOffset] = char(kX3InitialDrumKey + note);
        kit.append(entry);
    }
    return kit;
}

QByteArray X3PasteDrumSound(const QByteArray& target, const QByteArray& clipboard) {
    // Fitting to 7 bytes comes first so that the key position exists even when the clipboard is
    // empty; the result is then a zero entry with the target's key.
    QByteArray entry = fitToLength(clipboard, X3DrumEntry::Length);
    entry[kX3DrumKeyOffset] = char(unsignedAt(target, kX3DrumKeyOffset));
    return entry;
}

// Both results are computed from the unchanged inputs, so neither paste sees the other's outcome.
// The first result belongs in the place of `first`, with its key and the sound of `second`.
std::pair<QByteArray, QByteArray> X3ExchangeDrumSounds(const QByteArray& first, const QByteArray& second) {
    return {X3PasteDrumSound(first, second), X3PasteDrumSound(second, first)};
}

} // namespace halvane
