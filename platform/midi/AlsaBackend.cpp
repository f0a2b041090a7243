#include "platform/midi/AlsaBackend.h"

#include "platform/midi/SysexReassembler.h"
#include "platform/midi/PacedSender.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <alsa/asoundlib.h>
#include <algorithm>
#include <map>
#include <poll.h>
#include <vector>

namespace MidiioLib {

namespace {

// The kernel keeps this many events for us while the window is busy (its upper limit); the default
// holds only a few kilobytes of an arriving dump.
constexpr size_t kInputPoolEvents = 2000;
// Events taken in one wake-up; the rest wait for the next one, so a flood cannot freeze the window.
constexpr int kMaxEventsPerWake = 4096;

constexpr unsigned int kReadableCaps = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
constexpr unsigned int kWritableCaps = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;

QString alsaError(const QString& what, int code) {
    return QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(snd_strerror(code)));
}

void setError(QString* error, const QString& text) {
    if (error) *error = text;
}

struct SeqPort {
    int client = 0;
    int port = 0;
    QString name;
};

// "Client:Port", or just the port's name when it already begins with the client's.
QString displayName(const QString& client, const QString& port) {
    return port.startsWith(client) ? port : client + QLatin1Char(':') + port;
}

// The device a port asks for, or nothing with the reason in `error`.
const SeqPort* pick(const std::vector<SeqPort>& ports, int device, const QString& kind, QString* error) {
    if (device >= 0 && device < int(ports.size())) return &ports[size_t(device)];
    setError(error, QStringLiteral("There is no MIDI %1 device %2.").arg(kind).arg(device));
    return nullptr;
}

} // namespace

// The program's one sequencer client, shared by the backend and every open connection, so that
// connections stay valid whichever of them goes first.
class AlsaSequencer {
public:
    static std::shared_ptr<AlsaSequencer> open(QString* error);
    ~AlsaSequencer();
    AlsaSequencer(const AlsaSequencer&) = delete;
    AlsaSequencer& operator=(const AlsaSequencer&) = delete;

    snd_seq_t* handle() const { return m_seq; }
    // The other clients' ports that offer all of `caps`, in the sequencer's order.
    std::vector<SeqPort> ports(unsigned int caps) const;
    int createPort(const QString& name, unsigned int caps, QString* error);
    void deletePort(int port) { snd_seq_delete_simple_port(m_seq, port); }
    // Our own output port for device -1. It lives as long as the client, so the connections other
    // programs make to it survive closing and reopening the output.
    int defaultOutputPort(QString* error);
    // Creates our port for a port control and connects it with device `device` of the outputs
    // (`toDevice`) or of the inputs; -1 with the reason when that fails.
    int connectedPort(bool toDevice, int device, const QString& portName, QString* error);
    void attachInput(int port, AlsaInput* input) { m_inputs[port] = input; }
    void detachInput(int port) { m_inputs.erase(port); }
    // True while events that reached our ports wait to be read (the window was busy); they are
    // read from the event loop at once.
    bool inputWaiting();

private:
    explicit AlsaSequencer(snd_seq_t* seq);
    void watchDescriptors();
    void readEvents();
    void dispatch(const snd_seq_event_t& event);
    // When `event` reached our port, on steadyMicros(): by the time stamp our queue gave it, or now
    // when it has none.
    int64_t arrivalMicros(const snd_seq_event_t& event) const;

    snd_seq_t* m_seq;
    int m_client;
    int m_defaultOutputPort = -1;
    snd_midi_event_t* m_decoder = nullptr;
    // The queue whose real time stamps the events reaching our input ports, and when it started.
    int m_queue = -1;
    int64_t m_queueStartedMicros = 0;
    std::vector<QPointer<QSocketNotifier>> m_notifiers;
    std::map<int, AlsaInput*> m_inputs;
    QObject m_context; // reading resumed later dies with the client
};

AlsaInput::AlsaInput(std::shared_ptr<AlsaSequencer> sequencer, int port, MessageSink sink)
    : m_sequencer(std::move(sequencer)), m_port(port), m_sink(std::move(sink)) {
    if (m_sequencer) m_sequencer->attachInput(m_port, this);
}

AlsaInput::~AlsaInput() {
    if (!m_sequencer) return;
    m_sequencer->detachInput(m_port);
    m_sequencer->deletePort(m_port);
}

void AlsaInput::sysexPiece(const QByteArray& piece, int64_t arrivedMicros) {
    takeSysexPiece(piece, m_sink, arrivedMicros);
}

void AlsaInput::shortMessage(const unsigned char* bytes, long count, int64_t arrivedMicros) {
    MidiMessage message;
    message.status = bytes[0];
    message.data1 = count > 1 ? bytes[1] : 0;
    message.data2 = count > 2 ? bytes[2] : 0;
    takeWholeMessage(message, m_sink, arrivedMicros);
}

void AlsaInput::overrun() {
    resetSysexInput();
    reportError(QStringLiteral("MIDI input overflowed: received data was lost."));
}

bool AlsaInput::inputWaiting() const {
    return m_sequencer && m_sequencer->inputWaiting();
}

// One output port control's sequencer port. Everything leaves through the paced queue.
class AlsaOutput : public OutputConnection {
public:
    AlsaOutput(std::shared_ptr<AlsaSequencer> sequencer, int port, bool ownsPort)
        : m_sequencer(std::move(sequencer)), m_port(port), m_ownsPort(ownsPort),
          m_paced(
              PacedSender::HandOver::OnDeparture, [this](const WireItem& item) { return put(item); },
              // The device went away or stopped reading: what waited is dropped; say so once.
              [this] { reportError(alsaError(QStringLiteral("MIDI data could not be sent"), m_writeResult)); }) {
        snd_midi_event_new(16, &m_encoder);
        m_paced.setMessagesLeft([this](int count) { reportDeparted(count); });
        m_paced.setMessagesDropped([this](int count) { reportDropped(count); });
    }
    ~AlsaOutput() override {
        // A dump cut short by closing still gets its end, so the receiver drops it instead of
        // taking the next message as part of it.
        if (m_paced.insideSysex()) write({QByteArray(1, char(0xF7)), true});
        if (m_ownsPort) m_sequencer->deletePort(m_port);
        if (m_encoder) snd_midi_event_free(m_encoder);
    }

    void sendShort(uint8_t status, uint8_t data1, uint8_t data2) override {
        m_paced.pushShort(shortMessageBytes(status, data1, data2));
    }
    void sendSysex(const QByteArray& wholeMessage) override { m_paced.pushSysex(wholeMessage); }
    bool idle() const override { return m_paced.idle(); }
    int64_t microsUntilAllLeft() const override { return m_paced.microsUntilAllLeft(); }
    int64_t lastMessageLeftMicros() const override { return m_paced.lastMessageLeftMicros(); }
    std::vector<int64_t> departuresOfLastReport() const override { return m_paced.departuresOfLastReport(); }

private:
    bool put(const WireItem& item) {
        m_writeResult = write(item);
        return m_writeResult >= 0;
    }

    int write(const WireItem& item) {
        snd_seq_event_t event;
        snd_seq_ev_clear(&event);
        if (item.sysexChunk) {
            snd_seq_ev_set_sysex(&event, unsigned(item.bytes.size()),
                                 const_cast<char*>(item.bytes.constData()));
        } else {
            if (!m_encoder) return -ENOMEM;
            snd_midi_event_reset_encode(m_encoder);
            const auto* bytes = reinterpret_cast<const unsigned char*>(item.bytes.constData());
            if (snd_midi_event_encode(m_encoder, bytes, item.bytes.size(), &event) <= 0 ||
                event.type == SND_SEQ_EVENT_NONE)
                return 0; // nothing the sequencer can carry
        }
        snd_seq_ev_set_source(&event, m_port);
        snd_seq_ev_set_subs(&event);
        snd_seq_ev_set_direct(&event);
        return snd_seq_event_output_direct(m_sequencer->handle(), &event);
    }

    std::shared_ptr<AlsaSequencer> m_sequencer;
    int m_port;
    bool m_ownsPort;
    snd_midi_event_t* m_encoder = nullptr;
    int m_writeResult = 0;
    PacedSender m_paced;
};

// ---- AlsaSequencer ----

std::shared_ptr<AlsaSequencer> AlsaSequencer::open(QString* error) {
    snd_seq_t* seq = nullptr;
    const int result = snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK);
    if (result < 0) {
        setError(error, alsaError(QStringLiteral("The ALSA sequencer could not be opened"), result));
        return nullptr;
    }
    return std::shared_ptr<AlsaSequencer>(new AlsaSequencer(seq));
}

AlsaSequencer::AlsaSequencer(snd_seq_t* seq) : m_seq(seq), m_client(snd_seq_client_id(seq)) {
    QString name = QCoreApplication::applicationName();
    if (name.isEmpty()) name = QStringLiteral("MIDI client");
    snd_seq_set_client_name(m_seq, name.toUtf8().constData());
    snd_seq_set_client_pool_input(m_seq, kInputPoolEvents); // best effort: the default also works
    if (snd_midi_event_new(16, &m_decoder) == 0)
        snd_midi_event_no_status(m_decoder, 1); // every message with its own status byte
    // Best effort: without the queue an event is dated when it is read.
    m_queue = snd_seq_alloc_named_queue(m_seq, "arrival times");
    if (m_queue >= 0 && snd_seq_start_queue(m_seq, m_queue, nullptr) >= 0 && snd_seq_drain_output(m_seq) >= 0) {
        m_queueStartedMicros = steadyMicros();
    } else if (m_queue >= 0) {
        snd_seq_free_queue(m_seq, m_queue);
        m_queue = -1;
    }
    watchDescriptors();
}

AlsaSequencer::~AlsaSequencer() {
    for (const QPointer<QSocketNotifier>& notifier : m_notifiers)
        delete notifier.data();
    if (m_decoder) snd_midi_event_free(m_decoder);
    if (m_queue >= 0) snd_seq_free_queue(m_seq, m_queue);
    snd_seq_close(m_seq);
}

void AlsaSequencer::watchDescriptors() {
    // The notifiers belong to the application, which may end before the last connection does.
    QCoreApplication* app = QCoreApplication::instance();
    const int count = snd_seq_poll_descriptors_count(m_seq, POLLIN);
    if (!app || count <= 0) return;
    std::vector<pollfd> descriptors(static_cast<size_t>(count));
    const int filled = snd_seq_poll_descriptors(m_seq, descriptors.data(), unsigned(count), POLLIN);
    for (int i = 0; i < filled; ++i) {
        auto* notifier = new QSocketNotifier(descriptors[size_t(i)].fd, QSocketNotifier::Read, app);
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [this] { readEvents(); });
        m_notifiers.emplace_back(notifier);
    }
}

void AlsaSequencer::readEvents() {
    for (int taken = 0;; ++taken) {
        if (taken == kMaxEventsPerWake) {
            // What is left may already sit in the library's buffer, where no notifier sees it.
            QTimer::singleShot(0, &m_context, [this] { readEvents(); });
            return;
        }
        snd_seq_event_t* event = nullptr;
        const int result = snd_seq_event_input(m_seq, &event);
        if (result == -ENOSPC) {
            for (const auto& [port, input] : m_inputs)
                input->overrun();
            continue;
        }
        if (result < 0) return; // -EAGAIN: nothing more for now
        if (event) dispatch(*event);
    }
}

void AlsaSequencer::dispatch(const snd_seq_event_t& event) {
    const auto found = m_inputs.find(event.dest.port);
    if (found == m_inputs.end()) return;
    AlsaInput* input = found->second;
    const int64_t arrived = arrivalMicros(event);
    if (event.type == SND_SEQ_EVENT_SYSEX) {
        if (event.data.ext.ptr && event.data.ext.len > 0)
            input->sysexPiece(
                QByteArray(static_cast<const char*>(event.data.ext.ptr), qsizetype(event.data.ext.len)), arrived);
        return;
    }
    if (!m_decoder) return;
    unsigned char bytes[16];
    snd_midi_event_reset_decode(m_decoder);
    const long count = snd_midi_event_decode(m_decoder, bytes, sizeof bytes, &event);
    if (count > 0 && (bytes[0] & 0x80)) input->shortMessage(bytes, count, arrived);
}

int64_t AlsaSequencer::arrivalMicros(const snd_seq_event_t& event) const {
    const int64_t now = steadyMicros();
    const bool stamped = m_queue >= 0 && event.queue == m_queue &&
                         (event.flags & SND_SEQ_TIME_STAMP_MASK) == SND_SEQ_TIME_STAMP_REAL;
    if (!stamped) return now;
    const int64_t queueMicros = int64_t(event.time.time.tv_sec) * 1'000'000 + event.time.time.tv_nsec / 1000;
    // Never later than now: the two clocks may drift a little apart.
    return std::min(now, m_queueStartedMicros + queueMicros);
}

bool AlsaSequencer::inputWaiting() {
    if (snd_seq_event_input_pending(m_seq, 1) <= 0) return false;
    // Fetched into the library's buffer, where no notifier sees them.
    QTimer::singleShot(0, &m_context, [this] { readEvents(); });
    return true;
}

std::vector<SeqPort> AlsaSequencer::ports(unsigned int caps) const {
    std::vector<SeqPort> found;
    snd_seq_client_info_t* client = nullptr;
    snd_seq_port_info_t* port = nullptr;
    if (snd_seq_client_info_malloc(&client) < 0) return found;
    if (snd_seq_port_info_malloc(&port) < 0) {
        snd_seq_client_info_free(client);
        return found;
    }
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(m_seq, client) >= 0) {
        const int id = snd_seq_client_info_get_client(client);
        if (id == SND_SEQ_CLIENT_SYSTEM || id == m_client) continue;
        const QString clientName = QString::fromUtf8(snd_seq_client_info_get_name(client));
        snd_seq_port_info_set_client(port, id);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(m_seq, port) >= 0) {
            const unsigned int offered = snd_seq_port_info_get_capability(port);
            if ((offered & caps) != caps || (offered & SND_SEQ_PORT_CAP_NO_EXPORT)) continue;
            found.push_back({id, snd_seq_port_info_get_port(port),
                             displayName(clientName, QString::fromUtf8(snd_seq_port_info_get_name(port)))});
        }
    }
    snd_seq_port_info_free(port);
    snd_seq_client_info_free(client);
    return found;
}

int AlsaSequencer::defaultOutputPort(QString* error) {
    if (m_defaultOutputPort < 0)
        m_defaultOutputPort = createPort(QStringLiteral("Default output"), kReadableCaps, error);
    return m_defaultOutputPort;
}

int AlsaSequencer::connectedPort(bool toDevice, int device, const QString& portName, QString* error) {
    const std::vector<SeqPort> devices = ports(toDevice ? kWritableCaps : kReadableCaps);
    const SeqPort* other =
        pick(devices, device, toDevice ? QStringLiteral("output") : QStringLiteral("input"), error);
    if (!other) return -1;
    const int port = createPort(portName, toDevice ? kReadableCaps : kWritableCaps, error);
    if (port < 0) return -1;
    const int result = toDevice ? snd_seq_connect_to(m_seq, port, other->client, other->port)
                                : snd_seq_connect_from(m_seq, port, other->client, other->port);
    if (result < 0) {
        deletePort(port);
        setError(error, alsaError(other->name + QStringLiteral(" could not be connected"), result));
        return -1;
    }
    return port;
}

int AlsaSequencer::createPort(const QString& name, unsigned int caps, QString* error) {
    snd_seq_port_info_t* info = nullptr;
    int result = snd_seq_port_info_malloc(&info);
    if (result >= 0) {
        snd_seq_port_info_set_name(info, name.toUtf8().constData());
        snd_seq_port_info_set_capability(info, caps);
        snd_seq_port_info_set_type(info, SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
        if (m_queue >= 0 && (caps & SND_SEQ_PORT_CAP_WRITE)) {
            // What reaches an input port is stamped with when it came, by our queue's real time.
            snd_seq_port_info_set_timestamping(info, 1);
            snd_seq_port_info_set_timestamp_real(info, 1);
            snd_seq_port_info_set_timestamp_queue(info, m_queue);
        }
        result = snd_seq_create_port(m_seq, info);
        if (result >= 0) result = snd_seq_port_info_get_port(info);
        snd_seq_port_info_free(info);
    }
    if (result < 0) setError(error, alsaError(QStringLiteral("A MIDI port could not be created"), result));
    return result;
}

// ---- AlsaBackend ----

namespace {
QStringList namesOf(const std::vector<SeqPort>& ports) {
    QStringList names;
    for (const SeqPort& port : ports)
        names.append(port.name);
    return names;
}

} // namespace

AlsaBackend::AlsaBackend() = default;
AlsaBackend::~AlsaBackend() = default;

AlsaSequencer* AlsaBackend::sequencer(QString* error) {
    if (!m_triedToOpen) {
        m_triedToOpen = true;
        m_sequencer = AlsaSequencer::open(&m_openError);
    }
    if (!m_sequencer) setError(error, m_openError);
    return m_sequencer.get();
}

bool AlsaBackend::available() {
    return sequencer(nullptr) != nullptr;
}

QStringList AlsaBackend::outputDeviceNames() {
    AlsaSequencer* seq = sequencer(nullptr);
    return seq ? namesOf(seq->ports(kWritableCaps)) : QStringList();
}

QString AlsaBackend::defaultOutputName() {
    QString program = QCoreApplication::applicationName();
    return program.isEmpty() ? QStringLiteral("Default output") : program + QStringLiteral(" default output");
}

QStringList AlsaBackend::inputDeviceNames() {
    AlsaSequencer* seq = sequencer(nullptr);
    return seq ? namesOf(seq->ports(kReadableCaps)) : QStringList();
}

std::unique_ptr<OutputConnection> AlsaBackend::openOutput(int device, const QString& portName,
                                                          QString* error) {
    AlsaSequencer* seq = sequencer(error);
    if (!seq) return nullptr;
    if (device == -1) {
        // Whoever connects to our own port listens to this output.
        const int port = seq->defaultOutputPort(error);
        return port < 0 ? nullptr : std::make_unique<AlsaOutput>(m_sequencer, port, false);
    }
    const int port = seq->connectedPort(true, device, portName, error);
    return port < 0 ? nullptr : std::make_unique<AlsaOutput>(m_sequencer, port, true);
}

std::unique_ptr<InputConnection> AlsaBackend::openInput(int device, const QString& portName, MessageSink sink,
                                                        QString* error) {
    AlsaSequencer* seq = sequencer(error);
    if (!seq) return nullptr;
    const int port = seq->connectedPort(false, device, portName, error);
    return port < 0 ? nullptr : std::make_unique<AlsaInput>(m_sequencer, port, std::move(sink));
}

} // namespace MidiioLib
