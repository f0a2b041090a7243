/*
 * Checks how note offsets are read from a micro tune dump of 297 bytes and how a loaded file
 * becomes such a dump. microTuneScale picks one of twelve scales of twelve notes, and
 * microTuneDumpOfFile applies the same length and function checks before a file is kept.
 */
#include "velmora/data/MicroTuneDump.h"

#include "support/velmora/WsDumpBuilder.h"

#include <gtest/gtest.h>

using namespace velmora;
using wstest::microTuneDump;

TEST(MicroTuneDump, ReadsEachScaleFromItsNibblePairs) {
    QByteArray dump = microTuneDump({{0, 1, 5}, {0, 11, -1}, {11, 0, 42}, {11, 11, -50}});
    dump[5] = 0x0D; // C of USER 1: D, 9 is the byte 157, -99
    dump[6] = 0x09;
    const auto user1 = microTuneScale(dump, 0);
    ASSERT_TRUE(user1);
    EXPECT_EQ(*user1, (MicroTuneScale{-99, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1}));
    const auto user12 = microTuneScale(dump, 11);
    ASSERT_TRUE(user12);
    EXPECT_EQ(*user12, (MicroTuneScale{42, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -50}));
    // A scale takes 24 bytes, two per note, after five header bytes: 5 + 11 * 24 = 269.
    EXPECT_EQ(microTuneNibbleOffset(11, 0), 269); // positions 270 .. 293
    EXPECT_EQ(microTuneNibbleOffset(11, 11) + 1, 292);
}

TEST(MicroTuneDump, ClampsOffsetsTheBarsCannotShow) {
    struct Case {
        int low, high, shown;
    } const cases[] = {
        {0x03, 0x06, 99},  // 99
        {0x04, 0x06, -99}, // 100 is -156
        {0x0F, 0x07, -99}, // 127 is -129
        {0x0F, 0x0F, -1},  // 255
        {0x0C, 0x09, -100 + 1}, // 156 is -100, clamped
    };
    // A byte above 99 counts as negative, not just one above 127: 100 becomes 100 - 256 = -156 and
    // is then raised to -99.
    for (const Case& c : cases) {
        QByteArray dump = microTuneDump({});
        dump[5] = char(c.low);
        dump[6] = char(c.high);
        EXPECT_EQ((*microTuneScale(dump, 0))[0], c.shown) << c.low << " " << c.high;
    }
}

TEST(MicroTuneDump, RefusesWhatIsNoMicroTuneDump) {
    const QByteArray dump = microTuneDump({});
    QByteArray otherFunction = dump;
    otherFunction[4] = 0x51;
    // One byte too few, one too many, a different fifth byte and nothing at all.
    for (const QByteArray& bad : {dump.left(296), dump + char(0xF7), otherFunction, QByteArray()}) {
        EXPECT_FALSE(microTuneScale(bad, 0));
        EXPECT_FALSE(microTuneDumpOfFile(bad));
    }
    EXPECT_FALSE(microTuneScale(dump, -1));
    EXPECT_FALSE(microTuneScale(dump, 12));
}

TEST(MicroTuneDump, ALoadedFileIsHeldWithWsrInPlaceOfItsHeader) {
    QByteArray file = microTuneDump({{3, 4, 7}}, 5);
    file.replace(0, 3, "xyz"); // the loader never reads the first three bytes
    const auto held = microTuneDumpOfFile(file);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->size(), 297);
    EXPECT_EQ(held->left(3), "wsr");
    EXPECT_EQ(held->mid(3), file.mid(3));
    // The replaced header does not disturb the offsets, so the note still reads back.
    EXPECT_EQ((*microTuneScale(*held, 3))[4], 7);
}
