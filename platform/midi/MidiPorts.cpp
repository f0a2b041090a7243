#include "platform/midi/MidiPorts.h"

#include "platform/midi/PacedSender.h"

#include <QCoreApplication>
#include <QEventLoopLocker>
#include <QMetaObject>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <iterator>
#include <vector>

namespace MidiioLib {

namespace {

const QString kOpenFailed = QStringLiteral("The MIDI device could not be opened.");

// Index of a filterable status byte in the filter flags, or -1.
int filterSlot(uint8_t status) {
    switch (status) {
    case 0xF8:
        return 0;
    case 0xF9:
        return 1;
    case 0xFE:
        return 2;
    default:
        return -1;
    }
}

QString deviceNameAt(const QStringList& names, int device) {
    return device >= 0 && device < names.size() ? names.at(device) : QString();
}

// Opens a port's connection with `openOn`, or keeps the reason it failed in `errorText`. A
// connection's later failures reach the port's error event through the event loop, so that a
// failure never runs the caller's error handling in the middle of a send.
template <typename Port, typename Connection, typename Open>
bool connectPort(Port* port, std::unique_ptr<Connection>& slot, QString& errorText, Open openOn) {
    QString error;
    std::unique_ptr<Connection> connection = openOn(&error);
    if (!connection) {
        errorText = error.isEmpty() ? kOpenFailed : error;
        return false;
    }
    connection->setErrorSink([port](const QString& text) {
        QMetaObject::invokeMethod(
            port, [port, text] { emit port->error(text); }, Qt::QueuedConnection);
    });
    slot = std::move(connection);
    return true;
}

QString portNameOf(const QString& tag, const char* fallback) {
    return tag.isEmpty() ? QString::fromLatin1(fallback) : tag;
}

} // namespace

// ---- MIDIOutput ----

MIDIOutput::MIDIOutput(QObject* parent) : QObject(parent) {}

MIDIOutput::~MIDIOutput() {
    close();
}

int MIDIOutput::deviceCount() const {
    return int(midiBackend().outputDeviceNames().size());
}

QString MIDIOutput::deviceName(int device) const {
    if (device == -1) return midiBackend().defaultOutputName();
    return deviceNameAt(midiBackend().outputDeviceNames(), device);
}

bool MIDIOutput::open(int device) {
    close();
    m_device = device;
    m_error.clear();
    m_open = connectPort(this, m_connection, m_error, [&](QString* error) {
        return midiBackend().openOutput(device, portNameOf(Tag, "MIDI Out"), error);
    });
    if (m_open) {
        m_connection->setDepartureSink([this](int count) { takeDeparted(count); });
        m_connection->setDropSink([this](int count) { takeDropped(count); });
    }
    return m_open;
}

void MIDIOutput::close() {
    m_connection.reset();
    m_open = false;
    m_wireNormaliser.reset();
    everythingDropped();
}

void MIDIOutput::takeDeparted(int count) {
    const MessageNumber first = m_left + 1;
    m_left = std::min(m_numbered, m_left + MessageNumber(count));
    noteDeparture();
    noteEachDeparture(first, count);
    postLeftCallbacks();
}

// Each message of the report with its own departure, where the connection's schedule gives them all.
void MIDIOutput::noteEachDeparture(MessageNumber first, int count) {
    // Enough for every request and edit still waiting to hear of its departure.
    constexpr std::size_t DeparturesKept = 1024;
    const std::vector<int64_t> each = m_connection ? m_connection->departuresOfLastReport() : std::vector<int64_t>();
    const bool known = each.size() == std::size_t(count);
    for (MessageNumber number = first; number <= m_left; ++number) {
        const std::size_t index = std::size_t(number - first);
        m_departures.emplace_back(number, known && index < each.size() ? each[index] : m_lastDeparture);
    }
    while (m_departures.size() > DeparturesKept)
        m_departures.pop_front();
}

int64_t MIDIOutput::departureMicros(MessageNumber number) const {
    for (auto it = m_departures.rbegin(); it != m_departures.rend(); ++it)
        if (it->first == number) return it->second;
    return -1;
}

void MIDIOutput::takeDropped(int count) {
    const MessageNumber last = std::min(m_numbered, m_left + MessageNumber(count));
    if (last == m_left) return;
    if (!m_dropped.empty() && m_dropped.back().last == m_left)
        m_dropped.back().last = last;
    else
        m_dropped.push_back({m_left + 1, last});
    m_left = last;
    postLeftCallbacks();
}

// The departure just reported: by the connection's schedule, or now when it reports as it takes.
void MIDIOutput::noteDeparture() {
    const int64_t scheduled = m_connection ? m_connection->lastMessageLeftMicros() : -1;
    m_lastDeparture = scheduled >= 0 ? scheduled : steadyMicros();
}

// Closed after sending: what this port handed on still goes out, though the port no longer hears
// of it.
void MIDIOutput::everythingLeft() {
    if (m_left == m_numbered) return;
    m_left = m_numbered;
    postLeftCallbacks();
}

// Closed at once: what this port still held never reaches the device.
void MIDIOutput::everythingDropped() {
    takeDropped(int(std::min<MessageNumber>(m_numbered - m_left, MessageNumber(INT_MAX))));
}

bool MIDIOutput::wasDropped(MessageNumber number) const {
    const auto after = std::upper_bound(m_dropped.begin(), m_dropped.end(), number,
                                        [](MessageNumber n, const DroppedRun& run) { return n < run.first; });
    return after != m_dropped.begin() && number <= std::prev(after)->last;
}

void MIDIOutput::whenLeft(MessageNumber number, QObject* context, std::function<void()> then,
                          std::function<void()> failed) {
    if (isSettled(number)) {
        if (!context) return;
        if (!wasDropped(number))
            then();
        else if (failed)
            failed();
        return;
    }
    m_whenLeft.emplace(number, WhenLeft{context, std::move(then), std::move(failed)});
}

int64_t MIDIOutput::microsUntilAllLeft() const {
    return m_connection ? m_connection->microsUntilAllLeft() : 0;
}

int64_t MIDIOutput::bytesStillToLeave() const {
    return (microsUntilAllLeft() + kWireMicrosPerByte - 1) / kWireMicrosPerByte;
}

// The departure is heard inside the pacer, and a send may run it: whoever waited hears of it
// from the event loop, never in the middle of a send.
void MIDIOutput::postLeftCallbacks() {
    if (m_leftCallbacksPosted) return;
    m_leftCallbacksPosted = true;
    QMetaObject::invokeMethod(this, [this] { runLeftCallbacks(); }, Qt::QueuedConnection);
}

void MIDIOutput::runLeftCallbacks() {
    m_leftCallbacksPosted = false;
    while (!m_whenLeft.empty() && m_whenLeft.begin()->first <= m_left) {
        const MessageNumber number = m_whenLeft.begin()->first;
        WhenLeft waiting = std::move(m_whenLeft.begin()->second);
        m_whenLeft.erase(m_whenLeft.begin());
        if (!waiting.context) continue;
        // Either may send, close or reopen this output.
        if (!wasDropped(number))
            waiting.then();
        else if (waiting.failed)
            waiting.failed();
    }
    emit messagesLeft();
}

namespace {
// The connections of outputs closed after sending, until they have sent everything.
std::vector<std::unique_ptr<OutputConnection>>& stillSending() {
    static std::vector<std::unique_ptr<OutputConnection>> connections;
    return connections;
}

// Keeps the toolkit from quitting by itself, as it does once its last window closed, while one
// still sends.
std::unique_ptr<QEventLoopLocker>& keptRunning() {
    static std::unique_ptr<QEventLoopLocker> locker;
    return locker;
}

void letGoOfThoseDone() {
    std::erase_if(stillSending(),
                  [](const std::unique_ptr<OutputConnection>& connection) { return connection->idle(); });
    if (stillSending().empty()) keptRunning().reset();
}

// The application is going: what still sends goes with it, while the toolkit is still there.
void letGoOfAll() {
    stillSending().clear();
    keptRunning().reset();
}

// Looks again a moment later, as long as one still sends.
void watchStillSending() {
    letGoOfThoseDone();
    if (!stillSending().empty() && QCoreApplication::instance())
        QTimer::singleShot(20, QCoreApplication::instance(), watchStillSending);
}
} // namespace

void MIDIOutput::closeAfterSending() {
    if (m_connection && !m_connection->idle()) {
        // Its failures and departures from now on reach no port.
        m_connection->setErrorSink({});
        m_connection->setDepartureSink({});
        const bool watched = !stillSending().empty();
        stillSending().push_back(std::move(m_connection));
        if (!keptRunning() && QCoreApplication::instance()) {
            static const bool letGoAtTheEnd = (qAddPostRoutine(letGoOfAll), true);
            (void)letGoAtTheEnd;
            keptRunning() = std::make_unique<QEventLoopLocker>();
        }
        if (!watched) watchStillSending();
        // What it held goes on out: nothing of it was dropped, though the port hears no more of it.
        everythingLeft();
    }
    close();
}

bool outputsStillSending() {
    letGoOfThoseDone();
    return !stillSending().empty();
}

int64_t microsUntilOutputsHaveSent() {
    int64_t longest = 0;
    for (const std::unique_ptr<OutputConnection>& connection : stillSending())
        longest = std::max(longest, connection->microsUntilAllLeft());
    return longest;
}

int MIDIOutput::state() const {
    return m_open ? 2 : 0;
}

namespace {
quint64& givenToOutputs() {
    static quint64 given = 0;
    return given;
}
} // namespace

quint64 MIDIOutput::messagesGiven() {
    return givenToOutputs();
}

// A message handed to a closed output: numbered, and dropped at once.
MIDIOutput::MessageNumber MIDIOutput::numberUnsent() {
    ++m_numbered;
    takeDropped(1);
    return m_numbered;
}

MIDIOutput::MessageNumber MIDIOutput::sendShort(uint8_t status, uint8_t data1, uint8_t data2) {
    ++givenToOutputs();
    if (status < 0x80 || status == 0xF0 || status == 0xF7) return m_numbered;
    if (!m_connection) return numberUnsent();
    // Numbered before it is handed on: an unpaced connection says at once that it has left.
    ++m_numbered;
    m_connection->sendShort(status, data1 & 0x7F, data2 & 0x7F);
    return m_numbered;
}

MIDIOutput::MessageNumber MIDIOutput::sendSysex(const QByteArray& bytes) {
    ++givenToOutputs();
    m_lastSysex = bytes;
    emit lastSysexKept();
    if (!m_connection) return numberUnsent();
    for (const QByteArray& message : m_wireNormaliser.feed(bytes)) {
        ++m_numbered;
        m_connection->sendSysex(message);
    }
    return m_numbered;
}

// ---- MIDIInput ----

MIDIInput::MIDIInput(QObject* parent) : QObject(parent), m_silence(new QTimer(this)) {
    m_silence->setSingleShot(true);
    m_silence->setTimerType(Qt::PreciseTimer);
    connect(m_silence, &QTimer::timeout, this, [this] { lookForSilence(); });
}

MIDIInput::~MIDIInput() {
    close();
}

int MIDIInput::deviceCount() const {
    return int(midiBackend().inputDeviceNames().size());
}

QString MIDIInput::deviceName(int device) const {
    return deviceNameAt(midiBackend().inputDeviceNames(), device);
}

void MIDIInput::setFilter(uint8_t status, bool dropIt) {
    const int slot = filterSlot(status);
    if (slot >= 0) m_filter[slot] = dropIt;
}

bool MIDIInput::isFiltered(uint8_t status) const {
    const int slot = filterSlot(status);
    return slot >= 0 && m_filter[slot];
}

bool MIDIInput::open(int device) {
    close();
    m_device = device;
    m_error.clear();
    const MessageSink sink = [this](const MidiMessage& message) { receive(message); };
    m_open = connectPort(this, m_connection, m_error, [&](QString* error) {
        return midiBackend().openInput(device, portNameOf(Tag, "MIDI In"), sink, error);
    });
    if (m_open) {
        m_connection->setProgressSink([this](qsizetype bytes) { postSysexProgress(bytes); });
        m_connection->setArrivalSink([this](const SysexArrival& arrival) { takeArrival(arrival); });
    }
    return m_open;
}

void MIDIInput::close() {
    m_connection.reset();
    m_open = false;
    m_arrival.head.clear(); // its end will never come through this input
    m_silence->stop();
    m_queue.clear();
    m_sysexTaken = m_sysexQueued;
}

int MIDIInput::state() const {
    return m_open ? 2 : 0;
}

void MIDIInput::setEventsEnabled(bool on) {
    m_eventsEnabled = on;
    if (on && !m_queue.empty()) postArrival();
}

uint8_t MIDIInput::currentStatus() const {
    return m_queue.empty() ? 0 : m_queue.front().status;
}
uint8_t MIDIInput::currentData1() const {
    return m_queue.empty() ? 0 : m_queue.front().data1;
}
uint8_t MIDIInput::currentData2() const {
    return m_queue.empty() ? 0 : m_queue.front().data2;
}
QByteArray MIDIInput::currentSysex() const {
    return m_queue.empty() ? QByteArray() : m_queue.front().sysex;
}
int64_t MIDIInput::currentBeganMicros() const {
    return m_queue.empty() ? -1 : m_queue.front().beganMicros;
}

void MIDIInput::dropCurrent() {
    if (m_queue.empty()) return;
    if (m_queue.front().isSysex()) ++m_sysexTaken;
    m_queue.pop_front();
}

void MIDIInput::receive(const MidiMessage& message) {
    if (isFiltered(message.status)) return;
    if (message.isSysex()) ++m_sysexQueued;
    m_queue.push_back(message);
    // A message handed over whole (a short one, or one a device hands on at once) began as it came.
    if (m_queue.back().beganMicros < 0) m_queue.back().beganMicros = steadyMicros();
    if (m_eventsEnabled) postArrival();
}

void MIDIInput::takeArrival(const SysexArrival& arrival) {
    m_arrival = arrival;
    if (m_arrival.head.isEmpty()) return m_silence->stop();
    // Looks once the message could have been silent for too long: a millisecond after, as a timer
    // may wake up to one early.
    const int64_t silentFor = steadyMicros() - m_arrival.lastByteMicros;
    m_silence->start(int(std::max<int64_t>(0, kSilentMessageCutMicros - silentFor) / 1000 + 1));
}

// Bytes that reached the input but wait to be taken may continue the message: they are taken first
// (the backend hands them over through the event loop), and the silence judged after.
void MIDIInput::lookForSilence() {
    constexpr int kLookAgainMilliseconds = 10;
    if (!m_connection || m_arrival.head.isEmpty()) return;
    if (m_connection->inputWaiting()) return m_silence->start(kLookAgainMilliseconds);
    if (m_connection->cutSilentMessage(steadyMicros()))
        emit silentMessageCut();
    else if (!m_arrival.head.isEmpty())
        takeArrival(SysexArrival(m_arrival));
}

void MIDIInput::postArrival() {
    // One pending emission covers every message queued before it runs.
    if (m_arrivalPosted) return;
    m_arrivalPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_arrivalPosted = false;
            if (m_eventsEnabled && !m_queue.empty()) emit messagesArrived();
        },
        Qt::QueuedConnection);
}

void MIDIInput::postSysexProgress(qsizetype bytes) {
    // The message still arriving is the next System Exclusive message to be queued. Should its
    // end be queued and taken before this report runs (the pieces came in one burst), the
    // report is stale and stays silent.
    const quint64 message = m_sysexQueued;
    QMetaObject::invokeMethod(
        this,
        [this, message, bytes] {
            if (m_open && m_sysexTaken <= message) emit sysexBytesArrived(bytes);
        },
        Qt::QueuedConnection);
}

} // namespace MidiioLib
