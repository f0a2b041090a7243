/*
 * Checks which parameter numbers belong to the wave sequence map and which three address bytes are
 * built for each. A number is first looked up to get its function, and that function together with
 * the number then gives the address. Numbers outside the map yield no function.
 */
#include "velmora/data/WaveSequenceParameterMap.h"

#include "support/velmora/WsDumpBuilder.h"
#include "velmora/midi/SysexMessages.h"

#include <iterator>

#include <gtest/gtest.h>

using namespace velmora;
using wstest::bytes;

TEST(WaveSequenceParameterMap, FunctionBytesAsSent) {
    struct Case {
        int number;
        // The first byte comes from the function. The other two are the number in 7-bit halves,
        // low part first: 338 = 2 * 128 + 82 gives 0x52, 0x02.
        QByteArray address;
    } const cases[]{
        {79, bytes({0x41, 0x4F, 0x00})},  {175, bytes({0x41, 0x2F, 0x01})}, {176, bytes({0x41, 0x30, 0x01})},
        {178, bytes({0x41, 0x32, 0x01})}, {180, bytes({0x41, 0x34, 0x01})}, {182, bytes({0x41, 0x36, 0x01})},
        {183, bytes({0x41, 0x37, 0x01})}, {184, bytes({0x41, 0x38, 0x01})}, {185, bytes({0x41, 0x39, 0x01})},
        {186, bytes({0x41, 0x3A, 0x01})}, {187, bytes({0x41, 0x3B, 0x01})}, {188, bytes({0x41, 0x3C, 0x01})},
        {189, bytes({0x41, 0x3D, 0x01})}, {190, bytes({0x41, 0x3E, 0x01})}, {191, bytes({0x41, 0x3F, 0x01})},
        {192, bytes({0x41, 0x40, 0x01})}, {338, bytes({0x41, 0x52, 0x02})}, {459, bytes({0x43, 0x4B, 0x03})},
        {460, bytes({0x43, 0x4C, 0x03})}, {475, bytes({0x43, 0x5B, 0x03})},
    };
    // Ties the table to the map's size, so an entry added to the map without a case here fails the
    // test.
    ASSERT_EQ(WaveSequenceParameterMap().size(), qsizetype(std::size(cases)));
    for (const Case& c : cases) {
        const auto function = waveSequenceParameterFunction(c.number);
        ASSERT_TRUE(function) << c.number;
        EXPECT_EQ(parameterAddress(*function, c.number), c.address) << c.number;
    }
    // These lie just outside or in the gaps between mapped numbers, such as 177 between 176 and
    // 178.
    for (const int outside : {0, 177, 181, 193, 476})
        EXPECT_FALSE(waveSequenceParameterFunction(outside)) << outside;
}
