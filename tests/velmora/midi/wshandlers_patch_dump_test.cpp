/*
 * Checks what a received patch or performance dump does to the main window, its bank lists and the
 * name-cache files. Each test puts a built dump or the window's texts into the shared state, calls
 * one handler directly and compares controls, lists and file contents byte for byte. Three ways
 * are told apart: a received dump is shown and its name stored, a dump fetched for saving is only
 * shown in part, and a finished write renames the entry of its slot. Several tests also check that
 * the handlers send nothing to the synthesizer.
 */
#include "velmora/midi/wshandlers_fixture.h"

#include "platform/forms/FillingControls.h"
#include "velmora/data/BankMap.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

#include <array>

namespace {

using wshandlers::HandlerFixture;
using wstest::WsDumpBuilder;

class PatchDumpTest : public HandlerFixture {};

// Oscillator A: ROM wave 40 + offset 10; B: ROM wave 40; C: sequence 3 of stored bank 6 (RAM 3);
// D: sequence 5 of the card, which the directory does not list.
WsDumpBuilder fourWavePatch(int countMode) {
    // Positions in the dump are counted per oscillator through osc(k, r), whereas 180 and 184
    // belong to the patch as a whole. Signed bytes are chosen to reach the edges: 0xFE is -2
    // semitones, 0x65 is 101 and reads as -155, and 100 is still positive.
    WsDumpBuilder d = WsDumpBuilder::patch(0, 1);
    const auto osc = [](int k, int r) { return WsDumpBuilder::oscillator(k, r); };
    d.nibble(180, countMode);
    d.word(osc(0, 6), 40).byte(osc(0, 166), 10);
    d.byte(osc(0, 0), 0xFE).byte(osc(0, 2), 0x65).byte(osc(0, 10), 0x32).byte(osc(0, 146), 99);
    d.word(osc(1, 6), 40).byte(osc(1, 10), 0x19).byte(osc(1, 146), 64);
    // The bank of a sequence is stored in two places: nibble 2 at the oscillator's position 4, and
    // one bit per oscillator in nibble 184. Bit 2 belongs to oscillator C and lifts its bank from
    // 2 to 6. Oscillator D has nibble 3 without its bit, which means the card.
    d.word(osc(2, 6), 3).nibble(osc(2, 4), 2).nibble(184, 1 << 2).byte(osc(2, 10), 0xCE).byte(osc(2, 0), 24);
    d.word(osc(3, 6), 5).nibble(osc(3, 4), 3).byte(osc(3, 2), 100);
    return d;
}

// An empty name and index -1 stand for an oscillator the structure does not use: mode 2 uses all
// four, mode 1 the first and third, mode 0 the first alone.
struct PanelCase {
    int countMode;
    std::array<const char*, 4> waves;
    std::array<int, 4> waveIndex;
};

TEST_F(PatchDumpTest, OscillatorPanelShowsWavesLevelsTuningAndSlopesForEachStructure) {
    fillWaveDirectory();
    // The index is the place in the wave directory, whose ROM waves start at number 32: wave 40 +
    // 10 gives 50 - 32 = 18. Behind the 484 ROM waves come banks of 32 sequences, so RAM 3
    // sequence 3 is 484 + 2 * 32 + 3 = 551, and card sequence 5 is 484 + 11 * 32 + 5 = 841, a
    // placeholder entry.
    const PanelCase cases[] = {
        {2, {"R 050 Wave", "R 040 Wave", "S:03:03 Seq", "S:RC:05"}, {18, 8, 551, 841}},
        {1, {"R 050 Wave", "", "S:03:03 Seq", ""}, {18, -1, 551, -1}},
        {0, {"R 050 Wave", "", "", ""}, {18, -1, -1, -1}},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.countMode);
        velmora::state().PatchDumpData = fourWavePatch(c.countMode).message();
        velmora::HandlePatchDump();
        for (int k = 0; k < 4; ++k) {
            // Directory names keep their blanks up to 18 characters, and the cell must show them
            // so; an unused oscillator has an empty text, not 18 blanks.
            const QString wave = *c.waves[k] ? QString(waveRecord(c.waves[k])) : QString();
            EXPECT_EQ(main->waveosc[k]->text(), wave) << k;
            EXPECT_EQ(velmora::state().Osc[k].OscWaveIndex, c.waveIndex[k]) << k;
        }
        // Level, semitone and fine tune as decimal text, the slope divided by 50; every structure
        // shows all four.
        const std::array<const char*, 4> level{"99", "64", "0", "0"};
        const std::array<const char*, 4> semi{"-2", "0", "24", "0"};
        const std::array<const char*, 4> fine{"-155", "0", "0", "100"};
        // The slope bytes are 0x32, 0x19 and 0xCE: 50 / 50 = 1, 25 / 50 = 0.5, and 206 - 256 = -50
        // gives -1.
        const std::array<const char*, 4> slope{"1", "0.5", "-1", "0"};
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(main->osclevel[k]->text(), level[k]) << k;
            EXPECT_EQ(main->oscsemi[k]->text(), semi[k]) << k;
            EXPECT_EQ(main->oscfine[k]->text(), fine[k]) << k;
            EXPECT_EQ(main->oscslope[k]->text(), slope[k]) << k;
        }
        EXPECT_EQ(velmora::state().OscillatorCountMode, c.countMode);
    }
    EXPECT_TRUE(synth->received().isEmpty()); // a received patch sends nothing
}

// The name has 16 characters but only 15 are shown and stored, since an entry of 18 holds two
// digits, a blank and 15 characters of name. The final "s" of "Strings" is lost in the window, the
// list and the file alike.
TEST_F(PatchDumpTest, ShowsTheLocationAndNameAndRewritesItsOwnEntryAndCacheRecord) {
    fillList(main->combopatch[3], 35, "Old");
    const QByteArray before = writeCache("wspatch.dtn", 420);
    QSignalSpy clicks(main, &velmora::f1::patchListClicked);
    // Patch 7 of bank code 4 on the SR is RAM 3: label "3", list 3, record 71 + 7.
    velmora::state().PatchDumpData = WsDumpBuilder::patch(4, 7).name("Deep Pad Strings").message();
    velmora::HandlePatchDump();

    EXPECT_EQ(main->pnkpat->text(), "07");
    EXPECT_EQ(main->bnkpat->text(), "3");
    EXPECT_EQ(main->spat->text(), "Deep Pad String");
    EXPECT_EQ(main->patlab->text(), "3:07 Deep Pad String");
    // Built by the same filler with one item changed, so the comparison covers all 35 entries and
    // also catches a neighbour that was overwritten.
    QListWidget expected;
    fillList(&expected, 35, "Old");
    expected.item(7)->setText("07 Deep Pad String");
    EXPECT_EQ(entries(main->combopatch[3]), entries(&expected)) << "the other entries stay";
    EXPECT_EQ(main->combopatch[3]->currentRow(), 7);
    EXPECT_EQ(clicks.count(), 0) << "selecting the entry from code is no user choice";

    QByteArray cache = before;
    // Records count from 1 in the table and from 0 in the file: record 78 starts at byte 77 * 18.
    cache.replace(77 * 18, 18, "07 Deep Pad String");
    EXPECT_EQ(readHomeFile("wspatch.dtn"), cache);
    EXPECT_FALSE(forms::isBeingFilled(main));
    EXPECT_TRUE(velmora::state().TransferState.pending().empty()) << "the handler asks for nothing";
    EXPECT_TRUE(synth->received().isEmpty());
}

// Where a received item's name goes, per model and bank code: the bank label it shows, and the list
// and name-cache record it rewrites (ROM banks included; none for banks the model lacks, and numbers
// past the bank's end).
struct RenameCase {
    velmora::ItemKind kind;
    velmora::WsModel model;
    int bankCode;
    int number;
    const char* bankLabel; // "?" stays: the model has no bank of that code
    int list;              // 0: no list entry
    int record;            // 0: no record
};

TEST_F(PatchDumpTest, NameGoesOnlyToTheReceivedBanksOwnListAndRecord) {
    using K = velmora::ItemKind;
    using M = velmora::WsModel;
    // A record is (list - 1) * size + number + 1, with 35 patches or 50 performances to a bank:
    // list 12, patch 5 gives 385 + 6 = 391. Label and list are separate matters: code 3 is bank
    // "12", "5" or "4" depending on the model, but list 12 each time. Code 4 on the EX has a label
    // and no list, and performance 50 lies past the last number, 49.
    const RenameCase cases[] = {
        {K::Patch, M::SR, 0, 3, "1", 1, 4},          {K::Patch, M::SR, 1, 0, "2", 2, 36},
        {K::Patch, M::SR, 4, 7, "3", 3, 78},         {K::Patch, M::SR, 3, 5, "12", 12, 391},
        {K::Patch, M::SR, 2, 7, "11", 11, 358},      {K::Patch, M::SR, 7, 1, "6", 6, 177},
        {K::Patch, M::AD, 2, 0, "4", 11, 351},       {K::Patch, M::SR, 13, 2, "?", 0, 0},
        {K::Patch, M::AD, 3, 2, "5", 12, 388},       {K::Patch, M::AD, 4, 2, "3", 3, 73},
        {K::Patch, M::AD, 6, 2, "?", 0, 0},          {K::Patch, M::EX, 3, 2, "4", 12, 388},
        {K::Patch, M::EX, 4, 2, "5", 0, 0},          {K::Performance, M::SR, 1, 3, "2", 2, 54},
        {K::Performance, M::SR, 4, 0, "3", 3, 101},  {K::Performance, M::SR, 3, 49, "12", 12, 600},
        {K::Performance, M::EX, 3, 0, "4", 12, 551}, {K::Performance, M::AD, 2, 3, "4", 11, 504},
        {K::Performance, M::SR, 0, 50, "1", 0, 0},
    };
    for (const RenameCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 model %2 bank %3 number %4")
                         .arg(c.kind == K::Patch ? "patch" : "performance")
                         .arg(int(c.model))
                         .arg(c.bankCode)
                         .arg(c.number)
                         .toStdString());
        const bool patch = c.kind == K::Patch;
        const QString file = patch ? "wspatch.dtn" : "wsperf.dtn";
        // The file is removed for each case, so that its absence afterwards proves that no record
        // was written, and its whole content can be predicted when one was.
        QFile::remove(homeFile(file));
        QListWidget* const* lists = patch ? main->combopatch : main->comboperf;
        testsupport::emptyBankLists();
        // The label is set to "?" beforehand; if the model has no bank of that code, the handler
        // must leave it, and a label left over from the previous case cannot pass for a result.
        QLabel* bank = patch ? main->bnkpat : main->bnk1;
        (patch ? velmora::state().bnkpat : velmora::state().bnk1) = "?";
        velmora::stateChanges().changed(velmora::StateChange::Performance | velmora::StateChange::Patch);
        setModel(c.model);
        if (patch) {
            velmora::state().PatchDumpData =
                WsDumpBuilder::patch(c.bankCode, c.number).name("Name            ").message();
            velmora::HandlePatchDump();
        } else {
            velmora::state().PerformanceDumpData =
                WsDumpBuilder::performance(c.bankCode, c.number).name("Name            ").message();
            velmora::HandlePerformanceDump();
        }

        const QString number = QStringLiteral("%1").arg(c.number, 2, 10, QChar('0'));
        const QByteArray entry = (number + " Name").toLatin1().leftJustified(18, ' ');
        EXPECT_EQ(bank->text(), c.bankLabel);
        // All 12 lists are looked at, so an entry that goes to a second list fails as well. The
        // lists start empty, and patch 7 then becomes the single entry instead of being preceded
        // by blank ones.
        for (int l = 1; l <= 12; ++l)
            EXPECT_EQ(entries(lists[l]),
                      l == c.list ? QStringList{QString::fromLatin1(entry)} : QStringList{})
                << "list " << l;
        if (c.record == 0) {
            EXPECT_FALSE(QFile::exists(homeFile(file)));
        } else {
            // A missing file is made of blank records up to the one written.
            EXPECT_EQ(readHomeFile(file), QByteArray((c.record - 1) * 18, ' ') + entry);
        }
    }
}

// The dump's level of 80 differs from the 42 already held, which shows whether the patch was
// decoded. The list is filled and the cache file is absent, so a rename by mistake would show in
// either.
TEST_F(PatchDumpTest, SaveRequestShowsLocationAndNameAndHandsThePatchToTheSaver) {
    fillList(main->combopatch[1], 35, "Old");
    velmora::state().Osc[0].OscLevel = 42;
    velmora::state().PatchDumpData = WsDumpBuilder::patch(0, 12)
                                         .name("Bells           ")
                                         .byte(WsDumpBuilder::oscillator(0, 146), 80)
                                         .message();

    EXPECT_TRUE(velmora::ShowPatchDumpToSave(velmora::state().PatchDumpData));

    EXPECT_FALSE(forms::isBeingFilled(main));
    EXPECT_EQ(main->spat->text(), "Bells          "); // the saver proposes the name shown
    EXPECT_EQ(main->bnkpat->text(), "1");
    EXPECT_EQ(main->pnkpat->text(), "12");
    EXPECT_EQ(main->patlab->text(), "");
    EXPECT_EQ(entries(main->combopatch[1]).value(12), "12 Old 12");
    EXPECT_FALSE(QFile::exists(homeFile("wspatch.dtn")));
    EXPECT_EQ(velmora::state().Osc[0].OscLevel, 42) << "a patch saved is not decoded";
    EXPECT_EQ(main->osclevel[0]->text(), "42"); // the cell shows the patch held, not the one saved
    EXPECT_TRUE(velmora::state().TransferState.pending().empty()) << "the handler asks for nothing";
}

// After a write the window's own controls say which item changed: bank label, number and name.
struct WrittenCase {
    velmora::ItemKind kind;
    const char* bankLabel;
    const char* number;
    int list;   // 0: none
    int record; // 0: none
};

TEST_F(PatchDumpTest, RenameAfterAWriteTakesTheSlotsBankAndNumberAndTheNameFromTheWindow) {
    using K = velmora::ItemKind;
    setModel(velmora::WsModel::SR);
    // Record 420 is the last one, 385 + 34 + 1. Bank "11" gets no entry after a write, although a
    // dump received from it does. The empty label stands for no bank, and performance 50 is past
    // the end of its bank.
    const WrittenCase cases[] = {
        {K::Patch, "3", "07", 3, 78}, {K::Patch, "12", "34", 12, 420},    {K::Patch, "11", "07", 0, 0},
        {K::Patch, "", "07", 0, 0},   {K::Performance, "2", "03", 2, 54}, {K::Performance, "1", "50", 0, 0},
    };
    for (const WrittenCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.bankLabel, c.number).toStdString());
        const bool patch = c.kind == K::Patch;
        const QString file = patch ? "wspatch.dtn" : "wsperf.dtn";
        QFile::remove(homeFile(file));
        QListWidget* const* lists = patch ? main->combopatch : main->comboperf;
        testsupport::emptyBankLists();
        // The name is put into the state alone, and the slot below carries only kind, bank and
        // number, so "Written" can reach the list and the file in no other way.
        velmora::VelmoraState& s = velmora::state();
        (patch ? s.bnkpat : s.bnk1) = c.bankLabel;
        (patch ? s.pnkpat : s.pnk1) = c.number;
        (patch ? s.spat : s.sper) = "Written";

        velmora::WrittenSlot slot;
        slot.patch = patch;
        // A label that names no bank, such as the empty one, becomes -1, and the rename has to
        // cope with that code.
        slot.bankCode = velmora::bankCodeOfLabel(c.bankLabel, velmora::WsModel::SR).value_or(-1);
        slot.number = QString(c.number).toInt();
        velmora::RenameWrittenEntry(slot);

        const QByteArray entry = QByteArray(c.number) + " Written" + QByteArray(8, ' ');
        // The caption is composed even where no list or record is touched: the empty bank label
        // gives ":07 Written" with its blanks.
        EXPECT_EQ((patch ? main->patlab : main->perflab)->text(), c.bankLabel + QString(":") + entry);
        for (int l = 1; l <= 12; ++l)
            EXPECT_EQ(entries(lists[l]),
                      l == c.list ? QStringList{QString::fromLatin1(entry)} : QStringList{})
                << "list " << l;
        if (c.record == 0)
            EXPECT_FALSE(QFile::exists(homeFile(file)));
        else
            EXPECT_EQ(readHomeFile(file), QByteArray((c.record - 1) * 18, ' ') + entry);
        EXPECT_FALSE(forms::isBeingFilled(main));
    }
    EXPECT_TRUE(synth->received().isEmpty());
}

} // namespace
