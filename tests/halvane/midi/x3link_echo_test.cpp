/*
 * Checks the status text X3SysexEchoText makes of a MIDI message: hex bytes up to a length of 128,
 * only the byte count beyond that.
 */
#include "halvane/midi/SysexEcho.h"
#include "halvane/midi/X3Messages.h"

#include <gtest/gtest.h>

using namespace halvane;

namespace {

// A byte of 04 appears as "4" and 00 as "0", and an empty message still gets the prefix.
TEST(X3SysexEcho, WritesEachByteInCapitalHexWithoutLeadingZerosAndAComma) {
    const struct {
        QByteArray message;
        const char* text;
    } cases[] = {
        {X3ParameterChangeMessage(0, X3TwoByteField::fromValue(4), X3TwoByteField::fromValue(5)),
         " Syx: F0,42,30,35,41,4,0,5,0,F7,"},
        {QByteArray::fromHex("F042303521F7"), " Syx: F0,42,30,35,21,F7,"},
        {X3ModeChangeMessage(10, X3ModeByte::CombinationPlay), " Syx: F0,42,3A,35,4E,0,0,F7,"},
        {QByteArray(), " Syx: "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(X3SysexEchoText(c.message), QString::fromLatin1(c.text));
}

TEST(X3SysexEcho, MessagesLongerThan128BytesAreEchoedByTheirLength) {
    QByteArray longest(128, char(0x7F));
    longest[0] = char(0xF0);
    const QString hexText = X3SysexEchoText(longest);
    EXPECT_TRUE(hexText.startsWith(" Syx: F0,7F,7F,"));
    EXPECT_TRUE(hexText.endsWith(",7F,"));
    // The prefix with F0 takes 9 characters and each of the 127 further bytes takes 3, "7F,", so
    // 390 in all.
    EXPECT_EQ(hexText.size(), QString(" Syx: F0,").size() + 127 * 3);

    EXPECT_EQ(X3SysexEchoText(QByteArray(129, char(0x7F))), " Message: 129 Bytes");
    EXPECT_EQ(X3SysexEchoText(QByteArray(37493, char(0x7F))), " Message: 37493 Bytes");
}

} // namespace
