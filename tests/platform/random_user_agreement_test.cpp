#include "support/common/HeadlessWindow.h"
#include "support/common/RandomUser.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

// The random user's check against the synthesizer, on a window of the test's own and a synthesizer
// played by the test: what the program says the synthesizer holds is compared with what the
// synthesizer holds once a transfer has ended, never while one runs; a difference ends the run
// naming the window, the value and both sides; the round's end waits for the transfers to end.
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
    RandomUserAgreement() {
        user.checkAgainstTheSynthesizer({[this] { return transfer.running; },
                                         [this] {
                                             ++transfer.compared;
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

// While a transfer runs the two may differ (the answer is on its way): nothing is compared then.
// The program says the new name by the time it ends, and the run passes with its transfers, its
// overlaps and its checks counted.
TEST_F(RandomUserAgreement, DifferencesWhileATransferRunsAreNotCompared) {
    int messages = 0;
    int comparedWhileRunning = 0;
    user.checkAgainstTheSynthesizer({[this] { return transfer.running; },
                                     [&] {
                                         if (transfer.running) ++comparedWhileRunning;
                                         return std::vector<HeldValue>{
                                             {QStringLiteral("main list"), QStringLiteral("item 03"),
                                              transfer.programSays, transfer.synthesizerHolds}};
                                     },
                                     {}});
    user.playTheSynthesizer({{QStringLiteral("a step of the transfer"), [&](std::mt19937_64&) {
                                  // Each transfer lasts two messages: started, then answered.
                                  if (++messages % 2 == 1) {
                                      transfer.running = true;
                                      transfer.synthesizerHolds = QStringLiteral("Name %1").arg(messages);
                                  } else {
                                      transfer.programSays = transfer.synthesizerHolds;
                                      transfer.running = false;
                                  }
                                  return QString();
                              }}});
    int done = 0;
    while (done < 1500) {
        const int taken = act(1500 - done);
        ASSERT_GT(taken, 0);
        done += taken;
    }
    EXPECT_EQ(user.staleWindow(), QString());
    EXPECT_EQ(comparedWhileRunning, 0);
    ASSERT_GE(messages, 4) << "too few transfers: the test shows nothing";
    EXPECT_EQ(user.transfersStarted(), (messages + 1) / 2);
    EXPECT_GT(user.overlaps(), 0);
    // After each transfer, and every 25 of the user's actions while none runs.
    EXPECT_GE(user.checksAgainstTheSynthesizer(), messages / 2);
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

} // namespace
