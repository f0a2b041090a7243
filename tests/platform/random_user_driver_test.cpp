#include "platform/forms/OutputWaitWindow.h"
#include "platform/midi/MidiPorts.h"
#include "platform/midi/VirtualMidi.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/MidiTestSupport.h"
#include "support/common/RandomUser.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QEventLoop>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

// The random user's driver, on a small window of the test's own: what it answers, when it stops,
// and how a run that hangs ends.
namespace {

using testsupport::RandomUser;

// A window with a button and a box to type in; the user has something to act on.
class SmallWindow : public QWidget {
public:
    SmallWindow() {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QPushButton(QStringLiteral("Press"), this));
        layout->addWidget(new QLineEdit(this));
    }
};

// As a received dump's save dialog or a lapsed request's message does, a message comes up from a
// timer a few seconds after the window opened, when the run in it is over: the user answers it
// all the same, after reading it.
TEST(RandomUserDriver, AnswersAModalWindowThatComesUpByItselfAfterTheRun) {
    QTemporaryDir files;
    SmallWindow window;
    bool upDuringTheRun = false;
    bool answered = false;
    bool forcedShut = false;
    RandomUser user(7, files.path());
    const auto open = [&] {
        window.show();
        QTimer::singleShot(2000, &window, [&] {
            QMessageBox message(QMessageBox::Information, QStringLiteral("Velm"),
                                QStringLiteral("Dump not received"), QMessageBox::Ok, &window);
            message.exec();
            answered = true;
        });
    };
    user.actIn(open, [&] { return &window; }, 3);
    upDuringTheRun = answered;
    ASSERT_FALSE(upDuringTheRun) << "the message came up during the run: the test shows nothing";
    // A user who never answers would leave it up for good: it is shut from here after a while.
    QTimer::singleShot(10000, &window, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            forcedShut = true;
            modal->close();
        }
    });
    EXPECT_TRUE(testsupport::processEventsUntil([&] { return answered; }, 15000));
    EXPECT_FALSE(forcedShut) << "nobody answered the message";
    EXPECT_TRUE(user.lastActions().join('\n').contains(QStringLiteral("came up by itself")))
        << qPrintable(user.lastActions().join('\n'));
}

// scripts/random-user gives its windows a time to stop at: a run still going then takes no more
// actions and ends, however many it was given.
TEST(RandomUserDriver, TakesNoActionOnceItsTimeIsUp) {
    QTemporaryDir files;
    SmallWindow window;
    RandomUser user(7, files.path());
    user.stopAt(QDateTime::currentMSecsSinceEpoch());
    EXPECT_EQ(user.actIn([&] { window.show(); }, [&] { return &window; }, 100000), 1);
    EXPECT_TRUE(user.stopped());
}

// The bound of the death test's own run: a watchdog that does not end the hanging run within it has
// failed, and the run ends here, saying so, with an exit code the test does not take. Without it a
// broken watchdog would leave the run hanging until the whole suite's time-out.
constexpr unsigned UnwatchedRunSeconds = 10;

extern "C" void endUnwatchedRun(int) {
    static const char text[] = "the watchdog did not end the hanging run within its bound\n";
    [[maybe_unused]] const auto written = write(STDERR_FILENO, text, sizeof text - 1);
    _exit(EXIT_FAILURE + 2);
}

// A run that takes no action for a while (here an opening that never ends) hangs: the process ends
// and says in which window, with which seed, after which actions.
TEST(RandomUserDriverDeathTest, ARunWithoutActionEndsWithItsWindowSeedAndLastActions) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::signal(SIGALRM, endUnwatchedRun);
            alarm(UnwatchedRunSeconds);
            // No folder of files: the window has no file dialog, and the run ends by _Exit, which
            // would leave a temporary folder behind.
            SmallWindow window;
            RandomUser user(11, QString());
            user.failWhenIdle(QStringLiteral("small"), std::chrono::seconds(1));
            user.actIn([] { QEventLoop().exec(); }, [&] { return &window; }, 5);
        },
        ::testing::ExitedWithCode(EXIT_FAILURE),
        "random user in small: no action for 1 s.*seed 11.*the last actions:.open the window");
}

// A modal window the program closes as it opens (a report of another mode, taken as the window
// came up, closes the windows of the mode left) goes before the user's first look at it: the user
// saw it come up, and the run opens it again, where one that never came up fails the run. The
// opener turns the event loop first, as a menu's opening does, so the user's first look comes
// before the window.
TEST(RandomUserDriver, CountsAModalWindowClosedAsItOpenedAsComeUp) {
    const struct {
        const char* opening;
        bool shows;
    } cases[] = {
        {"shown and closed at once", true},
        {"never shown", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opening);
        QTemporaryDir files;
        QDialog dialog;
        (new QVBoxLayout(&dialog))->addWidget(new QPushButton(QStringLiteral("Write"), &dialog));
        RandomUser user(17, files.path());
        const int taken = user.actIn(
            [&] {
                QCoreApplication::processEvents();
                if (!c.shows) return;
                QTimer::singleShot(0, &dialog, &QDialog::reject);
                dialog.exec();
            },
            [&] { return &dialog; }, 5);
        EXPECT_EQ(taken, 0);
        EXPECT_EQ(user.windowCameUp(), c.shows);
    }
}

// A transfer window shown modally ends by its own Exit only, disabled while its transfer runs: the
// user does not close one without a close box with its frame, and at the end of its run waits for
// the transfer before closing it. One with a close box may be closed at any time.
TEST(RandomUserDriver, LeavesAModalWindowWithoutACloseBoxUpUntilTheTransferHasEnded) {
    const struct {
        const char* frame;
        Qt::WindowFlags flags;
        bool closedOnlyAfterTheTransfer;
    } cases[] = {
        {"no close box", Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint, true},
        {"a close box", Qt::Dialog, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        QTemporaryDir files;
        QDialog transfer;
        transfer.setWindowFlags(c.flags);
        (new QVBoxLayout(&transfer))->addWidget(new QPushButton(QStringLiteral("Start"), &transfer));
        // The transfer runs for the user's first turns and as many of the wait's looks.
        int looks = 0;
        bool closedWhileRunning = false;
        const auto running = [&looks] { return ++looks < 200; };
        QObject::connect(&transfer, &QDialog::finished, [&] { closedWhileRunning = looks < 200; });
        RandomUser user(13, files.path());
        user.checkAgainstTheSynthesizer({running, [] { return std::vector<testsupport::HeldValue>{}; }, {}});
        user.actIn([&] { transfer.exec(); }, [&] { return &transfer; }, 30);
        EXPECT_FALSE(transfer.isVisible());
        EXPECT_EQ(closedWhileRunning, !c.closedOnlyAfterTheTransfer);
    }
}

// While a port control's short wait for the output holds the user's input, the user answers no
// other window: a click would pass that hold by, and a window it opened would stack over the
// control still waiting. The window under test has one button, which hides the window and, as
// "Stop" does, waits unseen for a message on the cable (600 bytes: a fifth of a second) before it
// acts; another window with a button is up all along. Its button is never pressed during the wait.
TEST(RandomUserDriver, AnswersNoOtherWindowWhileAPortControlsShortWaitHoldsInput) {
    MidiioLib::VirtualMidiBackend& backend = MidiioLib::installVirtualMidiBackend();
    backend.addDevice(QStringLiteral("Synth"))->setWirePaced(true);
    MidiioLib::MIDIOutput output;
    ASSERT_TRUE(output.open(0));
    QWidget other;
    auto* elsewhere = new QPushButton(QStringLiteral("Elsewhere"), &other);
    (new QVBoxLayout(&other))->addWidget(elsewhere);
    other.show();
    bool waiting = false;
    int pressedDuringAWait = 0;
    int waits = 0;
    QObject::connect(elsewhere, &QPushButton::clicked, [&] { pressedDuringAWait += waiting; });
    QWidget window;
    auto* stop = new QPushButton(QStringLiteral("Stop"), &window);
    (new QVBoxLayout(&window))->addWidget(stop);
    QObject::connect(stop, &QPushButton::clicked, [&] {
        window.hide();
        output.sendSysex(testsupport::sysexOfLength(600));
        waiting = true;
        const auto over = [&] {
            waiting = false;
            ++waits;
        };
        forms::whenOutputHasSent(output, QStringLiteral("the synth"), over, over);
    });
    QTemporaryDir files;
    for (uint64_t seed = 1; seed <= 5; ++seed) {
        RandomUser user(seed, files.path());
        user.actIn([&] { window.show(); }, [&] { return &window; }, 20);
    }
    EXPECT_GT(waits, 0);
    EXPECT_EQ(pressedDuringAWait, 0);
    output.close();
}

} // namespace
