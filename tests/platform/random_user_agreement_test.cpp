#include "support/common/HeadlessWindow.h"
#include "support/common/RandomUser.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

// The random user's check against the synthesizer, on a window of the test's own and a synthesizer
// played by the test: what the program says the synthesizer holds is compared with what the
// synthesizer holds once a transfer has ended and while one runs (the program's check then leaves
// out what the transfer still carries); a difference ends the run naming the window, the value and
// both sides; the round's end waits for the transfers to end.
namespace {

using testsupport::HeldValue;
using testsupport::RandomUser;

// A name the program shows for an item and the name the synthesizer holds there, and whether a
// transfer runs.
struct Transfer {
    QString programSays = QStringLiteral("Init");
    QString synthesizerHolds = QStringLiteral("Init");
    bool running = false;
    int compared = 0;
};

class ButtonsWindow : public QWidget {
public:
    ButtonsWindow() {
        auto* layout = new QVBoxLayout(this);
        for (const char* caption : {"One", "Two", "Three"})
            layout->addWidget(new QPushButton(QString::fromLatin1(caption), this));
    }
};

class RandomUserAgreement : public ::testing::Test {
protected:
    // Item 03 is what the transfer carries: left out while it runs.
    RandomUserAgreement() {
        user.checkAgainstTheSynthesizer({[this] { return transfer.running; },
                                         [this] {
                                             ++transfer.compared;
                                             if (transfer.running) return std::vector<HeldValue>{};
                                             return std::vector<HeldValue>{
                                                 {QStringLiteral("main list"), QStringLiteral("item 03"),
                                                  transfer.programSays, transfer.synthesizerHolds}};
                                         },
                                         {}});
    }

    int act(int count) {
        return user.actIn([this] { window.show(); }, [this] { return &window; }, count);
    }

    QTemporaryDir files;
    Transfer transfer;
    ButtonsWindow window;
    RandomUser user{73, files.path()};
};

// The synthesizer stores a name while the transfer runs; the program still says the old one when
// the transfer has ended (a success it reported though the synthesizer disagrees): the run fails at
// the next turn, with both names, and ends.
TEST_F(RandomUserAgreement, ATransferThatEndsWithTheProgramSayingAnotherNameFailsTheRun) {
    int messages = 0;
    user.playTheSynthesizer({{QStringLiteral("a step of the transfer"), [&](std::mt19937_64&) {
                                  ++messages;
                                  if (messages == 1) {
                                      transfer.running = true;
                                      transfer.synthesizerHolds = QStringLiteral("Stored");
                                  } else if (messages == 2) {
                                      transfer.running = false;
                                  }
                                  return QString();
                              }}});
    // A window an action closes is opened again, until the run ends.
    int done = 0;
    while (done < 5000 && user.staleWindow().isEmpty()) {
        const int taken = act(5000 - done);
        ASSERT_GT(taken, 0);
        done += taken;
    }
    ASSERT_GE(messages, 2) << "the transfer never ended: the test shows nothing";
    EXPECT_EQ(user.staleWindow(),
              QStringLiteral("main list disagrees with the synthesizer on item 03: the program "
                             "says \"Init\", the synthesizer holds \"Stored\" (check %1 against "
                             "the synthesizer)")
                  .arg(user.checksAgainstTheSynthesizer()));
    EXPECT_LT(done, 5000) << "the run went on";
    EXPECT_EQ(user.lastActions().last(),
              QStringLiteral("compare with the synthesizer: main list item 03 differs"));
    EXPECT_EQ(user.transfersStarted(), 1);
}

// While a transfer runs the program's check is asked as well: it leaves out what the transfer still
// carries (item 03, whose answer is on its way) and compares the rest (item 04). With item 04 as the
// synthesizer holds it the run passes, with its transfers, overlaps and checks counted, those made
// while a transfer ran apart; with the program showing another name there only while a transfer
// runs (put right as it ends), a look while the transfer runs fails the run.
TEST_F(RandomUserAgreement, WhileATransferRunsWhatItDoesNotCarryIsCompared) {
    for (const bool wrongWhileRunning : {false, true}) {
        SCOPED_TRACE(wrongWhileRunning ? "item 04 shown wrong while a transfer runs" : "item 04 as held");
        QTemporaryDir folder;
        RandomUser runner{75, folder.path()};
        ButtonsWindow shown;
        Transfer carried;
        int messages = 0;
        int comparedWhileRunning = 0;
        runner.checkAgainstTheSynthesizer(
            {[&] { return carried.running; },
             [&] {
                 std::vector<HeldValue> values;
                 if (carried.running)
                     ++comparedWhileRunning;
                 else
                     values.push_back({QStringLiteral("main list"), QStringLiteral("item 03"), carried.programSays,
                                       carried.synthesizerHolds});
                 values.push_back({QStringLiteral("main list"), QStringLiteral("item 04"),
                                   wrongWhileRunning && carried.running ? QStringLiteral("Other") : QStringLiteral("Kept"),
                                   QStringLiteral("Kept")});
                 return values;
             },
             {}});
        runner.playTheSynthesizer({{QStringLiteral("a step of the transfer"), [&](std::mt19937_64&) {
                                        // Each transfer lasts two messages: started, then answered.
                                        if (++messages % 2 == 1) {
                                            carried.running = true;
                                            carried.synthesizerHolds = QStringLiteral("Name %1").arg(messages);
                                        } else {
                                            carried.programSays = carried.synthesizerHolds;
                                            carried.running = false;
                                        }
                                        return QString();
                                    }}});
        int done = 0;
        while (done < 1500 && runner.staleWindow().isEmpty()) {
            const int taken = runner.actIn([&] { shown.show(); }, [&] { return &shown; }, 1500 - done);
            ASSERT_GT(taken, 0);
            done += taken;
        }
        ASSERT_GT(comparedWhileRunning, 0) << "no look while a transfer ran: the test shows nothing";
        EXPECT_GT(runner.checksAgainstTheSynthesizerWhileATransferRan(), 0);
        if (wrongWhileRunning) {
            EXPECT_EQ(runner.staleWindow(),
                      QStringLiteral("main list disagrees with the synthesizer on item 04: the program says "
                                     "\"Other\", the synthesizer holds \"Kept\" (check %1 against the synthesizer)")
                          .arg(runner.checksAgainstTheSynthesizer()));
            continue;
        }
        EXPECT_EQ(runner.staleWindow(), QString());
        ASSERT_GE(messages, 4) << "too few transfers: the test shows nothing";
        EXPECT_EQ(runner.transfersStarted(), (messages + 1) / 2);
        EXPECT_GT(runner.overlaps(), 0);
        // One value a look while a transfer runs; two at each end of one, and every 25 actions between.
        EXPECT_EQ(runner.checksAgainstTheSynthesizerWhileATransferRan(), comparedWhileRunning);
        EXPECT_GE(runner.checksAgainstTheSynthesizer() - comparedWhileRunning, 2 * (messages / 2));
    }
}

// The round's end takes no action and waits for the transfer still running, then compares: the
// name the answer brings agrees; a transfer that leaves the program saying another name fails.
TEST_F(RandomUserAgreement, TheRoundsEndWaitsForTheTransferAndThenCompares) {
    const struct {
        const char* answered;
        bool agrees;
    } cases[] = {{"Stored", true}, {"Lost", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answered);
        QTemporaryDir folder;
        RandomUser ending{74, folder.path()};
        Transfer running{QStringLiteral("Init"), QStringLiteral("Stored"), true, 0};
        ending.checkAgainstTheSynthesizer({[&] { return running.running; },
                                           [&] {
                                               return std::vector<HeldValue>{
                                                   {QStringLiteral("main list"), QStringLiteral("item 03"),
                                                    running.programSays, running.synthesizerHolds}};
                                           },
                                           {}});
        QTimer::singleShot(200, [&] {
            running.programSays = QString::fromLatin1(c.answered);
            running.running = false;
        });
        EXPECT_EQ(ending.checkAgreementAtTheEnd(std::chrono::seconds(60)), c.agrees);
        EXPECT_FALSE(running.running) << "it did not wait";
        EXPECT_EQ(ending.checksAgainstTheSynthesizer(), 1);
        EXPECT_EQ(
            ending.staleWindow(),
            c.agrees ? QString()
                     : QStringLiteral("main list disagrees with the synthesizer on item 03: the program says "
                                      "\"Lost\", the synthesizer holds \"Stored\" (check 1 against the "
                                      "synthesizer)"));
    }
}

// A transfer's own window: shown modally by the main window's "Transfer" button, whose click waits
// for it to close; its one button, "Wait", waits a moment in a loop of its own (`waiting` while it
// waits with the window up).
class TransferWindow : public QWidget {
public:
    TransferWindow() {
        auto* layout = new QVBoxLayout(this);
        auto* wait = new QPushButton(QStringLiteral("Wait"), this);
        layout->addWidget(wait);
        QObject::connect(wait, &QPushButton::clicked, this, [this] {
            waiting = true;
            ++waits;
            testsupport::processEventsUntil([] { return false; }, 100);
            waiting = false;
        });
        setWindowModality(Qt::ApplicationModal);
    }
    void showAndWait() {
        ++showings;
        show();
        QEventLoop loop;
        m_loop = &loop;
        loop.exec();
        m_loop = nullptr;
    }
    bool waiting = false;
    int showings = 0, waits = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        QWidget::closeEvent(event);
        // A wait of this showing ends with it: another showing may come up inside that wait.
        waiting = false;
        if (m_loop) m_loop->quit();
    }

private:
    QEventLoop* m_loop = nullptr;
};

// Under a window the check names as a transfer's own, shown modally by the user's click, the round
// looks at what runs while that click waits for the window (here the program says another name
// under it, and the look fails the run); it does not look while an action taken in that window
// waits in a loop of its own (its handler may be half done), nor under a window the check does not
// name. Each look is due at once: the check says it compared something at its moment.
TEST(RandomUserLooks, UnderATransfersOwnWindowTheRoundLooksOnlyWhileTheActionThatOpenedItWaits) {
    const struct {
        const char* name;
        bool named;               // the check names the window as one to look under
        bool wrongOnlyWhileWaiting; // the program says another name only while "Wait" waits
        bool fails;
    } cases[] = {
        {"named, another name under it", true, false, true},
        {"not named, another name under it", false, false, false},
        {"named, another name while an action in it waits", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        RandomUser runner{76, folder.path()};
        ButtonsWindow shown;
        TransferWindow transferWindow;
        auto* transfer = new QPushButton(QStringLiteral("Transfer"), &shown);
        shown.layout()->addWidget(transfer);
        QObject::connect(transfer, &QPushButton::clicked, &shown, [&] { transferWindow.showAndWait(); });
        int looksUnderIt = 0, looksWhileWaiting = 0;
        const auto wrongNow = [&] {
            return transferWindow.isVisible() && (!c.wrongOnlyWhileWaiting || transferWindow.waiting);
        };
        runner.checkAgainstTheSynthesizer(
            {.transferRunning = [&] { return transferWindow.isVisible(); },
             .compare =
                 [&] {
                     looksUnderIt += int(transferWindow.isVisible());
                     looksWhileWaiting += int(transferWindow.waiting);
                     return std::vector<HeldValue>{{QStringLiteral("main list"), QStringLiteral("item 04"),
                                                    wrongNow() ? QStringLiteral("Other") : QStringLiteral("Kept"),
                                                    QStringLiteral("Kept")}};
                 },
             .leftOut = {},
             .comparedSinceTheLastLook = [&] { return transferWindow.isVisible(); },
             .looksUnder = c.named ? std::function<bool(QWidget*)>([&](QWidget* window) { return window == &transferWindow; })
                                   : std::function<bool(QWidget*)>()});
        int done = 0;
        while (done < 1500 && runner.staleWindow().isEmpty()) {
            const int taken = runner.actIn([&] { shown.show(); }, [&] { return &shown; }, 1500 - done);
            ASSERT_GT(taken, 0);
            done += taken;
        }
        ASSERT_GE(transferWindow.showings, 1) << "the transfer's window never came up: the test shows nothing";
        if (c.wrongOnlyWhileWaiting) ASSERT_GT(transferWindow.waits, 0) << "nothing waited in it: the test shows nothing";
        EXPECT_EQ(looksWhileWaiting, 0);
        if (c.fails) {
            EXPECT_EQ(runner.staleWindow(),
                      QStringLiteral("main list disagrees with the synthesizer on item 04: the program says "
                                     "\"Other\", the synthesizer holds \"Kept\" (check %1 against the synthesizer)")
                          .arg(runner.checksAgainstTheSynthesizer()));
            EXPECT_EQ(runner.checksAgainstTheSynthesizerWhileATransferRan(), 1);
            continue;
        }
        EXPECT_EQ(runner.staleWindow(), QString());
        if (c.named) {
            EXPECT_GT(looksUnderIt, 0);
        } else {
            EXPECT_EQ(looksUnderIt, 0);
        }
        EXPECT_EQ(runner.checksAgainstTheSynthesizerWhileATransferRan(), looksUnderIt);
    }
}

} // namespace
