#include "velmora/data/EffectBlock.h"

#include "velmora/data/NibblePacking.h"

namespace velmora {

namespace {

// Nibble offsets inside the block (data byte i has its low nibble at 2i, its high nibble at 2i + 1).
constexpr qsizetype Effect1TypeR = 0;
constexpr qsizetype Effect2TypeR = 2;
constexpr qsizetype Mix3LevelR = 4;
constexpr qsizetype Mix4LevelR = 5;
constexpr qsizetype Mix3ModSourceR = 6;
constexpr qsizetype Mix4ModSourceR = 7;
constexpr qsizetype Mix3ModAmountR = 8;
constexpr qsizetype Mix4ModAmountR = 9;
constexpr qsizetype Effect1ParametersR = 10; // p0 .. p7
constexpr qsizetype Effect2ParametersR = 26;

// r0 .. r15 from the 8 parameter bytes: the high nibble of each byte, then its low nibble, except for
// p2 .. p4, whose second value is the whole byte.
std::array<int, 16> readRawValues(const NibbleFields& f, qsizetype p0) {
    std::array<int, 16> r{};
    for (int i = 0; i < 8; ++i) {
        const qsizetype low = p0 + 2 * i;
        r[2 * i] = f.nibble(low + 1);
        r[2 * i + 1] = (i >= 2 && i <= 4) ? f.byteField(low) : f.nibble(low);
    }
    return r;
}

bool isExtendedCode(int t) {
    return t == 2 || t == 66 || t == 130 || t == 194;
}

} // namespace

std::optional<UnpackedEffectBlock> unpackEffectBlock(const QByteArray& message, qsizetype blockOffset) {
    // Compared before adding, so that no offset, however large, can overflow the end position.
    if (blockOffset < 0 || blockOffset > message.size() - EffectBlockNibbleCount) return std::nullopt;
    const auto f = NibbleFields::over(message, blockOffset + EffectBlockNibbleCount);
    if (!f) return std::nullopt;
    const qsizetype b = blockOffset;
    UnpackedEffectBlock u;
    u.Effect1TypeByte = f->byteField(b + Effect1TypeR);
    u.Effect2TypeByte = f->byteField(b + Effect2TypeR);
    u.Mix3LevelNibble = f->nibble(b + Mix3LevelR);
    u.Mix4LevelNibble = f->nibble(b + Mix4LevelR);
    u.Mix3ModSource = f->nibble(b + Mix3ModSourceR);
    u.Mix4ModSource = f->nibble(b + Mix4ModSourceR);
    u.Mix3ModAmountNibble = f->nibble(b + Mix3ModAmountR);
    u.Mix4ModAmountNibble = f->nibble(b + Mix4ModAmountR);
    u.Effect1ExtendedType = f->nibble(b + Effect1ParametersR);
    u.Effect2ExtendedType = f->nibble(b + Effect2ParametersR);
    u.Effect1RawValues = readRawValues(*f, b + Effect1ParametersR);
    u.Effect2RawValues = readRawValues(*f, b + Effect2ParametersR);
    u.EffectBlockLoaded = 1;
    return u;
}

int effectTypeOfCode(int t, int extendedType) {
    int type = -1;
    if (isExtendedCode(t))
        type = 47 + extendedType;
    else if (t > 2 && t < 50)
        type = t - 2;
    else if (t > 66 && t < 130)
        type = t - 66;
    else if (t > 130 && t < 190)
        type = t - 130;
    else if (t > 194 && t < 255)
        type = t - 194;
    return (type >= 0 && type < EffectTypeCount) ? type : 0;
}

void DeriveEffectSettings(const UnpackedEffectBlock& u, EffectSettings& s) {
    const int t1 = u.Effect1TypeByte;
    const int t2 = u.Effect2TypeByte;
    s.Effect1Type = effectTypeOfCode(t1, u.Effect1ExtendedType);
    s.Effect2Type = effectTypeOfCode(t2, u.Effect2ExtendedType);
    // The sign bits are not mirrored: effect 1's byte makes the mix 3 amount negative from 66 to 129
    // and from 194 up, effect 2's byte the mix 4 amount only from 194 up.
    s.Mix4ModAmount = t2 > 193 ? u.Mix4ModAmountNibble - 16 : u.Mix4ModAmountNibble;
    s.Mix3ModAmount =
        ((t1 > 65 && t1 < 130) || t1 > 193) ? u.Mix3ModAmountNibble - 16 : u.Mix3ModAmountNibble;
    s.EffectRoutingParallel = t1 < 130 ? 1 : 0;
    s.Mix3Level = u.Mix3LevelNibble;
    s.Mix4Level = u.Mix4LevelNibble;
}

void applyEffectBlock(const UnpackedEffectBlock& u, EffectSettings& s) {
    s.Mix3ModSource = u.Mix3ModSource;
    s.Mix4ModSource = u.Mix4ModSource;
    DeriveEffectSettings(u, s);
}

} // namespace velmora
