#include "halvane/data/ProgramGenetics.h"

#include "halvane/data/DefaultRecords.h"
#include "halvane/data/X3NameField.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace halvane {

namespace {

// The bytes whose fields the breeding puts together again after the per-byte genes.
constexpr int kModeByte = 10;                // 0 SINGLE, 1 DOUBLE, 2 DRUMS
constexpr int kAssignByte = 11;              // 0..1 stored; a bred 2 loses 2
constexpr int kMultisoundByte[2] = {12, 15}; // each followed by its bank byte
constexpr int kCutoffWaveByte = 29;          // waveform in bits 0..2, oscillator select in bits 5..6, bit 7
constexpr int kProgramGeneticsPitchWaveByte[2] = {41, 88};  // waveform in bits 0..2, bit 7
constexpr int kSendsByte[2] = {82, 129};
constexpr int kProgramGeneticsTrackModeByte[2] = {85, 132};
constexpr int kReservedByte = 134;
constexpr int kModeDouble = 1;
constexpr int kModeDrums = 2;
constexpr int kMultisoundBankSize = 256;
constexpr int kMultisoundCount = 430; // 0..429
constexpr int kDrumKitDivisor = 37;   // a bred multisound number 0..429 becomes a kit 0..11
constexpr int kWaveCount = 5;         // waveforms 0..4
// A second oscillator's send byte of 10..15 is not a send pair the X3 shows; it becomes C6/D6.
constexpr int kBadSendFrom = 10, kBadSendTo = 15, kSendReplacement = 66;

// Oscillator 2's bytes 87..133 are laid out as oscillator 1's 40..86.
constexpr int kOscillator1First = 40;
constexpr int kOscillator2First = 87;
constexpr int kOscillatorShift = kOscillator2First - kOscillator1First;

// min(k), max(k) of bytes 0..86; 87..133 copy 40..86 and 134 is 0..1.
constexpr ProgramGeneLimit kLimits0To86[] = {
    {32, 127}, {32, 127}, {32, 127}, {32, 127}, {32, 127}, {32, 127}, // 0..5
    {32, 127}, {32, 127}, {32, 127}, {32, 127}, {0, 2},    {0, 2},    // 6..11
    {0, 429},  {0, 1},    {-2, 1},   {0, 429},  {0, 1},    {-2, 1},   // 12..17
    {-12, 12}, {-50, 50}, {0, 99},   {-99, 99}, {0, 99},   {-99, 99}, // 18..23
    {0, 99},   {0, 99},   {-99, 99}, {-99, 99}, {-99, 99}, {0, 228},  // 24..29
    {0, 99},   {0, 99},   {0, 99},   {-12, 12}, {-99, 99}, {0, 99},   // 30..35
    {-99, 99}, {-12, 12}, {-99, 99}, {0, 99},   {0, 99},   {0, 132},  // 36..41
    {0, 99},   {0, 99},   {0, 99},   {0, 99},   {-99, 99}, {0, 99},   // 42..47
    {0, 99},   {0, 9},    {0, 99},   {0, 127},  {-99, 99}, {0, 99},   // 48..53
    {0, 99},   {0, 99},   {-99, 99}, {0, 99},   {-99, 99}, {0, 99},   // 54..59
    {-99, 99}, {0, 99},   {-99, 99}, {0, 99},   {-99, 99}, {0, 99},   // 60..65
    {0, 127},  {-99, 99}, {-99, 99}, {0, 99},   {0, 99},   {0, 99},   // 66..71
    {0, 99},   {0, 99},   {0, 99},   {0, 99},   {0, 99},   {0, 99},   // 72..77
    {0, 255},  {0, 255},  {0, 255},  {0, 255},  {0, 99},   {0, 99},   // 78..83
    {-99, 99}, {0, 15},   {0, 29},                                    // 84..86
};
static_assert(std::size(kLimits0To86) == std::size_t(kOscillator2First));

constexpr const char* kParameterNames[kProgramBredBytes] = {
    " PROGRAM Name 0",
    " PROGRAM Name 1",
    " PROGRAM Name 2",
    " PROGRAM Name 3",
    " PROGRAM Name 4",
    " PROGRAM Name 5",
    " PROGRAM Name 6",
    " PROGRAM Name 7",
    " PROGRAM Name 8",
    " PROGRAM Name 9",
    " OSCILLATOR MODE",
    " ASSIGN/HOLD",
    " OSC-1 MULTISOUND",
    " OSC-1 MULTISND BANK",
    " OSC-1 OCTAVE",
    " OSC-2 MULTISOUND",
    " OSC-2 MULTISND BANK",
    " OSC-2 OCTAVE",
    " INTERVAL",
    " DETUNE",
    " DELAY Start",
    " PEG START Level",
    " PEG ATTACK Time",
    " PEG ATTACK Level",
    " PEG DECAY Time",
    " PEG Release Time",
    " PEG Release Level",
    " PEG TIME VELOCITY SENSE",
    " PEG LEVEL VELOCITY SENSE",
    " CUT MG WAVE Form",
    " CUT MG FREQUENCY",
    " CUT MG DELAY",
    " CUT MG INTENSITY",
    " AFT PITCH BEND RANGE",
    " AFT VDF CUTOFF",
    " AFT VDG MG INT",
    " AFT VDA AMPLITUDE",
    " JSK PITCH BEND RANGE",
    " JSK VDF SWEEP INT.",
    " JSK VDF MG INT.",
    " OSC-1 PITCH EG INTENSITY",
    " PMG1 WAVE Form",
    " PGM1 FREQUENCY",
    " PGM1 DELAY",
    " PGM1 FADE IN",
    " PGM1 INTENSITY",
    " PGM1 FREQ MOD BY KBD TRK",
    " PGM1 INTENSITY MOD BY AT",
    " PGM1 INTENSITY MOD BY JS",
    " PGM1 FREQ MOD BY AT+JS",
    " VDF1 CUTOFF Value",
    " VDF1 KBD TRACK KEY",
    " VDF1 CUTOFF KBD TRACK",
    " VDF1 EG INTENSITY",
    " VDF1 EG TIME KBD TRACK",
    " VDF1 EG TIME VEL. SENSE",
    " VDF1 EG INT. VEL. SENSE",
    " VDF1 ATTACK Time",
    " VDF1 ATTACK Level",
    " VDF1 DECAY Time",
    " VDF1 BREAK Point",
    " VDF1 SLOPE Time",
    " VDF1 SUSTAIN Level",
    " VDF1 Release Time",
    " VDF1 Release Level",
    " VDA1 OSCILLATOR Level",
    " VDA1 KBD TRACK KEY",
    " VDA1 AMP. KBD TRACK INT.",
    " VDA1 AMP.VELOCITY SENSE",
    " VDA1 EG TIME KBD TRACK ",
    " VDA1 EG TIME VELOCITY SENSE",
    " VDA1 ATTACK Time",
    " VDA1 ATTACK Level",
    " VDA1 DECAY Time",
    " VDA1 BREAK Point",
    " VDA1 SLOPE Time",
    " VDA1 SUSTAIN Level",
    " VDA1 Release Time",
    " VDF1 EG TIME K.T SW&POL",
    " VDF1 EG TIME VEL. SW&POL",
    " VDA1 EG TIME K.T SW&POL",
    " VDA1 EG TIME VEL. SW&POL",
    " SEND C AND D",
    " EMPH1 INTENSITY",
    " EMPH1 VELOCITY SENSE",
    " F-1:A-1 KBD TRACK MODE",
    " OSC-1 PANPOT",
    " OSC-2 PITCH EG INTENSITY",
    " PMG2 WAVE Form",
    " PGM2 FREQUENCY",
    " PGM2 DELAY",
    " PGM2 FADE IN",
    " PGM2 INTENSITY",
    " PGM2 FREQ MOD BY KBD TRK",
    " PGM2 INTENSITY MOD BY AT",
    " PGM2 INTENSITY MOD BY JS",
    " PGM2 FREQ MOD BY AT+JS",
    " VDF2 CUTOFF Value",
    " VDF2 KBD TRACK KEY",
    " VDF2 CUTOFF KBD TRACK",
    " VDF2 EG INTENSITY",
    " VDF2 EG TIME KBD TRACK",
    " VDF2 EG TIME VEL. SENSE",
    " VDF2 EG INT. VEL. SENSE",
    " VDF2 ATTACK Time",
    " VDF2 ATTACK Level",
    " VDF2 DECAY Time",
    " VDF2 BREAK Point",
    " VDF2 SLOPE Time",
    " VDF2 SUSTAIN Level",
    " VDF2 Release Time",
    " VDF2 Release Level",
    " VDA2 OSCILLATOR Level",
    " VDA2 KBD TRACK KEY",
    " VDA2 AMP. KBD TRACK INT.",
    " VDA2 AMP.VELOCITY SENSE",
    " VDA2 EG TIME KBD TRACK ",
    " VDA2 EG TIME VELOCITY SENSE",
    " VDA2 ATTACK Time",
    " VDA2 ATTACK Level",
    " VDA2 DECAY Time",
    " VDA2 BREAK Point",
    " VDA2 SLOPE Time",
    " VDA2 SUSTAIN Level",
    " VDA2 Release Time",
    " VDF2 EG TIME K.T SW&POL",
    " VDF2 EG TIME VEL. SW&POL",
    " VDA2 EG TIME K.T SW&POL",
    " VDA2 EG TIME VEL. SW&POL",
    " SEND C AND D",
    " EMPH2 INTENSITY",
    " EMPH2 VELOCITY SENSE",
    " F-2:A-2 KBD TRACK MODE",
    " OSC-2 PANPOT",
    " Reserved",
};

// The bytes that the mother's signed reading takes as stored even when they are 128 or more.
constexpr int kMotherBytesReadUnsigned[] = {12, 15, 29, 41, 78, 80, 81, 88, 125, 127, 128};

int programGeneticsByteAt(const QByteArray& record, int k) {
    return static_cast<unsigned char>(record[k]);
}

bool isMultisoundByte(int k) {
    return k == kMultisoundByte[0] || k == kMultisoundByte[1];
}

// MotherValues(k): what "Depression Gene???" gives every byte before the mode's rule. Bytes 128..255
// count as negative unless "Dolly" is ticked or the byte is one of the switch and waveform bytes.
int motherValue(const QByteArray& mother, int k, bool dolly) {
    if (isMultisoundByte(k)) return ProgramGeneValue(mother, k);
    const int b = programGeneticsByteAt(mother, k);
    const bool unsignedByte =
        std::find(std::begin(kMotherBytesReadUnsigned), std::end(kMotherBytesReadUnsigned), k) !=
        std::end(kMotherBytesReadUnsigned);
    return (b >= 128 && !dolly && !unsignedByte) ? b - 256 : b;
}

int floorOf(double value) {
    return static_cast<int>(std::floor(value));
}

// The wave bytes keep a waveform 0..4 and their switch bits.
int cutoffWave(int v) {
    return std::min(v % 8, kWaveCount - 1) + ((v / 32) % 4) * 32 + (v / 128) * 128;
}
int pitchWave(int v) {
    return std::min(v % 8, kWaveCount - 1) + (v / 128) * 128;
}

// Where a kid's byte 12 comes from: a DRUMS parent's byte 12 holds a kit, any other parent's (and
// every drawn value) a multisound number. `mother` and `father` are the two sides' values.
struct MultisoundSource {
    int mother = 0, father = 0;
    bool motherKit = false, fatherKit = false;
};
// A value bred between the two sides is a kit when both sides are kits, or when it is the very
// value of a side that is one.
bool bredBetweenIsKit(const MultisoundSource& source, int value) {
    if (source.motherKit && source.fatherKit) return true;
    return (source.motherKit && value == source.mother) || (source.fatherKit && value == source.father);
}

// The kid's fields put together again after every byte has been bred. `multisoundIsKit`: byte 12
// holds a drum kit (a DRUMS parent's, or one bred between two), not a bred multisound number, so it
// stays the kit it is.
void fixUpKid(std::array<int, kProgramBredBytes>& kid, const std::array<int, kProgramBredBytes>& motherSide,
              bool drumToMultisounds, bool multisoundIsKit) {
    if (kid[kModeByte] > 1) {
        if (drumToMultisounds) {
            kid[kModeByte] = kModeDouble;
        } else {
            int& kit = kid[kMultisoundByte[0]];
            kit = multisoundIsKit ? kit % kMultisoundBankSize : kit / kDrumKitDivisor;
            kid[kMultisoundByte[0] + 1] = 0;
            kid[kMultisoundByte[1]] = 0;
            kid[kMultisoundByte[1] + 1] = 0;
        }
    }
    if (kid[kModeByte] < kModeDrums) {
        for (int k : kMultisoundByte) {
            const bool secondBank = kid[k] >= kMultisoundBankSize;
            if (secondBank) kid[k] -= kMultisoundBankSize;
            kid[k + 1] = secondBank ? 1 : 0;
        }
    }
    if (kid[kAssignByte] > 1) kid[kAssignByte] -= 2;
    kid[kCutoffWaveByte] = cutoffWave(kid[kCutoffWaveByte]);
    // The sends and keyboard-track modes are the mother's (or the Chaos value), never bred.
    for (int k : {kSendsByte[0], kSendsByte[1], kProgramGeneticsTrackModeByte[0], kProgramGeneticsTrackModeByte[1]})
        kid[k] = motherSide[k];
    if (kid[kSendsByte[1]] >= kBadSendFrom && kid[kSendsByte[1]] <= kBadSendTo)
        kid[kSendsByte[1]] = kSendReplacement;
    for (int k : kProgramGeneticsPitchWaveByte)
        kid[k] = pitchWave(kid[k]);
}

// Takes the effect block of row `row` of the mother list, when the list holds a whole record there.
void takeEffectBlock(QByteArray& kid, const QList<QByteArray>& motherList, int row) {
    if (row < 0 || row >= motherList.size() || motherList[row].size() < X3ProgramRecord::Length) return;
    kid.replace(X3ProgramRecord::EffectBlockOffset, X3EffectBlock::Length,
                motherList[row].mid(X3ProgramRecord::EffectBlockOffset, X3EffectBlock::Length));
}

bool isWholeProgram(const QByteArray& record) {
    return record.size() == X3ProgramRecord::Length;
}

} // namespace

const std::array<ProgramGeneLimit, kProgramBredBytes>& ProgramGeneLimits() {
    static const std::array<ProgramGeneLimit, kProgramBredBytes> limits = [] {
        std::array<ProgramGeneLimit, kProgramBredBytes> table{};
        std::copy(std::begin(kLimits0To86), std::end(kLimits0To86), table.begin());
        for (int k = kOscillator2First; k < kReservedByte; ++k)
            table[std::size_t(k)] = table[std::size_t(k - kOscillatorShift)];
        table[kReservedByte] = {0, 1};
        return table;
    }();
    return limits;
}

QStringList BuildGeneticsParameterNames() {
    QStringList names;
    for (const char* name : kParameterNames)
        names.append(QString::fromLatin1(name));
    return names;
}

int ProgramGeneValue(const QByteArray& record, int k) {
    const int b = programGeneticsByteAt(record, k);
    if (isMultisoundByte(k)) return b + (programGeneticsByteAt(record, k + 1) != 0 ? kMultisoundBankSize : 0);
    return (ProgramGeneLimits()[std::size_t(k)].min < 0 && b >= 128) ? b - 256 : b;
}

int drawBelow(GeneticsGenerator& generator, int count) {
    // In double precision count × r stays below count for every single-precision r below 1; the
    // bound also holds a test's draw source that returns 1.
    const int value = floorOf(double(count) * double(generator.draw()));
    return std::clamp(value, 0, count - 1);
}

QList<QByteArray> BreedProgramKids(const QByteArray& mother, const QByteArray& father,
                                   const QList<QByteArray>& motherList, ProgramBreedMode mode,
                                   const ProgramGeneOptions& options, GeneticsGenerator& generator,
                                   const std::function<void(int)>& progress) {
    if (!isWholeProgram(mother) || !isWholeProgram(father)) return {};
    const auto& limits = ProgramGeneLimits();
    const bool depression = options.has(ProgramGene::Depression);
    const bool madCow = options.has(ProgramGene::MadCowDisease);
    const bool chaos = options.has(ProgramGene::Chaos);
    const bool alcoholic = options.has(ProgramGene::DaddyIsAnAlcoholic);
    const bool brokenFamily = options.has(ProgramGene::BrokenFamilyHome);

    // ParentBytes: the mother's side and the father's side of every byte; Chaos and Mad Cow replace
    // them byte by byte as they draw.
    std::array<int, kProgramBredBytes> motherSide{}, fatherSide{}, motherOwn{}, motherValues{};
    for (int k = 0; k < kProgramBredBytes; ++k) {
        motherOwn[std::size_t(k)] = motherSide[std::size_t(k)] = ProgramGeneValue(mother, k);
        fatherSide[std::size_t(k)] = ProgramGeneValue(father, k);
        motherValues[std::size_t(k)] = motherValue(mother, k, options.has(ProgramGene::Dolly));
    }

    // A DRUMS parent's byte 12 is its kit: a kid that takes it (or a kit bred between two) keeps it
    // as the kit it is; only a bred multisound number is made a kit by division.
    const bool motherPlaysDrums = ProgramGeneValue(mother, kModeByte) == kModeDrums;
    const bool fatherPlaysDrums = ProgramGeneValue(father, kModeByte) == kModeDrums;

    QList<QByteArray> kids;
    kids.reserve(kProgramKidCount);
    for (int j = 0; j < kProgramKidCount; ++j) {
        std::array<int, kProgramBredBytes> kid{};
        bool multisoundIsKit = false;
        for (int k = 0; k < kProgramBredBytes; ++k) {
            const auto at = std::size_t(k);
            const ProgramGeneLimit limit = limits[at];
            const int span = limit.max - limit.min + 1;
            const bool included = !options.excluded[at];
            // An excluded byte keeps the mother's value.
            kid[at] = depression ? motherValues[at] : motherOwn[at];
            if (madCow) fatherSide[at] = drawBelow(generator, 199) - 99;
            if (chaos) motherSide[at] = drawBelow(generator, span) + limit.min;
            const int m = motherSide[at];
            const int f = fatherSide[at];
            // Chaos and Mad Cow put drawn values in place of the parents' own.
            const MultisoundSource source{m, f, motherPlaysDrums && !chaos, fatherPlaysDrums && !madCow};
            bool kit = motherPlaysDrums; // the mother's own value, kept
            switch (mode) {
            case ProgramBreedMode::Mix:
                if (included) {
                    const bool fathers = generator.draw() > 0.5f;
                    kid[at] = fathers ? f : m;
                    kit = fathers ? source.fatherKit : source.motherKit;
                }
                break;
            case ProgramBreedMode::Morph:
                if (included) {
                    const float step =
                        brokenFamily ? float(j) / float(limit.max - limit.min) : float(j) / 99.0f;
                    kid[at] = m + floorOf(double(f - m) * double(step));
                    kit = bredBetweenIsKit(source, kid[at]);
                }
                break;
            case ProgramBreedMode::Mutate:
                if (included) {
                    const int low = std::min(m, f);
                    kid[at] = low + drawBelow(generator, std::max(m, f) - low + 1);
                    kit = bredBetweenIsKit(source, kid[at]);
                }
                break;
            case ProgramBreedMode::Generate:
                if (included) {
                    kid[at] = drawBelow(generator, span) + limit.min;
                    kit = false;
                }
                break;
            case ProgramBreedMode::FxWiz:
                kid[at] = m;
                kit = source.motherKit;
                break;
            }
            kid[at] = std::min(std::max(kid[at], limit.min), limit.max);
            if (k == kMultisoundByte[0]) multisoundIsKit = kit;
        }
        fixUpKid(kid, motherSide, options.has(ProgramGene::DrumToMultisounds), multisoundIsKit);

        // Bytes 0..133 as bred; the reserved byte and the effect block are the mother's.
        QByteArray record = mother;
        for (int k = 0; k < kReservedByte; ++k)
            record[k] =
                static_cast<char>(kid[std::size_t(k)] < 0 ? kid[std::size_t(k)] + 256 : kid[std::size_t(k)]);
        if (alcoholic || mode == ProgramBreedMode::FxWiz)
            takeEffectBlock(record, motherList, alcoholic ? drawBelow(generator, kProgramKidEffectRows) : j);
        kids.append(record);
        if (progress) progress(j);
    }
    return kids;
}

QList<QByteArray> ProgramKidCopies(const QByteArray& mother) {
    return QList<QByteArray>(kProgramKidCount, mother);
}

QList<QByteArray> ProgramKidsFromList(const QList<QByteArray>& list) {
    return list.mid(0, kProgramKidCount);
}

QByteArray ProgramKidName(const QString& text) {
    return X3NameField(text, kX3NameLength);
}

void RenameAllProgramKids(QList<QByteArray>& kids, const QString& text) {
    const QByteArray stem = X3NameField(text, kX3NameLength - 2);
    for (int n = 0; n < kids.size(); ++n) {
        if (kids[n].size() < kX3NameLength) continue;
        kids[n].replace(0, kX3NameLength, stem + QByteArray::number(n % 100).rightJustified(2, '0'));
    }
}

void PasteEffectToProgramKids(QList<QByteArray>& kids, const QByteArray& effectClipboard) {
    constexpr qsizetype blockInEntry = 80; // after the entry's 80-character description
    if (effectClipboard.size() < blockInEntry + X3EffectBlock::Length) return;
    const QByteArray block = effectClipboard.mid(blockInEntry, X3EffectBlock::Length);
    for (QByteArray& kid : kids)
        if (kid.size() >= X3ProgramRecord::Length)
            kid.replace(X3ProgramRecord::EffectBlockOffset, X3EffectBlock::Length, block);
}

void ApplyFxWizToProgramKids(QList<QByteArray>& kids, const QList<QByteArray>& motherList,
                             GeneticsGenerator& generator) {
    for (QByteArray& kid : kids) {
        const int row = drawBelow(generator, kProgramKidEffectRows);
        if (kid.size() >= X3ProgramRecord::Length) takeEffectBlock(kid, motherList, row);
    }
}

void RandomizeProgramKidMultisounds(QList<QByteArray>& kids, ProgramKidOscillators which,
                                    GeneticsGenerator& generator) {
    const auto randomize = [&](int oscillator, int mode) {
        const int k = kMultisoundByte[oscillator];
        for (QByteArray& kid : kids) {
            if (kid.size() < X3ProgramRecord::Length) continue;
            kid[kModeByte] = static_cast<char>(mode);
            const int v = drawBelow(generator, kMultisoundCount);
            kid[k] = static_cast<char>(v % kMultisoundBankSize);
            kid[k + 1] = static_cast<char>(v >= kMultisoundBankSize ? 1 : 0);
        }
    };
    if (which != ProgramKidOscillators::Osc2) randomize(0, 0);
    if (which != ProgramKidOscillators::Osc1) randomize(1, kModeDouble);
}

} // namespace halvane
