/*
 * Pins the exact bytes and texts that the message-building functions return, plus the list of note
 * names, without opening a port. The address and value helpers make pieces, and sysexMessage joins
 * them between a header of F0 42, channel byte, 28 and an ending of 00 F7. wholeDumpResend instead
 * adapts a message that is already complete.
 */
#include "velmora/data/NoteNames.h"
#include "velmora/midi/SysexMessages.h"
#include "support/common/HexBytes.h"

#include <gtest/gtest.h>

namespace {

using testsupport::hex;

TEST(SysexMessages, HeaderChannelByteComesFromTheGlobalChannel) {
    const struct {
        int channel;
        uint8_t byte;
    } cases[] = {{0, 0x30}, {6, 0x36}, {15, 0x3F}};
    // The byte is 30h plus the channel, so channel 6 gives 36h and the highest, 15, gives 3Fh.
    for (const auto& c : cases) {
        EXPECT_EQ(velmora::headerChannelByte(c.channel), c.byte) << c.channel;
        EXPECT_EQ(velmora::sysexMessage(velmora::headerChannelByte(c.channel), hex("0E00"), {}),
                  QByteArray::fromHex("F042") + char(c.byte) + hex("280E0000F7"))
            << c.channel;
    }
}

TEST(SysexMessages, TheSenderJoinsTheTwoStringsWhateverTheSplit) {
    const uint8_t channel15 = 0x3F;
    // Several rows move the boundary between function and data and still expect the same wire
    // bytes, since only the joined result matters. Literals holding a zero byte need their
    // explicit length, or QByteArray would stop at the zero.
    const struct {
        const char* what;
        QByteArray function;
        QByteArray data;
        QByteArray wire;
    } cases[] = {
        {"request without operands", hex("08"), {}, hex("F0423F280800F7")},
        {"bank request", hex("1C"), hex("04"), hex("F0423F281C0400F7")},
        {"request of one item", hex("1004"), hex("22"), hex("F0423F2810042200F7")},
        {"-14, plain conversion", hex("410500"), velmora::plainValueText(-14),
         hex("F0423F284105002D313400F7")},
        {"-14, sign written by the caller", hex("410500"), velmora::signedValueText(-14),
         hex("F0423F284105002D313400F7")},
        {"+5 split after the address", hex("4105"), QByteArray("\x00", 1) + "+5",
         hex("F0423F284105002B3500F7")},
        {"sign in the function bytes", hex("410500") + "+", "5", hex("F0423F284105002B3500F7")},
        {"selected oscillator with its extra 00", hex("414F00"), QByteArray("2\x00", 2),
         hex("F0423F28414F00320000F7")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(velmora::sysexMessage(channel15, c.function, c.data).toHex(' '), c.wire.toHex(' '))
            << c.what;
}

TEST(SysexMessages, ParameterAddressAndValueTexts) {
    EXPECT_EQ(velmora::parameterAddress(0x41, 5), hex("410500"));
    // The number is split into seven-bit halves, low half first, which keeps both bytes below 80h:
    // 300 is 2 * 128 + 44, sent as 2C 02.
    EXPECT_EQ(velmora::parameterAddress(0x41, 300), hex("412C02"));
    EXPECT_EQ(velmora::parameterAddress(0x43, 483), hex("436303"));
    // Zero gets a sign here too; plainValueText writes one for negative values only.
    EXPECT_EQ(velmora::signedValueText(0), "+0");
    EXPECT_EQ(velmora::signedValueText(12), "+12");
    EXPECT_EQ(velmora::plainValueText(0), "0");
    EXPECT_EQ(velmora::plainValueText(12), "12");
}

TEST(SysexMessages, NamesTravelAsExactlyFifteenSevenBitCharacters) {
    // A seven-letter performance name as parameter 3: the letters and 8 blanks.
    const QByteArray wire =
        velmora::sysexMessage(0x30, velmora::parameterAddress(0x41, 3), velmora::nameValueText("Glasses"));
    EXPECT_EQ(wire, hex("F0423028410300") + "Glasses        " + hex("00F7"));
    EXPECT_EQ(velmora::nameValueText("A name far too long to keep"), "A name far too ");
    EXPECT_EQ(velmora::nameValueText(""), "               ");
    // A byte of 80h or above would end the message on the wire.
    EXPECT_EQ(velmora::nameValueText(QString::fromUtf8("Caf\u00e9 Noir")), "Caf? Noir      ");
    // nameAsSent makes the same replacement but neither pads nor cuts, so this text keeps its 23
    // characters. Each character gives one question mark, even where its UTF-8 form has two bytes.
    EXPECT_EQ(velmora::nameAsSent(QString::fromUtf8("Caf\u00e9 \u03a3 Noir au long nom")),
              "Caf? ? Noir au long nom");
}

TEST(SysexMessages, TwoParameterChangesInOneSendMakeTwoWholeMessages) {
    // The "Volume Zones" window selects part 3, then sets its upper velocity limit to 100.
    const QByteArray function = hex("413800") + "+3" + hex("00F7") + hex("F0423028") + hex("414200");
    const QByteArray joined = velmora::sysexMessage(0x30, function, "100");
    EXPECT_EQ(joined,
              hex("F0423028413800") + "+3" + hex("00F7") + hex("F0423028414200") + "100" + hex("00F7"));
}

TEST(SysexMessages, WholeDumpGoesBackWithTheCurrentChannelAndATrailing7F) {
    const QByteArray stored = hex("F04235284900112233F7"); // received on channel 6
    // Only the third byte changes, from 35h to 3Ah. The dump already has its F7, so no 00 F7 is
    // added, just the 7F.
    EXPECT_EQ(velmora::wholeDumpResend(stored, 0x3A), hex("F0423A284900112233F77F"));
    // A stored string too short to hold a header still gives a bounded message.
    EXPECT_EQ(velmora::wholeDumpResend(hex("F042"), 0x30), hex("F042307F"));
}

TEST(SysexMessages, HexTextWritesEachByteWithoutLeadingZerosAndATrailingComma) {
    EXPECT_EQ(velmora::sysexHexText(hex("F0423028410500") + "+1" + hex("00F7")),
              "F0,42,30,28,41,5,0,2B,31,0,F7,");
    EXPECT_EQ(velmora::sysexHexText({}), "");
    EXPECT_EQ(velmora::sysexHexText(hex("0A7F")), "A,7F,");
}

TEST(SysexMessages, DeviceInquiryIsTheUniversalOne) {
    EXPECT_EQ(velmora::DeviceInquiry::message(), hex("F07E7F0601F7"));
}

TEST(NoteNames, NameEveryNoteFromCMinus2ToB9) {
    const QStringList names = velmora::makeNoteNames();
    // Twelve octaves of twelve notes. Stopping here on a wrong size keeps at() below from reading
    // past the end. Note 52 is 4 * 12 + 4: the fifth name of its octave, E, and octave 4 - 2 = 2.
    ASSERT_EQ(names.size(), 144);
    const struct {
        int note;
        const char* name;
    } cases[] = {{0, "C-2"}, {1, "C#-2"}, {11, "B-2"}, {12, "C-1"}, {52, "E2"}, {60, "C3"}, {143, "B9"}};
    for (const auto& c : cases)
        EXPECT_EQ(names.at(c.note), c.name) << c.note;
}

} // namespace
