/*
 * Turns an effect type into what the effects editor needs for it: panel rows, slot values decoded
 * from the raw values, parameter addresses and defaults. Neighbouring types with the same layout
 * form a family that pairs a row table with a decode function, and EffectTypeCatalogue finds the
 * family for the lookups, the decode and the addressing. Decoding relies on types already derived
 * into the settings; each decoder gets a copy of the raw values, so it may clear shared bits on
 * the way. Slots a decoder does not write keep the caller's values. Defaults come from separate
 * tables keyed by type range.
 */
#include "velmora/data/EffectCatalogue.h"

#include <algorithm>
#include <iterator>
#include <limits>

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
    // The top bit of the damping byte is the sign of the 4-bit mix amount and must come off the
    // damping: B2h (178) with r[3] 14 gives damping 178 - 128 = 50 and amount 14 - 16 = -2.
    const bool high = r[6] > 7;
    v.Slot9Amount = high ? r[3] - 16 : r[3];
    v.Slot5 = high ? r[7] - 128 : r[7];
    // The sign bit has to leave r[12] before the mix is built from it. With r[12] 3, r[13] 14 and
    // r[1] 14 the equalizer is -2, r[12] drops to 2 and the mix is 2 * 8 + 14 = 30; left at 3 it
    // would read 38.
    if (r[12] % 2 == 1 && r[12] <= 13) {
        v.Slot6 = r[13] - 16;
        r[12] -= 1;
    } else {
        v.Slot6 = r[13];
    }
    v.Slot1 = r[12] * 8 + r[1];
    // The two flags are independent: r[14] 3 sets both, so r[15] 15 is an equalizer of -1 and r[5]
    // 144 a pre-delay of 400, the end of its range. Values above 3 set neither.
    v.Slot7 = (r[14] == 1 || r[14] == 3) ? r[15] - 16 : r[15];
    v.Slot2 = (r[14] == 2 || r[14] == 3) ? r[5] + 256 : r[5];
}

// ---- the early reflections, types 10 .. 12 ----

constexpr EffectPanelRow EarlyReflectionRows[] = {
    {1, 1, 2, " Dry/Wet Mix", nullptr, 0, 100, 296, 0},
    {9, 1, 3, " Mix Modul", nullptr, 0, 0, 271, 318},
    {2, 1, 4, " Pre Delay", nullptr, 0, 200, 305, 0},
    {3, 1, 5, " Decay Time", nullptr, 1, 80, 306, 0},
    {4, 2, 2, " Equalizer Low", nullptr, -12, 12, 321, 0},
    {5, 2, 3, " Equalizer High", nullptr, -12, 12, 322, 0},
};

// A nibble pair whose high nibble 1 makes the low one negative; a 5-bit amount likewise.
int signedByHighOne(int high, int low, int span) {
    // The span is 16 where low is a bare nibble and 32 where it is the whole byte, which still
    // contains the 16 of its high nibble: 14 - 16 and 30 - 32 are both -2. A high nibble other
    // than 1 leaves low unchanged.
    return high == 1 ? low - span : low;
}
// A byte whose high nibble from `threshold` on makes it negative.
int signedByte(int high, int byte, int threshold) {
    // The callers pass 7 or 8. Both part the values from -100 to 100 alike, since 100 is 64h with
    // high nibble 6 and -100 is 9Ch with high nibble 9, so 156 - 256 = -100.
    return high >= threshold ? byte - 256 : byte;
}
int byteOf(int high, int low) {
    // Nibbles 3 and 2 give 50. This is for p0, p1 and p5 to p7; r[5], r[7] and r[9] already hold
    // the whole bytes p2 to p4, where adding the high nibble again would count it twice.
    return high * 16 + low;
}
// A delay time's ninth bit, added only when its carry field is exactly 1.
int withCarry(int low8, int carry) {
    // 244 with carry 1 is 500, the upper end of the delay rows this serves. Any other carry leaves
    // the low byte as it is.
    return carry == 1 ? low8 + 256 : low8;
}

void decodeEarlyReflection(EffectRawValues& r, EffectSlotValues& v) {
    v.Slot1 = byteOf(r[0], r[1]);
    v.Slot9Source = r[3];
    v.Slot9Amount = signedByHighOne(r[4], r[5], 32);
    v.Slot2 = r[7];
    v.Slot3 = r[9];
    v.Slot4 = signedByHighOne(r[10], r[11], 16);
    v.Slot5 = signedByHighOne(r[12], r[13], 16);
}

// ---- the gated reverbs, types 13, 14 ----

constexpr EffectPanelRow GatedReverbRows[] = {
    {1, 1, 2, " Dry/Wet Mix", nullptr, 0, 100, 296, 0}, {2, 1, 3, " Pre Delay", nullptr, 0, 200, 306, 0},
    {3, 1, 4, " Decay Time", nullptr, 1, 80, 307, 0},   {4, 1, 5, " Gate Hold Time", nullptr, 0, 80, 303, 0},
    {13, 2, 2, " Gate Key Sr", nullptr, 0, 0, 272, 0},  {5, 2, 3, " Gate Threshold", nullptr, 0, 100, 305, 0},
};

// The slots follow the panel, not the byte order: the hold time in slot 4 comes from p1, the
// pre-delay in slot 2 from p4. The key source goes to slot 13 because it has no amount beside it.
void decodeGatedReverb(EffectRawValues& r, EffectSlotValues& v) {
    v.Slot1 = byteOf(r[0], r[1]);
    v.Slot2 = r[9];
    v.Slot3 = byteOf(r[10], r[11]);
    v.Slot4 = byteOf(r[2], r[3]);
    v.Slot13Source = r[5];
    v.Slot5 = r[7];
}

// ---- the stereo delays, types 15, 16 ----

constexpr EffectPanelRow StereoDelayRows[] = {
    {1, 1, 2, " Dry/Wet Mix", nullptr, 0, 100, 296, 0},
    {9, 1, 3, " Mix Modul", nullptr, 0, 0, 271, 318},
    {10, 1, 4, " Level Mod", nullptr, 0, 0, 279, 327},
    {2, 1, 5, " Delay Time", nullptr, 0, 500, 308, 0},
    {11, 1, 6, " Dly Mod", nullptr, 0, 0, 274, 321},
    {3, 2, 2, " L/R Delay Factor", nullptr, 0, 42, 289, 0},
    {4, 2, 3, " Feedback", nullptr, -100, 100, 329, 0},
};

void decodeStereoDelay(EffectRawValues& r, EffectSlotValues& v) {
    v.Slot9Source = r[0];
    v.Slot11Source = r[2];
    v.Slot10Source = r[3];
    v.Slot11Amount = r[4] == 15 ? r[5] - 256 : r[5];
    // The ratio's six bits; the top two belong to other fields.
    v.Slot3 = r[7] < 64 ? r[7] : r[7] < 128 ? r[7] - 64 : r[7] < 192 ? r[7] - 128 : r[7] - 192;
    v.Slot4 = r[9] <= 100 ? r[9] : r[9] - 256;
    // The level amount is one 5-bit two's-complement number: r10 its upper four bits, r11 from 8 on
    // its lowest.
    v.Slot10Amount = 2 * r[10] + (r[11] > 7 ? 1 : 0) - (r[10] >= 8 ? 32 : 0);
    // The mix amount's lowest two bits sit in r6 (as 0, 4, 8, 12), its upper three in r11.
    if (r[6] % 4 == 0 && r[6] >= 0 && r[6] <= 12) {
        // k is the amount's upper three bits; the 8 in r[11] belongs to the level amount and is
        // dropped. r[11] 15 with r[6] 8 gives k 7 and 28 + 2 - 32 = -2.
        const int k = r[11] % 8;
        if (!(r[6] == 0 && k == 4)) v.Slot9Amount = 4 * k + r[6] / 4 - (k >= 4 ? 32 : 0);
    }
    // The mix is spread over three nibbles: its low four bits in r[1], its 16 and 32 in the upper
    // two bits of r[15], its 64 in r[14]. 60 is 12 + 16 * 3; for 100 the next line replaces the
    // sum, r[14] 1 and r[15] 8 giving 4 + 96.
    v.Slot1 = r[1] + 16 * std::clamp(r[15] / 4, 0, 3);
    if (r[14] == 1) v.Slot1 = r[1] + (r[15] > 7 ? 96 : r[15] > 3 ? 80 : 64);
    const int delay = byteOf(r[12], r[13]);
    v.Slot2 = (r[15] == 1 || r[15] == 5 || r[15] == 9 || r[15] == 13) ? delay + 256 : delay;
}

// ---- the dual mono delay, type 17 ----

constexpr EffectPanelRow DualMonoDelayRows[] = {
    {1, 1, 2, " Dry/Wet Mix Left", nullptr, 1, 11, 356, 0},
    {2, 1, 3, " Dry/Wet Mix Right", nullptr, 1, 11, 357, 0},
    {3, 1, 4, " Feedback Left", nullptr, -100, 100, 318, 0},
    {4, 1, 5, " Feedback Right", nullptr, -100, 100, 321, 0},
    {5, 2, 2, " Delay Time Left", nullptr, 0, 500, 303, 0},
    {6, 2, 3, " Delay Time Right", nullptr, 0, 500, 306, 0},
};

void decodeDualMonoDelay(EffectRawValues& r, EffectSlotValues& v) {
    v.Slot1 = r[9];
    v.Slot2 = r[1];
    v.Slot3 = signedByte(r[6], r[7], 7);
    v.Slot4 = signedByte(r[14], byteOf(r[14], r[15]), 7);
    v.Slot5 = withCarry(byteOf(r[2], r[3]), r[5]);
    v.Slot6 = withCarry(byteOf(r[10], r[11]), r[13]);
}

// ---- the multi-taps, types 18 .. 20 ----

constexpr EffectPanelRow MultiTapRows[] = {
    {1, 1, 2, " Dry/Wet Mix ", nullptr, 0, 100, 296, 0},
    {9, 1, 3, " Mix Modul", nullptr, 0, 0, 271, 318},
    {10, 1, 4, " Level Mod", nullptr, 0, 0, 274, 321},
    {2, 1, 5, " Delay time 1", nullptr, 0, 500, 308, 0},
    {3, 1, 6, " Delay time 2", nullptr, 0, 500, 309, 0},
    {4, 2, 2, " Feedback", nullptr, -100, 100, 324, 0},
    {5, 2, 3, " Equalizer Low", nullptr, -12, 12, 325, 0},
    {6, 2, 4, " Equalizer High", nullptr, -12, 12, 326, 0},
};

// r12 and r14 each carry a sign in their lowest bit: the decode clears it in the raw values, and
// the later steps read what is left.
void decodeMultiTap(EffectRawValues& r, EffectSlotValues& v) {
    v.Slot9Source = r[0];
    v.Slot10Source = r[2];
    // r[4] is the high nibble of the byte in r[5]: its 1 is the sign of the level amount, its 2
    // that of the mix amount. 3Dh with r[3] 14 is case 3 and gives 14 - 16 = -2 and 61 - 64 = -3.
    // In case 2 the 32 taken off r[5] is only the other amount's sign bit.
    switch (r[4]) {
    case 0:
        v.Slot9Amount = r[3], v.Slot10Amount = r[5];
        break;
    case 1:
        v.Slot9Amount = r[3], v.Slot10Amount = r[5] - 32;
        break;
    case 2:
        v.Slot9Amount = r[3] - 16, v.Slot10Amount = r[5] - 32;
        break;
    case 3:
        v.Slot9Amount = r[3] - 16, v.Slot10Amount = r[5] - 64;
        break;
    default:
        break;
    }
    v.Slot4 = r[10] > 6 ? byteOf(r[10], r[11]) - 256 : byteOf(r[10], r[11]);
    if (r[12] == 1 || r[12] == 3 || r[12] == 5 || r[12] == 7) {
        v.Slot5 = r[13] - 16;
        r[12] -= 1;
    } else {
        v.Slot5 = r[13];
    }
    // With the sign gone, the 2 in r[12] is the ninth bit of delay 1 and the 4 that of delay 2.
    // Type 20's defaults 300 and 400 need 6, with 44 in r[7] and 144 in r[9]. From 8 on neither
    // delay is written.
    if (r[12] >= 0 && r[12] <= 6 && r[12] % 2 == 0) {
        v.Slot2 = r[12] == 2 || r[12] == 6 ? r[7] + 256 : r[7];
        v.Slot3 = r[12] >= 4 ? r[9] + 256 : r[9];
    }
    // The sign must be cleared before the mix is computed: r[14] 7 with r[15] 13 gives an
    // equalizer of -3 and leaves 6, so r[1] 2 makes the mix 6 * 8 + 2 = 50 and not 58.
    if (r[14] % 2 == 1 && r[14] <= 13) {
        v.Slot6 = r[15] - 16;
        r[14] -= 1;
    } else {
        v.Slot6 = r[15];
    }
    v.Slot1 = r[14] * 8 + r[1];
}

// ---- the choruses, types 21 .. 23 ----

constexpr EffectPanelRow ChorusRows[] = {
    {1, 1, 2, " Delay Time Left", nullptr, 0, 500, 305, 0},
    {2, 1, 3, " Delay Time Right", nullptr, 0, 500, 306, 0},
    {3, 1, 4, " LFO Rate - Hz", nullptr, 1, 100, 283, 0},
    {9, 1, 5, " LFO Modul", nullptr, 0, 0, 276, 323},
    {4, 1, 6, " LFO Depth", nullptr, 0, 100, 310, 0},
    {5, 2, 2, " LFO Shape", nullptr, -21, 20, 270, 0},
    {6, 2, 3, " Equalizer Low", nullptr, -12, 12, 326, 0},
    {7, 2, 4, " Equalizer High", nullptr, -12, 12, 327, 0},
    {12, 2, 5, " Footswitch", nullptr, 0, 0, 268, 0},
};

void decodeChorus(EffectRawValues& r, EffectSlotValues& v) {
    v.Slot3 = r[5];
    // r[7] is the whole byte, so taking off its high nibble leaves the low one: 5Ch gives 92 - 80
    // = 12. The high nibble itself is the LFO amount, read at the end.
    v.Slot9Source = r[7] - r[6] * 16;
    // The top bit of the depth byte is the left delay's ninth bit. A depth up to 100 has a high
    // nibble of 6 at most, so a higher one means the bit is set: BCh (188) is depth 60 and adds
    // 256 to the delay.
    const bool high = r[8] > 6;
    v.Slot4 = high ? r[9] - 128 : r[9];
    v.Slot1 = byteOf(r[0], r[1]) + (high ? 256 : 0);
    v.Slot2 = byteOf(r[2], r[3]) + (r[10] > 7 ? 256 : 0);
    // The 8 is the right delay's ninth bit, so each case pairs a value with the same value plus 8.
    // The rest is the signed upper part of the LFO shape: 6 with r[11] 11 is -21 and 1 with 4 is
    // 20, the ends of the range. Other values leave slot 5 unwritten.
    switch (r[10]) {
    case 0:
    case 8:
        v.Slot5 = r[11];
        break;
    case 1:
    case 9:
        v.Slot5 = r[11] + 16;
        break;
    case 7:
    case 15:
        v.Slot5 = r[11] - 16;
        break;
    case 6:
    case 14:
        v.Slot5 = r[11] - 32;
        break;
    default:
        break;
    }
    v.Slot12Switch = r[12] > 7 ? 1 : 0;
    v.Slot6 = r[12] == 1 || r[12] == 9 ? r[13] - 16 : r[13];
    // The 8 in r[14] is the sign of the LFO amount in r[6], the 1 that of the high equalizer: 9
    // with r[6] 14 and r[15] 15 gives -2 and -1. Other values write neither slot.
    if (r[14] == 0 || r[14] == 1 || r[14] == 8 || r[14] == 9) {
        v.Slot7 = r[14] % 2 == 1 ? r[15] - 16 : r[15];
        v.Slot9Amount = r[14] >= 8 ? r[6] - 16 : r[6];
    }
}

// ---- the harmonic chorus, type 24 ----

constexpr EffectPanelRow HarmonicChorusRows[] = {
    {1, 1, 2, " Delay Time Left", nullptr, 0, 500, 304, 0},
    {2, 1, 3, " Delay Time Right", nullptr, 0, 500, 305, 0},
    {3, 1, 4, " LFO Rate - Hz", nullptr, 1, 100, 282, 0},
    {9, 1, 5, " LFO Modul", nullptr, 0, 0, 275, 322},
    {4, 1, 6, " LFO Depth", nullptr, 0, 100, 309, 0},
    {10, 2, 2, " Depth Mod", nullptr, 0, 0, 278, 325},
    {5, 2, 3, " Split Point", nullptr, 0, 18, 288, 0},
    {12, 2, 4, " Footswitch", nullptr, 0, 0, 268, 0},
};

// r10 and r14 hold a delay's ninth bit (8) and an amount's sign (1); other values set neither.
bool isSignAndCarry(int flags) {
    return flags == 0 || flags == 1 || flags == 8 || flags == 9;
}

void decodeHarmonicChorus(EffectRawValues& r, EffectSlotValues& v) {
    v.Slot3 = r[5];
    v.Slot4 = r[7];
    v.Slot9Source = r[8];
    v.Slot10Source = r[9] - r[8] * 16;
    if (isSignAndCarry(r[10])) {
        v.Slot1 = byteOf(r[0], r[1]) + (r[10] >= 8 ? 256 : 0);
        v.Slot10Amount = r[10] % 2 == 1 ? r[11] - 16 : r[11];
    }
    v.Slot12Switch = r[12] < 7 ? 0 : 1;
    // Here the 1 in r[12] is no sign but the split point's fifth bit, as the row runs from 0 to
    // 18: 18 is 1 with r[13] 2. The 8 beside it is the footswitch.
    v.Slot5 = r[12] == 1 || r[12] == 9 ? r[13] + 16 : r[13];
    if (isSignAndCarry(r[14])) {
        v.Slot2 = byteOf(r[2], r[3]) + (r[14] >= 8 ? 256 : 0);
        v.Slot9Amount = r[14] % 2 == 1 ? r[15] - 16 : r[15];
    }
}

// ---- the flangers, types 25 .. 27 ----

constexpr EffectPanelRow FlangerRows[] = {
    {1, 1, 2, " Top Delay", nullptr, 0, 200, 305, 0},
    {2, 1, 3, " LFO Swp Range", nullptr, 0, 100, 306, 0},
    {3, 1, 4, " Ramp Speed", nullptr, 0, 100, 359, 0},
    {9, 1, 5, " Speed Mod", nullptr, 0, 0, 276, 323},
    {4, 1, 6, " Output Mix", nullptr, -10, 10, 316, 0},
    {5, 2, 2, " Resonance", nullptr, -100, 100, 324, 0},
    {6, 2, 3, " Equalizer Low", nullptr, -12, 12, 325, 0},
    {7, 2, 4, " Equalizer High", nullptr, -12, 12, 326, 0},
    {12, 2, 5, " Footswitch", nullptr, 0, 0, 268, 0},
};

void decodeFlanger(EffectRawValues& r, EffectSlotValues& v) {
    v.Slot1 = byteOf(r[0], r[1]);
    const bool switchOn = r[2] > 7;
    v.Slot2 = byteOf(r[2], r[3]) - (switchOn ? 128 : 0);
    v.Slot12Switch = switchOn ? 1 : 0;
    v.Slot3 = r[5];
    v.Slot9Source = r[7] - r[6] * 16;
    v.Slot9Amount = r[8] != 0 ? r[9] - 256 : r[9];
    v.Slot5 = r[10] > 6 ? byteOf(r[10], r[11]) - 256 : byteOf(r[10], r[11]);
    // Both equalizers share p6, the low one in r[13], the high one in r[12]. Their signs sit in
    // r[6] above the LFO source, 1 for the low and 2 for the high: 2 with r[13] 3 and r[12] 13
    // gives 3 and -3. Above 3 neither is written.
    if (r[6] >= 0 && r[6] <= 3) {
        v.Slot6 = r[6] % 2 == 1 ? r[13] - 16 : r[13];
        v.Slot7 = r[6] >= 2 ? r[12] - 16 : r[12];
    }
    v.Slot4 = r[14] != 0 ? r[15] - 16 : r[15];
}

// ---- the enhancer, type 28 ----

constexpr EffectPanelRow EnhancerRows[] = {
    {1, 1, 2, " Dry/wet Mix", nullptr, 1, 11, 356, 0},
    {2, 1, 3, " Excitation", nullptr, 0, 100, 303, 0},
    {3, 1, 4, " Hot Spot", nullptr, 1, 20, 304, 0},
    {4, 1, 5, " Stereo Width", nullptr, 0, 100, 305, 0},
    {5, 1, 6, " Crossover Delay ", nullptr, 0, 100, 306, 0},
    {6, 2, 2, " Equalizer Low", nullptr, -12, 12, 321, 0},
    {7, 2, 3, " Equalizer High", nullptr, -12, 12, 322, 0},
};

void decodeEnhancer(EffectRawValues& r, EffectSlotValues& v) {
    v.Slot1 = r[1];
    v.Slot2 = byteOf(r[2], r[3]);
    v.Slot3 = r[5];
    v.Slot4 = r[7];
    v.Slot5 = r[9];
    // Any high nibble but 0 is the minus sign here, where signedByHighOne takes only 1: 14h and
    // F4h both give 4 - 16 = -12.
    v.Slot6 = r[10] != 0 ? r[11] - 16 : r[11];
    v.Slot7 = r[12] != 0 ? r[13] - 16 : r[13];
}

// ---- the distortions, types 29, 30 ----

constexpr EffectPanelRow DistortionRows[] = {
    {1, 1, 2, " Dry/wet Mix", nullptr, 0, 10, 299, 0},
    {2, 1, 3, " Edge", nullptr, 1, 111, 304, 0},
    {3, 1, 4, " Hot Spot", nullptr, 0, 100, 305, 0},
    {9, 1, 5, " Hot Sp Mod", nullptr, 0, 0, 274, 321},
    {4, 1, 6, " Resonance", nullptr, 0, 100, 308, 0},
    {5, 2, 1, " Output Level", nullptr, 0, 100, 311, 0},
    {10, 2, 2, " Level Mod", nullptr, 0, 0, 279, 327},
    {6, 2, 3, " Equalizer Low", nullptr, -12, 12, 323, 0},
    {7, 2, 4, " Equalizer High", nullptr, -12, 12, 324, 0},
    {12, 2, 5, " Footswitch", nullptr, 0, 0, 268, 0},
};

// Lowers an odd raw nibble to even, in the raw values themselves, and tells whether it was odd: its
// lowest bit is a sign that belongs to another field.
bool takeLowBit(int& nibble) {
    if (nibble % 2 == 0) return false;
    nibble -= 1;
    return true;
}

void decodeDistortion(EffectRawValues& r, EffectSlotValues& v) {
    v.Slot9Source = r[0];
    v.Slot1 = r[1];
    v.Slot2 = byteOf(r[2], r[3]);
    v.Slot12Switch = r[4] > 6 ? 1 : 0;
    v.Slot3 = r[4] > 6 ? r[5] - 128 : r[5];
    // The low nibble is taken out while r[6] is still whole, because the next line lowers an odd
    // r[6] by one. BEh (190, r[6] 11) gives 190 - 176 = 14, then an amount of -2 and r[6] 10.
    const int amount = r[7] - r[6] * 16;
    v.Slot9Amount = takeLowBit(r[6]) ? amount - 16 : amount;
    // What is left of r[6] is the lower three bits of the level source, and the top bit of the
    // resonance byte is its fourth: r[6] 8 with that bit set gives 4 + 8 = 12.
    v.Slot10Source = r[8] > 6 ? r[6] / 2 + 8 : r[6] / 2;
    v.Slot4 = r[8] > 6 ? r[9] - 128 : r[9];
    v.Slot6 = takeLowBit(r[10]) ? r[11] - 16 : r[11];
    v.Slot7 = takeLowBit(r[12]) ? r[13] - 16 : r[13];
    // r[12] must have lost the equalizer's sign by now, since only even values are tested. The
    // level amount's lower three bits are r[10] / 2: r[12] 2 with r[10] 6 gives 3 + 8 = 11, r[12]
    // 6 with r[10] 12 gives 6 - 8 = -2.
    if (r[12] == 0 || r[12] == 2)
        v.Slot10Amount = r[10] / 2 + r[12] * 4;
    else if (r[12] == 6)
        v.Slot10Amount = r[10] / 2 - 8;
    else if (r[12] == 8)
        v.Slot10Amount = r[10] / 2 - 16;
    v.Slot5 = byteOf(r[14], r[15]);
}

// ---- the phasers, types 31, 32 ----

constexpr EffectPanelRow PhaserRows[] = {
    {1, 1, 2, " Dry/wet Mix", nullptr, -10, 10, 299, 0},
    {2, 1, 3, " Center Frequency", nullptr, 0, 100, 304, 0},
    {3, 1, 4, " LFO Rate", nullptr, 1, 100, 281, 0},
    {9, 1, 5, " LFO Modul", nullptr, 0, 0, 274, 321},
    {4, 1, 6, " LFO Depth", nullptr, 0, 100, 308, 0},
    {10, 2, 2, " Depth Mod", nullptr, 0, 0, 277, 324},
    {5, 2, 3, " Feedback", nullptr, -100, 100, 325, 0},
    {12, 2, 4, " Footswitch", nullptr, 0, 0, 268, 0},
};

// The mix and both amounts are negative when their high nibble is 1, the feedback when its byte's
// top bit is set. Type 31's mix of -5 is r[0] 1 with r[1] 11; type 32's feedback of -30 is E2h,
// 226 - 256.
void decodePhaser(EffectRawValues& r, EffectSlotValues& v) {
    v.Slot1 = signedByHighOne(r[0], r[1], 16);
    const bool switchOn = r[2] > 7;
    v.Slot2 = byteOf(r[2], r[3]) - (switchOn ? 128 : 0);
    v.Slot12Switch = switchOn ? 1 : 0;
    v.Slot3 = r[5];
    v.Slot9Amount = signedByHighOne(r[6], r[7], 32);
    v.Slot4 = r[9];
    v.Slot9Source = r[10];
    v.Slot10Source = r[11];
    v.Slot10Amount = signedByHighOne(r[12], r[13], 16);
    v.Slot5 = r[14] > 7 ? byteOf(r[14], r[15]) - 256 : byteOf(r[14], r[15]);
}

// ---- the modulated pans, types 34, 35 ----

constexpr EffectPanelRow ModulatedPanRows[] = {
    {1, 1, 2, " Dry/wet Mix", nullptr, 1, 11, 356, 0},
    {9, 1, 3, " Mix Modul", nullptr, 0, 0, 271, 318},
    {3, 1, 4, " LFO Rate", nullptr, 1, 100, 281, 0},
    {2, 1, 5, " LFO Depth", nullptr, 0, 10, 306, 0},
    {10, 1, 6, " LFO Modul", nullptr, 0, 0, 275, 322},
    {4, 2, 2, " Equalizer Low", nullptr, -12, 12, 323, 0},
    {5, 2, 3, " Equalizer High", nullptr, -12, 12, 324, 0},
};

void decodeModulatedPan(EffectRawValues& r, EffectSlotValues& v) {
    v.Slot9Source = r[0];
    v.Slot1 = r[1];
    v.Slot9Amount = signedByHighOne(r[2], r[3], 16);
    v.Slot3 = r[5];
    v.Slot10Source = r[6];
    v.Slot2 = r[7] - r[6] * 16;
    v.Slot10Amount = signedByHighOne(r[8], r[9], 32);
    v.Slot4 = signedByHighOne(r[10], r[11], 16);
    v.Slot5 = signedByHighOne(r[12], r[13], 16);
}

// ---- the parametric equalizer, type 36 ----

constexpr EffectPanelRow ParametricEqRows[] = {
    {1, 1, 2, " High Frequency", nullptr, 0, 29, 294, 0},
    {2, 1, 3, " High Eq Level", nullptr, -12, 12, 324, 0},
    {3, 1, 4, " Mid Frequency", nullptr, 1, 100, 304, 0},
    {4, 1, 5, " Mid Eq Level", nullptr, -12, 12, 321, 0},
    {5, 1, 6, " Mid Width", nullptr, 0, 100, 308, 0},
    {9, 2, 2, " Mid Modul", nullptr, 0, 0, 273, 320},
    {6, 2, 3, " Low Frequency", nullptr, 0, 29, 292, 0},
    {7, 2, 4, " Low Level", nullptr, -12, 12, 317, 0},
};

void decodeParametricEq(EffectRawValues& r, EffectSlotValues& v) {
    // The mid frequency fills seven bits of p1, and the eighth is the sign of the low level in
    // r[1]: 88h with r[1] 13 gives 136 - 128 = 8 and -3. The width in p3 lends its top bit to the
    // mid amount in the same way.
    const bool highP1 = r[2] > 7;
    v.Slot7 = highP1 ? r[1] - 16 : r[1];
    v.Slot3 = byteOf(r[2], r[3]) - (highP1 ? 128 : 0);
    const bool highP3 = r[6] > 7;
    v.Slot5 = highP3 ? r[7] - 128 : r[7];
    v.Slot9Amount = highP3 ? r[5] - 16 : r[5];
    v.Slot9Source = r[9] - r[8] * 16;
    // r[8], the nibble above the modulation source, is the high level, and r[10] holds the signs,
    // 2 for it and 1 for the mid level. 2 with r[8] 4 and r[11] 12 gives -12 and 12, type 36's
    // defaults. Above 3 neither is written.
    if (r[10] >= 0 && r[10] <= 3) {
        v.Slot2 = r[10] >= 2 ? r[8] - 16 : r[8];
        v.Slot4 = r[10] % 2 == 1 ? r[11] - 16 : r[11];
    }
    v.Slot6 = byteOf(r[12], r[13]);
    v.Slot1 = byteOf(r[14], r[15]);
}

// ---- the rotary speakers, type 33 ----

constexpr EffectPanelRow RotarySpeakerRows[] = {
    {1, 1, 2, " Dry/wet Mix", nullptr, 0, 10, 299, 0},
    {2, 1, 3, " Depth of Vibrato", nullptr, 0, 15, 304, 0},
    {3, 1, 4, " Acceleration", nullptr, 1, 15, 306, 0},
    {13, 1, 5, " Speed Mod", nullptr, 0, 0, 275, 0},
    {4, 2, 2, "Rotor Slow Speed", nullptr, 1, 100, 284, 0},
    {5, 2, 3, "Rotor Fast Speed", nullptr, 1, 100, 285, 0},
    {12, 2, 4, " Footswitch", nullptr, 0, 0, 268, 0},
};

// Two bytes are shared: p4 holds the acceleration above the speed source, 4Ch giving type 33's
// defaults 4 and 12, and p6 the footswitch above the mix.
void decodeRotarySpeaker(EffectRawValues& r, EffectSlotValues& v) {
    v.Slot1 = r[13];
    v.Slot2 = r[10];
    v.Slot3 = r[8];
    v.Slot13Source = r[9] - r[8] * 16;
    v.Slot4 = r[7];
    v.Slot5 = r[5];
    v.Slot12Switch = r[12] != 0 ? 1 : 0;
}

// ---- chorus or flanger chained with a delay, types 37 and 38 ----

constexpr EffectPanelRow ChorusDelayRows[] = {
    {1, 1, 2, " Chorus Delay", nullptr, 0, 50, 302, 0},
    {3, 1, 3, " LFO Rate", nullptr, 1, 100, 280, 0},
    {2, 1, 4, " LFO Depth", " Lfo Depth", 0, 100, 304, 0},
    {4, 1, 5, " Chorus Feedback", nullptr, -100, 100, 319, 0},
    {5, 1, 6, " Dry/Wet Mix", nullptr, 0, 100, 298, 0},
    {6, 2, 1, " Delay Time", nullptr, 0, 450, 307, 0},
    {7, 2, 2, " Delay Feedback", nullptr, -100, 100, 324, 0},
    {8, 2, 3, " Equalizer Low", nullptr, -12, 12, 325, 0},
    {0, 2, 4, " Equalizer High", nullptr, -12, 12, 326, 0},
    {12, 2, 5, " Ftsw Sample", nullptr, 0, 0, 269, 0},
};
// Copying the chorus table keeps positions, ranges and parameters of types 37 and 38 equal; only
// captions differ. The indices are array positions, so a row inserted near the top of
// ChorusDelayRows would put these captions on the wrong rows.
constexpr auto FlangerDelayRows = [] {
    auto rows = std::to_array(ChorusDelayRows);
    rows[0].caption = " Flange Delay";
    rows[2].caption = " Lfo Depth";
    rows[2].caption2 = nullptr;
    rows[3].caption = " Flange Feedback";
    return rows;
}();

// p6 holds the footswitch (bit 7), two bits of the chorus delay and the low equalizer's sign; p7
// three bits of the mix and the high equalizer's sign. They are taken apart on copies.
void decodeChainedDelay(EffectRawValues& r, EffectSlotValues& v) {
    v.Slot3 = byteOf(r[0], r[1]);
    v.Slot4 = r[4] < 8 ? r[5] : r[5] - 256;
    // The LFO depth needs seven bits of p1, so the eighth carries the ninth bit of the delay time:
    // B2h with r[7] 144 gives depth 50 and delay 400, type 38's defaults.
    const bool delayBit = r[2] >= 8;
    v.Slot2 = byteOf(r[2], r[3]) - (delayBit ? 128 : 0);
    v.Slot6 = r[7] + (delayBit ? 256 : 0);
    v.Slot7 = r[8] < 8 ? r[9] : r[9] - 256;
    int h = r[12];
    v.Slot12Switch = h < 8 ? 0 : 1;
    // Left in h, the footswitch bit would add 64 to the chorus delay below.
    if (h >= 8) h -= 8;
    const bool lowNegative = h % 2 == 1;
    v.Slot8 = lowNegative ? r[13] - 16 : r[13];
    // r[10] holds the delay's low four bits, h its 16 and 32. The 8 taken off is the equalizer's
    // sign, still in h: h 7 with r[10] 2 gives 56 + 2 - 8 = 50.
    v.Slot1 = h * 8 + r[10] - (lowNegative ? 8 : 0);
    int k = r[14];
    // The sign is read before it is cleared from k: 13 with r[15] 14 gives -2 and leaves 12, so
    // that r[11] 4 makes the mix 12 * 8 + 4 = 100.
    v.Slot0 = k % 2 == 1 ? r[15] - 16 : r[15];
    if (k % 2 == 1) k -= 1;
    v.Slot5 = k * 8 + r[11];
}

// ---- delay and reverb, types 39 and 40: alike but for slot 4's caption and slot 5's range ----

constexpr EffectPanelRow DelayHallRows[] = {
    {1, 1, 2, " Delay Dry/Wet ", nullptr, 1, 11, 356, 0},
    {2, 1, 3, " Delay Time", nullptr, 0, 500, 303, 0},
    {3, 1, 4, " Delay Feedback", nullptr, -100, 100, 318, 0},
    {4, 1, 5, " Reverb Dry/Wet ", nullptr, 0, 100, 297, 0},
    {5, 1, 6, " Reverb Pre-Delay", nullptr, 0, 150, 306, 0},
    {6, 2, 2, " Reverb Decay Tm", nullptr, 0, 99, 307, 0},
    {7, 2, 3, " High Freq Damp", nullptr, 0, 99, 308, 0},
};
constexpr auto DelayRoomRows = [] {
    auto rows = std::to_array(DelayHallRows);
    rows[3].caption = " Reverb Dry/Wet";
    rows[4].maximum = 250;
    return rows;
}();

void decodeDelayReverb(EffectRawValues& r, EffectSlotValues& v) {
    v.Slot1 = r[1];
    // r[5] multiplies here, so a value above 1 would go on adding 256 each, where withCarry
    // ignores it. 500 is F4h with r[5] 1.
    v.Slot2 = r[5] * 256 + byteOf(r[2], r[3]);
    v.Slot3 = signedByte(r[6], r[7], 8);
    v.Slot4 = r[9];
    v.Slot5 = byteOf(r[10], r[11]);
    v.Slot6 = byteOf(r[12], r[13]);
    v.Slot7 = byteOf(r[14], r[15]);
}

// ---- delay with chorus, flanger, distortion or phaser: types 41 .. 45 ----

// The delay half these families share; the feedback's slot is 3 beside the distortion, else 5.
constexpr EffectPanelRow DelayHalfRow(int slot, const char* dryWetCaption = " Delay Dry/Wet") {
    return slot == 1   ? EffectPanelRow{1, 1, 2, dryWetCaption, nullptr, 1, 11, 356, 0}
           : slot == 2 ? EffectPanelRow{2, 1, 3, " Delay Time", nullptr, 0, 500, 303, 0}
                       : EffectPanelRow{slot, 1, 4, " Delay Feedback", nullptr, -100, 100, 318, 0};
}

// The rows stand in panel order, not slot order. Their slot numbers must match what
// decodeDelayModulation writes, which also serves DelayFlangerRows and DelayPhaserRows, so a slot
// cannot be renumbered in one table alone.
constexpr EffectPanelRow DelayChorusRows[] = {
    DelayHalfRow(1),
    DelayHalfRow(2),
    DelayHalfRow(5),
    {4, 1, 5, " Chorus Delay", nullptr, 0, 500, 305, 0},
    {3, 1, 6, " LFO Rate", nullptr, 1, 100, 282, 0},
    {6, 2, 2, " LFO Depth", nullptr, 0, 100, 307, 0},
    {7, 2, 3, " Chorus Feedback", nullptr, -100, 100, 322, 0},
};
constexpr auto DelayFlangerRows = [] {
    auto rows = std::to_array(DelayChorusRows);
    rows[3].caption = " Flange Delay";
    rows[6].caption = " Flange Feedback";
    return rows;
}();
// The feedback takes slot 3 here, as decodeDelayDistortion writes it; in slot 5 it would collide
// with the hot spot.
constexpr EffectPanelRow DelayDistortionRows[] = {
    DelayHalfRow(1),
    DelayHalfRow(2),
    DelayHalfRow(3),
    {4, 1, 5, " Edge", nullptr, 1, 111, 305, 0},
    {5, 1, 6, " Hot Spot", nullptr, 1, 100, 306, 0},
    {6, 2, 2, " Resonance", nullptr, 0, 100, 307, 0},
    {7, 2, 3, " Dist Output Level", nullptr, 0, 100, 308, 0},
};
constexpr EffectPanelRow DelayPhaserRows[] = {
    DelayHalfRow(1, " Delay Dry/Wet "),
    DelayHalfRow(2),
    DelayHalfRow(5),
    {4, 1, 5, " Phase Center", nullptr, 0, 100, 305, 0},
    {3, 1, 6, " LFO Rate", nullptr, 1, 100, 282, 0},
    {6, 2, 2, " LFO Depth", nullptr, 0, 100, 307, 0},
    {7, 2, 3, " Phase Feedback", nullptr, -100, 100, 322, 0},
};

// Reads p0 to p2, which types 41 to 45 lay out alike. The feedback in p3 is left to the callers,
// because its slot differs between them.
void decodeDelayHalf(const EffectRawValues& r, EffectSlotValues& v) {
    v.Slot1 = r[1];
    v.Slot2 = withCarry(byteOf(r[2], r[3]), r[5]);
}

// Chorus, flanger and phaser: the feedbacks in slots 5 and 7, both signed; the rate in slot 3.
void decodeDelayModulation(EffectRawValues& r, EffectSlotValues& v) {
    decodeDelayHalf(r, v);
    v.Slot5 = signedByte(r[6], r[7], 8);
    v.Slot4 = r[9];
    v.Slot3 = byteOf(r[10], r[11]);
    v.Slot6 = byteOf(r[12], r[13]);
    v.Slot7 = signedByte(r[14], byteOf(r[14], r[15]), 8);
}

void decodeDelayDistortion(EffectRawValues& r, EffectSlotValues& v) {
    decodeDelayHalf(r, v);
    v.Slot3 = signedByte(r[6], r[7], 8);
    v.Slot4 = r[9];
    v.Slot5 = byteOf(r[10], r[11]);
    v.Slot6 = byteOf(r[12], r[13]);
    v.Slot7 = byteOf(r[14], r[15]);
}

// ---- delay and rotary speaker, type 46 ----

constexpr EffectPanelRow DelayRotaryRows[] = {
    {1, 1, 2, " Delay Dry/Wet", nullptr, 1, 11, 356, 0},
    {2, 1, 3, " Delay Time", nullptr, 0, 500, 303, 0},
    {3, 1, 4, " Delay Feedback", nullptr, -100, 100, 318, 0},
    {6, 1, 5, " Acceleration", nullptr, 1, 15, 306, 0},
    {5, 1, 6, " Slow Rotor Speed", nullptr, 1, 100, 284, 0},
    {4, 2, 2, " Fast Rotor Speed", nullptr, 1, 100, 285, 0},
    {13, 2, 3, " Rotor Modul", nullptr, 0, 0, 275, 0},
};

// p6 is shared: its high nibble is the rotor's modulation source, its low one the acceleration.
// C4h gives 12 and 4, type 46's defaults.
void decodeDelayRotary(EffectRawValues& r, EffectSlotValues& v) {
    v.Slot1 = r[1];
    v.Slot2 = withCarry(byteOf(r[2], r[3]), r[5]);
    v.Slot3 = signedByte(r[6], r[7], 8);
    v.Slot6 = r[13];
    v.Slot5 = r[9];
    v.Slot4 = byteOf(r[10], r[11]);
    v.Slot13Source = r[12];
}

// ---- the pitch shifter, type 47 ----

constexpr EffectPanelRow PitchShiftRows[] = {
    {1, 1, 2, " Delay Dry/Wet", nullptr, 1, 11, 356, 0}, {9, 1, 3, " Mix Modul", nullptr, 0, 0, 271, 318},
    {2, 1, 4, " Delay Left", nullptr, 0, 500, 306, 0},   {3, 1, 5, " Delay Right", nullptr, 0, 500, 307, 0},
    {4, 1, 6, " Pitch Shift", nullptr, 1, 100, 305, 0},
};

void decodePitchShift(EffectRawValues& r, EffectSlotValues& v) {
    v.Slot1 = r[1];
    v.Slot9Source = r[3];
    v.Slot9Amount = signedByte(r[4], r[5], 8);
    v.Slot2 = withCarry(r[9], r[13]);
    v.Slot3 = withCarry(byteOf(r[10], r[11]), r[15]);
    v.Slot4 = r[7];
}

// ---- the modulated pitch shifter, type 48 ----

constexpr EffectPanelRow ModulatedPitchShiftRows[] = {
    {1, 1, 2, " Dry/Wet", " Delay Dry/Wet", 1, 11, 356, 0},
    {9, 1, 3, " Mix Modul", nullptr, 0, 0, 271, 318},
    {2, 1, 4, " Delay Left", nullptr, 0, 500, 310, 0},
    {3, 1, 5, " Delay Right", nullptr, 0, 500, 309, 0},
    {4, 1, 6, " Feedback", nullptr, 0, 100, 311, 0},
    {5, 2, 2, " Max Pitch Shift", nullptr, -12, 12, 319, 0},
    {6, 2, 3, " Shift Scaler", nullptr, 1, 100, 306, 0},
    {10, 2, 4, " Shift Modul", nullptr, 0, 0, 275, 322},
};

// p4 carries the left delay's ninth bit (8 in r8) and the signs of the pitch shift (4), the mix
// amount (2) and the shift amount (1); they are read from copies, the raw values stay.
void decodeModulatedPitchShift(EffectRawValues& r, EffectSlotValues& v) {
    // The mix is in the high nibble because the low one, r[1], is the extended type number from
    // which effectTypeOfCode derives the type.
    v.Slot1 = r[0];
    v.Slot10Source = r[4];
    v.Slot9Source = r[3];
    v.Slot6 = r[6] < 8 ? r[7] : r[7] - 128;
    v.Slot3 = byteOf(r[10], r[11]) + (r[6] >= 8 ? 256 : 0);
    v.Slot2 = byteOf(r[12], r[13]) + (r[8] >= 8 ? 256 : 0);
    v.Slot4 = byteOf(r[14], r[15]);
    int a = r[8];
    int b = r[9];
    // a and b drop the left delay's bit together, so that b - a * 16 stays the low nibble. BEh
    // becomes a 3 and b 62: the shift amount is 62 - 48 - 16 = -2, and r[2] 14 makes the mix
    // amount -2 as well.
    if (a >= 8) a -= 8, b -= 128;
    v.Slot9Amount = (a == 2 || a == 3 || a == 6 || a == 7) ? r[2] - 16 : r[2];
    v.Slot10Amount = (a == 1 || a == 3 || a == 5 || a == 7) ? b - a * 16 - 16 : b - a * 16;
    // This test needs a without its 8; otherwise every left delay from 256 on would turn the pitch
    // shift negative. r[4] is taken off because it is the shift source above the value.
    v.Slot5 = a < 4 ? r[5] - r[4] * 16 : r[5] - r[4] * 16 - 16;
}

// ---- the stereo vocoders, types 54, 55 ----

constexpr EffectPanelRow StereoVocoderRows[] = {
    {15, 1, 2, " Modulation Bus", nullptr, 0, 0, 397, 0},
    {1, 1, 3, " Modul Sensitivity", nullptr, 0, 100, 303, 0},
    {16, 1, 4, " Carrier Bus", nullptr, 0, 0, 398, 0},
    {2, 1, 5, " Carrier Sensit", nullptr, 0, 100, 305, 0},
    {3, 1, 6, " Sibilance", nullptr, 0, 10, 306, 0},
    {9, 2, 1, " Sibil Mod", nullptr, 0, 0, 275, 322},
    {4, 2, 2, " Stereo Width", nullptr, 0, 10, 309, 0},
    {5, 2, 3, " Delay time", nullptr, 0, 1000, 310, 0},
    {6, 2, 4, " Delay Feedback", nullptr, 0, 100, 311, 0},
    {7, 2, 5, " Delay Level", nullptr, 0, 100, 312, 0},
};

// The delay time's bits of 256 and 512 are the top bits of the feedback's and the level's bytes.
void decodeStereoVocoder(EffectRawValues& r, EffectSlotValues& v) {
    v.Slot3 = r[0];
    v.Slot1 = r[4] < 8 ? r[5] : r[5] - 128;
    // p4 keeps the stereo width above this amount, and the sign is the top bit of the sensitivity
    // byte p2. B2h in p2 with AEh in p4 gives sensitivity 50, width 10 and amount 14 - 16 = -2.
    v.Slot9Amount = r[4] < 8 ? r[9] - r[8] * 16 : r[9] - r[8] * 16 - 16;
    v.Slot2 = byteOf(r[2], r[3]);
    // The two buses share one nibble, two bits each: 4 gives modulation bus 0 and carrier bus 1,
    // the type defaults.
    v.Slot15 = r[6] % 4;
    v.Slot16 = r[6] / 4;
    v.Slot9Source = r[7] - r[6] * 16;
    v.Slot4 = r[8];
    const bool bit256 = r[12] >= 8;
    const bool bit512 = r[14] >= 8;
    // The longest delay, 1000, is E8h with both bits set: 232 + 256 + 512. The next two lines take
    // the same bits off their own values, or a feedback of 30 would read 158.
    v.Slot5 = byteOf(r[10], r[11]) + (bit256 ? 256 : 0) + (bit512 ? 512 : 0);
    v.Slot6 = byteOf(r[12], r[13]) - (bit256 ? 128 : 0);
    v.Slot7 = byteOf(r[14], r[15]) - (bit512 ? 128 : 0);
}

// ---- the compressor, limiter and gate, type 49 ----

constexpr EffectPanelRow CompLimGateRows[] = {
    {14, 1, 2, " Control Source", nullptr, 0, 0, 405, 0},
    {1, 1, 3, " Control Sensitivity", nullptr, 0, 100, 303, 0},
    {2, 1, 4, " Compr Ratio", nullptr, 0, 100, 304, 0},
    {3, 1, 5, " Compr Treshold", nullptr, 0, 100, 305, 0},
    {4, 2, 2, " Gate Treshold", nullptr, 0, 100, 306, 0},
    {5, 2, 3, " Output Level", nullptr, 0, 100, 307, 0},
};

// The low nibble of p0 is the extended type number, no parameter.
void decodeCompLimGate(EffectRawValues& r, EffectSlotValues& v) {
    v.Slot14Bus = r[3];
    v.Slot1 = r[5];
    v.Slot2 = r[7];
    v.Slot3 = r[9];
    v.Slot4 = byteOf(r[10], r[11]);
    v.Slot5 = byteOf(r[12], r[13]);
}

// ---- the small vocoders, types 50 .. 53 ----

constexpr EffectPanelRow SmallVocoderRows[] = {
    {15, 1, 2, " Modulation Bus", nullptr, 0, 0, 397, 0},
    {1, 1, 3, " Modul Sensitivity", nullptr, 0, 100, 303, 0},
    {16, 1, 4, " Carrier Bus", nullptr, 0, 0, 398, 0},
    {2, 1, 5, " Carrier Sensit", nullptr, 0, 100, 305, 0},
    {3, 2, 2, " Sibilance", nullptr, 0, 10, 306, 0},
    {9, 2, 3, " Sibil Mod", nullptr, 0, 0, 275, 322},
};

// hi(p0) holds both buses, the modulation bus in its low two bits.
void decodeSmallVocoder(EffectRawValues& r, EffectSlotValues& v) {
    v.Slot15 = r[0] % 4;
    v.Slot1 = byteOf(r[2], r[3]);
    v.Slot16 = r[0] / 4;
    v.Slot2 = r[5];
    // The source sits above the sibilance in p3: 60h gives source 6 and sibilance 0, the type
    // defaults.
    v.Slot3 = r[7] - r[6] * 16;
    v.Slot9Source = r[6];
    v.Slot9Amount = signedByHighOne(r[8], r[9], 32);
}

// Every type 1 .. 55 in exactly one family.
const EffectFamily Families[] = {
    {1, 9, ReverbRows, decodeReverb},
    {10, 12, EarlyReflectionRows, decodeEarlyReflection},
    {13, 14, GatedReverbRows, decodeGatedReverb},
    {15, 16, StereoDelayRows, decodeStereoDelay},
    {17, 17, DualMonoDelayRows, decodeDualMonoDelay},
    {18, 20, MultiTapRows, decodeMultiTap},
    {21, 23, ChorusRows, decodeChorus},
    {24, 24, HarmonicChorusRows, decodeHarmonicChorus},
    {25, 27, FlangerRows, decodeFlanger},
    {28, 28, EnhancerRows, decodeEnhancer},
    {29, 30, DistortionRows, decodeDistortion},
    {31, 32, PhaserRows, decodePhaser},
    {33, 33, RotarySpeakerRows, decodeRotarySpeaker},
    {34, 35, ModulatedPanRows, decodeModulatedPan},
    {36, 36, ParametricEqRows, decodeParametricEq},
    {37, 37, ChorusDelayRows, decodeChainedDelay},
    {38, 38, FlangerDelayRows, decodeChainedDelay},
    {39, 39, DelayHallRows, decodeDelayReverb},
    {40, 40, DelayRoomRows, decodeDelayReverb},
    {41, 41, DelayChorusRows, decodeDelayModulation},
    {42, 42, DelayFlangerRows, decodeDelayModulation},
    {43, 44, DelayDistortionRows, decodeDelayDistortion},
    {45, 45, DelayPhaserRows, decodeDelayModulation},
    {46, 46, DelayRotaryRows, decodeDelayRotary},
    {47, 47, PitchShiftRows, decodePitchShift},
    {48, 48, ModulatedPitchShiftRows, decodeModulatedPitchShift},
    {49, 49, CompLimGateRows, decodeCompLimGate},
    {50, 53, SmallVocoderRows, decodeSmallVocoder},
    {54, 55, StereoVocoderRows, decodeStereoVocoder},
};

// ---- the type defaults ----

// A column the type leaves alone.
constexpr int _ = std::numeric_limits<int>::min();
// The footswitch's caption "OFF".
constexpr int Off = 0;

// The columns of the defaults table, in the order they are put in.
constexpr EffectControl DefaultColumns[] = {
    EffectControl::Slot1,        EffectControl::Slot2,        EffectControl::Slot3,
    EffectControl::Slot4,        EffectControl::Slot5,        EffectControl::Slot6,
    EffectControl::Slot7,        EffectControl::Slot9Source,  EffectControl::Slot9Amount,
    EffectControl::Slot10Source, EffectControl::Slot10Amount, EffectControl::Slot13Source,
    EffectControl::Slot12Switch,
};
// Sizes each row's value array, in which position i belongs to DefaultColumns[i]. A new column
// needs a value in every row: an array given too few is filled up with 0, which counts as a real
// default, unlike the skip mark.
constexpr std::size_t DefaultColumnCount = std::size(DefaultColumns);

struct TypeDefaultsRow {
    int firstType, lastType;
    std::array<int, DefaultColumnCount> values;
};

// A 0 is set, a skip mark leaves the control alone. Type 13, for example, fills the five slider
// columns, skips six and puts 6 in the twelfth, slot 13's source. Each type from 1 to 55 is in one
// row.
constexpr TypeDefaultsRow TypeDefaults[] = {
    {1, 1, {30, 55, 55, 5, 40, -2, 0, 0, 0, _, _, _, _}},
    {2, 2, {30, 65, 65, 5, 45, -2, -2, 0, 0, _, _, _, _}},
    {3, 3, {30, 170, 70, 5, 40, 0, -2, 0, 0, _, _, _, _}},
    {4, 4, {55, 22, 12, 7, 20, 1, -1, 0, 0, _, _, _, _}},
    {5, 5, {65, 55, 25, 8, 20, 1, -4, 0, 0, _, _, _, _}},
    {6, 6, {65, 25, 40, 8, 30, -1, -1, 0, 0, _, _, _, _}},
    {7, 7, {70, 50, 60, 1, 30, -1, -1, 0, 0, _, _, _, _}},
    {8, 8, {80, 60, 40, 10, 20, 2, 6, 0, 0, _, _, _, _}},
    {9, 9, {80, 0, 50, 5, 30, 3, 4, 0, 0, _, _, _, _}},
    {10, 11, {50, 20, 40, 0, 0, _, _, 0, 0, _, _, _, _}},
    {12, 12, {80, 0, 50, 5, 3, _, _, 0, 0, _, _, _, _}},
    {13, 13, {50, 0, 30, 10, 50, _, _, _, _, _, _, 6, _}},
    {14, 14, {50, 20, 35, 30, 50, _, _, _, _, _, _, 6, _}},
    {15, 15, {60, 256, 1, 40, _, _, _, 0, 0, 0, 0, _, _}},
    {16, 16, {60, 256, 0, 40, _, _, _, 0, 0, 0, 0, _, _}},
    {17, 17, {5, 5, 55, 45, 200, 400, _, _, _, _, _, _, _}},
    {18, 18, {50, 200, 400, 50, 0, 0, _, 0, 0, 0, 0, _, _}},
    {19, 19, {50, 267, 400, 50, 0, 0, _, 0, 0, 0, 0, _, _}},
    {20, 20, {50, 300, 400, 50, 0, 0, _, 0, 0, 0, 0, _, _}},
    {21, 21, {11, 23, 15, 60, 10, 0, 0, 0, 0, _, _, _, Off}},
    {22, 23, {11, 23, 33, 50, -11, 0, 0, 0, 0, _, _, _, Off}},
    {24, 24, {22, 46, 35, 100, 1, _, _, 2, 7, 2, -7, _, Off}},
    {25, 25, {5, 100, 20, -8, -85, 0, 0, 12, 2, _, _, _, Off}},
    {26, 26, {10, 100, 20, 5, 85, 0, 0, 0, 0, _, _, _, Off}},
    {27, 27, {50, 100, 0, -5, 85, 3, 3, 5, -15, _, _, _, Off}},
    {28, 28, {11, 80, 1, 50, 25, 1, 1, _, _, _, _, _, _}},
    {29, 29, {10, 111, 5, 80, 10, 2, -12, 5, 5, 0, 0, _, Off}},
    {30, 30, {10, 50, 45, 0, 20, 3, -3, 0, 0, 0, 0, _, Off}},
    {31, 31, {-5, 40, 6, 30, 70, _, _, 12, 5, 0, 0, _, Off}},
    {32, 32, {5, 27, 20, 97, -30, _, _, 12, 2, 0, 0, _, Off}},
    {33, 33, {10, 9, 4, 24, 70, _, _, _, _, _, _, 12, Off}},
    {34, 35, {11, 10, 20, 0, 0, _, _, 0, 0, 0, 0, _, _}},
    {36, 36, {20, -12, 8, 12, 50, 12, 12, 12, 6, _, _, _, _}},
    {37, 37, {11, 50, 30, 10, 70, 110, -10, _, _, _, _, _, Off}},
    {38, 38, {0, 50, 10, -90, 50, 400, 60, _, _, _, _, _, Off}},
    {39, 39, {5, 250, 40, 20, 150, 99, 30, _, _, _, _, _, _}},
    {40, 40, {5, 250, 40, 40, 0, 30, 30, _, _, _, _, _, _}},
    {41, 41, {5, 250, 30, 50, 40, 50, 0, _, _, _, _, _, _}},
    {42, 42, {5, 250, 9, 0, 40, 50, 85, _, _, _, _, _, _}},
    {43, 43, {5, 250, 40, 111, 50, 75, 5, _, _, _, _, _, _}},
    {44, 44, {5, 250, 40, 50, 90, 0, 15, _, _, _, _, _, _}},
    {45, 45, {5, 250, 5, 35, 40, 30, 70, _, _, _, _, _, _}},
    {46, 46, {5, 250, 40, 70, 24, 4, _, _, _, _, _, 12, _}},
    {47, 47, {6, 30, 50, 12, _, _, _, 0, 0, _, _, _, _}},
    {48, 48, {6, 50, 30, 20, 7, 100, _, 0, 0, 0, 0, _, _}},
    {49, 49, {100, 95, 1, 1, 20, _, _, _, _, _, _, _, _}},
    {50, 53, {50, 50, 0, _, _, _, _, 6, 8, _, _, _, _}},
    {54, 55, {50, 50, 0, 10, 50, 30, 70, 6, 8, _, _, _, _}},
};

// The few defaults outside the columns, put in after them.
struct ExtraDefault {
    int firstType, lastType;
    EffectTypeDefault value;
};
// An entry sets a single control, so a type may need several: types 50 to 55 have one for each
// bus.
constexpr ExtraDefault ExtraDefaults[] = {
    {37, 37, {EffectControl::Slot0, 2}},        {37, 37, {EffectControl::Slot8, 2}},
    {38, 38, {EffectControl::Slot0, 0}},        {38, 38, {EffectControl::Slot8, 0}},
    {15, 16, {EffectControl::Slot11Source, 0}}, {15, 16, {EffectControl::Slot11Amount, 0}},
    {49, 49, {EffectControl::Slot14Bus, 0}},    {50, 55, {EffectControl::Slot15, 0}},
    {50, 55, {EffectControl::Slot16, 1}},
};

} // namespace

// Both ends of a range belong to it. The result points into the static table and is null for type
// 0 and anything above 55, which the callers here test for.
const EffectFamily* EffectTypeCatalogue(int type) {
    for (const EffectFamily& family : Families)
        if (type >= family.firstType && type <= family.lastType) return &family;
    return nullptr;
}

std::span<const EffectFamily> EffectFamilies() {
    return Families;
}

// The types come from the settings, so applyEffectBlock must have run on this same block before;
// otherwise the raw values would be taken apart by an earlier effect's decoder.
void decodeEffectSlotValues(UnpackedEffectBlock& block, const EffectSettings& settings,
                            EffectSlotValues& effect1, EffectSlotValues& effect2) {
    const auto decodeEffect = [](int type, const EffectRawValues& raw, EffectSlotValues& values) {
        const EffectFamily* family = EffectTypeCatalogue(type);
        if (!family || family->rows.empty() || !family->decode) return;
        // The decode may change the raw values it reads; the block's own stay as they arrived.
        EffectRawValues copy = raw;
        family->decode(copy, values);
    };
    decodeEffect(settings.Effect1Type, block.Effect1RawValues, effect1);
    decodeEffect(settings.Effect2Type, block.Effect2RawValues, effect2);
    // The mark is cleared even if neither type had a decoder. It is not tested here, and the raw
    // values are unchanged, so a repeated call decodes them again.
    block.EffectBlockLoaded = 0;
}

// Only the controls named by the type's rows are written. Entries of other controls stay, so
// addresses from an earlier type remain unless the caller clears them.
void addressEffectSlots(int type, EffectSlotAddresses& addresses) {
    const EffectFamily* family = EffectTypeCatalogue(type);
    if (!family) return;
    for (const EffectPanelRow& row : family->rows) {
        const std::vector<EffectControl> rowControls = effectRowControls(row.slot);
        // effectRowControls gives the source first and the amount second, matching the row's two
        // parameters: in the reverb's slot 9, 271 goes to the source and 318 to the amount. The
        // list is never empty, so index 0 needs no test.
        addresses[rowControls[0]] = EffectParameterAddress(row.parameter);
        if (rowControls.size() > 1) addresses[rowControls[1]] = EffectParameterAddress(row.amountParameter);
    }
}

void addressEffectSlots(const EffectSettings& settings, EffectSlotAddresses& effect1,
                        EffectSlotAddresses& effect2) {
    addressEffectSlots(settings.Effect1Type, effect1);
    addressEffectSlots(settings.Effect2Type, effect2);
}

// Slot 9 of type 1 gives 271 and 318, source before amount; slot 1 gives 296 alone, its amount
// parameter being 0. An unknown type and a slot the type does not use both give an empty list.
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

// Slots 9 to 11 are modulations with two controls each, and 12 to 14 have one control of a special
// kind. Every other number goes to sliderControl, including the vocoder buses 15 and 16 and slot
// 0, so a new special slot needs its own case.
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

// Column values come first, in column order, then the extras. Type 15 yields ten entries: four
// sliders, the pairs of slots 9 and 10, and the pair of slot 11 from the extras. A type outside
// the tables yields none.
std::vector<EffectTypeDefault> EffectTypeDefaults(int type) {
    std::vector<EffectTypeDefault> defaults;
    for (const TypeDefaultsRow& row : TypeDefaults) {
        if (type < row.firstType || type > row.lastType) continue;
        for (std::size_t column = 0; column < DefaultColumnCount; ++column)
            if (row.values[column] != _) defaults.push_back({DefaultColumns[column], row.values[column]});
    }
    for (const ExtraDefault& extra : ExtraDefaults)
        if (type >= extra.firstType && type <= extra.lastType) defaults.push_back(extra.value);
    return defaults;
}

} // namespace velmora
