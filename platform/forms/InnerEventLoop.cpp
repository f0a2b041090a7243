#include "platform/forms/InnerEventLoop.h"

#include "platform/forms/InputHandling.h"

#include <QObject>
#include <QPointer>
#include <vector>

namespace forms {

namespace {

int& depth() {
    static int running = 0;
    return running;
}

// The windows unloaded while an inner event loop ran, waiting for the outermost one to end.
std::vector<QPointer<QObject>>& waiting() {
    static std::vector<QPointer<QObject>> windows;
    return windows;
}

} // namespace

InnerEventLoop::InnerEventLoop() {
    reportInnerLoopInInputHandling();
    ++depth();
}

InnerEventLoop::~InnerEventLoop() {
    if (--depth() > 0) return;
    // Asked now, from the handler that ran the loop: the toolkit destroys them once control is
    // back in the event loop that called that handler, not in one the handler runs after this.
    const std::vector<QPointer<QObject>> windows = std::move(waiting());
    waiting().clear();
    for (const QPointer<QObject>& window : windows)
        if (window) window->deleteLater();
}

bool InnerEventLoop::running() {
    return depth() > 0;
}

void destroyOnceHandlersReturn(QObject* window) {
    // Asked from inside an inner loop, the toolkit would destroy the window in that very loop,
    // under the handler that waits for it to end.
    if (InnerEventLoop::running())
        waiting().emplace_back(window);
    else
        window->deleteLater();
}

} // namespace forms
