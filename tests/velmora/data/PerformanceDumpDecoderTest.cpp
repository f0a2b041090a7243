/*
 * Tests decoding a performance dump: its location and name, the part tables, the effect block and
 * the two parameter changes that select the received performance. WsDumpBuilder::performance fills
 * the dump, with part() and effectByte() giving the positions of the fields. The readers take the
 * same dump independently of each other, and all of them refuse one that is a byte short. Patch
 * indexes here follow the same bank order as the name cache of patches.
 */
#include "velmora/data/PerformanceDumpDecoder.h"

#include "support/velmora/WsDumpBuilder.h"

#include <gtest/gtest.h>

using namespace velmora;
using wstest::WsDumpBuilder;

TEST(PerformanceDumpDecoder, SelectsTheReceivedPerformanceWithParameters2Then0) {
    const QByteArray dump = WsDumpBuilder::performance(1, 3).message();
    const auto changes = selectReceivedPerformanceChanges(dump);
    ASSERT_TRUE(changes);
    // The number goes out before the bank: parameter 2 carries the number with a plus sign,
    // parameter 0 the bank without one. The explicit length 3 is needed because the data ends in a
    // 00 byte.
    EXPECT_EQ((*changes)[0], (ParameterChangeParts{QByteArray("\x41\x02\x00", 3), "+3"}));
    EXPECT_EQ((*changes)[1], (ParameterChangeParts{QByteArray("\x41\x00\x00", 3), "1"}));

    const auto location = performanceLocation(dump, WsModel::SR);
    ASSERT_TRUE(location);
    EXPECT_EQ(location->numberText, "03");
    EXPECT_EQ(location->displayBank, 2);

    // Two digits of number, no sign on the bank, only the bank byte's low digit.
    const auto high = selectReceivedPerformanceChanges(WsDumpBuilder::performance(0x13, 49).message());
    // Bank byte 13 hex sends just 3, its low digit.
    ASSERT_TRUE(high);
    EXPECT_EQ((*high)[0].dataBytes, "+49");
    EXPECT_EQ((*high)[1].dataBytes, "3");
}

TEST(PerformanceDumpDecoder, NameKeepsAllSixteenCharacters) {
    const QByteArray dump = WsDumpBuilder::performance(3, 12).name("Pad\x7fOf Sixteen!!").message();
    EXPECT_EQ(decodePerformanceName(dump), QString("Pad Of Sixteen!!"));
    // The decoder keeps sixteen characters, but a cache record holds fifteen after the number, so
    // the second exclamation mark is cut off here.
    EXPECT_EQ(nameCacheEntry("12", *decodePerformanceName(dump)), QByteArray("12 Pad Of Sixteen!"));
    // Performance banks have 50 entries, so the record is 11 * 50 + 12 + 1 = 563, counted from 1.
    EXPECT_EQ(nameCacheTarget(ItemKind::Performance, 3, 12, WsModel::SR), NameCacheTarget({12, 12, 563}));
}

// The nibble at part offset 9 holds two things: its upper two bits add 4 or 8 to the bank nibble,
// and its lower two give the play mode, where 0 and 1 are LOCAL, 2 gives 1 and 3 gives 2. With
// bank nibble 2, a 6 means stored bank 6 and mode 1; that bank is third in the list, so entry 10
// is 2 * 35 + 10 = 80. The nibbles 4, 8 and 12 come out unchanged as the mode, and 4 and 8 give no
// patch.
TEST(PerformanceDumpDecoder, PartPatchPlayAndVoiceModes) {
    const struct {
        const char* what;
        int bankNibble, playBank, number, voice;
        // patchIndex counts from 0, and -1 stands for no patch, as for numbers from 35 up. Among
        // the voice nibbles, 3 becomes 0, 8 becomes 1 and 13 becomes 5, while 7, 11 and 15 are
        // kept.
        int patchIndex, playMode, voiceMode;
    } cases[] = {
        {"ROM entry 10, BOTH", 2, 3, 10, 0, 360, 2, 0},
        {"RAM 3 entry 10 (bank high 4)", 2, 6, 10, 0, 80, 1, 0},
        {"RAM 1, LOCAL", 0, 0, 0, 0, 0, 0, 0},
        {"RAM 2, nibble 1 is LOCAL", 1, 1, 34, 0, 69, 0, 0},
        {"card", 3, 2, 5, 0, 390, 1, 0},
        {"stored 4 (bank high 4)", 0, 5, 1, 0, 106, 0, 0},
        {"stored 8 (bank high 8)", 0, 9, 2, 0, 212, 0, 0},
        {"stored 11", 3, 11, 3, 0, 318, 2, 0},
        {"nibble 12 plays mode 12 from bank high 8", 1, 12, 0, 0, 245, 12, 0},
        {"patch number 35", 0, 0, 35, 0, -1, 0, 0},
        {"patch number 255", 0, 0, 255, 0, -1, 0, 0},
        {"play/bank nibble 4 names no bank", 0, 4, 1, 0, -1, 4, 0},
        {"play/bank nibble 8 names no bank", 0, 8, 1, 0, -1, 8, 0},
        {"bank nibble above 3", 4, 0, 1, 0, -1, 0, 0},
        {"voice 3 is polyphonic", 0, 0, 0, 3, 0, 0, 0},
        {"voice 7", 0, 0, 0, 7, 0, 0, 7},
        {"voice 8", 0, 0, 0, 8, 0, 0, 1},
        {"voice 11", 0, 0, 0, 11, 0, 0, 11},
        {"voice 13 unison legato high", 0, 0, 0, 13, 0, 0, 5},
        {"voice 15", 0, 0, 0, 15, 0, 0, 15},
    };
    for (const auto& c : cases) {
        const int k = 6;
        const QByteArray dump = WsDumpBuilder::performance()
                                    .nibble(WsDumpBuilder::part(k, 0), c.bankNibble)
                                    .nibble(WsDumpBuilder::part(k, 9), c.playBank)
                                    .byte(WsDumpBuilder::part(k, 2), c.number)
                                    .nibble(WsDumpBuilder::part(k, 8), c.voice)
                                    .message();
        const auto decoded = decodePerformanceDump(dump);
        ASSERT_TRUE(decoded) << c.what;
        EXPECT_EQ(decoded->Parts.PartPatchIndex[k], c.patchIndex) << c.what;
        EXPECT_EQ(decoded->Parts.PartPlayMode[k], c.playMode) << c.what;
        EXPECT_EQ(decoded->Parts.PartVoiceMode[k], c.voiceMode) << c.what;
        // The part before was not written; all zeros mean entry 0 of the first bank, which is
        // index 0 and not -1.
        EXPECT_EQ(decoded->Parts.PartPatchIndex[k - 1], 0) << c.what;
    }
}

TEST(PerformanceDumpDecoder, PartFieldsComeFromTheirOwnPlaces) {
    constexpr int k = 7;
    auto at = [](int o) { return WsDumpBuilder::part(k, o); };
    // The 9 at offset 23 lies between scale and scale key and is expected in neither, so a read
    // that is one nibble off shows up.
    const QByteArray dump = WsDumpBuilder::performance()
                                .byte(at(4), 127)
                                .byte(at(6), 105)
                                .byte(at(10), 36)
                                .byte(at(12), 96)
                                .byte(at(14), 20)
                                .byte(at(16), 110)
                                .byte(at(18), 0xF4)
                                .byte(at(20), 0x83)
                                .nibble(at(22), 15)
                                .nibble(at(23), 9)
                                .nibble(at(24), 11)
                                .nibble(at(30), 1)
                                .word(at(32), 300)
                                .message();
    const auto decoded = decodePerformanceDump(dump);
    ASSERT_TRUE(decoded);
    const PartTables& p = decoded->Parts;
    EXPECT_EQ(p.PartVolume[k], 127);
    EXPECT_EQ(p.PartFxMix[k], 105);
    EXPECT_EQ(p.PartKeyLow[k], 36.0f);
    EXPECT_EQ(p.PartKeyHigh[k], 96.0f);
    EXPECT_EQ(p.PartVelocityLow[k], 20);
    EXPECT_EQ(p.PartVelocityHigh[k], 110);
    EXPECT_EQ(p.PartTranspose[k], 0xF4); // kept as stored; the grid shows it signed
    // Like the transpose, the detune keeps its stored byte: 83 hex stays 131 and does not turn
    // negative.
    EXPECT_EQ(p.PartDetune[k], 0x83);
    EXPECT_EQ(p.PartScale[k], 15);
    EXPECT_EQ(p.PartScaleKey[k], 11);
    EXPECT_EQ(p.PartSustain[k], 1);
    EXPECT_EQ(p.PartDelay[k], 300);

    // Part 0 was left alone, so a value other than 0 in one of these tables means a field was
    // stored under the wrong part.
    PartTables others = p;
    for (auto* table : {&others.PartVolume, &others.PartFxMix, &others.PartVelocityLow,
                        &others.PartVelocityHigh, &others.PartTranspose, &others.PartDetune,
                        &others.PartScale, &others.PartScaleKey, &others.PartSustain, &others.PartDelay})
        EXPECT_EQ((*table)[0], 0);
}

TEST(PerformanceDumpDecoder, UnpacksTheEffectBlockAtPosition40) {
    // Bytes 0 and 1 are whole type numbers, but bytes 2 and 20 hold two values each, in opposite
    // order. B7 hex gives its low digit 7 to mix 3 and its high digit 11 to mix 4, whereas 5A hex
    // puts the high digit 5 in element 14 and the low digit 10 in element 15.
    const QByteArray dump = WsDumpBuilder::performance()
                                .byte(WsDumpBuilder::effectByte(0), 133)
                                .byte(WsDumpBuilder::effectByte(1), 197)
                                .byte(WsDumpBuilder::effectByte(2), 0xB7)
                                .byte(WsDumpBuilder::effectByte(20), 0x5A)
                                .message();
    const auto decoded = decodePerformanceDump(dump);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Effects.EffectBlockLoaded, 1);
    EXPECT_EQ(decoded->Effects.Effect1TypeByte, 133);
    EXPECT_EQ(decoded->Effects.Effect2TypeByte, 197);
    EXPECT_EQ(decoded->Effects.Mix3LevelNibble, 7);
    EXPECT_EQ(decoded->Effects.Mix4LevelNibble, 11);
    EXPECT_EQ(decoded->Effects.Effect2RawValues[14], 5);
    EXPECT_EQ(decoded->Effects.Effect2RawValues[15], 10);
    // The first part starts right after the block.
    EXPECT_EQ(decoded->Parts.PartVolume[0], 0);
}

TEST(PerformanceDumpDecoder, OneByteShortIsRefused) {
    QByteArray dump = WsDumpBuilder::performance(1, 3).name("Whole").message();
    // The same dump must decode before it is cut, otherwise the refusals below would prove nothing
    // about its length.
    ASSERT_TRUE(decodePerformanceDump(dump));
    dump.chop(1);
    EXPECT_EQ(selectReceivedPerformanceChanges(dump), std::nullopt);
    EXPECT_EQ(performanceLocation(dump, WsModel::SR), std::nullopt);
    EXPECT_EQ(decodePerformanceName(dump), std::nullopt);
    EXPECT_EQ(decodePerformanceDump(dump), std::nullopt);
}
