/*
 * Drives a Joystk from a FIFO instead of a real device. The tests write js_event records into it,
 * the joystick reads them and emits signals, and watch() turns those signals into lines of one
 * `log` that is compared with the expected order. Bytes are picked up either by the event loop,
 * through processUntil, or by calling readAvailable directly. The joystick has to be switched on
 * before openWriter. Reported buttons count from 1, and axis values are shifted by 32767 into the
 * range 0 to 65534.
 */
#include "platform/joystick/Joystick.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <linux/joystick.h>
#include <sys/stat.h>
#include <unistd.h>

using JoystkLib::Joystk;

namespace {

// Copies the struct's raw bytes, which is the form in which the Linux joystick driver delivers
// events: 8 bytes each, in the machine's own byte order.
QByteArray jsRecord(quint8 type, quint8 number, qint16 value) {
    js_event event{};
    event.time = 1234;
    event.value = value;
    event.type = type;
    event.number = number;
    return QByteArray(reinterpret_cast<const char*>(&event), sizeof event);
}

// Record numbers start at 0 while the signals start at 1, so press(0) is logged as "press 1".
QByteArray press(quint8 number) {
    return jsRecord(JS_EVENT_BUTTON, number, 1);
}
QByteArray release(quint8 number) {
    return jsRecord(JS_EVENT_BUTTON, number, 0);
}
QByteArray axis(quint8 number, qint16 value) {
    return jsRecord(JS_EVENT_AXIS, number, value);
}
QByteArray initial(const QByteArray& record) {
    QByteArray marked = record;
    // Byte 6 is the type, after 4 bytes of time and 2 of value. The flag is added with OR so that
    // the record stays recognisable as a button or an axis.
    marked[6] = static_cast<char>(marked[6] | JS_EVENT_INIT);
    return marked;
}

// Runs the event loop until `done` holds or five seconds pass; the timer only wakes the loop up.
bool processUntil(const std::function<bool()>& done) {
    QTimer wake;
    wake.start(20);
    const QDeadlineTimer deadline(5000);
    // The condition is asked before the deadline, so one that already holds returns true without
    // handling any event.
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The device is a FIFO in a temporary folder; the test writes the driver's records into it.
class JoystickDevice : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("js0");
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    void TearDown() override {
        // Runs after the test body, when a joystick local to the test is already gone, so this
        // close cannot add an end of stream to its log. The -1 set by closeWriter prevents a
        // second close.
        if (writer >= 0) ::close(writer);
    }

    // The joystick must hold its end open first: a non-blocking writer needs a reader.
    void openWriter() {
        // Without O_NONBLOCK a missing reader would make this open hang; with it the open fails
        // and the assertion reports it.
        writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(writer, 0);
    }
    // Writing to a FIFO that nobody holds open for reading raises SIGPIPE, so the joystick must be
    // switched on at this point.
    void feed(const QByteArray& bytes) {
        ASSERT_EQ(::write(writer, bytes.constData(), bytes.size()), bytes.size());
    }
    void closeWriter() {
        ::close(writer);
        writer = -1;
    }

    // Call it before connecting a handler that switches off or deletes the joystick: slots run in
    // the order they were connected, so the event is logged first.
    void watch(Joystk& js) {
        QObject::connect(&js, &Joystk::buttonPressed, [this](int b) { log << QString("press %1").arg(b); });
        QObject::connect(&js, &Joystk::buttonReleased,
                         [this](int b) { log << QString("release %1").arg(b); });
        QObject::connect(&js, &Joystk::moved,
                         [this](int x, int y) { log << QString("move %1 %2").arg(x).arg(y); });
        QObject::connect(&js, &Joystk::availabilityChanged,
                         [this](bool on) { log << (on ? "available" : "unavailable"); });
    }

    QTemporaryDir dir;
    QString path;
    int writer = -1;
    QStringList log;
};

} // namespace

TEST_F(JoystickDevice, ReportsButtonsAndMovesInOrder) {
    Joystk js(path);
    watch(js);
    ASSERT_TRUE(js.isAvailable());
    // No writer exists yet, and a blocking read-only open of a FIFO would wait here for one.
    js.setEnabled(true);
    ASSERT_TRUE(js.enabled());
    openWriter();
    // Eight records give seven lines, since axis 2 is ignored. Axis 0 at -32767 becomes 0 while y
    // is still at its middle, 32767. Axis 1 at -32768 would become -1 and is held at 0.
    feed(press(0) + axis(0, -32767) + axis(1, 32767) + axis(1, -32768) + axis(0, 0) + axis(2, 100) +
         release(0) + press(1));

    const QStringList expected{"press 1",      "move 0 32767", "move 0 65534", "move 0 0",
                               "move 32767 0", "release 1",    "press 2"};
    ASSERT_TRUE(processUntil([&] { return log.size() >= expected.size(); })) << log.join(", ").toStdString();
    EXPECT_EQ(log, expected);
    EXPECT_EQ(js.x(), 32767);
    EXPECT_EQ(js.y(), 0);
    EXPECT_EQ(js.xMin(), 0);
    EXPECT_EQ(js.xMax(), 65534);
    EXPECT_EQ(js.yMin(), 0);
    EXPECT_EQ(js.yMax(), 65534);
}

TEST_F(JoystickDevice, OpeningStateGivesThePositionButNoButtonEvents) {
    Joystk js(path);
    watch(js);
    js.setEnabled(true);
    openWriter();
    // Records marked as opening state set the position silently: neither the axes nor the buttons
    // produce a signal. The first ordinary axis record then reports x as 65534, kept from here.
    feed(initial(axis(0, 32767)) + initial(axis(1, -32767)) + initial(press(0)) + initial(release(3)));
    js.readAvailable();
    EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
    EXPECT_EQ(js.x(), 65534);
    EXPECT_EQ(js.y(), 0);

    feed(axis(1, 0) + release(0));
    js.readAvailable();
    EXPECT_EQ(log, (QStringList{"move 65534 32767", "release 1"}));
}

TEST_F(JoystickDevice, KeepsASplitRecordUntilItsRest) {
    Joystk js(path);
    watch(js);
    js.setEnabled(true);
    openWriter();
    const QByteArray stream = press(4) + axis(0, 1000);
    // The stream is two records of 8 bytes, cut at each place from 1 to 15. From 8 on the first
    // part holds the whole press, so it is reported before the rest arrives. Each round ends on a
    // record boundary and leaves nothing over for the next.
    for (int split = 1; split < stream.size(); ++split) {
        SCOPED_TRACE(testing::Message() << "split after byte " << split);
        log.clear();
        feed(stream.left(split));
        js.readAvailable();
        EXPECT_EQ(log, split < 8 ? QStringList{} : QStringList{"press 5"});
        feed(stream.mid(split));
        js.readAvailable();
        // 1000 + 32767 = 33767. The move is expected in every round although the position is the
        // same from the second round on.
        EXPECT_EQ(log, (QStringList{"press 5", "move 33767 32767"}));
    }
}

TEST_F(JoystickDevice, EndOfStreamSwitchesOffAndLetsGoOfHeldButtons) {
    Joystk js(path);
    watch(js);
    js.setEnabled(true);
    openWriter();
    feed(press(2) + press(0) + release(0));
    ASSERT_TRUE(processUntil([&] { return log.size() >= 3; }));

    closeWriter();
    ASSERT_TRUE(processUntil([&] { return !js.isAvailable(); }));
    // Only button 3 was still held, so it alone gets a release, and that comes before the change
    // of availability. Button 1 is not released twice.
    EXPECT_EQ(log, (QStringList{"press 3", "press 1", "release 1", "release 3", "unavailable"}));
    EXPECT_FALSE(js.enabled());
}

TEST_F(JoystickDevice, MissingDeviceStaysUnavailable) {
    EXPECT_EQ(Joystk().devicePath(), "/dev/input/js0");

    Joystk js(dir.filePath("js1"));
    watch(js);
    EXPECT_FALSE(js.isAvailable());
    // A failed switch-on is silent: the device was unavailable before, so there is no change to
    // report.
    js.setEnabled(true);
    EXPECT_FALSE(js.enabled());
    EXPECT_FALSE(js.isAvailable());
    EXPECT_TRUE(log.isEmpty());

    // Plugged in later: switching on finds it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("js1")).constData(), 0600), 0);
    js.setEnabled(true);
    EXPECT_TRUE(js.enabled());
    EXPECT_TRUE(js.isAvailable());
    EXPECT_EQ(log, QStringList{"available"});
}

TEST_F(JoystickDevice, SwitchingOffInAHandlerDropsTheRestAndReopensClean) {
    Joystk js(path);
    watch(js);
    js.setEnabled(true);
    // Switches off from inside the read that is delivering the records, while more of them are
    // waiting.
    QObject::connect(&js, &Joystk::buttonPressed, &js, [&js] { js.setEnabled(false); });
    openWriter();
    // The half record at the end must not be completed by what comes after reopening.
    feed(press(0) + axis(0, 100) + press(1) + press(7).left(3));
    js.readAvailable();
    // Unlike at the end of the stream, the held button gets no release, and the device stays
    // available.
    EXPECT_EQ(log, QStringList{"press 1"});
    EXPECT_FALSE(js.enabled());
    EXPECT_TRUE(js.isAvailable());

    log.clear();
    js.setEnabled(true);
    ASSERT_TRUE(js.enabled());
    feed(axis(1, 32767));
    js.readAvailable();
    // x is back at its middle: had the dropped axis record counted, it would be 100 + 32767 =
    // 32867. Three leftover bytes would have shifted this record out of step.
    EXPECT_EQ(log, QStringList{"move 32767 65534"});
}

TEST_F(JoystickDevice, DeletedByAHandlerStopsReading) {
    QPointer<Joystk> js = new Joystk(path);
    watch(*js);
    js->setEnabled(true);
    // The object is destroyed while it is still emitting, with two more records written behind the
    // first. After the signal the reading code must notice this before it touches its own members.
    QObject::connect(js, &Joystk::buttonPressed, js, [&js] { delete js.data(); });
    openWriter();
    feed(press(0) + press(1) + axis(0, 5));
    ASSERT_TRUE(processUntil([&] { return js.isNull(); }));
    EXPECT_EQ(log, QStringList{"press 1"});
}

TEST_F(JoystickDevice, ReadErrorSwitchesOff) {
    // A folder opens for reading but every read of it fails.
    Joystk js(dir.path());
    watch(js);
    js.setEnabled(true);
    ASSERT_TRUE(js.enabled());
    js.readAvailable();
    EXPECT_FALSE(js.enabled());
    EXPECT_FALSE(js.isAvailable());
    // No button was held, so no release precedes this line.
    EXPECT_EQ(log, QStringList{"unavailable"});
}
