/*
 * Checks how a whole bank of patches or performances is taken in once its message arrives. The
 * bank code picks a list, a block of records in the name cache and, for RAM and card banks, a file
 * of its own; the message is also held in the shared state. A request waiting for the bank is
 * ended, and its own code runs after the listing. The tests let the simulated synthesizer answer a
 * request, or hand a message straight to the receiver with arrive or dispatch, and then compare
 * lists, files, status text and requests.
 */
#include "velmora/midi/wsreceive_fixture.h"

#include "platform/forms/FillingControls.h"
#include "support/common/FullDisk.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/SeamResponders.h"
#include "support/velmora/WsDumpBuilder.h"
#include "velmora/files/NameCacheFile.h"
#include "velmora/midi/BankDumps.h"
#include "velmora/midi/RequestChains.h"
#include "velmora/midi/SysexSender.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>

#include <algorithm>

using namespace velmora;
using wstest::bytes;

namespace {

// Adds to the receive fixture a way to read a list's texts and to fetch a bank from the simulated
// synthesizer.
class BankDumpTest : public wsreceive::ReceiveFixture {
protected:
    QStringList entries(QListWidget* list) {
        QStringList texts;
        for (int row = 0; row < list->count(); ++row)
            texts.append(list->item(row)->text());
        return texts;
    }
    // Asks the simulated synthesizer for a bank as the bank commands do, and handles its answer.
    void requestBank(int request, int bankCode) {
        // This sends the bare message without registering a waiting request, so the bank that
        // comes back belongs to nobody's code. Draining the events lets the answer be handled
        // before the method returns.
        SendSysexMessage(bytes({request}), bytes({bankCode}));
        testsupport::drainEvents();
    }
};

// Records never written are blanks, not zero bytes; this is what the gap before a bank's block
// must look like in the cache.
QByteArray blankRecords(int count) {
    return QByteArray(count * NameCacheRecordLength, ' ');
}

} // namespace

TEST_F(BankDumpTest, APatchBankOfRam3FillsList3TheCacheRecordsAndItsBankFile) {
    connectSynth(2);
    f1& main = openEditor();
    QList<QByteArray> names;
    // The second name is written as two literals because a hex escape takes every hex digit that
    // follows: in one piece, the "c" of "char" would become part of \x7F.
    names << "Sixteen chars ok"
          << QByteArray("Odd\x7F"
                        "char\xFF")
          << "Short";
    const QByteArray bank = wstest::patchBankDump(4, names, 2);
    // This is the only length at which a patch bank is accepted.
    ASSERT_EQ(bank.size(), 29828);
    synth->setReply(bytes({0x1C, 0x04}), bank);
    // A record of another bank is kept where it is.
    writeHomeFile("wspatch.dtn", "00 Ram one        ");

    requestBank(0x1C, 0x04);

    // The request carries channel 2 in the low half of its third byte, 32, and the bank code is
    // followed by a 00.
    EXPECT_EQ(synth->received(), QList<QByteArray>{bytes({0xF0, 0x42, 0x32, 0x28, 0x1C, 0x04, 0x00, 0xF7})});
    const QStringList listed = entries(main.combopatch[3]);
    ASSERT_EQ(listed.size(), 35);
    EXPECT_EQ(listed[0], "00 Sixteen chars ok");
    // Each entry is the number, a blank and all 16 characters, 7F and FF as blanks.
    EXPECT_EQ(listed[1], "01 Odd char        ");
    EXPECT_EQ(listed[2], "02 Short           ");
    EXPECT_EQ(listed[34], "34 Patch 34        ");
    EXPECT_EQ(main.stat[0]->text(), " received...");

    // List 3 starts at record 2 * 35 = 70 counted from 0. Record 0 was there before, the 69 after
    // it are filled with blanks, and the file ends with the bank's last record.
    QByteArray cache = "00 Ram one        " + blankRecords(69);
    for (const QString& entry : listed)
        cache += entry.left(18).toLatin1();
    EXPECT_EQ(readHomeFile("wspatch.dtn"), cache);
    // Records are counted from 1 here, so list 3 has 71 to 105. A record has room for 18
    // characters, the number, a blank and 15 of the name, so the "k" of "ok" is lost in the cache
    // while the list shows it.
    EXPECT_EQ(readNameCacheRecord(NameCacheKind::Patch, 71), "00 Sixteen chars o");
    EXPECT_EQ(readNameCacheRecord(NameCacheKind::Patch, 105), "34 Patch 34       ");
    // The bank file is the message itself, byte for byte.
    EXPECT_EQ(readHomeFile("Patch Bank 3.syx"), bank);
    EXPECT_EQ(state().PatchBankData, bank);
}

TEST_F(BankDumpTest, APerformanceBankOfTheCardFillsList12AndItsRecords) {
    connectSynth();
    f1& main = openEditor();
    const QByteArray bank = wstest::performanceBankDump(3, {"Card Perf"});
    // The only length at which a performance bank is accepted.
    ASSERT_EQ(bank.size(), 18108);
    synth->setReply(bytes({0x1D, 0x03}), bank);
    requestBank(0x1D, 0x03);

    const QStringList listed = entries(main.comboperf[12]);
    ASSERT_EQ(listed.size(), 50);
    EXPECT_EQ(listed[0], "00 Card Perf       ");
    EXPECT_EQ(listed[49], "49 Perf 49         ");
    EXPECT_EQ(main.stat[0]->text(), "Received...");
    const QList<QByteArray> records = readNameCache(NameCacheKind::Performance);
    // Unlike readNameCacheRecord, this list is indexed from 0: the card's block is 11 * 50 = 550
    // to 599, and 549 is the last record of the list before it.
    ASSERT_EQ(records.size(), 600);
    EXPECT_EQ(records[549], blankRecords(1));
    EXPECT_EQ(records[550], "00 Card Perf      ");
    EXPECT_EQ(records[599], "49 Perf 49        ");
    EXPECT_EQ(readHomeFile("Performance Bank RC.syx"), bank);
    EXPECT_EQ(state().PerformanceBankData, bank);
}

// On a full disk with room for 4,096 bytes: the performance name cache (10,800 bytes) keeps the
// names of every bank and the bank's own file what it held. The list shows the bank received all
// the same, and each file's failure is said once however many banks come.
TEST_F(BankDumpTest, AFullDiskKeepsTheCacheAndTheBankFileWholeAndSaysEachOnce) {
    testsupport::ScopedMessageResponder messages;
    connectSynth();
    f1& main = openEditor();
    // All 600 records get different texts, for example "07 Kept 57" and blanks for record 57, so
    // the loss or shift of any bank's names would show.
    QByteArray cache;
    for (int record = 0; record < 600; ++record)
        cache += QStringLiteral("%1 Kept %2")
                     .arg(record % 50, 2, 10, QLatin1Char('0'))
                     .arg(record)
                     .leftJustified(18)
                     .toLatin1();
    ASSERT_EQ(cache.size(), 10800);
    writeHomeFile("wsperf.dtn", cache);
    writeHomeFile("Performance Bank RC.syx", "the bank before");
    synth->setReply(bytes({0x1D, 0x03}), wstest::performanceBankDump(3, {"Card Perf"}));

    {
        // The cache with 10,800 bytes and the bank file with 18,108 are both too big for the room
        // left. The limit ends with this block, before the files are read back.
        const testsupport::FullDisk full(4096);
        requestBank(0x1D, 0x03);
        // The second bank fails in the same way and must add no message.
        requestBank(0x1D, 0x03);
    }

    EXPECT_EQ(entries(main.comboperf[12]).value(0), "00 Card Perf       ");
    EXPECT_EQ(readHomeFile("wsperf.dtn"), cache);
    EXPECT_EQ(readHomeFile("Performance Bank RC.syx"), "the bank before");
    // The cache is written before the bank file, so its message comes first.
    EXPECT_EQ(messages.texts(),
              (QStringList{nameCacheFilePath(NameCacheKind::Performance) + "\nFile could not be written!",
                           homeFile("Performance Bank RC.syx") + "\nFile could not be written!"}));
}

TEST_F(BankDumpTest, ABankOfAnyOtherLengthChangesNothing) {
    // The messages below still end in F7, so nothing but the length tells them from a real bank:
    // 29,826 bytes and F7 make 29,827, one short, and 29,827 bytes, 00 and F7 make 29,829, one too
    // many.
    const QByteArray patchBank = wstest::patchBankDump(4);
    const QByteArray performanceBank = wstest::performanceBankDump(0);
    const struct {
        const char* what;
        QByteArray message;
    } cases[] = {
        {"patch bank one byte short", patchBank.left(29826) + char(0xF7)},
        {"patch bank one byte long", patchBank.left(29827) + char(0x00) + char(0xF7)},
        {"performance bank one byte short", performanceBank.left(18106) + char(0xF7)},
        {"performance bank one byte long", performanceBank.left(18107) + char(0x00) + char(0xF7)},
    };
    connectSynth();
    f1& main = openEditor();
    // Opening the editor writes the wave directory's file; the bank handler writes nothing.
    const QStringList filesBefore = QDir(home.path()).entryList(QDir::Files);
    // These are the lists that the two banks would fill, list 3 for code 4 and list 1 for code 0.
    // With an entry in each, a list that was only cleared is noticed too.
    testsupport::addBankListEntry(main.combopatch[3], "00 Kept");
    testsupport::addBankListEntry(main.comboperf[1], "00 Kept");
    VelmoraState& s = state();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        s.PatchBankData = "held patch bank";
        s.PerformanceBankData = "held performance bank";
        // A request is waiting that any bank could answer. A message of the wrong length must
        // neither end it nor run its code.
        s.TransferState.awaitAnyAnswer(recorded("PreloadNextBank"));
        arrive(c.message);
        EXPECT_EQ(s.PatchBankData, "held patch bank");
        EXPECT_EQ(s.PerformanceBankData, "held performance bank");
        EXPECT_EQ(s.TransferState.pending().size(), 1u);
        EXPECT_EQ(entries(main.combopatch[3]), QStringList{"00 Kept"});
        EXPECT_EQ(entries(main.comboperf[1]), QStringList{"00 Kept"});
        EXPECT_EQ(main.stat[0]->text(), "");
        EXPECT_TRUE(calls.isEmpty());
        EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), filesBefore);
    }
}

TEST_F(BankDumpTest, TheListingIsFollowedByTheAskersOwnCode) {
    // The bank ends the wait it answers as it is handed over, whatever follows (the chain's next
    // step asks its own request); after the listing the asker's code runs, or a bank nobody's code
    // takes is said to be received.
    const struct {
        const char* what;
        // Code that runs when the answer has come; left empty, nobody takes the bank.
        AnswerCall answered;
        QStringList calls;
        // With a save the status stays empty, as the text is then left to the save's own code.
        QString status;
    } cases[] = {
        {"a save", recorded("SavePatchBankFile"), {"SavePatchBankFile"}, ""},
        {"the preload chain's step (the chain over)", PreloadBankArrived, {}, " received..."},
        {"shown as the synthesizer's own", {}, {}, " received..."},
    };
    f1& main = openEditor();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        main.stat[0]->clear();
        main.Progress->show();
        // Asking for the window creates it, so that a window is up which does not belong to the
        // request below.
        velmora::forms().state.get();
        const int asked = state().TransferState.awaitAnyAnswer(c.answered);
        dispatch(wstest::patchBankDump(0));
        EXPECT_EQ(calls, c.calls);
        EXPECT_TRUE(state().TransferState.pending().empty());
        // The id ties the ended request to the one started in this turn, as the list of ended
        // requests keeps those of earlier turns.
        EXPECT_EQ(state().TransferState.ended().back().request.id, asked);
        EXPECT_EQ(state().TransferState.ended().back().how, RequestEnd::Answered);
        EXPECT_EQ(main.stat[0]->text(), c.status);
        EXPECT_EQ(main.combopatch[1]->count(), 35);
        // The request waits under no wait window: the one up is another request's, and it stays
        // with its progress bar.
        EXPECT_FALSE(main.Progress->isHidden());
        EXPECT_TRUE(velmora::forms().state.isLoaded());
        // The next turn has to start without the window.
        velmora::forms().state.unload();
        testsupport::processPendingEvents();
    }
}

// A save whose bank has not come after 8 s of silence runs no more, but still takes its bank when it
// comes late: handed to the save once, and the same bank coming again is the synthesizer's own.
TEST_F(BankDumpTest, ALapsedSaveRunsNoMoreAndItsLateBankIsSavedOnce) {
    connectSynth();
    f1& main = openEditor();
    // The synthesizer gets the request but stays silent, so the request can only lapse.
    synth->answering = false;
    Ask({.functionBytes = bytes({0x1C}), .dataBytes = bytes({0x00}), .answered = recorded("SavePatchBankFile"), .saves = true});
    testsupport::drainEvents();
    ASSERT_EQ(WhatRuns().waiting.size(), 1u);
    // The seconds are ticked by hand, so the test does not wait for real time to pass.
    for (int second = 0; second < RequestSilentSeconds; ++second)
        RequestSilenceTick();
    const RunningRequests lapsed = WhatRuns();
    EXPECT_TRUE(lapsed.idle());
    // The lapsed request no longer counts as running, but it is kept apart so that a late bank can
    // still find it.
    ASSERT_EQ(lapsed.mayStillBeAnswered.size(), 1u);
    EXPECT_EQ(lapsed.mayStillBeAnswered[0].asked, bytes({0x1C, 0x00}));
    EXPECT_EQ(main.stat[0]->text(), "Dump not received");

    const QByteArray bank = wstest::patchBankDump(0);
    arrive(bank);
    // The first bank uses up the lapsed request. For the second none is left, so it is only
    // listed, which puts " received..." in place of "Dump not received".
    arrive(bank);
    EXPECT_EQ(calls, QStringList{"SavePatchBankFile"});
    const RunningRequests after = WhatRuns();
    EXPECT_TRUE(after.idle());
    EXPECT_TRUE(after.mayStillBeAnswered.empty());
    // Only requests that ended with an answer are counted, since a request can end in other ways
    // as well.
    const auto answeredSaves = std::count_if(after.ended.begin(), after.ended.end(), [](const EndedRequest& ended) {
        return ended.request.asked == bytes({0x1C, 0x00}) && ended.how == RequestEnd::Answered;
    });
    EXPECT_EQ(answeredSaves, 1);
    EXPECT_EQ(after.ended.back().answer, bank);
    EXPECT_EQ(main.stat[0]->text(), " received...");
}

TEST_F(BankDumpTest, WhereEachBankGoes) {
    const struct {
        int bankCode;
        WsModel model;
        // The list does not simply follow the code: 0 and 1 give lists 1 and 2, 2 the ROM list 11,
        // 3 the card's list 12, and on the SR the codes from 4 up give the code less one, so 11
        // gives list 10. Empty means that the model has no such bank.
        std::optional<int> list;
        // Empty for the ROM banks, which get no file of their own.
        std::optional<QString> patchFile, performanceFile;
    } cases[] = {
        {0, WsModel::SR, 1, "Patch Bank 1.syx", "Performance Bank 1.syx"},
        {1, WsModel::EX, 2, "Patch Bank 2.syx", "Performance Bank 2.syx"},
        {4, WsModel::AD, 3, "Patch Bank 3.syx", "Performance Bank 3.syx"},
        {3, WsModel::SR, 12, "Patch Bank RC.syx", "Performance Bank RC.syx"},
        {2, WsModel::SR, 11, std::nullopt, std::nullopt},
        {2, WsModel::EX, 11, std::nullopt, std::nullopt},
        {5, WsModel::SR, 4, std::nullopt, std::nullopt},
        {11, WsModel::SR, 10, std::nullopt, std::nullopt},
        {5, WsModel::AD, std::nullopt, std::nullopt, std::nullopt},
        {12, WsModel::SR, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bankCode << " on model " << int(c.model));
        // On the EX code 2 gives list 11 alone; that its patches also appear in list 3 is not part
        // of this answer.
        EXPECT_EQ(bankListOfBankDump(c.bankCode, c.model), c.list);
        EXPECT_EQ(bankFileName(ItemKind::Patch, c.bankCode), c.patchFile);
        EXPECT_EQ(bankFileName(ItemKind::Performance, c.bankCode), c.performanceFile);
    }
}

// No ROM names come with the program: a received ROM bank names its own list and cache block, and
// gets no automatic bank file.
TEST_F(BankDumpTest, ARomBankFillsItsOwnListAndCacheBlockButNoFile) {
    f1& main = openEditor();
    // The directory listing comes sorted by name, so the expected names are sorted as well after
    // the cache file is added.
    QStringList filesAfter = QDir(home.path()).entryList(QDir::Files) << "wsperf.dtn";
    filesAfter.sort();
    state().TransferState.awaitAnyAnswer(PreloadBankArrived);
    dispatch(wstest::performanceBankDump(2));
    // Bank code 2 belongs to list 11, and the bank may not spill into any other list.
    for (int list = 1; list <= 12; ++list)
        EXPECT_EQ(main.comboperf[list]->count(), list == 11 ? 50 : 0) << list;
    EXPECT_EQ(main.comboperf[11]->item(7)->text(), "07 Perf 07         ");
    const QByteArray cache = readHomeFile("wsperf.dtn");
    // List 11 takes records 500 to 549. The file ends there, without blanks for list 12, and the
    // ten lists before it are blank.
    ASSERT_EQ(cache.size(), 550 * 18);
    EXPECT_EQ(cache.left(500 * 18), QByteArray(500 * 18, ' '));
    EXPECT_EQ(cache.mid(507 * 18, 18), "07 Perf 07        ");
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), filesAfter);
    EXPECT_EQ(main.stat[0]->text(), "Received...");
    EXPECT_TRUE(state().TransferState.pending().empty()) << "the chain was over";
}

TEST_F(BankDumpTest, OnTheExTheRomPatchesAlsoFillPatchList3) {
    // The model is set before the bank comes, since it decides whether list 3 is filled too.
    state().SynthModel = 2;
    f1& main = openEditor();
    dispatch(wstest::patchBankDump(2));
    for (int list = 1; list <= 12; ++list)
        EXPECT_EQ(main.combopatch[list]->count(), list == 11 || list == 3 ? 35 : 0) << list;
    EXPECT_EQ(main.combopatch[3]->item(34)->text(), "34 Patch 34        ");
    // The names are also in the cache block of list 11, which starts at record 10 * 35 = 350.
    EXPECT_EQ(readHomeFile("wspatch.dtn").mid(10 * 35 * 18, 18), "00 Patch 00       ");
}

TEST_F(BankDumpTest, WithoutTheMainWindowTheCacheAndFileAreWrittenAndTheWindowStaysClosed) {
    const QByteArray bank = wstest::performanceBankDump(1);
    dispatch(bank);
    // Asking for the window would create it, so the handler has to find out whether it is loaded
    // before it touches a list.
    EXPECT_FALSE(velmora::forms().f1.isLoaded());
    // Bank code 1 is list 2, with records 51 to 100 counted from 1.
    EXPECT_EQ(readNameCacheRecord(NameCacheKind::Performance, 51), "00 Perf 00        ");
    EXPECT_EQ(readNameCacheRecord(NameCacheKind::Performance, 100), "49 Perf 49        ");
    EXPECT_EQ(readHomeFile("Performance Bank 2.syx"), bank);
}

TEST_F(BankDumpTest, FillingAListFromABankSendsNothing) {
    connectSynth();
    f1& main = openEditor();
    testsupport::addBankListEntry(main.combopatch[1], "00 Selected");
    // With an entry selected, refilling the list changes the current row, the moment at which a
    // click could be reported by mistake. The messages are cleared and the signal is connected
    // only afterwards, so that this selection itself does not count.
    main.combopatch[1]->setCurrentRow(0);
    synth->device().clearReceived();
    QList<std::pair<int, int>> clicks;
    QObject::connect(&main, &f1::patchListClicked, [&](int list, int entry) {
        clicks.append({list, entry});
    });
    dispatch(wstest::patchBankDump(0));
    EXPECT_EQ(main.combopatch[1]->count(), 35);
    EXPECT_TRUE(clicks.isEmpty());
    EXPECT_TRUE(synth->device().received().isEmpty());
    // The mark that the window is being filled must be gone again afterwards.
    EXPECT_FALSE(forms::isBeingFilled(&main));
}

TEST_F(BankDumpTest, ACacheThatCannotBeReadIsLeftAsItIsAndReportedOnce) {
    testsupport::ScopedMessageResponder messages;
    connectSynth(2);
    f1& main = openEditor();
    // A folder in the cache's place cannot be read, even by root.
    ASSERT_TRUE(QDir(home.path()).mkpath("wspatch.dtn"));
    const QList<QByteArray> names{"Kept in the list"};
    // Codes 4 and 5 go to two different lists, 3 and 4, but both need the same cache file.
    synth->setReply(bytes({0x1C, 0x04}), wstest::patchBankDump(4, names, 2));
    synth->setReply(bytes({0x1C, 0x05}), wstest::patchBankDump(5, names, 2));

    requestBank(0x1C, 0x04);
    requestBank(0x1C, 0x05);

    // The lists are filled although the cache fails, with the full 16 characters of the name.
    EXPECT_EQ(entries(main.combopatch[3])[0], "00 Kept in the list");
    EXPECT_EQ(entries(main.combopatch[4])[0], "00 Kept in the list");
    EXPECT_TRUE(QFileInfo(homeFile("wspatch.dtn")).isDir());
    // Two banks met the same unreadable cache, yet there is one message. It speaks of reading:
    // without the old records the cache is not written, as that would lose the names of the other
    // banks.
    EXPECT_EQ(messages.texts(), QStringList{nameCacheFilePath(NameCacheKind::Patch) + "\nFile could not be read!"});
}
