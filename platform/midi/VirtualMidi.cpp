/*
 * Simulates MIDI ports inside the process: a device object records what the program sends and
 * passes its own messages to the program's open inputs. Each direction either skips the cable or
 * crosses a `PacedSender`, whose hand-over callbacks `arrive` and `arriveAtProgram` then finish
 * the work. Connections share ownership of their device while the device lists them by bare
 * pointer, so their constructors and destructors must keep those lists true. Deliveries to inputs
 * are posted to the event loop, and loops over open connections walk a copy of the list because
 * handlers may close ports.
 */
#include "platform/midi/VirtualMidi.h"

#include <QMetaObject>
#include <algorithm>
#include <deque>
#include <utility>

namespace MidiioLib {

// The program's end of an output opened on a virtual device.
// While the device is wire-paced, what is sent crosses a cable first; the queue on it dies with
// the output, as a real port's does.
class VirtualOutput : public OutputConnection {
public:
    explicit VirtualOutput(std::shared_ptr<VirtualMidiDevice> device) : m_device(std::move(device)) {
        // The bare pointer is good for as long as the output lives, as the destructor takes it out
        // again. The shared pointer in turn keeps the device alive for that removal.
        m_device->m_outputs.push_back(this);
    }
    ~VirtualOutput() override { std::erase(m_device->m_outputs, this); }

    void sendShort(uint8_t status, uint8_t data1, uint8_t data2) override {
        const char message[3] = {char(status), char(data1), char(data2)};
        if (!m_device->wirePaced()) return recordAtOnce(QByteArray(message, 3));
        // Queued before the push, because `arrive` looks for the message at the front of this
        // queue. The record keeps 3 bytes while the cable gets only those the status calls for: a
        // program change C0 05 crosses as 2 bytes and is recorded as C0 05 00.
        m_sending.push_back(QByteArray(message, 3));
        cable().pushShort(shortMessageBytes(status, data1, data2));
    }
    void sendSysex(const QByteArray& wholeMessage) override {
        if (!m_device->wirePaced()) return recordAtOnce(wholeMessage);
        m_sending.push_back(wholeMessage);
        cable().pushSysex(wholeMessage);
    }
    void fail(const QString& text) const { reportError(text); }
    // A message stays in the queue until its last piece has arrived, so this turns true only after
    // the device has taken it. Without pacing nothing is queued.
    bool idle() const override { return m_sending.empty(); }
    int64_t microsUntilAllLeft() const override { return m_cable ? m_cable->microsUntilAllLeft() : 0; }
    // -1 stands for no known time. The cable outlives a switch back to instant delivery, so having
    // one is not enough: pacing must be on as well.
    int64_t lastMessageLeftMicros() const override {
        return m_cable && m_device->wirePaced() ? m_cable->lastMessageLeftMicros() : -1;
    }
    std::vector<int64_t> departuresOfLastReport() const override {
        if (!m_cable || !m_device->wirePaced()) return {};
        return m_cable->departuresOfLastReport();
    }
    void carryEverythingNow() {
        if (m_cable) m_cable->handOverEverythingNow();
    }

private:
    // Without a cable a message has left as soon as the device took it.
    void recordAtOnce(const QByteArray& message) {
        if (m_device->failsToTake()) return failNow();
        // Recording runs the device's receive handler, so an answer may already have been sent
        // when the departure is reported.
        m_device->record(message, steadyMicros());
        reportDeparted(1);
    }

    void failNow() {
        reportDropped(1);
        reportError(m_device->takeFailureText());
    }

    // The device takes a message once its last piece is in: a short message, or the chunk that
    // carries the F7 (a message handed to an output always ends with its only F7).
    bool arrive(const WireItem& item) {
        // The queue is left as it is here; the failure callback set up in `cable()` empties it.
        if (m_device->failsToTake()) return false;
        // If a 600-byte SysEx crosses as 256, 256 and 88 bytes, the first two chunks only return
        // true; the third ends in F7 and takes the whole message off the queue.
        const bool ends = !item.sysexChunk || item.bytes.endsWith(char(0xF7));
        if (ends && !m_sending.empty()) {
            // Taken off the queue before `record`, whose handler may send again on this output or
            // ask whether it is idle.
            const QByteArray message = std::move(m_sending.front());
            m_sending.pop_front();
            // Dated by the cable's schedule and not by the clock, so a late turn of the event loop
            // does not shift the arrival.
            m_device->record(message, m_cable->arrivalOfItemHandedOver());
        }
        return true;
    }

    PacedSender& cable() {
        // Made by the first paced send, so `m_cable` is null until then and the queries above must
        // allow for that. Its callbacks capture `this`, which holds because the output owns the
        // cable.
        if (!m_cable) {
            m_cable = std::make_unique<PacedSender>(
                PacedSender::HandOver::OnArrival, [this](const WireItem& item) { return arrive(item); },
                [this] {
                    // Emptied before the error is reported, so an error handler already finds the
                    // output idle.
                    m_sending.clear();
                    reportError(m_device->takeFailureText());
                });
            m_cable->setMessagesLeft([this](int count) { reportDeparted(count); });
            m_cable->setMessagesDropped([this](int count) { reportDropped(count); });
        }
        return *m_cable;
    }

    std::shared_ptr<VirtualMidiDevice> m_device;
    std::unique_ptr<PacedSender> m_cable;
    std::deque<QByteArray> m_sending; // the messages on the cable, whole, in order
};

// The program's end of an input opened on a virtual device.
class VirtualInput : public InputConnection {
public:
    // The device hears of each whole message as it reaches the program, before the program's sink
    // (which may close this input) takes it.
    VirtualInput(std::shared_ptr<VirtualMidiDevice> device, const QString& portName, MessageSink sink)
        : m_device(std::move(device)), m_portName(portName),
          m_sink([device = m_device.get(), portName, sink = std::move(sink)](const MidiMessage& message) {
              // The port is noted before either handler runs, so it counts as reached even if the
              // sink closes this input.
              device->reached(portName);
              if (device->m_onDelivered) device->m_onDelivered(message, portName);
              if (sink) sink(message);
          }) {
        m_device->m_inputs.push_back(this);
    }
    ~VirtualInput() override {
        // The handler runs while this input is still listed and not yet counted as closed, so
        // `openInputCount` includes it during the call.
        if (m_device->m_onInputClosing) m_device->m_onInputClosing(m_portName);
        std::erase(m_device->m_inputs, this);
        ++m_device->m_inputsClosed;
    }

    void deliver(const MidiMessage& message, int64_t arrivedMicros) {
        takeWholeMessage(message, m_sink, arrivedMicros);
    }
    void deliverPiece(const QByteArray& piece, int64_t arrivedMicros, bool crossedACable) {
        takeSysexPiece(piece, m_sink, arrivedMicros, crossedACable);
    }
    // What crossed the cable is handed over through the event loop.
    bool inputWaiting() const override { return m_device->m_deliveriesWaiting > 0; }
    void fail(const QString& text) const { reportError(text); }

private:
    // Must stay declared before `m_sink`: members are initialised in this order, and the sink's
    // initialiser reads `m_device` because the constructor's `device` parameter has been moved
    // from by then.
    std::shared_ptr<VirtualMidiDevice> m_device;
    QString m_portName;
    MessageSink m_sink;
};

// ---- VirtualMidiDevice ----

VirtualMidiDevice::VirtualMidiDevice(QString name, Role role) : m_name(std::move(name)), m_role(role) {}

VirtualMidiDevice::~VirtualMidiDevice() = default;

void VirtualMidiDevice::setWirePaced(bool paced) {
    m_wirePaced = paced;
    if (!paced) {
        // The cable and its account go together, since `arriveAtProgram` matches each item against
        // the front of `m_onTheCable`. Messages still crossing are lost, and `m_onDeliveryEnded`
        // is not called for them.
        m_toProgram.reset();
        m_onTheCable.clear();
    } else if (!m_toProgram) {
        // Reached only when there is no cable yet, so switching pacing on twice keeps the first
        // cable and what is on it.
        m_toProgram = std::make_unique<PacedSender>(PacedSender::HandOver::OnArrival,
                                                    [this](const WireItem& item) { return arriveAtProgram(item); });
        // The wish is remembered in a flag, so `keepItsSchedule` works before or after pacing is
        // switched on and carries over to a cable made later.
        if (m_keepsItsSchedule) m_toProgram->keepTheSchedule();
    }
}

void VirtualMidiDevice::keepItsSchedule() {
    m_keepsItsSchedule = true;
    if (m_toProgram) m_toProgram->keepTheSchedule();
}

bool VirtualMidiDevice::arriveAtProgram(const WireItem& item) {
    // An item carries bytes of one thing pushed onto the cable: the message it ends, if it does.
    std::optional<MidiMessage> ends;
    // Counts down the bytes of the front entry. A 300-byte SysEx crossing as 256 and 44 bytes
    // leaves 44 after the first item and 0 after the second, and only then does `ends` receive the
    // message.
    if (!m_onTheCable.empty()) {
        OnTheCable& front = m_onTheCable.front();
        front.bytesLeft -= item.bytes.size();
        if (front.bytesLeft <= 0) {
            ends = std::move(front.message);
            m_onTheCable.pop_front();
        }
    }
    // Read now and captured by value: the delivery runs later, when the cable may be handing over
    // another item.
    const int64_t arrived = m_toProgram->arrivalOfItemHandedOver();
    if (item.sysexChunk) {
        // Carried at once, it spent no wire time crossing: it began as it arrived.
        toOpenInputsLater([piece = item.bytes, arrived, crossed = !m_carrying](
                              VirtualInput& input) { input.deliverPiece(piece, arrived, crossed); },
                          std::move(ends));
        return true;
    }
    MidiMessage message;
    message.status = uint8_t(item.bytes.at(0));
    // The wire leaves out data bytes the status does not use, so C0 05 arrives as 2 bytes and gets
    // 0 as data 2.
    message.data1 = item.bytes.size() > 1 ? uint8_t(item.bytes.at(1)) : 0;
    message.data2 = item.bytes.size() > 2 ? uint8_t(item.bytes.at(2)) : 0;
    toOpenInputsLater([message, arrived](VirtualInput& input) { input.deliver(message, arrived); },
                      std::move(ends));
    return true;
}

void VirtualMidiDevice::carryEverythingNow() {
    // What arrives may be answered onto the other cable: until both are empty.
    // A device that answers everything with something again would never end: a bound of passes.
    const bool carrying = std::exchange(m_carrying, true);
    // A request waiting on an output's cable shows why one pass is not enough: the first pass
    // carries it to the device, whose handler puts the answer on the cable back, and the second
    // pass carries that answer.
    for (int pass = 0; pass < 1000 && (!cableToProgramIdle() || !cableFromProgramIdle()); ++pass) {
        if (m_toProgram) m_toProgram->handOverEverythingNow();
        // Receive handlers may open or close outputs meanwhile. The copy keeps the loop valid, and
        // the search before each call skips an output that has been destroyed.
        const std::vector<VirtualOutput*> outputs = m_outputs;
        for (VirtualOutput* output : outputs)
            if (std::ranges::find(m_outputs, output) != m_outputs.end()) output->carryEverythingNow();
    }
    // Put back, not set to false: a receive handler may call this method again while the outer
    // call is still carrying.
    m_carrying = carrying;
}

bool VirtualMidiDevice::cableFromProgramIdle() const {
    // With no output open this is true, as `all_of` is for an empty range.
    return std::all_of(m_outputs.begin(), m_outputs.end(),
                       [](const VirtualOutput* output) { return output->idle(); });
}

void VirtualMidiDevice::setFailsToTake(bool fail, const QString& errorText) {
    // Read when a message reaches the device, not when it is sent, so messages already on a cable
    // fail too.
    m_failsToTake = fail;
    m_takeFailureText = errorText;
}

void VirtualMidiDevice::setFailToOpen(bool fail, Role which, const QString& errorText) {
    // Works on role bits, so the roles fail independently: with both set (3), clearing `Input` (2)
    // leaves 1, and opening as an output still fails.
    m_failingRoles = fail ? (m_failingRoles | which) : (m_failingRoles & ~which);
    // One text serves both roles, and each call replaces it, even one that ends a failure.
    m_failText = errorText;
}

bool VirtualMidiDevice::admits(Role role, QString* error) const {
    if (!(m_failingRoles & role)) return true;
    if (error) *error = m_failText;
    return false;
}

void VirtualMidiDevice::record(const QByteArray& message, int64_t arrivedMicros) {
    // The list and the arrival time are both set before the handler runs, because it may read
    // either of them.
    m_received.append(message);
    m_arrivalOfMessageReceived = arrivedMicros;
    if (m_onReceive) m_onReceive(message);
}

void VirtualMidiDevice::sendToProgram(const QByteArray& bytes) {
    // The status is read from the first byte, so there must be one. An empty string is not counted
    // and ends no delivery.
    if (bytes.isEmpty()) return;
    MidiMessage message;
    message.status = uint8_t(bytes.at(0));
    if (message.isSysex()) {
        message.sysex = bytes;
    } else {
        message.data1 = bytes.size() > 1 ? uint8_t(bytes.at(1)) : 0;
        message.data2 = bytes.size() > 2 ? uint8_t(bytes.at(2)) : 0;
    }
    sendToProgram(message);
}

void VirtualMidiDevice::toOpenInputsLater(std::function<void(VirtualInput&)> act,
                                          std::optional<MidiMessage> ends) {
    // Raised here and lowered when the posted call starts, so `everythingDelivered` stays false
    // while the call waits in the event loop.
    ++m_deliveriesWaiting;
    QMetaObject::invokeMethod(
        &m_deliveryContext,
        [this, act = std::move(act), ends = std::move(ends)] {
            // Lowered before the inputs are served: to their handlers, the delivery now running no
            // longer counts as waiting.
            --m_deliveriesWaiting;
            // An input's handler may run the event loop, and other deliveries in it: each counts
            // the ports it reaches in a list of its own.
            QStringList ports;
            // Points `reached` at this call's own list and remembers the list of the delivery it
            // interrupted, if there is one.
            QStringList* const outer = std::exchange(m_reachedPorts, &ports);
            // Inputs may close while this waits; deliver only to those still open.
            const std::vector<VirtualInput*> inputs = m_inputs;
            // A handler may close this or another input, so each pointer is looked up in the live
            // list before use. Inputs opened by a handler are not in the copy and miss this
            // delivery.
            for (VirtualInput* input : inputs)
                if (std::ranges::find(m_inputs, input) != m_inputs.end()) act(*input);
            // Must happen before the call returns, or `reached` would go on writing to a list that
            // no longer exists.
            m_reachedPorts = outer;
            // Only the delivery with a message's last bytes carries `ends`, so a SysEx in several
            // pieces is reported once. With no input open the handler still runs, with an empty
            // list.
            if (ends && m_onDeliveryEnded) m_onDeliveryEnded(*ends, ports);
        },
        Qt::QueuedConnection);
}

void VirtualMidiDevice::sendToProgram(const MidiMessage& message) {
    // Counted as the message is handed over, whether or not an input is open: a 300-byte SysEx
    // adds 300, a program change adds 2.
    m_bytesSentToProgram +=
        message.isSysex() ? message.sysex.size() : shortMessageBytes(message.status, message.data1, message.data2).size();
    if (m_toProgram) {
        // The cable deals in bytes alone, so the message itself waits in `m_onTheCable` until its
        // last byte has crossed and `m_onDeliveryEnded` can be given it.
        const QByteArray bytes = message.isSysex()
                                     ? message.sysex
                                     : shortMessageBytes(message.status, message.data1, message.data2);
        // Known before the cable may hand it over.
        if (!bytes.isEmpty()) m_onTheCable.push_back({message, bytes.size()});
        if (message.isSysex())
            m_toProgram->pushSysex(bytes);
        else
            m_toProgram->pushShort(bytes);
        return;
    }
    // Without a cable it arrives as the program takes it.
    toOpenInputsLater([message](VirtualInput& input) { input.deliver(message, steadyMicros()); }, message);
}

void VirtualMidiDevice::sendSysexPieceToProgram(const QByteArray& piece) {
    m_bytesSentToProgram += piece.size();
    if (m_toProgram) {
        // The entry has no message but is needed for the count: without it, a 100-byte piece would
        // be subtracted from the message behind it and end that one too early. An empty piece has
        // no bytes to cross, so its entry would be used up by an item belonging to the next one.
        if (!piece.isEmpty()) m_onTheCable.push_back({std::nullopt, piece.size()});
        return m_toProgram->pushSysex(piece);
    }
    // No `ends` is passed, so pieces sent this way do not call `m_onDeliveryEnded`.
    toOpenInputsLater([piece](VirtualInput& input) { input.deliverPiece(piece, steadyMicros(), true); });
}

void VirtualMidiDevice::raiseError(const QString& text) {
    // Not counted in `m_deliveriesWaiting`, so `everythingDelivered` may be true while an error is
    // still waiting to be reported.
    QMetaObject::invokeMethod(
        &m_deliveryContext,
        [this, text] {
            // Both lists are copied before the first report, as an error handler may close ports
            // of either kind; each is looked up again before it is told.
            const std::vector<VirtualInput*> inputs = m_inputs;
            const std::vector<VirtualOutput*> outputs = m_outputs;
            for (VirtualInput* input : inputs)
                if (std::ranges::find(m_inputs, input) != m_inputs.end()) input->fail(text);
            for (VirtualOutput* output : outputs)
                if (std::ranges::find(m_outputs, output) != m_outputs.end()) output->fail(text);
        },
        Qt::QueuedConnection);
}

// ---- VirtualMidiBackend ----

VirtualMidiBackend::VirtualMidiBackend(const QString& defaultOutputName)
    : m_defaultOutputName(defaultOutputName),
      m_defaultOutput(std::make_shared<VirtualMidiDevice>(defaultOutputName, VirtualMidiDevice::Output)) {}

std::shared_ptr<VirtualMidiDevice> VirtualMidiBackend::addDevice(const QString& name,
                                                                 VirtualMidiDevice::Role role) {
    m_devices.push_back(std::make_shared<VirtualMidiDevice>(name, role));
    return m_devices.back();
}

std::shared_ptr<VirtualMidiDevice> VirtualMidiBackend::device(const QString& name) const {
    // Names need not be unique: the device added first wins. The default output is not in this
    // list, so it is not found by its name here.
    const auto found = std::ranges::find_if(m_devices, [&](const auto& d) { return d->name() == name; });
    return found == m_devices.end() ? nullptr : *found;
}

void VirtualMidiBackend::clear() {
    m_devices.clear();
    // A new object, not a reset one: handlers, records and failure settings are gone, and a
    // pointer taken earlier from `defaultOutput()` still refers to the old device.
    m_defaultOutput = std::make_shared<VirtualMidiDevice>(m_defaultOutputName, VirtualMidiDevice::Output);
}

std::vector<std::shared_ptr<VirtualMidiDevice>>
VirtualMidiBackend::devicesIn(VirtualMidiDevice::Role role) const {
    // Positions in this filtered list are the device numbers. With A an output, B an input and C
    // both, C is output 1 and input 1. Adding a device leaves earlier numbers as they are, since
    // it goes to the end.
    std::vector<std::shared_ptr<VirtualMidiDevice>> found;
    for (const auto& d : m_devices)
        if (d->role() & role) found.push_back(d);
    return found;
}

namespace {
QStringList namesOf(const std::vector<std::shared_ptr<VirtualMidiDevice>>& devices) {
    QStringList names;
    for (const auto& d : devices)
        names.append(d->name());
    return names;
}

// The device a port asks for, or null with the reason in `error`.
std::shared_ptr<VirtualMidiDevice> pick(const std::vector<std::shared_ptr<VirtualMidiDevice>>& devices,
                                        int device, const QString& kind, QString* error) {
    // Checked while still signed, before the cast to `size_t`. An empty list refuses every number.
    if (device < 0 || device >= int(devices.size())) {
        if (error) *error = QStringLiteral("There is no MIDI %1 device %2.").arg(kind).arg(device);
        return nullptr;
    }
    return devices[size_t(device)];
}
} // namespace

QStringList VirtualMidiBackend::outputDeviceNames() {
    return namesOf(devicesIn(VirtualMidiDevice::Output));
}

QString VirtualMidiBackend::defaultOutputName() {
    return m_defaultOutputName;
}

QStringList VirtualMidiBackend::inputDeviceNames() {
    return namesOf(devicesIn(VirtualMidiDevice::Input));
}

std::unique_ptr<OutputConnection> VirtualMidiBackend::openOutput(int device, const QString&, QString* error) {
    // Only outputs have a default. For an input, -1 goes through `pick` and is refused like any
    // other number out of range.
    auto target = device == -1
                      ? m_defaultOutput
                      : pick(devicesIn(VirtualMidiDevice::Output), device, QStringLiteral("output"), error);
    // A null target comes from `pick`, which has already written the reason; `admits` is then
    // skipped and cannot replace it.
    if (!target || !target->admits(VirtualMidiDevice::Output, error)) return nullptr;
    return std::make_unique<VirtualOutput>(target);
}

std::unique_ptr<InputConnection> VirtualMidiBackend::openInput(int device, const QString& portName, MessageSink sink,
                                                               QString* error) {
    auto target = pick(devicesIn(VirtualMidiDevice::Input), device, QStringLiteral("input"), error);
    if (!target || !target->admits(VirtualMidiDevice::Input, error)) return nullptr;
    return std::make_unique<VirtualInput>(target, portName, std::move(sink));
}

VirtualMidiBackend& installVirtualMidiBackend() {
    auto backend = std::make_unique<VirtualMidiBackend>();
    // Taken before the move, which leaves `backend` null; the object itself stays where it is, so
    // the reference still holds.
    VirtualMidiBackend& installed = *backend;
    installMidiBackend(std::move(backend));
    return installed;
}

} // namespace MidiioLib
