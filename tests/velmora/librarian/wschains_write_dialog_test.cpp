#include "velmora/midi/wschains_fixture.h"
#include "support/velmora/RequestsWaiting.h"

#include "platform/forms/FillingControls.h"
#include "platform/forms/ProgramEndWindow.h"
#include "velmora/files/NameCacheFile.h"
#include "velmora/librarian/BankSysexManager.h"
#include "velmora/librarian/WriteDialog.h"
#include "velmora/midi/MidiPorts.h"
#include "velmora/librarian/MidiSetupWindow.h"
#include "velmora/librarian/organiser_steps.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <functional>
#include <optional>

using namespace velmora;
using wschains::hexBytes;

namespace {

// F0 42 3n 28 41 <parameter> 00, the name as 15 characters, 00 F7.
QByteArray nameMessage(int channel, int parameter, const QByteArray& name) {
    return QByteArray("\xF0\x42", 2) + char(0x30 + channel) + "\x28\x41" + char(parameter) + '\0' +
           name.leftJustified(15, ' ') + QByteArray("\x00\xF7", 2);
}

class WriteDialog : public wschains::ChainFixture {
protected:
    void open(int channel, WsModel model) {
        connectSynth(channel);
        setModel(model);
        main = &openEditor();
    }
    // The current patch or performance as a dump of it leaves it: its place (as the main window's
    // bank label and number show it) and its name.
    void showItem(bool patch, const QString& bank, const QString& number, const QString& name) {
        velmora::VelmoraState& s = state();
        (patch ? s.bnkpat : s.bnk1) = bank;
        (patch ? s.pnkpat : s.pnk1) = number;
        (patch ? s.spat : s.sper) = name;
        const auto bankCode = bankCodeOfLabel(bank, static_cast<WsModel>(s.SynthModel));
        (patch ? s.PatchPlace : s.PerformancePlace) = ItemPlace{bankCode.value_or(-1), number.toInt()};
        velmora::stateChanges().changed(patch ? velmora::StateChange::Patch : velmora::StateChange::Performance);
    }
    // Entries "00 <prefix> 00" .. as the name caches give them.
    static void fillList(QListWidget* list, int count, const QString& prefix) {
        for (int n = 0; n < count; ++n)
            testsupport::addBankListEntry(list, QStringLiteral("%1 %2 %1").arg(n, 2, 10, QChar('0')).arg(prefix));
    }
    // Runs `inside` while the dialog is up, then whatever `inside` left to close it.
    void withDialog(bool patch, const std::function<void(writec&)>& inside) {
        testsupport::runLater([inside] { inside(*velmora::forms().writec.get()); });
        closeModalsLater();
        ShowWriteDialog(patch);
        testsupport::processPendingEvents();
    }
    static int entryIndex(const writec& dialog, const QString& prefix) {
        for (int i = 0; i < dialog.Combo1->count(); ++i)
            if (dialog.Combo1->itemText(i).startsWith(prefix)) return i;
        return -1;
    }
    f1* main = nullptr;
};

} // namespace

TEST(WriteLocations, EveryWritableLocationIsListedWithItsName) {
    const auto lists = [](int bankList) {
        return bankList == 2 ? QStringList{"00 Zero", "07 Seven"} : QStringList{};
    };
    struct Case {
        WsModel model;
        ItemKind kind;
        int count;
        QStringList banks;
    };
    const Case cases[] = {
        {WsModel::SR, ItemKind::Performance, 200, {"1-", "2-", "3-", "C-"}},
        {WsModel::AD, ItemKind::Patch, 140, {"1-", "2-", "3-", "C-"}},
        {WsModel::EX, ItemKind::Performance, 150, {"1-", "2-", "C-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.model));
        const QStringList entries = writeLocationEntries(c.kind, c.model, lists);
        ASSERT_EQ(entries.size(), c.count);
        const int perBank = itemsPerBank(c.kind);
        for (int b = 0; b < c.banks.size(); ++b) {
            EXPECT_EQ(entries[b * perBank], b == 1 ? "2-00 Zero" : c.banks[b] + "00 ");
            EXPECT_EQ(entries[b * perBank + perBank - 1], c.banks[b] + QString::number(perBank - 1) + " ");
        }
        EXPECT_EQ(entries[perBank + 7], "2-07 Seven");
        EXPECT_EQ(entries[perBank + 8], "2-08 ");
    }
}

TEST(WriteLocations, AnEntryNamesItsBankCodeBankLabelAndNumber) {
    struct Case {
        const char* entry;
        ItemKind kind;
        WsModel model;
        std::optional<WriteDestination> destination;
    };
    const Case cases[] = {
        {"2-07 Choir", ItemKind::Performance, WsModel::SR, WriteDestination{1, "2", 7, "07"}},
        {"1-00 ", ItemKind::Patch, WsModel::EX, WriteDestination{0, "1", 0, "00"}},
        {"3-49 X", ItemKind::Performance, WsModel::AD, WriteDestination{4, "3", 49, "49"}},
        {"C-03 Card", ItemKind::Patch, WsModel::SR, WriteDestination{3, "12", 3, "03"}},
        {"C-03 Card", ItemKind::Patch, WsModel::AD, WriteDestination{3, "5", 3, "03"}},
        {"C-03 Card", ItemKind::Patch, WsModel::EX, WriteDestination{3, "4", 3, "03"}},
        {"3-01 ", ItemKind::Patch, WsModel::EX, std::nullopt},
        {"1-35 ", ItemKind::Patch, WsModel::SR, std::nullopt},
        {"1-50 ", ItemKind::Performance, WsModel::SR, std::nullopt},
        {"4-01 ", ItemKind::Patch, WsModel::SR, std::nullopt},
        {"1-0", ItemKind::Patch, WsModel::SR, std::nullopt},
        {"1+01", ItemKind::Patch, WsModel::SR, std::nullopt},
        {"1- 1", ItemKind::Patch, WsModel::SR, std::nullopt},
        {"", ItemKind::Patch, WsModel::SR, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(writeDestinationOfEntry(c.entry, c.kind, c.model), c.destination);
    }
}

// Places as the wire names them: bank codes 00 RAM 1, 01 RAM 2, 04 RAM 3, 03 the card, the rest ROM.
TEST(WriteLocations, TheItemsOwnSlotIsPreselectedOnlyInARamBankOrOnTheCard) {
    const auto none = [](int) { return QStringList{}; };
    struct Case {
        WsModel model;
        std::optional<ItemPlace> place;
        int index;
    };
    const Case cases[] = {
        {WsModel::SR, ItemPlace{0, 3}, 3},   {WsModel::SR, ItemPlace{1, 34}, 69},
        {WsModel::SR, ItemPlace{4, 0}, 70},  {WsModel::SR, ItemPlace{3, 5}, 110},
        {WsModel::AD, ItemPlace{3, 5}, 110}, {WsModel::EX, ItemPlace{3, 5}, 75},
        {WsModel::EX, ItemPlace{2, 5}, -1}, // the EX's ROM, never its card
        {WsModel::EX, ItemPlace{4, 5}, -1}, // no third RAM bank on the EX
        {WsModel::SR, ItemPlace{2, 5}, -1},  {WsModel::SR, ItemPlace{5, 5}, -1},
        {WsModel::AD, ItemPlace{2, 5}, -1},  {WsModel::SR, std::nullopt, -1},
        {WsModel::SR, ItemPlace{}, -1},      {WsModel::SR, ItemPlace{0, 35}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.model) << " " << (c.place ? c.place->bankCode : -9) << ":"
                                        << (c.place ? c.place->number : -9));
        const QStringList entries = writeLocationEntries(ItemKind::Patch, c.model, none);
        EXPECT_EQ(writePreselection(entries, c.place, ItemKind::Patch, c.model), c.index);
    }
}

TEST_F(WriteDialog, NamesAreSentAsTypedAndOkWritesThePerformanceThenRenamesItsEntry) {
    open(1, WsModel::SR);
    fillList(main->comboperf[2], 50, "Perf");
    showItem(false, "1", "03", "Choir");
    main->VScroll1->setValue(3);
    QString caption;
    QString preselected;
    QList<QByteArray> typed;
    bool hintShown = false;
    withDialog(false, [&](writec& dialog) {
        caption = dialog.windowTitle();
        preselected = dialog.Combo1->currentText();
        QTest::keyClicks(dialog.sper, "AB");
        testsupport::drainEvents();
        typed = takeReceived();
        dialog.Combo1->setCurrentIndex(entryIndex(dialog, "2-07"));
        testsupport::runLater([&] { hintShown = velmora::forms().srmess.isLoaded(); });
        dialog.oks->click();
    });

    EXPECT_EQ(caption, "Write Performance : 1:03 Choir");
    EXPECT_EQ(preselected, "1-03 ");
    EXPECT_EQ(typed, (QList<QByteArray>{nameMessage(1, 3, "ChoirA"), nameMessage(1, 3, "ChoirAB")}));
    EXPECT_EQ(takeReceived(), QList<QByteArray>{hexBytes("F0 42 31 28 1A 01 07 00 F7")});
    EXPECT_TRUE(hintShown);
    EXPECT_FALSE(velmora::forms().srmess.isLoaded());
    EXPECT_FALSE(velmora::forms().writec.isLoaded());
    // The write took its confirmation.
    const auto write = testsupport::lastEndedRequest();
    ASSERT_TRUE(write && write->request.written);
    EXPECT_EQ(write->how, velmora::RequestEnd::Answered);
    EXPECT_EQ(write->request.asked, hexBytes("1A 01 07"));
    EXPECT_TRUE(state().TransferState.pending().empty());
    EXPECT_EQ(main->bnk1->text(), "2");
    EXPECT_EQ(main->pnk1->text(), "07");
    EXPECT_EQ(main->sper->text(), "ChoirAB");
    EXPECT_EQ(main->VScroll1->value(), 1);
    EXPECT_EQ(main->comboperf[2]->count(), 50);
    EXPECT_EQ(main->comboperf[2]->item(7)->text(), "07 ChoirAB        ");
    EXPECT_EQ(main->comboperf[2]->item(6)->text(), "06 Perf 06");
    EXPECT_EQ(readNameCacheRecord(ItemKind::Performance, 58), "07 ChoirAB        ");
}

// "Café" reaches the synthesizer as "Caf?": the main window, the list and the name cache name the
// written location as the synthesizer stores it.
TEST_F(WriteDialog, TheWrittenLocationTakesTheNameAsItWasSent) {
    open(0, WsModel::SR);
    fillList(main->comboperf[2], 50, "Perf");
    showItem(false, "1", "03", "Choir");
    QList<QByteArray> typed;
    withDialog(false, [&](writec& dialog) {
        QTest::keyClick(dialog.sper, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(dialog.sper, "Caf");
        QTest::sendKeyEvent(QTest::Click, dialog.sper, Qt::Key_unknown, QString(QChar(0xE9)), Qt::NoModifier);
        testsupport::drainEvents();
        typed = takeReceived();
        dialog.Combo1->setCurrentIndex(entryIndex(dialog, "2-07"));
        dialog.oks->click();
    });
    testsupport::processEventsUntil([&] { return main->pnk1->text() == "07"; });

    EXPECT_EQ(typed, (QList<QByteArray>{nameMessage(0, 3, "C"), nameMessage(0, 3, "Ca"),
                                        nameMessage(0, 3, "Caf"), nameMessage(0, 3, "Caf?")}));
    EXPECT_EQ(takeReceived(), QList<QByteArray>{hexBytes("F0 42 30 28 1A 01 07 00 F7")});
    EXPECT_EQ(main->sper->text(), "Caf?");
    EXPECT_EQ(main->perflab->text(), "2:07 Caf?           ");
    EXPECT_EQ(main->comboperf[2]->item(7)->text(), "07 Caf?           ");
    EXPECT_EQ(readNameCacheRecord(ItemKind::Performance, 58), "07 Caf?           ");
}

TEST_F(WriteDialog, ThePatchGoesToTheCardAndThePartShowsItOnceTheWriteIsCompleted) {
    open(0, WsModel::AD);
    fillList(main->combopatch[12], 35, "Card");
    fillList(main->combopatch[1], 35, "Ram");
    {
        // Selected before the test, as a patch received earlier leaves it.
        const forms::WindowFill selecting(main);
        main->combopatch[1]->setCurrentRow(4);
    }
    showItem(true, "1", "04", "Bass");
    state().CurrentPart = 2;
    state().PartPatchIndex[2] = -1; // part 3 plays no patch yet
    state().PerformanceShown = 1;   // as a performance received leaves it
    velmora::stateChanges().changed(velmora::StateChange::Performance);
    // The user has turned the patch lists to the page of the ROM bank.
    const QString firstPageTitles = main->patchCaption->text();
    main->VScroll2->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    ASSERT_EQ(main->VScroll2->value(), 2);
    ASSERT_NE(main->patchCaption->text(), firstPageTitles);
    synth->answering = false;
    QString caption;
    withDialog(true, [&](writec& dialog) {
        caption = dialog.windowTitle();
        dialog.Combo1->setCurrentIndex(entryIndex(dialog, "C-05"));
        dialog.oks->click();
    });

    EXPECT_EQ(caption, "Write  Patch: 1:04 Bass");
    // Nothing of the edit buffer was heard in this run: the name shown goes there first.
    EXPECT_EQ(takeReceived(), (QList<QByteArray>{nameMessage(0, 59, "Bass"), hexBytes("F0 42 30 28 11 03 05 00 F7")}));
    EXPECT_FALSE(velmora::forms().srmess.isLoaded()); // only the SR asks for a confirmation
    EXPECT_TRUE(testsupport::aWriteWaits());
    // Nothing changes in the main window before the synthesizer has written the patch.
    EXPECT_EQ(main->bnkpat->text(), "1");
    EXPECT_EQ(main->pnkpat->text(), "04");
    EXPECT_EQ(main->partpatch[2]->text(), "");

    arrive(wstest::statusReply(0x21));
    EXPECT_EQ(main->bnkpat->text(), "5");
    EXPECT_EQ(main->pnkpat->text(), "05");
    EXPECT_EQ(main->spat->text(), "Bass");
    // The part plays the patch where it was written: card patch 05, named as the card's list names it.
    EXPECT_EQ(state().PartPatchIndex[2], 11 * 35 + 5);
    EXPECT_EQ(main->partpatch[2]->text(), "RC:05 Bass           ");
    // Shown from the first page, the written entry alone selected.
    EXPECT_EQ(main->VScroll2->value(), 1);
    EXPECT_EQ(main->patchCaption->text(), firstPageTitles);
    EXPECT_TRUE(main->combopatch[1]->selectedItems().isEmpty());
    EXPECT_EQ(main->combopatch[12]->item(5)->text(), "05 Bass           ");
    EXPECT_EQ(readNameCacheRecord(ItemKind::Patch, 11 * 35 + 6), "05 Bass           ");
}

// Nothing selected: the name box is empty and no name went to the synthesizer, whose edit buffer
// keeps a name of its own. OK names it blank first, as the written entry will read.
TEST_F(WriteDialog, AnEmptyNameBoxIsSentBlankBeforeTheWrite) {
    open(0, WsModel::SR);
    showItem(true, "1", "04", "");
    withDialog(true, [&](writec& dialog) {
        testsupport::drainEvents();
        EXPECT_TRUE(takeReceived().isEmpty());
        dialog.Combo1->setCurrentIndex(entryIndex(dialog, "1-09"));
        dialog.oks->click();
    });
    EXPECT_EQ(takeReceived(),
              (QList<QByteArray>{nameMessage(0, 59, ""), hexBytes("F0 42 30 28 11 00 09 00 F7")}));
}

// The write waits for the synthesizer's YES; a patch the synthesizer sends by itself meanwhile is
// shown as such a dump is, and the write still waits: its write completed then names the card slot.
TEST_F(WriteDialog, AWriteWaitingForYesOutlastsADumpSentMeanwhile) {
    open(0, WsModel::AD);
    fillList(main->combopatch[12], 35, "Card");
    showItem(true, "1", "04", "Bass");
    synth->answering = false;
    withDialog(true, [&](writec& dialog) {
        dialog.Combo1->setCurrentIndex(entryIndex(dialog, "C-05"));
        dialog.oks->click();
    });
    EXPECT_EQ(takeReceived(), (QList<QByteArray>{nameMessage(0, 59, "Bass"), hexBytes("F0 42 30 28 11 03 05 00 F7")}));

    arrive(wstest::WsDumpBuilder::patch(0, 9, 0).name("From The Panel  ").message());
    EXPECT_EQ(main->pnkpat->text(), "09");
    EXPECT_EQ(main->spat->text(), "From The Panel ");
    EXPECT_TRUE(testsupport::aWriteWaits());

    arrive(wstest::statusReply(0x21));
    EXPECT_EQ(main->bnkpat->text(), "5");
    EXPECT_EQ(main->pnkpat->text(), "05");
    EXPECT_EQ(main->spat->text(), "Bass");
    EXPECT_EQ(main->combopatch[12]->item(5)->text(), "05 Bass           ");
    EXPECT_EQ(readNameCacheRecord(ItemKind::Patch, 11 * 35 + 6), "05 Bass           ");
    EXPECT_TRUE(takeReceived().isEmpty());
}

// The SR stores a write only once YES is pressed on its panel, while the hint asks for it. A user
// who clicks the hint away and writes again has made a newer write: as the single tag of old, it ends
// the one still waiting, and the YES that then comes names the newer write's slot; the older slot
// keeps its name.
TEST_F(WriteDialog, OnTheSrANewerWriteEndsTheOneWaitingAndTheYesNamesTheNewerSlot) {
    open(0, WsModel::SR);
    fillList(main->comboperf[1], 50, "Perf");
    showItem(false, "1", "03", "Choir");
    synth->answering = false; // nobody at the panel yet
    const struct {
        const char* slot;
        const char* typed;
    } writes[] = {{"1-05", "A"}, {"1-06", "B"}};
    for (const auto& w : writes) {
        bool hintShown = false;
        withDialog(false, [&](writec& dialog) {
            QTest::keyClicks(dialog.sper, w.typed);
            dialog.Combo1->setCurrentIndex(entryIndex(dialog, w.slot));
            testsupport::runLater([&] {
                hintShown = velmora::forms().srmess.isLoaded();
                QTest::mouseClick(velmora::forms().srmess->savp, Qt::LeftButton);
            });
            dialog.oks->click();
        });
        EXPECT_TRUE(hintShown);
    }

    EXPECT_EQ(takeReceived(),
              (QList<QByteArray>{nameMessage(0, 3, "ChoirA"), hexBytes("F0 42 30 28 1A 00 05 00 F7"),
                                 nameMessage(0, 3, "ChoirB"), hexBytes("F0 42 30 28 1A 00 06 00 F7")}));
    ASSERT_EQ(state().TransferState.pending().size(), 1u);
    EXPECT_EQ(main->pnk1->text(), "03");
    // However long the user takes to press YES.
    for (int second = 0; second < 3 * RequestSilentSeconds; ++second)
        RequestSilenceTick();
    ASSERT_EQ(state().TransferState.pending().size(), 1u);

    arrive(wstest::statusReply(0x21));
    EXPECT_EQ(main->comboperf[1]->item(5)->text(), "05 Perf 05");
    EXPECT_EQ(main->comboperf[1]->item(6)->text(), "06 ChoirB         ");
    EXPECT_EQ(main->pnk1->text(), "06");
    EXPECT_EQ(main->sper->text(), "ChoirB");
    EXPECT_NE(readNameCacheRecord(ItemKind::Performance, 6), "05 ChoirA         ");
    EXPECT_EQ(readNameCacheRecord(ItemKind::Performance, 7), "06 ChoirB         ");
    EXPECT_TRUE(state().TransferState.pending().empty());
    EXPECT_FALSE(velmora::forms().srmess.isLoaded());

    // A second YES confirms no write of the program's: it names nothing.
    arrive(wstest::statusReply(0x21));
    EXPECT_EQ(main->comboperf[1]->item(5)->text(), "05 Perf 05");
    EXPECT_EQ(main->pnk1->text(), "06");
}

TEST_F(WriteDialog, AWriteErrorLeavesTheMainWindowAsItWas) {
    open(0, WsModel::EX);
    fillList(main->comboperf[1], 50, "Perf");
    showItem(false, "1", "03", "Choir");
    synth->writeReply = 0x22;
    withDialog(false, [&](writec& dialog) {
        dialog.Combo1->setCurrentIndex(entryIndex(dialog, "1-09"));
        dialog.oks->click();
    });
    testsupport::processEventsUntil([&] { return !messages.requests.empty(); });

    EXPECT_EQ(
        testsupport::shownMessages(messages),
        QStringList{"WS Velmora - Write error|Can't write to Wavestation - Press any key on Wavestation to "
                    "continue... "});
    EXPECT_EQ(main->pnk1->text(), "03");
    EXPECT_EQ(main->comboperf[1]->item(9)->text(), "09 Perf 09");
    EXPECT_TRUE(readNameCacheRecord(ItemKind::Performance, 10).isEmpty());
    EXPECT_TRUE(state().TransferState.pending().empty());
}

// The window's close box leaves the dialog as Cancel does: a name typed and not written would
// otherwise stay in the synthesizer's edit buffer, and the next write would store it there while
// the program lists the name it knows.
class WriteDialogLeftWithoutWriting : public WriteDialog, public ::testing::WithParamInterface<bool> {};

TEST_P(WriteDialogLeftWithoutWriting, TrailingBlanksAreTakenOffOneByOneAndTheEarlierNameGoesBack) {
    const bool closeBox = GetParam();
    open(0, WsModel::SR);
    showItem(true, "2", "10", "Abc   ");
    QList<QByteArray> onOpening;
    QString nameBox;
    withDialog(true, [&](writec& dialog) {
        testsupport::drainEvents();
        onOpening = takeReceived();
        nameBox = dialog.sper->text();
        QTest::keyClicks(dialog.sper, "d");
        if (closeBox)
            dialog.close();
        else
            dialog.scl->click();
    });

    const QByteArray abc = nameMessage(0, 59, "Abc");
    EXPECT_EQ(onOpening, (QList<QByteArray>{abc, abc, abc}));
    EXPECT_EQ(nameBox, "Abc");
    EXPECT_EQ(takeReceived(), (QList<QByteArray>{nameMessage(0, 59, "Abcd"), nameMessage(0, 59, "Abc   ")}));
    EXPECT_FALSE(velmora::forms().writec.isLoaded());
    EXPECT_EQ(main->spat->text(), "Abc   ");
    EXPECT_TRUE(state().TransferState.pending().empty());
}

INSTANTIATE_TEST_SUITE_P(CancelOrCloseBox, WriteDialogLeftWithoutWriting, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "TheCloseBox" : "Cancel");
                         });

namespace {

// A performance chosen in bank list `bankList` at `number`, and what the write dialog then
// preselects (its entry renamed by the dump that came; none for a ROM bank) and OK writes.
struct ChosenPerformance {
    WsModel model;
    int bankList;
    int bankCode;
    int number;
    QString preselected;
    QByteArray written;
};

void PrintTo(const ChosenPerformance& chosen, std::ostream* out) {
    *out << int(chosen.model) << " list " << chosen.bankList << " number " << chosen.number;
}

const ChosenPerformance ChosenPerformances[] = {
    {WsModel::SR, 3, 4, 5, "3-05 Chosen Perform ", hexBytes("F0 42 30 28 1A 04 05 00 F7")},
    {WsModel::SR, 12, 3, 41, "C-41 Chosen Perform ", hexBytes("F0 42 30 28 1A 03 29 00 F7")},
    {WsModel::EX, 2, 1, 17, "2-17 Chosen Perform ", hexBytes("F0 42 30 28 1A 01 11 00 F7")},
    {WsModel::SR, 4, 5, 8, QString(), {}},
};

class WriteDialogAfterAChoice : public WriteDialog, public testing::WithParamInterface<ChosenPerformance> {};

} // namespace

// The user chooses a performance in its list; once the synthesizer has sent it, the write dialog
// opened from the main window's tool bar preselects the place the synthesizer named, and OK writes
// there. A performance of a ROM bank leaves the choice to the user, who cancels.
TEST_P(WriteDialogAfterAChoice, OpenedFromTheMainWindowItPreselectsThePlaceOfThePerformanceChosen) {
    const ChosenPerformance& c = GetParam();
    open(0, c.model);
    main->showForm();
    ASSERT_TRUE(testsupport::activateAndWait(main));
    QListWidget* list = main->comboperf[c.bankList];
    fillList(list, 50, "Perf");
    main->VScroll1->setValue(velmora::pageOfList(c.bankList, c.model));
    synth->setReply(
        QByteArray::fromHex("19") + char(c.bankCode) + char(c.number),
        wstest::WsDumpBuilder::performance(c.bankCode, c.number).name("Chosen Perform  ").message());
    ASSERT_TRUE(testsupport::clickListRow(list, c.number));
    ASSERT_TRUE(testsupport::processEventsUntil([] { return state().TransferState.pending().empty(); }));
    testsupport::drainEvents();
    takeReceived();

    QString preselected;
    testsupport::runLater([&] {
        writec& dialog = *velmora::forms().writec.get();
        preselected = dialog.Combo1->currentText();
        (c.written.isEmpty() ? dialog.scl : dialog.oks)->click();
    });
    closeModalsLater();
    main->toolButton("write")->trigger();
    testsupport::processEventsUntil([] { return state().TransferState.pending().empty(); });
    testsupport::drainEvents();

    EXPECT_EQ(preselected, c.preselected);
    // The write (function 1A) and nothing else of its kind: the names the dialog sends go before it.
    QList<QByteArray> writes;
    for (const QByteArray& message : takeReceived())
        if (message.size() > 4 && message[4] == '\x1A') writes << message;
    EXPECT_EQ(writes, c.written.isEmpty() ? QList<QByteArray>{} : QList<QByteArray>{c.written});
}

INSTANTIATE_TEST_SUITE_P(Places, WriteDialogAfterAChoice, testing::ValuesIn(ChosenPerformances));

TEST_F(WriteDialog, AnItemOfARomBankHasNoPreselectionAndOkWaitsForAChoice) {
    open(0, WsModel::SR);
    showItem(false, "11", "05", "Rom One");
    int index = 0;
    bool stillOpen = false;
    withDialog(false, [&](writec& dialog) {
        index = dialog.Combo1->currentIndex();
        dialog.oks->click();
        stillOpen = velmora::forms().writec.isLoaded() && dialog.isVisible();
        dialog.scl->click();
    });

    EXPECT_EQ(index, -1);
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(takeReceived().isEmpty());
    EXPECT_TRUE(state().TransferState.pending().empty());
}

TEST_F(WriteDialog, TheMenusSayWhenNothingIsSelectedAndOpenTheDialogForTheirItem) {
    open(0, WsModel::SR);
    struct Case {
        void (*menu)();
        int mode;
        QString text;
    };
    const Case cases[] = {{WritePatchToWs, 1, "WS Velmora - Velmora|No Patch selected!"},
                          {WritePerformanceToWs, 0, "WS Velmora - Velmora|No performance selected!"}};
    for (const Case& c : cases) {
        messages.requests.clear();
        bool opened = false;
        testsupport::runLater([&] {
            opened = velmora::forms().writec.isLoaded();
            velmora::forms().writec->scl->click();
        });
        closeModalsLater();
        c.menu();
        EXPECT_EQ(testsupport::shownMessages(messages), QStringList{c.text});
        EXPECT_EQ(state().WritePatchMode, c.mode);
        EXPECT_TRUE(opened);
    }
}

namespace {

// The synthesizer makes another item current while the dialog is up: the performance RAM 1 07
// "Bravo" (Velmora makes it current in turn) or the patch RAM 1 09 "Bravo".
struct ArrivingItem {
    bool patch;
    QString opening;           // the caption the dialog opens with
    QByteArray dump;           // what the synthesizer sends meanwhile
    QList<QByteArray> selects; // what Velmora sends to make it current
    QString caption;           // the caption the dialog shows then
    QString listed;            // the main window's list entry of RAM 1 07 or 09 then
};

void PrintTo(const ArrivingItem& item, std::ostream* out) {
    *out << (item.patch ? "patch" : "performance");
}

const ArrivingItem ArrivingItems[] = {
    {false,
     "Write Performance : 1:03 Choir",
     wstest::WsDumpBuilder::performance(0, 7).name("Bravo           ").message(),
     {hexBytes("F0 42 30 28 41 02 00 2B 37 00 F7"), hexBytes("F0 42 30 28 41 00 00 30 00 F7")},
     "Write Performance : 1:07 Bravo          ",
     "1-07 Bravo          "},
    {true,
     "Write  Patch: 1:03 Choir",
     wstest::WsDumpBuilder::patch(0, 9).name("Bravo           ").message(),
     {},
     "Write  Patch: 1:09 Bravo          ",
     "1-09 Bravo          "},
};

class WriteDialogWhileItemsArrive : public WriteDialog, public testing::WithParamInterface<ArrivingItem> {
protected:
    void SetUp() override {
        WriteDialog::SetUp();
        open(0, WsModel::EX);
        const int perBank = itemsPerBank(GetParam().patch ? ItemKind::Patch : ItemKind::Performance);
        fillList(lists(1), perBank, "Ram");
        fillList(lists(2), perBank, "Ram");
        showItem(GetParam().patch, "1", "03", "Choir");
    }
    QListWidget* lists(int bankList) const {
        return (GetParam().patch ? main->combopatch : main->comboperf)[bankList];
    }
    int nameParameter() const { return GetParam().patch ? 59 : 3; }
};

std::string itemKindName(const testing::TestParamInfo<ArrivingItem>& info) {
    return info.param.patch ? "Patch" : "Performance";
}

} // namespace

// OK writes what the synthesizer holds as its current item, so the dialog shows that item, and the
// list, the name cache and the main window name what was written.
TEST_P(WriteDialogWhileItemsArrive, OkWritesTheItemMadeCurrentMeanwhileUnderItsOwnName) {
    const ArrivingItem& c = GetParam();
    QString opening;
    QString caption;
    QString nameBox;
    QString preselected;
    QList<QByteArray> onArrival;
    withDialog(c.patch, [&](writec& dialog) {
        testsupport::drainEvents();
        opening = dialog.windowTitle();
        takeReceived();
        arrive(c.dump);
        onArrival = takeReceived();
        caption = dialog.windowTitle();
        nameBox = dialog.sper->text();
        preselected = dialog.Combo1->currentText();
        dialog.Combo1->setCurrentIndex(entryIndex(dialog, "2-05"));
        dialog.oks->click();
    });
    testsupport::processEventsUntil([&] { return state().TransferState.pending().empty(); });

    EXPECT_EQ(opening, c.opening);
    EXPECT_EQ(onArrival, c.selects);
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(nameBox, "Bravo");
    EXPECT_EQ(preselected, c.listed);
    EXPECT_EQ(takeReceived(), QList<QByteArray>{hexBytes(c.patch ? "F0 42 30 28 11 01 05 00 F7"
                                                                 : "F0 42 30 28 1A 01 05 00 F7")});
    EXPECT_EQ(lists(2)->item(5)->text(), "05 Bravo          ");
    EXPECT_EQ((c.patch ? main->spat : main->sper)->text(), "Bravo");
    EXPECT_EQ((c.patch ? main->pnkpat : main->pnk1)->text(), "05");
    const ItemKind kind = c.patch ? ItemKind::Patch : ItemKind::Performance;
    EXPECT_EQ(readNameCacheRecord(kind, itemsPerBank(kind) + 6), "05 Bravo          ");
}

// The name typed went into the item current then; once the synthesizer holds another one, Cancel
// has nothing to put back and sends nothing into it.
TEST_P(WriteDialogWhileItemsArrive, CancelSendsNoNameIntoTheItemMadeCurrentMeanwhile) {
    const ArrivingItem& c = GetParam();
    QList<QByteArray> typed;
    QString nameBox;
    withDialog(c.patch, [&](writec& dialog) {
        testsupport::drainEvents();
        takeReceived();
        QTest::keyClicks(dialog.sper, "X");
        testsupport::drainEvents();
        typed = takeReceived();
        arrive(c.dump);
        takeReceived();
        nameBox = dialog.sper->text();
        dialog.scl->click();
    });
    testsupport::processPendingEvents();

    EXPECT_EQ(typed, QList<QByteArray>{nameMessage(0, nameParameter(), "ChoirX")});
    EXPECT_EQ(nameBox, "Bravo");
    EXPECT_TRUE(takeReceived().isEmpty());
    EXPECT_FALSE(velmora::forms().writec.isLoaded());
    EXPECT_EQ((c.patch ? main->spat : main->sper)->text(), "Bravo          ");
}

// Once the synthesizer holds the item made current meanwhile, a name typed into the dialog goes into
// that item, and Cancel puts that item's own name back.
TEST_P(WriteDialogWhileItemsArrive, CancelPutsBackTheNameOfTheItemMadeCurrentMeanwhile) {
    const ArrivingItem& c = GetParam();
    QString nameBox;
    withDialog(c.patch, [&](writec& dialog) {
        QTest::keyClicks(dialog.sper, "X");
        arrive(c.dump);
        testsupport::drainEvents();
        takeReceived();
        QTest::keyClicks(dialog.sper, "Z");
        nameBox = dialog.sper->text();
        dialog.scl->click();
    });
    testsupport::processPendingEvents();

    EXPECT_EQ(nameBox, "BravoZ");
    EXPECT_EQ(takeReceived(), (QList<QByteArray>{nameMessage(0, nameParameter(), "BravoZ"),
                                                 nameMessage(0, nameParameter(), "Bravo")}));
    EXPECT_FALSE(velmora::forms().writec.isLoaded());
    EXPECT_EQ((c.patch ? main->spat : main->sper)->text(), "Bravo          ");
}

INSTANTIATE_TEST_SUITE_P(Items, WriteDialogWhileItemsArrive, testing::ValuesIn(ArrivingItems), itemKindName);

// A bank the synthesizer sends while the dialog is up names its locations at once; the location the
// user chose stays chosen.
TEST_F(WriteDialog, ABankArrivingMeanwhileNamesItsLocationsAndTheChoiceStays) {
    open(0, WsModel::EX);
    showItem(false, "1", "03", "Choir");
    QString renamed;
    QString chosen;
    withDialog(false, [&](writec& dialog) {
        dialog.Combo1->setCurrentIndex(entryIndex(dialog, "2-05"));
        arrive(wstest::performanceBankDump(1, {"New Zero"}));
        renamed = dialog.Combo1->itemText(entryIndex(dialog, "2-00"));
        chosen = dialog.Combo1->currentText();
        dialog.scl->click();
    });

    EXPECT_EQ(renamed, "2-00 New Zero        ");
    EXPECT_EQ(chosen, "2-05 Perf 05         ");
}

namespace {

// The EX's memory as the simulated Wavestation keeps it, its panel having chosen RAM 1 03 "Perf 03"
// (Velmora shows it), RAM 1 and 2 listed in the main window.
class WritesBehindABank : public WriteDialog {
protected:
    void SetUp() override {
        WriteDialog::SetUp();
        open(0, WsModel::EX);
        synth->keepMemory();
        fillList(main->comboperf[1], 50, "Perf");
        fillList(main->comboperf[2], 50, "Perf");
        synth->sendItemFromThePanel(wstest::WsItemKind::Performance, 0, 3);
        testsupport::drainEvents();
        ASSERT_EQ(main->sper->text().trimmed(), "Perf 03");
        takeReceived();
    }
    // The dialog: the name box as typed over (nothing typed leaves it), the slot chosen, then OK or
    // Cancel. Gives the name the box showed when the dialog opened.
    QString write(const QString& slot, const QString& typed, bool ok = true) {
        QString shown;
        withDialog(false, [&](writec& dialog) {
            shown = dialog.sper->text();
            if (!typed.isEmpty()) {
                dialog.sper->selectAll();
                QTest::keyClicks(dialog.sper, typed);
            }
            dialog.Combo1->setCurrentIndex(entryIndex(dialog, slot));
            (ok ? dialog.oks : dialog.scl)->click();
        });
        return shown;
    }
    // The panel sends a bank, which takes about six seconds on the cable: the confirmations of the
    // writes made meanwhile come behind it.
    void bankCrossesTheCable(int bankCode) {
        synth->device().setWirePaced(true);
        synth->sendBankFromThePanel(wstest::WsItemKind::Performance, bankCode);
    }
    static bool writesConfirmed() {
        constexpr int BankOnTheWireMs = 30000; // 18,108 bytes at 3,125 a second, on a busy machine
        return testsupport::processEventsUntil([] { return state().TransferState.pending().empty(); },
                                               BankOnTheWireMs);
    }
    QString held(int bankCode, int number) { return synth->itemName(wstest::WsItemKind::Performance, bankCode, number); }
    // The Wavestation holds `name` in performance `number` of RAM 1 or 2 (bank code 0 or 1), and
    // the main window's list and wsperf.dtn name it so.
    void expectListedAsHeld(int bankCode, int number, const QString& name) {
        SCOPED_TRACE(testing::Message() << "bank " << bankCode << " number " << number);
        EXPECT_EQ(held(bankCode, number), name);
        const QString entry = QStringLiteral("%1 ").arg(number, 2, 10, QChar('0')) + name.leftJustified(15);
        EXPECT_EQ(main->comboperf[bankCode + 1]->item(number)->text(), entry);
        EXPECT_EQ(readNameCacheRecord(ItemKind::Performance, bankCode * 50 + number + 1), entry.toLatin1());
    }
};

} // namespace

// While RAM 1's bank crosses the cable the user writes "Choir A" to 2-01 and "Choir B" to 2-02. The
// Wavestation stores both and confirms each in turn: each confirmation names its own write's slot in
// the list and the name cache, as the Wavestation holds them.
TEST_F(WritesBehindABank, EachConfirmationNamesTheSlotOfItsOwnWrite) {
    bankCrossesTheCable(0);
    write("2-01", "Choir A");
    write("2-02", "Choir B");
    ASSERT_EQ(state().TransferState.pending().size(), 2u);
    ASSERT_TRUE(writesConfirmed());

    expectListedAsHeld(1, 1, "Choir A");
    expectListedAsHeld(1, 2, "Choir B");
    EXPECT_EQ(main->pnk1->text(), "02");
    EXPECT_EQ(main->sper->text().trimmed(), "Choir B");
}

// "Alpha" goes to 1-05 while RAM 2's bank crosses the cable; the user opens the dialog again on
// "Perf 03", types "Q" and cancels, which puts "Perf 03" back into the edit buffer. Once the write is
// confirmed the performance shown is named after that last name sent, so a write to 1-06 with the
// name untouched lists what the Wavestation stores there.
TEST_F(WritesBehindABank, TheEditBufferKeepsTheNameSentLastAfterAConfirmation) {
    bankCrossesTheCable(1);
    write("1-05", "Alpha");
    write("1-05", "Q", false);
    ASSERT_TRUE(writesConfirmed());
    EXPECT_EQ(main->pnk1->text(), "05");
    EXPECT_EQ(main->sper->text().trimmed(), "Perf 03");

    write("1-06", QString());
    ASSERT_TRUE(writesConfirmed());
    expectListedAsHeld(0, 5, "Alpha");
    expectListedAsHeld(0, 6, "Perf 03");
    EXPECT_EQ(main->sper->text().trimmed(), "Perf 03");
}

// "Delta" written to 1-04 and confirmed is the current performance, its name without the blanks the
// dialog would send again on opening. "Omega" goes to 1-05 while RAM 2's bank crosses the cable;
// before its confirmation the user opens the dialog again, which shows the current item "Delta", and
// writes to 1-06 with the name untouched. The edit buffer holds "Omega" (no item came into it
// since): the name shown goes there first, so both slots are listed and cached as the Wavestation
// stores them.
TEST_F(WritesBehindABank, AWriteBeforeTheLastOnesConfirmationStoresTheNameTheDialogShows) {
    write("1-04", "Delta");
    ASSERT_TRUE(writesConfirmed());
    bankCrossesTheCable(1);
    write("1-05", "Omega");
    const QString shown = write("1-06", QString());
    ASSERT_TRUE(writesConfirmed());
    // Behind what went before on the cable: the name shown, then the write.
    const QList<QByteArray> received = takeReceived();
    ASSERT_GE(received.size(), 2);
    EXPECT_EQ(received.mid(received.size() - 2),
              (QList<QByteArray>{nameMessage(0, 3, "Delta"), hexBytes("F0 42 30 28 1A 00 06 00 F7")}));
    EXPECT_EQ(shown, "Delta");
    expectListedAsHeld(0, 5, "Omega");
    expectListedAsHeld(0, 6, "Delta");
    EXPECT_EQ(main->sper->text().trimmed(), "Delta");
}

// "Delta" written to 1-04 and confirmed is the current performance, and the edit buffer holds the
// name sent for it. While RAM 2's bank crosses the cable the user clicks RAM 1 07 in the main
// window's list: the Wavestation's edit buffer holds "Perf 07" at once, its dump comes behind the
// bank. Before it comes the user writes the performance the main window still shows to 1-06 with
// the name untouched: the name shown goes into the edit buffer first, so the Wavestation stores at
// 1-06 what the list and the name cache say.
TEST_F(WritesBehindABank, AWriteBeforeTheSelectedPerformanceCameStoresTheNameTheDialogShows) {
    write("1-04", "Delta");
    ASSERT_TRUE(writesConfirmed());
    takeReceived();
    bankCrossesTheCable(1);
    main->showForm();
    testsupport::processPendingEvents();
    ASSERT_TRUE(testsupport::clickListRow(main->comboperf[1], 7));
    ASSERT_TRUE(testsupport::processEventsUntil([&] { return synth->device().cableFromProgramIdle(); }));
    ASSERT_TRUE(synth->editedPerformance());
    ASSERT_EQ(synth->editedPerformance()->name, "Perf 07");
    EXPECT_EQ(write("1-06", QString()), "Delta");
    ASSERT_TRUE(writesConfirmed());
    const QList<QByteArray> sent = takeReceived();
    const qsizetype written = sent.indexOf(hexBytes("F0 42 30 28 1A 00 06 00 F7"));
    ASSERT_GE(written, 1);
    EXPECT_EQ(sent[written - 1], nameMessage(0, 3, "Delta"));
    expectListedAsHeld(0, 6, "Delta");
}

// While RAM 2's bank crosses the cable the user opens the dialog on the current "Perf 03", the
// panel chooses RAM 1 07 "Perf 07", whose dump comes behind the bank, and OK writes to 1-05 with
// the name untouched: the Wavestation stores its edit buffer, "Perf 07", before the program has the
// dump. Taking the dump the program selects RAM 1 07 on the Wavestation (behind the write), which
// stays its current performance: the write's confirmation leaves 1:07 "Perf 07" current. A write of
// it to 1-06 with the name untouched stores "Perf 07", as the list and the name cache say.
TEST_F(WritesBehindABank, AConfirmationAfterAPanelChoiceLeavesThatChoiceCurrent) {
    bankCrossesTheCable(1);
    withDialog(false, [&](writec& dialog) {
        // The name the dialog sent on opening (its blanks taken off) has reached the Wavestation.
        ASSERT_TRUE(testsupport::processEventsUntil([&] { return synth->device().cableFromProgramIdle(); }));
        synth->sendItemFromThePanel(wstest::WsItemKind::Performance, 0, 7);
        dialog.Combo1->setCurrentIndex(entryIndex(dialog, "1-05"));
        dialog.oks->click();
    });
    ASSERT_TRUE(writesConfirmed());
    ASSERT_TRUE(testsupport::processEventsUntil([&] { return synth->device().cableFromProgramIdle(); }));
    const QList<QByteArray> selected = takeReceived();
    const qsizetype written = selected.indexOf(hexBytes("F0 42 30 28 1A 00 05 00 F7"));
    ASSERT_GE(written, 0);
    EXPECT_EQ(selected.mid(written + 1), (QList<QByteArray>{hexBytes("F0 42 30 28 41 02 00 2B 37 00 F7"),
                                                            hexBytes("F0 42 30 28 41 00 00 30 00 F7")}));
    ASSERT_EQ(held(0, 5), "Perf 07");
    ASSERT_TRUE(synth->editedPerformance());
    EXPECT_EQ(synth->editedPerformance()->number, 7);
    EXPECT_EQ(main->bnk1->text(), "1");
    EXPECT_EQ(main->pnk1->text(), "07");
    EXPECT_EQ(main->sper->text().trimmed(), "Perf 07");

    EXPECT_EQ(write("1-06", QString()).trimmed(), "Perf 07");
    ASSERT_TRUE(writesConfirmed());
    // The name as the dialog sends it on opening, each trailing blank taken off, then the write.
    const QList<QByteArray> sent = takeReceived();
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent.last(), hexBytes("F0 42 30 28 1A 00 06 00 F7"));
    for (const QByteArray& message : sent.first(sent.size() - 1))
        EXPECT_EQ(message, nameMessage(0, 3, "Perf 07"));
    expectListedAsHeld(0, 6, "Perf 07");
}

// The panel has dumped RAM 1's patch 09 while "Perf 03" is current, whose first part plays RAM 1's
// patch 00. While RAM 2's bank crosses the cable the panel chooses RAM 1 07, whose dump comes behind
// the bank, and the user writes the patch as "Written" to 1-20: the Wavestation stores it, and
// taking the dump the program selects RAM 1 07 behind the write, whose parts play the patches RAM 1
// 07 stores. The write's confirmation names 1-20 in the patch list and the name cache, and leaves
// the parts as RAM 1 07's dump gave them.
TEST_F(WritesBehindABank, APerformanceSelectedBehindAPatchWriteKeepsItsPartsPatches) {
    fillList(main->combopatch[1], 35, "Patch");
    synth->sendItemFromThePanel(wstest::WsItemKind::Patch, 0, 9);
    ASSERT_TRUE(testsupport::processEventsUntil([&] { return main->spat->text().trimmed() == "Patch 09"; }));
    ASSERT_EQ(main->partpatch[0]->text(), "01:00 Patch 00");
    bankCrossesTheCable(1);
    synth->sendItemFromThePanel(wstest::WsItemKind::Performance, 0, 7);
    withDialog(true, [&](writec& dialog) {
        dialog.sper->selectAll();
        QTest::keyClicks(dialog.sper, "Written");
        dialog.Combo1->setCurrentIndex(entryIndex(dialog, "1-20"));
        dialog.oks->click();
    });
    ASSERT_TRUE(writesConfirmed());

    EXPECT_EQ(synth->itemName(wstest::WsItemKind::Patch, 0, 20), "Written");
    EXPECT_EQ(main->combopatch[1]->item(20)->text(), "20 Written        ");
    EXPECT_EQ(readNameCacheRecord(ItemKind::Patch, 21), "20 Written        ");
    EXPECT_EQ(main->sper->text().trimmed(), "Perf 07");
    ASSERT_EQ(synth->performanceBuffer().parts()[0].patchNumber, 0);
    EXPECT_EQ(state().PartPatchIndex[0], 0);
    EXPECT_EQ(main->partpatch[0]->text(), "01:00 Patch 00");
}

// The dialog is up on RAM 1 03 "Perf 03" with "Typed Name" typed for 2-05 when the panel chooses
// RAM 1 03 again: the Wavestation reloads its edit buffer, and the dialog takes the item anew. OK
// writes it, and the list and the name cache name 2-05 as the Wavestation stores it.
TEST_F(WritesBehindABank, TheSameItemChosenAgainOnThePanelIsANewItemForTheDialog) {
    QString nameBoxAfterTheChoice;
    withDialog(false, [&](writec& dialog) {
        dialog.sper->selectAll();
        QTest::keyClicks(dialog.sper, "Typed Name");
        dialog.Combo1->setCurrentIndex(entryIndex(dialog, "2-05"));
        synth->sendItemFromThePanel(wstest::WsItemKind::Performance, 0, 3);
        testsupport::drainEvents();
        nameBoxAfterTheChoice = dialog.sper->text();
        dialog.oks->click();
    });
    ASSERT_TRUE(writesConfirmed());
    EXPECT_EQ(nameBoxAfterTheChoice.trimmed(), "Perf 03");
    expectListedAsHeld(1, 5, "Perf 03");
}

// "Delta" written to 1-04 and confirmed is the current performance. While RAM 2's bank crosses the
// cable the organiser copies RAM 1 05 "Perf 05" to 2-07, which puts "Perf 05" into the edit buffer;
// before the copy is confirmed the user writes the performance the main window shows to 2-09 with
// the name untouched. The name shown goes into the edit buffer first, so the Wavestation stores at
// each slot what the list and the name cache say.
TEST_F(WritesBehindABank, AWriteWhileACopyWaitsStoresTheNameTheDialogShows) {
    write("1-04", "Delta");
    ASSERT_TRUE(writesConfirmed());
    bankCrossesTheCable(1);
    util& organiser = organisersteps::openOrganiser(*main);
    organisersteps::startCopy(organiser, 1, 5, 7);
    const QByteArray copy = hexBytes("F0 42 30 28 1A 01 07 00 F7");
    ASSERT_TRUE(testsupport::processEventsUntil([&] { return synth->received().contains(copy); }));
    ASSERT_EQ(state().TransferState.pending().size(), 1u);
    takeReceived();

    const QString shown = write("2-09", QString());
    ASSERT_TRUE(writesConfirmed());
    EXPECT_EQ(shown, "Delta");
    // The name shown goes into the edit buffer just before the write.
    const QList<QByteArray> received = takeReceived();
    const qsizetype write = received.indexOf(hexBytes("F0 42 30 28 1A 01 09 00 F7"));
    ASSERT_GE(write, 1);
    EXPECT_EQ(received[write - 1], nameMessage(0, 3, "Delta"));
    expectListedAsHeld(1, 7, "Perf 05");
    expectListedAsHeld(1, 9, "Delta");
    EXPECT_EQ(main->pnk1->text(), "09");
    EXPECT_EQ(main->sper->text().trimmed(), "Delta");
}

// The user cuts Velmora off from the Wavestation and writes "Lost" to a slot of RAM 2: nothing will
// confirm it. With the ports stopped in the MIDI setup window nothing reaches the Wavestation, so
// nothing waits; on Midi / Global Channel / 2, where the Wavestation does not listen, the write
// waits until the change back to channel 1 ends it. Once the ports are started again, or the
// channel is 1 again, "Kept" written to the next slot takes its own confirmation: the slot of
// "Lost" keeps what the Wavestation holds there.
TEST_F(WritesBehindABank, AWriteNothingWillConfirmLeavesTheNextWriteItsOwnConfirmation) {
    const struct {
        const char* what;
        std::function<void()> cutOff, reconnect;
        bool lostWrite;            // whether "Lost" went out, and so waits until the reconnection
        const char *lost, *kept;   // the slots
        const char *held, *listed; // what the slot of "Lost" keeps
    } cases[] = {
        {"ports stopped",
         [&] {
             QTest::mouseClick(velmora::forms().md->cex2, Qt::LeftButton);
             takeReceived();
         },
         [&] { QTest::mouseClick(velmora::forms().md->okwc, Qt::LeftButton); }, false, "2-01", "2-02",
         "Perf 01", "01 Perf 01"},
        {"global channel 2", [&] { main->GlobalChannelItems[1]->trigger(); },
         [&] { main->GlobalChannelItems[0]->trigger(); }, true, "2-03", "2-04", "Perf 03", "03 Perf 03"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int lost = QString(c.lost).right(2).toInt();
        c.cutOff();
        write(c.lost, "Lost");
        if (c.lostWrite) {
            ASSERT_EQ(state().TransferState.pending().size(), 1u);
        } else {
            EXPECT_TRUE(state().TransferState.pending().empty());
            EXPECT_TRUE(takeReceived().isEmpty());
        }

        c.reconnect();
        EXPECT_TRUE(state().TransferState.pending().empty());
        write(c.kept, "Kept");
        ASSERT_TRUE(writesConfirmed());
        EXPECT_EQ(held(1, lost), c.held);
        EXPECT_EQ(main->comboperf[2]->item(lost)->text(), c.listed);
        expectListedAsHeld(1, lost + 1, "Kept");
    }
}

// On the EX, Velmora sends on channel 1 while the Wavestation listens on channel 2: "Choir A" written
// to 2-01 is never heard, and eight seconds of silence after it left end it. The user puts the channel
// right on the Wavestation's panel and writes "Choir B" to 2-02, which the Wavestation stores and
// confirms: the confirmation names 2-02, and 2-01 keeps its name in the list and in wsperf.dtn. A
// confirmation that comes when no write waits renames nothing.
TEST_F(WritesBehindABank, AWriteTheWavestationNeverHeardEndsAfterASilenceAndTheNextNamesItsOwnSlot) {
    synth->globalChannel = 1;
    write("2-01", "Choir A");
    ASSERT_EQ(state().TransferState.pending().size(), 1u);
    for (int second = 0; second < RequestSilentSeconds - 1; ++second)
        RequestSilenceTick();
    ASSERT_EQ(state().TransferState.pending().size(), 1u);
    RequestSilenceTick();
    EXPECT_TRUE(WhatRuns().idle());
    ASSERT_FALSE(WhatRuns().ended.empty());
    EXPECT_EQ(WhatRuns().ended.back().how, RequestEnd::Lapsed);
    EXPECT_NE(main->stat[0]->text(), "Dump not received");
    arrive(wstest::statusReply(0x21));
    EXPECT_EQ(main->comboperf[2]->item(1)->text(), "01 Perf 01");
    EXPECT_EQ(main->pnk1->text(), "03");

    synth->globalChannel = 0;
    write("2-02", "Choir B");
    ASSERT_TRUE(writesConfirmed());
    EXPECT_EQ(held(1, 1), "Perf 01");
    EXPECT_EQ(main->comboperf[2]->item(1)->text(), "01 Perf 01");
    EXPECT_NE(readNameCacheRecord(ItemKind::Performance, 52), "01 Choir A        ");
    expectListedAsHeld(1, 2, "Choir B");
    EXPECT_EQ(main->pnk1->text(), "02");
}

// On the EX the Wavestation does not hear Velmora (it listens on channel 2) but its MIDI OUT reaches
// Velmora. The user writes "Lost" to 2-01; for the next minute the user chooses a performance on the
// Wavestation's panel every 4 s, each dump crossing the cable in pieces and shown. Those dumps are no
// answer to the write: 8 s after it left it has lapsed. Once the channel is right, "Kept" written
// to 2-02 takes its own confirmation: 2-01 keeps "Perf 01" in the list and in wsperf.dtn, nothing
// is said, and nothing waits.
TEST_F(WritesBehindABank, TheWavestationsOwnDumpsDoNotKeepAWriteItNeverHeardWaiting) {
    synth->device().setWirePaced(true);
    synth->globalChannel = 1;
    write("2-01", "Lost");
    ASSERT_EQ(state().TransferState.pending().size(), 1u);
    ASSERT_TRUE(testsupport::processEventsUntil([&] { return synth->device().cableFromProgramIdle(); }));
    const MidiioLib::MIDIInput& input = velmora::ports().miins;
    for (int second = 0; second < 60; second += 4) {
        const int number = 10 + second / 4;
        synth->sendItemFromThePanel(wstest::WsItemKind::Performance, 0, number);
        // Two seconds pass while the dump arrives, two once it is shown.
        const QString shown = QStringLiteral("Perf %1").arg(number);
        ASSERT_TRUE(testsupport::processEventsUntil(
            [&] { return input.messageArriving() || main->sper->text().trimmed() == shown; }));
        RequestSilenceTick();
        RequestSilenceTick();
        ASSERT_TRUE(testsupport::processEventsUntil([&] { return main->sper->text().trimmed() == shown; }));
        RequestSilenceTick();
        RequestSilenceTick();
    }
    EXPECT_TRUE(state().TransferState.pending().empty());
    const RunningRequests running = WhatRuns();
    EXPECT_EQ(std::count_if(running.ended.begin(), running.ended.end(),
                            [](const EndedRequest& ended) { return ended.how == RequestEnd::Lapsed; }),
              1);

    synth->globalChannel = 0;
    write("2-02", "Kept");
    ASSERT_TRUE(writesConfirmed());
    EXPECT_EQ(held(1, 1), "Perf 01");
    EXPECT_EQ(main->comboperf[2]->item(1)->text(), "01 Perf 01");
    // Nothing named 2-01 in wsperf.dtn: its record stays blank.
    EXPECT_EQ(readNameCacheRecord(ItemKind::Performance, 52).trimmed(), QByteArray());
    expectListedAsHeld(1, 2, "Kept");
    EXPECT_EQ(testsupport::shownMessages(messages), QStringList());
    EXPECT_TRUE(state().TransferState.pending().empty());
}

// The Wavestation's panel sends "write completed" (a write made on its own panel) while the write
// dialog is up: the status waits in Velmora's input, untaken, when the user writes "Early" with OK.
// It began before the write left, so it confirms nothing and the slot keeps its name: until the
// Wavestation's own confirmation of the write comes (behind RAM 1's bank, which the panel sends
// meanwhile) and names it, or, when the Wavestation never heard the write, until the write lapses
// after eight seconds of silence, its slot still unrenamed.
TEST_F(WritesBehindABank, AWriteCompletedAlreadyInTheInputWhenTheUserWritesConfirmsNothing) {
    const struct {
        const char* what;
        const char* slot;
        int number;
        bool heard; // the Wavestation hears the write and confirms it behind its bank
        const char* write;
    } cases[] = {
        {"never heard", "2-02", 2, false, "F0 42 30 28 1A 01 02 00 F7"},
        {"confirmed behind a bank", "2-01", 1, true, "F0 42 30 28 1A 01 01 00 F7"},
    };
    const MidiioLib::MIDIInput& input = velmora::ports().miins;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.heard) synth->leaveTheNextWriteUnheard();
        const QString before = main->comboperf[2]->item(c.number)->text();
        bool statusWaiting = false;
        withDialog(false, [&](writec& dialog) {
            dialog.sper->selectAll();
            QTest::keyClicks(dialog.sper, "Early");
            dialog.Combo1->setCurrentIndex(entryIndex(dialog, c.slot));
            synth->sendStatusFromThePanel(0x21);
            statusWaiting = testsupport::processEventsUntil([&] { return input.queuedCount() > 0; });
            if (c.heard) bankCrossesTheCable(0);
            dialog.oks->click();
        });
        ASSERT_TRUE(statusWaiting);
        ASSERT_TRUE(testsupport::processEventsUntil(
            [&] { return input.queuedCount() == 0 && synth->device().cableFromProgramIdle(); }));
        EXPECT_EQ(takeReceived().last(), hexBytes(c.write));
        // Taken, and still waiting for its own confirmation: nothing renamed.
        ASSERT_EQ(state().TransferState.pending().size(), 1u);
        EXPECT_EQ(main->comboperf[2]->item(c.number)->text(), before);
        EXPECT_EQ(main->pnk1->text(), "03");

        if (c.heard) {
            ASSERT_TRUE(writesConfirmed());
            expectListedAsHeld(1, c.number, "Early");
            EXPECT_EQ(main->pnk1->text(), "01");
            continue;
        }
        for (int second = 0; second < RequestSilentSeconds - 1; ++second)
            RequestSilenceTick();
        ASSERT_EQ(state().TransferState.pending().size(), 1u);
        RequestSilenceTick();
        EXPECT_TRUE(state().TransferState.pending().empty());
        ASSERT_FALSE(WhatRuns().ended.empty());
        EXPECT_EQ(WhatRuns().ended.back().how, RequestEnd::Lapsed);
        EXPECT_EQ(main->comboperf[2]->item(c.number)->text(), before);
        EXPECT_EQ(held(1, c.number), "Perf 02");
    }
}

// On the SR a write the stopped output dropped reached no panel: the "press YES" hint does not ask
// for a confirmation that cannot come, and nothing waits.
TEST_F(WriteDialog, OnTheSrAWriteTheStoppedOutputDroppedShowsNoHint) {
    open(0, WsModel::SR);
    fillList(main->comboperf[1], 50, "Perf");
    showItem(false, "1", "03", "Choir");
    QTest::mouseClick(velmora::forms().md->cex2, Qt::LeftButton);
    bool hintShown = false;
    withDialog(false, [&](writec& dialog) {
        dialog.Combo1->setCurrentIndex(entryIndex(dialog, "1-05"));
        testsupport::runLater([&] { hintShown = velmora::forms().srmess.isLoaded(); });
        dialog.oks->click();
    });
    EXPECT_FALSE(hintShown);
    EXPECT_FALSE(velmora::forms().srmess.isLoaded());
    EXPECT_TRUE(state().TransferState.pending().empty());
}

namespace {

// What a user sees of the program's end, run as the program runs it: the main window closed, the
// event loop left by the end itself (a minute at most, on a busy machine).
struct EndSeen {
    bool quitByItself = true;
    QStringList shown;         // the end window's texts in turn, without their counts
    bool portsAtTheEnd = true; // whether the ports were still the program's as it quit
};

// `whileSending` runs once, when the end window first says what still goes out.
EndSeen closeTheMainWindowAndRunTheEnd(f1& main, std::function<void()> whileSending) {
    QObject thisRun;
    EndSeen seen;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &thisRun,
                     [&] { seen.portsAtTheEnd = velmora::portsSetUp(); });
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &thisRun, [&] {
        if (const forms::ProgramEndWindow* window = forms::ProgramEndWindow::shown()) {
            const QString text = window->Sending->text().section(':', 0, 0);
            if (seen.shown.isEmpty() || seen.shown.back() != text) seen.shown.append(text);
            if (seen.shown == QStringList{QStringLiteral("Sending to the Wavestation")} && whileSending) {
                whileSending();
                whileSending = {};
            }
        }
    });
    look.start(20);
    QTimer::singleShot(0, &thisRun, [&main] { main.close(); });
    QTimer::singleShot(60000, &thisRun, [&] {
        seen.quitByItself = false;
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    return seen;
}

QString endWindowSays() {
    const forms::ProgramEndWindow* window = forms::ProgramEndWindow::shown();
    return window ? window->Sending->text() : QString();
}

// How the requests ended from the `from`th record on, by their records: a write as such, any other
// request as the bytes it asked.
std::vector<std::pair<QString, RequestEnd>> endedFrom(std::size_t from) {
    std::vector<std::pair<QString, RequestEnd>> ends;
    const std::deque<EndedRequest>& ended = state().TransferState.ended();
    for (std::size_t i = from; i < ended.size(); ++i) {
        const PendingRequest& request = ended[i].request;
        const QString what =
            request.written ? QStringLiteral("write") : QString::fromLatin1(request.asked.toHex(' '));
        ends.emplace_back(what, ended[i].how);
    }
    return ends;
}

// Besides the write, what the Wavestation sends while the program ends: nothing, or the answer to
// "Save Single Performance to Disk" asked behind the bank and RAM 2's bank sent from its panel.
class WritesBehindABankAtTheEnd : public WritesBehindABank, public ::testing::WithParamInterface<bool> {};

} // namespace

// The user sends a patch bank (some 9.5 s on the cable), writes "Alpha" to 2-05 behind it and
// closes the main window. The end window says what is still sent to the Wavestation; the write
// reaches the Wavestation after the windows are gone, and its confirmation, taken while the end
// waits for it, names the slot in wsperf.dtn as the Wavestation holds it (however long the bank
// took: the write's silence counts from when it left); then the program quits,
// its ports let go. Whatever else the Wavestation sends once the windows are going is dropped: the
// answer to the save opens no save dialog, and the bank from the panel names nothing in wsperf.dtn
// (taken, it would have written RAM 2's 50 records).
TEST_P(WritesBehindABankAtTheEnd, TheEndTakesTheConfirmationOfAWriteStillOnItsWayAndNothingElse) {
    const bool saveAndPanelBank = GetParam();
    sendAPatchBankFromAFile(*main);
    ASSERT_FALSE(synth->device().cableFromProgramIdle());
    if (saveAndPanelBank) main->toolButton("save")->trigger();
    write("2-05", "Alpha");
    ASSERT_EQ(state().TransferState.pending().size(), saveAndPanelBank ? 2u : 1u);
    // wsperf.dtn as the run left it, and as the confirmation alone changes it: record 2-05.
    QByteArray cached = readHomeFile("wsperf.dtn").leftJustified(56 * 18, ' ');
    cached.replace(55 * 18, 18, "05 Alpha          ");
    if (saveAndPanelBank)
        QTimer::singleShot(0, [this] { synth->sendBankFromThePanel(wstest::WsItemKind::Performance, 1); });
    const std::size_t dialogsBefore = files.requests.size();
    const std::size_t endedBefore = state().TransferState.ended().size();

    // Eight seconds in which nothing comes while the bank still goes out: the write behind it has
    // not left yet, and its silence has not begun.
    const EndSeen end = closeTheMainWindowAndRunTheEnd(*main, [] {
        for (int second = 0; second < RequestSilentSeconds; ++second)
            RequestSilenceTick();
    });

    ASSERT_TRUE(end.quitByItself);
    // The confirmation, six bytes behind the write, may come before the window has looked again.
    ASSERT_FALSE(end.shown.isEmpty());
    EXPECT_EQ(end.shown.front(), "Sending to the Wavestation");
    EXPECT_FALSE(end.portsAtTheEnd);
    EXPECT_EQ(held(1, 5), "Alpha");
    EXPECT_EQ(readHomeFile("wsperf.dtn").size(), cached.size());
    EXPECT_EQ(nameCacheRecords(readHomeFile("wsperf.dtn")), nameCacheRecords(cached));
    EXPECT_EQ(files.requests.size(), dialogsBefore);
    EXPECT_EQ(testsupport::shownMessages(messages), QStringList());
    EXPECT_TRUE(state().TransferState.pending().empty());
    // The save's request (performance 1-03) ended as the end began; the write, by its confirmation.
    std::vector<std::pair<QString, RequestEnd>> ends;
    if (saveAndPanelBank) ends.emplace_back(QStringLiteral("19 00 03"), RequestEnd::ProgramEnded);
    ends.emplace_back(QStringLiteral("write"), RequestEnd::Answered);
    EXPECT_EQ(endedFrom(endedBefore), ends);
}

INSTANTIATE_TEST_SUITE_P(Meanwhile, WritesBehindABankAtTheEnd, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "ASavesAnswerAndABankFromThePanel" : "NothingElse";
                         });

namespace {

class WriteDialogAtTheEnd : public WriteDialog, public ::testing::WithParamInterface<WsModel> {
protected:
    // The user writes patch 1-04 "Bass" to C-05 (on the SR pressing YES's hint away) and the
    // Wavestation never confirms it; then closes the main window, and the end waits for it.
    // `beforeTheWrite` runs once the program is open (what the Wavestation sends first).
    void writeWithNoConfirmationAndEnd(const std::function<void()>& beforeTheWrite = {}) {
        open(0, GetParam());
        if (beforeTheWrite) beforeTheWrite();
        showItem(true, "1", "04", "Bass");
        synth->answering = false;
        withDialog(true, [&](writec& dialog) {
            dialog.Combo1->setCurrentIndex(entryIndex(dialog, "C-05"));
            if (GetParam() == WsModel::SR)
                testsupport::runLater(
                    [] { QTest::mouseClick(velmora::forms().srmess->savp, Qt::LeftButton); });
            dialog.oks->click();
        });
        ASSERT_EQ(state().TransferState.pending().size(), 1u);
        endedBefore = state().TransferState.ended().size();
        main->close();
        ASSERT_TRUE(testsupport::processEventsUntil([] { return !endWindowSays().isEmpty(); }, 10000));
        ASSERT_TRUE(velmora::portsSetUp());
    }
    std::size_t endedBefore = 0; // the records kept before the end
};

} // namespace

// The program ends while a write waits for a confirmation that does not come (the Wavestation off,
// the SR's user not at the panel): the end window says it waits for the Wavestation's answer, and
// after 8 s of silence since the write left the program ends, the write forgotten, its slot's name
// cache untouched, the ports let go. The SR's write, which waits for YES however long while the
// program runs, waits that long at the end too.
TEST_P(WriteDialogAtTheEnd, TheEndWaitsForAWritesConfirmationUntilEightSecondsOfSilence) {
    ASSERT_NO_FATAL_FAILURE(writeWithNoConfirmationAndEnd());
    EXPECT_EQ(endWindowSays(), "Waiting for the Wavestation's answer");
    EXPECT_NE(velmora::ports().miins.state(), 0);

    for (int second = 1; second < RequestSilentSeconds; ++second)
        RequestSilenceTick();
    testsupport::processEventsUntil([] { return false; }, 300); // the end looks again meanwhile
    EXPECT_EQ(endWindowSays(), "Waiting for the Wavestation's answer");
    EXPECT_EQ(state().TransferState.pending().size(), 1u);

    RequestSilenceTick();
    ASSERT_TRUE(testsupport::processEventsUntil([] { return !velmora::portsSetUp(); }, 10000));
    EXPECT_EQ(endWindowSays(), QString());
    EXPECT_TRUE(state().TransferState.pending().empty());
    EXPECT_TRUE(readNameCacheRecord(ItemKind::Patch, 11 * 35 + 6).isEmpty());
    EXPECT_EQ(endedFrom(endedBefore),
              (std::vector<std::pair<QString, RequestEnd>>{{"write", RequestEnd::Lapsed}}));
}

// The Wavestation began a performance bank before the write and was switched off 1,000 bytes into
// it. The cut bank holds the write's limit only while its bytes keep coming: once it has brought
// nothing for longer than a live message pauses, it holds nothing, and the limit counts from its last
// byte. The end is then over within the write's lapse.
TEST_P(WriteDialogAtTheEnd, ABankCutShortBeforeTheWriteHoldsTheEndOnlyUntilItFellSilent) {
    std::optional<QSignalSpy> cut;
    ASSERT_NO_FATAL_FAILURE(writeWithNoConfirmationAndEnd([&] {
        cut.emplace(&velmora::ports().miins, &MidiioLib::MIDIInput::silentMessageCut);
        synth->device().sendSysexPieceToProgram(hexBytes("F0 42 30 28 4D 00") + QByteArray(994, '\x11'));
        ASSERT_TRUE(testsupport::processEventsUntil([] { return velmora::ports().miins.messageArriving(); }));
    }));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->count(), 0) << "cut before the write went out";
    const MidiioLib::MIDIInput& input = velmora::ports().miins;
    EXPECT_EQ(endWindowSays(), "Waiting for the Wavestation's answer");

    ASSERT_TRUE(testsupport::processEventsUntil([&] { return cut->count() == 1; }, 5000));
    EXPECT_FALSE(input.messageArriving());
    for (int second = 1; second < RequestSilentSeconds; ++second)
        RequestSilenceTick();
    ASSERT_TRUE(testsupport::processEventsUntil([] { return !velmora::portsSetUp(); }, 10000));
    EXPECT_EQ(endedFrom(endedBefore),
              (std::vector<std::pair<QString, RequestEnd>>{{"write", RequestEnd::Lapsed}}));
}

// The program starts again while its end still waits for a write's confirmation (the tests' runs
// follow one another so; a user's program whose input closed meanwhile ends so too): the write ends
// with the run, by its record, and the new run waits for nothing.
TEST_P(WriteDialogAtTheEnd, AWriteStillWaitingWhenTheEndIsOverEndsWithTheRun) {
    ASSERT_NO_FATAL_FAILURE(writeWithNoConfirmationAndEnd());
    main = &openEditor();
    EXPECT_EQ(endWindowSays(), QString());
    EXPECT_TRUE(state().TransferState.pending().empty());
    EXPECT_EQ(endedFrom(endedBefore),
              (std::vector<std::pair<QString, RequestEnd>>{{"write", RequestEnd::RunEnded}}));
    EXPECT_TRUE(readNameCacheRecord(ItemKind::Patch, 11 * 35 + 6).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Models, WriteDialogAtTheEnd, ::testing::Values(WsModel::AD, WsModel::SR),
                         [](const ::testing::TestParamInfo<WsModel>& info) {
                             return info.param == WsModel::SR ? "SR" : "AD";
                         });
