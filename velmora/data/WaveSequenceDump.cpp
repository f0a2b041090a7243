#include "velmora/data/WaveSequenceDump.h"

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
    return FirstDataByteOffset + 2 * qsizetype(d);
}

constexpr int slotDataByte(int slot) {
    return WaveSequenceStepsDataOffset + WaveSequenceRecordLength * slot;
}

bool isStepLink(int link) {
    return link >= 1 && link <= WaveSequenceStepSlots;
}

// Walks the list from `link`, calling visit(slot) for each step: at most `limit` steps, ending at a
// link outside 1..500 or at a slot already met. Returns the number of steps visited.
template <typename Visit>
int walkSteps(const NibbleFields& fields, int link, int limit, Visit&& visit) {
    std::bitset<WaveSequenceStepSlots + 1> met;
    int steps = 0;
    while (steps < limit && isStepLink(link) && !met[size_t(link)]) {
        met[size_t(link)] = true;
        visit(link);
        ++steps;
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
    if (coarseByte >= 48 && coarseByte <= 99) return {waveField + 365, coarseByte - 72};
    return {waveField, wrapAbove(coarseByte, 127)};
}

bool isSequenceWave(int waveNumber) {
    return waveNumber >= FirstSequenceWave && waveNumber <= LastSequenceWave;
}

int sequenceWaveRow(int waveNumber) {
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
    header.loopRepeat = repeat & 0x7F;
    header.backForward = (repeat & 0x80) != 0;
    header.startStep = fields->byteField(dataAt(h + 7));
    header.modulationSource = fields->byteField(dataAt(h + 8)) & 0x0F;
    header.modulationAmount = fields->signedByteField(dataAt(h + 9));
    walkSteps(*fields, header.firstLink, WaveSequenceStepSlots, [&](int slot) {
        const int s = slotDataByte(slot);
        const int waveField = ((fields->byteField(dataAt(s + 6)) & 0x0F) << 8) | fields->byteField(dataAt(s + 7));
        const StepWave wave = stepWaveOf(waveField, fields->byteField(dataAt(s + 8)));
        decoded.steps.append({wave.waveNumber, wave.semitone, fields->signedByteField(dataAt(s + 9)),
                              fields->word(dataAt(s + 10)), fields->word(dataAt(s + 12)),
                              fields->byteField(dataAt(s + 14))});
    });
    return decoded;
}

std::optional<int> countWaveSequenceSteps(const QByteArray& dump) {
    const auto fields = wholeBank(dump);
    if (!fields) return std::nullopt;
    int count = 0;
    for (int sequence = 0; sequence < WaveSequencesPerBank && count < WaveSequenceStepSlots; ++sequence) {
        const int first = fields->word(dataAt(WaveSequenceRecordLength * sequence));
        count += walkSteps(*fields, first, WaveSequenceStepSlots - count, [](int) {});
    }
    return count;
}

FreeWaveSteps freeWaveSteps(const QByteArray& held, int freeStepBase, int stepsInEditor) {
    const auto steps = countWaveSequenceSteps(held);
    const int left = steps ? WaveSequenceStepSlots - *steps : freeStepBase - stepsInEditor;
    FreeWaveSteps result;
    // Without a bank the base knows nothing of the synthesizer: a sequence loaded from a file takes
    // it below 0, and no bank has fewer than no free steps. The base keeps the unfloored sum.
    result.count = std::max(0, left);
    result.text = (steps ? QStringLiteral("Free wave steps left in the Bank:   ")
                         : QStringLiteral("Free wave steps left in this bank:   ")) +
                  QString::number(result.count);
    result.base = left + stepsInEditor;
    return result;
}

} // namespace velmora
