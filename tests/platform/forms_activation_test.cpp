#include "forms_test_windows.h"
#include "platform/forms/ActivationTracker.h"
#include "platform/forms/FileDialogSeam.h"
#include "platform/forms/MessageWindow.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/QtGtestPrinters.h"

#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using testsupport::activateAndWait;
using testsupport::processEventsUntil;
using testsupport::processPendingEvents;
using testsupport::runLater;

namespace {

class FormActivation : public ::testing::Test {
protected:
    void SetUp() override {
        registry = std::make_unique<TestRegistry>();
        LoggingForm::resetCounts();
    }
    void TearDown() override {
        registry.reset();
        processPendingEvents();
    }
    // The log from here on.
    static void startLog() {
        processPendingEvents();
        LoggingForm::log.clear();
    }
    std::unique_ptr<TestRegistry> registry;
};

TEST_F(FormActivation, ShowingActivatesOnceWhateverTheWindowSystemReportsAfterwards) {
    FormA* a = registry->a.get();
    startLog();
    a->showForm();
    ASSERT_TRUE(processEventsUntil([&] { return QApplication::activeWindow() == a; }));
    processPendingEvents();
    EXPECT_EQ(LoggingForm::log, QStringList{"A.activate"});

    // Shown again while it is the active window: nothing new.
    a->showForm();
    processPendingEvents();
    EXPECT_EQ(LoggingForm::log, QStringList{"A.activate"});

    // Hidden and shown again: a new activation.
    a->hideForm();
    a->showForm();
    processPendingEvents();
    EXPECT_EQ(LoggingForm::log, (QStringList{"A.activate", "A.activate"}));
}

TEST_F(FormActivation, FocusMovingBetweenWindowsDeactivatesOneAndActivatesTheOther) {
    FormA* a = registry->a.get();
    FormB* b = registry->b.get();
    a->showForm();
    startLog();

    b->showForm();
    processPendingEvents();
    EXPECT_EQ(LoggingForm::log, (QStringList{"A.deactivate", "B.activate"}));

    LoggingForm::log.clear();
    ASSERT_TRUE(activateAndWait(a));
    processPendingEvents();
    EXPECT_EQ(LoggingForm::log, (QStringList{"B.deactivate", "A.activate"}));
}

TEST_F(FormActivation, FocusComingBackFromOutsideTheProgramsWindowsDoesNotActivate) {
    FormA* a = registry->a.get();
    a->showForm();
    ASSERT_TRUE(processEventsUntil([&] { return QApplication::activeWindow() == a; }));
    startLog();

    // A message window over it, opened and closed.
    {
        QMessageBox box(QMessageBox::Information, "t", "text", QMessageBox::Ok, a);
        box.show();
        ASSERT_TRUE(activateAndWait(&box));
        box.close();
        ASSERT_TRUE(activateAndWait(a));
    }
    // A pop-up menu.
    {
        QMenu menu(a);
        menu.addAction("item");
        menu.popup(a->geometry().center());
        processPendingEvents();
        menu.close();
        processPendingEvents();
    }
    // The program regaining the focus from another program: the window system reports the
    // same window active again.
    QEvent regained(QEvent::WindowActivate);
    QApplication::sendEvent(a, &regained);
    processPendingEvents();

    EXPECT_EQ(LoggingForm::log, QStringList{});
}

TEST_F(FormActivation, ClosingAModalWindowHandsTheFocusBackToTheWindowThatOpenedIt) {
    FormA* a = registry->a.get();
    FormB* b = registry->b.get();
    a->showForm();
    startLog();

    runLater([&] { b->hideForm(); });
    b->showModal();
    ASSERT_TRUE(processEventsUntil([&] { return QApplication::activeWindow() == a; }));
    processPendingEvents();
    EXPECT_EQ(LoggingForm::log, (QStringList{"A.deactivate", "B.activate", "B.deactivate", "A.activate"}));
}

TEST_F(FormActivation, AReportForAWindowHiddenMeanwhileIsIgnored) {
    FormA* a = registry->a.get();
    FormB* b = registry->b.get();
    b->showForm();
    b->hideForm();
    a->showForm();
    startLog();

    QEvent late(QEvent::WindowActivate);
    QApplication::sendEvent(b, &late);
    processPendingEvents();
    EXPECT_EQ(LoggingForm::log, QStringList{});
}

// A chain of modal windows (one closes, the next comes up at once) leaves late reports for the
// window under them: the modal window on top keeps its one activation and is not deactivated.
TEST_F(FormActivation, AReportForAWindowUnderAModalWindowIsIgnored) {
    FormA* a = registry->a.get();
    FormB* b = registry->b.get();
    a->showForm();
    startLog();

    runLater([&] {
        QEvent late(QEvent::WindowActivate);
        QApplication::sendEvent(a, &late);
        processPendingEvents();
        LoggingForm::log.append("report handled");
        b->hideForm();
    });
    b->showModal();
    ASSERT_TRUE(processEventsUntil([&] { return QApplication::activeWindow() == a; }));
    processPendingEvents();
    EXPECT_EQ(LoggingForm::log,
              (QStringList{"A.deactivate", "B.activate", "report handled", "B.deactivate", "A.activate"}));
}

TEST_F(FormActivation, AnUnloadedWindowIsNotDeactivatedAfterwards) {
    FormA* a = registry->a.get();
    FormB* b = registry->b.get();
    a->showForm();
    b->showForm();
    startLog();

    registry->b.unload();
    ASSERT_TRUE(processEventsUntil([&] { return QApplication::activeWindow() == a; }));
    processPendingEvents();
    EXPECT_EQ(LoggingForm::log, (QStringList{"B.query", "B.unload", "A.activate"}));
}

// A window that unloads itself when the user leaves it must survive the messages and file dialogs
// it shows: the program's own message window and the toolkit's file dialog, as a user answers them.
TEST_F(FormActivation, AMessageWindowOrFileDialogShownByAWindowIsNotLeavingIt) {
    forms::FormSlot<forms::MessageWindowForm> messageWindow;
    const forms::MessagePresenter previous =
        forms::setMessagePresenter(forms::messageWindowPresenter(messageWindow, {}));
    const forms::FileDialogPresenter previousFiles = forms::setFileDialogPresenter({});
    FormA* a = registry->a.get();
    FormB* b = registry->b.get();
    a->showForm();
    ASSERT_TRUE(activateAndWait(a));
    startLog();

    bool messageWasUp = false;
    runLater([&] {
        messageWasUp = processEventsUntil([&] { return messageWindow.isLoaded() && messageWindow->isVisible(); });
        if (messageWasUp) QTest::mouseClick(messageWindow->cmdOK, Qt::LeftButton);
    });
    forms::MessageRequest request;
    request.text = "File could not be written!";
    forms::showMessageBox(request);
    EXPECT_TRUE(messageWasUp);
    EXPECT_FALSE(messageWindow.isLoaded());

    bool dialogWasUp = false;
    runLater([&] {
        dialogWasUp = processEventsUntil([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); });
        if (dialogWasUp) qobject_cast<QFileDialog*>(QApplication::activeModalWidget())->reject();
    });
    forms::FileDialogRequest open;
    open.title = "Open";
    EXPECT_EQ(forms::runFileDialog(open), std::nullopt);
    EXPECT_TRUE(dialogWasUp);

    // The focus back on the window: it never left it.
    ASSERT_TRUE(activateAndWait(a));
    processPendingEvents();
    EXPECT_EQ(LoggingForm::log, QStringList{});
    EXPECT_EQ(forms::ActivationTracker::instance().lastActive(), a);

    // Leaving it for another window afterwards still deactivates it, once.
    b->showForm();
    processPendingEvents();
    EXPECT_EQ(LoggingForm::log, (QStringList{"A.deactivate", "B.activate"}));

    forms::setFileDialogPresenter(previousFiles);
    forms::setMessagePresenter(previous);
}

} // namespace
