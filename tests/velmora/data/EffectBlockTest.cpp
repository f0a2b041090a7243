/*
 * Builds performance dumps byte by byte, unpacks their effect block and checks the settings read
 * from it. unpackEffectBlock splits the block at a given offset into type bytes and raw values, or
 * gives nullopt when the block does not fit. DeriveEffectSettings then works out types, routing
 * and mix amounts from it, and applyEffectBlock sets the mix levels and sources as well. The last
 * two tests pass bare records instead of dumps to probe the bounds.
 */
#include "velmora/data/EffectBlock.h"

#include "support/velmora/WsDumpBuilder.h"

#include <gtest/gtest.h>

#include <limits>

using namespace velmora;
using wstest::WsDumpBuilder;

namespace {

constexpr qsizetype BlockOffset = 39; // message position 40 of a performance dump

// EXPECT and not ASSERT, as an ASSERT cannot return from a function that has a result. After a
// failed unpack the default block lets the test run on.
UnpackedEffectBlock unpack(const WsDumpBuilder& b) {
    const auto u = unpackEffectBlock(b.message(), BlockOffset);
    EXPECT_TRUE(u);
    return u.value_or(UnpackedEffectBlock{});
}

// Settings left by a previous performance, so that a field a decode forgets to set shows.
EffectSettings previous() {
    return {.Effect1Type = 33,
            .Effect2Type = 34,
            .EffectRoutingParallel = 7,
            .Mix3Level = 9,
            .Mix4Level = 9,
            .Mix3ModSource = 9,
            .Mix4ModSource = 9,
            .Mix3ModAmount = 99,
            .Mix4ModAmount = 99};
}

} // namespace

// The lower six bits of a type byte hold a code, and the type is the code minus 2: 69 = 64 + 5
// gives 3. In effect 1's byte, 64 makes the mix 3 amount negative (15 - 16 = -1) and 128 makes the
// routing serial. In effect 2's byte both bits together make mix 4 negative. Codes 0 and 1 give no
// effect and no sign. Code 2 is extended: 47 plus the low nibble of p0, so nibble 3 gives 50,
// while 9 would give 56 and so gives 0.
TEST(EffectBlock, TypeRoutingAndMixSigns) {
    // The byte 50 by itself gives no effect, yet 114 = 64 + 50 gives type 48; the rows hold both
    // results.
    const struct {
        const char* what;
        int t1, p0e1, t2, p0e2;
        int type1, type2, parallel;
        int mix3, mix4; // from amount nibbles F and F
    } cases[] = {
        {"no effects", 0, 0, 0, 0, 0, 0, 1, 15, 15},
        {"type 3", 5, 0, 5, 0, 3, 3, 1, 15, 15},
        {"69: type 3, mix 3 negative; mix 4 stays positive", 69, 0, 69, 0, 3, 3, 1, -1, 15},
        {"133: type 3, serial", 133, 0, 133, 0, 3, 3, 0, 15, 15},
        {"197: type 3, serial, both negative", 197, 0, 197, 0, 3, 3, 0, -1, -1},
        {"extended 2 with p0 low nibble 3", 2, 0x03, 66, 0x18, 50, 55, 1, 15, 15},
        {"extended 130 and 194", 130, 0x01, 194, 0x04, 48, 51, 0, 15, -1},
        {"highest plain type", 49, 0, 241, 0, 47, 47, 1, 15, -1},
        {"65 and 193 carry no sign", 65, 0, 193, 0, 0, 0, 1, 15, 15},
        // Bytes the rules cannot place give no effect, never the previous performance's type.
        {"undefined code 1", 1, 0, 1, 0, 0, 0, 1, 15, 15},
        {"undefined codes 50 and 190", 50, 0, 190, 0, 0, 0, 1, 15, 15},
        {"no-effect codes with high bits", 64, 0, 128, 0, 0, 0, 1, 15, 15},
        {"192 and 255", 192, 0, 255, 0, 0, 0, 0, 15, -1},
        {"codes that would pass type 55", 127, 0, 189, 0, 0, 0, 1, -1, 15},
        {"codes that land on 48 .. 55 stay", 114, 0, 185, 0, 48, 55, 1, -1, 15},
        {"extended nibble 0 and 9", 2, 0x00, 2, 0x09, 47, 0, 1, 15, 15},
    };
    for (const auto& c : cases) {
        // A new dump for each row, so that no byte is left over from the row before.
        WsDumpBuilder b = WsDumpBuilder::performance();
        b.byte(WsDumpBuilder::effectByte(0), c.t1)
            .byte(WsDumpBuilder::effectByte(1), c.t2)
            .byte(WsDumpBuilder::effectByte(4), 0xFF)
            .byte(WsDumpBuilder::effectByte(5), c.p0e1)
            .byte(WsDumpBuilder::effectByte(13), c.p0e2);
        EffectSettings s = previous();
        DeriveEffectSettings(unpack(b), s);
        EXPECT_EQ(s.Effect1Type, c.type1) << c.what;
        EXPECT_EQ(s.Effect2Type, c.type2) << c.what;
        EXPECT_EQ(s.EffectRoutingParallel, c.parallel) << c.what;
        EXPECT_EQ(s.Mix3ModAmount, c.mix3) << c.what;
        EXPECT_EQ(s.Mix4ModAmount, c.mix4) << c.what;
    }
}

// The low nibble is mix 3's amount and the high nibble mix 4's, so 3Fh gives 15 and 3. Type byte 5
// has no sign bit to change them.
TEST(EffectBlock, MixAmountsWithoutSign) {
    WsDumpBuilder b = WsDumpBuilder::performance();
    b.byte(WsDumpBuilder::effectByte(0), 5).byte(WsDumpBuilder::effectByte(4), 0x3F);
    EffectSettings s = previous();
    DeriveEffectSettings(unpack(b), s);
    EXPECT_EQ(s.Mix3ModAmount, 15);
    EXPECT_EQ(s.Mix4ModAmount, 3);
}

// Comparing the whole struct finds any field that still has its value from previous(). The types
// are 12 - 2 and 20 - 2.
TEST(EffectBlock, ApplySetsLevelsAndSourcesToo) {
    WsDumpBuilder b = WsDumpBuilder::performance();
    b.byte(WsDumpBuilder::effectByte(0), 12)
        .byte(WsDumpBuilder::effectByte(1), 20)
        .byte(WsDumpBuilder::effectByte(2), 0xB4)  // mix 3 level 4, mix 4 level 11
        .byte(WsDumpBuilder::effectByte(3), 0xE2)  // sources 2 and 14
        .byte(WsDumpBuilder::effectByte(4), 0x75); // amounts 5 and 7
    EffectSettings s = previous();
    applyEffectBlock(unpack(b), s);
    const EffectSettings expected{.Effect1Type = 10,
                                  .Effect2Type = 18,
                                  .EffectRoutingParallel = 1,
                                  .Mix3Level = 4,
                                  .Mix4Level = 11,
                                  .Mix3ModSource = 2,
                                  .Mix4ModSource = 14,
                                  .Mix3ModAmount = 5,
                                  .Mix4ModAmount = 7};
    EXPECT_EQ(s, expected);
}

// Raw values are the nibbles of p0 to p7, high one first, except that entries 5, 7 and 9 hold p2,
// p3 and p4 whole: 56h gives 5 and then 56h. The extended type is the low nibble of p0. Effect 2
// gets the bytes in reverse order, so a mix-up of the two effects cannot pass.
TEST(EffectBlock, RawValuesFollowTheFixedPattern) {
    // Parameter bytes p0 .. p7 of both effects with distinct nibbles.
    const int p[8] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};
    WsDumpBuilder b = WsDumpBuilder::performance();
    for (int i = 0; i < 8; ++i) {
        b.byte(WsDumpBuilder::effectByte(5 + i), p[i]);
        b.byte(WsDumpBuilder::effectByte(13 + i), p[7 - i]);
    }
    const UnpackedEffectBlock u = unpack(b);
    const std::array<int, 16> effect1{0x1, 0x2,  0x3, 0x4, 0x5, 0x56, 0x7, 0x78,
                                      0x9, 0x9A, 0xB, 0xC, 0xD, 0xE,  0xF, 0x0};
    const std::array<int, 16> effect2{0xF, 0x0,  0xD, 0xE, 0xB, 0xBC, 0x9, 0x9A,
                                      0x7, 0x78, 0x5, 0x6, 0x3, 0x4,  0x1, 0x2};
    EXPECT_EQ(u.Effect1RawValues, effect1);
    EXPECT_EQ(u.Effect2RawValues, effect2);
    EXPECT_EQ(u.Effect1ExtendedType, 0x2);
    EXPECT_EQ(u.Effect2ExtendedType, 0x0);
    EXPECT_EQ(u.EffectBlockLoaded, 1);
}

TEST(EffectBlock, BlockAnywhereInAMessageButNeverPastItsEnd) {
    // A block standing at offset 5 of some other record, as in a multiset.
    QByteArray record(5 + EffectBlockNibbleCount, '\0');
    record[5] = 0x05;                              // effect 1 type byte 05
    record[5 + EffectBlockNibbleCount - 1] = 0x0C; // high nibble of effect 2's p7
    const auto u = unpackEffectBlock(record, 5);
    ASSERT_TRUE(u);
    EXPECT_EQ(u->Effect1TypeByte, 5);
    EXPECT_EQ(u->Effect2RawValues[14], 0xC);

    // One nibble missing at the end, an offset one too far and a negative offset must each give
    // nothing, not a partly filled block.
    EXPECT_EQ(unpackEffectBlock(record.left(record.size() - 1), 5), std::nullopt);
    EXPECT_EQ(unpackEffectBlock(record, 6), std::nullopt);
    EXPECT_EQ(unpackEffectBlock(record, -1), std::nullopt);
}

// Adding the block length to the first two offsets would overflow, which is undefined for signed
// numbers. The second is the smallest such offset: max - n + 1 plus n is max + 1. The lowest
// number does the same to a check that subtracts the offset from the size.
TEST(EffectBlock, AnOffsetNearTheLargestNumberIsRefusedWithoutOverflow) {
    const QByteArray record(2 * EffectBlockNibbleCount, '\0');
    for (const qsizetype offset : {std::numeric_limits<qsizetype>::max(),
                                   std::numeric_limits<qsizetype>::max() - EffectBlockNibbleCount + 1,
                                   std::numeric_limits<qsizetype>::min()}) {
        SCOPED_TRACE(offset);
        EXPECT_EQ(unpackEffectBlock(record, offset), std::nullopt);
    }
}
