#include "velmora/files/CommonDialog.h"
#include "support/velmora/RequestsWaiting.h"
#include "velmora/midi/wschains_fixture.h"

#include "velmora/files/BankFiles.h"
#include "velmora/midi/MidiPorts.h"

#include <QDir>

using namespace velmora;

namespace {

class BankFiles : public wschains::ChainFixture {
protected:
    void SetUp() override {
        ChainFixture::SetUp();
        connectSynth();
        openEditor();
    }
};

} // namespace

TEST_F(BankFiles, ABankAskedForSavingIsOfferedUnderItsOwnNameAndWrittenAsItArrived) {
    struct Case {
        bool patch;
        int bankCode;
        QString proposal;
        QString title;
    };
    const Case cases[] = {
        {true, 0, "Patch Bank 1.syx", "Patch Bank 1.syx in buffer"},
        {true, 1, "Patch Bank 2.syx", "Patch Bank 2.syx in buffer"},
        {true, 4, "Patch Bank 3.syx", "Patch Bank 3.syx in buffer"},
        {true, 3, "Patch Bank RC.syx", "Patch Bank RC.syx in buffer"},
        {false, 0, "Performance Bank 1.syx", "Performance Bank 1. in buffer"},
        {false, 1, "Performance Bank 2.syx", "Performance Bank 2. in buffer"},
        {false, 4, "Performance Bank 3.syx", "Performance Bank 3. in buffer"},
        {false, 3, "Performance Bank RC.syx", "Performance Bank RC in buffer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.proposal.toStdString());
        files.requests.clear();
        const QByteArray bank = c.patch ? wstest::patchBankDump(c.bankCode, {"Kept"})
                                        : wstest::performanceBankDump(c.bankCode, {"Kept"});
        files.queueChoice(homeFile("chosen.syx"));
        state().TransferState.awaitAnyAnswer(SaveArrivedBank, {}, true);
        arrive(bank);

        ASSERT_EQ(files.requests.size(), 1u);
        const forms::FileDialogRequest& save = files.requests[0];
        EXPECT_EQ(save.kind, forms::FileDialogRequest::Save);
        EXPECT_EQ(save.fileName, c.proposal);
        EXPECT_EQ(save.title, c.title);
        EXPECT_EQ(save.defaultExt, "syx");
        EXPECT_EQ(save.filter, c.patch ? "Sysex Patch Bank(*.syx)|*.syx|All files (*.*)|*.*|"
                                       : "Sysex Performance Bank(*.syx)|*.syx|All files (*.*)|*.*|");
        EXPECT_EQ(readHomeFile("chosen.syx"), bank);
        EXPECT_TRUE(state().TransferState.pending().empty());
    }
}

TEST_F(BankFiles, ARomBankKeepsTheNameTheDialogHeld) {
    velmora::programFileDialog().FileName = "earlier.syx";
    files.queueChoice(homeFile("rom.syx"));
    state().TransferState.awaitAnyAnswer(SaveArrivedBank, {}, true);
    const QByteArray bank = wstest::patchBankDump(2);
    arrive(bank);

    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_EQ(files.requests[0].fileName, "earlier.syx");
    EXPECT_EQ(files.requests[0].title, "earlier.syx in buffer");
    EXPECT_EQ(readHomeFile("rom.syx"), bank);
}

TEST_F(BankFiles, CancelWritesNothingAndKeepsTheBankInItsBuffer) {
    files.queueCancel();
    state().TransferState.awaitAnyAnswer(SaveArrivedBank, {}, true);
    const QByteArray bank = wstest::performanceBankDump(1);
    arrive(bank);

    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_EQ(state().PerformanceBankData, bank);
    EXPECT_TRUE(state().TransferState.pending().empty());
    // Only the automatic copy of the bank is there.
    EXPECT_EQ(QDir(home.path()).entryList({"*.syx"}), QStringList{"Performance Bank 2.syx"});
}

// The save of a bank that arrived runs once the input's handling is over, which may be inside the
// event loop of a file dialog the user opened meanwhile: the one program file dialog then opens
// over itself. Each showing holds the synthesizer input off while it is up; once both have closed,
// the input is on again and the next bank asked for saving is taken and saved.
TEST_F(BankFiles, ASaveDialogOpenedOverTheOpenDialogLeavesTheInputOnOnceBothClose) {
    const QByteArray first = wstest::performanceBankDump(1, {"First"});
    std::vector<bool> inputOnWhileUp;
    files.onShown = [&](const forms::FileDialogRequest& request) {
        inputOnWhileUp.push_back(velmora::ports().miins.eventsEnabled());
        if (request.kind == forms::FileDialogRequest::Open) SaveArrivedBank(first);
    };
    files.queueChoice(homeFile("first.syx")); // the save dialog over the open one is answered first
    files.queueCancel();                      // then the open dialog
    EXPECT_FALSE(programFileDialog().ShowOpen());
    files.onShown = {};

    EXPECT_EQ(inputOnWhileUp, (std::vector<bool>{false, false}));
    EXPECT_EQ(readHomeFile("first.syx"), first);
    EXPECT_TRUE(velmora::ports().miins.eventsEnabled());

    files.queueChoice(homeFile("second.syx"));
    state().TransferState.awaitAnyAnswer(SaveArrivedBank, {}, true);
    const QByteArray second = wstest::performanceBankDump(3, {"Second"});
    arrive(second);
    EXPECT_EQ(velmora::ports().miins.queuedCount(), 0);
    EXPECT_TRUE(state().TransferState.pending().empty());
    EXPECT_EQ(readHomeFile("second.syx"), second);
}
