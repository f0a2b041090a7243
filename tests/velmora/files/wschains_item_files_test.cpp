#include "velmora/midi/MidiPorts.h"
#include "velmora/files/BankFiles.h"
#include "support/velmora/RequestsWaiting.h"
#include "velmora/midi/wschains_fixture.h"

#include "velmora/data/BankMap.h"
#include "velmora/files/ItemFiles.h"
#include "velmora/procedures/ItemTransfers.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>

using namespace velmora;
using wschains::hexBytes;
using wstest::WsDumpBuilder;

namespace {

// A patch or a performance, with everything the tests of its files need.
struct ItemCase {
    const char* what;
    bool patch;
    void (*requestForSave)();
    void (*load)();
    QByteArray storedDump; // as the synthesizer on channel 2 sends it from RAM 2, number 7
    QByteArray request;
    QString saveTitle;
    QString filter;
    QString extension;
    QString openTitle;
    qsizetype length;
};

QByteArray withChannel(QByteArray message, int channel) {
    message[2] = char(0x30 + channel);
    return message;
}

const ItemCase Patch{"patch",
                     true,
                     RequestPatchForSave,
                     LoadPatchFile,
                     WsDumpBuilder::patch(1, 7, 2).name("Bright Pad 1234X").message(),
                     hexBytes("F0 42 32 28 10 01 07 00 F7"),
                     "Save Single Patch - Bright Pad 1234",
                     "Patch (*.wph)|*.wph|Sysex (*.syx)|*.syx|All files (*.*)|*.*|",
                     "wph",
                     "Single Patch File",
                     861};
const ItemCase Performance{"performance",
                           false,
                           RequestPerformanceForSave,
                           LoadPerformanceFile,
                           WsDumpBuilder::performance(1, 7, 2).name("Warm Strings 12Z").message(),
                           hexBytes("F0 42 32 28 19 01 07 00 F7"),
                           "Save Performance - Warm Strings 12",
                           "Performance (*.wpr)|*.wpr|Sysex (*.syx)|*.syx|All files (*.*)|*.*|",
                           "wpr",
                           "Single Performance File",
                           371};

class ItemFiles : public wschains::ChainFixture {
protected:
    void SetUp() override {
        ChainFixture::SetUp();
        connectSynth(2);
        main = &openEditor();
    }
    // The main window shows item `number` of the bank labelled `bank`: the labels, and the place
    // they show (none where they name no bank or number).
    void showItem(bool patch, const QString& bank, const QString& number) {
        (patch ? state().bnkpat : state().bnk1) = bank;
        (patch ? state().pnkpat : state().pnk1) = number;
        bool numberRead = false;
        const int item = number.toInt(&numberRead);
        const auto bankCode = bankCodeOfLabel(bank, static_cast<WsModel>(state().SynthModel));
        (patch ? state().PatchPlace : state().PerformancePlace) =
            bankCode && numberRead ? std::optional<ItemPlace>(ItemPlace{*bankCode, item}) : std::nullopt;
        velmora::stateChanges().changed(patch ? velmora::StateChange::Patch : velmora::StateChange::Performance);
    }
    QByteArray& buffer(bool patch) { return patch ? state().PatchDumpData : state().PerformanceDumpData; }
    static bool itemSaveTimerRunning() { return requestSilenceTimer().isActive(); }
    // The seconds of silence after which a dump request lapses.
    static void silenceRunsOut() {
        for (int second = 0; second < RequestSilentSeconds; ++second)
            RequestSilenceTick();
    }
    f1* main = nullptr;
};

void PrintTo(const ItemCase& item, std::ostream* out) {
    *out << item.what;
}

class ItemFileKinds : public ItemFiles, public ::testing::WithParamInterface<ItemCase> {};

} // namespace

TEST_P(ItemFileKinds, SavedUnderSaveByteForByteAndLoadedBackWithTheCurrentChannel) {
    const ItemCase& item = GetParam();
    synth->setReply(item.request.mid(4, 3), item.storedDump);
    showItem(item.patch, "2", "07");
    const QString path = homeFile(QStringLiteral("kept.") + item.extension);
    files.queueChoice(path);

    item.requestForSave();
    EXPECT_TRUE(testsupport::aSaveWaits());
    EXPECT_TRUE(itemSaveTimerRunning());
    EXPECT_EQ(requestSilenceTimer().interval(), 1000); // it ticks until a silence lets it lapse
    ASSERT_TRUE(testsupport::processEventsUntil([&] { return QFile::exists(path); }));

    EXPECT_EQ(takeReceived(), QList<QByteArray>{item.request});
    EXPECT_EQ(readHomeFile(QStringLiteral("kept.") + item.extension), item.storedDump);
    EXPECT_EQ(item.storedDump.size(), item.length);
    ASSERT_EQ(files.requests.size(), 1u);
    const forms::FileDialogRequest& save = files.requests[0];
    EXPECT_EQ(save.kind, forms::FileDialogRequest::Save);
    EXPECT_EQ(save.title, item.saveTitle);
    EXPECT_EQ(save.filter, item.filter);
    EXPECT_EQ(save.defaultExt, item.extension);
    EXPECT_EQ(save.fileName, "");
    EXPECT_EQ(save.filterPattern, "*." + item.extension);
    EXPECT_EQ(save.flags & 4098, 4098);
    EXPECT_TRUE(state().TransferState.pending().empty());
    EXPECT_FALSE(itemSaveTimerRunning());
    // Saving shows where the item came from but lists nothing.
    EXPECT_EQ((item.patch ? main->combopatch : main->comboperf)[2]->count(), 0);

    // Back into a synthesizer now on global channel 5.
    main->ChangeGlb(5);
    buffer(item.patch).clear();
    files.queueChoice(path);
    item.load();

    const QByteArray onChannel5 = withChannel(item.storedDump, 5);
    ASSERT_TRUE(testsupport::processEventsUntil([&] { return !synth->received().isEmpty(); }));
    EXPECT_EQ(takeReceived(), QList<QByteArray>{onChannel5});
    EXPECT_EQ(velmora::ports().moutc.lastSysex(), onChannel5 + char(0x7F));
    EXPECT_EQ(buffer(item.patch), onChannel5);
    EXPECT_TRUE(state().TransferState.pending().empty());
    EXPECT_EQ((item.patch ? main->spat : main->sper)->text(),
              item.patch ? "Bright Pad 1234" : "Warm Strings 12");
    ASSERT_EQ(files.requests.size(), 2u);
    const forms::FileDialogRequest& open = files.requests[1];
    EXPECT_EQ(open.kind, forms::FileDialogRequest::Open);
    EXPECT_EQ(open.title, item.openTitle);
    EXPECT_EQ(open.filter, item.filter);
    EXPECT_EQ(open.fileName, "");
    EXPECT_EQ(open.filterPattern, "*." + item.extension);
    EXPECT_EQ(open.flags, 4096);
    EXPECT_EQ(QDir(open.initialDir).canonicalPath(), QDir(home.path()).canonicalPath());
    EXPECT_TRUE(messages.requests.empty());
}

TEST_P(ItemFileKinds, AFileOfAnotherLengthIsRefusedWithItsSizeAndChangesNothing) {
    const ItemCase& item = GetParam();
    for (const qsizetype length : {item.length - 1, item.length + 1, qsizetype(0)}) {
        SCOPED_TRACE(length);
        const QString path = homeFile("odd.syx");
        QByteArray content = item.storedDump.left(length);
        while (content.size() < length)
            content.append(char(0xF7));
        writeHomeFile("odd.syx", content);
        buffer(item.patch) = "held before";
        messages.requests.clear();
        files.queueChoice(path);
        item.load();
        testsupport::drainEvents();

        EXPECT_EQ(testsupport::shownMessages(messages),
                  QStringList{"WS Velmora - Velmora|This file cannot be load as " + item.openTitle +
                              " data. " + path + " has " + QString::number(length) + " bytes!"});
        EXPECT_TRUE(takeReceived().isEmpty());
        EXPECT_EQ(buffer(item.patch), "held before");
        EXPECT_TRUE(state().TransferState.pending().empty());
    }
}

// An item asked for saving arrives while the open dialog is up: its save dialog comes once the open
// one has closed, and a file of another length chosen in the open one is refused under the open
// dialog's title.
TEST_P(ItemFileKinds, ASaveAnsweredUnderTheOpenDialogLeavesTheRefusalItsTitle) {
    const ItemCase& item = GetParam();
    synth->answering = false;
    showItem(item.patch, "2", "07");
    item.requestForSave();
    EXPECT_EQ(takeReceived(), QList<QByteArray>{item.request});
    const QString odd = homeFile("odd.syx");
    writeHomeFile("odd.syx", item.storedDump.left(item.length - 1));
    const QString kept = homeFile(QStringLiteral("kept.") + item.extension);
    // The answer waits in the input while the open dialog is up: the save dialog comes after it.
    files.queueChoice(odd);
    files.queueChoice(kept);
    files.onShown = [&](const forms::FileDialogRequest& request) {
        if (request.kind == forms::FileDialogRequest::Open) arrive(item.storedDump);
    };
    item.load();
    files.onShown = nullptr;
    testsupport::drainEvents();

    ASSERT_EQ(files.requests.size(), 2u);
    EXPECT_EQ(files.requests[1].title, item.saveTitle);
    EXPECT_EQ(readHomeFile(QStringLiteral("kept.") + item.extension), item.storedDump);
    EXPECT_EQ(testsupport::shownMessages(messages),
              QStringList{"WS Velmora - Velmora|This file cannot be load as " + item.openTitle + " data. " +
                          odd + " has " + QString::number(item.length - 1) + " bytes!"});
    EXPECT_TRUE(takeReceived().isEmpty());
}

WsDumpBuilder itemDump(bool patch, int bankCode, int number) {
    return patch ? WsDumpBuilder::patch(bankCode, number, 2)
                 : WsDumpBuilder::performance(bankCode, number, 2);
}

// "Save Performance - Warm Strings 12" (RAM 2, 07) is up when the synthesizer sends 03 of RAM 1 from
// its panel: the file chosen holds the dump the dialog was opened for. The request was answered
// already, so the dump that came under the dialog is one the synthesizer sent by itself: shown where
// it came from, with no second save dialog.
TEST_P(ItemFileKinds, TheSaveDialogWritesTheDumpItWasOpenedForWhateverArrivesUnderIt) {
    const ItemCase& item = GetParam();
    synth->setReply(item.request.mid(4, 3), item.storedDump);
    showItem(item.patch, "2", "07");
    const QByteArray fromPanel = itemDump(item.patch, 0, 3).name("From The Panel  ").message();
    const QString path = homeFile(QStringLiteral("kept.") + item.extension);
    files.queueChoice(path);
    files.onShown = [&](const forms::FileDialogRequest&) {
        if (files.requests.size() == 1) arrive(fromPanel);
    };
    item.requestForSave();
    ASSERT_TRUE(testsupport::processEventsUntil([&] { return QFile::exists(path); }));
    files.onShown = nullptr;
    testsupport::drainEvents();

    EXPECT_EQ(readHomeFile(QStringLiteral("kept.") + item.extension), item.storedDump);
    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_EQ(files.requests[0].title, item.saveTitle);
    EXPECT_EQ(buffer(item.patch), fromPanel);
    EXPECT_EQ((item.patch ? main->patlab : main->perflab)->text().left(9), "1:03 From");
    EXPECT_TRUE(state().TransferState.pending().empty());
}

// "Save ... to HD" waits for the item it asked for (RAM 2, 07): a dump of the other kind, of another
// number or the item's whole bank arriving first is handled as one the synthesizer sent by itself,
// and the request goes on waiting until its own item comes, which is then saved.
TEST_P(ItemFileKinds, ASaveRequestWaitsForItsOwnItemPastOtherDumps) {
    const ItemCase& item = GetParam();
    synth->answering = false;
    showItem(item.patch, "2", "07");
    item.requestForSave();
    EXPECT_EQ(takeReceived(), QList<QByteArray>{item.request});
    const QByteArray otherKind = itemDump(!item.patch, 1, 7).name("Other Kind      ").message();
    const QByteArray otherNumber = itemDump(item.patch, 1, 8).name("Other Number    ").message();
    const QByteArray wholeBank =
        (item.patch ? WsDumpBuilder::patchBank(1, 2) : WsDumpBuilder::performanceBank(1, 2)).message();
    for (const QByteArray& other : {otherKind, otherNumber, wholeBank}) {
        SCOPED_TRACE(other.left(7).toHex(' ').toStdString());
        arrive(other);
        EXPECT_TRUE(files.requests.empty());
        EXPECT_TRUE(testsupport::aSaveWaits());
        EXPECT_TRUE(itemSaveTimerRunning());
    }
    // Taken as sent by itself: the other number is shown and listed, the bank listed.
    EXPECT_EQ(buffer(item.patch), otherNumber);
    EXPECT_EQ((item.patch ? main->patlab : main->perflab)->text().left(12), "2:08 Other N");
    EXPECT_EQ((item.patch ? main->combopatch : main->comboperf)[2]->count(), item.patch ? 35 : 50);

    const QString path = homeFile(QStringLiteral("kept.") + item.extension);
    files.queueChoice(path);
    arrive(item.storedDump);
    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_EQ(files.requests[0].title, item.saveTitle);
    EXPECT_EQ(readHomeFile(QStringLiteral("kept.") + item.extension), item.storedDump);
    EXPECT_TRUE(state().TransferState.pending().empty());
    EXPECT_FALSE(itemSaveTimerRunning());
}

TEST_P(ItemFileKinds, AFileOfTheRightLengthThatHoldsNoSuchDumpIsRefusedWithoutAWord) {
    const ItemCase& item = GetParam();
    struct Case {
        const char* what;
        qsizetype at;
        int value;
    };
    const Case cases[] = {
        {"the other kind's function", 4, item.patch ? 0x49 : 0x40},
        {"another maker", 1, 0x41},
        {"another model", 3, 0x35},
        {"a status byte inside", 100, 0x90},
        {"no end", item.length - 1, 0x00},
        {"no start", 0, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray content = item.storedDump;
        content[c.at] = char(c.value);
        writeHomeFile("other.syx", content);
        buffer(item.patch) = "held before";
        files.queueChoice(homeFile("other.syx"));
        item.load();
        testsupport::drainEvents();

        EXPECT_TRUE(messages.requests.empty());
        EXPECT_TRUE(takeReceived().isEmpty());
        EXPECT_EQ(buffer(item.patch), "held before");
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ItemFileKinds, ::testing::Values(Patch, Performance),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(ItemFiles, APatchInASysexFileLoadsLikeAPatchFile) {
    main->ChangeGlb(2);
    writeHomeFile("bank.syx", Patch.storedDump);
    files.queueChoice(homeFile("bank.syx"));
    LoadPatchFile();
    ASSERT_TRUE(testsupport::processEventsUntil([&] { return !synth->received().isEmpty(); }));
    EXPECT_EQ(takeReceived(), QList<QByteArray>{Patch.storedDump});
    // The location shown stays: a loaded patch goes into the edit buffer, not into a bank.
    EXPECT_EQ(main->bnkpat->text(), "");
    EXPECT_EQ(main->combopatch[2]->count(), 0);
}

TEST_F(ItemFiles, ALoadedPerformanceIsShownInTheGridWithNoPartMuted) {
    for (QCheckBox* mute : main->partmute)
        mute->setChecked(true);
    writeHomeFile("live.wpr", Performance.storedDump);
    files.queueChoice(homeFile("live.wpr"));
    LoadPerformanceFile();

    for (const QCheckBox* mute : main->partmute)
        EXPECT_FALSE(mute->isChecked());
    EXPECT_EQ(state().PerformanceShown, 1);
}

TEST_F(ItemFiles, CancelInTheOpenDialogLoadsNothing) {
    state().PatchDumpData = "held before";
    files.queueCancel();
    LoadPatchFile();
    testsupport::drainEvents();
    EXPECT_TRUE(takeReceived().isEmpty());
    EXPECT_EQ(state().PatchDumpData, "held before");
    EXPECT_TRUE(state().TransferState.pending().empty());
}

TEST_F(ItemFiles, TheOpenDialogStartsInTheFolderOfTheLastFileAndTheSaveDialogFollows) {
    ASSERT_TRUE(QDir(home.path()).mkdir("sounds"));
    state().FileDialogFolder = homeFile("sounds");
    files.queueCancel();
    LoadPerformanceFile();
    files.queueCancel();
    state().PerformanceDumpData = Performance.storedDump;
    SavePerformanceFile();

    ASSERT_EQ(files.requests.size(), 2u);
    EXPECT_EQ(files.requests[0].initialDir, homeFile("sounds"));
    EXPECT_EQ(QDir(files.requests[1].initialDir).canonicalPath(), QDir(homeFile("sounds")).canonicalPath());
}

TEST_F(ItemFiles, TheFolderOfAFileIsRememberedOnlyOnceTheFileWasReadOrWritten) {
    ASSERT_TRUE(QDir(home.path()).mkpath("start"));
    ASSERT_TRUE(QDir(home.path()).mkpath("broken/held.wph"));   // a folder where the file should be
    ASSERT_TRUE(QDir(home.path()).mkpath("blocked/saved.wpr")); // the same, in the way of a save
    ASSERT_TRUE(QDir(home.path()).mkpath("good"));
    state().FileDialogFolder = homeFile("start");

    files.queueChoice(homeFile("broken/held.wph"));
    LoadPatchFile();
    testsupport::drainEvents();
    EXPECT_EQ(state().FileDialogFolder, homeFile("start")) << "a file that could not be read";

    state().PerformanceDumpData = Performance.storedDump;
    files.queueChoice(homeFile("blocked/saved.wpr"));
    SavePerformanceFile();
    testsupport::drainEvents();
    EXPECT_EQ(state().FileDialogFolder, homeFile("start")) << "a file that could not be written";

    files.queueChoice(homeFile("good/saved.wpr"));
    SavePerformanceFile();
    testsupport::drainEvents();
    EXPECT_EQ(QDir(state().FileDialogFolder).canonicalPath(), QDir(homeFile("good")).canonicalPath());
}

TEST(ItemSaveBanks, EachModelsBankLabelsNameTheirBankCodes) {
    struct Case {
        WsModel model;
        const char* label;
        std::optional<int> bankCode;
    };
    const Case cases[] = {
        {WsModel::SR, "1", 0},
        {WsModel::SR, "3", 4},
        {WsModel::SR, "4", 5},
        {WsModel::SR, "10", 11},
        {WsModel::SR, "11", 2},
        {WsModel::SR, "12", 3},
        {WsModel::AD, "3", 4},
        {WsModel::AD, "4", 2},
        {WsModel::AD, "5", 3},
        {WsModel::EX, "3", 2},
        {WsModel::EX, "4", 3},
        {WsModel::SR, "13", std::nullopt},
        {WsModel::AD, "6", std::nullopt},
        {WsModel::EX, "5", std::nullopt},
        {WsModel::SR, "0", std::nullopt},
        {WsModel::SR, "", std::nullopt},
        {WsModel::SR, "x", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.model) << " label " << c.label);
        EXPECT_EQ(bankCodeOfLabel(c.label, c.model), c.bankCode);
    }
}

TEST_F(ItemFiles, ARomPatchIsAskedForWithItsBankCode) {
    synth->answering = false;
    setModel(WsModel::SR);
    showItem(true, "11", "34");
    RequestPatchForSave();
    testsupport::drainEvents();
    EXPECT_EQ(takeReceived(), QList<QByteArray>{hexBytes("F0 42 32 28 10 02 22 00 F7")});
}

// The patch the user chooses in a patch list is asked for by the code of the list's bank and its
// number, whatever the labels show: on the SR list 4 is the ROM bank of code 5.
TEST_F(ItemFiles, APatchChosenInItsListIsAskedForByItsBankCode) {
    synth->answering = false;
    setModel(WsModel::SR);
    for (int n = 0; n < 35; ++n)
        testsupport::addBankListEntry(main->combopatch[4], QStringLiteral("%1 Rom %1").arg(n, 2, 10, QChar('0')));
    main->showForm();
    main->patchnames->show();
    main->VScroll2->setValue(pageOfList(4, WsModel::SR));
    testsupport::processPendingEvents();
    ASSERT_TRUE(testsupport::clickListRow(main->combopatch[4], 6));
    EXPECT_EQ(main->bnkpat->text(), "4");
    EXPECT_EQ(main->pnkpat->text(), "06");
    takeReceived();

    main->mnuSavePatch->trigger();
    testsupport::drainEvents();
    EXPECT_EQ(takeReceived(), QList<QByteArray>{hexBytes("F0 42 32 28 10 05 06 00 F7")});
    EXPECT_EQ(testsupport::requestsWaiting(), QStringList{"10 05 06"});
}

TEST_F(ItemFiles, ALocationThatNamesNoItemAsksForNothing) {
    struct Case {
        WsModel model;
        bool patch;
        const char* bank;
        const char* number;
    };
    const Case cases[] = {
        {WsModel::EX, true, "5", "00"},  {WsModel::AD, false, "6", "00"}, {WsModel::SR, true, "", "00"},
        {WsModel::SR, true, "1", "35"},  {WsModel::SR, false, "1", "50"}, {WsModel::SR, false, "1", ""},
        {WsModel::SR, false, "1", "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bank << ":" << c.number);
        setModel(c.model);
        showItem(c.patch, c.bank, c.number);
        state().TransferState = PendingRequests{};
        (c.patch ? RequestPatchForSave : RequestPerformanceForSave)();
        testsupport::drainEvents();
        EXPECT_TRUE(takeReceived().isEmpty());
        EXPECT_TRUE(state().TransferState.pending().empty());
        EXPECT_FALSE(itemSaveTimerRunning());
    }
}

// A save whose item does not come says "Dump not received" after eight seconds of silence; the item
// that comes late still goes to its save dialog and file, and nothing is sent to select it on the
// Wavestation.
TEST_F(ItemFiles, ASaveRequestThatGetsNoReplyLapsesAndItsLateItemIsSavedNotChosen) {
    synth->answering = false;
    showItem(false, "1", "03");
    RequestPerformanceForSave();
    ASSERT_TRUE(testsupport::aSaveWaits());
    takeReceived();

    silenceRunsOut();
    EXPECT_EQ(main->stat[0]->text(), "Dump not received");
    const QString path = homeFile("late.wpr");
    files.queueChoice(path);
    const QByteArray late = WsDumpBuilder::performance(0, 3, 2).name("Late Choir").message();
    arrive(late);
    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_EQ(readHomeFile("late.wpr"), late);
    EXPECT_TRUE(takeReceived().isEmpty());
    EXPECT_EQ(main->comboperf[1]->count(), 0);
    EXPECT_TRUE(state().TransferState.pending().empty());
}

// A save that lapsed gives way when the user chooses its item in the main window: the performance
// that comes is the choice's, shown and selected, not saved.
TEST_F(ItemFiles, ASaveThatLapsedGivesWayToTheChoiceOfItsItem) {
    synth->answering = false;
    for (int n = 0; n < 5; ++n)
        testsupport::addBankListEntry(main->comboperf[1], QStringLiteral("%1 Perf %1").arg(n, 2, 10, QChar('0')));
    showItem(false, "1", "03");
    RequestPerformanceForSave();
    silenceRunsOut();
    takeReceived();

    main->showForm();
    testsupport::processPendingEvents();
    takeReceived();
    ASSERT_TRUE(testsupport::clickListRow(main->comboperf[1], 3));
    EXPECT_EQ(takeReceived().last(), hexBytes("F0 42 32 28 19 00 03 00 F7"));
    arrive(WsDumpBuilder::performance(0, 3, 2).name("Chosen Choir").message());
    EXPECT_TRUE(files.requests.empty());
    EXPECT_EQ(main->sper->text().trimmed(), "Chosen Choir");
    EXPECT_EQ(main->comboperf[1]->item(3)->text().trimmed(), "03 Chosen Choir");
    EXPECT_TRUE(state().TransferState.pending().empty());
}

TEST_F(ItemFiles, AnAnsweredSaveRequestNoLongerLapses) {
    showItem(false, "1", "03");
    files.queueCancel();
    RequestPerformanceForSave();
    ASSERT_TRUE(testsupport::processEventsUntil([&] { return !files.requests.empty(); }));
    EXPECT_TRUE(state().TransferState.pending().empty());
    // Someone else asks for a bank to save meanwhile; the item's time running out leaves it alone.
    state().TransferState.awaitAnyAnswer(SaveArrivedBank, {}, true);
    silenceRunsOut();
    EXPECT_TRUE(testsupport::aSaveWaits());
    // Cancelled: nothing written, the dump stays in its buffer.
    EXPECT_EQ(QDir(home.path()).entryList({"*.wpr"}), QStringList{});
    EXPECT_EQ(state().PerformanceDumpData.size(), 371);
}

TEST_F(ItemFiles, AFileThatCannotBeWrittenIsReported) {
    synth->setReply(hexBytes("10 01 07"), Patch.storedDump);
    showItem(true, "2", "07");
    const QString path = homeFile("missing folder/kept.wph");
    files.queueChoice(path);
    RequestPatchForSave();
    ASSERT_TRUE(testsupport::processEventsUntil([&] { return !messages.requests.empty(); }));
    EXPECT_EQ(testsupport::shownMessages(messages),
              QStringList{"WS Velmora - Velmora|" + path + "\nFile could not be written!"});
    EXPECT_FALSE(QFile::exists(path));
}

// Two saves wait together: patch 1:03 gets no answer, performance 2:07 comes and is saved. The
// patch's request lapses after its own silence ("Dump not received"), and the patch arriving later
// is still saved.
TEST_F(ItemFiles, EachSaveRequestLapsesAfterItsOwnSilence) {
    synth->answering = false;
    showItem(true, "1", "03");
    RequestPatchForSave();
    synth->answering = true;
    synth->setReply(Performance.request.mid(4, 3), Performance.storedDump);
    showItem(false, "2", "07");
    const QString path = homeFile("kept.wpr");
    files.queueChoice(path);
    RequestPerformanceForSave();
    ASSERT_TRUE(testsupport::processEventsUntil([&] { return QFile::exists(path); }));
    EXPECT_TRUE(itemSaveTimerRunning());

    silenceRunsOut();
    EXPECT_FALSE(itemSaveTimerRunning());
    EXPECT_EQ(main->stat[0]->text(), "Dump not received");
    ASSERT_EQ(state().TransferState.pending().size(), 1u);
    const QString patchPath = homeFile("late.wph");
    files.queueChoice(patchPath);
    arrive(WsDumpBuilder::patch(0, 3, 2).name("Late Patch").message());
    EXPECT_EQ(files.requests.size(), 2u);
    EXPECT_TRUE(QFile::exists(patchPath));
    EXPECT_TRUE(state().TransferState.pending().empty());
}

// An item asked for saving from the main window waits on when the user cancels the wait window of
// a card bank asked for meanwhile: when it comes it goes to its save dialog and file.
TEST_F(ItemFiles, CancelInTheWaitWindowLeavesASaveAskedForElsewhereWaiting) {
    synth->answering = false;
    showItem(false, "2", "07");
    RequestPerformanceForSave();
    testsupport::runLater([] { velmora::forms().state->Cancel->click(); });
    closeModalsLater();
    QMenu* card = nullptr;
    for (QAction* action : main->mnuMidi->actions())
        if (action->text() == "Preload Card") card = action->menu();
    ASSERT_TRUE(card);
    for (QAction* action : card->actions())
        if (action->text() == "Performance Bank") action->trigger();
    testsupport::processPendingEvents();
    EXPECT_FALSE(velmora::forms().state.isLoaded());
    EXPECT_EQ(takeReceived(), (QList<QByteArray>{Performance.request, hexBytes("F0 42 32 28 1D 03 00 F7")}));

    const QString path = homeFile("kept.wpr");
    files.queueChoice(path);
    arrive(Performance.storedDump);
    ASSERT_TRUE(testsupport::processEventsUntil([&] { return QFile::exists(path); }));
    EXPECT_EQ(readHomeFile("kept.wpr"), Performance.storedDump);
}

// Two patches asked for saving answer back to back, before either save dialog opens: each dialog
// opens after the handling of both, in the order the answers came, and writes its own answer under
// its own name, whatever the later answer left in the buffers.
TEST_F(ItemFiles, TwoSaveAnswersBackToBackEachSaveTheirOwnDump) {
    synth->answering = false;
    showItem(true, "2", "07");
    RequestPatchForSave();
    showItem(true, "2", "08");
    RequestPatchForSave();
    takeReceived();
    const QByteArray seven = itemDump(true, 1, 7).name("Answer Seven 12X").message();
    const QByteArray eight = itemDump(true, 1, 8).name("Answer Eight 12X").message();
    files.queueChoice(homeFile("seven.wph"));
    files.queueChoice(homeFile("eight.wph"));
    for (const QByteArray& answer : {seven, eight}) {
        MidiioLib::MidiMessage sysex;
        sysex.status = 0xF0;
        sysex.sysex = answer;
        synth->device().sendToProgram(sysex);
    }
    ASSERT_TRUE(testsupport::processEventsUntil([&] { return QFile::exists(homeFile("eight.wph")); }));

    ASSERT_EQ(files.requests.size(), 2u);
    EXPECT_EQ(files.requests[0].title, "Save Single Patch - Answer Seven 12");
    EXPECT_EQ(files.requests[1].title, "Save Single Patch - Answer Eight 12");
    EXPECT_EQ(readHomeFile("seven.wph"), seven);
    EXPECT_EQ(readHomeFile("eight.wph"), eight);
    EXPECT_TRUE(state().TransferState.pending().empty());
}

// What the synthesizer sends while a save dialog is up waits in the input: nothing of it is handled
// behind the dialog, and all of it, in the order it came, once the dialog has closed.
TEST_F(ItemFiles, MessagesArrivingUnderASaveDialogAreHandledInOrderOnceItCloses) {
    synth->setReply(Patch.request.mid(4, 3), Patch.storedDump);
    showItem(true, "2", "07");
    const QByteArray three = itemDump(true, 0, 3).name("Panel Three 123X").message();
    const QByteArray performance = itemDump(false, 0, 4).name("Panel Four 1234X").message();
    const QByteArray five = itemDump(true, 0, 5).name("Panel Five 1234X").message();
    const QString path = homeFile("kept.wph");
    files.queueChoice(path);
    files.onShown = [&](const forms::FileDialogRequest&) {
        for (const QByteArray& message : {three, performance, five})
            arrive(message);
        EXPECT_EQ(state().PatchDumpData, Patch.storedDump);
        EXPECT_EQ(velmora::ports().miins.queuedCount(), 3);
    };
    RequestPatchForSave();
    ASSERT_TRUE(testsupport::processEventsUntil([&] { return QFile::exists(path); }));
    files.onShown = nullptr;
    testsupport::drainEvents();

    EXPECT_EQ(readHomeFile("kept.wph"), Patch.storedDump);
    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_EQ(velmora::ports().miins.queuedCount(), 0);
    EXPECT_EQ(state().PatchDumpData, five);
    EXPECT_EQ(state().PerformanceDumpData, performance);
    EXPECT_EQ(main->patlab->text().left(10), "1:05 Panel");
}

// The item asked for saving comes while the user has a file dialog open: it waits in the input, and
// the save's limit does not run out behind the dialog however long it stays up. Once it closes, the
// item goes to its save dialog.
TEST_F(ItemFiles, AnAnswerWaitingInTheInputBehindAFileDialogKeepsItsRequestFromLapsing) {
    synth->answering = false;
    showItem(false, "1", "03");
    RequestPerformanceForSave();
    takeReceived();
    const QByteArray answer = WsDumpBuilder::performance(0, 3, 2).name("Held Choir").message();
    files.queueCancel();
    files.queueChoice(homeFile("held.wpr"));
    files.onShown = [&](const forms::FileDialogRequest& request) {
        if (request.kind != forms::FileDialogRequest::Open) return;
        arrive(answer);
        silenceRunsOut();
    };
    LoadPatchFile();
    files.onShown = nullptr;
    ASSERT_TRUE(testsupport::processEventsUntil([&] { return QFile::exists(homeFile("held.wpr")); }));

    EXPECT_NE(main->stat[0]->text(), "Dump not received");
    EXPECT_EQ(readHomeFile("held.wpr"), answer);
    ASSERT_EQ(files.requests.size(), 2u);
    EXPECT_EQ(files.requests[1].kind, forms::FileDialogRequest::Save);
    EXPECT_TRUE(state().TransferState.pending().empty());
}
