/*
 * Reads whole bank dumps as nibble fields and writes one fixed-width reference per performance
 * part or patch oscillator, so that a reference's place in the string tells which item it belongs
 * to. A search then compares pieces as wide as the key and divides the place of a match by the
 * references per item to get the performance or patch number. The caption helpers put a colon
 * between bank and number and take it out again, so a reference can go to a panel and come back as
 * a search key.
 */
#include "velmora/data/UsageStatistics.h"

#include "velmora/data/DumpTypes.h"
#include "velmora/data/NibblePacking.h"
#include "velmora/data/StoredBankCode.h"

#include <algorithm>

namespace velmora {

namespace {

// Performance bank dump, offsets from F0: the play-mode/group nibble of part i of performance p, and
// the part's other fields before it.
constexpr qsizetype PartGroupOffset = 89;
constexpr qsizetype PerformanceStride = 362;
constexpr qsizetype PartStride = 36;
constexpr qsizetype PartBankBack = 9;       // sub-code v
constexpr qsizetype PartPatchLowBack = 7;   // patch number, low nibble
constexpr qsizetype PartPatchHighBack = 6;  // patch number, high nibble
constexpr int HighestPatchNumber = PatchesPerBank - 1;

// Patch bank dump, offsets from F0: the first wave-field nibble of oscillator A of patch q (minus
// one), and the patch's and oscillator's fields around it.
constexpr qsizetype PatchWaveOffset = 193;
constexpr qsizetype PatchStride = 852;
constexpr qsizetype OscillatorStride = 168;
constexpr qsizetype CountModeBack = 15;       // 0 A only, 1 A and C, 2 all four
constexpr qsizetype GroupThreeBitsBack = 10;  // bit j: oscillator j's bank is in group 3
constexpr qsizetype GroupTwoBitsBack = 11;    // bit j: group 2
constexpr qsizetype OscillatorBankBack = 3;   // sub-code v
constexpr qsizetype WaveOffsetAhead = 159;    // the wave-offset byte, low nibble first
// Wave fields 0 to 31 are sequence numbers and need a bank; 32 to 999 are ROM waves, which have
// none.
constexpr int LowestRomWaveField = 32;
constexpr int FirstUnplayedWaveField = 1000;

constexpr int GroupCount = 3;
constexpr int SubCodeCount = 4;
constexpr int SubCodesPerGroup = 4;

int nibblePair(const NibbleFields& f, qsizetype low) {
    return f.nibble(low) + 16 * f.nibble(low + 1);
}

QByteArray partReference(const NibbleFields& f, int performance, int part) {
    // Part 2 of performance 1 has its group nibble at 89 + 362 + 72 = 523, its bank nibble at 514
    // and its patch number at 516 and 517.
    const qsizetype at = PartGroupOffset + PerformanceStride * performance + PartStride * part;
    const int group = partGroupOfNibble(f.nibble(at));
    const int patch = f.nibble(at - PartPatchLowBack) + 16 * f.nibble(at - PartPatchHighBack);
    // Two nibbles can hold up to 255, but a bank ends at patch 34. A larger number becomes "0 0 ",
    // a part without a patch.
    if (patch > HighestPatchNumber) return bankReferenceText(0) + referenceField(0, 2);
    const int bankList = bankListOfGroup(group, f.nibble(at - PartBankBack)).value_or(0);
    return bankReferenceText(bankList) + referenceField(patch, 2);
}

// Oscillators 0 to 3 are A to D: A plays in every mode, C in modes 1 and 2, B and D in mode 2.
bool oscillatorPlayed(int countMode, int oscillator) {
    if (oscillator == 0) return true;
    if (oscillator == 2) return countMode == 1 || countMode == 2;
    return countMode == 2;
}

QByteArray oscillatorReference(const NibbleFields& f, int patch, int oscillator) {
    const qsizetype base = PatchWaveOffset + PatchStride * patch;
    if (!oscillatorPlayed(f.nibble(base - CountModeBack), oscillator))
        return QByteArray(OscillatorReferenceWidth, ' ');
    const qsizetype at = base + OscillatorStride * oscillator;
    // The high byte comes first, but each byte has its low nibble first: nibbles 1, 0, 4, 2 from
    // at - 1 on give 256 * 1 + 36 = 292.
    const int wave = 256 * nibblePair(f, at - 1) + nibblePair(f, at + 1);
    if (wave >= LowestRomWaveField && wave < FirstUnplayedWaveField)
        return QByteArrayLiteral("R ") + referenceField(wave + nibblePair(f, at + WaveOffsetAhead), 3);
    // The group bits of the four oscillators share one nibble per group, read at the patch's base
    // and not at the oscillator's own place. Where both bits are set group 3 wins; where neither
    // is, the group is 1.
    const int bit = 1 << oscillator;
    const int group = (f.nibble(base - GroupThreeBitsBack) & bit) ? 3 : (f.nibble(base - GroupTwoBitsBack) & bit) ? 2 : 1;
    const int bankList = bankListOfGroup(group, f.nibble(at - OscillatorBankBack)).value_or(0);
    // A field past the ROM waves names no sequence: it shows as -1.
    return bankReferenceText(bankList) + referenceField(wave < LowestRomWaveField ? wave : -1, 3);
}

} // namespace

QList<WsBank> userBanks(WsModel model) {
    QList<WsBank> banks;
    for (const WsBank& bank : banksOf(model))
        if (bank.bankList <= 3 || bank.bankList == CardBankList) banks.append(bank);
    return banks;
}

// Group 2 with sub-code 1 is stored code 4 * 1 + 1 = 5. The range check on v keeps a large
// sub-code from running into the next group.
std::optional<int> bankListOfGroup(int group, int v) {
    if (group < 1 || group > GroupCount || v < 0 || v >= SubCodeCount) return std::nullopt;
    // The groups and sub-codes are the bank codes patch and performance data store.
    return bankListIndexOfStored(SubCodesPerGroup * (group - 1) + v);
}

int partGroupOfNibble(int playModeNibble) {
    // Nibble 6 (0110) gives group 2. Nibbles 12 to 15 would give 4 and are held at 3.
    return std::min(GroupCount, ((playModeNibble & 0x0F) >> 2) + 1);
}

QByteArray bankReferenceText(int bankList) {
    if (bankList == CardBankList) return QByteArrayLiteral("C ");
    return referenceField(bankList, 2);
}

QByteArray referenceField(int number, int width) {
    // The last argument makes leftJustified cut as well as pad: 7 in width 2 is "7 ", 123 is "12".
    return QByteArray::number(number).leftJustified(width, ' ', true);
}

QByteArray partPatchReferences(const QByteArray& bank) {
    const auto fields = NibbleFields::over(bank, PerformanceBankDump::Length);
    // Blanks of the full length keep every index valid for callers that look up a reference by its
    // place.
    if (!fields) return QByteArray(PartReferencesPerBank, ' ');
    QByteArray refs;
    refs.reserve(PartReferencesPerBank);
    // This order puts part i of performance p at reference 8 * p + i, which itemsReferring undoes
    // with perItem 8.
    for (int performance = 0; performance < PerformancesPerBank; ++performance)
        for (int part = 0; part < PartsPerPerformance; ++part)
            refs += partReference(*fields, performance, part);
    return refs;
}

QByteArray oscillatorWaveReferences(const QByteArray& bank) {
    const auto fields = NibbleFields::over(bank, PatchBankDump::Length);
    if (!fields) return QByteArray(OscillatorReferencesPerBank, ' ');
    QByteArray refs;
    refs.reserve(OscillatorReferencesPerBank);
    // Likewise oscillator i of patch q is reference 4 * q + i, so a search here needs perItem 4.
    for (int patch = 0; patch < PatchesPerBank; ++patch)
        for (int oscillator = 0; oscillator < OscillatorsPerPatch; ++oscillator)
            refs += oscillatorReference(*fields, patch, oscillator);
    return refs;
}

std::optional<int> sequenceWaveListIndex(int bankList, int number, WsModel model) {
    const std::optional<WsBank> bank = bankOfList(bankList, model);
    if (!bank || number < 0 || number >= LowestRomWaveField) return std::nullopt;
    return bank->waveListBase + number;
}

QByteArray referenceAt(const QByteArray& refs, int index, int width) {
    if (index < 0) return QByteArray(width, ' ');
    // Past the end mid returns an empty or short piece, and the padding brings it back to full
    // width.
    return refs.mid(qsizetype(index) * width, width).leftJustified(width, ' ');
}

QByteArray referencePanelText(const QByteArray& reference) {
    return reference.left(2) + ':' + reference.mid(2);
}

QByteArray referenceOfPanelText(const QByteArray& caption) {
    // Undoes referencePanelText by leaving out character 2, the colon: "114 " is shown as "11:4 "
    // and comes back as "114 ".
    return caption.left(2) + caption.mid(3);
}

int bankListOfPanelText(const QByteArray& caption) {
    if (caption.startsWith('C')) return CardBankList;
    bool ok = false;
    // The blank of a one-digit bank is trimmed before the conversion. A ROM wave's caption begins
    // with "R ", fails to convert and gives 0.
    const int number = caption.left(2).trimmed().toInt(&ok);
    return ok ? number : 0;
}

QList<int> itemsReferring(const QByteArray& refs, const QByteArray& key, int perItem) {
    QList<int> items;
    const qsizetype width = key.size();
    // An empty key would keep the loop below from advancing, and a perItem of 0 would divide by
    // zero.
    if (width == 0 || perItem < 1) return items;
    // Stepping by the key's width keeps a match from straddling two references. With 4-character
    // keys and perItem 8, a match at 80 is reference 20 and so item 2.
    for (qsizetype at = 0; at + width <= refs.size(); at += width)
        if (QByteArrayView(refs).sliced(at, width) == key) items.append(int(at / width / perItem));
    return items;
}

bool isReferenced(const QByteArray& refs, const QByteArray& key) {
    return !itemsReferring(refs, key, 1).isEmpty();
}

} // namespace velmora
