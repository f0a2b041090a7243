/*
 * Decodes a performance dump into its effects and eight part tables, and builds the two parameter
 * changes that select a received performance. NibbleFields::over checks the length first, and
 * later reads go through the view it returns. Each part is a fixed-size block that readPart
 * spreads over parallel arrays indexed by part. Decoding returns everything or nothing: a short
 * dump or an effect block that does not unpack yields none.
 */
#include "velmora/data/PerformanceDumpDecoder.h"

#include "velmora/data/NibblePacking.h"
#include "velmora/data/UsageStatistics.h"

namespace velmora {

namespace {

constexpr qsizetype PerformanceNameOffset = 7;

// Part blocks; the o offsets count from a block's first byte.
constexpr qsizetype PartBlockOffset = 81;
// Part k starts at 81 + 36 * k, so the eighth part (k = 7) starts at 333.
constexpr qsizetype PartBlockStride = 36;

constexpr qsizetype PatchBankLowO = 0;
constexpr qsizetype PatchNumberO = 2;
constexpr qsizetype VolumeO = 4;
constexpr qsizetype FxMixO = 6;
constexpr qsizetype VoiceModeO = 8;
constexpr qsizetype PlayModeBankO = 9;
constexpr qsizetype KeyLowO = 10;
constexpr qsizetype KeyHighO = 12;
constexpr qsizetype VelocityLowO = 14;
constexpr qsizetype VelocityHighO = 16;
constexpr qsizetype TransposeO = 18;
constexpr qsizetype DetuneO = 20;
constexpr qsizetype ScaleO = 22;
constexpr qsizetype ScaleKeyO = 24;
constexpr qsizetype SustainO = 30;
constexpr qsizetype DelayO = 32;


constexpr std::array<int, 16> VoiceModeOfNibble{0, 0, 0, 0, 0, 0, 0, 7, 1, 2, 3, 11, 4, 5, 6, 15};
// One nibble carries both the play mode and the bank's high part, so this table and
// BankHighOfNibble are read with the same index: nibble 6 means play mode 1 and bank high part 4.
constexpr std::array<int, 16> PlayModeOfNibble{0, 0, 1, 2, 4, 0, 1, 2, 8, 0, 1, 2, 12, 13, 14, 15};
// The high part of the part's patch StoredBankCode; -1 where the nibble (4, 8) names no bank.
constexpr std::array<int, 16> BankHighOfNibble{0, 0, 0, 0, -1, 4, 4, 4, -1, 8, 8, 8, 8, 8, 8, 8};

int decodedPartPatchIndex(int lowBank, int playBankNibble, int number) {
    if (number > 34) return -1;
    const int high = BankHighOfNibble[playBankNibble];
    // Bank nibbles above 3 and the play/bank nibbles 4 and 8 name no bank the supported models store:
    // such a part plays no patch we could show, rather than another bank's.
    if (lowBank > 3 || high < 0) return -1;
    // The low bank 0 .. 3 and the high part 0, 4 or 8 add up to a code of 0 .. 11: low bank 2 with
    // high part 4 gives 6.
    const auto list = bankListIndexOfStored(lowBank + high);
    if (!list) return -1;
    // List positions count from 1, so the first bank's patches start at index 0.
    return (*list - 1) * PatchesPerBank + number;
}

void readPart(const NibbleFields& f, int k, PartTables& t) {
    const qsizetype p = PartBlockOffset + PartBlockStride * k;
    // Read once because both the patch index and the play mode depend on it.
    const int playBank = f.nibble(p + PlayModeBankO);
    t.PartPatchIndex[k] =
        decodedPartPatchIndex(f.nibble(p + PatchBankLowO), playBank, f.byteField(p + PatchNumberO));
    t.PartPlayMode[k] = PlayModeOfNibble[playBank];
    t.PartVoiceMode[k] = VoiceModeOfNibble[f.nibble(p + VoiceModeO)];
    t.PartVolume[k] = f.byteField(p + VolumeO);
    t.PartFxMix[k] = f.byteField(p + FxMixO);
    t.PartKeyLow[k] = float(f.byteField(p + KeyLowO));
    t.PartKeyHigh[k] = float(f.byteField(p + KeyHighO));
    t.PartVelocityLow[k] = f.byteField(p + VelocityLowO);
    t.PartVelocityHigh[k] = f.byteField(p + VelocityHighO);
    t.PartTranspose[k] = f.byteField(p + TransposeO);
    t.PartDetune[k] = f.byteField(p + DetuneO);
    t.PartScale[k] = f.nibble(p + ScaleO);
    t.PartScaleKey[k] = f.nibble(p + ScaleKeyO);
    t.PartSustain[k] = f.nibble(p + SustainO);
    t.PartDelay[k] = f.word(p + DelayO);
}

} // namespace

std::optional<ItemLocation> performanceLocation(const QByteArray& dump, WsModel model) {
    return itemLocation(dump, PerformanceDump::Length, model);
}

std::optional<QString> decodePerformanceName(const QByteArray& dump) {
    const auto f = NibbleFields::over(dump, PerformanceDump::Length);
    if (!f) return std::nullopt;
    return f->name(PerformanceNameOffset, PerformanceNameLength);
}

std::optional<DecodedPerformance> decodePerformanceDump(const QByteArray& dump) {
    const auto f = NibbleFields::over(dump, PerformanceDump::Length);
    if (!f) return std::nullopt;
    // Checked before any part is read, so a caller never gets parts without their effects.
    const auto effects = unpackEffectBlock(dump, PerformanceEffectBlockOffset);
    if (!effects) return std::nullopt;
    DecodedPerformance decoded{*effects, {}};
    for (int k = 0; k < 8; ++k)
        readPart(*f, k, decoded.Parts);
    return decoded;
}

std::optional<std::array<ParameterChangeParts, 2>> selectReceivedPerformanceChanges(const QByteArray& dump) {
    const auto location = itemLocation(dump, PerformanceDump::Length, WsModel::SR);
    if (!location) return std::nullopt;
    // The number goes first, then the bank: number 7 in bank code 2 gives "+7" followed by "2",
    // the bank without a plus. The explicit length 3 keeps the 00 bytes of the headers, at which a
    // plain C string would end.
    return std::array<ParameterChangeParts, 2>{
        ParameterChangeParts{QByteArray("\x41\x02\x00", 3), "+" + QByteArray::number(location->number)},
        ParameterChangeParts{QByteArray("\x41\x00\x00", 3), QByteArray::number(location->bankCode)},
    };
}

} // namespace velmora
