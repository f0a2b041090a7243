/*
 * Drives the dialog that copies a wave sequence to another slot, from the editor's Copy button
 * through the destination list to the messages sent. The editor supplies the source and the chosen
 * row the destination. A copy then renames the destination in the wave directory, in its file
 * record and in the windows that show it, and moves the oscillator to the new slot. The SR is also
 * sent a command for the copy, while the other models get a window with instructions. The steps
 * depend on their order: directory file, editor, destination, copy.
 */
#include "velmora/patch/wspatch_sequence_tools_fixture.h"

#include "support/common/CaptionCheck.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/PictureChecks.h"
#include "velmora/data/WaveDirectory.h"
#include "velmora/files/WaveDirectoryFile.h"
#include "velmora/librarian/SmallDialogs.h"
#include "velmora/patch/CopyWaveSequenceWindow.h"
#include "velmora/patch/EnvelopeGraphWindow.h"
#include "velmora/patch/OscillatorPanel.h"
#include "velmora/patch/OscillatorWindow.h"

using namespace velmora;
using wspatch::hex;

namespace {

// Both texts are compared with the window's character by character, runs of blanks and spelling
// included, so a change on either side needs the same change on the other.
const QString AdText =
    "          Wave Squence Editor - A/D Mode                Please execute 'Copy Wave Sequence' on WS A/D";
const QString ExText = "          Wave Squence Editor - KB/EX Mode                Please execute 'Copy Wave "
                       "Sequence' on WS KB/EX";

class CopyWaveSequenceTest : public wspatch::SequenceToolsFixture {
protected:
    // The directory file holds `entry` as the name of directory position `position` before the
    // program reads it.
    void nameInDirectory(int position, const QByteArray& entry) {
        // The position is turned into a record by the SR's layout, and the other records are
        // placeholders. A failed ASSERT leaves this helper but not the test that called it, which
        // would go on without the file.
        const auto record = waveRecordOfPosition(position, WsModel::SR);
        ASSERT_TRUE(record);
        writeHomeFile(WaveDirectoryFileName,
                      waveDirectoryFileWith(placeholderWaveDirectoryFile(), *record, {entry}));
    }

    QByteArray directoryRecord(int record) {
        // Records count from 1: record 524 starts at byte 523 * 18 = 9414. The file is read again
        // on each call, so this shows its present content.
        return readHomeFile(WaveDirectoryFileName).mid((record - 1) * 18, 18);
    }

    // The editor on bank 1's sequence 5, "Sweep 1", of one step.
    waveseq& openSweep1() {
        nameInDirectory(484 + 5, "S:01:05 Sweep 1   ");
        wstest::WaveSequenceBankBuilder bank(0,
                                             {"Seq 00", "Seq 01", "Seq 02", "Seq 03", "Seq 04", "Sweep 1"});
        bank.header(5, {20, 0, 0, 0, 0, 0, 0});
        bank.step(20, {0, 100, 0, 0, 24, 24, 99});
        return openEditor(bank.message(), 484 + 5);
    }

    // "Copy" clicked in the editor, destination `index` chosen from the list.
    cws& chooseDestination(waveseq& editor, int index) {
        // The list stays hidden until cox is clicked and hides again once a row is taken. The
        // reference returned is good only while the window is loaded; a finished copy or a cancel
        // unloads it.
        QTest::mouseClick(editor.ccm, Qt::LeftButton);
        cws& window = *velmora::forms().cws.get();
        QTest::mouseClick(window.cox, Qt::LeftButton);
        EXPECT_TRUE(window.cxv->isVisible());
        EXPECT_TRUE(testsupport::clickListRow(window.cxv, index));
        EXPECT_FALSE(window.cxv->isVisible());
        return window;
    }
};

TEST_F(CopyWaveSequenceTest, AKeyThatMovesTheDestinationListChoosesAndClosesIt) {
    waveseq& editor = openSweep1();
    cws& window = chooseDestination(editor, 3);
    ASSERT_EQ(window.cox->text(), window.cxv->item(3)->text());
    // sent() hands over the messages recorded so far and empties the record, so the last check
    // sees just what follows from here.
    sent();

    QTest::mouseClick(window.cox, Qt::LeftButton);
    ASSERT_TRUE(window.cxv->isVisible());
    window.cxv->setFocus();
    // No Enter follows: moving the current row is itself the choice, so a single press takes row 4
    // and closes the list.
    QTest::keyClick(window.cxv, Qt::Key_Down);
    EXPECT_EQ(window.cox->text(), window.cxv->item(4)->text());
    EXPECT_FALSE(window.cxv->isVisible());
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(CopyWaveSequenceTest, BankOneNumberFiveToS0207OnTheSrSendsTheFiveMessagesAndNamesTheSlot) {
    waveseq& editor = openSweep1();

    QTest::mouseClick(editor.ccm, Qt::LeftButton);
    cws& window = *velmora::forms().cws.get();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.Pa1->text(), "    Copy Sequence from        :      to  : ");
    EXPECT_EQ(window.cpy1->text(), "1");
    EXPECT_EQ(window.cpy2->text(), "5");
    // Four banks of 32 on the SR: RAM 1 to 3 and the card. The ROM banks stand between RAM 3 and
    // the card in the directory but are not offered, so row 96 is position 836 and not 484 + 96 =
    // 580.
    ASSERT_EQ(window.cxv->count(), 128);
    EXPECT_EQ(window.cxv->item(0)->text(), state().WaveNames.entry(484));
    EXPECT_EQ(window.cxv->item(96)->text(), state().WaveNames.entry(836));
    EXPECT_EQ(window.cox->text(), window.cxv->item(0)->text());
    testsupport::expectPicture(&window, wspatch::screenshotFolder() + "/cws.png",
                               {"Copy Sequence from", "S:01:00 Seq 00"});
    EXPECT_EQ(testsupport::cutOrCoveredTexts(&window), QStringList{});

    QTest::mouseClick(window.cox, Qt::LeftButton);
    // Row 39 is number 7 of the second bank. Rows and directory run in step up to the end of RAM
    // 3, so its position is 484 + 39 = 523.
    ASSERT_TRUE(testsupport::clickListRow(window.cxv, 32 + 7));
    EXPECT_EQ(window.cox->text().left(8), "S:02:07 ");
    QTest::mouseClick(window.opy, Qt::LeftButton);
    // The two bytes after 41 or 43 are the parameter, low seven bits first: 69 01 is 105 + 128 =
    // 233. In order come the source number's bank "+0", the source number "+5", the destination
    // bank "+1", the destination number "+07" in two digits, and last the command 476 with "+1",
    // which must follow the four that describe the copy.
    EXPECT_EQ(sent(), (QList<QByteArray>{hex("F04230284130012B3000F7"), hex("F0423028412F012B3500F7"),
                                         hex("F04230284169012B3100F7"), hex("F0423028416A012B303700F7"),
                                         hex("F0423028435C032B3100F7")}));
    const QString copied = "S:02:07 Sweep 1  ";
    EXPECT_EQ(state().WaveNames.entry(484 + 39), copied);
    EXPECT_EQ(state().Osc[0].OscWaveIndex, 484 + 39);
    EXPECT_EQ(velmora::forms().f1->waveosc[0]->text(), copied);
    EXPECT_EQ(editor.windowTitle(), " Wave Sequence: " + copied);
    // The name is 17 characters long and the record 18, hence the added blank. Record 524 goes
    // with position 523.
    EXPECT_EQ(directoryRecord(484 + 39 + 1), copied.toLatin1() + " ");
    EXPECT_FALSE(velmora::forms().cws.isLoaded());
}

// The synthesizer sends its RAM 2 bank while the copy is open: the destinations and the one chosen
// read as the bank names them, and the copy still goes to the slot chosen, named after the source.
TEST_F(CopyWaveSequenceTest, ABankArrivingWhileTheCopyIsOpenRenamesTheDestinationsShown) {
    waveseq& editor = openSweep1();
    cws& window = chooseDestination(editor, 32 + 7);
    wstest::WaveSequenceBankBuilder ram2(1, {"New 0", "New 1", "New 2", "New 3", "New 4", "New 5", "New 6",
                                             "Brass 7"});
    // Bank code 1 covers rows 32 to 63, so row 39 takes the name of the bank's eighth sequence,
    // "Brass 7". The chosen row must survive the renaming of the rows around it.
    velmora::DispatchSysex(ram2.message());
    ASSERT_TRUE(window.isVisible());
    const QString renamed = state().WaveNames.entry(484 + 39);
    ASSERT_TRUE(renamed.startsWith("S:02:07 Brass 7")) << renamed.toStdString();
    EXPECT_EQ(window.cxv->item(32)->text(), state().WaveNames.entry(484 + 32));
    EXPECT_EQ(window.cxv->item(39)->text(), renamed);
    EXPECT_EQ(window.cxv->currentRow(), 39);
    EXPECT_EQ(window.cox->text(), renamed);
    EXPECT_EQ(window.cpy1->text(), "1");
    EXPECT_EQ(window.cpy2->text(), "5");

    sent();
    QTest::mouseClick(window.opy, Qt::LeftButton);
    EXPECT_EQ(sent(), (QList<QByteArray>{hex("F04230284130012B3000F7"), hex("F0423028412F012B3500F7"),
                                         hex("F04230284169012B3100F7"), hex("F0423028416A012B303700F7"),
                                         hex("F0423028435C032B3100F7")}));
    // "Brass 7" gives way to the source's name: the arriving bank changes what the dialog shows,
    // not what it copies.
    EXPECT_EQ(state().WaveNames.entry(484 + 39), "S:02:07 Sweep 1  ");
}

// The copy makes the oscillator play the new slot: the windows open on that oscillator name it, and
// the directory selects it, at once, not only when they are next activated.
TEST_F(CopyWaveSequenceTest, TheOscillatorAndEnvelopeWindowsOpenBesideNameTheSlotCopiedTo) {
    waveseq& editor = openSweep1();
    // Both windows are opened before the copy and already show the old name, so the copy itself
    // has to refresh them.
    QTest::mouseClick(velmora::forms().f1->oscillators->patchcom, Qt::LeftButton); // "Edit Patch"
    ASSERT_TRUE(velmora::forms().oscil1.isLoaded());
    oscil1& oscillator = *velmora::forms().oscil1.get();
    QTest::mouseClick(oscillator.Picture2, Qt::LeftButton);
    ASSERT_TRUE(velmora::forms().env.isLoaded());
    env& envelopes = *velmora::forms().env.get();
    const QString source = "S:01:05 Sweep 1   ";
    ASSERT_EQ(oscillator.windowTitle(), "Osc 1 - " + source);
    ASSERT_EQ(envelopes.en1[0]->caption, source);

    cws& window = chooseDestination(editor, 32 + 7);
    QTest::mouseClick(window.opy, Qt::LeftButton);
    const QString copied = "S:02:07 Sweep 1  ";
    EXPECT_EQ(oscillator.windowTitle(), "Osc 1 - " + copied);
    EXPECT_EQ(envelopes.en1[0]->caption, copied);
    const QListWidget* directory = velmora::forms().waveselect->wavenames;
    ASSERT_EQ(directory->selectedItems().size(), 1);
    EXPECT_EQ(directory->row(directory->selectedItems().first()), 484 + 39);
    EXPECT_EQ(directory->selectedItems().first()->text(), copied);
}

// Only a left click chooses the destination: a right or middle press on another entry leaves the
// one shown in the box highlighted, and the copy goes there.
TEST_F(CopyWaveSequenceTest, ARightOrMiddlePressInTheListLeavesTheDestinationShownAndCopiedTo) {
    wstest::WaveSequenceBankBuilder bank(0);
    bank.header(5, {20, 0, 0, 0, 0, 0, 0});
    bank.step(20, {0, 100, 0, 0, 24, 24, 99});
    waveseq& editor = openEditor(bank.message(), 484 + 5);
    cws& window = chooseDestination(editor, 32 + 7);
    QTest::mouseClick(window.cox, Qt::LeftButton);
    ASSERT_TRUE(window.cxv->isVisible());
    // Row 50 is number 18 of RAM 2 and row 60 is number 28, so a press that did choose would show
    // as "+18" or "+28" in the fourth message.
    for (const auto& [button, row] : {std::pair{Qt::RightButton, 50}, std::pair{Qt::MiddleButton, 60}}) {
        // The row is scrolled into view first, because its rectangle is in viewport coordinates
        // and a click outside the viewport would reach no entry.
        window.cxv->scrollToItem(window.cxv->item(row));
        QTest::mouseClick(window.cxv->viewport(), button, {},
                          window.cxv->visualItemRect(window.cxv->item(row)).center());
    }
    EXPECT_EQ(window.cox->text().left(8), "S:02:07 ");
    EXPECT_EQ(window.cxv->currentRow(), 32 + 7);
    QTest::mouseClick(window.opy, Qt::LeftButton);
    EXPECT_EQ(sent(), (QList<QByteArray>{hex("F04230284130012B3000F7"), hex("F0423028412F012B3500F7"),
                                         hex("F04230284169012B3100F7"), hex("F0423028416A012B303700F7"),
                                         hex("F0423028435C032B3100F7")}));
}

// A row's bank depends on the model's own list. Row 64 is RAM 3 on the SR, code 4, but the card on
// the EX, code 3, because the EX offers three banks of 32. Record is position plus one except for
// the A/D and EX cards, where positions 612 and 580 both go with record 837.
TEST_F(CopyWaveSequenceTest, EachModelSendsItsDestinationAndWritesItsRecord) {
    const struct {
        const char* name;
        WsModel model;
        int listCount;
        int index;
        const char* bankMessage;   // 233
        const char* numberMessage; // 234
        bool command;              // 476 on the SR, the instruction otherwise
        QString instruction;
        int position;
        int record;
        const char* prefix;
        const char* source; // the sequence's name as its bank, received when the editor opened, names it
    } cases[] = {
        {"SR card 05", WsModel::SR, 128, 101, "+3", "+05", true, QString(), 841, 842, "S:RC:05 ",
         "Seq 09   "},
        {"SR RAM 3", WsModel::SR, 128, 64, "+4", "+00", true, QString(), 548, 549, "S:03:00 ", "Seq 09   "},
        {"A/D card 00", WsModel::AD, 128, 96, "+3", "+00", false, AdText, 612, 837, "S:RC:00 ", "Seq 09   "},
        {"EX card 00", WsModel::EX, 96, 64, "+3", "+00", false, ExText, 580, 837, "S:RC:00 ", "Seq 09   "},
        {"EX RAM 1", WsModel::EX, 96, 3, "+0", "+03", false, ExText, 487, 488, "S:01:03 ", "Seq 09   "},
    };
    nameInDirectory(wspatch::Ram2Sequence9, "S:02:09 Sweep 1   ");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        waveseq& editor = openEditor(wspatch::threeStepBank().message(), wspatch::Ram2Sequence9, c.model);
        cws& window = chooseDestination(editor, c.index);
        EXPECT_EQ(window.cxv->count(), c.listCount);
        QTest::mouseClick(window.opy, Qt::LeftButton);
        // The source is number 9 of RAM 2 in each round, so the first two messages stay the same;
        // the destination varies, and so does whether the command follows.
        QList<QByteArray> expected{wspatch::change("413001", "+1"), wspatch::change("412F01", "+9"),
                                   wspatch::change("416901", c.bankMessage),
                                   wspatch::change("416A01", c.numberMessage)};
        if (c.command) expected << wspatch::change("435C03", "+1");
        EXPECT_EQ(sent(), expected);
        EXPECT_EQ(velmora::forms().adex.isLoaded(), !c.command);
        if (!c.command) {
            EXPECT_EQ(velmora::forms().adex->Padex->text(), c.instruction);
        }
        const QString copied = QString(c.prefix) + c.source;
        EXPECT_EQ(state().WaveNames.entry(c.position), copied);
        EXPECT_EQ(directoryRecord(c.record), copied.toLatin1() + " ");
        EXPECT_EQ(editor.windowTitle(), " Wave Sequence: " + copied);
        // Without this the next round would find the instruction window still loaded, which would
        // upset the check for it on the SR, and an editor opened for the previous model.
        velmora::forms().adex.unload();
        velmora::forms().waveseq.unload();
    }
}

// The directory file names sequence 9 of RAM 2 "Sweep 1"; the synthesizer's bank, asked for when the
// editor opens, names it "Seq 09". The editor's caption names the sequence as the bank does, and a
// copy of it is listed under that name, the name the synthesizer copies with it.
TEST_F(CopyWaveSequenceTest, TheEditorAndTheCopyNameTheSequenceAsItsBankDoes) {
    nameInDirectory(wspatch::Ram2Sequence9, "S:02:09 Sweep 1   ");
    waveseq& editor = openEditor(wspatch::threeStepBank().message());
    ASSERT_EQ(state().WaveNames.entry(wspatch::Ram2Sequence9).left(14), "S:02:09 Seq 09");
    EXPECT_EQ(editor.windowTitle(), " Wave Sequence: " + state().WaveNames.entry(wspatch::Ram2Sequence9));
    // Source and destination lie in the same bank here: number 7 takes the name of number 9 and
    // keeps its own prefix.
    cws& window = chooseDestination(editor, 32 + 7);
    QTest::mouseClick(window.opy, Qt::LeftButton);
    const QString copied = "S:02:07 Seq 09   ";
    EXPECT_EQ(state().WaveNames.entry(484 + 39), copied);
    EXPECT_EQ(directoryRecord(484 + 39 + 1), copied.toLatin1() + " ");
    EXPECT_EQ(editor.windowTitle(), " Wave Sequence: " + copied);
}

TEST_F(CopyWaveSequenceTest, CancelAndAnotherWindowCloseItWithoutSending) {
    waveseq& editor = openEditor(wspatch::threeStepBank().message());
    cws& window = chooseDestination(editor, 5);
    QTest::mouseClick(window.cpy, Qt::LeftButton);
    // Events are processed until the window is gone, so the dialog opened next is a new one and
    // not the cancelled one.
    EXPECT_TRUE(testsupport::processEventsUntil([] { return !velmora::forms().cws.isLoaded(); }));

    chooseDestination(editor, 5);
    ASSERT_TRUE(testsupport::activateAndWait(&editor));
    EXPECT_TRUE(testsupport::processEventsUntil([] { return !velmora::forms().cws.isLoaded(); }));
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(state().Osc[0].OscWaveIndex, wspatch::Ram2Sequence9);
}

} // namespace
