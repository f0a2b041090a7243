#include "velmora/midi/MidiPorts.h"
#include "support/velmora/RequestsWaiting.h"
#include "velmora/midi/wschains_fixture.h"

#include "support/common/CaptionCheck.h"
#include "support/common/PictureChecks.h"
#include "velmora/files/NameCacheFile.h"
#include "velmora/librarian/BankSysexManager.h"
#include "support/common/HeadlessWindow.h"
#include "support/velmora/WaveSequenceBankBuilder.h"
#include "velmora/patch/WaveSelectWindow.h"
#include "velmora/patch/WaveSequenceWindow.h"
#include "velmora/librarian/MidiSetupWindow.h"
#include "platform/forms/OutputWaitWindow.h"
#include "platform/midi/PacedSender.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace velmora;
using wschains::hexBytes;

namespace {

QString outputFolder() {
    const QString folder = QCoreApplication::applicationDirPath() + "/wsbankfiles-output";
    QDir().mkpath(folder);
    return folder;
}

class BankManager : public wschains::ChainFixture {
protected:
    void SetUp() override {
        ChainFixture::SetUp();
        connectSynth(2);
    }
    // Opens the manager from the main window's menu, as a user does, runs `inside` while it is up and
    // closes it.
    void withManager(const std::function<void(unpk&)>& inside, WsModel model = WsModel::SR) {
        setModel(model);
        f1& main = openEditor();
        takeReceived();
        testsupport::runLater([inside] {
            inside(*velmora::forms().unpk.get());
            velmora::forms().unpk.unload();
        });
        for (QAction* action : main.findChildren<QAction*>())
            if (action->text() == "WS Bank Sysex Manager") action->trigger();
        testsupport::processPendingEvents();
    }
    QString writeFile(const QString& name, const QByteArray& content) {
        writeHomeFile(name, content);
        return homeFile(name);
    }
    static void click(unpk& window, const QString& key) { window.toolButton(key)->trigger(); }
    // A double click on an entry of the receive list, as the user gives it.
    static void doubleClickEntry(unpk& window, int entry, Qt::MouseButton button = Qt::LeftButton) {
        const QPoint at = window.List1->visualItemRect(window.List1->item(entry)).center();
        QTest::mouseClick(window.List1->viewport(), button, {}, at);
        QTest::mouseDClick(window.List1->viewport(), button, {}, at);
        // The user lets go of the button; QTest's double click leaves it held, and a right button
        // held so would make every later test's left press on a scroll bar count for nothing.
        QTest::mouseRelease(window.List1->viewport(), button, {}, at);
    }
    static void openFile(unpk& window, testsupport::ScopedFileDialogResponder& files, const QString& path) {
        files.queueChoice(path);
        click(window, "openf");
    }
    static QStringList captions(const unpk& window) {
        QStringList shown;
        for (const QPushButton* row : window.perbk)
            if (!row->isHidden()) shown.append(row->text());
        return shown;
    }
    QStringList shown() const { return testsupport::shownMessages(messages); }
    // From oscillator A's wave cell the user chooses S:01:05 in Wave Select and "Edit Wave Sequence":
    // the editor opens and asks for RAM 1's sequences.
    static constexpr int Sequence5OfRam1 = 484 + 5;
    static void editSequence5OfRam1(f1& main) {
        state().Osc[0].OscWaveIndex = Sequence5OfRam1;
        QTest::mouseClick(main.waveosc[0], Qt::LeftButton);
        waveselect& select = *velmora::forms().waveselect.get();
        ASSERT_TRUE(testsupport::clickListRow(select.wavenames, Sequence5OfRam1));
        QTest::mouseClick(select.SSCommand3, Qt::LeftButton);
    }
    // The file at `path` opened, its first bank chosen and sent to the bank it names.
    void sendTheFilesFirstBank(unpk& window, const QString& path) {
        openFile(window, files, path);
        QTest::mouseClick(window.perbk[0], Qt::LeftButton);
        click(window, "transmit");
        QTest::mouseClick(window.dumpButton, Qt::LeftButton);
    }
    // On the EX, "Patch Bank 1" from a file whose patch 00 is "From File" goes out to a Wavestation
    // that keeps it (9.5 s on the cable), and the user opens the MIDI setup.
    md& bankOnTheCableAndTheMidiSetupOpen() {
        const QString path = writeFile("bank.syx", wstest::patchBankDump(0, {"From File"}));
        synth->keepMemory();
        synth->device().setWirePaced(true);
        withManager([&](unpk& window) { sendTheFilesFirstBank(window, path); }, WsModel::EX);
        md& setup = *velmora::forms().md.get();
        setup.showForm();
        return setup;
    }
};

} // namespace

TEST_F(BankManager, OpeningAFileShowsARowPerBankAndItsNamesOnChoosing) {
    const QString first = writeFile("two.syx", wstest::performanceBankDump(0, {"Alpha"}, 5) +
                                                   wstest::patchBankDump(3, {"Card Pad"}));
    const QString second = writeFile("one.syx", wstest::performanceBankDump(1, {"Other"}));
    withManager([&](unpk& window) {
        EXPECT_EQ(window.windowTitle(), "WS Bank Sysex Manager");
        EXPECT_FALSE(window.Label2->isHidden());
        EXPECT_EQ(window.List1->count(), 12);
        openFile(window, files, first);
        EXPECT_EQ(window.windowTitle(), first);
        EXPECT_TRUE(window.Label2->isHidden());
        EXPECT_EQ(captions(window), (QStringList{"Performance Bank 1", "Patch Bank RC"}));
        EXPECT_EQ(window.rows[0].start, 0);
        EXPECT_EQ(window.rows[1].start, 18108);
        EXPECT_EQ(window.rows[1].tag, first);
        EXPECT_FALSE(window.toolButton("transmit")->isEnabled());

        // The drop-down of a row opens with its names.
        window.Combo1[1]->showPopup();
        window.Combo1[1]->hidePopup();
        ASSERT_EQ(window.Combo1[1]->count(), 35);
        EXPECT_EQ(window.Combo1[1]->itemText(0), "00 " + QString("Card Pad").leftJustified(16));
        EXPECT_EQ(window.currentRow, 1);
        EXPECT_TRUE(window.rows[1].highlighted);
        EXPECT_EQ(window.perbk[1]->palette().color(QPalette::ButtonText), QColor(0, 0, 255));
        EXPECT_TRUE(window.toolButton("transmit")->isEnabled());

        // A second file: the rows show its banks, never the names of the first.
        openFile(window, files, second);
        EXPECT_EQ(captions(window), (QStringList{"Performance Bank 2"}));
        QTest::mouseClick(window.perbk[0], Qt::LeftButton);
        EXPECT_EQ(window.Combo1[0]->itemText(0), "00 " + QString("Other").leftJustified(16));
        EXPECT_EQ(window.Combo1[1]->count(), 0);
        EXPECT_FALSE(window.rows[1].highlighted);

        const QString folder = QCoreApplication::applicationDirPath() + "/wsbankfiles-screenshots";
        ASSERT_TRUE(QDir().mkpath(folder));
        testsupport::expectPicture(&window, folder + "/unpk.png", {"Performance Bank 2"});
        EXPECT_EQ(testsupport::cutOrCoveredTexts(&window), QStringList{});
    });
}

TEST_F(BankManager, ARowDumpedToTheCardGoesOutWithTheCardsByteAndIsTakenInAsTheCardBank) {
    const QByteArray performance = wstest::performanceBankDump(0, {"Card One"}, 5);
    const QByteArray patch = wstest::patchBankDump(1, {"Two Pad"});
    const QString path = writeFile("banks.syx", performance + patch);
    withManager([&](unpk& window) {
        openFile(window, files, path);
        QTest::mouseClick(window.perbk[0], Qt::LeftButton);
        click(window, "transmit");
        EXPECT_FALSE(window.dupa->isHidden());
        EXPECT_EQ(window.dup->text(), "1");
        window.duv->setValue(4);
        EXPECT_EQ(window.dup->text(), "RC");
        EXPECT_EQ(window.duv->value(), 0);
        QTest::mouseClick(window.dumpButton, Qt::LeftButton);
        EXPECT_TRUE(window.dupa->isHidden());

        QByteArray expected = performance;
        expected[2] = 0x32;
        expected[5] = 0x03;
        ASSERT_EQ(takeReceived(), QList<QByteArray>{expected});
        EXPECT_EQ(readHomeFile("Performance Bank RC.syx"), expected);
        f1& main = *velmora::forms().f1.get();
        ASSERT_EQ(main.comboperf[12]->count(), 50);
        EXPECT_EQ(main.comboperf[12]->item(0)->text(), "00 " + QString("Card One").leftJustified(16));
        const QList<QByteArray> cache = readNameCache(homeFile("wsperf.dtn"));
        ASSERT_GE(cache.size(), 11 * 50 + 1);
        EXPECT_EQ(cache[11 * 50], "00 Card One       ");

        // The patch row to RAM 3: two hands, one message on the wire.
        QTest::mouseClick(window.perbk[1], Qt::LeftButton);
        click(window, "transmit");
        EXPECT_EQ(window.dup->text(), "2");
        window.duv->setValue(3);
        QTest::mouseClick(window.dumpButton, Qt::LeftButton);
        QByteArray patchSent = patch;
        patchSent[2] = 0x32;
        patchSent[5] = 0x04;
        EXPECT_EQ(velmora::ports().moutc.lastSysex(), patchSent.mid(15000));
        EXPECT_EQ(velmora::ports().moutc.lastSysex().size(), 14828);
        EXPECT_EQ(takeReceived(), QList<QByteArray>{patchSent});
        EXPECT_EQ(readHomeFile("Patch Bank 3.syx"), patchSent);
    });
}

// The program ends while a bank it sent is still on the cable (some 10 s at the cable's pace), as
// the user closes the main window: the Wavestation gets the bank whole, as the lists and the name
// cache already name its items, and then the output lets go.
TEST_F(BankManager, ABankStillOnTheCableWhenTheProgramEndsReachesTheWavestationWhole) {
    const QByteArray patch = wstest::patchBankDump(0, {"From File"});
    const QString path = writeFile("bank.syx", patch);
    synth->device().setWirePaced(true);
    withManager([&](unpk& window) {
        openFile(window, files, path);
        QTest::mouseClick(window.perbk[0], Qt::LeftButton);
        click(window, "transmit");
        EXPECT_EQ(window.dup->text(), "1");
        QTest::mouseClick(window.dumpButton, Qt::LeftButton);
    });
    ASSERT_FALSE(synth->device().cableFromProgramIdle());
    velmora::forms().f1->close();
    testsupport::processPendingEvents();
    ASSERT_FALSE(velmora::forms().f1.isLoaded());
    ASSERT_FALSE(velmora::portsSetUp());
    EXPECT_TRUE(MidiioLib::outputsStillSending());
    synth->device().carryEverythingNow();
    QByteArray sent = patch;
    sent[2] = 0x32;
    EXPECT_EQ(takeReceived(), QList<QByteArray>{sent});
    EXPECT_FALSE(MidiioLib::outputsStillSending());
}

// The "Dump to Bank:" panel opens below the rows with its warning whole, also where the desktop's
// larger font wraps it to more lines.
TEST_F(BankManager, TheDumpPanelShowsItsWarningWhole) {
    const QString path = writeFile("banks.syx", wstest::patchBankDump(1, {"Two Pad"}));
    const QString folder = QCoreApplication::applicationDirPath() + "/wsbankfiles-screenshots";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QFont desktopFont = QApplication::font();
    const struct {
        int pointSize; // 0: the desktop's own
        const char* picture;
    } cases[] = {{0, "/unpk-dump-to-bank.png"}, {12, "/unpk-dump-to-bank-12pt.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        QFont font = desktopFont;
        if (c.pointSize > 0) font.setPointSize(c.pointSize);
        QApplication::setFont(font);
        withManager([&](unpk& window) {
            openFile(window, files, path);
            QTest::mouseClick(window.perbk[0], Qt::LeftButton);
            click(window, "transmit");
            ASSERT_FALSE(window.dupa->isHidden());
            testsupport::processPendingEvents(); // the panel settles as the event loop turns
            testsupport::expectPicture(
                &window, folder + c.picture,
                {"Dump to Bank:", "If you dump Patch or Wave Sequence bank", "the sound may change."});
            EXPECT_EQ(testsupport::cutOrCoveredTexts(&window), QStringList{});
        });
        QApplication::setFont(desktopFont);
    }
}

TEST_F(BankManager, WithNoOutputOpenADumpSaysNothingWasSentAndNoListTakesTheBank) {
    const QString path = writeFile("banks.syx", wstest::performanceBankDump(0, {"Never Sent"}) +
                                                    wstest::patchBankDump(1, {"Nor This"}));
    // As on a machine without MIDI devices: the output is not open.
    velmora::ports().moutc.close();
    const QString notSent = "WS Velmora - Velmora|Midi OUT - WS Sysex\nis not open - nothing was sent!";
    withManager([&](unpk& window) {
        openFile(window, files, path);
        QTest::mouseClick(window.perbk[0], Qt::LeftButton);
        click(window, "transmit");
        QTest::mouseClick(window.dumpButton, Qt::LeftButton);
        EXPECT_EQ(shown(), QStringList{notSent});
        EXPECT_TRUE(window.dupa->isHidden());

        // "Dump All..." says it once and tries no further row.
        messages.requests.clear();
        window.mnuDumpAll->trigger();
        EXPECT_EQ(shown(), QStringList{notSent});

        const f1& main = *velmora::forms().f1.get();
        for (int list = 1; list <= f1::BankListCount; ++list) {
            EXPECT_EQ(main.comboperf[list]->count(), 0) << list;
            EXPECT_EQ(main.combopatch[list]->count(), 0) << list;
        }
    });
    EXPECT_TRUE(takeReceived().isEmpty());
    EXPECT_FALSE(QFile::exists(homeFile("Performance Bank 1.syx")));
    EXPECT_FALSE(QFile::exists(homeFile("Patch Bank 2.syx")));
    EXPECT_FALSE(QFile::exists(homeFile("wsperf.dtn")));
}

TEST_F(BankManager, ToolBarButtonsShowAPictureNeverTheirKey) {
    withManager([&](unpk& window) {
        for (const char* key : {"newf", "bm", "openf", "savef", "addf", "mnm", "transmit", "receive"}) {
            QAction* action = window.toolButton(key);
            ASSERT_TRUE(action) << key;
            const auto* button = qobject_cast<const QToolButton*>(window.Toolbar1->widgetForAction(action));
            ASSERT_TRUE(button) << key;
            EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly) << key;
            EXPECT_NE(button->text(), QString(key));
            // "bm" and "mnm" do nothing: no picture, and no click to give.
            const bool idle = QLatin1String(key) == "bm" || QLatin1String(key) == "mnm";
            EXPECT_EQ(button->icon().isNull(), idle) << key;
            if (idle) EXPECT_FALSE(action->isEnabled()) << key;
        }
        EXPECT_EQ(window.toolButton("addf")->toolTip(), "Add /Append Another Bank file");
    });
}

TEST_F(BankManager, TheDestinationBarStepsThroughTheModelsBanks) {
    const QString path = writeFile("ex.syx", wstest::patchBankDump(0));
    withManager(
        [&](unpk& window) {
            openFile(window, files, path);
            QTest::mouseClick(window.perbk[0], Qt::LeftButton);
            click(window, "transmit");
            const struct {
                int value;
                QString destination;
                int barAfter;
            } steps[] = {{2, "2", 2}, {0, "2", 0}, {1, "1", 1}, {5, "1", 5}, {3, "RC", 0}};
            for (const auto& step : steps) {
                window.duv->setValue(step.value);
                EXPECT_EQ(window.dup->text(), step.destination) << step.value;
                EXPECT_EQ(window.duv->value(), step.barAfter) << step.value;
            }
            QTest::mouseClick(window.cancelButton, Qt::LeftButton);
            EXPECT_TRUE(window.dupa->isHidden());
            EXPECT_TRUE(takeReceived().isEmpty());
        },
        WsModel::EX);
}

TEST_F(BankManager, ARowCutShortByTheEndOfItsFileIsNeitherListedNorSent) {
    const QString path = writeFile("cut.syx", wstest::performanceBankDump(0) + wstest::patchBankDump(1).left(20000));
    withManager([&](unpk& window) {
        openFile(window, files, path);
        EXPECT_EQ(captions(window), (QStringList{"Performance Bank 1", "Patch Bank 2"}));
        QTest::mouseClick(window.perbk[1], Qt::LeftButton);
        EXPECT_EQ(window.Combo1[1]->count(), 0);
        click(window, "transmit");
        QTest::mouseClick(window.dumpButton, Qt::LeftButton);
        EXPECT_TRUE(takeReceived().isEmpty());
    });
}

// One damaged data byte (a status byte inside the dump) would break the message on the wire, so the
// synthesizer would get nothing: such a row is a row cut short, neither listed, sent nor taken in, on
// every model and by "Dump All..." too, and "Add Sysex File" refuses such a file.
TEST_F(BankManager, ABankWithADamagedDataByteIsNeitherListedNorSentNorAdded) {
    const auto damaged = [](QByteArray dump, qsizetype at) {
        dump[at] = char(0x90);
        return dump;
    };
    const struct {
        const char* name;
        QByteArray dump;
        const char* bankFile;
    } cases[] = {
        {"performance bank", damaged(wstest::performanceBankDump(0, {"Broken One"}), 5000), "Performance Bank 1.syx"},
        {"patch bank, first piece", damaged(wstest::patchBankDump(1, {"Broken Two"}), 5000), "Patch Bank 2.syx"},
        {"patch bank, second piece", damaged(wstest::patchBankDump(1, {"Broken Two"}), 20000), "Patch Bank 2.syx"},
    };
    const QByteArray bankFileBefore = "the bank file as it was";
    for (const WsModel model : {WsModel::SR, WsModel::AD, WsModel::EX}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " on model " + std::to_string(int(model)));
            const QString path = writeFile("damaged.syx", c.dump);
            writeFile(c.bankFile, bankFileBefore);
            const QString appended = outputFolder() + "/appended-damaged.syx";
            QFile::remove(appended);
            messages.requests.clear();
            const QByteArray lastHandedOver = velmora::ports().moutc.lastSysex();
            withManager(
                [&](unpk& window) {
                    openFile(window, files, path);
                    ASSERT_EQ(captions(window).size(), 1);
                    QTest::mouseClick(window.perbk[0], Qt::LeftButton);
                    EXPECT_EQ(window.Combo1[0]->count(), 0);
                    click(window, "transmit");
                    QTest::mouseClick(window.dumpButton, Qt::LeftButton);
                    window.mnuDumpAll->trigger();
                    EXPECT_EQ(shown(), QStringList{});

                    files.queueChoice(appended);
                    click(window, "newf");
                    files.queueChoice(path);
                    click(window, "addf");
                    EXPECT_EQ(shown(), QStringList{"WS Velmora - File Error|File:" + path +
                                                   "\r\nDoes not contain single bank!"});
                    EXPECT_TRUE(captions(window).isEmpty());
                },
                model);
            EXPECT_EQ(velmora::ports().moutc.lastSysex(), lastHandedOver);
            EXPECT_TRUE(takeReceived().isEmpty());
            const f1& main = *velmora::forms().f1.get();
            for (int list = 1; list <= f1::BankListCount; ++list) {
                EXPECT_EQ(main.comboperf[list]->count(), 0) << list;
                EXPECT_EQ(main.combopatch[list]->count(), 0) << list;
            }
            EXPECT_FALSE(QFile::exists(homeFile("wsperf.dtn")));
            EXPECT_FALSE(QFile::exists(homeFile("wspatch.dtn")));
            EXPECT_EQ(readHomeFile(c.bankFile), bankFileBefore);
            EXPECT_EQ(QFileInfo(appended).size(), 0);
        }
    }
}

TEST_F(BankManager, AddingRefusesWhatIsNoSingleBankAndAppendsAWholeOne) {
    const QString appended = outputFolder() + "/appended.syx";
    QFile::remove(appended);
    const QByteArray performance = wstest::performanceBankDump(0, {"First"});
    const QByteArray patch = wstest::patchBankDump(4, {"Second"});
    QByteArray badHeader = wstest::performanceBankDump(1);
    badHeader[3] = 0x27;
    QByteArray shortPatch = patch.left(20000);
    shortPatch[19999] = char(0xF7);
    const QString tooShort = writeFile("short.syx", patch.left(9999));
    const QString bad = writeFile("bad.syx", badHeader);
    const QString cut = writeFile("cut.syx", shortPatch);
    const QString performanceFile = writeFile("perf.syx", performance);
    const QString patchFile = writeFile("patch.syx", patch);
    withManager([&](unpk& window) {
        files.queueChoice(appended);
        click(window, "newf");
        EXPECT_EQ(window.statusText(), appended + " created - press Add.");
        EXPECT_TRUE(window.mnuNew->isChecked());
        EXPECT_EQ(QFileInfo(appended).size(), 0);

        for (const QString& refused : {tooShort, bad, cut}) {
            files.queueChoice(refused);
            click(window, "addf");
        }
        EXPECT_EQ(shown(), (QStringList{"WS Velmora - |File:" + tooShort + "\r\nDoes not contain single bank!",
                                        "WS Velmora - File Error|File:" + bad + "\r\nDoes not contain single bank!",
                                        "WS Velmora - File Error|File:" + cut + "\r\nDoes not contain single bank!"}));
        EXPECT_EQ(QFileInfo(appended).size(), 0);
        EXPECT_TRUE(captions(window).isEmpty());

        files.queueChoice(performanceFile);
        click(window, "addf");
        files.queueChoice(patchFile);
        click(window, "addf");
        EXPECT_EQ(files.requests.back().title, "Add SYSEX Single Bank Files");
        EXPECT_EQ(files.requests.back().fileName, "");
        EXPECT_EQ(files.requests.back().filterPattern, "*.syx");
        EXPECT_EQ(captions(window), (QStringList{"Performance Bank 1", "Patch Bank 3"}));
        EXPECT_EQ(window.rows[1].start, 18108);
        EXPECT_EQ(window.rows[1].tag, patchFile);
        EXPECT_EQ(window.rows[0].tag, performanceFile);
    });
    QFile file(appended);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    EXPECT_EQ(content.size(), 47936);
    EXPECT_EQ(content, performance + patch);
    EXPECT_EQ(content.mid(18108, 5), hexBytes("F0 42 30 28 4C"));
}

TEST_F(BankManager, TheProgramsOwnBankFilesCanBeOpenedButNotAppendedToOrMade) {
    const QString performance = writeFile("Performance Bank 1.syx", wstest::performanceBankDump(0));
    const QString patch = writeFile("Patch Bank 2.syx", wstest::patchBankDump(1));
    const QString mine = homeFile("mine.syx");
    withManager([&](unpk& window) {
        openFile(window, files, performance);
        EXPECT_FALSE(window.toolButton("addf")->isEnabled());
        EXPECT_FALSE(window.mnuAdd->isEnabled());
        EXPECT_EQ(captions(window), (QStringList{"Performance Bank 1"}));
        openFile(window, files, patch);
        EXPECT_EQ(shown(), (QStringList{
                               "WS Velmora - File Error|File:" + performance +
                                   "\r\nis used by Velmora - You can open it but you cannot append to it! ",
                               "WS Velmora - File Error|File:" + patch +
                                   "\r\nis used by Velmora - You can open it but you cannot append to it!"}));

        messages.requests.clear();
        files.requests.clear();
        files.queueChoice(patch);
        files.queueChoice(mine);
        click(window, "newf");
        EXPECT_EQ(shown(), (QStringList{"WS Velmora - File Error|File:" + patch + "\r\nis used by Velmora - Select Again"}));
        ASSERT_EQ(files.requests.size(), 2u);
        EXPECT_EQ(files.requests[1].title, "Create New SYSEX Appended File");
        EXPECT_EQ(files.requests[1].kind, forms::FileDialogRequest::Save);
        EXPECT_EQ(window.windowTitle(), mine);
        EXPECT_TRUE(window.toolButton("addf")->isEnabled());
    });
    EXPECT_EQ(readHomeFile("Patch Bank 2.syx"), wstest::patchBankDump(1));
}

TEST_F(BankManager, AReceiveListEntryAsksForItsBankToSave) {
    synth->answering = false;
    withManager([&](unpk& window) {
        click(window, "receive");
        testsupport::processPendingEvents(); // the panel is laid out
        EXPECT_FALSE(window.SSPanel1->isHidden());
        QString statusWhileWaiting;
        bool saveWhileWaiting = false;
        testsupport::runLater([&] {
            statusWhileWaiting = window.statusText();
            saveWhileWaiting = testsupport::aSaveWaits();
            velmora::forms().state.unload();
        });
        QListWidgetItem* entry = window.List1->item(7);
        EXPECT_EQ(entry->text(), "Patch Bank RC");
        // The right button asks for nothing and leaves the list as it is.
        const int shownRow = window.List1->currentRow();
        doubleClickEntry(window, 7, Qt::RightButton);
        EXPECT_EQ(takeReceived(), QList<QByteArray>{});
        EXPECT_FALSE(window.SSPanel1->isHidden());
        EXPECT_EQ(window.List1->currentRow(), shownRow);
        doubleClickEntry(window, 7);
        EXPECT_EQ(statusWhileWaiting, "Receiving dumpPatch Bank RC");
        EXPECT_TRUE(saveWhileWaiting);
        EXPECT_EQ(takeReceived(), QList<QByteArray>{hexBytes("F0 42 32 28 1C 03 00 F7")});
        EXPECT_TRUE(window.SSPanel1->isHidden());
        EXPECT_EQ(window.statusText(), "");
    });
}

namespace {

// Time passing while the manager waits for a bank it receives to disk: the wait window's ticks
// (five a second) and the save request's (one a second), as their timers give them.
void letASecondPass() {
    for (int tick = 0; tick < 5 && velmora::forms().state.isLoaded(); ++tick)
        velmora::forms().state->Timer1Tick();
    RequestSilenceTick();
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// A slow interface (or a synthesizer that starts late) takes longer than the wait window's 12 s:
// the wait goes on while the bank's bytes keep coming, and the bank is saved whole.
TEST_F(BankManager, ABankStillArrivingAfterTheWaitWindowsTimeIsSavedWhole) {
    synth->answering = false;
    const QByteArray bank = wstest::patchBankDump(3, {"Slow Pad"}, 2);
    const QString target = outputFolder() + "/received slowly.syx";
    QFile::remove(target);
    files.queueChoice(target);
    QStringList statusEachSecond;
    withManager([&](unpk& window) {
        click(window, "receive");
        testsupport::processPendingEvents();
        testsupport::runLater([&] {
            constexpr qsizetype BytesASecond = 1800; // 17 s for the bank
            // The first piece crossed the cable after the request had left (a bank begun before is
            // none of its answer).
            const QByteArray request = hexBytes("F0 42 32 28 1C 03 00 F7");
            ASSERT_TRUE(testsupport::processEventsUntil([&] { return synth->received().contains(request); }));
            const int64_t requestLeft = velmora::ports().moutc.lastDepartureMicros();
            ASSERT_TRUE(testsupport::processEventsUntil([&] {
                return MidiioLib::steadyMicros() > requestLeft + BytesASecond * MidiioLib::kWireMicrosPerByte;
            }));
            for (qsizetype at = 0; at < bank.size(); at += BytesASecond) {
                letASecondPass();
                synth->device().sendSysexPieceToProgram(bank.mid(at, BytesASecond));
                testsupport::drainEvents();
                statusEachSecond.append(velmora::forms().f1->stat[0]->text());
            }
        });
        doubleClickEntry(window, 7);
        EXPECT_EQ(takeReceived(), QList<QByteArray>{hexBytes("F0 42 32 28 1C 03 00 F7")});
    });
    EXPECT_EQ(statusEachSecond.size(), 17);
    EXPECT_FALSE(statusEachSecond.contains("Dump not received")) << statusEachSecond.join(", ").toStdString();
    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_EQ(files.requests[0].title, "Patch Bank RC.syx in buffer");
    EXPECT_EQ(readFile(target), bank);
    EXPECT_TRUE(state().TransferState.pending().empty());
}

// Nothing comes: after eight seconds without a byte the wait lapses as every save request's does and
// says so; the user clicks the wait window away. A bank that arrives later still goes to the save
// asked for.
TEST_F(BankManager, ABankThatDoesNotComeLapsesAfterASilenceAndIsSavedWhenItComes) {
    synth->answering = false;
    QStringList statusEachSecond;
    withManager([&](unpk& window) {
        click(window, "receive");
        testsupport::processPendingEvents();
        testsupport::runLater([&] {
            for (int second = 1; second <= 8; ++second) {
                letASecondPass();
                statusEachSecond.append(velmora::forms().f1->stat[0]->text());
            }
            QTest::mouseClick(velmora::forms().state->Panel1, Qt::LeftButton, {}, QPoint(1, 1));
        });
        doubleClickEntry(window, 5);
    });
    EXPECT_EQ(statusEachSecond.indexOf("Dump not received"), 7) << statusEachSecond.join(", ").toStdString();
    EXPECT_FALSE(velmora::forms().state.isLoaded());

    const QString target = outputFolder() + "/came late.syx";
    QFile::remove(target);
    files.queueChoice(target);
    const QByteArray late = wstest::patchBankDump(1, {"Late"}, 2);
    arrive(late);
    ASSERT_EQ(files.requests.size(), 1u);
    EXPECT_EQ(files.requests[0].title, "Patch Bank 2.syx in buffer");
    EXPECT_EQ(readFile(target), late);
    EXPECT_TRUE(state().TransferState.pending().empty());
}

// The user takes their time in the save dialog: the wait is over once the bank is in, and nothing
// says afterwards that it was not received.
TEST_F(BankManager, AReceivedBankIsNeverReportedMissingHoweverLongTheSaveDialogStaysOpen) {
    const struct {
        int entry;
        QByteArray request;
        QByteArray bank;
        const char* dialogTitle;
    } cases[] = {
        {7, hexBytes("F0 42 32 28 1C 03 00 F7"), wstest::patchBankDump(3, {}, 2),
         "Patch Bank RC.syx in buffer"},
        {1, hexBytes("F0 42 32 28 1D 01 00 F7"), wstest::performanceBankDump(1, {}, 2),
         "Performance Bank 2. in buffer"},
        {10, hexBytes("F0 42 32 28 0C 04 00 F7"), wstest::waveSequenceBankDump(4, {}, 2),
         "WaveSequence Bank 3 in buffer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialogTitle);
        synth->setReply(c.request.mid(4, 2), c.bank);
        const QString target = outputFolder() + "/taken time.syx";
        QFile::remove(target);
        files.requests.clear();
        files.queueChoice(target);
        files.onShown = [](const forms::FileDialogRequest&) {
            for (int second = 0; second < 15; ++second)
                letASecondPass();
        };
        withManager([&](unpk& window) {
            click(window, "receive");
            testsupport::processPendingEvents();
            doubleClickEntry(window, c.entry);
            EXPECT_EQ(takeReceived(), QList<QByteArray>{c.request});
            EXPECT_NE(velmora::forms().f1->stat[0]->text(), "Dump not received");
        });
        files.onShown = {};
        ASSERT_EQ(files.requests.size(), 1u);
        EXPECT_EQ(files.requests[0].title, c.dialogTitle);
        EXPECT_EQ(readFile(target), c.bank);
        EXPECT_FALSE(velmora::forms().state.isLoaded());
        EXPECT_TRUE(state().TransferState.pending().empty());
    }
}

TEST_F(BankManager, OnTheExBank3sEmptyPlacesOfTheReceiveListDoNothing) {
    withManager(
        [&](unpk& window) {
            click(window, "receive");
            testsupport::processPendingEvents();
            for (int place : {2, 6, 10}) {
                EXPECT_EQ(window.List1->item(place)->text(), "");
                doubleClickEntry(window, place);
            }
            EXPECT_TRUE(takeReceived().isEmpty());
            EXPECT_TRUE(state().TransferState.pending().empty());
        },
        WsModel::EX);
}

// Twelve rows shown: "Dump All..." sends rows 0 .. 10 in order; the twelfth stays where it is.
TEST_F(BankManager, DumpAllSendsTheFirstElevenShownRowsInOrder) {
    QByteArray file;
    QList<int> codes = {0, 1, 4, 3};
    for (int i = 0; i < 12; ++i)
        file += i % 3 == 0 ? wstest::performanceBankDump(codes[i % 4])
                           : (i % 3 == 1 ? wstest::patchBankDump(codes[i % 4]) : wstest::waveSequenceBankDump(codes[i % 4]));
    const QString path = writeFile("twelve.syx", file);
    withManager([&](unpk& window) {
        openFile(window, files, path);
        EXPECT_EQ(captions(window).size(), 12);
        window.mnuFile->popup(QPoint());
        EXPECT_TRUE(window.mnuDumpAll->isEnabled());
        window.mnuFile->hide();
        window.mnuDumpAll->trigger();
        const QList<QByteArray> sent = takeReceived();
        ASSERT_EQ(sent.size(), 11);
        for (int i = 0; i < 11; ++i) {
            QByteArray expected = scanAppendedFile(file)[i].dump;
            expected[2] = 0x32;
            EXPECT_EQ(sent[i], expected) << i;
        }
    });
}

// The EX has no bank 3: a row captioned with it starts with no destination, and Dump then sends
// nothing and says so as "Dump All..." does, which skips it and names the rows it left out. Once
// the user picks a bank with the bar, Dump sends the row there.
TEST_F(BankManager, OnTheExARowOfBank3IsNeverSentWithBank3sCode) {
    const QByteArray third = wstest::performanceBankDump(4, {"Third"});
    const QByteArray first = wstest::patchBankDump(0, {"First"});
    const QString path = writeFile("with3.syx", third + first);
    withManager(
        [&](unpk& window) {
            openFile(window, files, path);
            const QStringList rows = captions(window);
            ASSERT_EQ(rows.size(), 2);
            ASSERT_TRUE(rows[0].endsWith("3"));
            QTest::mouseClick(window.perbk[0], Qt::LeftButton);
            click(window, "transmit");
            EXPECT_EQ(window.dup->text(), "");
            const QString notSent =
                "WS Velmora - Dump All|Not sent, this Wavestation has no such bank:\r\n" + rows[0];
            messages.requests.clear();
            QTest::mouseClick(window.dumpButton, Qt::LeftButton);
            EXPECT_TRUE(takeReceived().isEmpty());
            EXPECT_EQ(shown(), QStringList{notSent});
            EXPECT_TRUE(window.dupa->isVisible());
            EXPECT_FALSE(QFile::exists(homeFile("Performance Bank 1.syx")));

            QTest::keyClick(window.duv, Qt::Key_Down);
            EXPECT_EQ(window.dup->text(), "1");
            QTest::mouseClick(window.dumpButton, Qt::LeftButton);
            QByteArray toBank1 = third;
            toBank1[2] = 0x32;
            toBank1[5] = 0x00;
            EXPECT_EQ(takeReceived(), QList<QByteArray>{toBank1});

            messages.requests.clear();
            window.mnuDumpAll->trigger();
            QByteArray firstSent = first;
            firstSent[2] = 0x32;
            EXPECT_EQ(takeReceived(), QList<QByteArray>{firstSent});
            EXPECT_EQ(shown(), QStringList{notSent});
        },
        WsModel::EX);
}

TEST_F(BankManager, PreloadAllRamStartsTheChainAndRowsShowTheirFileUnderThePointer) {
    synth->answering = false;
    const QString path = writeFile("one.syx", wstest::waveSequenceBankDump(1));
    withManager([&](unpk& window) {
        testsupport::runLater([] {
            velmora::state().PreloadStep = 0;
            velmora::forms().state.unload();
        });
        window.mnuPreload->trigger();
        EXPECT_EQ(takeReceived(), QList<QByteArray>{hexBytes("F0 42 32 28 1D 00 00 F7")});

        openFile(window, files, path);
        EXPECT_EQ(captions(window), QStringList{"Wave Seq Bank 2"});
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(window.perbk[0], &enter);
        EXPECT_EQ(window.statusText(), path);
    });
}

TEST_F(BankManager, SaveBankToDiskWritesTheChosenRowAsASingleBankFile) {
    const QByteArray patch = wstest::patchBankDump(4, {"Saved"});
    const QString path = writeFile("pair.syx", wstest::performanceBankDump(0) + patch);
    withManager([&](unpk& window) {
        openFile(window, files, path);
        QTest::mouseClick(window.perbk[1], Qt::LeftButton);
        EXPECT_TRUE(window.toolButton("savef")->isEnabled());
        files.requests.clear();
        files.queueChoice(homeFile("Performance Bank RC.syx"));
        files.queueChoice(homeFile("single.syx"));
        click(window, "savef");
        EXPECT_EQ(shown(), QStringList{"WS Velmora - File Error|File:" + homeFile("Performance Bank RC.syx") +
                                       "\r\nis used by Velmora - Select Again"});
        ASSERT_EQ(files.requests.size(), 2u);
        EXPECT_EQ(files.requests[1].kind, forms::FileDialogRequest::Save);
    });
    EXPECT_EQ(readHomeFile("single.syx"), patch);
    EXPECT_FALSE(QFile::exists(homeFile("Performance Bank RC.syx")));
}

// Each of the manager's dialogs starts in the folder of the file read or written last: where the
// appended file came from, then where a bank was saved.
TEST_F(BankManager, ItsDialogsStartInTheFolderOfTheFileItReadOrWroteLast) {
    ASSERT_TRUE(QDir().mkpath(homeFile("samples")));
    ASSERT_TRUE(QDir().mkpath(homeFile("exports")));
    const QString appended = writeFile("samples/appended.syx",
                                       wstest::performanceBankDump(0) + wstest::patchBankDump(4, {"Saved"}));
    const auto startFolder = [&](std::size_t request) {
        return request < files.requests.size() ? QDir(files.requests[request].initialDir).canonicalPath()
                                               : QStringLiteral("(no dialog)");
    };
    withManager([&](unpk& window) {
        files.requests.clear();
        openFile(window, files, appended);
        EXPECT_EQ(startFolder(0), QDir::current().canonicalPath()) << "the first one: the current folder";
        QTest::mouseClick(window.perbk[1], Qt::LeftButton);
        files.queueChoice(homeFile("exports/single.syx"));
        click(window, "savef");
        EXPECT_EQ(startFolder(1), QDir(homeFile("samples")).canonicalPath());
        openFile(window, files, appended);
        EXPECT_EQ(startFolder(2), QDir(homeFile("exports")).canonicalPath());
        files.queueChoice(homeFile("exports/single.syx"));
        click(window, "addf");
        EXPECT_EQ(files.requests[3].title, "Add SYSEX Single Bank Files");
        EXPECT_EQ(startFolder(3), QDir(homeFile("samples")).canonicalPath());
    });
    EXPECT_EQ(readHomeFile("exports/single.syx"), wstest::patchBankDump(4, {"Saved"}));
}

TEST_F(BankManager, AddingToAFullFileWithTheNewFileDialogCancelledAddsNothing) {
    QByteArray file;
    for (int i = 0; i < 12; ++i)
        file += wstest::performanceBankDump(i % 2);
    const QString path = writeFile("full.syx", file);
    writeFile("more.syx", wstest::patchBankDump(0));
    withManager([&](unpk& window) {
        openFile(window, files, path);
        files.requests.clear();
        files.queueCancel();
        files.queueChoice(homeFile("more.syx"));
        click(window, "addf");
        ASSERT_EQ(files.requests.size(), 1u);
        EXPECT_EQ(files.requests[0].title, "Create New SYSEX Appended File");
        EXPECT_EQ(captions(window).size(), 12);
    });
    EXPECT_EQ(readHomeFile("full.syx"), file);
}

namespace {

// Seconds that go by, as the wait window's and the requests' timers give them, while a bank Velmora
// sends is still on its way: what waits behind it in Velmora's own output has not been heard yet.
QStringList secondsPassWhileTheBankGoesOut(wstest::SimulatedWavestation& synth, int seconds) {
    QStringList status;
    for (int second = 0; second < seconds; ++second) {
        letASecondPass();
        status.append(velmora::forms().f1->stat[0]->text());
    }
    EXPECT_FALSE(synth.device().cableFromProgramIdle()) << "the bank had left before the seconds were counted";
    return status;
}

} // namespace

// On the EX the main window shows RAM 1 03, changed and not written. The user sends "Patch Bank 1"
// from a file to RAM 1 (29,828 bytes, 9.5 s on the cable) and meanwhile asks File / "Save
// Performance to HD": its request waits behind the bank in Velmora's own output, and its silence
// counts only from when it has left. The performance comes some ten seconds after it was asked and
// goes to its save dialog and file; nothing is sent to select it on the Wavestation again, and
// "Dump not received" is never said.
TEST_F(BankManager, ASaveAskedBehindABankSentCountsItsSilenceFromTheCableAndIsSaved) {
    const QString path = writeFile("bank.syx", wstest::patchBankDump(0, {"From File"}));
    const QByteArray performance = wstest::WsDumpBuilder::performance(0, 3, 2).name("Kept Choir").message();
    synth->setReply(hexBytes("19 00 03"), performance);
    synth->device().setWirePaced(true);
    withManager(
        [&](unpk& window) {
            sendTheFilesFirstBank(window, path);
        },
        WsModel::EX);
    f1& main = *velmora::forms().f1.get();
    state().bnk1 = "1";
    state().pnk1 = "03";
    state().PerformancePlace = velmora::ItemPlace{0, 3}; // RAM 1, as the labels show it
    state().sper = "Changed Choir";
    velmora::stateChanges().changed(velmora::StateChange::Performance);
    const QString saved = homeFile("kept.wpr");
    files.queueChoice(saved);
    main.mnuSavePerformance->trigger();

    const QStringList status = secondsPassWhileTheBankGoesOut(*synth, 10);
    EXPECT_FALSE(status.contains("Dump not received")) << status.join(", ").toStdString();
    constexpr int BankAndAnswerOnTheWireMs = 40000; // 9.5 s and more on a busy machine
    ASSERT_TRUE(testsupport::processEventsUntil([&] { return QFile::exists(saved); }, BankAndAnswerOnTheWireMs));
    testsupport::drainEvents();
    EXPECT_EQ(readHomeFile("kept.wpr"), performance);
    const QList<QByteArray> sent = takeReceived();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(quint8(sent[0][4]), 0x4C);
    EXPECT_EQ(sent[1], hexBytes("F0 42 32 28 19 00 03 00 F7"));
    const RunningRequests running = WhatRuns();
    EXPECT_TRUE(running.idle());
    ASSERT_FALSE(running.ended.empty());
    EXPECT_EQ(running.ended.back().how, RequestEnd::Answered);
    EXPECT_EQ(running.ended.back().answer, performance);
}

// The same with the manager's own receive: while "Patch Bank 1" goes out, the user double clicks
// "Performance Bank 1". The wait window's bar stands still until its request has left, nothing
// lapses, and the bank that comes some fifteen seconds after the double click closes the wait
// window and goes to its save dialog and file.
TEST_F(BankManager, ABankReceivedBehindABankSentIsSavedAndItsWaitWindowCloses) {
    const QString path = writeFile("bank.syx", wstest::patchBankDump(0, {"From File"}));
    const QString target = outputFolder() + "/behind a bank.syx";
    QFile::remove(target);
    synth->device().setWirePaced(true);
    QStringList status;
    bool closedByTheBank = false;
    withManager(
        [&](unpk& window) {
            sendTheFilesFirstBank(window, path);
            click(window, "receive");
            testsupport::processPendingEvents();
            files.queueChoice(target);
            testsupport::runLater([&] {
                // Longer than the wait window's 12 s and the save's 8 s of silence.
                status = secondsPassWhileTheBankGoesOut(*synth, 13);
                constexpr int BanksOnTheWireMs = 50000; // 15.3 s and more on a busy machine
                closedByTheBank = testsupport::processEventsUntil(
                    [] { return !velmora::forms().state.isLoaded(); }, BanksOnTheWireMs);
                if (!closedByTheBank) velmora::forms().state.unload();
            });
            doubleClickEntry(window, 0);
        },
        WsModel::EX);
    EXPECT_FALSE(status.contains("Dump not received")) << status.join(", ").toStdString();
    EXPECT_TRUE(closedByTheBank);
    ASSERT_TRUE(testsupport::processEventsUntil([&] { return QFile::exists(target); }));
    EXPECT_EQ(files.requests.back().title, "Performance Bank 1. in buffer");
    EXPECT_EQ(readFile(target), wstest::performanceBankDump(0, {}, 2));
    EXPECT_TRUE(state().TransferState.pending().empty());
}

// On the SR the user opens the wave-sequence editor on S:01:05 "Old Seq" (two steps; its bank, asked
// for with 0C 00, takes 5.6 s to come) and meanwhile sends a wave-sequence bank file to RAM 1 in which
// S:01:05 is "FromFile" with three steps. The Wavestation answers with the bank it held, then takes
// the bank sent: Wave Select, wswaves.dtn, "WaveSequence Bank 1.syx" and the editor keep the bank sent.
TEST_F(BankManager, AWaveSequenceBankSentOverTheEditorsRequestLeavesEverythingWithTheBankSent) {
    const QList<QByteArray> oldNames{"Seq 00", "Seq 01", "Seq 02", "Seq 03", "Seq 04", "Old Seq"};
    wstest::WaveSequenceBankBuilder old(0, oldNames, 2);
    old.chain(5, 1, {{0, 40, 0, 0, 10, 20, 30}, {0, 41, 0, 0, 10, 20, 31}});
    QList<QByteArray> fileNames = oldNames;
    fileNames[5] = "FromFile";
    wstest::WaveSequenceBankBuilder fromFile(0, fileNames, 0);
    fromFile.chain(5, 1, {{0, 50, 0, 0, 10, 20, 40}, {0, 51, 0, 0, 10, 20, 41}, {0, 52, 0, 0, 10, 20, 42}});
    const QString path = writeFile("sequences.syx", fromFile.message());
    synth->setReply(hexBytes("0C 00"), old.message());
    synth->keepMemory();
    setModel(WsModel::SR);
    f1& main = openEditor();
    synth->device().setWirePaced(true);
    ASSERT_NO_FATAL_FAILURE(editSequence5OfRam1(main));
    ASSERT_TRUE(velmora::forms().waveseq.isLoaded());
    withManager(
        [&](unpk& window) {
            sendTheFilesFirstBank(window, path);
            EXPECT_EQ(window.dup->text(), "1");
        },
        WsModel::SR);
    constexpr int BanksOnTheWireMs = 40000; // 5.6 s each way and more on a busy machine
    ASSERT_TRUE(testsupport::processEventsUntil(
        [&] {
            return synth->device().cableFromProgramIdle() && synth->device().everythingDelivered() &&
                   synth->device().bytesSentToProgram() >= old.message().size();
        },
        BanksOnTheWireMs));
    testsupport::drainEvents();

    EXPECT_EQ(synth->itemName(wstest::WsItemKind::WaveSequence, 0, 5), "FromFile");
    EXPECT_EQ(state().WaveNames.entry(Sequence5OfRam1), "S:01:05 FromFile");
    EXPECT_TRUE(readHomeFile("wswaves.dtn").contains("S:01:05 FromFile"));
    EXPECT_FALSE(readHomeFile("wswaves.dtn").contains("Old Seq"));
    QList<QByteArray> banksSent = synth->received();
    banksSent.removeIf([](const QByteArray& message) { return quint8(message[4]) != 0x54; });
    ASSERT_EQ(banksSent.size(), 1);
    const QByteArray sentBank = banksSent.first();
    EXPECT_EQ(readHomeFile("WaveSequence Bank 1.syx"), sentBank);
    EXPECT_EQ(state().WaveSequenceWaves.size(), 3);
    EXPECT_TRUE(state().TransferState.pending().empty());
}

namespace {

// What a port control's wait window said while it was up, and whether one was up at all.
struct OutputWaitSeen {
    bool shown = false;
    QString sending;
};

// Queues what the user does while a port control waits: the wait window is looked at (and left as a
// picture under wsbankfiles-output/), then either the cable carries what it holds, at its pace, or
// the user gives the wait up.
void whileThePortControlWaits(OutputWaitSeen& seen, wstest::SimulatedWavestation& synth, bool giveUp,
                              const QString& picture) {
    testsupport::runLater([&seen, &synth, giveUp, picture] {
        forms::OutputWaitWindow* window = forms::OutputWaitWindow::shown();
        seen.shown = window != nullptr;
        if (!window) return;
        seen.sending = window->Sending->text();
        window->grab().save(outputFolder() + "/" + picture);
        if (giveUp)
            QTest::mouseClick(window->KeepPort, Qt::LeftButton);
        else
            synth.device().carryEverythingNow();
    });
}

} // namespace

// On the EX the bank manager sends "Patch Bank 1" from a file whose patch 00 is "From File" (9.5 s on
// the cable). While it goes out the user opens the MIDI setup and presses "Stop", then "Start". Stop
// waits in its window until the bank has left, then closes the ports: the Wavestation stores the
// whole bank, as the lists, the name cache and the automatic bank file say, and nothing is shown.
TEST_F(BankManager, StopAndStartWhileABankIsOnTheCableWaitUntilTheBankHasLeft) {
    md& setup = bankOnTheCableAndTheMidiSetupOpen();
    ASSERT_FALSE(synth->device().cableFromProgramIdle());
    OutputWaitSeen seen;
    whileThePortControlWaits(seen, *synth, false, "stop-waits-for-the-bank.png");
    QTest::mouseClick(setup.cex2, Qt::LeftButton);
    // The press returns while Stop waits: the other port controls are disabled meanwhile, and closing
    // the setup window only hides it.
    ASSERT_TRUE(forms::aPortControlWaits());
    EXPECT_FALSE(setup.okwc->isEnabled());
    EXPECT_FALSE(setup.cbo[0]->isEnabled());
    setup.close();
    EXPECT_TRUE(setup.isHidden());
    ASSERT_TRUE(testsupport::portControlWaitOver(40000));
    EXPECT_TRUE(seen.shown);
    EXPECT_TRUE(seen.sending.startsWith("Sending to the Wavestation: ")) << seen.sending.toStdString();
    EXPECT_EQ(velmora::ports().moutc.state(), 0);
    EXPECT_TRUE(setup.cbo[0]->isEnabled());
    setup.showForm();
    QTest::mouseClick(setup.okwc, Qt::LeftButton);
    EXPECT_EQ(velmora::ports().moutc.state(), 2);
    synth->device().carryEverythingNow();
    testsupport::drainEvents();

    EXPECT_EQ(synth->itemName(wstest::WsItemKind::Patch, 0, 0), "From File");
    const QList<QByteArray> received = takeReceived();
    ASSERT_FALSE(received.isEmpty());
    EXPECT_EQ(quint8(received.first()[4]), 0x4C);
    EXPECT_EQ(readHomeFile("Patch Bank 1.syx"), received.first());
    EXPECT_EQ(received.last(), hexBytes("F0 7E 7F 06 01 F7")); // Start's inquiry, once open again
    EXPECT_TRUE(readHomeFile("wspatch.dtn").contains("00 From File"));
    EXPECT_EQ(shown(), QStringList{});
}

// The user gives the wait up: the ports stay as they were, open and sending, and the bank still
// reaches the Wavestation whole. "Stop" stays offered.
TEST_F(BankManager, AStopWhoseWaitIsGivenUpLeavesThePortOpenAndSending) {
    md& setup = bankOnTheCableAndTheMidiSetupOpen();
    OutputWaitSeen seen;
    whileThePortControlWaits(seen, *synth, true, "stop-given-up.png");
    QTest::mouseClick(setup.cex2, Qt::LeftButton);
    ASSERT_TRUE(testsupport::portControlWaitOver(40000));
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(velmora::ports().moutc.state(), 2);
    EXPECT_TRUE(setup.cex2->isEnabled());
    EXPECT_FALSE(synth->device().cableFromProgramIdle());
    synth->device().carryEverythingNow();
    testsupport::drainEvents();
    EXPECT_EQ(synth->itemName(wstest::WsItemKind::Patch, 0, 0), "From File");
    EXPECT_EQ(shown(), QStringList{});
}

// The Wavestation's interface fails while "Patch Bank 1" is on the cable: the bank never arrived,
// and the user is told so by the bank's name, besides the port's own report.
TEST_F(BankManager, ABankAFailingInterfaceDroppedIsNamedAsNotArrived) {
    bankOnTheCableAndTheMidiSetupOpen();
    synth->device().setFailsToTake(true);
    ASSERT_TRUE(testsupport::processEventsUntil([&] { return !velmora::ports().moutc.holdsMessages(); }, 40000));
    testsupport::drainEvents();
    EXPECT_NE(synth->itemName(wstest::WsItemKind::Patch, 0, 0), "From File");
    EXPECT_EQ(shown(), (QStringList{"WS Velmora - Velmora|Patch Bank 1 did not reach the Wavestation!",
                                    "WS Velmora - Midi OUT - WS Sysex|MIDI data could not be sent: the device is gone."}));
}

// On the SR the wave-sequence editor is open on S:01:05 (two steps) when the user sends "Patch Bank 1"
// from a file (29,828 bytes, some 9.5 s on the cable) and at once loads a three-step ".wss" into the
// editor. The upload gives 500 ms before its first step, 600 ms for each step it inserts (and the tick
// that finds them all in) and 100 ms before each group after; each counts from when the messages
// before it have left. So behind the bank the groups reach the Wavestation as far apart as the upload
// gives, not back to back once the bank is through, and the editor shows the file's sequence.
TEST_F(BankManager, AnUploadBehindABankKeepsItsGapsOnTheCable) {
    wstest::WaveSequenceBankBuilder sequences(0, {}, 2);
    sequences.chain(5, 1, {{0, 40, 0, 0, 10, 20, 30}, {0, 41, 0, 0, 10, 20, 31}});
    synth->setReply(hexBytes("0C 00"), sequences.message());
    setModel(WsModel::SR);
    f1& main = openEditor();
    ASSERT_NO_FATAL_FAILURE(editSequence5OfRam1(main));
    ASSERT_TRUE(testsupport::processEventsUntil([] { return state().WaveSequenceWaves.size() == 2; }));
    waveseq& editor = *velmora::forms().waveseq.get();
    const QString wss = writeFile("three.wss", "3    Back/2    3    1    127  405  100  515  "
                                               "80   99   0    500  30   0    10   24   998  -12  -12  2    -5   3    0    ");
    const QString bank = writeFile("bank.syx", wstest::patchBankDump(0, {"From File"}, 2));
    testsupport::drainEvents();

    // When each message the program sends from here on reaches the Wavestation, by the cable's
    // schedule (the event loop may get round to it a little later).
    QList<std::pair<int64_t, QByteArray>> heard;
    synth->messageHeard = [this, &heard](const QByteArray& message) {
        heard.append({synth->device().arrivalOfMessageReceived(), message});
    };
    synth->device().setWirePaced(true);
    withManager([&](unpk& window) { sendTheFilesFirstBank(window, bank); }, WsModel::SR);
    ASSERT_FALSE(synth->device().cableFromProgramIdle());
    // The upload's groups as the program hands them over: those of the load, then each tick's. On a
    // loaded machine two messages of one tick may cross the cable apart, as the event loop hands
    // the second late; the gaps the upload gives are between its ticks.
    MidiioLib::MIDIOutput& output = velmora::ports().moutc;
    const quint64 firstOfTheUpload = output.lastMessageNumber() + 1;
    QList<quint64> lastOfEachGroup;
    QObject::connect(editor.Timer2, &QTimer::timeout, &editor, [&] {
        if (lastOfEachGroup.isEmpty() || lastOfEachGroup.last() != output.lastMessageNumber())
            lastOfEachGroup.append(output.lastMessageNumber());
    });
    files.queueChoice(wss);
    editor.mnuLoad->trigger();
    lastOfEachGroup.prepend(output.lastMessageNumber());
    ASSERT_TRUE(editor.uploading());
    constexpr int BankAndUploadOnTheWireMs = 60000; // some 16 s, and more on a busy machine
    ASSERT_TRUE(testsupport::processEventsUntil(
        [&] { return !editor.uploading() && synth->device().cableFromProgramIdle(); }, BankAndUploadOnTheWireMs));
    testsupport::drainEvents();
    synth->messageHeard = nullptr;

    // The upload's messages, from the one after the bank on, each the output's next number, in the
    // groups the program handed over: a gap runs from a group's last message on the cable to the next
    // group's first.
    const auto bankHeard = std::find_if(heard.begin(), heard.end(), [](const auto& message) {
        return message.second.size() == wstest::patchBankDump(0).size();
    });
    ASSERT_NE(bankHeard, heard.end());
    QList<int64_t> gapsMs;
    QList<int> groupSizes{0};
    quint64 number = firstOfTheUpload;
    qsizetype group = 0;
    for (auto message = std::next(bankHeard); message != heard.end(); ++message, ++number) {
        const qsizetype before = group;
        while (group < lastOfEachGroup.size() && lastOfEachGroup[group] < number)
            ++group;
        if (message != std::next(bankHeard) && group != before) {
            gapsMs.append((message->first - std::prev(message)->first) / 1000);
            groupSizes.append(0);
        }
        ++groupSizes.last();
    }
    // 500 before the first step, 600 before each insert, 600 and 100 before the direction (the tick
    // between finds every step in), 100 before each loop value and each wave, then the five columns
    // of values, 100 before each step's and 100 more before each column's first (a tick ends the
    // waves and each column).
    const QList<int64_t> given{500, 600, 600, 700, 100, 100, 100, 100, 100, 100, 100, 200,
                               100, 100, 200, 100, 100, 200, 100, 100, 200, 100, 100, 200, 100, 100};
    ASSERT_EQ(gapsMs.size(), given.size()) << "gaps (ms) " << ::testing::PrintToString(gapsMs)
                                           << ", messages per group " << ::testing::PrintToString(groupSizes);
    for (qsizetype gap = 0; gap < given.size(); ++gap)
        EXPECT_GE(gapsMs[gap], given[gap]) << "gap " << gap;
    EXPECT_EQ(state().WaveSequenceWaves, (QList<int>{405, 100, 515}));
}
