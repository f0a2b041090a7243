/*
 * Checks reading, editing and accepting a bank of multisets, which comes in two layouts: 2761
 * bytes with 16 sets for the AD and EX models, and 7563 bytes with 32 sets, names and routing
 * tables for the SR. A builder assembles a message, decodeMultiset reads one set into tables and
 * an effect block, and setMultisetField writes a single field back. Bank codes pass through a list
 * position that depends on the model. Builder positions count from 1 while the offset functions
 * count from 0, which is why the tests add 1 when comparing them.
 */
#include "velmora/data/MultisetBank.h"

#include "support/velmora/MultisetBankBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

using namespace velmora;
using wstest::MultisetBankBuilder;

// A record takes 172 bytes, so set 15 starts at 2586 and ends at 2757. Set 16 would follow at 2758
// but starts at 2760, and the shift applies to the sets after it too.
TEST(MultisetBank, SrSetsFromSixteenOnLieTwoBytesFurtherAndTheBytesBetweenBelongToNoSet) {
    EXPECT_EQ(MultisetBankBuilder::record(15), 2586);
    EXPECT_EQ(MultisetBankBuilder::record(16), 2760);
    EXPECT_EQ(multisetRecordOffset(15) + 1, 2586);
    EXPECT_EQ(multisetRecordOffset(16) + 1, 2760);
    // The two bytes in between are filled with 0F, so reading set 16 without the shift would give
    // a wrong FX channel instead of passing on zeros.
    const QByteArray bank = MultisetBankBuilder::sr()
                                .fxChannel(15, 9)
                                .part(15, 15, 1, 1, 49, 127) // the last bytes of set 15: 2750 .. 2757
                                .raw(2758, 0x0F)
                                .raw(2759, 0x0F)
                                .fxChannel(16, 3)
                                .part(16, 0, 1, 4, 7, 64)
                                .message();
    const auto set15 = decodeMultiset(bank, 15, WsModel::SR);
    const auto set16 = decodeMultiset(bank, 16, WsModel::SR);
    ASSERT_TRUE(set15 && set16);
    EXPECT_EQ(set15->tables.MultisetFxChannel, 9);
    EXPECT_EQ(set15->tables.MultisetPartLevel[15], 127);
    EXPECT_EQ(set15->tables.MultisetPartPerformance[15], 49);
    EXPECT_EQ(set15->tables.MultisetPartBank[15], 1);
    EXPECT_EQ(set16->tables.MultisetFxChannel, 3);
    EXPECT_EQ(set16->tables.MultisetPartPlay[0], 1);
    // The table holds the list position, not the code 4 that was stored in the record.
    EXPECT_EQ(set16->tables.MultisetPartBank[0], 2); // RAM 3
    EXPECT_EQ(set16->tables.MultisetPartPerformance[0], 7);
    EXPECT_EQ(set16->tables.MultisetPartLevel[0], 64);
}

TEST(MultisetBank, ReadsEveryPartFieldAndSkipsTheHighNibblesOfPlayAndBank) {
    MultisetBankBuilder builder = MultisetBankBuilder::adOrEx();
    // Sets play, bank code, performance and level for a part, in that order. A part takes eight
    // bytes, a pair of nibbles per field with the low one first.
    builder.fxChannel(3, KeyboardFxChannel).part(3, 0, 1, 0, 12, 100).part(3, 7, 0, 1, 33, 5).part(3, 15, 2, 4, 0, 0);
    // Fills the high nibbles of play and bank. If they were read, play would come out as F1 hex
    // instead of 1.
    builder.raw(MultisetBankBuilder::part(3, 0) + 1, 0x0F).raw(MultisetBankBuilder::part(3, 0) + 3, 0x0F);
    const auto set = decodeMultiset(builder.message(), 3, WsModel::EX);
    ASSERT_TRUE(set);
    const MultisetTables& t = set->tables;
    EXPECT_EQ(t.MultisetFxChannel, 16);
    EXPECT_EQ(t.MultisetPartPlay[0], 1);
    EXPECT_EQ(t.MultisetPartBank[0], 0);
    EXPECT_EQ(t.MultisetPartPerformance[0], 12);
    EXPECT_EQ(t.MultisetPartLevel[0], 100);
    EXPECT_EQ(t.MultisetPartPlay[7], 0);
    EXPECT_EQ(t.MultisetPartPerformance[7], 33);
    EXPECT_EQ(t.MultisetPartLevel[7], 5);
    EXPECT_EQ(t.MultisetPartPlay[15], 2); // not 1: the part is off
    EXPECT_EQ(t.MultisetPartBank[15], 4); // the EX keeps a code it has no bank for
    // This layout has no routing tables, so the routings stay at zero.
    EXPECT_EQ(t.MultisetPartRouting, (std::array<int, 16>{}));
}

TEST(MultisetBank, ReadsTheRoutingOfEachSrSetFromItsTable) {
    // A routing table is 32 bytes, two per part, and set 31's is the last: it covers 7528 to 7559.
    EXPECT_EQ(MultisetBankBuilder::routingTable(31), 7528);
    EXPECT_EQ(multisetRoutingOffset(31) + 32, 7559); // the table's last byte, before the last four
    // Part 15 of set 30 lies directly before part 0 of set 31, so a table offset that is off by
    // one part would pick up the wrong neighbour's value.
    const QByteArray bank = MultisetBankBuilder::sr().routing(31, 0, 105).routing(31, 15, 99).routing(30, 15, 7).message();
    const auto set = decodeMultiset(bank, 31, WsModel::SR);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->tables.MultisetPartRouting[0], 105);
    EXPECT_EQ(set->tables.MultisetPartRouting[15], 99);
    EXPECT_EQ(bank.mid(7557), QByteArray::fromHex("0306000000F7")); // 99 at 7558, 7559; then the last four
    EXPECT_EQ(decodeMultiset(bank, 30, WsModel::SR)->tables.MultisetPartRouting[15], 7);
}

TEST(MultisetBank, MapsEachPartsBankCodeToTheModelsListPosition) {
    struct Case {
        WsModel model;
        // On the SR, codes from 4 up move down by two to close the gap left by 2 and 3, which go
        // to positions 10 and 11; code 11 gives 9. The AD moves 4 to position 2 and puts 2 and 3
        // after it, and the EX rows keep the code as the position.
        int code, position;
    } const cases[] = {
        {WsModel::AD, 0, 0},  {WsModel::AD, 1, 1},  {WsModel::AD, 4, 2},  {WsModel::AD, 2, 3},
        {WsModel::AD, 3, 4},  {WsModel::AD, 7, 7},  {WsModel::SR, 0, 0},  {WsModel::SR, 4, 2},
        {WsModel::SR, 5, 3},  {WsModel::SR, 11, 9}, {WsModel::SR, 2, 10}, {WsModel::SR, 3, 11},
        {WsModel::SR, 12, 10}, {WsModel::SR, 15, 13}, {WsModel::EX, 2, 2}, {WsModel::EX, 3, 3},
        {WsModel::EX, 4, 4},
    };
    for (const Case& c : cases) {
        // The builder has to match the model, because decodeMultiset gives nothing for a bank of
        // the other length and the result is dereferenced without a check.
        const QByteArray bank = (c.model == WsModel::SR ? MultisetBankBuilder::sr() : MultisetBankBuilder::adOrEx())
                                    .part(0, 5, 1, c.code, 0, 0)
                                    .message();
        EXPECT_EQ(decodeMultiset(bank, 0, c.model)->tables.MultisetPartBank[5], c.position)
            << int(c.model) << " code " << c.code;
    }
}

TEST(MultisetBank, GivesEachListPositionItsNameListAndTheCodeItSends) {
    struct Case {
        WsModel model;
        // The way back from a position to a code. Name lists 11 and 12 go with codes 2 and 3 on
        // the three models, although their positions differ: code 2 is position 10 on the SR, 3 on
        // the AD and 2 on the EX.
        int position, bankList, code;
    } const cases[] = {
        {WsModel::SR, 0, 1, 0},   {WsModel::SR, 2, 3, 4},   {WsModel::SR, 3, 4, 5},  {WsModel::SR, 9, 10, 11},
        {WsModel::SR, 10, 11, 2}, {WsModel::SR, 11, 12, 3}, {WsModel::AD, 2, 3, 4},  {WsModel::AD, 3, 11, 2},
        {WsModel::AD, 4, 12, 3},  {WsModel::EX, 1, 2, 1},   {WsModel::EX, 2, 11, 2}, {WsModel::EX, 3, 12, 3},
    };
    for (const Case& c : cases) {
        const auto bank = multisetBankOfPosition(c.position, c.model);
        // The result is dereferenced below, so a missing one has to end the test here.
        ASSERT_TRUE(bank) << int(c.model) << " position " << c.position;
        EXPECT_EQ(bank->bankList, c.bankList);
        EXPECT_EQ(bank->bankCode, c.code);
    }
    // The first position past the end: the SR has 12 entries, the AD 5 and the EX 4.
    EXPECT_FALSE(multisetBankOfPosition(12, WsModel::SR));
    EXPECT_FALSE(multisetBankOfPosition(5, WsModel::AD));
    EXPECT_FALSE(multisetBankOfPosition(4, WsModel::EX));
    EXPECT_FALSE(multisetBankOfPosition(-1, WsModel::EX));
}

TEST(MultisetBank, UnpacksTheRecordsEffectBlockAsAPerformancesOne) {
    // Bytes 0 and 20 are the first and last of the block. Its 21 bytes are stored as 42 nibbles,
    // which with two bytes of FX channel before it and 128 bytes of parts after it make up the 172
    // of a record.
    const QByteArray bank = MultisetBankBuilder::sr().effectByte(20, 0, 0x25).effectByte(20, 1, 0x07).effectByte(20, 20, 0x3C).message();
    const auto set = decodeMultiset(bank, 20, WsModel::SR);
    ASSERT_TRUE(set);
    // The block starts after the two bytes of the FX channel. Set 20 lies beyond the two-byte
    // shift, so the offset has to come from multisetRecordOffset and not from a plain
    // multiplication.
    EXPECT_EQ(set->effects, *unpackEffectBlock(bank, multisetRecordOffset(20) + 2));
    EXPECT_EQ(set->effects.Effect1TypeByte, 0x25);
    EXPECT_EQ(set->effects.Effect2TypeByte, 0x07);
    EXPECT_EQ(set->effects.EffectBlockLoaded, 1);
}

TEST(MultisetBank, DecodesOnlyABankOfTheModelsLengthAndASetItHolds) {
    // The AD and EX share one layout, so this message decodes for both, while the SR's length has
    // to match exactly. A byte too few or too many gives no set, as does a set number outside the
    // model's range.
    const QByteArray adOrEx = MultisetBankBuilder::adOrEx().message();
    const QByteArray sr = MultisetBankBuilder::sr().message();
    EXPECT_TRUE(decodeMultiset(adOrEx, 15, WsModel::AD));
    EXPECT_FALSE(decodeMultiset(adOrEx, 16, WsModel::AD));
    EXPECT_FALSE(decodeMultiset(adOrEx, -1, WsModel::EX));
    EXPECT_FALSE(decodeMultiset(adOrEx.left(2760), 0, WsModel::EX));
    EXPECT_FALSE(decodeMultiset(adOrEx + char(0xF7), 0, WsModel::EX));
    EXPECT_FALSE(decodeMultiset(sr, 0, WsModel::EX));
    EXPECT_FALSE(decodeMultiset(adOrEx, 0, WsModel::SR));
    EXPECT_TRUE(decodeMultiset(sr, 31, WsModel::SR));
    EXPECT_FALSE(decodeMultiset(sr, 32, WsModel::SR));
}

TEST(MultisetBank, ListsTheSrNamesWithBlanksForUnusedCharacters) {
    // The first literal is split because a hex escape takes in the hex digits that follow, and the
    // F of "Fifteen" would become part of it.
    const QByteArray bank = MultisetBankBuilder::sr()
                                .name(0, QByteArray("\x7F" "Fifteen chars!!X", 17))
                                .name(1, "Fourteen charsXY")
                                .name(5, "Pad\x7F" "Split\xFF" "Zone")
                                .name(31, "Last")
                                .message();
    const auto entries = multisetNameEntries(bank);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 32);
    // A leading 7F is kept and 14 characters follow it, whereas elsewhere in a name it turns into
    // a blank.
    EXPECT_EQ((*entries)[0], QString("00    ") + QChar(0x7F) + "Fifteen chars!");
    // Without a leading 7F the name is cut to 14 characters, and a shorter one is filled up with
    // blanks to that width.
    EXPECT_EQ((*entries)[1], "01    Fourteen chars");
    EXPECT_EQ((*entries)[5], "05    Pad Split Zone");
    EXPECT_EQ((*entries)[31], "31    Last          ");
    EXPECT_EQ((*entries)[2], "02                  ");
    // A name slot is 32 bytes long, and the first one starts at 5512, right behind record 31.
    EXPECT_EQ(MultisetBankBuilder::nameSlot(31), 5512 + 32 * 31);

    // Names exist in the SR layout alone, so one byte less or the shorter bank yields no list.
    EXPECT_FALSE(multisetNameEntries(bank.left(7562)));
    EXPECT_FALSE(multisetNameEntries(MultisetBankBuilder::adOrEx().message()));
}

TEST(MultisetBank, RoutingTexts) {
    // From 1 to 99 the text is 100 - v over v, so 30 reads 70/30. Zero and below count as the
    // BUS-A end, 100 to 105 have names, and above that the number itself appears.
    const struct {
        int value;
        const char* text;
    } cases[] = {{-3, "BUS-A"}, {0, "BUS-A"}, {1, "99/1"}, {30, "70/30"}, {50, "50/50"}, {99, "1/99"},
                 {100, "BUS-B"}, {101, "BUS-C"}, {102, "C + D"}, {103, "BUS-D"}, {104, "ALL"},
                 {105, "PERF"}, {106, "106"}, {255, "255"}};
    for (const auto& c : cases)
        EXPECT_EQ(multisetRoutingText(c.value), c.text) << c.value;
}

TEST(MultisetBank, KeepsAReceivedBankOnlyAtItsFunctionsLength) {
    const QByteArray adOrEx = MultisetBankBuilder::adOrEx().message();
    const QByteArray sr = MultisetBankBuilder::sr().message();
    // The fifth byte and the length have to fit together: a bank of the right length with another
    // function in that byte is refused.
    EXPECT_TRUE(isReceivedMultisetBank(adOrEx));
    EXPECT_TRUE(isReceivedMultisetBank(sr));
    EXPECT_FALSE(isReceivedMultisetBank(adOrEx.left(2760)));
    EXPECT_FALSE(isReceivedMultisetBank(sr.left(2761)));
    // replace works in place, so a copy is changed and the original stays usable for the checks
    // after it.
    EXPECT_FALSE(isReceivedMultisetBank(QByteArray(sr).replace(4, 1, "\x55")));
    EXPECT_FALSE(isReceivedMultisetBank(QByteArray(adOrEx).replace(4, 1, "\x5E")));
    // Four bytes end before the function byte, so the length has to be checked before that byte is
    // read.
    EXPECT_FALSE(isReceivedMultisetBank(adOrEx.left(4)));
}

TEST(MultisetBank, TakesAFileOnlyWithTheModelsFunctionDataBytesAndItsEnd) {
    const QByteArray ex = MultisetBankBuilder::adOrEx().part(0, 0, 1, 2, 3, 4).message();
    // The same bank with 5E as its function. As a file the AD takes it, although
    // isReceivedMultisetBank refuses that function.
    const QByteArray adFile = MultisetBankBuilder::adOrEx(0, 0x5E).message();
    const QByteArray sr = MultisetBankBuilder::sr().message();
    // Changes one byte, with pos counted from 1 as in the names of the cases, and returns the
    // altered copy.
    const auto with = [](QByteArray bytes, int pos, int value) { return bytes.replace(pos - 1, 1, QByteArray(1, char(value))); };
    struct Case {
        const char* what;
        QByteArray file;
        WsModel model;
        bool taken;
    } const cases[] = {
        {"an EX bank", ex, WsModel::EX, true},
        {"an EX bank sent back", multisetBankAfterSend(ex), WsModel::EX, true},
        {"an EX bank with more after it", ex + "trailing", WsModel::EX, true},
        {"an A/D file", adFile, WsModel::AD, true},
        {"an A/D bank as received", ex, WsModel::AD, true},
        {"an A/D file on the EX", adFile, WsModel::EX, false},
        {"an SR bank", sr, WsModel::SR, true},
        {"an SR bank with a wrong byte 5", with(sr, 5, 0x55), WsModel::SR, false},
        {"an SR bank on the EX", sr, WsModel::EX, false}, // its first 2761 bytes do not end with F7
        {"an EX bank on the SR", ex, WsModel::SR, false},
        {"a bank one byte short", ex.left(2760), WsModel::EX, false},
        {"a bank without its F7", with(ex, 2761, 0x00), WsModel::EX, false},
        {"a status byte inside", with(ex, 100, 0xF7), WsModel::EX, false},
        {"a status byte as the model byte", with(ex, 4, 0x80), WsModel::EX, false},
        {"anything in bytes 1 to 3", with(with(ex, 1, 0xFF), 3, 0x90), WsModel::EX, true},
        {"nothing", QByteArray(), WsModel::SR, false},
    };
    for (const Case& c : cases) {
        const auto bank = multisetBankOfFile(c.file, c.model);
        EXPECT_EQ(bank.has_value(), c.taken) << c.what;
        if (bank) {
            // Whatever follows the bank in the file is cut off, so the kept bytes have the exact
            // length that decodeMultiset asks for.
            EXPECT_EQ(*bank, c.file.left(multisetBankLength(c.model))) << c.what;
        }
    }
}

TEST(MultisetBank, ABankSentBackBeginsWsrAndKeepsItsLength) {
    // The bytes from the fourth on are untouched, so the names read the same after a send as
    // before it.
    const QByteArray sr = MultisetBankBuilder::sr(5).name(3, "Kept").message();
    const QByteArray after = multisetBankAfterSend(sr);
    EXPECT_EQ(after.size(), 7563);
    EXPECT_EQ(after.left(3), "wsr");
    EXPECT_EQ(after.mid(3), sr.mid(3));
    EXPECT_EQ(multisetNameEntries(after), multisetNameEntries(sr));
}

// A value an edit of the multiset editor sets reads back from the set it went to; the other sets and
// the bank's length stay, and what names no field of the model's bank leaves it as it was.
TEST(MultisetBank, AFieldSetReadsBackFromItsSetOnly) {
    // The starting values differ from the ones the cases write to part 3, so a write that does
    // nothing cannot pass. The EX row for Routing is the exception and expects no change.
    const QByteArray sr = MultisetBankBuilder::sr().part(16, 3, 0, 2, 10, 50).routing(16, 3, 7).message();
    const QByteArray ex = MultisetBankBuilder::adOrEx().part(5, 3, 0, 2, 10, 50).message();
    const struct {
        WsModel model;
        int set;
        MultisetField field;
        int value;
        // Applies the expected change to the tables decoded before the edit. The comparison then
        // covers the whole set, so a write that spills into a neighbouring field fails too.
        std::function<void(MultisetTables&)> expect;
    } cases[] = {
        {WsModel::SR, 16, MultisetField::Play, 1, [](MultisetTables& t) { t.MultisetPartPlay[3] = 1; }},
        {WsModel::SR, 16, MultisetField::Level, 127, [](MultisetTables& t) { t.MultisetPartLevel[3] = 127; }},
        {WsModel::SR, 16, MultisetField::Performance, 49, [](MultisetTables& t) { t.MultisetPartPerformance[3] = 49; }},
        {WsModel::SR, 16, MultisetField::BankCode, 0, [](MultisetTables& t) {
             // The edit takes a bank code, but the tables hold list positions, so the expected
             // value goes through the model's mapping.
             t.MultisetPartBank[3] = multisetListPosition(0, WsModel::SR);
         }},
        {WsModel::SR, 16, MultisetField::Routing, 105, [](MultisetTables& t) { t.MultisetPartRouting[3] = 105; }},
        {WsModel::SR, 16, MultisetField::FxChannel, 16, [](MultisetTables& t) { t.MultisetFxChannel = 16; }},
        {WsModel::EX, 5, MultisetField::Level, 1, [](MultisetTables& t) { t.MultisetPartLevel[3] = 1; }},
        {WsModel::EX, 5, MultisetField::Routing, 105, [](MultisetTables&) {}}, // the SR's only
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.field) << " = " << c.value);
        const QByteArray& bank = c.model == WsModel::SR ? sr : ex;
        QByteArray edited = bank;
        setMultisetField(edited, c.model, c.set, 3, c.field, c.value);
        MultisetTables expected = decodeMultiset(bank, c.set, c.model)->tables;
        c.expect(expected);
        EXPECT_EQ(decodeMultiset(edited, c.set, c.model)->tables, expected);
        // The set before is compared as well. For set 16 that is set 15, on the other side of the
        // two-byte shift.
        EXPECT_EQ(decodeMultiset(edited, c.set - 1, c.model)->tables, decodeMultiset(bank, c.set - 1, c.model)->tables);
        EXPECT_EQ(edited.size(), bank.size());
    }
    // A set past the EX's 16, a part past 15 and a negative set: the call has to leave the bytes
    // alone, since an offset worked out from such numbers would land in another field or outside
    // the bank.
    for (const auto& [model, set, part] : {std::tuple{WsModel::EX, 16, 0}, {WsModel::SR, 0, 16}, {WsModel::SR, -1, 0}}) {
        QByteArray edited = model == WsModel::SR ? sr : ex;
        setMultisetField(edited, model, set, part, MultisetField::Level, 1);
        EXPECT_EQ(edited, model == WsModel::SR ? sr : ex);
    }
    // The model given has to match the bank. An EX bank edited as an SR one stays as it is, even
    // though set 0 and part 0 exist in both.
    QByteArray notTheModels = ex;
    setMultisetField(notTheModels, WsModel::SR, 0, 0, MultisetField::Level, 1);
    EXPECT_EQ(notTheModels, ex);
}
