#pragma once

#include <functional>

namespace forms {

// Marks, for as long as it lives, a MIDI input's handler taking what arrived. Such a handler never
// waits in an event loop of its own: timers, further input and window closes would run meanwhile
// with its message half handled. What a message's handling must ask or say (a message box, a file
// dialog, a modal window) runs after the handling has returned (afterInputHandling).
class InputHandling {
public:
    InputHandling();
    ~InputHandling();
    InputHandling(const InputHandling&) = delete;
    InputHandling& operator=(const InputHandling&) = delete;

    // Whether an input's handler runs now.
    static bool running();
};

// Runs `step` once the input's handler running now has returned, queued behind every step queued
// before it, each one whole before the next begins (a step that waits for the user holds the
// later ones until it returns). Outside an input's handler (a click, a timer, a step itself) it
// runs at once. A step carries what it works on (the message that asked for it), never reads it back from
// state a later message may have changed.
void afterInputHandling(std::function<void()> step);

// Whether steps still wait to run (tests process events until none does).
bool stepsAfterInputHandlingWait();

// Told when an inner event loop (InnerEventLoop) begins while an input's handler runs. The tests
// make it a failure; the programs leave it empty. Returns the report it replaces.
using InnerLoopInInputHandlingReport = std::function<void()>;
InnerLoopInInputHandlingReport setInnerLoopInInputHandlingReport(InnerLoopInInputHandlingReport report);
void reportInnerLoopInInputHandling();

} // namespace forms
