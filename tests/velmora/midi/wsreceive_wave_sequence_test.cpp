/*
 * Feeds wave sequence bank dumps to the receiving side and checks where they end up: the wave
 * directory list, the 18-byte records of wswaves.dtn, the automatic .syx copy and the bytes held
 * in state. Bank code and synthesizer model together choose a slot, which gives both a directory
 * position and a cache record; the two drift apart on some models. A receiving case loads the
 * windows it needs, dispatches a message, then reads the results back from windows, state and home
 * folder.
 */
#include "velmora/midi/wsreceive_fixture.h"

#include "platform/forms/FillingControls.h"
#include "support/velmora/WsDumpBuilder.h"
#include "velmora/files/NameCacheFile.h"
#include "velmora/files/WaveDirectoryFile.h"
#include "velmora/midi/WaveSequenceBank.h"
#include "velmora/patch/WaveSelectWindow.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>

using namespace velmora;
using wstest::bytes;

namespace {

class WaveSequenceBankTest : public wsreceive::ReceiveFixture {
protected:
    QList<QByteArray> waveRecords() { return readNameCache(homeFile("wswaves.dtn")); }
};

} // namespace

// The card keeps its record on each model while its directory position moves with the banks before
// it. Slot number 12 gives record 484 + 11 * 32 + 1 = 837, yet the position is 836 on the SR, 612
// on the AD and 580 on the EX.
TEST_F(WaveSequenceBankTest, EachBankOfTheModelHasItsPlaceInTheDirectoryAndTheCache) {
    using Slot = std::optional<WaveSequenceBankSlot>;
    const struct {
        int bankCode;
        WsModel model;
        Slot slot;
        // Counts from 1, where the positions in the slot count from 0. The 0 in the rows without a
        // slot is never compared.
        int firstRecord;
    } cases[] = {
        {0, WsModel::SR, WaveSequenceBankSlot{1, 0, "01", 484}, 485},
        {1, WsModel::EX, WaveSequenceBankSlot{2, 1, "02", 516}, 517},
        {4, WsModel::AD, WaveSequenceBankSlot{3, 4, "03", 548}, 549},
        {3, WsModel::SR, WaveSequenceBankSlot{12, 3, "RC", 836}, 837},
        {3, WsModel::AD, WaveSequenceBankSlot{12, 3, "RC", 612}, 837},
        {3, WsModel::EX, WaveSequenceBankSlot{12, 3, "RC", 580}, 837},
        // The ROM banks have their places too; their names come only from the synthesizer.
        {2, WsModel::SR, WaveSequenceBankSlot{11, 2, "11", 804}, 805},
        {2, WsModel::EX, WaveSequenceBankSlot{11, 2, "11", 548}, 805},
        {5, WsModel::SR, WaveSequenceBankSlot{4, 5, "04", 580}, 581},
        {11, WsModel::SR, WaveSequenceBankSlot{10, 11, "10", 772}, 773},
        // The EX has no RAM 3: its card stands where RAM 3 would. Only the SR has banks 5 .. 11.
        {4, WsModel::EX, std::nullopt, 0},
        {5, WsModel::AD, std::nullopt, 0},
        {12, WsModel::SR, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bankCode << " on model " << int(c.model));
        const Slot slot = waveSequenceBankOfCode(c.bankCode, c.model);
        EXPECT_EQ(slot, c.slot);
        if (slot) {
            EXPECT_EQ(slot->firstRecord(), c.firstRecord);
        }
    }
    // The number in the file name follows the slot, not the code: code 4 is RAM 3. A ROM bank such
    // as code 2 yields no file name.
    EXPECT_EQ(waveSequenceBankFileName(4), "WaveSequence Bank 3.syx");
    EXPECT_EQ(waveSequenceBankFileName(3), "WaveSequence Bank RC.syx");
    EXPECT_EQ(waveSequenceBankFileName(2), std::nullopt);
}

TEST_F(WaveSequenceBankTest, ABankOfRam1IsListedCachedAndKept) {
    f1& main = openEditor();
    QList<QByteArray> names;
    // The literal is split after each hex escape because a following c or e would be read as one
    // more digit of it. 7F and FF turn into blanks in the records, while the kept dump holds them
    // unchanged.
    names << "Sweeper"
          << QByteArray("Ab\x7F"
                        "cd\xFF"
                        "ef");
    const QByteArray bank = wstest::waveSequenceBankDump(0, names);
    ASSERT_EQ(bank.size(), 17576);
    dispatch(bank);

    EXPECT_EQ(main.stat[0]->text(), "WaveSequence Bank 1 Received...");
    const QList<QByteArray> records = waveRecords();
    // The file did not exist: it holds the whole layout, placeholders where nothing was received.
    ASSERT_EQ(records.size(), 868);
    // The bank owns indexes 484 to 515, so 483 and 516 are the neighbours that must keep their
    // placeholders. A record is 18 bytes: 8 for the prefix "S:01:00 ", 8 for the name and two
    // blanks.
    EXPECT_EQ(records[483], "R 515             ");
    EXPECT_EQ(records[516], "S:02:00           ");
    EXPECT_EQ(records[484], "S:01:00 Sweeper   ");
    EXPECT_EQ(records[485], "S:01:01 Ab cd ef  ");
    EXPECT_EQ(records[515], "S:01:31 Seq 31    ");
    EXPECT_EQ(readHomeFile("WaveSequence Bank 1.syx"), bank);
    EXPECT_EQ(state().WaveSequenceBankData, bank);
}

TEST_F(WaveSequenceBankTest, NamesPaddedWith00ShowBlanksWhileTheBanksKeepTheirBytes) {
    // The synthesizer's own names end in 00 bytes; a file from elsewhere may hold any control byte.
    f1& main = openEditor();
    // Has to come before the dispatch: with no directory window loaded, the bank goes to the files
    // alone and there is no list to read.
    velmora::forms().waveselect.get();
    const QList<QByteArray> names{QByteArray("Partial\0", 8), QByteArray("Whi\x01sper\0", 8),
                                  QByteArray("\x1F", 1)};
    const QByteArray sequences = wstest::waveSequenceBankDump(0, names);
    const QByteArray patches = wstest::patchBankDump(1, {QByteArray("Pad\0\0\0\0\0\0\0\0\0\0\0\0\0", 16)});
    dispatch(sequences);
    dispatch(patches);

    QListWidget* directory = velmora::forms().waveselect->wavenames;
    // Entries set by a received bank are 16 characters long, without the two blanks that end a
    // cache record. A name of one control byte leaves the prefix and eight blanks.
    EXPECT_EQ(directory->item(484)->text(), "S:01:00 Partial ");
    EXPECT_EQ(directory->item(485)->text(), "S:01:01 Whi sper");
    EXPECT_EQ(directory->item(486)->text(), "S:01:02         ");
    EXPECT_EQ(main.combopatch[2]->item(0)->text(), "00 Pad             ");
    for (const QString& shown : {directory->item(484)->text(), directory->item(485)->text(),
                                 directory->item(486)->text(), main.combopatch[2]->item(0)->text()})
        for (const QChar c : shown)
            EXPECT_GE(c.unicode(), 0x20) << qPrintable(shown);
    // The cache reads back as shown; the dumps and their automatic files keep every byte.
    EXPECT_EQ(waveRecords().value(484), "S:01:00 Partial   ");
    EXPECT_EQ(readHomeFile("WaveSequence Bank 1.syx"), sequences);
    EXPECT_EQ(readHomeFile("Patch Bank 2.syx"), patches);
    EXPECT_EQ(state().WaveSequenceBankData, sequences);

    // A wave directory cached with 00 bytes (by an earlier run) reads the same.
    QByteArray cached = readHomeFile("wswaves.dtn");
    // Record 484 begins at byte 484 * 18 = 8712. The prefix and "Partial" fill 15 bytes of it, so
    // these three are its padding.
    cached.replace(484 * 18 + 15, 3, QByteArray(3, '\0'));
    writeHomeFile("wswaves.dtn", cached);
    LoadWaveNameList();
    EXPECT_EQ(directory->item(484)->text(), "S:01:00 Partial   ");
}

TEST_F(WaveSequenceBankTest, TheBanksEntriesOfTheWaveDirectoryGiveWayToTheNewOnes) {
    // 484 wave records and 64 sequence records make 548, fewer than the 868 of the whole layout;
    // loading still fills the list to its full length.
    QByteArray file;
    for (int wave = 32; wave < 516; ++wave)
        file += QStringLiteral("R %1 Rom wave").arg(wave, 3, 10, QChar('0')).leftJustified(18).toLatin1();
    for (const char* bank : {"01", "02"})
        for (int sequence = 0; sequence < 32; ++sequence)
            file += QStringLiteral("S:%1:%2 Old       ").arg(bank).arg(sequence, 2, 10, QChar('0')).toLatin1();
    writeHomeFile("wswaves.dtn", file);
    LoadWaveNameList();
    QListWidget* directory = velmora::forms().waveselect->wavenames;
    ASSERT_EQ(directory->count(), 868);

    dispatch(wstest::waveSequenceBankDump(0, {"Sweeper"}));

    EXPECT_EQ(directory->count(), 868);
    // Both edges of the replaced range: 484 and 515 are the bank's first and last entries, 483 and
    // 516 lie just outside it.
    for (int position : {483, 484, 515, 516}) {
        SCOPED_TRACE(position);
        EXPECT_EQ(directory->item(position)->text(), state().WaveNames.entry(position));
    }
    EXPECT_EQ(velmora::forms().waveselect->waveName(483), "R 515 Rom wave    ");
    EXPECT_EQ(velmora::forms().waveselect->waveName(484), "S:01:00 Sweeper ");
    EXPECT_EQ(velmora::forms().waveselect->waveName(515), "S:01:31 Seq 31  ");
    EXPECT_EQ(velmora::forms().waveselect->waveName(516), "S:02:00 Old       ");
    EXPECT_FALSE(forms::isBeingFilled(velmora::forms().waveselect.get()));
}

TEST_F(WaveSequenceBankTest, WithoutTheWaveDirectoryWindowOnlyTheFilesAreWritten) {
    dispatch(wstest::waveSequenceBankDump(1));
    EXPECT_FALSE(velmora::forms().waveselect.isLoaded());
    EXPECT_FALSE(velmora::forms().f1.isLoaded());
    EXPECT_EQ(readNameCache(homeFile("wswaves.dtn")).value(516), "S:02:00 Seq 00    ");
    EXPECT_EQ(readHomeFile("WaveSequence Bank 2.syx"), wstest::waveSequenceBankDump(1));
}

TEST_F(WaveSequenceBankTest, TheCardOfTheADIsWrittenToTheCardRecords) {
    // This model lists the card at position 612, but the cache file keeps its layout, so the names
    // still go to indexes 836 to 867.
    state().SynthModel = 1;
    openEditor();
    dispatch(wstest::waveSequenceBankDump(3));
    const QList<QByteArray> records = waveRecords();
    ASSERT_EQ(records.size(), 868);
    EXPECT_EQ(records[836], "S:RC:00 Seq 00    ");
    EXPECT_EQ(records[867], "S:RC:31 Seq 31    ");
    EXPECT_EQ(velmora::forms().f1->stat[0]->text(), "WaveSequence Card Bank Received...");
}

TEST_F(WaveSequenceBankTest, TheAskersOwnCodeFollowsTheListingAndTheRequestEnds) {
    // The bank ends the wait it answers as it is handed over, whatever follows: the chain's next
    // step asks its own request, and the editor's decode fills it only from the bank it asked for.
    for (const bool asked : {true, false}) {
        SCOPED_TRACE(asked ? "asked" : "shown as the synthesizer's own");
        calls.clear();
        velmora::forms().state.get();
        // An empty AnswerCall is a wait with nothing to run afterwards; the request must end
        // either way.
        const int request = state().TransferState.awaitAnyAnswer(asked ? recorded("asker") : AnswerCall());
        // A ROM bank: listed into the directory and its records without an automatic copy; the
        // transfer goes on all the same.
        dispatch(wstest::waveSequenceBankDump(2));
        EXPECT_EQ(calls, asked ? QStringList{"asker"} : QStringList{});
        EXPECT_TRUE(state().TransferState.pending().empty());
        EXPECT_EQ(state().TransferState.ended().back().request.id, request);
        // The request waits under no wait window: the one up is another request's, and it stays.
        EXPECT_TRUE(velmora::forms().state.isLoaded());
        velmora::forms().state.unload();
    }
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList{"wswaves.dtn"});
}

TEST_F(WaveSequenceBankTest, ABankOfAnyOtherLengthChangesNothing) {
    const QByteArray bank = wstest::waveSequenceBankDump(0);
    // Both messages still end in F7, so the ending cannot tell them from a real bank, only the
    // length can: the first has 17575 bytes, one too few, the second 17577, one too many.
    for (const QByteArray& message :
         {bank.left(17574) + char(0xF7), bank.left(17575) + char(0) + char(0xF7)}) {
        SCOPED_TRACE(message.size());
        state().WaveSequenceBankData = "held";
        state().TransferState.awaitAnyAnswer(recorded("DecodeWaveSequence"));
        dispatch(message);
        EXPECT_EQ(state().WaveSequenceBankData, "held");
        // A message of the wrong length is no answer, so the wait stays open and its call does not
        // run.
        EXPECT_EQ(state().TransferState.pending().size(), 1u);
        EXPECT_TRUE(calls.isEmpty());
        EXPECT_TRUE(QDir(home.path()).entryList(QDir::Files).isEmpty());
    }
}
