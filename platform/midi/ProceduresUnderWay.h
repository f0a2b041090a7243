#pragma once

#include <QPointer>
#include <QTimer>

#include <functional>

namespace MidiioLib {

// A procedure under way that will still hand messages to the synthesizer's output on a timer of its
// own (an organiser's copy and its write request, a replay, selection steps, a drum dump): a port
// control waits for it as for what the output holds, so that closing the output drops none of its
// messages and never cuts it between an item and its write. Each procedure adds its query once.
void addProcedureUnderWay(std::function<bool()> underWay);
// Whether one of them is under way now.
bool aProcedureIsUnderWay();

// A procedure that one timer carries at a time (a paste's ticks, a replay's steps): under way while
// that timer runs. Made once per procedure; it adds its query as it is made.
class TimedProcedure {
public:
    TimedProcedure();
    // The timer that carries the procedure from now on.
    void runsOn(QTimer* timer) { m_timer = timer; }

private:
    QPointer<QTimer> m_timer;
};

} // namespace MidiioLib
