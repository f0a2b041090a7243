#pragma once

#include <QObject>

#include <functional>

class QTimer;

namespace MidiioLib {
class CableTimer;
} // namespace MidiioLib

namespace velmora {

// Spaces the sends of a procedure that paces them (a file upload's steps, an organiser copy's write
// request, a paste, a replay) on the link's output: the gap, its timer's interval, counts from when
// the messages handed to the output before the timer started have left on the cable, not from when
// they were handed over. Behind a bank still on the cable a message leaves long after it was handed
// over: counted from the hand-over, the gap would be over before it left, and the next one would
// follow it back to back.
//
// The owner keeps its QTimer, which shows the procedure as before: active while a send is due, its
// interval the gap. Its time running out runs the owner's tick only through this (a cable timer on
// the owner's timer). A timer that repeats counts each gap from the messages its tick handed over.
// Without the ports (not set up) the gap counts from the start; an output let go or closed with the
// messages in it counts it from then.
class PacedSendTimer : public QObject {
public:
    // `timer` is the owner's, and this goes with it; `tick` is what the timer's time runs.
    PacedSendTimer(QTimer& timer, std::function<void()> tick);

    // Starts the gap (the timer's interval): counted from when everything handed to the output
    // so far has left.
    void start();
    // Counts the gap `other` counts, from the same messages, on this timer: a procedure whose timer
    // goes with its window goes on on another one.
    void continueFrom(const PacedSendTimer& other);

private:
    void ticked();

    QTimer& m_timer;
    std::function<void()> m_tick;
    MidiioLib::CableTimer* m_cable;
};

} // namespace velmora
