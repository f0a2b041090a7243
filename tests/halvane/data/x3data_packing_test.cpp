/*
 * Checks the packing that carries 8-bit data in bytes whose top bit is clear. Up to seven data
 * bytes form a group: a leading byte collects their top bits, and their lower seven bits follow.
 * Fixed examples, sizes and a separate reference packer are compared with pack(), and unpack() has
 * to restore the data.
 */
#include "halvane/data/SevenInEightPacking.h"
#include "support/halvane/X3DumpBuilder.h"

#include <gtest/gtest.h>

namespace {

namespace packing = halvane::SevenInEightPacking;

// Bytes 0, 2 and 6 (80, FF and 86) have their top bit set, so the leading byte is 1 + 4 + 64 =
// 0x45.
TEST(SevenInEightPacking, WorkedGroupPacksAndUnpacks) {
    const QByteArray data = QByteArray::fromHex("8001FF03040586");
    const QByteArray packed = QByteArray::fromHex("4500017F03040506");
    EXPECT_EQ(packing::pack(data).toHex(' '), packed.toHex(' '));
    EXPECT_EQ(packing::unpack(packed).toHex(' '), data.toHex(' '));
}

TEST(SevenInEightPacking, ShortLastGroupCarriesOnlyItsBytes) {
    // Nine bytes: one full group, then a group of two whose unused top bits stay 0.
    const QByteArray data = QByteArray::fromHex("000000000000008180");
    EXPECT_EQ(packing::pack(data).toHex(' '), QByteArray("00 00 00 00 00 00 00 00 03 01 00"));
    EXPECT_EQ(packing::unpack(packing::pack(data)), data);
    // A lone top-bit byte carries no data.
    EXPECT_EQ(packing::unpack(QByteArray::fromHex("4500017F0304050601")),
              QByteArray::fromHex("8001FF03040586"));
}

TEST(SevenInEightPacking, SizesOfTheX3Records) {
    struct Case {
        qsizetype data;
        qsizetype packed;
    };
    // The packed size is the data size plus one byte per started group of seven: 29 bytes make 5
    // groups, so 29 + 5 = 34.
    const Case cases[] = {{0, 0},   {1, 2},     {6, 7},     {7, 8},       {8, 10},        {28, 32},
                          {29, 34}, {136, 156}, {164, 188}, {1680, 1920}, {27200, 31086}, {32800, 37486}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(packing::packedSize(c.data), c.packed);
        EXPECT_EQ(packing::unpackedSize(c.packed), c.data);
        EXPECT_EQ(packing::pack(QByteArray(c.data, '\x7F')).size(), c.packed);
    }
}

TEST(SevenInEightPacking, AgreesWithTheReferenceForEveryGroupLength) {
    // Lengths 0 to 30 include an empty input and last groups of one to seven bytes.
    for (qsizetype length = 0; length <= 30; ++length) {
        SCOPED_TRACE(length);
        const QByteArray data = x3test::patternBytes(length, static_cast<int>(length));
        const QByteArray packed = packing::pack(data);
        EXPECT_EQ(packed.toHex(), x3test::referencePack(data).toHex());
        EXPECT_TRUE(packing::hasOnlySevenBitBytes(packed));
        EXPECT_EQ(packing::unpack(packed).toHex(), data.toHex());
    }
}

// 7F is the highest byte accepted and 80 the lowest refused.
TEST(SevenInEightPacking, SevenBitCheck) {
    EXPECT_TRUE(packing::hasOnlySevenBitBytes(QByteArray::fromHex("007F00")));
    EXPECT_FALSE(packing::hasOnlySevenBitBytes(QByteArray::fromHex("007F80")));
    EXPECT_FALSE(packing::hasOnlySevenBitBytes(QByteArray::fromHex("F7")));
}

} // namespace
