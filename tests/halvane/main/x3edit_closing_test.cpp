#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/data/DefaultRecords.h"
#include "halvane/data/X3Banks.h"
#include "halvane/files/FileLoading.h"
#include "halvane/main/Closing.h"
#include "halvane/main/GlobalEditorWindow.h"
#include "halvane/main/MainMenus.h"
#include "halvane/main/MainWindow.h"
#include "halvane/main/MidiSetupWindow.h"
#include "halvane/main/StartUp.h"
#include "halvane/midi/X3Ports.h"
#include "halvane/midi/X3Senders.h"
#include "halvane/play/VirtualPiano.h"
#include "platform/forms/ProgramEndWindow.h"
#include "support/common/FullDisk.h"
#include "support/common/MidiTestSupport.h"
#include "support/common/ScrollBarClicks.h"
#include "support/halvane/SimulatedX3.h"
#include "support/halvane/X3DumpBuilder.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <optional>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

namespace {

using halvane::forms;
using halvane::state;
using halvane::kX3AllDataImageLength;


// The names of the files that appear complete in a folder, in the order they appear: a file
// written in place is complete when it is closed after writing, one written aside when it is moved
// or linked into its name.
class FolderWatch {
public:
    explicit FolderWatch(const QString& folder) {
        m_fd = inotify_init1(IN_NONBLOCK);
        if (m_fd >= 0)
            inotify_add_watch(m_fd, folder.toLocal8Bit().constData(),
                              IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE);
    }
    ~FolderWatch() {
        if (m_fd >= 0) close(m_fd);
    }
    bool works() const { return m_fd >= 0; }

    QStringList completed(const QStringList& ofInterest) {
        QStringList order;
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t length = read(m_fd, buffer, sizeof buffer);
            if (length <= 0) break;
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                const QString name = event->len ? QString::fromLocal8Bit(event->name) : QString();
                if (ofInterest.contains(name) && !order.contains(name)) order.append(name);
                at += ssize_t(sizeof(inotify_event)) + event->len;
            }
        }
        return order;
    }

private:
    int m_fd = -1;
};

// Halvane started on a program folder of the test's making, with a simulated X3; each test closes
// the main window as the user does.
class X3ClosingTest : public x3test::HalvaneTest {
protected:
    void SetUp() override {
        x3test::HalvaneTest::SetUp();
        halvane::x3SenderHooks() = halvane::X3SenderHooks{};
        writeSettingsForX3();
    }
    void TearDown() override {
        x3test::HalvaneTest::TearDown();
        halvane::x3SenderHooks() = halvane::X3SenderHooks{};
    }

    void start(const QStringList& arguments = {}) {
        window = forms().AMAIN.get();
        window->showForm();
        halvane::X3StartUp(arguments);
        ASSERT_TRUE(testsupport::waitUntil([] { return !state().X3ModelName.isEmpty(); }));
    }

    // An all-data image whose every record and entry is recognisable.
    static QByteArray image(int seed) { return x3test::patternBytes(kX3AllDataImageLength, seed); }

    halvane::AMAIN* window = nullptr;
};

TEST_F(X3ClosingTest, ClosingWritesTheAllDataImageTheSettingsAndTheFileListInThisOrder) {
    FolderWatch watch(home.path());
    if (!watch.works()) GTEST_SKIP() << "no inotify here";
    writeHomeFile(QStringLiteral("all_lib.ini"), "/x3/first._x3\r\n");
    start();
    window->mnuFileList->trigger();
    state().AllDataFileList.append(QStringLiteral("/x3/second._x3")); // as the file list window adds
    window->mnuQwertz->trigger();
    const QByteArray programA0 = x3test::fixtureRecord("FIRST", 0, 164, 1);
    const QByteArray combinationB99 = x3test::fixtureRecord("LAST", 99, 136, 2);
    state().programBanks.setRecord(0, 0, programA0);
    state().combinationBanks.setRecord(1, 99, combinationB99);
    const QByteArray drums = state().drumEntries.bytes();
    const QByteArray global = state().X3CurrentGlobal.bytes();
    watch.completed({}); // what the start-up wrote is not this test's

    window->mnuExit->trigger();

    // The run's data first, before anything ends: a write that fails can still stop the closing.
    EXPECT_EQ(watch.completed({"Halvane.ini", "_x3.dat", "all_lib.ini"}),
              (QStringList{"_x3.dat", "Halvane.ini", "all_lib.ini"}));
    EXPECT_EQ(halvane::X3SplitTextLines(readHomeFile(QStringLiteral("Halvane.ini"))).value(13),
              QStringLiteral(" 1 "));
    const QByteArray written = readHomeFile(QStringLiteral("_x3.dat"));
    ASSERT_EQ(written.size(), kX3AllDataImageLength);
    EXPECT_EQ(written.mid(0, 164), programA0);
    EXPECT_EQ(written.mid(32800 + 13600 + 99 * 136, 136), combinationB99);
    EXPECT_EQ(written.mid(60000, 1680), drums);
    EXPECT_EQ(written.mid(61680), global);
    EXPECT_EQ(readHomeFile(QStringLiteral("all_lib.ini")), QByteArray("/x3/first._x3\r\n/x3/second._x3\r\n"));
    // The ports are closed and every window is gone: the program has ended.
    EXPECT_FALSE(forms().MIDI_IOI.isLoaded());
    EXPECT_FALSE(halvane::X3PortsSetUp());
    EXPECT_FALSE(forms().AMAIN.isLoaded());
    EXPECT_FALSE(forms().FileL.isLoaded());
}

// A dump of 6,000 bytes (about 2 s on the cable) is still being sent as the user closes the main
// window: the end window says what is left for the X3, counting down, and the program quits once
// the X3 has the dump whole.
TEST_F(X3ClosingTest, ADumpStillOnItsWayIsShownInTheEndWindowUntilTheX3HasIt) {
    start();
    x3->device()->setWirePaced(true);
    x3->clearReceived();
    QByteArray dump = QByteArray::fromHex("F0423035");
    dump.append(QByteArray(5995, char(0x15)));
    dump.append(char(0xF7));

    QObject thisRun;
    QStringList shown;
    QList<QByteArray> receivedAtTheEnd;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &thisRun, [&] { receivedAtTheEnd = x3->received(); });
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &thisRun, [&] {
        forms::ProgramEndWindow* end = forms::ProgramEndWindow::shown();
        if (!end || (!shown.isEmpty() && shown.back() == end->Sending->text())) return;
        if (shown.isEmpty()) {
            const QString folder = QCoreApplication::applicationDirPath() + "/x3edit-screenshots";
            QDir().mkpath(folder);
            end->grab().save(folder + "/program-end.png");
        }
        shown.append(end->Sending->text());
    });
    look.start(20);
    bool quitByItself = true;
    QTimer::singleShot(0, &thisRun, [&] {
        halvane::X3Output().sendSysex(dump);
        window->close();
    });
    QTimer::singleShot(60000, &thisRun, [&] {
        quitByItself = false;
        QCoreApplication::quit();
    });
    QCoreApplication::exec();

    ASSERT_TRUE(quitByItself);
    EXPECT_EQ(receivedAtTheEnd, QList<QByteArray>{dump});
    EXPECT_FALSE(forms().AMAIN.isLoaded());
    ASSERT_FALSE(shown.isEmpty());
    // Counted down from at most 2 s; the last look may come as the last byte leaves (0 s) on a busy
    // machine.
    QList<int> seconds;
    const QRegularExpression caption(QStringLiteral("^Sending to the X3: (\\d+) s left$"));
    for (const QString& text : shown) {
        const QRegularExpressionMatch second = caption.match(text);
        ASSERT_TRUE(second.hasMatch()) << text.toStdString();
        seconds.append(second.captured(1).toInt());
    }
    EXPECT_LE(seconds.front(), 2);
    EXPECT_TRUE(std::is_sorted(seconds.rbegin(), seconds.rend()));
    EXPECT_LE(seconds.back(), 1);
}

TEST_F(X3ClosingTest, NotesStillSoundingEndWhileThePortIsOpen) {
    start();
    halvane::X3ShowVirtualPiano();
    state().X3PlayChannel = 3;
    forms().piano->kn_DragOver(12); // a note held with the mouse
    ASSERT_TRUE(testsupport::waitUntil([&] { return !x3->received().isEmpty(); }));
    const QByteArray noteOn = x3->received().last();
    x3->clearReceived();

    window->close();

    ASSERT_TRUE(testsupport::waitUntil([&] { return !x3->received().isEmpty(); }));
    EXPECT_EQ(x3->received(), QList<QByteArray>{QByteArray(noteOn).replace(2, 1, QByteArray(1, '\0'))});
    EXPECT_FALSE(forms().MIDI_IOI.isLoaded());
    EXPECT_FALSE(halvane::X3PortsSetUp());
}

TEST_F(X3ClosingTest, TheAllDataImageReplacesX3DatOnlyWhereThatLosesNothingOfTheUsers) {
    const QByteArray userFile("not an all-data file, but the user's own");
    const QByteArray other = image(7);
    const auto userFileAndOther = [&] {
        writeHomeFile(QStringLiteral("_x3.dat"), userFile);
        writeHomeFile(QStringLiteral("other._x3"), other);
    };
    const auto receiveBank = [&] {
        state().X3ReceivedMessage = x3->programBanksDump();
        halvane::X3DispatchSysex();
    };
    // The X3 sends a dump by itself; the run goes on once it is taken.
    const auto sentByX3 = [this](std::function<QByteArray()> dump, std::function<bool()> taken) {
        return [this, dump, taken] {
            x3->send(dump());
            ASSERT_TRUE(testsupport::waitUntil(taken));
        };
    };
    const struct {
        const char* name;
        std::function<void()> before; // the program folder before the start
        QStringList arguments;
        std::function<void()> during; // what the user does in the run
        bool written;
    } cases[] = {
        {"a first run", [] {}, {}, [] {}, true},
        {"the file the start-up loaded",
         [&] { writeHomeFile(QStringLiteral("_x3.dat"), image(3)); },
         {},
         [] {},
         true},
        {"a file the start-up could not load, banks untouched",
         [&] { writeHomeFile(QStringLiteral("_x3.dat"), userFile); },
         {},
         [] {},
         false},
        {"a file the start-up could not load, then a program bank file loaded",
         [&] { writeHomeFile(QStringLiteral("_x3.dat"), userFile); },
         {},
         [&] {
             writeHomeFile(QStringLiteral("bank.x_b"), x3->programBanksDump());
             ASSERT_TRUE(halvane::LoadFileByContent(homeFile(QStringLiteral("bank.x_b"))));
         },
         true},
        {"another file named on the command line, banks untouched",
         userFileAndOther,
         {QStringLiteral("HOME/other._x3")},
         [] {},
         false},
        {"another file named on the command line, then a bank received",
         userFileAndOther,
         {QStringLiteral("HOME/other._x3")},
         receiveBank,
         true},
        // The drum kits and the global setup are the user's as much as the banks are.
        {"another file named on the command line, then the X3's drum kits received",
         userFileAndOther,
         {QStringLiteral("HOME/other._x3")},
         sentByX3([this] { return x3->drumKitsDump(); },
                  [this] { return state().drumEntries.bytes() == x3->drumEntries; }),
         true},
        {"another file named on the command line, then the X3's global setup received",
         userFileAndOther,
         {QStringLiteral("HOME/other._x3")},
         sentByX3([this] { return x3->globalDump(); },
                  [this] { return state().X3CurrentGlobal.bytes() == x3->global; }),
         true},
        // Closing compares with what the start-up loaded, not with that file as it is by then.
        {"another file named on the command line, then a bank received and saved back to it",
         userFileAndOther,
         {QStringLiteral("HOME/other._x3")},
         [&] {
             receiveBank();
             writeHomeFile(QStringLiteral("other._x3"),
                           halvane::X3BuildAllDataImage(state().programBanks, state().combinationBanks,
                                                        state().drumEntries, state().X3CurrentGlobal));
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.before();
        const QByteArray onDisk = readHomeFile(QStringLiteral("_x3.dat"));
        QStringList arguments = c.arguments;
        arguments.replaceInStrings(QStringLiteral("HOME"), home.path());
        start(arguments);
        c.during();
        const QByteArray banks = halvane::X3BuildAllDataImage(state().programBanks, state().combinationBanks,
                                                              state().drumEntries, state().X3CurrentGlobal);

        window->close();

        if (c.written)
            EXPECT_EQ(readHomeFile(QStringLiteral("_x3.dat")), banks);
        else
            EXPECT_EQ(readHomeFile(QStringLiteral("_x3.dat")), onDisk);
    }
}

// `_x3.dat` as the user or another run leaves it while this run goes on (today's banks saved by
// another window, an older copy put back, the file removed): closing keeps it when this run
// changed nothing, and asks before it replaces it with what this run changed.
TEST_F(X3ClosingTest, AnX3DatChangedOnDiskDuringTheRunIsKeptOrAskedAbout) {
    const QByteArray yesterday = image(3);
    const QByteArray today = image(9);
    const auto receiveBank = [&] {
        state().X3ReceivedMessage = x3->programBanksDump();
        halvane::X3DispatchSysex();
    };
    const auto writeToday = [&] { writeHomeFile(QStringLiteral("_x3.dat"), today); };
    const auto removeIt = [&] { ASSERT_TRUE(QFile::remove(homeFile(QStringLiteral("_x3.dat")))); };
    const auto saveThroughTheFileMenu = [&] {
        files.queueChoice(homeFile(QStringLiteral("_x3.dat")));
        window->mnuSaveAll->trigger();
    };
    enum class Left { Today, Missing, ThisRunsBanks };
    const struct {
        const char* name;
        bool startsWithFile; // yesterday's `_x3.dat`, loaded at the start
        std::vector<std::function<void()>> during;
        std::optional<forms::Answer> answer; // to the question; none: no question is asked
        Left left;
    } cases[] = {
        {"another run saved today's banks, this run changed nothing", true, {writeToday}, {}, Left::Today},
        {"the user removed it, this run changed nothing", true, {removeIt}, {}, Left::Missing},
        {"a first run, another run wrote it meanwhile, this run changed nothing",
         false,
         {writeToday},
         {},
         Left::Today},
        {"another run saved today's banks, this run received a bank, No",
         true,
         {receiveBank, writeToday},
         forms::Answer::No,
         Left::Today},
        {"another run saved today's banks, this run received a bank, Yes",
         true,
         {writeToday, receiveBank},
         forms::Answer::Yes,
         Left::ThisRunsBanks},
        {"the user removed it, this run received a bank, Yes",
         true,
         {receiveBank, removeIt},
         forms::Answer::Yes,
         Left::ThisRunsBanks},
        // What this run wrote there itself is its own.
        {"this run received a bank and saved it there through the File menu",
         true,
         {receiveBank, saveThroughTheFileMenu},
         {},
         Left::ThisRunsBanks},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.startsWithFile) writeHomeFile(QStringLiteral("_x3.dat"), yesterday);
        start();
        ASSERT_EQ(state().StartupDataFileLoaded, c.startsWithFile);
        for (const auto& step : c.during)
            step();
        const QByteArray banks = halvane::X3BuildAllDataImage(state().programBanks, state().combinationBanks,
                                                              state().drumEntries, state().X3CurrentGlobal);
        ASSERT_NE(banks, today);
        if (c.answer) messages.queueAnswer(*c.answer);
        messages.requests.clear();

        window->mnuExit->trigger();

        if (c.answer) {
            ASSERT_EQ(messages.requests.size(), 1u);
            EXPECT_EQ(messages.requests[0].text,
                      "_x3.dat was changed since this run loaded it. Replace it with this run's banks?");
            EXPECT_EQ(messages.requests[0].buttons, forms::Buttons::YesNo);
            EXPECT_EQ(messages.requests[0].defaultAnswer, forms::Answer::No);
        } else {
            EXPECT_EQ(messages.texts(), QStringList());
        }
        const QByteArray onDisk = readHomeFile(QStringLiteral("_x3.dat"));
        switch (c.left) {
        case Left::Today:
            EXPECT_EQ(onDisk, today);
            break;
        case Left::Missing:
            EXPECT_EQ(onDisk, QByteArray("(missing)"));
            break;
        case Left::ThisRunsBanks:
            EXPECT_EQ(onDisk, banks);
            break;
        }
        // Either way the program ended.
        EXPECT_FALSE(forms().AMAIN.isLoaded());
    }
}

// A master tune set in the global editor is kept in memory only: `_x3.dat` is where it outlives
// the run, also when the start-up loaded another file or could not load `_x3.dat`.
TEST_F(X3ClosingTest, AMasterTuneSetInTheGlobalEditorIsInX3DatAtTheNextStart) {
    constexpr qsizetype kMasterTuneByte = 61680;
    const auto untuned = [](QByteArray data) {
        return data.replace(kMasterTuneByte, 1, QByteArray(1, '\0'));
    };
    const struct {
        const char* name;
        QByteArray startupFile; // `_x3.dat` before the start
        QStringList arguments;
    } cases[] = {
        {"a data file named on the command line", untuned(image(3)), {QStringLiteral("HOME/song._x3")}},
        {"a cut _x3.dat", untuned(image(3)).left(kX3AllDataImageLength - 1), {}},
    };
    const auto globalEditor = [this] {
        window->tbarPrograms->trigger();
        window->Toolbar1Buttons.at(QStringLiteral("globals"))->trigger();
        return forms().glbKorg.get();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        writeHomeFile(QStringLiteral("_x3.dat"), c.startupFile);
        writeHomeFile(QStringLiteral("song._x3"), untuned(image(7)));
        QStringList arguments = c.arguments;
        arguments.replaceInStrings(QStringLiteral("HOME"), home.path());
        start(arguments);
        ASSERT_EQ(state().X3CurrentGlobal.bytes().at(0), 0);

        halvane::glbKorg* editor = globalEditor();
        testsupport::clickArrow(editor->mtc[0], QStyle::SC_ScrollBarAddPage); // one page up
        ASSERT_EQ(editor->mtc[0]->value(), 10);
        ASSERT_EQ(editor->SSMst->text(), "442.55 Hz");
        QTest::mouseClick(editor->gcex, Qt::LeftButton);
        ASSERT_FALSE(forms().glbKorg.isLoaded());
        const QByteArray expected = halvane::X3BuildAllDataImage(
            state().programBanks, state().combinationBanks, state().drumEntries, state().X3CurrentGlobal);
        window->mnuExit->trigger();

        const QByteArray written = readHomeFile(QStringLiteral("_x3.dat"));
        ASSERT_EQ(written.size(), kX3AllDataImageLength);
        EXPECT_EQ(written.at(kMasterTuneByte), 10);
        EXPECT_EQ(written, expected);

        // The next start loads it and the editor shows the tune set.
        TearDown();
        SetUp();
        start();
        editor = globalEditor();
        EXPECT_EQ(editor->mtc[0]->value(), 10);
        EXPECT_EQ(editor->SSMst->text(), "442.55 Hz");
    }
}

// The run's data lives only in the banks until `_x3.dat` takes it: the X3's panel sent its drum
// kits. On a full disk closing says so and asks; "No" keeps the program running, ports and all.
TEST_F(X3ClosingTest, AFullDiskAtExitAsksBeforeTheRunsDataIsLostAndNoKeepsItRunning) {
    const QByteArray oldImage = image(3);
    writeHomeFile(QStringLiteral("_x3.dat"), oldImage);
    const QByteArray settings = readHomeFile(QStringLiteral("Halvane.ini"));
    start();
    x3->send(x3->drumKitsDump());
    ASSERT_TRUE(testsupport::waitUntil([this] { return state().drumEntries.bytes() == x3->drumEntries; }));
    ASSERT_NE(oldImage.mid(60000, 1680), x3->drumEntries);
    forms().MIDI_IOI.get(); // its window open, as the user left it
    messages.queueAnswer(forms::Answer::No);

    {
        const testsupport::FullDisk full(0);
        window->mnuExit->trigger();
    }

    ASSERT_EQ(messages.requests.size(), 1u);
    EXPECT_EQ(messages.requests[0].text, homeFile(QStringLiteral("_x3.dat")) +
                                             "\r\nFile could not be written!\r\n\r\n" +
                                             halvane::X3EndWithoutStartupImageText);
    EXPECT_EQ(messages.requests[0].buttons, forms::Buttons::YesNo);
    EXPECT_EQ(messages.requests[0].defaultAnswer, forms::Answer::No);
    EXPECT_EQ(readHomeFile(QStringLiteral("_x3.dat")), oldImage);
    EXPECT_EQ(readHomeFile(QStringLiteral("Halvane.ini")), settings);
    // Nothing ended: the windows, the ports, the X3 answering.
    EXPECT_TRUE(forms().AMAIN.isLoaded());
    EXPECT_TRUE(forms().MIDI_IOI.isLoaded());
    ASSERT_TRUE(halvane::X3PortsSetUp());
    x3->clearReceived();
    window->mnuPcmNames->trigger();
    EXPECT_TRUE(testsupport::waitUntil([this] { return !x3->received().isEmpty(); }));

    // With room again, the next Exit keeps the kits for the next start.
    window->mnuExit->trigger();
    EXPECT_FALSE(forms().AMAIN.isLoaded());
    EXPECT_EQ(readHomeFile(QStringLiteral("_x3.dat")).mid(60000, 1680), x3->drumEntries);
    TearDown();
    SetUp();
    start();
    EXPECT_EQ(state().drumEntries.bytes(), x3->drumEntries);
}

// "Yes" ends the program as before; every other file that cannot be written is said, once, and
// keeps what it held, so that the next start has its port and options and the old image.
TEST_F(X3ClosingTest, AFullDiskAtExitEndedAnywaySaysEachFileAndKeepsItWhole) {
    const QByteArray oldImage = image(3);
    writeHomeFile(QStringLiteral("_x3.dat"), oldImage);
    writeHomeFile(QStringLiteral("all_lib.ini"), "/x3/first._x3\r\n");
    const QByteArray settings = readHomeFile(QStringLiteral("Halvane.ini"));
    start();
    window->mnuFileList->trigger();
    state().AllDataFileList.append(QStringLiteral("/x3/second._x3")); // as the file list window adds
    x3->send(x3->drumKitsDump());
    ASSERT_TRUE(testsupport::waitUntil([this] { return state().drumEntries.bytes() == x3->drumEntries; }));
    messages.queueAnswer(forms::Answer::Yes);

    {
        const testsupport::FullDisk full(0);
        window->mnuExit->trigger();
    }

    const QString notWritten = QStringLiteral("\r\nFile could not be written!");
    ASSERT_EQ(messages.requests.size(), 3u);
    EXPECT_EQ(messages.requests[0].buttons, forms::Buttons::YesNo);
    EXPECT_EQ(messages.texts().mid(1), (QStringList{homeFile(QStringLiteral("Halvane.ini")) + notWritten,
                                                    homeFile(QStringLiteral("all_lib.ini")) + notWritten}));
    EXPECT_FALSE(forms().AMAIN.isLoaded());
    EXPECT_EQ(readHomeFile(QStringLiteral("_x3.dat")), oldImage);
    EXPECT_EQ(readHomeFile(QStringLiteral("Halvane.ini")), settings);
    EXPECT_EQ(readHomeFile(QStringLiteral("all_lib.ini")), QByteArray("/x3/first._x3\r\n"));
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".tmp")),
              QStringList())
        << "no temporary file is left behind";

    // The next start has its port chosen and the old image.
    TearDown();
    SetUp();
    start();
    EXPECT_EQ(forms().MIDI_IOI->cbo->currentIndex(), 1);
    EXPECT_EQ(halvane::X3BuildAllDataImage(state().programBanks, state().combinationBanks,
                                           state().drumEntries, state().X3CurrentGlobal),
              oldImage);
}

TEST_F(X3ClosingTest, ClosingBeforeTheStartUpHasRunWritesNoImage) {
    window = forms().AMAIN.get();
    window->showForm();
    window->close();
    EXPECT_EQ(readHomeFile(QStringLiteral("_x3.dat")), QByteArray("(missing)"));
    EXPECT_FALSE(forms().AMAIN.isLoaded());
}

TEST_F(X3ClosingTest, TheListOfAllDataFilesIsWrittenOnlyWhenThisRunReadIt) {
    writeHomeFile(QStringLiteral("all_lib.ini"), "/x3/kept._x3\r\n");
    start();
    window->close();
    EXPECT_EQ(readHomeFile(QStringLiteral("all_lib.ini")), QByteArray("/x3/kept._x3\r\n"));

    // Read, then emptied in the file list window: the file becomes empty too.
    TearDown();
    SetUp();
    writeHomeFile(QStringLiteral("all_lib.ini"), "/x3/gone._x3\r\n");
    start();
    window->mnuFileList->trigger();
    state().AllDataFileList.clear();
    window->close();
    EXPECT_EQ(readHomeFile(QStringLiteral("all_lib.ini")), QByteArray());
}

TEST(X3StartupImageDecision, WritesUnlessAFileTheStartUpDidNotLoadOrOneChangedOnDiskWouldBeLost) {
    using Step = halvane::X3StartupImageStep;
    const struct {
        halvane::X3StartupImageFacts facts; // ran, exists, loaded, data changed, changed on disk
        Step step;
    } cases[] = {
        {{false, false, false, false, false}, Step::Keep}, // the start-up never ran
        {{false, true, true, true, true}, Step::Keep},
        {{true, false, false, false, false}, Step::Write}, // first run
        {{true, true, true, false, false}, Step::Write},   // loaded at start
        {{true, true, false, false, false}, Step::Keep},   // not loaded, nothing changed
        {{true, true, false, true, false}, Step::Write},   // not loaded, the data changed
        // Another run or the user wrote, replaced or removed the file during the run.
        {{true, true, true, false, true}, Step::Keep},
        {{true, false, true, false, true}, Step::Keep},
        {{true, true, false, false, true}, Step::Keep},
        {{true, true, true, true, true}, Step::AskFirst},
        {{true, false, true, true, true}, Step::AskFirst},
        {{true, true, false, true, true}, Step::AskFirst},
    };
    for (const auto& c : cases)
        EXPECT_EQ(halvane::X3StartupImageStepAtClosing(c.facts), c.step)
            << c.facts.startUpRan << c.facts.fileExists << c.facts.loadedAtStartUp << c.facts.dataChanged
            << c.facts.changedOnDisk;
}

} // namespace
