#pragma once

#include "platform/midi/MidiMessage.h"
#include "platform/midi/SysexReassembler.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>

namespace MidiioLib {

using ErrorSink = std::function<void(const QString& text)>;

// What both kinds of connection share: a way to report a failure that happens after opening
// (a device that went away, an input that overflowed). The port control turns it into its
// error event.
class ConnectionBase {
public:
    virtual ~ConnectionBase() = default;
    void setErrorSink(ErrorSink sink) { m_errorSink = std::move(sink); }

protected:
    void reportError(const QString& text) const {
        if (m_errorSink) m_errorSink(text);
    }

private:
    ErrorSink m_errorSink;
};

// An open connection to one output device. Receives normalised wire messages only:
// one whole SysEx message (F0 .. F7) or one short message per call, in order.
class OutputConnection : public ConnectionBase {
public:
    using DepartureSink = std::function<void(int count)>;

    virtual void sendShort(uint8_t status, uint8_t data1, uint8_t data2) = 0;
    virtual void sendSysex(const QByteArray& wholeMessage) = 0;
    // True when nothing handed to it still waits to leave (a paced output's queue is empty).
    virtual bool idle() const { return true; }
    // How long until every message handed to it has left on the cable (0 for an unpaced one).
    virtual int64_t microsUntilAllLeft() const { return 0; }
    // When the newest message reported to the departure sink had its last byte leave, on
    // steadyMicros(): a paced connection knows it from its schedule (a report comes a little after);
    // -1 for one that reports each message as it takes it (the report is the departure).
    virtual int64_t lastMessageLeftMicros() const { return -1; }
    // When each message of the newest report to the departure sink left, oldest first, by the
    // schedule: a report may count several. Empty for one that reports each message as it takes it.
    virtual std::vector<int64_t> departuresOfLastReport() const { return {}; }
    // Hears, in the order sent, each time messages have had their last byte leave on the cable:
    // how many. An unpaced connection reports a message as it takes it. The sink may run inside a
    // send: it only books.
    void setDepartureSink(DepartureSink sink) { m_departureSink = std::move(sink); }
    // Hears, in the same order, of messages a failing device dropped for good: they never reach
    // the cable. Each report follows the departures of every message handed on before them.
    void setDropSink(DepartureSink sink) { m_dropSink = std::move(sink); }

protected:
    void reportDeparted(int count) const {
        if (count > 0 && m_departureSink) m_departureSink(count);
    }
    void reportDropped(int count) const {
        if (count > 0 && m_dropSink) m_dropSink(count);
    }

private:
    DepartureSink m_departureSink;
    DepartureSink m_dropSink;
};

using MessageSink = std::function<void(const MidiMessage&)>;
using ProgressSink = std::function<void(qsizetype bytes)>;

// What an input knows of the System Exclusive message arriving on it, on steadyMicros(): its first
// bytes (empty while none arrives), when it began to cross the cable, and when the newest byte of
// System Exclusive reached the input (this message's, or the last byte of the one before); and when
// the last System Exclusive message that came whole before it began and had its last byte cross the
// cable (-1 before the first), so that a limit can tell a message sent back to back behind it.
struct SysexArrival {
    QByteArray head;
    int64_t beganMicros = 0;
    int64_t lastByteMicros = -1;
    int64_t previousBeganMicros = -1;
    int64_t previousEndedMicros = -1;
};
// Hears what arrives after every piece of System Exclusive input, and after a message was cut.
using ArrivalSink = std::function<void(const SysexArrival& arrival)>;

// How many of an arriving message's first bytes its input keeps: enough for a synthesizer's
// header and function byte.
inline constexpr qsizetype kArrivingHeadBytes = 8;

// A System Exclusive message is arriving only while its bytes keep coming. The cable brings a byte
// every 0.32 ms and a backend hands a piece over at least every 100 ms while a message crosses: one
// that has brought nothing for longer than this was cut on the synthesizer's side (switched off,
// its cable pulled). It is damaged: taken as no message, never joined to later bytes.
inline constexpr int64_t kSilentMessageCutMicros = 1'000'000;

// Whether `status` ends a System Exclusive message that is open on the same input, as it would on
// the wire: a channel message or a system common message other than F7 (an F0 begins the next
// message instead); real-time bytes (F8..FF) pass through a message.
constexpr bool endsAnOpenSysex(uint8_t status) {
    return (status >= 0x80 && status <= 0xEF) || (status >= 0xF1 && status <= 0xF6);
}

// An open connection to one input device. The backend calls the sink it was opened with on the
// GUI thread (through the event loop) with each complete message, SysEx already reassembled.
// While a System Exclusive message is still arriving, the progress sink hears how many of its
// bytes each piece brought, so a receiver can show a long dump moving before its F7. Every time is
// when the bytes reached the input by the backend's own account, never when the program took them:
// a program busy for a while neither dates a message late nor takes a live message for a silent
// one.
class InputConnection : public ConnectionBase {
public:
    void setProgressSink(ProgressSink sink) { m_progressSink = std::move(sink); }
    void setArrivalSink(ArrivalSink sink) { m_arrivalSink = std::move(sink); }

    // When the newest byte of the open System Exclusive message reached the input; -1 when none is
    // open.
    int64_t openMessageLastByteMicros() const { return m_reassembler.inMessage() ? m_lastByte : -1; }
    // Cuts the open message if it has brought no byte for longer than kSilentMessageCutMicros by
    // `nowMicros`: true when it did (the arrival sink hears that none arrives).
    bool cutSilentMessage(int64_t nowMicros);
    // True while bytes that reached the input still wait to be taken by the program (it was busy):
    // a silence cannot be judged before they are in.
    virtual bool inputWaiting() const { return false; }

protected:
    // Takes one piece of System Exclusive input as the device hands it over, its last byte having
    // reached the input at `arrivedMicros`: every message it completes goes to `deliver` whole,
    // dated by when it began; the bytes it adds to a message still open are reported. A piece that
    // crossed a cable began as many bytes' time before it arrived as it holds; one that spent no
    // time on a cable (`crossedACable` false: a test skipped the cable's time) began as it arrived.
    // A message open since before a silence longer than kSilentMessageCutMicros is not continued.
    void takeSysexPiece(const QByteArray& piece, const MessageSink& deliver, int64_t arrivedMicros,
                        bool crossedACable = true);
    // Takes a message the device hands over whole (a short message, or a System Exclusive message
    // in one piece) that reached the input at `arrivedMicros`: a status that ends a System
    // Exclusive message on the wire ends the open one, which is then damaged and dropped.
    void takeWholeMessage(const MidiMessage& message, const MessageSink& deliver, int64_t arrivedMicros);
    void resetSysexInput() {
        m_reassembler.reset();
        tellArrival();
    }

private:
    void tellArrival() const;

    ProgressSink m_progressSink;
    ArrivalSink m_arrivalSink;
    SysexReassembler m_reassembler;
    int64_t m_unfinishedBegan = 0; // when the message still open began
    int64_t m_lastByte = -1;       // when the newest byte of System Exclusive reached the input
    int64_t m_previousBegan = -1;  // when the last message that came whole began (SysexArrival)
    int64_t m_previousEnded = -1;  // and had its last byte cross the cable
};

// Where the port controls find their devices. One backend is active per process:
// the ALSA sequencer in the programs, the virtual devices in tests.
class MidiBackend {
public:
    virtual ~MidiBackend() = default;
    virtual QStringList outputDeviceNames() = 0; // device k is entry k; -1 (default output) is not listed
    virtual QString defaultOutputName() = 0;
    virtual QStringList inputDeviceNames() = 0;
    // Returns null and fills `error` when the device cannot be opened. device -1 = default output.
    virtual std::unique_ptr<OutputConnection> openOutput(int device, const QString& portName,
                                                         QString* error) = 0;
    virtual std::unique_ptr<InputConnection> openInput(int device, const QString& portName, MessageSink sink,
                                                       QString* error) = 0;
};

// The active backend. The first call without an installed backend creates the ALSA one.
MidiBackend& midiBackend();
// Installs `backend` for the rest of the process (tests install the virtual devices).
void installMidiBackend(std::unique_ptr<MidiBackend> backend);

} // namespace MidiioLib
