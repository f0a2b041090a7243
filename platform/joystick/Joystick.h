#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <bitset>

class QSocketNotifier;

namespace JoystkLib {

// Maps a stick position within min..max to a value 0..steps, min giving 0 and max giving steps.
// The range is cut into steps + 1 equal parts, so every value gets the same share of the travel
// and the far end is reached without having to push the stick onto its very last unit (a range
// with fewer positions than values spreads them over 0..steps instead). Positions
// outside min..max are taken as the nearer end. A range of zero or less, or steps below 1, gives 0:
// a stick too coarse to scale never divides by zero.
int scaleAxis(int value, int min, int max, int steps);

// The same with the direction turned: max gives 0 and min gives steps. For the Y axis, whose
// positions grow downward while the pads count upward from the bottom.
int scaleAxisReversed(int value, int min, int max, int steps);

// The PC game joystick: the Linux joystick device (a stream of `struct js_event` records), read on
// the GUI thread through a socket notifier.
//
// Positions: both axes are reported as 0 .. 65534 (xMin()..xMax(), yMin()..yMax()), the device's
// -32767 .. 32767 shifted up by 32767, so the centre is exactly half the highest position and no
// resolution is lost; y grows downward (the stick pulled towards the player), as the device gives
// it. Axis 0 is X, axis 1 is Y; other axes are not reported. Buttons count from 1.
//
// Without a readable device the control is unavailable and enabling it does nothing. A read error
// or the end of the stream (the device unplugged) disables it, releases the buttons still held
// (buttonReleased for each) and marks it unavailable.
class Joystk : public QObject {
    Q_OBJECT
public:
    static constexpr int PositionMin = 0;
    static constexpr int PositionMax = 65534;

    explicit Joystk(const QString& devicePath = QStringLiteral("/dev/input/js0"), QObject* parent = nullptr);
    ~Joystk() override;

    QString devicePath() const { return m_path; }
    bool isAvailable() const { return m_available; }

    // Opening reads the device's own opening state (its synthetic "initial" records): their axis
    // values become the starting position, their buttons raise no events. Closing forgets the held
    // buttons without events and drops any half-read record.
    bool enabled() const { return m_fd >= 0; }
    void setEnabled(bool on);

    int xMin() const { return PositionMin; }
    int xMax() const { return PositionMax; }
    int yMin() const { return PositionMin; }
    int yMax() const { return PositionMax; }

    // The last position read; the centre until the device says otherwise.
    int x() const { return m_x; }
    int y() const { return m_y; }

    // The notifier's handler: reads what the device has and raises the events of every whole
    // record. A record split over two reads waits for its rest.
    void readAvailable();

signals:
    void buttonPressed(int button);
    void buttonReleased(int button);
    void moved(int x, int y);
    void availabilityChanged(bool available);

private:
    void open();
    void close();
    void lose();
    // Raises at most one event, as its last step.
    void handleRecord(const char* record);
    void setAvailable(bool available);

    QString m_path;
    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    bool m_available = false;
    QByteArray m_pending;
    std::bitset<256> m_held;
    int m_x = (PositionMin + PositionMax) / 2;
    int m_y = (PositionMin + PositionMax) / 2;
    unsigned m_session = 0; // changes on every open and close
};

} // namespace JoystkLib
