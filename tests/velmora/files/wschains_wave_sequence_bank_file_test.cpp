/*
 * Checks what happens when a wave sequence bank arrives while the editor waits for one to save.
 * Each test queues the user's answer to the save dialog, registers SaveArrivedBank as the pending
 * handler and lets a bank arrive. It then compares the dialog request, the files on disk and the
 * pending state.
 */
#include "velmora/files/CommonDialog.h"
#include "velmora/files/BankFiles.h"
#include "support/velmora/RequestsWaiting.h"
#include "velmora/midi/wschains_fixture.h"

#include "support/velmora/WaveSequenceBankBuilder.h"

#include <QDir>

using namespace velmora;

namespace {

class WaveSequenceBankFile : public wschains::ChainFixture {
protected:
    void SetUp() override {
        ChainFixture::SetUp();
        connectSynth();
        openEditor();
    }
};

} // namespace

TEST_F(WaveSequenceBankFile, ABankAskedForSavingIsOfferedUnderItsOwnNameAndWrittenAsItArrived) {
    struct Case {
        int bankCode;
        QString proposal;
        QString title;
    };
    // The code in the dump does not follow the bank number: code 4 is offered as Bank 3 and code 3
    // as RC. Code 2, the ROM bank, has its own test below.
    const Case cases[] = {
        {0, "WaveSequence Bank 1.syx", "WaveSequence Bank 1 in buffer"},
        {1, "WaveSequence Bank 2.syx", "WaveSequence Bank 2 in buffer"},
        {4, "WaveSequence Bank 3.syx", "WaveSequence Bank 3 in buffer"},
        {3, "WaveSequence Bank RC.syx", "WaveSequence Bank R in buffer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.proposal.toStdString());
        // Requests pile up over the loop, so without this requests[0] would still be the first
        // case's dialog.
        files.requests.clear();
        const QByteArray bank = wstest::WaveSequenceBankBuilder(c.bankCode, {"Kept"}).chain(3, 7, {{}, {}}).message();
        // Queued before the bank arrives, because the dialog asks for its answer during arrive().
        files.queueChoice(homeFile("chosen.syx"));
        state().TransferState.awaitAnyAnswer(SaveArrivedBank, {}, true);
        arrive(bank);

        ASSERT_EQ(files.requests.size(), 1u);
        const forms::FileDialogRequest& save = files.requests[0];
        EXPECT_EQ(save.kind, forms::FileDialogRequest::Save);
        EXPECT_EQ(save.fileName, c.proposal);
        EXPECT_EQ(save.title, c.title);
        EXPECT_EQ(save.defaultExt, "syx");
        EXPECT_EQ(save.filter, "Sysex WaveSequence Bank(*.syx)|*.syx|All files (*.*)|*.*|");
        EXPECT_EQ(readHomeFile("chosen.syx"), bank);
        EXPECT_TRUE(state().TransferState.pending().empty());
    }
}

TEST_F(WaveSequenceBankFile, ARomBankKeepsTheNameTheDialogHeldAndCancelWritesNothing) {
    // A ROM bank proposes no name, so this earlier one must show up in both the file name and the
    // title.
    velmora::programFileDialog().FileName = "earlier.syx";
    files.queueCancel();
    state().TransferState.awaitAnyAnswer(SaveArrivedBank, {}, true);
    const QByteArray bank = wstest::waveSequenceBankDump(2);
    arrive(bank);

    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_EQ(files.requests[0].fileName, "earlier.syx");
    EXPECT_EQ(files.requests[0].title, "earlier.syx in buffer");
    EXPECT_EQ(state().WaveSequenceBankData, bank);
    EXPECT_TRUE(state().TransferState.pending().empty());
    // A ROM bank keeps no automatic copy, and the dialog was cancelled.
    EXPECT_TRUE(QDir(home.path()).entryList({"*.syx"}).isEmpty());
}
