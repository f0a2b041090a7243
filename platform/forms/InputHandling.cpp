#include "platform/forms/InputHandling.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <deque>
#include <utility>

namespace forms {

namespace {

int& handlingDepth() {
    static int depth = 0;
    return depth;
}

std::deque<std::function<void()>>& stepsWaiting() {
    static std::deque<std::function<void()>> steps;
    return steps;
}

bool& stepRunning() {
    static bool running = false;
    return running;
}

bool& runPosted() {
    static bool posted = false;
    return posted;
}

InnerLoopInInputHandlingReport& innerLoopReport() {
    static InnerLoopInInputHandlingReport report;
    return report;
}

// Runs the steps in the order they came. A step that waits in an event loop lets a later run be
// posted meanwhile: that run leaves the later steps to this one, which goes on once the step
// returns.
void runWaitingSteps() {
    runPosted() = false;
    // A handler still runs (it processes events itself): its end posts the run again.
    if (stepRunning() || InputHandling::running()) return;
    stepRunning() = true;
    while (!stepsWaiting().empty()) {
        const std::function<void()> step = std::move(stepsWaiting().front());
        stepsWaiting().pop_front();
        if (step) step();
    }
    stepRunning() = false;
}

void postRun() {
    if (runPosted()) return;
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) return;
    runPosted() = true;
    QMetaObject::invokeMethod(application, [] { runWaitingSteps(); }, Qt::QueuedConnection);
}

} // namespace

InputHandling::InputHandling() {
    ++handlingDepth();
}

InputHandling::~InputHandling() {
    if (--handlingDepth() == 0 && !stepsWaiting().empty()) postRun();
}

bool InputHandling::running() {
    return handlingDepth() > 0;
}

void afterInputHandling(std::function<void()> step) {
    if (!InputHandling::running()) {
        step();
        return;
    }
    stepsWaiting().push_back(std::move(step));
    postRun();
}

bool stepsAfterInputHandlingWait() {
    return !stepsWaiting().empty();
}

InnerLoopInInputHandlingReport setInnerLoopInInputHandlingReport(InnerLoopInInputHandlingReport report) {
    InnerLoopInInputHandlingReport previous = std::move(innerLoopReport());
    innerLoopReport() = std::move(report);
    return previous;
}

void reportInnerLoopInInputHandling() {
    if (InputHandling::running() && innerLoopReport()) innerLoopReport()();
}

} // namespace forms
