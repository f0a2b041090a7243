#pragma once

#include "platform/midi/MidiBackend.h"
#include "platform/midi/PacedSender.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace MidiioLib {

class VirtualInput;
class VirtualOutput;

// A MIDI device that lives inside the process: tests and the simulated synthesizers use it in
// place of a real port. It records what the program sends to it and can send to the program;
// delivery to the program goes through the event loop, as real input does.
class VirtualMidiDevice {
public:
    // Which of the program's lists the device appears in.
    enum Role { Output = 1, Input = 2, OutputAndInput = Output | Input };

    VirtualMidiDevice(QString name, Role role);
    ~VirtualMidiDevice();
    VirtualMidiDevice(const VirtualMidiDevice&) = delete;
    VirtualMidiDevice& operator=(const VirtualMidiDevice&) = delete;

    QString name() const { return m_name; }
    Role role() const { return m_role; }

    // Wire-paced: the device is joined to the program by MIDI cables instead of instantly. Bytes
    // cross each way no faster than 3,125 a second: a message the program sends is recorded (and
    // answered) once its last byte has arrived; what the device sends reaches the program in pieces
    // of at most 256 bytes, each once its bytes have crossed, reassembled by the input as the
    // sequencer's are. Off by default; switch it while nothing is on its way.
    void setWirePaced(bool paced);
    bool wirePaced() const { return m_wirePaced; }
    // Its cable to the program keeps the device's own schedule (PacedSender::keepTheSchedule): a
    // loaded machine that turns the event loop late takes the device's bytes late but dated as they
    // crossed, as a synthesizer sends at its own pace. Without it the device's cable slows with the
    // event loop, which tests timed against the program's own steps rely on.
    void keepItsSchedule();
    // The bytes handed to `sendToProgram` and `sendSysexPieceToProgram` so far, as the wire
    // counts them (a short message by its status).
    qint64 bytesSentToProgram() const { return m_bytesSentToProgram; }
    // True when nothing the device sent is still on its cable to the program (always so while not
    // wire-paced). What crossed may still wait in the event loop for its delivery.
    bool cableToProgramIdle() const { return !m_toProgram || m_toProgram->idle(); }
    // True when, beyond that, every message that crossed has been handed to the program's inputs
    // (the event loop delivers it a moment after it left the cable).
    bool everythingDelivered() const { return cableToProgramIdle() && m_deliveriesWaiting == 0; }
    // True when nothing the program sent to the device is still on its cable (always so while not
    // wire-paced): the device has received every message handed to its outputs.
    bool cableFromProgramIdle() const;
    // Both cables carry what is on them at once, in order, as if the wire's time had passed (what
    // arrives at the device may be answered onto the cable back, which carries that too): for a
    // check that needs the end of an exchange, not its pace. The program's inputs still get what
    // crossed through the event loop.
    void carryEverythingNow();

    // Makes the device stop taking what the program's outputs send, as one unplugged does: while
    // on, the next message (or piece of one) that reaches it fails, and the output drops it with
    // everything behind it and reports `errorText`. What the device took before stays taken.
    void setFailsToTake(bool fail, const QString& errorText = QStringLiteral("MIDI data could not be sent: the device is gone."));
    bool failsToTake() const { return m_failsToTake; }
    QString takeFailureText() const { return m_takeFailureText; }

    // Makes opening fail (for the ports of `which` role) with `errorText`.
    void setFailToOpen(bool fail, Role which = OutputAndInput,
                       const QString& errorText = QStringLiteral("The device is not available."));

    // What the program sent to this device, in order, as it went on the wire: each whole SysEx
    // message from F0 to F7, each short message as 3 bytes (status, data 1, data 2).
    QList<QByteArray> received() const { return m_received; }
    void clearReceived() { m_received.clear(); }
    // Called on every message the device receives, after it is recorded (a simulated synthesizer
    // answers from here with `sendToProgram`).
    void setOnReceive(std::function<void(const QByteArray& message)> handler) {
        m_onReceive = std::move(handler);
    }
    // While that handler runs: when the message's last byte arrived, by its cable's schedule (the
    // event loop may get round to it later), or when the device took it where it is not wire-paced.
    int64_t arrivalOfMessageReceived() const { return m_arrivalOfMessageReceived; }

    // Called on every whole message that reaches an input the program has open on this device (once
    // for each such input, with the port name it was opened under), as it reaches it: what a device
    // sent while no input was open, or to an input closed before the message was whole, never
    // reached the program.
    void setOnDelivered(std::function<void(const MidiMessage& message, const QString& port)> handler) {
        m_onDelivered = std::move(handler);
    }
    // Called as an input the program has open on this device closes (with the port name it was opened
    // under), before the program's input lets go of the messages it had queued: those go untaken.
    void setOnInputClosing(std::function<void(const QString& port)> handler) {
        m_onInputClosing = std::move(handler);
    }
    // Called once for every message handed to `sendToProgram`, when its delivery is over, with the
    // port names of the inputs it reached whole (those `setOnDelivered` heard of). None: it reached
    // no input, as none was open when it arrived or those open closed before it was whole. A message
    // still on its cable calls it once it has crossed.
    using DeliveryEnded = std::function<void(const MidiMessage& message, const QStringList& ports)>;
    void setOnDeliveryEnded(DeliveryEnded handler) { m_onDeliveryEnded = std::move(handler); }

    // Delivers to every input the program has open on this device, through the event loop.
    // A string that starts with F0 is one SysEx message, kept exactly as given; anything else is a
    // short message: status, data 1, data 2 (missing bytes count as 0).
    void sendToProgram(const QByteArray& bytes);
    void sendToProgram(const MidiMessage& message);
    // Delivers one piece of System Exclusive input the way the sequencer hands a long message
    // over: each input reassembles the pieces into whole messages and reports the bytes of a
    // message still arriving, as the ALSA backend does.
    void sendSysexPieceToProgram(const QByteArray& piece);
    // Makes every open connection on this device report `text` as an error (through the event loop).
    void raiseError(const QString& text);

    int openOutputCount() const { return int(m_outputs.size()); }
    int openInputCount() const { return int(m_inputs.size()); }
    // How many of the program's inputs on this device were closed so far: a message an input had
    // queued when it closed was dropped untaken.
    int inputsClosed() const { return m_inputsClosed; }

private:
    friend class VirtualMidiBackend;
    friend class VirtualInput;
    friend class VirtualOutput;

    bool admits(Role role, QString* error) const; // false (with the reason) while opening is set to fail
    void record(const QByteArray& message, int64_t arrivedMicros);
    // Runs `act` through the event loop on every input still open on this device by then; `ends`
    // is the message of `sendToProgram` whose last bytes it hands over, if any.
    void toOpenInputsLater(std::function<void(VirtualInput&)> act, std::optional<MidiMessage> ends = {});
    // An input took a whole message: the delivery running now counts its port.
    void reached(const QString& port) {
        if (m_reachedPorts) m_reachedPorts->append(port);
    }
    // Hands an item that crossed the cable to the program to every open input.
    bool arriveAtProgram(const WireItem& item);

    QString m_name;
    Role m_role;
    int m_failingRoles = 0;
    QString m_failText;
    bool m_failsToTake = false;
    QString m_takeFailureText;
    QList<QByteArray> m_received;
    int64_t m_arrivalOfMessageReceived = 0;
    std::function<void(const QByteArray&)> m_onReceive;
    std::function<void(const MidiMessage&, const QString&)> m_onDelivered;
    DeliveryEnded m_onDeliveryEnded;
    std::function<void(const QString&)> m_onInputClosing;
    QStringList* m_reachedPorts = nullptr; // the ports the delivery running now reached
    std::vector<VirtualInput*> m_inputs;
    int m_inputsClosed = 0;
    std::vector<VirtualOutput*> m_outputs;
    bool m_wirePaced = false;
    bool m_keepsItsSchedule = false;
    bool m_carrying = false; // carryEverythingNow is carrying the cables' contents at once
    qint64 m_bytesSentToProgram = 0;
    std::unique_ptr<PacedSender> m_toProgram; // the cable to the program while wire-paced
    // What is on that cable, in order: each message of `sendToProgram` (none for a piece of
    // `sendSysexPieceToProgram`) with its bytes still to cross.
    struct OnTheCable {
        std::optional<MidiMessage> message;
        qsizetype bytesLeft;
    };
    std::deque<OnTheCable> m_onTheCable;
    QObject m_deliveryContext; // queued deliveries die with the device
    int m_deliveriesWaiting = 0;
};

// The backend of the virtual devices. Device k of a list is the k-th device added in that role;
// the default output (device -1) is a device of its own, `defaultOutput()`.
class VirtualMidiBackend : public MidiBackend {
public:
    explicit VirtualMidiBackend(const QString& defaultOutputName = QStringLiteral("Virtual default output"));

    std::shared_ptr<VirtualMidiDevice>
    addDevice(const QString& name, VirtualMidiDevice::Role role = VirtualMidiDevice::OutputAndInput);
    std::shared_ptr<VirtualMidiDevice> device(const QString& name) const; // null when there is none
    std::shared_ptr<VirtualMidiDevice> defaultOutput() const { return m_defaultOutput; }
    // Removes every added device and gives the default output a clean slate. Ports still open on
    // a removed device stay safe; they just no longer reach anything a test can see.
    void clear();

    QStringList outputDeviceNames() override;
    QString defaultOutputName() override;
    QStringList inputDeviceNames() override;
    std::unique_ptr<OutputConnection> openOutput(int device, const QString& portName,
                                                 QString* error) override;
    std::unique_ptr<InputConnection> openInput(int device, const QString& portName, MessageSink sink,
                                               QString* error) override;

private:
    std::vector<std::shared_ptr<VirtualMidiDevice>> devicesIn(VirtualMidiDevice::Role role) const;

    QString m_defaultOutputName;
    std::shared_ptr<VirtualMidiDevice> m_defaultOutput;
    std::vector<std::shared_ptr<VirtualMidiDevice>> m_devices;
};

// Creates a virtual backend, makes it the active one and returns it. The reference stays valid
// until another backend is installed.
VirtualMidiBackend& installVirtualMidiBackend();

} // namespace MidiioLib
