/*
 * Decodes, edits and counts the wave sequences of a bank dump held as a raw message. A sequence
 * header gives the first link, and walkSteps follows the links from slot to slot; decoding,
 * finding a step and counting all go through that one walk, so they agree on which steps exist.
 * Edits write straight into the caller's bytes and then renew the checksum. The public functions
 * that take a dump check its length first, because the field offsets are computed without further
 * checks.
 */
#include "velmora/data/WaveSequenceDump.h"

#include "velmora/data/BankItems.h"
#include "velmora/data/DumpTypes.h"
#include "velmora/data/NibblePacking.h"
#include "velmora/data/WaveDirectory.h"

#include <algorithm>
#include <bitset>

namespace velmora {

namespace {

constexpr qsizetype FirstDataByteOffset = 6; // byte 7 of the message: data byte 0, low nibble

// Message offset of data byte d.
constexpr qsizetype dataAt(int d) {
    // Each data byte takes two message bytes, so data byte 512 starts at offset 6 + 1024 = 1030.
    return FirstDataByteOffset + 2 * qsizetype(d);
}

constexpr int slotDataByte(int slot) {
    // The 32 headers of 16 bytes fill data bytes 0 .. 511. Slot 0 would start at 512, so slot 1
    // starts at 528.
    return WaveSequenceStepsDataOffset + WaveSequenceRecordLength * slot;
}

bool isStepLink(int link) {
    return link >= 1 && link <= WaveSequenceStepSlots;
}

// Walks the list from `link`, calling visit(slot) for each step: at most `limit` steps, ending at a
// link outside 1..500 or at a slot already met. Returns the number of steps visited.
template <typename Visit>
int walkSteps(const NibbleFields& fields, int link, int limit, Visit&& visit) {
    // One element more than there are slots, so that a link serves as the index without
    // subtracting 1.
    std::bitset<WaveSequenceStepSlots + 1> met;
    int steps = 0;
    // The range test must come before the lookup in met, since a link from the dump may be 0,
    // negative or above 500. The met test ends a chain that loops back on itself.
    while (steps < limit && isStepLink(link) && !met[size_t(link)]) {
        met[size_t(link)] = true;
        visit(link);
        ++steps;
        // The first word of a step record is the link to the next step.
        link = fields.word(dataAt(slotDataByte(link)));
    }
    return steps;
}

std::optional<NibbleFields> wholeBank(const QByteArray& dump) {
    if (dump.size() != WaveSequenceBankDump::Length) return std::nullopt;
    return NibbleFields::over(dump, WaveSequenceBankDump::Length);
}

} // namespace

StepWave stepWaveOf(int waveField, int coarseByte) {
    // Field 10 with coarse byte 60 is wave 375 at semitone -12. With coarse byte 12 it stays wave
    // 10 at semitone 12.
    if (coarseByte >= 48 && coarseByte <= 99) return {waveField + 365, coarseByte - 72};
    return {waveField, wrapAbove(coarseByte, 127)};
}

bool isSequenceWave(int waveNumber) {
    return waveNumber >= FirstSequenceWave && waveNumber <= LastSequenceWave;
}

int sequenceWaveRow(int waveNumber) {
    // Wave 32 is row 0 and wave 515 is row 483; wave 600 also gives row 483.
    return std::clamp(waveNumber, FirstSequenceWave, LastSequenceWave) - FirstSequenceWave;
}

std::optional<DecodedWaveSequence> decodeWaveSequenceOfBank(const QByteArray& dump, int sequence) {
    const auto fields = wholeBank(dump);
    if (!fields || sequence < 0 || sequence >= WaveSequencesPerBank) return std::nullopt;
    const int h = WaveSequenceRecordLength * sequence;
    DecodedWaveSequence decoded;
    WaveSequenceHeader& header = decoded.header;
    header.firstLink = fields->word(dataAt(h));
    header.loopStart = fields->byteField(dataAt(h + 4));
    header.loopEnd = fields->byteField(dataAt(h + 5));
    const int repeat = fields->byteField(dataAt(h + 6));
    // One byte holds both values: 0x85 is a repeat of 5 with the direction bit set.
    header.loopRepeat = repeat & 0x7F;
    header.backForward = (repeat & 0x80) != 0;
    header.startStep = fields->byteField(dataAt(h + 7));
    header.modulationSource = fields->byteField(dataAt(h + 8)) & 0x0F;
    header.modulationAmount = fields->signedByteField(dataAt(h + 9));
    // Steps are appended in link order, which need not be slot order, so an index into steps is
    // not a slot number.
    walkSteps(*fields, header.firstLink, WaveSequenceStepSlots, [&](int slot) {
        const int s = slotDataByte(slot);
        // The wave field has 12 bits, and the upper nibble of its first byte is left out: 0x31 and
        // 0x10 give 0x110, wave field 272.
        const int waveField = ((fields->byteField(dataAt(s + 6)) & 0x0F) << 8) | fields->byteField(dataAt(s + 7));
        const StepWave wave = stepWaveOf(waveField, fields->byteField(dataAt(s + 8)));
        decoded.steps.append({wave.waveNumber, wave.semitone, fields->signedByteField(dataAt(s + 9)),
                              fields->word(dataAt(s + 10)), fields->word(dataAt(s + 12)),
                              fields->byteField(dataAt(s + 14))});
    });
    return decoded;
}

namespace {

// The waves from 365 on are named by a coarse byte of 48 .. 99, the semitone plus 72.
constexpr int FirstExtendedWave = 365;
// Semitones -24 .. 27 land in 48 .. 99, the range that stepWaveOf reads as an extended wave.
constexpr int ExtendedCoarseBase = 72;

// The reverse of stepWaveOf: wave 400 at semitone -12 is stored as field 35 with coarse byte 60.
// Wave and semitone must be written together, because crossing 365 changes how the coarse byte is
// formed.
void storeStepWave(QByteArray& dump, int s, int waveNumber, int semitone) {
    const bool extended = waveNumber >= FirstExtendedWave;
    const int waveField = extended ? waveNumber - FirstExtendedWave : waveNumber;
    const auto fields = NibbleFields::over(dump, WaveSequenceBankDump::Length);
    // The upper nibble of this byte is not part of the wave number, so it is carried over.
    const int kept = fields ? fields->byteField(dataAt(s + 6)) & 0xF0 : 0;
    storeByteField(dump, dataAt(s + 6), kept | ((waveField >> 8) & 0x0F));
    storeByteField(dump, dataAt(s + 7), waveField);
    storeByteField(dump, dataAt(s + 8), extended ? semitone + ExtendedCoarseBase : semitone);
}

// The slot of step `step` of `sequence`, if the sequence has it.
std::optional<int> stepSlot(const NibbleFields& fields, int sequence, int step) {
    std::optional<int> found;
    int k = 0;
    walkSteps(fields, fields.word(dataAt(WaveSequenceRecordLength * sequence)), WaveSequenceStepSlots, [&](int slot) {
        // The counter rises at each visited slot, so a step that is negative or past the end
        // matches none and the result stays empty.
        if (k++ == step) found = slot;
    });
    return found;
}

// The checksum before the F7 sums the bank's data nibbles, as an item's does.
void storeChecksum(QByteArray& dump) {
    // The last byte is F7 and the checksum stands before it. The sum leaves out the six bytes
    // ahead of the data.
    const qsizetype checksumAt = dump.size() - 2;
    dump[checksumAt] = char(BankItemChecksum(dump.mid(FirstDataByteOffset, checksumAt - FirstDataByteOffset)));
}

} // namespace

void setWaveSequenceField(QByteArray& dump, int sequence, int step, WaveSequenceField field, int value) {
    // The values from before the change supply the half of a shared byte, or of a wave and
    // semitone pair, that must survive it.
    const auto decoded = decodeWaveSequenceOfBank(dump, sequence);
    const auto fields = wholeBank(dump);
    if (!decoded || !fields) return;
    const int h = WaveSequenceRecordLength * sequence;
    const WaveSequenceHeader& header = decoded->header;
    const auto headerByte = [&](int at, int byte) { storeByteField(dump, dataAt(h + at), byte); };
    switch (field) {
    case WaveSequenceField::LoopStart: headerByte(4, value); break;
    case WaveSequenceField::LoopEnd: headerByte(5, value); break;
    // Repeat and direction share byte 6, so each of the two cases writes the other's present value
    // back.
    case WaveSequenceField::LoopRepeat: headerByte(6, (value & 0x7F) | (header.backForward ? 0x80 : 0)); break;
    case WaveSequenceField::BackForward: headerByte(6, (header.loopRepeat & 0x7F) | (value != 0 ? 0x80 : 0)); break;
    case WaveSequenceField::StartStep: headerByte(7, value); break;
    case WaveSequenceField::ModulationSource:
        headerByte(8, (fields->byteField(dataAt(h + 8)) & 0xF0) | (value & 0x0F));
        break;
    case WaveSequenceField::ModulationAmount: headerByte(9, value); break;
    default: {
        const std::optional<int> slot = stepSlot(*fields, sequence, step);
        // Returns before anything is stored, so the old checksum still matches the bank.
        if (!slot || step >= decoded->steps.size()) return;
        const int s = slotDataByte(*slot);
        const WaveSequenceStep& was = decoded->steps[step];
        switch (field) {
        case WaveSequenceField::StepWave: storeStepWave(dump, s, value, was.semitone); break;
        case WaveSequenceField::StepSemitone: storeStepWave(dump, s, was.waveNumber, value); break;
        case WaveSequenceField::StepFine: storeByteField(dump, dataAt(s + 9), value); break;
        case WaveSequenceField::StepCrossfade: storeWord(dump, dataAt(s + 10), value); break;
        case WaveSequenceField::StepDuration: storeWord(dump, dataAt(s + 12), value); break;
        case WaveSequenceField::StepLevel: storeByteField(dump, dataAt(s + 14), value); break;
        default: return;
        }
    }
    }
    // Must follow the store, since it sums the changed nibbles.
    storeChecksum(dump);
}

std::optional<int> countWaveSequenceSteps(const QByteArray& dump) {
    const auto fields = wholeBank(dump);
    if (!fields) return std::nullopt;
    int count = 0;
    for (int sequence = 0; sequence < WaveSequencesPerBank && count < WaveSequenceStepSlots; ++sequence) {
        const int first = fields->word(dataAt(WaveSequenceRecordLength * sequence));
        // Each sequence gets a fresh walk, so a slot reached from two sequences counts twice. The
        // limit is what remains of 500: after 490 steps, the next walk may add 10 at most.
        count += walkSteps(*fields, first, WaveSequenceStepSlots - count, [](int) {});
    }
    return count;
}

FreeWaveSteps freeWaveSteps(const QByteArray& held, int freeStepBase, int stepsInEditor) {
    const auto steps = countWaveSequenceSteps(held);
    // A held bank with 120 steps leaves 380. Without a bank, a base of 390 and 12 steps in the
    // editor leave 378.
    const int left = steps ? WaveSequenceStepSlots - *steps : freeStepBase - stepsInEditor;
    FreeWaveSteps result;
    // Without a bank the base knows nothing of the synthesizer: a sequence loaded from a file takes
    // it below 0, and no bank has fewer than no free steps. The base keeps the unfloored sum.
    result.count = std::max(0, left);
    result.text = (steps ? QStringLiteral("Free wave steps left in the Bank:   ")
                         : QStringLiteral("Free wave steps left in this bank:   ")) +
                  QString::number(result.count);
    // Without a bank this gives the old base back unchanged: base 5 with 8 steps gives -3, shown
    // as 0, and -3 + 8 is 5 again. Using the floored count would make the base drift upwards.
    result.base = left + stepsInEditor;
    return result;
}

} // namespace velmora
