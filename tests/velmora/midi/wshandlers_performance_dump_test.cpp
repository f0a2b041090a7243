/*
 * Checks what one performance dump does to the editor in the two ways of handling it.
 * HandlePerformanceDump makes the performance current: labels, bank list, name cache, part grid
 * and shared tables follow the dump, and two select messages go to the synthesizer.
 * ShowPerformanceDumpToSave shows only the location and the name and leaves the rest as it was.
 * The tests build a message with WsDumpBuilder and put it into PerformanceDumpData of the shared
 * state first, because HandlePerformanceDump takes no argument and works from there.
 */
#include "velmora/midi/wshandlers_fixture.h"

#include "platform/forms/FillingControls.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>

#include <array>

namespace {

using wshandlers::HandlerFixture;
using wshandlers::hex;
using wstest::WsDumpBuilder;

class PerformanceDumpTest : public HandlerFixture {};

struct SelectCase {
    int channel;
    int bankCode;
    int number;
    QByteArray numberParameter; // parameter 2: "+" and the number
    QByteArray bankParameter;   // parameter 0: the bank code, no sign
};

TEST_F(PerformanceDumpTest, MakesTheReceivedPerformanceCurrentWithParameterTwoThenZero) {
    const SelectCase cases[] = {
        {0, 1, 3, "+3", "1"},
        {5, 4, 12, "+12", "4"},
        {15, 0, 0, "+0", "0"},
    };
    for (const SelectCase& c : cases) {
        SCOPED_TRACE(c.numberParameter.toStdString());
        // The check below compares the whole list of received messages, so those of the previous
        // case have to go. ChangeGlb runs after the clearing and must therefore send nothing
        // itself.
        synth->clearReceived();
        main->ChangeGlb(c.channel);
        velmora::state().PerformanceDumpData = WsDumpBuilder::performance(c.bankCode, c.number).message();
        velmora::HandlePerformanceDump();
        const QByteArray head = hex("F042") + char(0x30 + c.channel);
        // Order counts here: parameter 2 goes before parameter 0. For channel 5, bank code 4 and
        // number 12 the first message is F0 42 35 28 41 02 00, the text "+12", 00 F7, and the
        // second F0 42 35 28 41 00 00, the text "4", 00 F7.
        EXPECT_EQ(synth->received(), (QList<QByteArray>{
                                         head + hex("28410200") + c.numberParameter + hex("00F7"),
                                         head + hex("28410000") + c.bankParameter + hex("00F7"),
                                     }));
    }
}

// One performance whose parts cover the grid's columns: part 0 plays patch 7 of RAM 1 in unison
// legato (high key), part 1 patch 10 of RAM 3, part 2 no patch, part 3 patch 4 of the card, part 4
// patch 2 of the SR's ROM bank 10; parts 5 .. 7 hold zeros.
QByteArray gridPerformance() {
    const auto p = [](int k, int o) { return WsDumpBuilder::part(k, o); };
    WsDumpBuilder d = WsDumpBuilder::performance(1, 3);
    // The name fills all 16 characters, but the labels, the list entry and the cache show 15, so
    // the closing X must be gone everywhere.
    d.name("Glass Horns 123X").byte(WsDumpBuilder::effectByte(0), 133);
    d.byte(p(0, 2), 7).byte(p(0, 4), 99).byte(p(0, 6), 50).nibble(p(0, 8), 13).nibble(p(0, 9), 3);
    // FE and FB are negative numbers in one byte: 254 - 256 = -2 for the transpose and 251 - 256 =
    // -5 for the detune.
    d.byte(p(0, 18), 0xFE).byte(p(0, 20), 0xFB).nibble(p(0, 22), 2).nibble(p(0, 24), 1).nibble(p(0, 30), 1);
    d.word(p(0, 32), 300);
    d.nibble(p(1, 0), 2).nibble(p(1, 9), 6).byte(p(1, 2), 10).byte(p(1, 4), 64).byte(p(1, 6), 104);
    // Scale 15 is shown as USER12. Key 12 lies past the twelve keys, 0 (C) to 11, and gives an
    // empty cell.
    d.nibble(p(1, 22), 15).nibble(p(1, 24), 12);
    // A bank has patches 0 to 34, so 35 stands for no patch and the part's label stays empty.
    d.byte(p(2, 2), 35).byte(p(2, 6), 101);
    d.nibble(p(3, 0), 3).byte(p(3, 2), 4).byte(p(3, 6), 105);
    d.nibble(p(4, 0), 3).nibble(p(4, 9), 9).byte(p(4, 2), 2);
    return d.message();
}

struct GridRow {
    const char* part;
    const char* vol;
    const char* fx;
    const char* trns;
    const char* dtn;
    const char* delay;
    bool sus;
    const char* mode;
    const char* scale;
    const char* key;
    const char* play;
};

TEST_F(PerformanceDumpTest, GridAndLabelsShowTheDecodedPerformance) {
    // The entries read like "07 Ram 07". Each list has its own word, so a label in the grid tells
    // which list the patch name was taken from.
    fillList(main->combopatch[1], 35, "Ram");
    fillList(main->combopatch[3], 35, "Ram3");
    fillList(main->combopatch[10], 35, "Rom");
    fillList(main->combopatch[12], 35, "Card");
    fillList(main->comboperf[2], 50, "Old");
    const QByteArray before = writeCache("wsperf.dtn", 600);
    QSignalSpy clicks(main, &velmora::f1::performanceListClicked);
    velmora::state().PerformanceDumpData = gridPerformance();

    velmora::HandlePerformanceDump();

    // The bank is shown counted from 1: bank code 1 appears as "2" and uses list 2.
    EXPECT_EQ(main->bnk1->text(), "2");
    EXPECT_EQ(main->pnk1->text(), "03");
    EXPECT_EQ(main->sper->text(), "Glass Horns 123");
    EXPECT_EQ(main->perflab->text(), "2:03 Glass Horns 123");
    EXPECT_EQ(entries(main->comboperf[2]).value(3), "03 Glass Horns 123");
    EXPECT_EQ(main->comboperf[2]->count(), 50);
    EXPECT_EQ(main->comboperf[2]->currentRow(), 3);
    // Row 3 becomes the current one without the signal of a user's click, which would otherwise
    // act as if the user had chosen the performance.
    EXPECT_EQ(clicks.count(), 0);
    QByteArray expected = before;
    // A list has 50 records of 18 bytes, so entry 3 of list 2 is record 50 + 3 = 53, from byte
    // 954. Only these 18 bytes may differ from the file as it was.
    expected.replace(53 * 18, 18, "03 Glass Horns 123");
    EXPECT_EQ(readHomeFile("wsperf.dtn"), expected);

    const GridRow rows[8] = {
        {"01:07 Ram 07", "99", "50/50", "-2", "-5", "300", false, "UNI L", "PureMaj", "C#", "BOTH"},
        {"03:10 Ram3 10", "64", "ALL", "0", "0", "0", true, "POLYP", "USER12", "", "MIDI (off)"},
        {"", "0", "BUS-C", "0", "0", "0", true, "POLYP", "EqTmp1", "C", "LOCAL"},
        {"RC:04 Card 04", "0", "PATCH", "0", "0", "0", true, "POLYP", "EqTmp1", "C", "LOCAL"},
        {"10:02 Rom 02", "0", "BUS-A", "0", "0", "0", true, "POLYP", "EqTmp1", "C", "LOCAL"},
        {"01:00 Ram 00", "0", "BUS-A", "0", "0", "0", true, "POLYP", "EqTmp1", "C", "LOCAL"},
        {"01:00 Ram 00", "0", "BUS-A", "0", "0", "0", true, "POLYP", "EqTmp1", "C", "LOCAL"},
        {"01:00 Ram 00", "0", "BUS-A", "0", "0", "0", true, "POLYP", "EqTmp1", "C", "LOCAL"},
    };
    using F = velmora::f1;
    const auto cell = [&](int row, int column) {
        // A cell that has no item reads as empty text, so a missing item shows up as a failed
        // comparison and not as a crash.
        const QTableWidgetItem* item = main->combp->item(row, column);
        return item ? item->text() : QString();
    };
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        const GridRow& r = rows[k];
        EXPECT_EQ(main->partpatch[k]->text(), r.part);
        EXPECT_EQ(cell(k, F::VolColumn), r.vol);
        EXPECT_EQ(cell(k, F::FxMixColumn), r.fx);
        EXPECT_EQ(cell(k, F::TrnsColumn), r.trns);
        EXPECT_EQ(cell(k, F::DtnColumn), r.dtn);
        EXPECT_EQ(cell(k, F::DelayColumn), r.delay);
        EXPECT_EQ(main->sustain[k]->isChecked(), r.sus);
        EXPECT_EQ(cell(k, F::ModeColumn), r.mode);
        EXPECT_EQ(cell(k, F::ScaleColumn), r.scale);
        EXPECT_EQ(cell(k, F::KeyColumn), r.key);
        EXPECT_EQ(cell(k, F::PlayColumn), r.play);
    }

    // The tables behind the grid: transpose and detune turned negative in place, the effect block
    // decoded for the effects editor (type byte 133: type 3, serial).
    const velmora::VelmoraState& s = velmora::state();
    EXPECT_EQ(s.PartTranspose[0], -2);
    EXPECT_EQ(s.PartDetune[0], -5);
    // The index runs through all lists of 35 patches: patch 10 of list 3 is 2 * 35 + 10 = 80.
    EXPECT_EQ(s.PartPatchIndex[1], 80);
    EXPECT_EQ(s.PerformanceShown, 1);
    EXPECT_EQ(s.UnpackedEffects.EffectBlockLoaded, 0);
    EXPECT_EQ(s.Effects.Effect1Type, 3);
    EXPECT_EQ(s.Effects.EffectRoutingParallel, 0);
    EXPECT_FALSE(forms::isBeingFilled(main));
    EXPECT_TRUE(s.TransferState.pending().empty());
    // These are the two select messages; filling the grid and the lists adds none.
    EXPECT_EQ(synth->received().size(), 2);
}

TEST_F(PerformanceDumpTest, SaveRequestShowsLocationAndNameSendsNothingAndHandsItToTheSaver) {
    fillList(main->comboperf[1], 50, "Old");
    // Values that differ from those in the dump (volume 99 for part 0), so that decoding into the
    // shared tables by mistake would be noticed below.
    velmora::state().PartVolume[0] = 42;
    velmora::state().Effects.Effect1Type = 9;
    velmora::state().PerformanceDumpData = WsDumpBuilder::performance(0, 20)
                                               .name("Strings         ")
                                               .byte(WsDumpBuilder::part(0, 4), 99)
                                               .message();

    // True tells the caller that the dump was accepted and may be saved.
    EXPECT_TRUE(velmora::ShowPerformanceDumpToSave(velmora::state().PerformanceDumpData));

    EXPECT_EQ(main->bnk1->text(), "1");
    EXPECT_EQ(main->pnk1->text(), "20");
    EXPECT_EQ(main->sper->text(), "Strings        ");
    EXPECT_EQ(main->perflab->text(), "");
    // The list keeps its old name at the entry, and no cache file comes into being, since the name
    // belongs to the performance that is still to be saved.
    EXPECT_EQ(entries(main->comboperf[1]).value(20), "20 Old 20");
    EXPECT_FALSE(QFile::exists(homeFile("wsperf.dtn")));
    EXPECT_TRUE(synth->received().isEmpty()) << "saving does not change the synthesizer's performance";
    EXPECT_EQ(velmora::state().PartVolume[0], 42);
    EXPECT_EQ(velmora::state().Effects.Effect1Type, 9);
    EXPECT_EQ(velmora::state().PerformanceShown, 0);
    EXPECT_TRUE(velmora::state().TransferState.pending().empty());
}

} // namespace
