/*
 * Measures how much traffic, time and memory the benchmarks use, and turns each measurement into a
 * row that says whether it met its mark. Every figure goes through report, which divides it by its
 * reference. Start-up takes two processes: reportStartUp runs the executable again with --startup,
 * and benchmarkMain in that child shows the window, prints its peak memory and exits. The two
 * sides must agree on that one printed line, since the parent both times its arrival and parses
 * it.
 */
#include "BenchReport.h"

#include "platform/forms/DisplayRuns.h"
#include "platform/forms/StateChanges.h"
#include "platform/midi/WirePacer.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace bench {

int64_t wireBytes(const QList<QByteArray>& messages) {
    int64_t bytes = 0;
    for (const QByteArray& message : messages) {
        if (message.isEmpty()) continue;
        const auto status = uint8_t(message.at(0));
        // Recorded short messages carry padding the wire never saw, so their length is worked out
        // from the status: a program change counts two bytes, not three. Absent data bytes are
        // passed as 0.
        bytes += status == 0xF0 ? message.size()
                                : MidiioLib::shortMessageBytes(status, message.size() > 1 ? uint8_t(message.at(1)) : 0,
                                                               message.size() > 2 ? uint8_t(message.at(2)) : 0)
                                      .size();
    }
    return bytes;
}

double medianMs(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        work();
        times.push_back(elapsedMs(clock));
    }
    std::sort(times.begin(), times.end());
    // With 9 runs this is index 4, the fifth smallest; an even count gives the upper of the middle
    // two. At least one run is needed, or there is no element to read.
    return times[times.size() / 2];
}

void report(const QString& group, const QString& what, double measuredMs, double referenceMs, double low,
            double high, const QString& markText) {
    // A reference of 0 gives ratio 0 instead of a division by zero.
    const double ratio = referenceMs > 0 ? measuredMs / referenceMs : 0;
    const bool met = ratio >= low && ratio <= high;
    // The texts go in through one arg call, so a percent sign inside a name is not taken for a
    // later placeholder.
    const QString row = QStringLiteral("%1|%2|%3|%4|%5|%6|%7\n")
                            .arg(group, what, QString::number(measuredMs, 'f', 2),
                                 QString::number(referenceMs, 'f', 1), QString::number(ratio, 'f', 4), markText,
                                 met ? QStringLiteral("yes") : QStringLiteral("NO"));
    // The rows go to the file scripts/bench names, or to the standard output.
    const QByteArray path = qgetenv("BENCH_ROWS");
    QFile out;
    if (!path.isEmpty()) {
        out.setFileName(QString::fromLocal8Bit(path));
        // Appending keeps the rows of earlier calls, as the file is opened anew for each row.
        if (!out.open(QIODevice::Append)) return;
    } else if (!out.open(stdout, QIODevice::WriteOnly)) {
        return;
    }
    out.write(row.toUtf8());
}

std::map<QString, unsigned long long> displaysRunInShownWindows(const std::vector<testsupport::RegisteredWindow>& registry) {
    std::map<QString, unsigned long long> runs;
    for (const testsupport::RegisteredWindow& entry : registry)
        if (QWidget* window = entry.window(); window && window->isVisible() && forms::dataDisplayOf(window))
            runs[QString::fromLatin1(entry.name)] = forms::displaysRun(window);
    return runs;
}

// Counts again and subtracts: 4 runs before and 5 after give 1, which meets the mark, while 6
// after give 2, which does not. A window that the dump itself opened gets no row.
void reportDisplays(const QString& what, const std::map<QString, unsigned long long>& before,
                    const std::vector<testsupport::RegisteredWindow>& registry) {
    const std::map<QString, unsigned long long> after = displaysRunInShownWindows(registry);
    for (const auto& [window, runsBefore] : before) {
        const auto now = after.find(window);
        if (now == after.end()) continue; // the dump closed it
        report(QStringLiteral("5 displays"), QStringLiteral("%1: %2's display runs / once").arg(what, window),
               double(now->second - runsBefore), 1, 0, 1, QStringLiteral("<= 1"));
    }
}

double peakResidentMegabytes() {
    // The high-water mark of this process's own memory map, which starts afresh at its exec. The
    // resource usage's maximum would not do: Linux carries it over an exec, so the start-up's child
    // would report the bench process's own peak at the moment it started the child.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("VmHWM:")) continue;
        const QList<QByteArray> fields = line.simplified().split(' '); // "VmHWM: 33100 kB"
        // 33100 kB gives about 32.3 MB. A line of any other shape counts as 0.
        return fields.size() == 3 ? fields[1].toDouble() / 1024.0 : 0;
    }
    return 0;
}

void reportStartUp(const QString& program, const QString& executable) {
    QTemporaryDir home;
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The variable is HALVANE_HOME for "Halvane". All six runs share this temporary folder, which
    // is removed when the function returns.
    environment.insert(program.toUpper() + QStringLiteral("_HOME"), home.path());
    child.setProcessEnvironment(environment);
    // The first of a few runs warms the file cache; the median of the rest counts.
    std::vector<double> times;
    double megabytes = 0;
    for (int run = 0; run < 6; ++run) {
        QElapsedTimer clock;
        clock.start();
        child.start(executable, {QStringLiteral("--startup")});
        // The clock stops at the child's first output, so the figure includes launching the
        // process.
        if (!child.waitForReadyRead(10000)) break;
        const double ms = elapsedMs(clock);
        child.waitForFinished(10000);
        const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
        // An unexpected answer ends the loop, but times already taken still count.
        if (fields.size() != 2 || fields[0] != "shown") break;
        if (run > 0) times.push_back(ms);
        megabytes = std::max(megabytes, fields[1].toDouble());
    }
    if (times.empty()) {
        // Ratio 0 against a low bound of 1 always yields NO.
        report(QStringLiteral("4 start-up"), program + QStringLiteral(" did not start"), 0, 1, 1, 0,
               QStringLiteral("-"));
        return;
    }
    std::sort(times.begin(), times.end());
    report(QStringLiteral("4 start-up"), program + QStringLiteral(": to its first window / 300 ms"),
           times[times.size() / 2], 300, 0, 1, QStringLiteral("< 1"));
    report(QStringLiteral("4 memory"), program + QStringLiteral(": peak resident at its first window / 80 MB"),
           megabytes, 80, 0, 1, QStringLiteral("< 1"));
}

int benchmarkMain(int argc, char** argv, const QString& program, const std::function<void()>& startUp) {
    // Qt reads the platform when the application is constructed, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "--startup") {
        startUp();
        // The first turn of the event loop: the window is up; the memory held at this moment counts.
        QTimer::singleShot(0, [] {
            std::printf("shown %.1f\n", peakResidentMegabytes());
            // _Exit flushes no stdio buffers, so without this the parent would get nothing through
            // the pipe.
            std::fflush(stdout);
            std::_Exit(0);
        });
        return app.exec();
    }
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    report(QStringLiteral("4 memory"), program + QStringLiteral(": peak resident after every run above / 80 MB"),
           peakResidentMegabytes(), 80, 0, 1, QStringLiteral("< 1"));
    // Only test failures affect the exit code; a missed mark shows just in its row.
    return result;
}

} // namespace bench
