#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <optional>

class QTimer;

namespace MidiioLib {
class MIDIOutput;
} // namespace MidiioLib

namespace velmora {

// Spaces the sends of a procedure that paces them (a file upload's steps, an organiser copy's write
// request): the gap, its timer's interval, counts from when the messages handed to the link's
// output before the timer started have left on the cable, not from when they were handed over.
// Behind a bank still on the cable a message leaves long after it was handed over: counted from the
// hand-over, the gap would be over before it left, and the next one would follow it back to back.
//
// The owner keeps its QTimer, which shows the procedure as before: active while a send is due, its
// interval the gap. Its time running out runs the owner's tick only through this, which lets the
// timer run again for what is left while the messages before are on the cable or the gap since
// they left has not passed. A timer that repeats counts each gap from the messages its tick handed
// over. Without the ports (not set up, let go, another output since) the gap counts from the start.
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
    // When the gap is over; none while the messages before are still on the cable.
    std::optional<int64_t> dueMicros() const;
    void timedOut();
    void startCounting();

    QTimer& m_timer;
    std::function<void()> m_tick;
    int m_gapMilliseconds = 0;
    // The output the messages before went to (none: no ports), and the newest of them.
    QPointer<MidiioLib::MIDIOutput> m_output;
    quint64 m_before = 0;
    int64_t m_startedMicros = 0;
};

} // namespace velmora
