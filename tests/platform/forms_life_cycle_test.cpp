/*
 * Checks when a registry creates, keeps and destroys its windows, and when a modal showing returns
 * to its caller. The first access to a registry entry makes the window; unloading asks the window
 * first, then runs its unload code and empties the entry. Destruction can still be pending at that
 * point, so tests process events before they look at the destroyed count or a QPointer. The log
 * and the counts are static members shared by the windows, so each test resets them before it
 * makes one.
 */
#include "forms_test_windows.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/QtGtestPrinters.h"

#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using testsupport::processPendingEvents;
using testsupport::runLater;

namespace {

class FormLifeCycle : public ::testing::Test {
protected:
    void SetUp() override { LoggingForm::resetCounts(); }
    void TearDown() override {
        // The registry goes first and the events are processed after it, so that pending
        // destructions happen within this test and do not add to the next one's counts.
        registry.reset();
        processPendingEvents();
    }
    // Held by pointer so that a test can replace the registry midway and TearDown can destroy it
    // before processing events.
    std::unique_ptr<TestRegistry> registry = std::make_unique<TestRegistry>();
};

TEST_F(FormLifeCycle, FirstTouchLoadsOnceAndIsLoadedDoesNotLoad) {
    EXPECT_FALSE(registry->a.isLoaded());
    EXPECT_EQ(LoggingForm::constructed, 0);

    FormA* first = registry->a.get();
    // Both get() and the arrow count as a touch. The second one finds the window already made, so
    // constructed stays at 1.
    FormA* again = registry->a.operator->();
    EXPECT_EQ(first, again);
    EXPECT_TRUE(registry->a.isLoaded());
    EXPECT_FALSE(registry->b.isLoaded());
    EXPECT_EQ(LoggingForm::constructed, 1);
    EXPECT_EQ(LoggingForm::log, QStringList{"A.load"});
    // Loading does not show.
    EXPECT_FALSE(first->isVisible());
}

TEST_F(FormLifeCycle, RefusedUnloadKeepsTheWindowAsItWas) {
    FormA* form = registry->a.get();
    form->showForm();
    form->refuseUnload = true;

    // Asks through the registry and then through the window itself: the refusal must hold for
    // both, and it comes before any unload code, so "A.unload" is never logged.
    EXPECT_FALSE(registry->a.unload());
    EXPECT_FALSE(form->unloadForm());
    // A destruction scheduled despite the refusal would happen here, before the checks below.
    processPendingEvents();

    EXPECT_TRUE(registry->a.isLoaded());
    EXPECT_EQ(registry->a.get(), form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(LoggingForm::destroyed, 0);
    EXPECT_FALSE(LoggingForm::log.contains("A.unload"));
}

TEST_F(FormLifeCycle, UnloadHidesRunsUnloadCodeDestroysAndNextTouchMakesAFreshWindow) {
    // A QPointer becomes null when its window is destroyed, so it can be checked afterwards where
    // a plain pointer would dangle.
    QPointer<FormA> form = registry->a.get();
    form->showForm();
    // Drops "A.load", so the exact comparison below sees just what the unload adds.
    LoggingForm::log.clear();

    EXPECT_TRUE(form->unloadForm());
    EXPECT_FALSE(registry->a.isLoaded());
    EXPECT_EQ(LoggingForm::log, (QStringList{"A.query", "A.unload"}));
    processPendingEvents();
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(LoggingForm::destroyed, 1);

    FormA* fresh = registry->a.get();
    EXPECT_NE(fresh, nullptr);
    // A new window may get the old one's address, so the count rising from 1 to 2 is the proof
    // that a second one was made.
    EXPECT_EQ(LoggingForm::constructed, 2);
    EXPECT_EQ(LoggingForm::log.last(), "A.load");
    EXPECT_FALSE(fresh->isVisible());
    // Unloading what is not loaded is no refusal.
    EXPECT_TRUE(registry->b.unload());
    EXPECT_FALSE(registry->b.isLoaded());
}

TEST_F(FormLifeCycle, UnloadCodeReachingItsOwnWindowGetsItAndLoadsNoSecondOne) {
    FormA* form = registry->a.get();
    FormA* reached = nullptr;
    bool loadedDuringUnload = false;
    bool unloadAgain = false;
    // Runs in the middle of the unload, while the entry still holds the window. Reaching for it
    // must give that same window, and unloading again returns true without running the unload code
    // a second time.
    form->duringUnload = [&] {
        reached = registry->a.get();
        loadedDuringUnload = registry->a.isLoaded();
        unloadAgain = registry->a.unload();
    };

    EXPECT_TRUE(registry->a.unload());
    EXPECT_EQ(reached, form);
    EXPECT_TRUE(loadedDuringUnload);
    EXPECT_TRUE(unloadAgain);
    EXPECT_EQ(LoggingForm::constructed, 1);
    EXPECT_EQ(LoggingForm::log.count("A.unload"), 1);
    EXPECT_FALSE(registry->a.isLoaded());
}

TEST_F(FormLifeCycle, CloseBoxUnloadsAndARefusalKeepsTheWindowOpen) {
    FormA* form = registry->a.get();
    form->showForm();

    form->refuseUnload = true;
    // The close box asks the same question as an unload; close() returns false when the window
    // refuses.
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(registry->a.isLoaded());

    form->refuseUnload = false;
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(registry->a.isLoaded());
    EXPECT_TRUE(LoggingForm::log.contains("A.unload"));
}

TEST(FormWithoutRegistry, UnloadHidesAfterTheQueryAndKeepsTheObject) {
    LoggingForm::resetCounts();
    // Lives on the stack and belongs to no registry, so unloading may hide it but must not delete
    // it.
    LoggingForm form;
    form.showForm();
    form.refuseUnload = true;
    EXPECT_FALSE(form.unloadForm());
    EXPECT_TRUE(form.isVisible());
    form.refuseUnload = false;
    EXPECT_TRUE(form.unloadForm());
    EXPECT_FALSE(form.isVisible());
    // The refused attempt logged a query too, so only the last two entries are compared: those of
    // the unload that went through.
    EXPECT_EQ(LoggingForm::log.mid(LoggingForm::log.size() - 2), (QStringList{"w.query", "w.unload"}));
}

TEST_F(FormLifeCycle, ShowModalWaitsUntilHiddenWhileEventsKeepRunning) {
    FormA* form = registry->a.get();
    int ticks = 0;
    QTimer timer;
    // With an interval of 0 the timer fires whenever the event loop has nothing else to do, so the
    // third tick comes quickly.
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // Other work (MIDI input, timers) goes on while the caller waits.
        if (++ticks == 3) form->hideForm();
    });
    bool modalWhileShown = false;
    // Has to be queued before showModal, which blocks; it then runs inside that call's event loop
    // and starts the timer there. The third tick hides the window, and showModal returns before a
    // fourth.
    runLater([&] {
        modalWhileShown = form->isShownModally() && form->isModal();
        timer.start();
    });

    form->showModal();

    EXPECT_TRUE(modalWhileShown);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->isShownModally());
    // Shown normally afterwards, it no longer blocks the other windows.
    form->showForm();
    EXPECT_FALSE(form->isModal());
}

TEST_F(FormLifeCycle, ModalShowingEndsWhenTheWindowIsUnloadedOrDestroyed) {
    struct Case {
        const char* name;
        std::function<void(FormA*)> end;
    };
    // Each entry is a different way for the showing to end. The last one replaces the registry
    // while showModal is still running on one of its windows.
    const Case cases[] = {
        {"unload through the registry", [this](FormA*) { registry->a.unload(); }},
        {"close box", [](FormA* form) { form->close(); }},
        {"plain hide", [](FormA* form) { form->hide(); }},
        {"registry destroyed", [this](FormA*) { registry = std::make_unique<TestRegistry>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<FormA> form = registry->a.get();
        // Queued first because showModal does not return until this has ended the showing.
        runLater([&] { c.end(form.data()); });
        form->showModal();
        processPendingEvents();
        // A plain hide leaves the window alive, while the other endings can destroy it, which
        // makes the QPointer null.
        if (form) {
            EXPECT_FALSE(form->isVisible());
        }
        // Clears away the window a plain hide left loaded, so that the next case starts with a new
        // one. With nothing loaded this changes nothing.
        registry->a.unload();
        processPendingEvents();
    }
}

TEST_F(FormLifeCycle, NestedModalShowingsEachReturn) {
    FormA* outer = registry->a.get();
    FormB* inner = registry->b.get();
    QStringList order;
    // Runs inside the outer showing's loop. It queues the hiding of the inner window before
    // blocking on it, and hides the outer one only once the inner call has returned, which fixes
    // the order noted.
    runLater([&] {
        runLater([&] { inner->hideForm(); });
        inner->showModal();
        order << "inner returned";
        outer->hideForm();
    });
    outer->showModal();
    order << "outer returned";
    EXPECT_EQ(order, (QStringList{"inner returned", "outer returned"}));
}

TEST(FormRegistry, DestroyingItWithShownAndUnloadingWindowsIsSafe) {
    LoggingForm::resetCounts();
    {
        TestRegistry registry;
        registry.a->showForm();
        registry.b->showForm();
        // At the end of the scope one window is still shown and the other is already on its way
        // out. Each must be destroyed exactly once, so the count is 2.
        registry.b.unload(); // destruction still pending
    }
    processPendingEvents();
    EXPECT_EQ(LoggingForm::destroyed, 2);
}

} // namespace
