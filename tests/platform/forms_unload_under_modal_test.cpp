#include "forms_test_windows.h"
#include "platform/forms/FileDialogSeam.h"
#include "platform/forms/MessageSeam.h"
#include "platform/forms/MessageWindow.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/QtGtestPrinters.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

// A window unloaded while one of its handlers waits under a modal window that handler opened (a
// message, a question, a file dialog, another window shown modally) is hidden and its unload code
// runs at once, but it is destroyed only once that handler has returned: the handler goes on with
// its window after the answer, as the programs' handlers do.
namespace {

using testsupport::processEventsUntil;
using testsupport::processPendingEvents;

// A window whose button asks something modally, then goes on with the window.
class AskingForm : public LoggingForm {
public:
    AskingForm() : LoggingForm(QStringLiteral("Asking")) {
        button = new QPushButton(QStringLiteral("Ask"), this);
        setCentralWidget(button);
        blink = new QTimer(this);
        connect(blink, &QTimer::timeout, this, [] { log << QStringLiteral("Asking.blink"); });
        connect(button, &QPushButton::clicked, this, [this] {
            log << QStringLiteral("Asking.ask");
            question();
            // A destroyed window here is a use after free, which the sanitizers report.
            button->setText(QStringLiteral("Answered"));
            log << QStringLiteral("Asking.answered");
            if (afterAnswer) afterAnswer(*this);
        });
    }

    QPushButton* button;
    QTimer* blink;
    std::function<void()> question;
    std::function<void(AskingForm&)> afterAnswer;
};

struct AskingRegistry {
    forms::FormSlot<AskingForm> asking;
    forms::FormSlot<forms::MessageWindowForm> message;
};

QWidget* modalUp() {
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->isVisible() ? modal : nullptr;
}

class UnloadUnderAModal : public ::testing::Test {
protected:
    void SetUp() override {
        LoggingForm::resetCounts();
        previousMessages = forms::setMessagePresenter({});
        previousFiles = forms::setFileDialogPresenter({});
    }
    void TearDown() override {
        registry.reset();
        processPendingEvents();
        forms::setMessagePresenter(previousMessages);
        forms::setFileDialogPresenter(previousFiles);
    }

    // Shows the window and clicks its button, with the window's unload asked meanwhile (a deferred
    // unload, as an "Exit" that waits for the event loop asks it): it runs in the first modal loop.
    // `answer` answers the modal window that is up once the unload has run.
    void clickAskWithTheUnloadPending(const std::function<void(QWidget*)>& answer) {
        AskingForm* form = registry->asking.get();
        form->showForm();
        LoggingForm::log.clear();
        QTimer::singleShot(0, [this] { registry->asking.unload(); });
        QTimer answering;
        answering.setInterval(1);
        answering.callOnTimeout([&] {
            const QPointer<QWidget> modal = modalUp();
            if (!modal || registry->asking.isLoaded()) return;
            answering.stop();
            // Queued behind whatever the unload left for the event loop, the window's destruction
            // included: the answer comes once the modal window's loop has handled it.
            testsupport::runLater([&answer, modal] {
                if (modal) answer(modal);
            });
        });
        answering.start();
        QTest::mouseClick(form->button, Qt::LeftButton);
    }

    std::unique_ptr<AskingRegistry> registry = std::make_unique<AskingRegistry>();
    forms::MessagePresenter previousMessages;
    forms::FileDialogPresenter previousFiles;
};

TEST_F(UnloadUnderAModal, TheWindowLivesUntilItsHandlerReturnsThenGoes) {
    struct Case {
        const char* name;
        std::function<void()> question; // what the handler opens
        std::function<void(QWidget*)> answer;
    };
    const Case cases[] = {
        {"the program's message window",
         [this] {
             forms::setMessagePresenter(forms::messageWindowPresenter(registry->message, {}));
             forms::showMessageBox({QStringLiteral("Press 'Write'"), QStringLiteral("Micro Tune")});
         },
         [this](QWidget*) { QTest::mouseClick(registry->message->cmdOK, Qt::LeftButton); }},
        {"a question in the toolkit's box",
         [] {
             forms::showMessageBox({QStringLiteral("Save?"), QStringLiteral("Asking"), forms::Buttons::YesNo,
                                    forms::Icon::Question, forms::Answer::Yes});
         },
         [](QWidget* modal) {
             QTest::mouseClick(qobject_cast<QMessageBox*>(modal)->button(QMessageBox::No), Qt::LeftButton);
         }},
        {"the toolkit's file dialog",
         [] {
             forms::FileDialogRequest request;
             request.title = QStringLiteral("Load Bank");
             request.filter = QStringLiteral("(*.syx) Banks |*.syx|");
             request.initialDir = QDir::tempPath();
             forms::runFileDialog(request);
         },
         [](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); }},
        {"another window shown modally",
         [this] { registry->message->showModal(); },
         [this](QWidget*) { registry->message->hideForm(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoggingForm::resetCounts();
        QPointer<AskingForm> form = registry->asking.get();
        form->question = c.question;
        bool aliveAfterTheAnswer = false;
        bool loadedAfterTheAnswer = true;
        form->afterAnswer = [&](AskingForm& self) {
            aliveAfterTheAnswer = form == &self;
            loadedAfterTheAnswer = registry->asking.isLoaded();
        };

        clickAskWithTheUnloadPending(c.answer);

        // The unload ran at once, under the modal window; the window waited for its handler.
        EXPECT_EQ(LoggingForm::log, (QStringList{"Asking.ask", "Asking.query", "Asking.unload", "Asking.answered"}));
        EXPECT_TRUE(aliveAfterTheAnswer);
        EXPECT_FALSE(loadedAfterTheAnswer);
        EXPECT_FALSE(modalUp());
        ASSERT_FALSE(form.isNull());
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(form->button->text(), "Answered");
        processPendingEvents();
        EXPECT_TRUE(form.isNull());
        EXPECT_EQ(LoggingForm::destroyed, 1);
        forms::setMessagePresenter({});
        registry->message.unload();
        processPendingEvents();
    }
}

// The handler waits under the outermost modal window: a window unloaded under a second one, which
// something else opened meanwhile, still waits for that handler, not only for the second window.
TEST_F(UnloadUnderAModal, AWindowUnloadedUnderASecondModalWindowWaitsForTheHandlerUnderTheFirst) {
    forms::setMessagePresenter(forms::messageWindowPresenter(registry->message, {}));
    QPointer<AskingForm> form = registry->asking.get();
    form->question = [] { forms::showMessageBox({QStringLiteral("first"), QStringLiteral("Asking")}); };
    bool aliveUnderTheFirst = false;
    bool aliveAfterTheAnswer = false;
    form->afterAnswer = [&](AskingForm& self) { aliveAfterTheAnswer = form == &self; };
    form->showForm();

    // Under the first message (the program's window), a message from elsewhere (MIDI input reporting
    // something) goes to the toolkit's box; under that one the window is unloaded.
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [this] { registry->asking.unload(); });
        QTimer answerSecond;
        answerSecond.setInterval(1);
        answerSecond.callOnTimeout([&] {
            const QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(modalUp());
            if (!box || registry->asking.isLoaded()) return;
            answerSecond.stop();
            testsupport::runLater([box] {
                if (box) QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            });
        });
        answerSecond.start();
        forms::showMessageBox({QStringLiteral("second"), QStringLiteral("Midi")});
        // Back under the first message, a turn later: gone for the program, but still there.
        QTimer::singleShot(0, [&] {
            aliveUnderTheFirst = !form.isNull() && !form->isVisible();
            QTest::mouseClick(registry->message->cmdOK, Qt::LeftButton);
        });
    });
    LoggingForm::log.clear();
    QTest::mouseClick(form->button, Qt::LeftButton);

    EXPECT_TRUE(aliveUnderTheFirst);
    EXPECT_TRUE(aliveAfterTheAnswer);
    EXPECT_EQ(LoggingForm::log, (QStringList{"Asking.ask", "Asking.query", "Asking.unload", "Asking.answered"}));
    ASSERT_FALSE(form.isNull());
    processPendingEvents();
    EXPECT_TRUE(form.isNull());
}

// While the unloaded window waits for its handler, the program sees it unloaded: a touch loads a
// fresh window, which stays when the old one goes; the old one's timers have stopped.
TEST_F(UnloadUnderAModal, WhileTheUnloadedWindowWaitsATouchLoadsAFreshOneAndItsTimersAreStill) {
    forms::setMessagePresenter(forms::messageWindowPresenter(registry->message, {}));
    QPointer<AskingForm> old = registry->asking.get();
    old->question = [&] {
        old->blink->start(1);
        forms::showMessageBox({QStringLiteral("Press 'Write'"), QStringLiteral("Micro Tune")});
    };
    QPointer<AskingForm> fresh;
    old->afterAnswer = [&](AskingForm&) { fresh = registry->asking.get(); };

    clickAskWithTheUnloadPending([this](QWidget*) {
        // Time for a running timer to fire a few times.
        int ticks = 0;
        QTimer witness;
        witness.callOnTimeout([&] { ++ticks; });
        witness.start(1);
        processEventsUntil([&] { return ticks >= 5; });
        QTest::mouseClick(registry->message->cmdOK, Qt::LeftButton);
    });

    ASSERT_FALSE(old.isNull());
    ASSERT_FALSE(fresh.isNull());
    EXPECT_NE(fresh.data(), old.data());
    EXPECT_FALSE(LoggingForm::log.contains("Asking.blink"));
    EXPECT_EQ(LoggingForm::log.count("Asking.load"), 1);
    processPendingEvents();
    EXPECT_TRUE(old.isNull());
    EXPECT_FALSE(fresh.isNull());
    EXPECT_TRUE(registry->asking.isLoaded());
    EXPECT_EQ(registry->asking.get(), fresh.data());
    EXPECT_FALSE(fresh->isVisible());
}

} // namespace
