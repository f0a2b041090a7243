/*
 * Decodes a single patch dump into the tables the patch editor works on, and those tables into
 * panel texts. Every decoder first gets a NibbleFields reader over the dump's fixed length and
 * returns nothing if the dump is shorter. decodePatchDump then reads the four oscillator blocks
 * and the vector envelope, resolves each wave to a directory index through waveListIndex, and
 * finally silences the oscillators the structure does not use. An index of -1 means no wave
 * throughout, and oscillatorPanelTexts shows it as an empty text.
 */
#include "velmora/data/PatchDumpDecoder.h"

#include "velmora/data/NibblePacking.h"

#include <algorithm>

namespace velmora {

namespace {

// Message offsets (0-based) of the dump header, shared by single patch and performance dumps.
constexpr qsizetype ItemBankCodeOffset = 5;
constexpr qsizetype ItemNumberOffset = 6;

// Common part.
constexpr qsizetype PatchNameOffset = 7;
constexpr qsizetype VectorTimesOffset = 39;
constexpr qsizetype VectorAcMixOffset = 139;
constexpr qsizetype VectorBdMixOffset = 149;
constexpr qsizetype VectorLoopRepeatOffset = 159;
constexpr qsizetype VectorLoopModeOffset = 161;
constexpr qsizetype VectorModSourcesOffset = 163; // every fourth position
constexpr qsizetype VectorModAmountsOffset = 165; // every fourth position, signed bytes
constexpr qsizetype OscillatorCountModeOffset = 179;
// The oscillator blocks hold only the lowest two bits of a wave bank. The higher two sit here in
// the common part, one nibble for each weight with one bit per oscillator.
constexpr qsizetype WaveBankBit4Offset = 183; // bit k adds 4 to oscillator k's stored bank
constexpr qsizetype WaveBankBit8Offset = 184; // bit k adds 8

// Oscillator blocks; the r offsets below count from a block's first byte.
constexpr qsizetype OscillatorBlockOffset = 187;
// Block k starts at 187 + 168 * k, so oscillator 2 begins at 523.
constexpr qsizetype OscillatorBlockStride = 168;

constexpr qsizetype OscSemitoneR = 0;
constexpr qsizetype OscFineTuneR = 2;
constexpr qsizetype WaveBankLowR = 4;
constexpr qsizetype WaveFieldR = 6;
constexpr qsizetype OscSlopeR = 10;
constexpr qsizetype Lfo1R = 12;
constexpr qsizetype Lfo2R = 30;
constexpr qsizetype Env1RatesR = 48;
constexpr qsizetype Env1LevelsR = 56;
constexpr qsizetype Env1VelocityR = 66;
constexpr qsizetype AmpEnvRatesR = 68;
constexpr qsizetype AmpEnvLevelsR = 76;
constexpr qsizetype BendRangeR = 94;
constexpr qsizetype PitchSource1R = 96;
constexpr qsizetype PitchAmount1R = 98;
constexpr qsizetype PitchSource2R = 100;
constexpr qsizetype PitchAmount2R = 102;
constexpr qsizetype FilterKeyTrackR = 104;
constexpr qsizetype FilterSource1R = 106;
constexpr qsizetype FilterAmount1R = 108;
constexpr qsizetype FilterSource2R = 110;
constexpr qsizetype FilterAmount2R = 112;
constexpr qsizetype AmpVelocityEnvR = 114;
constexpr qsizetype AmpAttackVelocityR = 116;
constexpr qsizetype AmpKeyboardR = 118;
constexpr qsizetype AmpSource1R = 120;
constexpr qsizetype AmpAmount1R = 122;
constexpr qsizetype AmpSource2R = 124;
constexpr qsizetype AmpAmount2R = 126;
constexpr qsizetype AbPanKeyboardR = 128;
constexpr qsizetype AbPanVelocityR = 130;
constexpr qsizetype FilterCutoffR = 132;
constexpr qsizetype FilterExciterR = 134;
constexpr qsizetype Env1AttackVelocityR = 136;
constexpr qsizetype Env1KeyboardR = 138;
constexpr qsizetype PitchRampAmountR = 140;
constexpr qsizetype PitchRampTimeR = 142;
constexpr qsizetype PitchRampVelocityR = 144;
constexpr qsizetype OscLevelR = 146;
constexpr qsizetype BusFlagsR = 164;
constexpr qsizetype WaveOffsetR = 166;

// An LFO block: rate, amount, delay, fade-in, shape and sync (one byte), rate source and amount, depth
// source and amount.
std::array<int, 10> readLfo(const NibbleFields& f, qsizetype at) {
    std::array<int, 10> p{};
    p[0] = f.byteField(at);
    p[1] = f.signedByteField(at + 2);
    p[2] = f.byteField(at + 4);
    p[3] = f.byteField(at + 6);
    // Shape and sync share one byte, low nibble first: 83 hex arrives as 03 08 and gives shape 3
    // with sync on, since sync is the top bit. Shapes above 5 are held at 5.
    p[6] = std::min(f.nibble(at + 8), 5);
    p[7] = f.nibble(at + 9) > 7 ? 1 : 0;
    p[9] = f.nibble(at + 10);
    p[5] = f.signedByteField(at + 12);
    p[8] = f.nibble(at + 14);
    p[4] = f.signedByteField(at + 16);
    return p;
}

// Each value takes two message bytes. The five Envelope 1 levels from r 56 thus fill 56 .. 65, and
// the velocity field follows at 66.
template <std::size_t N> std::array<int, N> readBytes(const NibbleFields& f, qsizetype at) {
    std::array<int, N> values{};
    for (std::size_t i = 0; i < N; ++i)
        values[i] = f.byteField(at + 2 * qsizetype(i));
    return values;
}

void readOscillator(const NibbleFields& f, int k, WsModel model, OscillatorParams& o) {
    const qsizetype b = OscillatorBlockOffset + OscillatorBlockStride * k;

    const int lowBank = f.nibble(b + WaveBankLowR);
    std::optional<int> storedBank;
    // Only 0 .. 3 are valid as the low part. For oscillator 2 with low part 1, bit 2 set in the
    // first nibble and clear in the second, the bank is 1 + 4 = 5. Any other low part leaves the
    // bank empty, which stops a wave sequence but not a plain wave, whose index needs no bank.
    if (lowBank <= 3) {
        storedBank = lowBank + 4 * ((f.nibble(WaveBankBit4Offset) >> k) & 1) +
                     8 * ((f.nibble(WaveBankBit8Offset) >> k) & 1);
    }
    o.OscWaveIndex = waveListIndex(f.word(b + WaveFieldR), f.byteField(b + WaveOffsetR), storedBank, model);

    o.Lfo1Params = readLfo(f, b + Lfo1R);
    o.Lfo2Params = readLfo(f, b + Lfo2R);
    o.Env1Rates = readBytes<4>(f, b + Env1RatesR);
    o.Env1Levels = readBytes<5>(f, b + Env1LevelsR);
    o.AmpEnvRates = readBytes<4>(f, b + AmpEnvRatesR);
    o.AmpEnvLevels = readBytes<4>(f, b + AmpEnvLevelsR);

    o.Env1ModParams[0] = f.signedByteField(b + Env1AttackVelocityR);
    o.Env1ModParams[1] = f.signedByteField(b + Env1VelocityR);
    o.Env1ModParams[2] = f.signedByteField(b + Env1KeyboardR);

    o.PitchParams[0] = f.signedByteField(b + PitchRampAmountR);
    o.PitchParams[1] = f.signedByteField(b + PitchRampTimeR);
    o.PitchParams[2] = f.signedByteField(b + PitchRampVelocityR);
    o.PitchParams[3] = f.signedByteField(b + PitchAmount1R);
    o.PitchParams[4] = f.signedByteField(b + PitchAmount2R);
    // Both the range limit and the unused remainder of the nibble matter here: values 14 and 15
    // are held at 13.
    o.PitchParams[5] = std::min(f.nibble(b + BendRangeR), 13);
    o.PitchParams[6] = f.nibble(b + PitchSource1R);
    o.PitchParams[7] = f.nibble(b + PitchSource2R);

    o.FilterParams[0] = f.byteField(b + FilterCutoffR);
    o.FilterParams[1] = f.signedByteField(b + FilterExciterR);
    o.FilterParams[2] = f.signedByteField(b + FilterKeyTrackR);
    o.FilterParams[3] = f.signedByteField(b + FilterAmount1R);
    o.FilterParams[4] = f.signedByteField(b + FilterAmount2R);
    o.FilterParams[5] = f.nibble(b + FilterSource1R);
    o.FilterParams[6] = f.nibble(b + FilterSource2R);

    o.AmpModParams[0] = f.signedByteField(b + AmpAttackVelocityR);
    o.AmpModParams[1] = f.signedByteField(b + AmpVelocityEnvR);
    o.AmpModParams[2] = f.signedByteField(b + AmpKeyboardR);
    o.AmpModParams[3] = f.signedByteField(b + AmpAmount1R);
    o.AmpModParams[4] = f.signedByteField(b + AmpAmount2R);
    o.AmpModParams[5] = f.nibble(b + AmpSource1R);
    o.AmpModParams[6] = f.nibble(b + AmpSource2R);

    o.AbPanParams[0] = f.signedByteField(b + AbPanVelocityR);
    o.AbPanParams[1] = f.signedByteField(b + AbPanKeyboardR);

    o.OscLevel = f.byteField(b + OscLevelR);
    // These fields wrap at their own limits, not at 127: semitone 232 reads as -24 while 24 stays
    // 24, and fine tune 157 reads as -99.
    o.OscSemitone = wrapAbove(f.byteField(b + OscSemitoneR), 24);
    o.OscFineTune = wrapAbove(f.byteField(b + OscFineTuneR), 100);
    o.OscSlope = float(wrapAbove(f.byteField(b + OscSlopeR), 100));

    // One nibble carries four bus switches, bit j for bus j: 5 turns on buses 0 and 2.
    const int bus = f.nibble(b + BusFlagsR);
    for (int j = 0; j < 4; ++j)
        o.OscBusFlags[j] = (bus >> j) & 1;
}

VectorEnvelope readVector(const NibbleFields& f) {
    VectorEnvelope v;
    v.VectorTimes = readBytes<4>(f, VectorTimesOffset);
    // A time above 99 becomes 0, not the nearest valid time.
    for (int& t : v.VectorTimes)
        if (t > 99) t = 0;
    for (int i = 0; i < 5; ++i) {
        // Both mixes are stored around 127, but the B/D axis is turned over: a stored 0 gives -127
        // on A/C and +127 on B/D, and a stored 254 gives the opposite ends.
        v.VectorAcMix[i] = f.byteField(VectorAcMixOffset + 2 * i) - 127;
        v.VectorBdMix[i] = 127 - f.byteField(VectorBdMixOffset + 2 * i);
    }
    v.VectorLoopRepeat = f.byteField(VectorLoopRepeatOffset);
    v.VectorLoopMode = f.nibble(VectorLoopModeOffset);
    for (int i = 0; i < 4; ++i)
        v.VectorModSources[i] = f.nibble(VectorModSourcesOffset + 4 * i);
    for (int i = 0; i < 4; ++i)
        v.VectorModAmounts[i] = f.signedByteField(VectorModAmountsOffset + 4 * i);
    return v;
}

} // namespace

// The caller passes the length because the header is the same for patch and performance dumps;
// patchLocation supplies the patch's.
std::optional<ItemLocation> itemLocation(const QByteArray& dump, qsizetype dumpLength, WsModel model) {
    const auto f = NibbleFields::over(dump, dumpLength);
    if (!f) return std::nullopt;
    ItemLocation location;
    location.bankCode = f->nibble(ItemBankCodeOffset);
    // The item number is one whole message byte, not a nibble pair: the patch name already starts
    // at the next offset.
    location.number = f->rawByte(ItemNumberOffset);
    location.numberText = itemNumberText(location.number);
    location.displayBank = displayBankNumber(location.bankCode, model);
    return location;
}

std::optional<ItemLocation> patchLocation(const QByteArray& dump, WsModel model) {
    return itemLocation(dump, PatchDump::Length, model);
}

std::optional<QString> decodePatchName(const QByteArray& dump) {
    const auto f = NibbleFields::over(dump, PatchDump::Length);
    if (!f) return std::nullopt;
    return f->name(PatchNameOffset, PatchNameLength);
}

// The field's value selects its meaning: 32 .. 999 is a plain wave, 0 .. 31 a sequence within the
// stored bank. The offset counts only for plain waves and the bank only for sequences.
int waveListIndex(int waveField, int waveOffset, std::optional<int> storedBank, WsModel model) {
    int index;
    if (waveField > 31 && waveField < 1000) {
        // Directory positions start at 0 for field 32, so field 100 with offset 5 gives 73.
        index = waveField + waveOffset - 32;
    } else if (waveField >= 0 && waveField <= 31) {
        // A wave sequence needs a bank the directory knows; a field from 8000 hex up (negative) or an
        // unknown bank plays no wave rather than pointing before the directory or at another bank.
        const auto list = storedBank ? bankListIndexOfStored(*storedBank) : std::nullopt;
        if (!list) return -1;
        // The directory position of the bank's first sequence, in the SR's numbering.
        index = waveField + bankOfList(*list, WsModel::SR)->waveListBase;
    } else {
        return -1; // 1000 and above, or negative
    }
    // The A/D and EX directories hold fewer sequence banks than the SR's, so their ROM and card
    // sequences stand earlier.
    if (index > 615 && index < 1000) {
        // Position 700 in the SR's numbering becomes 476 on the A/D and 444 on the remaining
        // models. Positions up to 615, and 1000 itself, are the same on all.
        if (model == WsModel::AD)
            index -= 224;
        else if (model != WsModel::SR)
            index -= 256;
    }
    // The offset can push a plain wave past the directory: field 999 with offset 255 gives 1222,
    // which counts as no wave.
    return index <= 1000 ? index : -1;
}

std::optional<PatchTables> decodePatchDump(const QByteArray& dump, WsModel model) {
    const auto f = NibbleFields::over(dump, PatchDump::Length);
    if (!f) return std::nullopt;
    PatchTables t;
    t.OscillatorCountMode = f->nibble(OscillatorCountModeOffset);
    // Every oscillator is decoded in full before the structure is applied, because readOscillator
    // sets the wave index that the code below clears. The other parameters of an unused oscillator
    // stay as decoded.
    for (int k = 0; k < 4; ++k)
        readOscillator(*f, k, model, t.Osc[k]);
    t.Vector = readVector(*f);
    // The oscillators the structure leaves out play no wave: one oscillator keeps A, two keep A and C.
    if (t.OscillatorCountMode == 0) {
        for (int k = 1; k < 4; ++k)
            t.Osc[k].OscWaveIndex = -1;
    } else if (t.OscillatorCountMode == 1) {
        t.Osc[1].OscWaveIndex = -1;
        t.Osc[3].OscWaveIndex = -1;
    }
    return t;
}

// The stored slope counts fiftieths, so 25 shows as 0.5. Seven digits also hide the rounding of
// the float division: 1 / 50 shows as 0.02.
QString slopeText(float slope) {
    // Shown as a single-precision number is shown: up to 7 significant digits.
    return QString::number(double(slope / 50.0f), 'g', 7);
}

OscillatorPanelTexts oscillatorPanelTexts(const PatchTables& tables, const QStringList& waveNames) {
    OscillatorPanelTexts texts;
    for (int k = 0; k < 4; ++k) {
        const OscillatorParams& o = tables.Osc[k];
        // QStringList::value gives an empty string for an index past the list, so a short list of
        // wave names is no error.
        texts.waveosc[k] = o.OscWaveIndex >= 0 ? waveNames.value(o.OscWaveIndex) : QString();
        texts.osclevel[k] = QString::number(o.OscLevel);
        texts.oscsemi[k] = QString::number(o.OscSemitone);
        texts.oscfine[k] = QString::number(o.OscFineTune);
        texts.oscslope[k] = slopeText(o.OscSlope);
    }
    return texts;
}

} // namespace velmora
