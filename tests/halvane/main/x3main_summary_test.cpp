/*
 * Checks how raw program, effect and timbre bytes become the texts and switches the main window
 * displays, without opening a window. Each test starts from a valid init record or default effect
 * block, overwrites single bytes and compares the resulting summary. The fixture supplies the name
 * tables, built from a small card name file written to a temporary folder. A value with no name
 * comes back as an empty optional, which is distinct from a text such as OFF.
 */
#include "halvane/data/CombinationRecord.h"
#include "halvane/data/DefaultRecords.h"
#include "halvane/data/NameTables.h"
#include "halvane/models/EditorServices.h"
#include "support/common/QtGtestPrinters.h"
#include "support/halvane/X3ProgramRecordFields.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using halvane::X3ProgramSummary;

// Program record fields (offsets from 0): the shared ones and these.
using namespace x3test::programField;
// The two levels are offsets into a program record; the effect flags are an offset into the effect
// block alone, so they must not be used on a whole program.
constexpr int kLevel1 = 65, kLevel2 = 112, kEffectFlags = 8;

QByteArray x3mainSummaryInitProgram() {
    return halvane::MakeInitProgram(halvane::X3MakeDefaultEffectBlock());
}

// Keeps the low eight bits, so 150 or 255 is stored as that byte even where char is signed. The
// offset must lie inside the record.
void put(QByteArray& record, int offset, int value) {
    record[offset] = char(value);
}

// Gives every test fresh name tables with a card of three multisounds, numbered 0 to 2 in file
// order.
class X3Summaries : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        QFile cardNames(folder.filePath("multicrd.nam"));
        ASSERT_TRUE(cardNames.open(QIODevice::WriteOnly));
        cardNames.write("Card Bell\r\nCard Pad\r\nCard Vox\r\n");
        // Closed before the tables are built, because buffered names might otherwise not be in the
        // file when it is read.
        cardNames.close();
        names = halvane::BuildX3NameTables(cardNames.fileName(), QString());
    }

    // Removes the folder and the name file when the test ends.
    QTemporaryDir folder;
    halvane::X3NameTables names;
};

TEST_F(X3Summaries, ASingleProgramShowsItsMultisoundsLevelsPansAndSends) {
    QByteArray record = x3mainSummaryInitProgram();
    record.replace(0, 10, "Bright Pno");
    put(record, kLow1, 4);
    put(record, kBank1, 1); // ROM multisound 4 + 256
    put(record, kLow2, 2);
    put(record, kBank2, 16); // card multisound 2
    put(record, kLevel1, 87);
    put(record, kLevel2, 0);
    put(record, kPan1, 15);
    put(record, kPan2, 150);
    // The high four bits are the first send and the low four the second: 0x30 reads "3 : 0" and
    // 0x99 reads "9 : 9".
    put(record, kSends1, 0x30);
    put(record, kSends2, 0x99);

    const X3ProgramSummary summary = halvane::X3SummarizeProgram(record, names);

    EXPECT_EQ(summary.name, "Bright Pno");
    EXPECT_EQ(summary.oscillatorMode, QString("SINGLE"));
    EXPECT_FALSE(summary.secondOscillatorEnabled);
    ASSERT_TRUE(summary.oscillators[0].sound);
    // Only the number is compared, since the name after it comes from the ROM table. 260 is the
    // low byte 4 plus 256 for bank byte 1.
    EXPECT_TRUE(summary.oscillators[0].sound->startsWith(" 260 "))
        << summary.oscillators[0].sound->toStdString();
    // Card numbers count from 0, so number 2 is the third line of the name file.
    EXPECT_EQ(summary.oscillators[1].sound, QString(" C02  Card Vox"));
    EXPECT_EQ(summary.oscillators[0].level, QString("87"));
    EXPECT_EQ(summary.oscillators[1].level, QString("0"));
    EXPECT_EQ(summary.oscillators[0].pan, QString("CNT"));
    EXPECT_EQ(summary.oscillators[1].pan, QString("OFF")); // any byte above 99
    EXPECT_EQ(summary.oscillators[0].sends, QString("3 : 0"));
    EXPECT_EQ(summary.oscillators[1].sends, QString("9 : 9"));
}

TEST_F(X3Summaries, ADrumsProgramShowsDrumKitsAndADoubleOneItsSecondOscillator) {
    QByteArray drums = x3mainSummaryInitProgram();
    put(drums, kMode, 2);
    put(drums, kLow1, 20); // above the last kit: shown as kit 15
    put(drums, kBank1, 3);
    put(drums, kLow2, 2);
    const X3ProgramSummary drumSummary = halvane::X3SummarizeProgram(drums, names);
    EXPECT_EQ(drumSummary.oscillatorMode, QString("DRUMS"));
    // Number 20 is held at the last kit, and the bank byte 3 does not add to it as it would for a
    // multisound.
    EXPECT_EQ(drumSummary.oscillators[0].sound, QString("ROM D.Kit 8"));
    EXPECT_EQ(drumSummary.oscillators[1].sound, QString("Drum Kit B1"));
    EXPECT_FALSE(drumSummary.secondOscillatorEnabled);

    QByteArray twoOscillators = x3mainSummaryInitProgram();
    put(twoOscillators, kMode, 1);
    const X3ProgramSummary doubleSummary = halvane::X3SummarizeProgram(twoOscillators, names);
    EXPECT_EQ(doubleSummary.oscillatorMode, QString("DOUBLE"));
    EXPECT_TRUE(doubleSummary.secondOscillatorEnabled);
    EXPECT_EQ(doubleSummary.oscillators[0].sound, names.MultisoundNames.at(0));
}

// One unknown value empties only its own item: the level is still "0" although the mode, sound,
// pan and both effect types have no name.
TEST_F(X3Summaries, ValuesWithoutANameKeepWhatIsShown) {
    QByteArray record = x3mainSummaryInitProgram();
    put(record, kMode, 7);
    put(record, kLow1, 200);
    put(record, kBank1, 16); // card multisound 200: this card has 3
    put(record, kPan1, 40);  // between the last position and OFF
    // 48 and 255 both lie past the end of the effect type names.
    put(record, kEffects, 48);
    put(record, kEffects + 1, 255);

    const X3ProgramSummary summary = halvane::X3SummarizeProgram(record, names);
    EXPECT_EQ(summary.oscillatorMode, std::nullopt);
    EXPECT_EQ(summary.oscillators[0].sound, std::nullopt);
    EXPECT_EQ(summary.oscillators[0].pan, std::nullopt);
    EXPECT_EQ(summary.effects.effect1Type, std::nullopt);
    EXPECT_EQ(summary.effects.effect2Type, std::nullopt);
    EXPECT_EQ(summary.oscillators[0].level, QString("0"));
}

TEST_F(X3Summaries, AShortRecordGivesItsNameOnly) {
    // One byte less than a full record of 164 (135 bytes and an effect block of 29). Even fields
    // that lie well inside the 163 bytes, such as the mode, are then not read.
    const QByteArray record = x3mainSummaryInitProgram().left(163);
    const X3ProgramSummary summary = halvane::X3SummarizeProgram(record, names);
    EXPECT_EQ(summary.name, "INIT PROG ");
    EXPECT_EQ(summary.oscillatorMode, std::nullopt);
    EXPECT_EQ(summary.oscillators[0].sound, std::nullopt);
    EXPECT_EQ(summary.oscillators[1].level, std::nullopt);
    EXPECT_EQ(summary.effects.placement, std::nullopt);
    EXPECT_EQ(halvane::X3SummarizeProgram(QByteArray("ABC"), names).name, "ABC");
}

TEST_F(X3Summaries, EffectTypesPlacementAndSwitches) {
    QByteArray block = halvane::X3MakeDefaultEffectBlock();
    halvane::X3EffectSummary summary = halvane::X3SummarizeEffects(block, names);
    EXPECT_EQ(summary.effect1Type, names.X3EffectTypeNames.at(1));
    EXPECT_EQ(summary.effect2Type, names.X3EffectTypeNames.at(19));
    EXPECT_EQ(summary.placement, QString("SERIAL"));
    EXPECT_FALSE(summary.effect1On);
    EXPECT_FALSE(summary.effect2On);

    // Bit 0 switches effect 1 and bit 2 effect 2: 0x14 has only bit 2, 0x61 only bit 0, and 0xF2
    // has neither although bit 1 is set. The placement comes from the upper four bits, where 3 and
    // F both give PARALLEL3.
    const struct {
        int flags;
        const char* placement;
        bool on1;
        bool on2;
    } cases[] = {
        {0x35, "PARALLEL3", true, true}, {0x14, "PARALLEL", false, true},   {0x51, "PARAL SUB", true, false},
        {0x61, "SERIAL", true, false},   {0xF2, "PARALLEL3", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        block[kEffectFlags] = char(c.flags);
        summary = halvane::X3SummarizeEffects(block, names);
        EXPECT_EQ(summary.placement, QString(c.placement));
        EXPECT_EQ(summary.effect1On, c.on1);
        EXPECT_EQ(summary.effect2On, c.on2);
    }
    // The block is 29 bytes long, and one byte less gives no placement.
    EXPECT_EQ(halvane::X3SummarizeEffects(block.left(28), names).placement, std::nullopt);
}

TEST_F(X3Summaries, EachTimbreShowsItsProgramFromTheBanksAndItsPan) {
    halvane::X3ProgramBanks banks(x3mainSummaryInitProgram());
    // Pads the name to its ten bytes and takes the rest from the init program, so the record keeps
    // its full length.
    const auto name = [](const char* text) {
        return QByteArray(text).leftJustified(10, ' ') + x3mainSummaryInitProgram().mid(10);
    };
    banks.setRecord(0, 5, name("Piano A5"));
    banks.setRecord(1, 7, name("Str B7"));
    banks.setRecord(1, 55, name("Low B55"));
    banks.setRecord(2, 0, name("Pad C0"));
    banks.setRecord(3, 99, name("Brass D99"));
    banks.setRecord(4, 0, name("GM One"));
    banks.setRecord(4, 120, name("GM 121"));

    // The bank group is the top two bits of the filter byte, and each of groups 0 and 1 covers two
    // banks of 100. Program 107 in group 0 is B:07, and 199 in group 1 is D:99. Group 2 is GM,
    // whose captions count from 1, so program 0 reads G:01.
    const struct {
        int program;
        int filters;
        int channel;
        int pan;
        std::optional<QString> caption;
        std::optional<QString> panName;
    } cases[] = {
        {5, 0x00, 0x00, 15, " A:05   Piano A5  ", "CNT"},
        {107, 0x0F, 0x03, 40, " B:07   Str B7    ", "PRG"}, // filter bits do not change the bank
        {155, 0x00, 0x00, 64, " B:55   Low B55   ", "PRG"},
        {0, 0x40, 0x00, 70, " C:00   Pad C0    ", "OFF"},
        {199, 0x40, 0x00, 0, " D:99   Brass D99 ", "A15"},
        {0, 0x80, 0x00, 30, " G:01   GM One    ", "B15"},
        {120, 0x80, 0x00, 31, " G:121  GM 121    ", "PRG"},
        {250, 0x80, 0x00, 32, " G:251  ", "PRG"}, // a GM place that does not exist names nothing
        {7, 0x00, 0x20, 15, " P:07   E X T", "CNT"},
        {120, 0x00, 0x30, 15, " P:120  E X T", "CNT"}, // external clears off
        {5, 0x00, 0x10, 15, " OFF", "CNT"},
        {5, 0xC0, 0x00, 15, std::nullopt, "CNT"}, // a bank group the X3 does not have
        {5, 0xC0, 0x10, 15, " OFF", "CNT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "program " << c.program << " filters " << c.filters);
        // Bit 0x20 makes the timbre external and 0x10 turns it off. With both set, as in 0x30,
        // external wins and the caption is P:120.
        const bool external = (c.channel & 0x20) != 0;
        const bool off = (c.channel & 0x10) != 0 && !external;
        EXPECT_EQ(halvane::X3TimbreProgramCaption(c.program, c.filters / 64, off, external, banks), c.caption);
        // Folding comes before the name lookup: the raw bytes 31, 32, 40 and 64 all end as PRG,
        // and 70 as OFF.
        EXPECT_EQ(halvane::X3TimbrePanName(halvane::X3FoldTimbrePan(c.pan), names.PanNames), c.panName);
    }
}

} // namespace
