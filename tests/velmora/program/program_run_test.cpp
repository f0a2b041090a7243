// The velmora program itself, started as a user starts it on a desktop of 1280 x 1024 (a virtual X
// display) and driven with real key presses and mouse clicks from outside; no test code runs inside
// it. Its program folder is a fresh one, and the machine has no MIDI devices.

#include "velmora/ProgramFolder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <optional>
#include <sys/types.h>
#include <unistd.h>

namespace {

constexpr int ScreenWidth = 1280;
constexpr int ScreenHeight = 1024;
constexpr int WaitMilliseconds = 20000; // the sanitized program starts slowly
// Between two looks at the screen: each look starts a tool, and a user's eye is no faster.
constexpr int PollMilliseconds = 50;

// The running processes' ids, this one's left out.
QStringList otherProcesses() {
    QStringList ids = QDir(QStringLiteral("/proc")).entryList({QStringLiteral("[0-9]*")}, QDir::Dirs);
    ids.removeAll(QString::number(QCoreApplication::applicationPid()));
    return ids;
}

// A process's state letter and session, from /proc/<id>/stat; no state when it cannot be read.
struct ProcessStatus {
    char state = 0;
    pid_t session = 0;
};
ProcessStatus processStatus(const QString& id) {
    QFile file(QStringLiteral("/proc/%1/stat").arg(id));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray stat = file.readAll();
    // "id (name) state parent group session ...": the name may hold spaces and parentheses.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 4 || fields[0].isEmpty()) return {};
    return {fields[0].at(0), pid_t(fields[3].toInt())};
}

// The processes started with `entry` ("NAME=value") in their environment, by id and command.
QStringList processesStartedWith(const QByteArray& entry) {
    QStringList found;
    for (const QString& id : otherProcesses()) {
        QFile environment(QStringLiteral("/proc/%1/environ").arg(id));
        if (!environment.open(QIODevice::ReadOnly) || !environment.readAll().split('\0').contains(entry))
            continue;
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(id));
        const QByteArray line =
            command.open(QIODevice::ReadOnly) ? command.readAll().replace('\0', ' ') : QByteArray();
        found << id + QLatin1Char(' ') + QString::fromLocal8Bit(line).trimmed();
    }
    return found;
}

// A running velmora on its own virtual display, and the user's hands on it (xdotool).
class RunningProgram {
public:
    RunningProgram() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(velmora::HomeVariable, m_home.path());
        environment.insert("QT_QPA_PLATFORM", "xcb"); // the tests' own headless platform is not inherited
        // The X keyboard library copies a name that has no terminating 0 with strndup, within its
        // bounds; strict string checking of a sanitized build counts that as an overflow.
        if (environment.contains("ASAN_OPTIONS"))
            environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":strict_string_checks=0");
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        // A session of its own: the virtual display and the program below xvfb-run end with it.
        m_process.setChildProcessModifier([] { ::setsid(); });
        // The display and its key, once the server is up, then the program in the shell's place. The
        // key goes into a folder of the test's own: xvfb-run's own folder stays behind when its end
        // is forced.
        m_process.start("xvfb-run", {"-a", "-f", QDir(m_displayKey.path()).filePath("Xauthority"), "-s",
                                     QStringLiteral("-screen 0 %1x%2x24").arg(ScreenWidth).arg(ScreenHeight),
                                     "sh", "-c", "echo \"$DISPLAY $XAUTHORITY\"; exec \"$0\"", programPath()});
        if (!m_process.waitForStarted(WaitMilliseconds)) return;
        m_session = pid_t(m_process.processId());
        QDeadlineTimer deadline(WaitMilliseconds);
        while (!m_process.canReadLine() && !deadline.hasExpired() && m_process.state() == QProcess::Running)
            m_process.waitForReadyRead(int(deadline.remainingTime()));
        const QStringList display = QString::fromLocal8Bit(m_process.readLine()).trimmed().split(' ');
        if (display.size() == 2) {
            m_display = display[0];
            m_authority = display[1];
        }
    }
    // Ends xvfb-run and everything it started: asked first, so that the display server takes its
    // lock file away, then forced.
    ~RunningProgram() {
        if (m_session <= 0) return;
        ::kill(-m_session, SIGTERM);
        m_process.waitForFinished(WaitMilliseconds);
        QDeadlineTimer deadline(WaitMilliseconds);
        while (sessionRuns() && !deadline.hasExpired())
            QTest::qWait(20);
        if (sessionRuns()) ::kill(-m_session, SIGKILL);
        m_process.waitForFinished(WaitMilliseconds);
    }

    static QString programPath() { return QCoreApplication::applicationDirPath() + "/velmora"; }

    bool started() const { return !m_display.isEmpty(); }
    QProcess& process() { return m_process; }

    // xdotool with `arguments` on the program's display; its output, or nothing when it failed or
    // found nothing before `milliseconds`.
    std::optional<QString> xdo(const QStringList& arguments, int milliseconds = WaitMilliseconds) {
        return run(arguments, milliseconds).output;
    }
    // The same for a look at the screen, which has no effect and so may be taken again: xdotool
    // gives up with an X error when a window it is reading goes away under it (a message closing
    // as the program starts), which says nothing about the windows looked for.
    std::optional<QString> look(const QStringList& arguments, int milliseconds = WaitMilliseconds) {
        QDeadlineTimer deadline(milliseconds);
        for (;;) {
            const ToolRun tool = run(arguments, int(std::max<qint64>(deadline.remainingTime(), 1)));
            if (!tool.xError || deadline.hasExpired()) return tool.output;
            QTest::qWait(PollMilliseconds);
        }
    }

    // The visible windows whose title matches `pattern` (a regular expression), waiting until there
    // is one.
    QStringList windowsNamed(const QString& pattern, int milliseconds = WaitMilliseconds) {
        const auto found = look({"search", "--sync", "--onlyvisible", "--name", pattern}, milliseconds);
        return found ? found->split('\n', Qt::SkipEmptyParts) : QStringList{};
    }
    QString title(const QString& window) { return look({"getwindowname", window}).value_or(QString()); }
    bool visible(const QString& window) {
        const auto shown = look({"search", "--onlyvisible", "--name", "."});
        return shown && shown->split('\n').contains(window);
    }
    // Waits, with a bound, until `window` is gone from the screen.
    bool waitGone(const QString& window) {
        QDeadlineTimer deadline(WaitMilliseconds);
        while (visible(window)) {
            if (deadline.hasExpired()) return false;
            QTest::qWait(PollMilliseconds);
        }
        return true;
    }
    QRect geometry(const QString& window) {
        const QString shell = look({"getwindowgeometry", "--shell", window}).value_or(QString());
        const auto value = [&](const char* name) {
            return QRegularExpression(QStringLiteral("%1=(-?\\d+)").arg(name)).match(shell).captured(1).toInt();
        };
        return {value("X"), value("Y"), value("WIDTH"), value("HEIGHT")};
    }
    // The place and size of `window` once they have held still for half a second: the window
    // manager may take more than one step to place a window that was shown or resized.
    QRect settledGeometry(const QString& window) {
        QDeadlineTimer deadline(WaitMilliseconds);
        QRect seen = geometry(window);
        QElapsedTimer still;
        still.start();
        while (still.elapsed() < 500 && !deadline.hasExpired()) {
            QTest::qWait(PollMilliseconds);
            const QRect now = geometry(window);
            if (now != seen) {
                seen = now;
                still.restart();
            }
        }
        return seen;
    }
    // Keys pressed with `window` focused, as the user types them; true when the tool pressed them all.
    bool keys(const QString& window, const QStringList& keys) {
        return focus(window) && xdo(QStringList{"key", "--delay", "80"} + keys).has_value();
    }
    // Keys that may close `window` or end the whole program (a "No" that ends it, an Enter on a
    // message): the program may take the key and close before the tool has released it, and the
    // tool then reports an X error. Such keys are judged by what they were for, which the caller
    // checks (the window gone, the program ended), not by the tool's status: false only when the
    // window never took the focus.
    bool keysThatClose(const QString& window, const QStringList& keys) {
        if (!focus(window)) return false;
        xdo(QStringList{"key", "--delay", "80"} + keys);
        return true;
    }

    // Gives `window` the focus. A window just shown may not take it yet (not yet mapped on a slow
    // machine): it is asked for again until the window has it, however long that takes within the
    // time limit.
    bool focus(const QString& window) {
        QDeadlineTimer deadline(WaitMilliseconds);
        while (look({"getwindowfocus"}) != window) {
            if (deadline.hasExpired()) return false;
            xdo({"windowfocus", window});
            QTest::qWait(PollMilliseconds);
        }
        return true;
    }

    // What a user does before the controller window is theirs on a machine without MIDI: reads
    // each message about the missing MIDI system and presses Enter, then leaves the MIDI setup
    // window that comes up by itself with its "Exit". The controller window, or nothing.
    QString reachControllerWindow() {
        QDeadlineTimer deadline(3 * WaitMilliseconds);
        while (!deadline.hasExpired()) {
            const QStringList windows = windowsNamed("^(WS Velmora - .*| NO MIDI COMMUNICATION)$");
            if (windows.isEmpty()) return {};
            const QString window = windows.first();
            if (title(window).startsWith("WS Velmora - ")) {
                if (keysThatClose(window, {"Return"})) waitGone(window);
                continue; // and look again: a window may have come up meanwhile
            }
            // The setup window's buttons sit in its bottom row, "Exit" on the right: clicking up
            // from its bottom edge meets it before any other control.
            const QRect place = geometry(window);
            for (int y = place.height() - 4; y > place.height() / 2 && visible(window); y -= 6)
                xdo({"mousemove", "--window", window, QString::number(place.width() - 30), QString::number(y),
                     "click", "1"});
            if (visible(window)) continue; // it was still being laid out: measure it again
            const QStringList controller = windowsNamed("^Velmora  $");
            return controller.isEmpty() ? QString() : controller.first();
        }
        return {};
    }

    // Waits, with a bound, for the program to end; its exit code, or nothing while it runs on.
    std::optional<int> ended() {
        if (!m_process.waitForFinished(WaitMilliseconds)) return std::nullopt;
        if (m_process.exitStatus() != QProcess::NormalExit) return std::nullopt;
        return m_process.exitCode();
    }

    QString home() const { return m_home.path(); }

private:
    struct ToolRun {
        std::optional<QString> output; // nothing when the tool failed or ran out of time
        bool xError = false; // the display refused a request: most often, a window read had gone
    };
    ToolRun run(const QStringList& arguments, int milliseconds) {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", m_display);
        environment.insert("XAUTHORITY", m_authority);
        tool.setProcessEnvironment(environment);
        tool.start("xdotool", arguments);
        if (!tool.waitForFinished(milliseconds)) {
            tool.kill();
            tool.waitForFinished();
            return {};
        }
        if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
            return {std::nullopt, tool.readAllStandardError().contains("X Error of failed request")};
        return {QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed(), false};
    }

    // A process of the session is still running (one that has ended but is not yet reaped does not count).
    bool sessionRuns() const {
        for (const QString& id : otherProcesses())
            if (const ProcessStatus status = processStatus(id); status.session == m_session && status.state != 'Z')
                return true;
        return false;
    }

    QTemporaryDir m_home;
    QTemporaryDir m_displayKey; // the virtual display's key, which outlives the display
    pid_t m_session = 0;
    QProcess m_process;
    QString m_display;
    QString m_authority;
};

class ProgramRun : public testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"xvfb-run", "xdotool"})
            if (QStandardPaths::findExecutable(tool).isEmpty()) GTEST_SKIP() << tool << " is not installed";
        ASSERT_TRUE(QFileInfo(RunningProgram::programPath()).isExecutable()) << "velmora is not built";
        program = std::make_unique<RunningProgram>();
        ASSERT_TRUE(program->started()) << "no virtual display came up";
    }
    // Whatever the test left, the program and its display end with it: nothing started for it runs on.
    void TearDown() override {
        if (!program) return;
        const QByteArray startedForIt = QByteArray(velmora::HomeVariable) + '=' + program->home().toLocal8Bit();
        program.reset();
        EXPECT_EQ(processesStartedWith(startedForIt), QStringList{}) << "left running";
    }
    std::unique_ptr<RunningProgram> program;
};

TEST_F(ProgramRun, FileExitNoEndsTheProgramWithThePadsAndTheMixerOpen) {
    const QString controller = program->reachControllerWindow();
    ASSERT_FALSE(controller.isEmpty()) << "the controller window did not come up";
    // Both pads and the mixer, by their keys.
    ASSERT_TRUE(program->keys(controller, {"F3"}));
    EXPECT_FALSE(program->windowsNamed("^Joystick 1").isEmpty());
    ASSERT_TRUE(program->keys(controller, {"F4"}));
    EXPECT_FALSE(program->windowsNamed("^Joystick 2").isEmpty());
    ASSERT_TRUE(program->keys(controller, {"F5"}));
    EXPECT_FALSE(program->windowsNamed("^Mixer-Controllers 1$").isEmpty());

    // File > Exit asks whether to switch to the editor; No.
    ASSERT_TRUE(program->keys(controller, {"alt+f", "e"}));
    const QStringList question = program->windowsNamed("^Velmora$");
    ASSERT_EQ(question.size(), 1);
    ASSERT_TRUE(program->keysThatClose(question.first(), {"alt+n"}));

    const std::optional<int> status = program->ended();
    ASSERT_TRUE(status.has_value()) << "the program runs on";
    EXPECT_EQ(*status, 0);
}

TEST_F(ProgramRun, TheMainWindowStaysOnTheScreenInBothModes) {
    const QString controller = program->reachControllerWindow();
    ASSERT_FALSE(controller.isEmpty()) << "the controller window did not come up";
    ASSERT_TRUE(program->keys(controller, {"ctrl+w"})); // "Open Velmora"
    const QStringList found = program->windowsNamed("^WAVESTATION Velmora$");
    ASSERT_EQ(found.size(), 1);
    const QString main = found.first();
    const QRect screen(0, 0, ScreenWidth, ScreenHeight);
    const QRect performances = program->settledGeometry(main);
    EXPECT_TRUE(screen.contains(performances)) << performances.x() << "," << performances.y() << " "
                                                << performances.width() << "x" << performances.height();
    // The window's place once the change has been laid out: wait until it differs from the one
    // before the keys and then holds still.
    const auto choose = [&](const QStringList& keys) {
        const QRect before = program->geometry(main);
        if (!program->keys(main, keys)) return QRect();
        QDeadlineTimer deadline(WaitMilliseconds);
        while (program->geometry(main) == before && !deadline.hasExpired())
            QTest::qWait(PollMilliseconds);
        return program->settledGeometry(main);
    };
    // The patch edit mode and back, by the mode key (F5, "Exit").
    const QRect patches = choose({"F5"});
    EXPECT_TRUE(screen.contains(patches)) << patches.x() << "," << patches.y() << " " << patches.width() << "x"
                                          << patches.height();
    const QRect back = choose({"F5"});
    EXPECT_TRUE(screen.contains(back)) << back.x() << "," << back.y() << " " << back.width() << "x" << back.height();
    EXPECT_EQ(back.size(), performances.size());
}

} // namespace
