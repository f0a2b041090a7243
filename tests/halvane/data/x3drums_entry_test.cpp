/*
 * Checks how a seven-byte drum note entry is decoded, edited, named and sent, using fixed bytes as
 * the expected results. X3DrumNote::fromEntry unpacks an entry and toEntry packs it again, while
 * X3SetDrumParameter, X3PasteDrumSound and X3ExchangeDrumSounds take and return raw entries, so
 * their results are compared byte for byte. The stored sound code and the sound's index part ways
 * from index 163 on, and the names are looked up by index. Only the text tests need name tables,
 * and the tests share no state.
 */
#include "halvane/data/DrumKitEntry.h"
#include "halvane/data/X3Banks.h"
#include "support/common/QtGtestPrinters.h"
#include "support/common/HexBytes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace halvane;

using testsupport::hex;

// The ROM names and 70 card drum sounds " C00  Card 00" .. " C69  Card 69" (indexes 165..234).
X3NameTables namesWithCard() {
    // The directory and its file are deleted when this function returns, so the tables must hold
    // every name by then. Nothing writes multicrd.nam here, so the multisound card names have no
    // file to come from.
    QTemporaryDir dir;
    QByteArray lines;
    for (int i = 0; i < 70; ++i)
        lines += QStringLiteral("Card %1\r\n").arg(i, 2, 10, QLatin1Char('0')).toLatin1();
    const QString file = dir.filePath("drumcrd.nam");
    // An ASSERT cannot stand here: it returns without a value, which a function with a result does
    // not allow.
    EXPECT_TRUE(writeWholeFile(file, lines));
    return BuildX3NameTables(dir.filePath("multicrd.nam"), file);
}

// The value goes out as 14 bits, low seven first, with negative values in two's complement: -10 is
// 16374 = 127 × 128 + 118, sent as 76 7F. The note index has a single data byte, so 127 is the
// last one that can be sent and higher or negative indexes give no message.
TEST(X3DrumParameterChange, CarriesTheNoteIndexAndTheValueInTwoSevenBitBytes) {
    struct Case {
        int channel, index, parameter, value;
        const char* expected; // nullptr: not sent
    };
    const Case cases[] = {
        {0, 65, X3DrumParameter::Level, -10, "F042303553004103767FF7"}, // kit A2 note 5
        {0, 5, X3DrumParameter::Sound, 163, "F0423035530005002301F7"},
        {0, 0, X3DrumParameter::Tune, 0, "F0423035530000020000F7"},
        {0, 1, X3DrumParameter::Tune, 127, "F0423035530001027F00F7"},
        {0, 2, X3DrumParameter::Tune, 128, "F0423035530002020001F7"},
        {0, 3, X3DrumParameter::Sound, 255, "F0423035530003007F01F7"},
        {0, 4, X3DrumParameter::Tune, -1, "F0423035530004027F7FF7"},
        {0, 6, X3DrumParameter::Tune, -128, "F042303553000602007FF7"},
        {15, 127, X3DrumParameter::SendD, 9, "F0423F3553007F080900F7"},
        {0, 128, X3DrumParameter::Level, 5, nullptr}, // kit B1 from its ninth note on
        {0, 239, X3DrumParameter::Level, 5, nullptr},
        {0, -1, X3DrumParameter::Level, 5, nullptr},
    };
    for (const Case& c : cases) {
        const auto message = X3DrumParameterChangeMessage(c.channel, c.index, c.parameter, c.value);
        if (!c.expected) {
            EXPECT_FALSE(message) << c.index;
            continue;
        }
        // Leaves the test before an empty message would be dereferenced below.
        ASSERT_TRUE(message) << c.index;
        EXPECT_EQ(message->toHex().toUpper(), QByteArray(c.expected)) << c.index << " " << c.value;
    }
}

TEST(X3DrumEntryFields, SoundCodesSkip27FromIndex163) {
    const std::pair<int, int> indexToCode[] = {{0, 0}, {162, 162}, {163, 190}, {164, 191}, {165, 192}, {228, 255}};
    for (const auto& [index, code] : indexToCode) {
        EXPECT_EQ(X3DrumSoundCode(index), code);
        EXPECT_EQ(X3DrumSoundIndex(code), index);
    }
    // Reading back takes 27 off every code from 163 up, so 250 gives 223. Two codes can therefore
    // share one index: 143 and 170 both read as 143.
    EXPECT_EQ(X3DrumSoundIndex(250), 223);
    EXPECT_EQ(X3DrumSoundIndex(170), 143); // codes 163..189 read back below 163, as the X3 has them
    // Index 228 plus 27 is 255, the last code a byte can hold.
    EXPECT_EQ(kX3HighestStorableDrumSound, 228);
}

TEST(X3DrumEntryFields, EveryEntryReadsBackToItsOwnBytesAndShortEntriesAsZeroFilled) {
    // Byte 2 holds group and pan together: B4 is 5 × 32 + 20. Byte 6 holds send C in its high four
    // bits and send D in its low four. Tune and level are signed bytes, so F6 is -10 and 81 is
    // -127.
    const X3DrumNote note = X3DrumNote::fromEntry(QByteArray(hex("BE23B4F6816309")));
    EXPECT_EQ(note.soundIndex(), 163);
    EXPECT_EQ(note.key, 0x23);
    EXPECT_EQ(note.group, 5);
    EXPECT_EQ(note.pan, 20);
    EXPECT_EQ(note.tune, -10);
    EXPECT_EQ(note.level, -127);
    EXPECT_EQ(note.decay, 99);
    EXPECT_EQ(note.sendC, 0);
    EXPECT_EQ(note.sendD, 9);
    // 37 is odd, so over the 256 seeds each of the seven positions takes every byte value. That
    // includes codes 163..189, which means a note must keep the code it was read from: going
    // through the index would turn code 170 into 143.
    for (int seed = 0; seed < 256; ++seed) {
        QByteArray bytes;
        for (int i = 0; i < 7; ++i)
            bytes.append(char((seed * 37 + i * 91) & 0xFF));
        EXPECT_EQ(X3DrumNote::fromEntry(bytes).toEntry(), bytes) << seed;
    }
    EXPECT_EQ(X3DrumNote::fromEntry(hex("0A3C")).toEntry(), hex("0A3C0000000000"));
    EXPECT_EQ(X3DrumNote::fromEntry(QByteArray()).toEntry(), QByteArray(7, '\0'));
}

// The packed bytes are the ones at risk. Pan 30 beside group 5 gives 5 × 32 + 30 = BE, and group 7
// beside pan 20 gives 7 × 32 + 20 = F4. The last byte is 5 × 16 + 9 = 59, so clearing send C
// leaves 09.
TEST(X3DrumEntryFields, EachParameterChangesOnlyItsOwnBits) {
    const QByteArray entry = hex("0A3CB4F6816359"); // group 5, pan 20, send C 5, send D 9
    struct Case {
        int parameter, value;
        const char* expected;
    };
    const Case cases[] = {
        {X3DrumParameter::Sound, 163, "BE3CB4F6816359"},
        {X3DrumParameter::Sound, 228, "FF3CB4F6816359"},
        {X3DrumParameter::Tune, -120, "0A3CB488816359"},
        {X3DrumParameter::Level, -10, "0A3CB4F6F66359"},
        {X3DrumParameter::Decay, 0, "0A3CB4F6810059"},
        {X3DrumParameter::Pan, 30, "0A3CBEF6816359"},  // the group stays in bits 5-7
        {X3DrumParameter::Group, 7, "0A3CF4F6816359"}, // the pan stays in bits 0-4
        {X3DrumParameter::Group, 0, "0A3C14F6816359"},
        {X3DrumParameter::SendC, 0, "0A3CB4F6816309"},
        {X3DrumParameter::SendD, 2, "0A3CB4F6816352"},
        {1, 50, "0A3CB4F6816359"}, // the key is no editor parameter
    };
    for (const Case& c : cases)
        EXPECT_EQ(X3SetDrumParameter(entry, c.parameter, c.value).toHex().toUpper(), QByteArray(c.expected))
            << c.parameter << " " << c.value;
    // Setting a parameter to the value just read from the entry must change nothing. Number 1 is
    // left out because it is no editor parameter.
    for (int parameter : {0, 2, 3, 4, 5, 6, 7, 8})
        EXPECT_EQ(X3SetDrumParameter(entry, parameter, X3DrumParameterValue(X3DrumNote::fromEntry(entry), parameter)),
                  entry)
            << parameter;
}

TEST(X3DrumEntryTexts, ListGridAndNamesReadTheStoredSoundBack) {
    const X3NameTables names = namesWithCard();
    const QByteArray metronome = hex("BE23B4F6816309");
    // The number in the text belongs to the name: index 163 carries the name that begins with 162.
    EXPECT_EQ(X3DrumListLine(names, 5, metronome), "05   162 Metronome 1");
    // Pan 15 is the centre, so 20 shows as B 5 (20 - 15) and 0 as A15. Key 23 hex is 35, shown as
    // B0.
    EXPECT_EQ(X3DrumGridTexts(names, metronome),
              QStringList({" 162 Metronome 1", "B0", "-10", "-127", "99", "B 5", "EX 5 ", "0", "9"}));

    // Code 250: index 223 in the grid, but the list counts it as code 242 (index 215).
    const QByteArray high = hex("FA000F00000000");
    // Card names start at index 165, so 223 - 165 = 58 here and 215 - 165 = 50 in the list line
    // below.
    EXPECT_EQ(X3DrumGridTexts(names, high)[0], " C58  Card 58");
    EXPECT_EQ(X3DrumListLine(names, 59, high), "59   C50  Card 50");

    // Without card names such sounds, and a pan or key without a name, show empty texts.
    const X3NameTables rom = BuildX3NameTables(QString(), QString());
    EXPECT_EQ(X3DrumListLine(rom, 0, high), "00  ");
    // Sound FA and key FF have no name in these tables, while pan 31 reads PRG.
    EXPECT_EQ(X3DrumGridTexts(rom, hex("FAFF1F00000000")),
              QStringList({"", "", "0", "0", "0", "PRG", "---", "0", "0"}));
    EXPECT_EQ(X3DrumGridTexts(rom, hex("00000000000000"))[5], "A15");
    EXPECT_EQ(X3DrumGridTexts(rom, hex("00001E00000000"))[5], "B15");
    EXPECT_EQ(X3DrumGridTexts(rom, hex("00000F00000000"))[5], "CNT");
    EXPECT_EQ(X3DrumGridTexts(rom, hex("0000E000000000"))[6], "SELF");
}

TEST(X3DrumKits, InitialisedKitPasteAndExchange) {
    const QByteArray kit = X3InitialDrumKit();
    ASSERT_EQ(kit.size(), 420);
    // The keys run upwards from 35, one per note, and end at 35 + 59 = 94 (5E). All other bytes
    // are zero.
    for (int note = 0; note < 60; ++note) {
        QByteArray expected(7, '\0');
        expected[1] = char(35 + note);
        EXPECT_EQ(kit.mid(note * 7, 7), expected) << note;
    }
    EXPECT_EQ(kit[1], char(0x23));
    EXPECT_EQ(kit[59 * 7 + 1], char(0x5E));

    const QByteArray a = hex("0A3CB4F6816359");
    const QByteArray b = hex("BE28010203040F");
    // The first argument is the target and keeps its key, 28; the other six bytes come from the
    // second.
    EXPECT_EQ(X3PasteDrumSound(b, a), hex("0A28B4F6816359"));
    EXPECT_EQ(X3PasteDrumSound(b, hex("0A")), hex("0A280000000000")); // a short clipboard reads zero-filled
    // Each result keeps the key of its own place and takes the other's sound: the first has key 3C
    // from a and the rest from b.
    const auto [first, second] = X3ExchangeDrumSounds(a, b);
    EXPECT_EQ(first, hex("BE3C010203040F"));
    EXPECT_EQ(second, hex("0A28B4F6816359"));
}

TEST(X3DrumKits, KitButtonsFollowTheProgramBankAndAuditionsStayWithinNotes) {
    EXPECT_EQ(X3DrumKitOfButton(0, X3ProgramBanks::A), 0);
    EXPECT_EQ(X3DrumKitOfButton(60, X3ProgramBanks::A), 60);
    // Bank B's kits start at 120. Bank C adds no offset and gives the same kits as A.
    EXPECT_EQ(X3DrumKitOfButton(0, X3ProgramBanks::B), 120);
    EXPECT_EQ(X3DrumKitOfButton(60, X3ProgramBanks::B), 180);
    EXPECT_EQ(X3DrumKitOfButton(60, X3ProgramBanks::C), 60);

    // The second argument counts octaves of 12 keys: 103 + 24 = 127 is still a note, 104 + 24 =
    // 128 is not.
    EXPECT_EQ(X3DrumAuditionKey(35, 0), 35);
    EXPECT_EQ(X3DrumAuditionKey(35, 2), 59);
    EXPECT_EQ(X3DrumAuditionKey(103, 2), 127);
    EXPECT_EQ(X3DrumAuditionKey(104, 2), std::nullopt);
    EXPECT_EQ(X3DrumAuditionKey(200, 0), std::nullopt);
}

} // namespace
