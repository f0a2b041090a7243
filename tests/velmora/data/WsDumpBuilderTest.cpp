// The test-side dump builder must pack as the synthesizer does, or every decoder test built on it
// would prove nothing. These checks use the layout's own worked numbers, not the decoder.

#include "support/velmora/WsDumpBuilder.h"

#include <gtest/gtest.h>

using wstest::bytes;
using wstest::WsDumpBuilder;

TEST(WsDumpBuilder, FramesBothDumpsWithHeaderChecksumAndF7) {
    const QByteArray patch = WsDumpBuilder::patch(4, 7, 15).message();
    ASSERT_EQ(patch.size(), 861);
    EXPECT_EQ(patch.left(7), bytes({0xF0, 0x42, 0x3F, 0x28, 0x40, 0x04, 0x07}));
    EXPECT_EQ(patch.right(2), bytes({0x00, 0xF7}));

    const QByteArray performance = WsDumpBuilder::performance(1, 3).message();
    ASSERT_EQ(performance.size(), 371);
    EXPECT_EQ(performance.left(7), bytes({0xF0, 0x42, 0x30, 0x28, 0x49, 0x01, 0x03}));
    EXPECT_EQ(performance.right(2), bytes({0x00, 0xF7}));
}

TEST(WsDumpBuilder, PacksBytesLowNibbleFirstAndWordsHighByteFirst) {
    // A delay of 300 ms is the two data bytes 01 and 2C.
    const QByteArray m = WsDumpBuilder::performance().word(WsDumpBuilder::part(0, 32), 300).message();
    EXPECT_EQ(m.mid(82 + 32 - 1, 4), bytes({0x01, 0x00, 0x0C, 0x02}));

    const QByteArray p = WsDumpBuilder::patch().byte(WsDumpBuilder::oscillator(1, 0), -2).message();
    EXPECT_EQ(p.mid(356 - 1, 2), bytes({0x0E, 0x0F}));

    const QByteArray n = WsDumpBuilder::patch().name("AB").message();
    EXPECT_EQ(n.mid(7, 4), bytes({0x01, 0x04, 0x02, 0x04}));
}

TEST(WsDumpBuilder, ChecksumIsTheSumOfTheDataNibblesModulo128) {
    // 10 bytes FF are 20 nibbles F: 300, which is 44 modulo 128.
    WsDumpBuilder b = WsDumpBuilder::performance();
    for (int i = 0; i < 10; ++i)
        b.byte(WsDumpBuilder::part(i % 8, 4 + 2 * (i / 8)), 0xFF);
    EXPECT_EQ(b.message().at(369), char(300 % 128));
    // The header, bank and number are not data.
    EXPECT_EQ(WsDumpBuilder::performance(11, 49).message().at(369), char(0));
}
