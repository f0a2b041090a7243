/*
 * Tests reading dump values that are packed as one hexadecimal digit per message byte. The tests
 * build a message with bytes(), let NibbleFields::over check a length against it and then read
 * fields through the view it returns. They cover the digit and byte order of the field kinds,
 * reads outside the checked length and the characters that turn into blanks in names.
 */
#include "velmora/data/NibblePacking.h"

#include "support/velmora/WsDumpBuilder.h"

#include <gtest/gtest.h>

using velmora::NibbleFields;
using wstest::bytes;

namespace {

enum class Kind { Nibble, Byte, Signed, Word };

struct FieldCase {
    const char* what;
    Kind kind;
    QByteArray message;
    int expected;
};

// Reads at position 0, so a table row has to start its message with the field itself.
int read(const NibbleFields& f, Kind kind) {
    switch (kind) {
    case Kind::Nibble:
        return f.nibble(0);
    case Kind::Byte:
        return f.byteField(0);
    case Kind::Signed:
        return f.signedByteField(0);
    case Kind::Word:
        return f.word(0);
    }
    // Reached only by a kind without a case above; no row expects -999, so such a row fails.
    return -999;
}

} // namespace

// A byte field has its low digit first, but a word has its high byte first: 01 00 is 01, 0C 02 is
// 2C, and 012C is 300.
TEST(NibblePacking, ReadsEveryFieldKind) {
    const FieldCase cases[] = {
        {"nibble is the low digit", Kind::Nibble, bytes({0x3A}), 0x0A},
        {"byte low nibble first", Kind::Byte, bytes({0x0C, 0x02}), 0x2C},
        {"byte 255", Kind::Byte, bytes({0x0F, 0x0F}), 255},
        {"signed FE is -2", Kind::Signed, bytes({0x0E, 0x0F}), -2},
        {"signed 7F stays 127", Kind::Signed, bytes({0x0F, 0x07}), 127},
        {"signed 80 is -128", Kind::Signed, bytes({0x00, 0x08}), -128},
        {"word 01 2C is 300", Kind::Word, bytes({0x01, 0x00, 0x0C, 0x02}), 300},
        {"word 7FFF", Kind::Word, bytes({0x0F, 0x07, 0x0F, 0x0F}), 32767},
        {"word 8000 is negative", Kind::Word, bytes({0x00, 0x08, 0x00, 0x00}), -32768},
        {"word FFFF is -1", Kind::Word, bytes({0x0F, 0x0F, 0x0F, 0x0F}), -1},
        // Bytes above 0F are read as their hexadecimal texts joined: "12" then "5" ends in "25".
        {"byte with a wide high byte", Kind::Byte, bytes({0x05, 0x12}), 0x25},
        {"byte with a wide low byte", Kind::Byte, bytes({0x12, 0x05}), 0x12},
    };
    for (const FieldCase& c : cases) {
        const auto f = NibbleFields::over(c.message, c.message.size());
        ASSERT_TRUE(f) << c.what;
        EXPECT_EQ(read(*f, c.kind), c.expected) << c.what;
    }
}

TEST(NibblePacking, NeverReadsPastTheCheckedLength) {
    const QByteArray m = bytes({1, 2, 3, 4, 5, 6});
    EXPECT_FALSE(NibbleFields::over(m, 7));
    EXPECT_FALSE(NibbleFields::over(m, -1));

    // Checked for 3 bytes: a field reaching byte 4 or before byte 1 reads as 0, though the message
    // itself is longer.
    const auto f = NibbleFields::over(m, 3);
    ASSERT_TRUE(f);
    // Bytes 1 and 2 hold 2 and 3, low digit first, hence 32 hex. A byte field at 2 would also need
    // byte 3, which is outside the checked length.
    EXPECT_EQ(f->byteField(1), 0x32);
    EXPECT_EQ(f->byteField(2), 0);
    EXPECT_EQ(f->word(0), 0);
    EXPECT_EQ(f->nibble(3), 0);
    EXPECT_EQ(f->nibble(-1), 0);
    EXPECT_EQ(f->rawByte(2), 3);
}

TEST(NibblePacking, NamesTurn7FFFAndControlCharactersIntoBlanks) {
    // "A", 7F, FF, e-acute, 00, 1F, 20: one byte field per character.
    const QByteArray m =
        bytes({0x01, 0x04, 0x0F, 0x07, 0x0F, 0x0F, 0x09, 0x0E, 0x00, 0x00, 0x0F, 0x01, 0x00, 0x02});
    const auto f = NibbleFields::over(m, m.size());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->name(0, 7), QStringLiteral(u"A  \u00e9   "));
}
