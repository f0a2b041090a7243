#include "velmora/data/EffectCatalogue.h"

namespace velmora {

namespace {

// ---- the reverb family, types 1 .. 9 ----

constexpr EffectPanelRow ReverbRows[] = {
    {1, 1, 2, " Dry/Wet Mix", nullptr, 0, 100, 296, 0},
    {9, 1, 3, " Mix Modul", nullptr, 0, 0, 271, 318},
    {2, 1, 4, " Pre Delay", nullptr, 0, 400, 305, 0},
    {3, 1, 5, " Decay Time", nullptr, 0, 99, 307, 0},
    {4, 1, 6, " Early Reflection", nullptr, 1, 10, 306, 0},
    {5, 2, 2, " High Freq Damp", nullptr, 0, 99, 308, 0},
    {6, 2, 3, " Equalizer Low", nullptr, -12, 12, 327, 0},
    {7, 2, 4, " Equalizer High", nullptr, -12, 12, 328, 0},
};

// The dry/wet mix is spread over two nibbles (r12 the eighths, r1 the rest); an odd r12 below 15 also
// carries the sign of the low equalizer. r14 holds the sign of the high equalizer (bit 0) and the
// ninth bit of the pre-delay (bit 1); r6 from 8 on the signs of the mix modulation and the damping.
void decodeReverb(EffectRawValues& r, EffectSlotValues& v) {
    v.Slot9Source = r[0];
    v.Slot4 = r[10];
    v.Slot3 = r[9];
    const bool high = r[6] > 7;
    v.Slot9Amount = high ? r[3] - 16 : r[3];
    v.Slot5 = high ? r[7] - 128 : r[7];
    if (r[12] % 2 == 1 && r[12] <= 13) {
        v.Slot6 = r[13] - 16;
        r[12] -= 1;
    } else {
        v.Slot6 = r[13];
    }
    v.Slot1 = r[12] * 8 + r[1];
    v.Slot7 = (r[14] == 1 || r[14] == 3) ? r[15] - 16 : r[15];
    v.Slot2 = (r[14] == 2 || r[14] == 3) ? r[5] + 256 : r[5];
}

// Every type 1 .. 55 in exactly one family; the families without rows are not built yet.
const EffectFamily Families[] = {
    {1, 9, ReverbRows, decodeReverb},
    {10, 12, {}, nullptr},
    {13, 14, {}, nullptr},
    {15, 16, {}, nullptr},
    {17, 17, {}, nullptr},
    {18, 20, {}, nullptr},
    {21, 23, {}, nullptr},
    {24, 24, {}, nullptr},
    {25, 27, {}, nullptr},
    {28, 28, {}, nullptr},
    {29, 30, {}, nullptr},
    {31, 32, {}, nullptr},
    {33, 33, {}, nullptr},
    {34, 35, {}, nullptr},
    {36, 36, {}, nullptr},
    {37, 37, {}, nullptr},
    {38, 38, {}, nullptr},
    {39, 39, {}, nullptr},
    {40, 40, {}, nullptr},
    {41, 41, {}, nullptr},
    {42, 42, {}, nullptr},
    {43, 44, {}, nullptr},
    {45, 45, {}, nullptr},
    {46, 46, {}, nullptr},
    {47, 47, {}, nullptr},
    {48, 48, {}, nullptr},
    {49, 49, {}, nullptr},
    {50, 53, {}, nullptr},
    {54, 55, {}, nullptr},
};

} // namespace

const EffectFamily* EffectTypeCatalogue(int type) {
    for (const EffectFamily& family : Families)
        if (type >= family.firstType && type <= family.lastType) return &family;
    return nullptr;
}

std::vector<int> EffectParameterMap(int type, int slot) {
    const EffectFamily* family = EffectTypeCatalogue(type);
    if (!family) return {};
    for (const EffectPanelRow& row : family->rows) {
        if (row.slot != slot) continue;
        if (row.amountParameter != 0) return {row.parameter, row.amountParameter};
        return {row.parameter};
    }
    return {};
}

std::vector<EffectControl> effectRowControls(int slot) {
    if (slot >= 9 && slot <= 11) return {sourceControl(slot), amountControl(slot)};
    switch (slot) {
    case 12:
        return {EffectControl::Slot12Switch};
    case 13:
        return {EffectControl::Slot13Source};
    case 14:
        return {EffectControl::Slot14Bus};
    default:
        return {sliderControl(slot)};
    }
}

} // namespace velmora
