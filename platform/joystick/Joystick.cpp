#include "platform/joystick/Joystick.h"

#include <QPointer>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <linux/joystick.h>
#include <unistd.h>

namespace JoystkLib {

namespace {

constexpr qsizetype RecordSize = sizeof(js_event);
static_assert(RecordSize == 8, "the device's records are 8 bytes");

// A device that never stops talking must not starve the window; the notifier fires again for
// whatever is left.
constexpr int MaxReadsPerWake = 16;
constexpr int ReadChunk = 64 * RecordSize;

constexpr int DeviceAxisLimit = 32767;
constexpr int AxisX = 0;
constexpr int AxisY = 1;

// `offset` is the distance from the end that gives 0, already within 0..range; range > 0, steps > 0.
// 64 bits hold every product: the offset is below 2^32 and steps + 1 at most 2^31.
int scaleOffset(int64_t offset, int64_t range, int steps) {
    // Equal shares need at least one position per value; a coarser stick spreads its few
    // positions over the values instead, still from 0 to steps.
    if (range < steps) return static_cast<int>(offset * steps / range);
    return static_cast<int>(offset * (int64_t{steps} + 1) / (range + 1));
}

// Some drivers give -32768 as well; it is taken as -32767 so the range stays symmetric.
int positionFromDevice(int16_t value) {
    return std::clamp<int>(value, -DeviceAxisLimit, DeviceAxisLimit) + DeviceAxisLimit;
}

} // namespace

int scaleAxis(int value, int min, int max, int steps) {
    if (max <= min || steps < 1) return 0;
    return scaleOffset(int64_t{std::clamp(value, min, max)} - min, int64_t{max} - min, steps);
}

int scaleAxisReversed(int value, int min, int max, int steps) {
    if (max <= min || steps < 1) return 0;
    return scaleOffset(int64_t{max} - std::clamp(value, min, max), int64_t{max} - min, steps);
}

Joystk::Joystk(const QString& devicePath, QObject* parent) : QObject(parent), m_path(devicePath) {
    m_available = ::access(m_path.toLocal8Bit().constData(), R_OK) == 0;
}

Joystk::~Joystk() {
    if (m_fd >= 0) {
        delete m_notifier;
        ::close(m_fd);
    }
}

void Joystk::setEnabled(bool on) {
    if (on == enabled()) return;
    if (on)
        open();
    else
        close();
}

void Joystk::open() {
    const int fd = ::open(m_path.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        setAvailable(false);
        return;
    }
    m_fd = fd;
    ++m_session;
    m_x = m_y = (PositionMin + PositionMax) / 2;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &Joystk::readAvailable);
    setAvailable(true);
}

void Joystk::close() {
    if (m_fd < 0) return;
    // The notifier may be the one whose signal is running now: let the event loop delete it.
    m_notifier->setEnabled(false);
    m_notifier->deleteLater();
    m_notifier = nullptr;
    ::close(m_fd);
    m_fd = -1;
    ++m_session;
    m_pending.clear();
    m_held.reset();
}

void Joystk::lose() {
    const std::bitset<256> held = m_held;
    close();
    m_available = false;
    // The stick is gone, so nothing is held any more: the programs must not keep acting on a press.
    QPointer<Joystk> self(this);
    for (std::size_t number = 0; number < held.size(); ++number) {
        if (!held[number]) continue;
        emit buttonReleased(static_cast<int>(number) + 1);
        if (!self) return;
    }
    emit availabilityChanged(false);
}

void Joystk::setAvailable(bool available) {
    if (available == m_available) return;
    m_available = available;
    emit availabilityChanged(available);
}

void Joystk::readAvailable() {
    if (m_fd < 0) return;
    QPointer<Joystk> self(this);
    const unsigned session = m_session;
    for (int round = 0; round < MaxReadsPerWake; ++round) {
        char chunk[ReadChunk];
        const ssize_t count = ::read(m_fd, chunk, sizeof chunk);
        if (count < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) return;
            lose();
            return;
        }
        if (count == 0) {
            lose();
            return;
        }
        m_pending.append(chunk, count);
        qsizetype used = 0;
        while (m_pending.size() - used >= RecordSize) {
            char record[RecordSize];
            std::memcpy(record, m_pending.constData() + used, RecordSize);
            used += RecordSize;
            handleRecord(record);
            // A handler may have switched the control off (which drops the buffer) or deleted it.
            if (!self || m_session != session) return;
        }
        m_pending.remove(0, used);
    }
}

void Joystk::handleRecord(const char* record) {
    js_event event;
    std::memcpy(&event, record, sizeof event);
    const bool initial = (event.type & JS_EVENT_INIT) != 0;
    switch (event.type & ~JS_EVENT_INIT) {
    case JS_EVENT_BUTTON: {
        const bool down = event.value != 0;
        m_held[event.number] = down;
        if (initial) return;
        if (down)
            emit buttonPressed(event.number + 1);
        else
            emit buttonReleased(event.number + 1);
        return;
    }
    case JS_EVENT_AXIS:
        if (event.number == AxisX)
            m_x = positionFromDevice(event.value);
        else if (event.number == AxisY)
            m_y = positionFromDevice(event.value);
        else
            return;
        if (!initial) emit moved(m_x, m_y);
        return;
    default:
        return;
    }
}

} // namespace JoystkLib
