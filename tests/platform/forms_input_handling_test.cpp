/*
 * Checks that steps given to afterInputHandling while an InputHandling object is alive are held
 * back and later run from the event loop in the order asked. Each test opens a scope holding such
 * an object, asks for steps or message boxes inside it, leaves the scope and then pumps events
 * until no step waits. The steps capture locals by reference, so they have to run before the test
 * returns.
 */
#include "support/common/SeamResponders.h"
#include "platform/forms/InputHandling.h"
#include "platform/forms/MessageSeam.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStringList>

namespace {

void runStepsWaiting() {
    // Bounds the wait at five seconds, so a step that never runs fails the expectations after it
    // instead of hanging the run.
    const QDeadlineTimer bound(5000);
    while (forms::stepsAfterInputHandlingWait() && !bound.hasExpired())
        QCoreApplication::processEvents();
}

TEST(InputHandling, StepsAskedWhileAHandlerRunsRunAfterItInTheOrderAsked) {
    QStringList ran;
    {
        const forms::InputHandling handling;
        forms::afterInputHandling([&] { ran << "first"; });
        forms::afterInputHandling([&] { ran << "second"; });
        // A turn of the event loop inside the scope must not release the steps: the handler is
        // still running.
        QCoreApplication::processEvents();
        EXPECT_EQ(ran, QStringList{});
    }
    runStepsWaiting();
    EXPECT_EQ(ran, (QStringList{"first", "second"}));

    // Outside a handler (a click) a step runs at once.
    forms::afterInputHandling([&] { ran << "clicked"; });
    EXPECT_EQ(ran, (QStringList{"first", "second", "clicked"}));
}

// A step waits for the user (its box's event loop runs); a message handled meanwhile asks a step of
// its own: that one runs after the waiting step has returned, not inside it.
TEST(InputHandling, AStepAskedWhileAnEarlierOneWaitsRunsAfterItReturns) {
    testsupport::ScopedMessageResponder user;
    QStringList ran;
    user.onShown = [&](const forms::MessageRequest& request) {
        ran << "shown " + request.text;
        if (request.text != "first") return;
        {
            const forms::InputHandling nextMessage;
            forms::afterInputHandling([&] { ran << "second"; });
        }
        // Offers the second step a chance to run while the first box is open. Run here, it would
        // put "second" before "first answered".
        QCoreApplication::processEvents();
        ran << "first answered";
    };
    {
        const forms::InputHandling handling;
        forms::afterInputHandling([] { forms::showMessageBox({.text = "first", .title = "t"}); });
    }
    runStepsWaiting();
    EXPECT_EQ(ran, (QStringList{"shown first", "first answered", "second"}));
}

TEST(InputHandling, APlainMessageIsShownAfterTheHandlingAQuestionInsideItIsReported) {
    testsupport::ScopedMessageResponder user;
    int loopsInsideAHandler = 0;
    // The setter returns the report installed before, which is put back below because this lambda
    // refers to a local count.
    const forms::InnerLoopInInputHandlingReport failing =
        forms::setInnerLoopInInputHandlingReport([&] { ++loopsInsideAHandler; });
    {
        const forms::InputHandling handling;
        // A plain message gets Ok at once and waits. The Yes/No question needs a real answer, so
        // it is shown inside the handler and counted, which puts "asked" before "said".
        EXPECT_EQ(forms::showMessageBox({.text = "said", .title = "t"}), forms::Answer::Ok);
        EXPECT_EQ(user.texts(), QStringList{});
        forms::showMessageBox({.text = "asked", .title = "t", .buttons = forms::Buttons::YesNo});
    }
    forms::setInnerLoopInInputHandlingReport(failing);
    EXPECT_EQ(loopsInsideAHandler, 1);
    runStepsWaiting();
    EXPECT_EQ(user.texts(), (QStringList{"asked", "said"}));
}

} // namespace
