#pragma once

#include "platform/midi/MidiBackend.h"
#include "platform/midi/SysexReassembler.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace MidiioLib {

// A MIDI output port control. Callers hand it whole strings; what goes on the wire is
// normalised (see `sendSysex`), while `lastSysex` keeps the string exactly as handed.
//
// Time is the cable's: the output paces what it is given at the wire's rate, so a message may
// leave long after it was handed over (behind a bank dump, 37 KB take 12 s). Each message handed on
// gets the next number, and the output says when a message has had its last byte leave on the
// cable: whatever counts a silence, a watchdog or a spacing from a message counts from there.
class MIDIOutput : public QObject {
    Q_OBJECT
public:
    // Numbers messages in the order handed on, across opening and closing. A send returns the
    // number of the last message it handed on. A send to a closed output hands on nothing: its
    // message gets a number of its own that never leaves. A piece of a message still without its
    // F7 returns the number of the message before, so nobody waits for a message not yet begun.
    using MessageNumber = quint64;

    explicit MIDIOutput(QObject* parent = nullptr);
    ~MIDIOutput() override;

    QString Tag; // the port's name in messages

    int deviceCount() const;              // devices 0 .. count-1; -1 is the default output besides
    QString deviceName(int device) const; // -1 gives the default output's name; out of range gives ""

    // Opens on `device` (-1 = the system's default output). False when it cannot be opened;
    // `errorText()` then says why. Opening an open port closes it first.
    bool open(int device);
    // Closes the port at once: what it still held never leaves (it counts as not sent). A user's
    // port control waits until the output holds nothing instead.
    void close();
    // Closes the port as `close` does, while what it was given goes on out to the device, paced
    // as before, and only then is the connection let go: a program that ends sends the rest of a
    // dump it started, which the device would otherwise get cut short.
    void closeAfterSending();
    int deviceId() const { return m_device; }
    int state() const; // 0 closed, 2 open and started

    // Sent at once and in order; a closed output drops the message silently. A status below 80
    // (or F0, F7) is no short message and is dropped; data bytes are masked to seven bits.
    MessageNumber sendShort(uint8_t status, uint8_t data1, uint8_t data2);
    // Keeps `bytes` as the last message sent. On the wire: pieces of one SysEx message handed in
    // several calls are joined until its F7, several messages in one string go out one by one,
    // and bytes after the final F7 are dropped. A closed output keeps the string but sends nothing.
    MessageNumber sendSysex(const QByteArray& bytes);

    // The number of the newest message handed on.
    MessageNumber lastMessageNumber() const { return m_numbered; }
    // True once message `number` has left on the cable (its last byte). A message that will never
    // leave (handed to a closed output, dropped by closing or by a failing device) has not left,
    // ever: the synthesizer did not get it.
    bool hasLeft(MessageNumber number) const { return isSettled(number) && !wasDropped(number); }
    // True when message `number` will never leave: it was dropped.
    bool wasDropped(MessageNumber number) const;
    // True once nothing more will be heard of message `number` and those before it: each has left
    // or was dropped.
    bool isSettled(MessageNumber number) const { return number <= m_left; }
    // True while messages handed on have neither left nor been dropped: a port control waits until
    // `isSettled(lastMessageNumber())` as it was at the press.
    bool holdsMessages() const { return m_left < m_numbered; }
    // Runs `then` once message `number` has left, or `failed` once it was dropped (a failing
    // device, a closed output): at once when that is known already; otherwise from the event
    // loop, in the order of the messages, and not at all once `context` is gone. Without `failed`
    // a dropped message runs nothing.
    void whenLeft(MessageNumber number, QObject* context, std::function<void()> then,
                  std::function<void()> failed = {});
    // How long until everything handed on has left on the cable, by the paced schedule.
    int64_t microsUntilAllLeft() const;
    // When the newest message that has left had its last byte leave, on steadyMicros()
    // (platform/midi/PacedSender.h): the time a spacing counts from, which the report of it
    // (whenLeft, messagesLeft) follows a little later. -1 before any has left.
    int64_t lastDepartureMicros() const { return m_lastDeparture; }
    // When message `number` had its last byte leave, on steadyMicros(): by the schedule where the
    // connection knows it, else when its report came. -1 for one not left, or too old to be kept.
    // A report can count several messages; lastDepartureMicros is the newest of them.
    int64_t departureMicros(MessageNumber number) const;
    // How many of the bytes handed on have still to leave on the cable, by the paced schedule (the
    // departures are reported a whole message at a time): 0 for an output that is not paced.
    int64_t bytesStillToLeave() const;
    // How many messages the outputs of this process were given to send, open or not: a check that
    // must send nothing compares it before and after.
    static quint64 messagesGiven();
    QByteArray lastSysex() const { return m_lastSysex; }

    QString errorText() const { return m_error; }

signals:
    // A failure after opening, reported through the event loop (never from inside a send).
    void error(const QString& text);
    // `sendSysex` kept a new last message, at once, open or not: what shows it follows from here.
    void lastSysexKept();
    // Messages have left on the cable or were dropped (through the event loop; one emission may
    // stand for several).
    void messagesLeft();

private:
    void takeDeparted(int count);
    void takeDropped(int count);
    MessageNumber numberUnsent();
    void noteDeparture();
    void noteEachDeparture(MessageNumber first, int count);
    void everythingLeft();
    void everythingDropped();
    void postLeftCallbacks();
    void runLeftCallbacks();

    struct WhenLeft {
        QPointer<QObject> context;
        std::function<void()> then;
        std::function<void()> failed;
    };
    struct DroppedRun {
        MessageNumber first;
        MessageNumber last;
    };
    MessageNumber m_numbered = 0; // the newest message handed on
    MessageNumber m_left = 0;     // every message up to this one has left or was dropped
    std::vector<DroppedRun> m_dropped; // in order; neighbouring runs joined
    int64_t m_lastDeparture = -1; // lastDepartureMicros
    std::deque<std::pair<MessageNumber, int64_t>> m_departures; // departureMicros, newest last
    std::multimap<MessageNumber, WhenLeft> m_whenLeft;
    bool m_leftCallbacksPosted = false;
    std::unique_ptr<OutputConnection> m_connection;
    int m_device = -1;
    bool m_open = false;
    QByteArray m_lastSysex;
    SysexReassembler m_wireNormaliser; // holds an unfinished message until its F7
    QString m_error;
};

// Whether an output closed after sending still has something to send.
bool outputsStillSending();
// How long until the outputs closed after sending have sent everything, by the paced schedule.
int64_t microsUntilOutputsHaveSent();

// A MIDI input port control: a queue of received messages that the owner drains.
class MIDIInput : public QObject {
    Q_OBJECT
public:
    explicit MIDIInput(QObject* parent = nullptr);
    ~MIDIInput() override;

    QString Tag;

    int deviceCount() const;
    QString deviceName(int device) const; // out of range gives ""

    // Status bytes to drop on arrival (F8 clock, F9, FE active sensing).
    void setFilter(uint8_t status, bool dropIt);
    bool isFiltered(uint8_t status) const;

    bool open(int device);
    void close(); // also empties the queue
    int deviceId() const { return m_device; }
    int state() const; // 0 closed, 2 open and started

    // The SysEx buffer size the user chose. Whole messages are queued whatever it says.
    void setBufferSize(int bytes) { m_bufferSize = bytes; }
    int bufferSize() const { return m_bufferSize; }

    // While false, arriving messages are queued but `messagesArrived` is not emitted
    // (a file dialog is open); switching it back on emits for what is waiting (through the
    // event loop, like every arrival).
    void setEventsEnabled(bool on);
    bool eventsEnabled() const { return m_eventsEnabled; }

    // The queue: the current message is the oldest one.
    int queuedCount() const { return int(m_queue.size()); }
    uint8_t currentStatus() const;
    uint8_t currentData1() const;
    uint8_t currentData2() const;
    QByteArray currentSysex() const;
    // When the current message began to cross the cable, on steadyMicros(): each message keeps its
    // own, whatever arrived after it. -1 while the queue is empty.
    int64_t currentBeganMicros() const;
    void dropCurrent();

    // Whether a System Exclusive message is arriving: its F0 came in, its F7 not yet, and its bytes
    // keep coming. Pieces reach the input as the device hands them over, so a long dump is
    // "arriving" for seconds; one that brings nothing for longer than kSilentMessageCutMicros
    // (platform/midi/MidiBackend.h) is cut then: `silentMessageCut` follows, and it never arrives
    // whole.
    bool messageArriving() const { return !m_arrival.head.isEmpty(); }
    // When the message arriving now began: steadyMicros() (platform/midi/PacedSender.h), as many
    // bytes' time before its first piece reached the input as that piece held of it. Meaningful while
    // messageArriving(); the message keeps it once queued (currentBeganMicros).
    int64_t arrivingMessageBeganMicros() const { return m_arrival.beganMicros; }
    // The first bytes of the message arriving now (at most kArrivingHeadBytes = 8): enough for a
    // synthesizer's header and function byte. Empty while none arrives.
    QByteArray arrivingMessageHead() const { return m_arrival.head; }
    // When the newest System Exclusive byte reached this input (steadyMicros()): the last byte of the
    // message that arrived last, whole or cut. -1 before any.
    int64_t lastSysexByteMicros() const { return m_arrival.lastByteMicros; }
    // When the last System Exclusive message that came whole before the one arriving began, and
    // when its last byte crossed the cable (-1 before the first).
    int64_t previousMessageBeganMicros() const { return m_arrival.previousBeganMicros; }
    int64_t previousMessageEndedMicros() const { return m_arrival.previousEndedMicros; }

    QString errorText() const { return m_error; }

    // Queues `message` as if it had arrived (the backend's sink calls this): filtered status
    // bytes are dropped, and `messagesArrived` follows through the event loop.
    void receive(const MidiMessage& message);

signals:
    // Emitted through the event loop after messages were queued; one emission may stand for
    // several messages, so a handler drains the queue while `queuedCount()` is above 0.
    void messagesArrived();
    // Emitted through the event loop while a System Exclusive message is still arriving: `bytes`
    // more of it came. Reports of a message already taken from the queue are not emitted.
    void sysexBytesArrived(qsizetype bytes);
    // A System Exclusive message that was arriving brought no byte for longer than
    // kSilentMessageCutMicros and was dropped: nothing arrives now.
    void silentMessageCut();
    void error(const QString& text);

private:
    void postArrival();
    void postSysexProgress(qsizetype bytes);
    void takeArrival(const SysexArrival& arrival);
    void lookForSilence();

    std::unique_ptr<InputConnection> m_connection;
    std::deque<MidiMessage> m_queue;
    int m_device = 0;
    bool m_open = false;
    bool m_eventsEnabled = true;
    int m_bufferSize = 15000;
    bool m_filter[3] = {false, false, false}; // F8, F9, FE
    bool m_arrivalPosted = false;
    quint64 m_sysexQueued = 0; // System Exclusive messages queued since opening
    quint64 m_sysexTaken = 0;  // of those, taken from the queue (or dropped by closing)
    SysexArrival m_arrival; // of the System Exclusive message arriving now; its head empty when none
    QTimer* m_silence; // wakes when the message arriving may have fallen silent
    QString m_error;
};

} // namespace MidiioLib
