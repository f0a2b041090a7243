/*
 * Checks how messages reach the user, from the ShowMessage call through the replaceable presenter
 * to the message window, and how two click-away hint windows close. The fixture's own presenter
 * records requests, while tests of the real window put windowPresenter() in its place and restore
 * the earlier one afterwards. A shown message holds its caller until it is answered, so those
 * tests queue their clicks and keys with runLater before they ask for the message. Requests that
 * the window hands on end up in passedOn, which is how a test tells them from messages the window
 * showed itself.
 */
#include "support/common/HeadlessWindow.h"
#include "support/velmora/VelmoraFixture.h"
#include "velmora/Forms.h"
#include "velmora/librarian/MessageWindow.h"
#include "velmora/Message.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

using testsupport::runLater;

class MessageWindowTest : public testsupport::VelmoraFixture {
protected:
    // The message window in front of a recorder that stands for the toolkit's box.
    forms::MessagePresenter windowPresenter() {
        // The recorder captures this, so a presenter built here must not stay installed after the
        // test object is gone. Its fixed Yes lets a caller see that the answer came from the
        // fallback.
        return velmora::messageWindowPresenter([this](const forms::MessageRequest& request) {
            passedOn.push_back(request);
            return forms::Answer::Yes;
        });
    }
    // Requests the window did not show itself, in order of arrival; empty means the window handled
    // them all.
    std::vector<forms::MessageRequest> passedOn;
};

TEST_F(MessageWindowTest, ShowMessageAsksTheSeamWithTheWindowsCaptionAndTitle) {
    velmora::ShowMessage("Can't write to Wavestation", "Write error");
    ASSERT_EQ(messages.requests.size(), 1u);
    EXPECT_EQ(messages.requests[0].title, "WS Velmora - Write error");
    EXPECT_EQ(messages.requests[0].text, "Can't write to Wavestation");
    EXPECT_EQ(messages.requests[0].buttons, forms::Buttons::Ok);
}

TEST_F(MessageWindowTest, TheWindowShowsTheMessageModallyAndEachMessageStartsFromItsOwnCaption) {
    // Setting a presenter returns the one it replaces, kept here so it can be put back.
    const forms::MessagePresenter responder = forms::setMessagePresenter(windowPresenter());
    QStringList seen;
    for (const char* title : {"Write error", "Midi Setup"}) {
        // Queued before ShowMessage, because that call does not return until something presses OK.
        runLater([&] {
            velmora::Mesx* window = velmora::forms().Mesx.get();
            // The modal flag is joined on as a number, so a modal window gives "WS Velmora - Write
            // error|Some text|1".
            seen << window->windowTitle() + "|" + window->Label->text() + "|" +
                        QString::number(window->isShownModally());
            window->cmdOK->click();
        });
        velmora::ShowMessage("Some text", title);
        EXPECT_FALSE(velmora::forms().Mesx.isLoaded()); // "OK" unloads it
    }
    forms::setMessagePresenter(responder);
    EXPECT_EQ(seen,
              (QStringList{"WS Velmora - Write error|Some text|1", "WS Velmora - Midi Setup|Some text|1"}));
    EXPECT_TRUE(passedOn.empty());
}

TEST_F(MessageWindowTest, QuestionsAndAMessageWhileTheWindowIsUpAreNotLost) {
    // Called directly rather than installed, so the fixture's presenter stays in place and needs
    // no restoring.
    forms::MessagePresenter present = windowPresenter();
    forms::MessageRequest question;
    question.text = "Do you want to switch to \r\nVelmora?";
    question.buttons = forms::Buttons::YesNo;
    EXPECT_EQ(present(question), forms::Answer::Yes);

    forms::MessageRequest second;
    second.text = "An error event meanwhile";
    // Runs while "First" is on screen: the second request goes to the recorder and returns at
    // once, then the click closes the first message and lets the outer present() return.
    runLater([&] {
        present(second);
        velmora::forms().Mesx->cmdOK->click();
    });
    forms::MessageRequest first;
    first.text = "First";
    present(first);
    // The question and the second message are here; "First" is not, since the window showed it.
    ASSERT_EQ(passedOn.size(), 2u);
    EXPECT_EQ(passedOn[0].text, question.text);
    EXPECT_EQ(passedOn[1].text, "An error event meanwhile");
}

TEST_F(MessageWindowTest, TheRepeatsOfAKeyHeldDownAreNoAnswerTheUsersOwnPressIs) {
    // How a key held down since before the message reaches it: presses marked as repeats, or (when
    // the toolkit did not see the pair queued together) a release and a press of the same moment.
    const auto markedRepeats = [](QWidget* button, Qt::Key key, quint64 moment) {
        // The last argument sets Qt's auto-repeat flag.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        press.setTimestamp(moment);
        QApplication::sendEvent(button, &press);
    };
    // Neither event carries the auto-repeat flag, so the equal timestamps are what mark the pair
    // as a repeat.
    const auto unmarkedPairs = [](QWidget* button, Qt::Key key, quint64 moment) {
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        release.setTimestamp(moment);
        QApplication::sendEvent(button, &release);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        press.setTimestamp(moment);
        QApplication::sendEvent(button, &press);
    };
    const struct {
        const char* how;
        std::function<void(QWidget*, Qt::Key, quint64)> repeat;
    } cases[] = {{"marked repeats", markedRepeats}, {"unmarked pairs", unmarkedPairs}};

    const forms::MessagePresenter responder = forms::setMessagePresenter(windowPresenter());
    for (const auto& c : cases) {
        for (const Qt::Key answer : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
            bool upAfterRepeats = false;
            runLater([&] {
                velmora::Mesx* window = velmora::forms().Mesx.get();
                // Gives four repeats, at 1000, 1033, 1066 and 1099.
                for (quint64 moment = 1000; moment < 1100; moment += 33)
                    c.repeat(window->cmdOK, answer, moment);
                // Stored before the real key press, as that press unloads the window; isLoaded()
                // comes first so that an unloaded window is not dereferenced.
                upAfterRepeats = velmora::forms().Mesx.isLoaded() && window->isShownModally();
                // A fresh press without the repeat flag, which must close the window and so end
                // the ShowMessage call below.
                QTest::keyClick(window->cmdOK, answer);
            });
            velmora::ShowMessage("Midi IN Interface not set! Default to ", "Midi Setup");
            EXPECT_TRUE(upAfterRepeats) << c.how << " " << answer;
            EXPECT_FALSE(velmora::forms().Mesx.isLoaded()) << c.how << " " << answer;
        }
    }
    forms::setMessagePresenter(responder);
    EXPECT_TRUE(passedOn.empty());
}

TEST_F(MessageWindowTest, HintWindowsCloseWhenClicked) {
    const struct {
        const char* what;
        std::function<QWidget*()> show;
        std::function<bool()> loaded;
    } cases[] = {
        {"write hint",
         [] {
             velmora::forms().srmess->showForm();
             EXPECT_EQ(velmora::forms().srmess->savp->text(),
                       ">Press +1/YES button on Wavestation to complete \"write\"command!");
             return static_cast<QWidget*>(velmora::forms().srmess->savp);
         },
         [] { return velmora::forms().srmess.isLoaded(); }},
        {"panel instruction",
         [] {
             velmora::forms().adex->Padex->setText("Press the EXIT key on the Wavestation");
             velmora::forms().adex->showForm();
             return static_cast<QWidget*>(velmora::forms().adex->Padex);
         },
         [] { return velmora::forms().adex.isLoaded(); }},
    };
    for (const auto& c : cases) {
        QWidget* panel = c.show();
        // Without this check, a window that never loaded would pass the wait for unloading below.
        EXPECT_TRUE(c.loaded()) << c.what;
        QTest::mouseClick(panel, Qt::LeftButton);
        // Events are processed until the window unloads, so the close may finish after the click
        // has returned.
        EXPECT_TRUE(testsupport::processEventsUntil([&] { return !c.loaded(); })) << c.what;
    }
}

} // namespace
