// One Halvane run per program folder. The other run is the halvane program itself, started as a
// process of its own on the test's program folder.

#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/data/X3Banks.h"
#include "halvane/data/ProgramFolder.h"
#include "halvane/main/MainWindow.h"
#include "halvane/main/ProgramFolderLock.h"
#include "halvane/main/StartUp.h"
#include "platform/forms/ProgramEnd.h"
#include "support/common/MidiTestSupport.h"
#include "support/halvane/SimulatedX3.h"
#include "support/halvane/X3DumpBuilder.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>
#include <functional>

namespace {

using halvane::forms;
using halvane::state;
using halvane::kX3AllDataImageLength;

constexpr int kProgramStartMilliseconds = 30000; // the sanitized program starts slowly

class X3ProgramFolderLock : public x3test::HalvaneTest {
protected:
    void SetUp() override {
        x3test::HalvaneTest::SetUp();
        writeSettingsForX3();
        writeHomeFile(QStringLiteral("_x3.dat"), x3test::patternBytes(kX3AllDataImageLength, 5));
    }
    void TearDown() override {
        if (other.state() != QProcess::NotRunning) {
            other.kill();
            other.waitForFinished();
        }
        x3test::HalvaneTest::TearDown();
    }

    // The process id the lock file names; empty when there is no lock file.
    QByteArray lockHolder() const {
        const QByteArray lock = readHomeFile(halvane::X3ProgramFolderLockName);
        return lock == "(missing)" ? QByteArray() : lock.split('\n').value(0);
    }

    // The halvane program started on this test's program folder, once it holds the folder.
    void startOtherRun() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(halvane::X3HomeVariable), home.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        other.setProcessEnvironment(environment);
        other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        other.start(QCoreApplication::applicationDirPath() + QStringLiteral("/halvane"), QStringList());
        ASSERT_TRUE(other.waitForStarted(kProgramStartMilliseconds)) << other.errorString().toStdString();
        ASSERT_TRUE(
            testsupport::waitUntil([this] { return lockHolder() == QByteArray::number(other.processId()); },
                                   kProgramStartMilliseconds))
            << "the other run never took the folder";
    }

    // This process's Halvane started as the start-up tick starts it.
    void startThisRun() {
        forms().AMAIN->showForm();
        halvane::X3StartUp({});
    }

    QProcess other;
};

TEST_F(X3ProgramFolderLock, AStartOnAFolderAnotherRunningHalvaneHoldsSaysSoAndEnds) {
    startOtherRun();

    startThisRun();

    ASSERT_EQ(messages.requests.size(), 1u);
    EXPECT_EQ(messages.requests[0].text, "Halvane is already running on the program folder\r\n" +
                                             home.path() +
                                             "\r\nThis start ends, so that neither run writes over the "
                                             "files of the other.");
    EXPECT_EQ(messages.requests[0].buttons, forms::Buttons::Ok);
    // Ended before it read anything there: no settings, no start-up file, no window left.
    EXPECT_TRUE(state().StartupDataFilePath.isEmpty());
    EXPECT_FALSE(state().StartupDataFileLoaded);
    EXPECT_FALSE(forms().MIDI_IOI.isLoaded());
    EXPECT_FALSE(forms().AMAIN.isLoaded());
    EXPECT_EQ(lockHolder(), QByteArray::number(other.processId()));
}

// The other run crashed: its lock file is still there, naming a process that is gone.
TEST_F(X3ProgramFolderLock, TheLockOfARunThatEndedWithoutLettingGoDoesNotBlock) {
    startOtherRun();
    const QByteArray crashed = QByteArray::number(other.processId());
    ::kill(pid_t(other.processId()), SIGKILL);
    ASSERT_TRUE(other.waitForFinished(kProgramStartMilliseconds));
    ASSERT_EQ(lockHolder(), crashed);

    startThisRun();

    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_TRUE(state().StartupDataFileLoaded);
    EXPECT_TRUE(forms().AMAIN.isLoaded());
    EXPECT_EQ(lockHolder(), QByteArray::number(QCoreApplication::applicationPid()));
}

// A lock file no running process keeps locked is left over, whatever it holds: one from a machine
// of another name (this one renamed since, or the folder shared over the network), an empty one (a
// power cut a moment after a start) or a damaged one. The start takes it over.
TEST_F(X3ProgramFolderLock, ALeftOverLockDoesNotBlockWhateverItHolds) {
    const struct {
        const char* name;
        QByteArray lock;
    } cases[] = {
        {"another host name", "4000000\nhalvane\nanother-machine\n"},
        {"empty", ""},
        {"damaged", QByteArray("\x01\xff\nhal\0vane", 12)},
        {"a process id alone", "4000000\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeHomeFile(halvane::X3ProgramFolderLockName, c.lock);
        messages.requests.clear();

        startThisRun();

        EXPECT_EQ(messages.texts(), QStringList());
        EXPECT_TRUE(state().StartupDataFileLoaded);
        EXPECT_TRUE(forms().AMAIN.isLoaded());
        EXPECT_EQ(lockHolder(), QByteArray::number(QCoreApplication::applicationPid()));
        halvane::X3LetGoOfProgramFolder();
        forms().AMAIN.unload();
        state() = halvane::HalvaneState{};
    }
}

// A start refused by another running Halvane, or by a folder in its lock file's place, shows its
// message alone, as the program's main starts it: no main window of its own comes up, before the
// message or after it. The folder stays as it was.
TEST_F(X3ProgramFolderLock, ARefusedStartShowsOnlyItsMessage) {
    const QString lockPath = QDir(home.path()).filePath(halvane::X3ProgramFolderLockName);
    const struct {
        const char* name;
        std::function<void()> arrange;
        QString message;
    } cases[] = {
        {"another running Halvane", [this] { startOtherRun(); },
         "Halvane is already running on the program folder\r\n" + home.path() +
             "\r\nThis start ends, so that neither run writes over the files of the other."},
        {"a folder in the lock's place",
         [this, lockPath] {
             if (other.state() != QProcess::NotRunning) {
                 other.kill();
                 other.waitForFinished();
             }
             QFile::remove(lockPath);
             ASSERT_TRUE(QDir(home.path()).mkdir(halvane::X3ProgramFolderLockName));
         },
         "Halvane cannot make its lock file: " + lockPath +
             " is a folder. Remove or rename it, then start Halvane again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(c.arrange());
        messages.requests.clear();
        bool mainWindowUnderTheMessage = true;
        messages.onShown = [&](const forms::MessageRequest&) { mainWindowUnderTheMessage = forms().AMAIN.isLoaded(); };

        EXPECT_FALSE(halvane::X3OpenProgram());

        EXPECT_EQ(messages.texts(), QStringList{c.message});
        EXPECT_FALSE(mainWindowUnderTheMessage);
        EXPECT_FALSE(forms().AMAIN.isLoaded());
        EXPECT_TRUE(state().StartupDataFilePath.isEmpty()) << "nothing in the folder was read";
        messages.onShown = {};
    }
    EXPECT_TRUE(QFileInfo(lockPath).isDir());
}

// Exit lets the folder go once everything is written; a later run of the same process, on the
// same folder, starts as any other.
TEST_F(X3ProgramFolderLock, ARunHoldsTheFolderUntilItEndsAndTheNextRunStartsAfterIt) {
    startThisRun();
    ASSERT_TRUE(state().StartupDataFileLoaded);
    EXPECT_EQ(lockHolder(), QByteArray::number(QCoreApplication::applicationPid()));

    forms().AMAIN->mnuExit->trigger();
    ASSERT_FALSE(forms().AMAIN.isLoaded());
    EXPECT_EQ(lockHolder(), QByteArray());

    forms::endEarlierRunNow();
    state() = halvane::HalvaneState{};
    startThisRun();
    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_TRUE(state().StartupDataFileLoaded);
    EXPECT_EQ(lockHolder(), QByteArray::number(QCoreApplication::applicationPid()));
}

} // namespace
