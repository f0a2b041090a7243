#include "support/common/HandTickedTimers.h"
#include "support/common/HeadlessWindow.h"

#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using testsupport::HandTickedTimers;
using testsupport::processEventsUntil;
using testsupport::processPendingEvents;

namespace {

// Timers of interval 0 run out at every pass of the event loop: the slowest tick of a loaded machine
// on the fastest machine. A window's handler that runs the event loop (a send waiting for its port,
// a message window) gives them that pass in the middle of a tick.
TEST(HandTickedTimers, HeldTimersNeverRunOutUntilTheScopeEndsAndKeepTheStateTheWindowGaveThem) {
    QTimer repeating;
    QTimer single;
    single.setSingleShot(true);
    int repeatingTicks = 0;
    int singleTicks = 0;
    QObject::connect(&repeating, &QTimer::timeout, [&] { ++repeatingTicks; });
    QObject::connect(&single, &QTimer::timeout, [&] { ++singleTicks; });
    repeating.start(0);
    single.start(0);
    {
        HandTickedTimers held{&repeating, &single};
        for (int pass = 0; pass < 20; ++pass)
            processPendingEvents();
        EXPECT_EQ(repeatingTicks, 0);
        EXPECT_EQ(singleTicks, 0);
        EXPECT_TRUE(repeating.isActive());
        EXPECT_TRUE(single.isActive()) << "a single-shot timer stays armed until its tick by hand";
        // The window stops and restarts them as it does for a user: still held.
        repeating.stop();
        EXPECT_FALSE(repeating.isActive());
        repeating.start(0);
        processPendingEvents();
        EXPECT_EQ(repeatingTicks, 0);
    }
    // Given back, they run out again.
    EXPECT_TRUE(processEventsUntil([&] { return repeatingTicks > 0 && singleTicks == 1; }));
}

// A window the program opens by itself later (a wait window a request shows): its kind is held.
class WaitWindow : public QObject {};

TEST(HandTickedTimers, AWindowsTimersAndThoseOfEveryWindowOfAKindAreHeldAlsoWhenMadeLater) {
    QObject window;
    QObject otherWindow;
    HandTickedTimers held;
    held.holdTimersOf(&window);
    held.holdTimersOfEvery<WaitWindow>();
    WaitWindow waitWindow;
    int ticks = 0;
    int otherTicks = 0;
    for (QObject* owner : {static_cast<QObject*>(&window), static_cast<QObject*>(&waitWindow)}) {
        auto* timer = new QTimer(owner);
        QObject::connect(timer, &QTimer::timeout, [&] { ++ticks; });
        timer->start(0);
    }
    auto* other = new QTimer(&otherWindow);
    QObject::connect(other, &QTimer::timeout, [&] { ++otherTicks; });
    other->start(0);
    EXPECT_TRUE(processEventsUntil([&] { return otherTicks >= 3; })) << "a timer not held runs";
    EXPECT_EQ(ticks, 0);
}

TEST(HandTickedTimers, ATimerClosedWithItsWindowWithinTheScopeIsLetGo) {
    auto window = std::make_unique<QObject>();
    auto* timer = new QTimer(window.get());
    HandTickedTimers held;
    held.hold(timer);
    held.hold(timer); // twice is once
    timer->start(0);
    window.reset();
    processPendingEvents();
}

} // namespace
