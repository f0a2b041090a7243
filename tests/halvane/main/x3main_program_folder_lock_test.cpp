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

#include <QAction>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>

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

// A lock file from a machine of another name (this one renamed since, or the folder shared over
// the network) whose process no longer keeps it locked: it is left over and does not block.
TEST_F(X3ProgramFolderLock, ALeftOverLockFromAnotherHostNameDoesNotBlock) {
    writeHomeFile(halvane::X3ProgramFolderLockName, "4000000\nhalvane\nanother-machine\n");

    startThisRun();

    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_TRUE(state().StartupDataFileLoaded);
    EXPECT_EQ(lockHolder(), QByteArray::number(QCoreApplication::applicationPid()));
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
