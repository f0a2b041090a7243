#pragma once

class QObject;

namespace forms {

// Marks, for as long as it lives, an event loop that runs inside a handler: a modal window, a
// toolkit dialog, a drag, a turn given to the user in a long task. A window unloaded meanwhile
// may be the one whose handler waits below for the loop to end, and it must still be there when
// the handler goes on: it is destroyed only after the outermost such loop has ended and the
// handler that ran it has returned.
class InnerEventLoop {
public:
    InnerEventLoop();
    ~InnerEventLoop();
    InnerEventLoop(const InnerEventLoop&) = delete;
    InnerEventLoop& operator=(const InnerEventLoop&) = delete;

    // Whether one runs now.
    static bool running();
};

// Destroys an unloaded window once no handler can be running in it any more: after the handler
// running now has returned, or, while an inner event loop runs, after the handler that started
// the outermost one has.
void destroyOnceHandlersReturn(QObject* window);

} // namespace forms
