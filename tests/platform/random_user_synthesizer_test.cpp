#include "support/common/HeadlessWindow.h"
#include "support/common/RandomUser.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <utility>
#include <vector>

// The random user playing the synthesizer's part too, on a small window of the test's own: what
// the synthesizer sends by itself arrives at random moments of a run, also while a modal window is
// up, and each message is named in the last actions.
namespace {

using testsupport::RandomUser;

// A window whose button asks a question, as many of the programs' buttons do: the user spends a
// good part of the run in the question's modal window.
class AskingWindow : public QWidget {
public:
    AskingWindow() {
        auto* layout = new QVBoxLayout(this);
        auto* ask = new QPushButton(QStringLiteral("Ask"), this);
        layout->addWidget(ask);
        connect(ask, &QPushButton::clicked, this, [this] {
            QMessageBox::question(this, QStringLiteral("Velm"), QStringLiteral("Save the bank?"));
        });
    }
};

// What the synthesizer sent: each message, and whether a modal window was up as it went.
struct Sent {
    QString message;
    bool underAModalWindow;
};

testsupport::SynthesizerActions recordingSynthesizer(std::vector<Sent>& sent) {
    const auto sending = [&sent](const QString& message) {
        return [&sent, message](std::mt19937_64& random) {
            const QString details = QStringLiteral("number %1").arg(random() % 128);
            sent.push_back({message + ", " + details, QApplication::activeModalWidget() != nullptr});
            return details;
        };
    };
    return {{QStringLiteral("write completed"), sending(QStringLiteral("write completed"))},
            {QStringLiteral("a patch dump"), sending(QStringLiteral("a patch dump"))}};
}

TEST(RandomUserSynthesizer, SendsAtRandomMomentsAlsoUnderAModalWindowAndNamesEachMessage) {
    QTemporaryDir files;
    AskingWindow window;
    std::vector<Sent> sent;
    RandomUser user(23, files.path());
    user.playTheSynthesizer(recordingSynthesizer(sent));
    // Opened again whenever the user closed it, as a run does.
    for (int done = 0; done < 300;) {
        const int taken = user.actIn([&] { window.show(); }, [&] { return &window; }, 300 - done);
        ASSERT_GT(taken, 0);
        done += taken;
    }

    std::set<QString> kinds;
    int underAModalWindow = 0;
    for (const Sent& message : sent) {
        kinds.insert(message.message.section(QLatin1Char(','), 0, 0));
        underAModalWindow += message.underAModalWindow ? 1 : 0;
    }
    EXPECT_EQ(kinds, (std::set<QString>{QStringLiteral("write completed"), QStringLiteral("a patch dump")}));
    EXPECT_GT(underAModalWindow, 0) << "nothing was sent while the question was up";
    EXPECT_LT(underAModalWindow, int(sent.size())) << "nothing was sent while the window alone was up";

    // The last actions name each message with what it carried, after the user's actions before it.
    const QStringList trail = user.lastActions();
    QStringList named;
    for (const QString& action : trail)
        if (action.startsWith(QStringLiteral("the synthesizer sends "))) named.append(action);
    ASSERT_FALSE(named.isEmpty()) << qPrintable(trail.join('\n'));
    EXPECT_LT(named.size(), trail.size()) << "only the synthesizer acted at the end";
    const Sent& last = sent.back();
    EXPECT_TRUE(named.last() == "the synthesizer sends " + last.message ||
                named.last() == "the synthesizer sends " + last.message + " (under a modal window or menu)")
        << qPrintable(named.last()) << " for " << qPrintable(last.message);
    EXPECT_EQ(named.last().endsWith(QStringLiteral(" (under a modal window or menu)")),
              last.underAModalWindow);
}

// The synthesizer draws from a random source of its own: where its messages change nothing, the
// user's actions are those of the seed without them, and a seed found with the synthesizer's part
// names the same user's actions as one found without it.
TEST(RandomUserSynthesizer, LeavesTheUsersActionsOfASeedAsTheyAreWithoutIt) {
    QTemporaryDir files;
    const auto usersActions = [&](bool synthesizer) {
        AskingWindow window;
        std::vector<Sent> sent;
        RandomUser user(31, files.path());
        if (synthesizer) user.playTheSynthesizer(recordingSynthesizer(sent));
        user.actIn([&] { window.show(); }, [&] { return &window; }, 15);
        QStringList own;
        for (const QString& action : user.lastActions())
            if (!action.startsWith(QStringLiteral("the synthesizer sends "))) own.append(action);
        return std::make_pair(own, int(sent.size()));
    };
    const auto [alone, none] = usersActions(false);
    const auto [withTheSynthesizer, sent] = usersActions(true);
    EXPECT_EQ(none, 0);
    EXPECT_GT(sent, 0) << "the synthesizer sent nothing: the test shows nothing";
    // The last actions kept are fewer where the synthesizer's are among them: the user's are the
    // last of those without it.
    ASSERT_GE(withTheSynthesizer.size(), 20);
    EXPECT_EQ(withTheSynthesizer, alone.mid(alone.size() - withTheSynthesizer.size()));
}

// A step the user takes as one: while it runs the synthesizer holds back the messages of the part
// of its panel nobody touches, and sends the others; the user acts in another window of the
// program as often as in the window under test, and goes there only then.
TEST(RandomUserSynthesizer, WhileAStepRunsItsHeldMessagesWaitAndTheUserAlsoActsElsewhere) {
    QTemporaryDir files;
    AskingWindow window;
    QWidget other;
    auto* press = new QPushButton(QStringLiteral("Press"), &other);
    new QVBoxLayout(&other);
    other.layout()->addWidget(press);
    other.show();
    bool running = true;
    std::vector<bool> pressedWhileRunning;
    QObject::connect(press, &QPushButton::clicked, [&] { pressedWhileRunning.push_back(running); });
    std::vector<Sent> sent;
    testsupport::SynthesizerActions synthesizer = recordingSynthesizer(sent);
    synthesizer[1].heldBack = [&running] { return running; }; // the patch dump
    RandomUser user(41, files.path());
    user.playTheSynthesizer(synthesizer);
    user.goElsewhereWhile([&running] { return running; }, [&other](std::mt19937_64&) { return &other; });
    std::vector<std::pair<QString, bool>> sentWhileRunning;
    for (const bool step : {true, false}) {
        running = step;
        const size_t before = sent.size();
        for (int done = 0; done < 400;) {
            const int taken = user.actIn([&] { window.show(); }, [&] { return &window; }, 400 - done);
            ASSERT_GT(taken, 0);
            done += taken;
        }
        for (size_t i = before; i < sent.size(); ++i)
            sentWhileRunning.emplace_back(sent[i].message.section(QLatin1Char(','), 0, 0), step);
    }

    std::set<std::pair<QString, bool>> kinds(sentWhileRunning.begin(), sentWhileRunning.end());
    EXPECT_EQ(kinds, (std::set<std::pair<QString, bool>>{{QStringLiteral("write completed"), true},
                                                         {QStringLiteral("write completed"), false},
                                                         {QStringLiteral("a patch dump"), false}}));
    EXPECT_GT(std::count(pressedWhileRunning.begin(), pressedWhileRunning.end(), true), 0);
    EXPECT_EQ(std::count(pressedWhileRunning.begin(), pressedWhileRunning.end(), false), 0);
    EXPECT_GT(user.stepsElsewhere(), 0);
}

} // namespace
